// Which of a printer's PPD papers a job names, and when a paper the printer
// lacks is said: decided from the PPD's sizes alone.
#include "printing/printer_destinations.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(PpdPapersTest, APaperIsNamedByItsPpdSizeOrSaidMissing)
{
    PpdPapers office;  // whole points, as most PPDs give them
    office.hasPpd = true;
    office.sizes = {{"Letter", 612, 792}, {"A4", 595, 842}, {"AnsiB", 792, 1224}, {"Tabloid", 792, 1224}};
    PpdPapers photo = office;
    photo.sizes.push_back({"A5", 421, 595});
    PpdPapers anySize = office;
    anySize.customSizes = true;
    const PpdPapers noPpd;
    const wxString lacksA5 = "The printer \"Desk\" has no A5 paper: pages print on its default paper instead. "
                             "Choose one of its papers in Page Setup.";
    struct Row {
        const char* what;
        const PpdPapers& papers;
        wxSize tenthsMM;
        const char* pageSize;
        wxString said;
    };
    const Row rows[] = {
        {"A4 listed", office, {2100, 2970}, "A4", ""},
        {"A4 landscape", office, {2970, 2100}, "A4", ""},
        {"Letter within 2 points", office, {2159, 2794}, "Letter", ""},
        {"the paper's own name of two of a size", office, {2794, 4318}, "Tabloid", ""},
        {"A5 missing", office, {1480, 2100}, "", lacksA5},
        {"A5 listed a point off", photo, {1480, 2100}, "A5", ""},
        {"A5 as a size of the PPD's own", anySize, {1480, 2100}, "Custom.419.53x595.28", ""},
        {"no PPD: the queue takes media", noPpd, {1480, 2100}, "", ""},
        {"a size without a PPD name", office, {1000, 1500}, "",
         "The printer \"Desk\" has no 100x150mm paper: pages print on its default paper instead. "
         "Choose one of its papers in Page Setup."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PpdPageSizeFor(row.papers, row.tenthsMM), row.pageSize);
        EXPECT_EQ(MissingPaperMessage("Desk", row.papers, row.tenthsMM), row.said);
    }
}

// A photo printer lists one size more than once: bordered and borderless, a
// sheet cut into two strips. The paper chosen by its name is sent by that
// name; without a name, or with one the PPD lacks in that size, the paper
// is named by its size as before.
TEST(PpdPapersTest, OfTwoPapersOfOneSizeTheOneChosenByNameIsNamed)
{
    PpdPapers photo;
    photo.hasPpd = true;
    photo.sizes = {{"4x6", 288, 432}, {"4x6.Borderless", 288, 432}, {"w288h432-div2", 288, 432}, {"5x7", 360, 504},
                   {"A4", 595, 842}};
    // The borderless paper listed first, and no plain 4 x 6 at all.
    PpdPapers borderlessFirst = photo;
    std::swap(borderlessFirst.sizes[0], borderlessFirst.sizes[1]);
    PpdPapers onlyOwnNames;
    onlyOwnNames.hasPpd = true;
    onlyOwnNames.sizes = {{"w288h432-div2", 288, 432}, {"4x6.Borderless", 288, 432}};
    PpdPapers anySize = photo;
    anySize.customSizes = true;
    const PpdPapers noPpd;
    const wxSize k4x6(1016, 1524);
    struct Row {
        const char* what;
        const PpdPapers& papers;
        wxSize tenthsMM;
        const char* name;
        const char* pageSize;
    };
    const Row rows[] = {
        {"no name: the size's own", photo, k4x6, "", "4x6"},
        {"borderless", photo, k4x6, "4x6.Borderless", "4x6.Borderless"},
        {"borderless, landscape", photo, {1524, 1016}, "4x6.Borderless", "4x6.Borderless"},
        {"two strips of a 4 x 6 sheet", photo, k4x6, "w288h432-div2", "w288h432-div2"},
        {"bordered by its name", photo, k4x6, "4x6", "4x6"},
        {"bordered by its name, borderless listed first", borderlessFirst, k4x6, "4x6", "4x6"},
        {"no name, borderless listed first", borderlessFirst, k4x6, "", "4x6"},
        {"no name, no plain size: the first of the size", onlyOwnNames, k4x6, "", "w288h432-div2"},
        {"a name of another size is not the paper's", photo, k4x6, "5x7", "4x6"},
        {"a name the PPD lacks", photo, k4x6, "4x6.Fullbleed", "4x6"},
        {"a name the PPD lacks, in a size it lacks", anySize, {900, 1300}, "3.5x5.Borderless",
         "Custom.255.12x368.50"},
        {"a name of the paper's size from another printer's PPD", photo, {2100, 2970}, "A4.Borderless", "A4"},
        {"no PPD", noPpd, k4x6, "4x6.Borderless", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PpdPageSizeFor(row.papers, row.tenthsMM, row.name), row.pageSize);
        EXPECT_EQ(MissingPaperMessage("Photo", row.papers, row.tenthsMM), "");
    }
}

