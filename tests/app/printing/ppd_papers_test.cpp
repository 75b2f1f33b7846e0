// Which of a printer's PPD papers a job names, and when a paper the printer
// lacks is said: decided from the PPD's sizes alone.
#include "app/printer_destinations.h"

#include <gtest/gtest.h>

namespace {

// Each row asks both questions of the same papers and size: the PPD name a job sends, and the
// notice said for it, empty when nothing is said.
TEST(PpdPapersTest, APaperIsNamedByItsPpdSizeOrSaidMissing)
{
    PpdPapers office;  // whole points, as most PPDs give them
    office.hasPpd = true;
    // AnsiB and Tabloid are one size under two names; the row for 11 x 17 in expects Tabloid.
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
    // Sizes go in tenths of a millimetre: A5's 148 mm is 148 / 25.4 * 72 = 419.53 points and 210
    // mm is 595.28, so the listed 421 x 595 still matches and the custom name carries those two
    // numbers.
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

TEST(PpdPapersTest, EachNoticeIsFirstOnce)
{
    // Forgotten first, so notices said by earlier tests do not count "a" as said already.
    ForgetPaperNotices();
    EXPECT_TRUE(PaperNoticeFirstTime("a"));
    EXPECT_FALSE(PaperNoticeFirstTime("a"));
    EXPECT_TRUE(PaperNoticeFirstTime("b"));
    ForgetPaperNotices();
    EXPECT_TRUE(PaperNoticeFirstTime("a"));
}

}  // namespace