// The paper a queue keeps: the first place that names one, by its PPD name
// where the PPD lists it; a size named by the print system alone
// ("media-default" follows the PPD's default under a name of its own, or
// "unknown" for a paper it cannot name) takes the name of the PPD's default
// paper when that is the same size; nothing named, the PPD's default.
TEST(PpdPapersTest, TheQueuesPaperKeepsItsPpdName)
{
    PpdPapers photo;
    photo.hasPpd = true;
    photo.sizes = {{"4x6", 288, 432}, {"4x6.Borderless", 288, 432}, {"w288h432-div2", 288, 432}, {"5x7", 360, 504},
                   {"A4", 595, 842}, {"A5", 421, 595}};
    auto withDefault = [&photo](const char* name) {
        PpdPapers papers = photo;
        papers.defaultName = name;
        return papers;
    };
    const PpdPapers borderless = withDefault("4x6.Borderless");
    const PpdPapers strips = withDefault("w288h432-div2");
    const PpdPapers bordered = withDefault("4x6");
    const PpdPapers a4 = withDefault("A4");
    const PpdPapers noPpd;
    const wxSize k4x6(1016, 1524);
    struct Row {
        const char* what;
        std::vector<std::string> kept;  // media, PageSize, media-default, PageSize-default
        const PpdPapers& papers;
        bool hasPaper;
        wxSize tenthsMM;
        const char* ppdName;
    };
    const Row rows[] = {
        {"the PPD's borderless default", {"", "", "oe_4x-6-borderless_4x6in", ""}, borderless, true, k4x6,
         "4x6.Borderless"},
        {"the PPD's default of strips, which media-default cannot name", {"", "", "unknown", ""}, strips, true, k4x6,
         "w288h432-div2"},
        {"a user's PageSize of strips", {"", "w288h432-div2", "oe_4x-6-borderless_4x6in", ""}, strips, true, k4x6,
         "w288h432-div2"},
        {"a user's borderless PageSize over a bordered default", {"", "4x6.Borderless", "na_index-4x6_4x6in", ""},
         bordered, true, k4x6, "4x6.Borderless"},
        {"a user's borderless media", {"4x6.Borderless", "", "na_index-4x6_4x6in", ""}, bordered, true, k4x6,
         "4x6.Borderless"},
        {"media of another size than the PPD's default", {"na_5x7_5x7in", "", "oe_4x-6-borderless_4x6in", ""},
         borderless, true, {1270, 1778}, ""},
        {"media the PPD's default takes the name of", {"na_index-4x6_4x6in", "", "", ""}, bordered, true, k4x6,
         "4x6"},
        {"the PPD's A4 by the print system's size", {"", "", "iso_a4_210x297mm", ""}, a4, true, {2100, 2970}, "A4"},
        {"a listed A4 by the print system's size", {"", "A4", "", ""}, photo, true, {2100, 2970}, "A4"},
        {"a paper the PPD lacks, named by the print system", {"", "", "", "na_index-3x5_3x5in"}, borderless, true,
         {762, 1270}, ""},
        {"no PPD", {"", "", "na_index-4x6_4x6in", ""}, noPpd, true, k4x6, ""},
        {"nothing kept", {"", "", "", ""}, noPpd, false, {0, 0}, ""},
        {"nothing kept but the PPD's default", {"", "", "", ""}, strips, true, k4x6, "w288h432-div2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PrinterPaperDefaults paper = QueuePaper(row.kept, row.papers);
        EXPECT_EQ(paper.hasPaper, row.hasPaper);
        if (row.hasPaper) {
            EXPECT_EQ(paper.tenthsMM, row.tenthsMM);
        }
        EXPECT_EQ(paper.ppdName, row.ppdName);
        // Applied to print data, the name goes with the paper.
        wxPrintData data;
        SetPaperPpdName(data, "5x7");
        PrinterPaperDefaults defaults = paper;
        ApplyPaperDefaults(defaults, data);
        EXPECT_EQ(PaperPpdName(data), row.hasPaper ? row.ppdName : "5x7");
    }
}

// The paper's PPD name goes with every copy of the print data, and with
// the page-setup data made of it.
TEST(PpdPapersTest, ThePapersNameGoesWithThePrintData)
{
    wxPrintData data;
    EXPECT_EQ(PaperPpdName(data), "");
    SetPaperPpdName(data, "4x6.Borderless");
    const wxPrintData copy(data);
    wxPrintData assigned;
    assigned = copy;
    const wxPageSetupDialogData setup(assigned);
    EXPECT_EQ(PaperPpdName(copy), "4x6.Borderless");
    EXPECT_EQ(PaperPpdName(assigned), "4x6.Borderless");
    EXPECT_EQ(PaperPpdName(setup.GetPrintData()), "4x6.Borderless");
    SetPaperPpdName(assigned, "");
    EXPECT_EQ(PaperPpdName(assigned), "");
    EXPECT_EQ(PaperPpdName(data), "4x6.Borderless");
    // Private data of another kind is no name.
    char other[] = "\x01\x02";
    data.SetPrivData(other, 2);
    EXPECT_EQ(PaperPpdName(data), "");
    EXPECT_EQ(PpdNameOfSize({1016, 1524}), "4x6");
    EXPECT_EQ(PpdNameOfSize({2100, 2970}), "A4");
}

TEST(PpdPapersTest, EachNoticeIsFirstOnce)
{
    ForgetPaperNotices();
    EXPECT_TRUE(PaperNoticeFirstTime("a"));
    EXPECT_FALSE(PaperNoticeFirstTime("a"));
    EXPECT_TRUE(PaperNoticeFirstTime("b"));
    ForgetPaperNotices();
    EXPECT_TRUE(PaperNoticeFirstTime("a"));
}

}  // namespace
