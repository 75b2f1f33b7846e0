// What Page Setup opens on and what the print data holds after it, decided
// from the print data alone: the toolkit's dialog hands the paper it was
// given back under a name of its own or cut down to whole tenths of a
// millimetre, and the booth's paper must not move for that.
#include "printing/page_setup_rules.h"
#include "printing/printer_destinations.h"
#include "layouts/page_geometry.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>

namespace {

wxPrintData Paper(wxPaperSize id, wxSize tenthsMM, wxPrintOrientation orientation = wxPORTRAIT,
                  const char* printer = "Photo", const char* ppdName = "")
{
    wxPrintData data;
    data.SetPaperId(id);
    data.SetPaperSize(tenthsMM);
    data.SetOrientation(orientation);
    data.SetPrinterName(printer);
    SetPaperPpdName(data, ppdName);
    return data;
}

// A paper of a printer's PPD by its name, on "Photo".
wxPrintData Named(wxSize tenthsMM, const char* ppdName, const char* printer = "Photo")
{
    return Paper(wxPAPER_NONE, tenthsMM, wxPORTRAIT, printer, ppdName);
}

const wxSize k5x7(1270, 1778);
const wxSize k4x6(1016, 1524);
const wxSize kNoSize(0, 0);

// The dialog opens on the paper in its own unit, whole millimetres, and on
// the print data as it is.
TEST(PageSetupRulesTest, TheDialogIsGivenThePaperInMillimetres)
{
    struct Row {
        const char* what;
        wxPrintData data;
        wxSize mm;
    };
    const Row rows[] = {
        {"5 x 7 in", Paper(wxPAPER_NONE, k5x7), {127, 178}},
        {"4 x 6 in, cut down", Paper(wxPAPER_NONE, {1015, 1523}), {102, 152}},
        {"5 x 7 in, landscape", Paper(wxPAPER_NONE, k5x7, wxLANDSCAPE), {127, 178}},
        {"A5", Paper(wxPAPER_A5, kNoSize), {148, 210}},
        {"Letter", Paper(wxPAPER_LETTER, kNoSize), {216, 279}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxPageSetupDialogData setup = PageSetupDataFor(row.data);
        EXPECT_EQ(setup.GetPaperSize(), row.mm);
        EXPECT_EQ(setup.GetPrintData().GetPaperId(), row.data.GetPaperId());
        EXPECT_EQ(setup.GetPrintData().GetPaperSize(), row.data.GetPaperSize());
        EXPECT_EQ(setup.GetPrintData().GetOrientation(), row.data.GetOrientation());
        EXPECT_EQ(setup.GetPrintData().GetPrinterName(), "Photo");
    }
    // The data kept from the dialog before holds the paper chosen then.
    wxPageSetupDialogData before = PageSetupDataFor(Paper(wxPAPER_A5, kNoSize));
    EXPECT_EQ(PageSetupDataAfter(before, Paper(wxPAPER_NONE, k5x7)).GetPaperSize(), wxSize(127, 178));
    EXPECT_EQ(PageSetupDataAfter(before, Paper(wxPAPER_NONE, k5x7)).GetPrintData().GetPaperSize(), k5x7);
}

// The same paper handed back in another form keeps the booth's; another
// paper is taken, a paper of the same size under another PPD name too; the
// printer changes only when another is chosen in the dialog; a cancelled
// dialog leaves everything.
TEST(PageSetupRulesTest, TheSamePaperHandedBackKeepsTheBoothsPaper)
{
    struct Row {
        const char* what;
        wxPrintData before;
        wxPrintData handedBack;
        bool applied;
        wxPrintData expected;
        const char* openedOn = "Photo";  // "" for "Any Printer"
    };
    const Row rows[] = {
        {"5 x 7 in handed back as the toolkit's custom size, cut down", Paper(wxPAPER_NONE, k5x7),
         Paper(wxPAPER_NONE, {1270, 1777}), true, Paper(wxPAPER_NONE, k5x7)},
        {"5 x 7 in handed back as it went in", Paper(wxPAPER_NONE, k5x7), Paper(wxPAPER_NONE, k5x7), true,
         Paper(wxPAPER_NONE, k5x7)},
        {"5 x 7 in turned to landscape", Paper(wxPAPER_NONE, k5x7), Paper(wxPAPER_NONE, {1270, 1777}, wxLANDSCAPE),
         true, Paper(wxPAPER_NONE, k5x7, wxLANDSCAPE)},
        {"5 x 7 in landscape back to portrait", Paper(wxPAPER_NONE, k5x7, wxLANDSCAPE),
         Paper(wxPAPER_NONE, {1270, 1777}), true, Paper(wxPAPER_NONE, k5x7)},
        {"A5 handed back as a printer's custom size in points", Paper(wxPAPER_A5, kNoSize),
         Paper(wxPAPER_NONE, {1481, 2099}), true, Paper(wxPAPER_A5, kNoSize)},
        {"A5 handed back as A5", Paper(wxPAPER_A5, kNoSize), Paper(wxPAPER_A5, {148, 210}), true,
         Paper(wxPAPER_A5, kNoSize)},
        {"11 x 17 in handed back under the toolkit's other name", Paper(wxPAPER_11X17, kNoSize),
         Paper(wxPAPER_TABLOID, kNoSize), true, Paper(wxPAPER_11X17, kNoSize)},
        {"4 x 6 in chosen for 5 x 7 in", Paper(wxPAPER_NONE, k5x7), Paper(wxPAPER_NONE, {1015, 1523}), true,
         Paper(wxPAPER_NONE, {1016, 1524})},
        {"A5 chosen for 5 x 7 in", Paper(wxPAPER_NONE, k5x7), Paper(wxPAPER_A5, {127, 178}), true,
         Paper(wxPAPER_A5, {127, 178})},
        {"A4 chosen for A5, on another printer", Paper(wxPAPER_A5, kNoSize),
         Paper(wxPAPER_A4, kNoSize, wxPORTRAIT, "Desk"), true, Paper(wxPAPER_A4, kNoSize, wxPORTRAIT, "Desk")},
        {"a size a millimetre off is the same sheet", Paper(wxPAPER_NONE, {1000, 1500}),
         Paper(wxPAPER_NONE, {1010, 1490}), true, Paper(wxPAPER_NONE, {1000, 1500})},
        {"a size more than a millimetre off is another", Paper(wxPAPER_NONE, {1000, 1500}),
         Paper(wxPAPER_NONE, {1011, 1500}), true, Paper(wxPAPER_NONE, {1011, 1500})},
        {"cancelled after choosing A4 landscape elsewhere", Paper(wxPAPER_NONE, k5x7),
         Paper(wxPAPER_A4, kNoSize, wxLANDSCAPE, "Desk"), false, Paper(wxPAPER_NONE, k5x7)},
        {"cancelled with the data in the dialog's unit", Paper(wxPAPER_NONE, k5x7),
         Paper(wxPAPER_NONE, {127, 178}), false, Paper(wxPAPER_NONE, k5x7)},
        // Two papers of one size on one printer: the one the dialog names is
        // the paper; a dialog that names none leaves the booth's.
        {"borderless handed back without a name", Named(k4x6, "4x6.Borderless"), Paper(wxPAPER_NONE, {1015, 1523}),
         true, Named(k4x6, "4x6.Borderless")},
        {"borderless handed back as it went in", Named(k4x6, "4x6.Borderless"), Named({1015, 1523}, "4x6.Borderless"),
         true, Named(k4x6, "4x6.Borderless")},
        {"bordered chosen for borderless", Named(k4x6, "4x6.Borderless"), Named({1015, 1523}, "4x6"), true,
         Named(k4x6, "4x6")},
        {"borderless chosen for bordered", Named(k4x6, "4x6"), Named({1015, 1523}, "4x6.Borderless"), true,
         Named(k4x6, "4x6.Borderless")},
        {"strips chosen for a paper without a name", Paper(wxPAPER_NONE, k4x6), Named({1016, 1524}, "w288h432-div2"),
         true, Named(k4x6, "w288h432-div2")},
        {"borderless turned to landscape", Named(k4x6, "4x6.Borderless"),
         Paper(wxPAPER_NONE, {1015, 1523}, wxLANDSCAPE), true,
         Paper(wxPAPER_NONE, k4x6, wxLANDSCAPE, "Photo", "4x6.Borderless")},
        {"5 x 7 in chosen for borderless 4 x 6 in", Named(k4x6, "4x6.Borderless"), Named({1270, 1777}, "5x7"), true,
         Named(k5x7, "5x7")},
        {"a paper without a name chosen for borderless 4 x 6 in", Named(k4x6, "4x6.Borderless"),
         Paper(wxPAPER_A5, kNoSize), true, Paper(wxPAPER_A5, kNoSize)},
        {"cancelled after choosing bordered", Named(k4x6, "4x6.Borderless"), Named({1015, 1523}, "4x6"), false,
         Named(k4x6, "4x6.Borderless")},
        // The printer: only another one chosen in the dialog is a change.
        {"left on the printer it opened on, following the default", Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, ""),
         Paper(wxPAPER_NONE, k5x7), true, Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "")},
        {"another printer chosen, following the default", Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, ""),
         Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "Desk"), true, Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "Desk")},
        {"\"Any Printer\" chosen", Paper(wxPAPER_NONE, k5x7), Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, ""), true,
         Paper(wxPAPER_NONE, k5x7)},
        {"a printer that is gone, left on \"Any Printer\"", Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "Gone"),
         Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, ""), true, Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "Gone"), ""},
        {"a printer that is gone, turned to landscape", Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "Gone"),
         Paper(wxPAPER_NONE, k5x7, wxLANDSCAPE, ""), true, Paper(wxPAPER_NONE, k5x7, wxLANDSCAPE, "Gone"), ""},
        {"a printer that is gone, another chosen", Paper(wxPAPER_NONE, k5x7, wxPORTRAIT, "Gone"),
         Paper(wxPAPER_A4, kNoSize, wxPORTRAIT, "Desk"), true, Paper(wxPAPER_A4, kNoSize, wxPORTRAIT, "Desk"), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxPrintData after = PrintDataAfterPageSetup(row.before, row.openedOn, row.handedBack, row.applied);
        EXPECT_EQ(after.GetPaperId(), row.expected.GetPaperId());
        if (row.expected.GetPaperId() == wxPAPER_NONE) {
            EXPECT_EQ(after.GetPaperSize(), row.expected.GetPaperSize());
        }
        EXPECT_EQ(after.GetOrientation(), row.expected.GetOrientation());
        EXPECT_EQ(after.GetPrinterName(), row.expected.GetPrinterName());
        EXPECT_EQ(PaperPpdName(after), PaperPpdName(row.expected));
        const PageGeometry page = PageGeometryForPrintData(&after);
        const PageGeometry expected = PageGeometryForPrintData(&row.expected);
        EXPECT_EQ(page.widthPx, expected.widthPx);
        EXPECT_EQ(page.heightPx, expected.heightPx);
    }
}

// The printer's paper that the print server did not say at start: read again
// until the server answers; what it says then is taken (or the paper pages
// are on stands) and said once, and asked no more; the operator's paper from
// Page Setup is never replaced.
TEST(PrinterPaperReadingTest, ALatePaperIsTakenOnceUnlessTheOperatorChoseOne)
{
    PrinterPaperDefaults photo;
    photo.hasPaper = true;
    photo.tenthsMM = k4x6;
    photo.ppdName = "4x6.Borderless";
    const PrinterPaperDefaults none;
    const wxSize a4(2100, 2970);
    const wxString found = "The print server answered: pages are laid out on the printer's 4x6 paper.";
    const wxString stands = "The print server answered without a paper for the printer: pages stay on A4 paper.";
    struct Row {
        const char* what;
        bool unanswered;  // at start
        bool chosen;      // in Page Setup since
        bool answered;    // the later question
        PrinterPaperDefaults found;
        bool apply;
        wxString said;
        bool toReadAfter;
    };
    const Row rows[] = {
        {"answered at start", false, false, true, photo, false, "", false},
        {"still silent", true, false, false, photo, false, "", true},
        {"answering with the printer's paper", true, false, true, photo, true, found, false},
        {"answering without a paper", true, false, true, none, false, stands, false},
        {"the operator chose a paper", true, true, true, photo, false, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PrinterPaperReading reading;
        if (row.unanswered)
            reading.NotAnswered();
        if (row.chosen)
            reading.Chosen();
        const PrinterPaperReading::Outcome outcome = reading.Answer(row.answered, row.found, a4);
        EXPECT_EQ(outcome.apply, row.apply);
        EXPECT_EQ(outcome.said, row.said);
        EXPECT_EQ(reading.ToRead(), row.toReadAfter);
        // Said once: a later answer changes nothing.
        const PrinterPaperReading::Outcome again = reading.Answer(true, photo, a4);
        EXPECT_EQ(again.apply, row.toReadAfter);
        EXPECT_EQ(again.said.empty(), !row.toReadAfter);
    }
    EXPECT_EQ(PaperUnreadText("The print server did not answer within 2 s", a4),
              "The print server did not answer within 2 s: pages are laid out on A4 paper until the server answers "
              "or Page Setup chooses another.");
}

// Page Setup applied while the printer's paper is still to be read: a paper
// or orientation the operator changed stands; Apply with nothing changed,
// the paper handed back in the toolkit's own form included, chooses none.
TEST(PrinterPaperReadingTest, ApplyWithNothingChangedChoosesNoPaper)
{
    const wxSize a4(2100, 2970);
    struct Row {
        const char* what;
        wxPrintData handedBack;
        bool toReadAfter;
    };
    const wxPrintData before = Paper(wxPAPER_A4, a4);
    const Row rows[] = {
        {"A4 handed back as it went in", Paper(wxPAPER_A4, a4), true},
        {"A4 handed back as the toolkit's custom size, cut down", Paper(wxPAPER_NONE, {2100, 2969}), true},
        {"4 x 6 in chosen", Named(k4x6, "4x6.Borderless"), false},
        {"A4 turned to landscape", Paper(wxPAPER_A4, a4, wxLANDSCAPE), false},
        {"A4 under a PPD name of its own", Paper(wxPAPER_A4, a4, wxPORTRAIT, "Photo", "A4.Borderless"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PrinterPaperReading reading;
        reading.NotAnswered();
        reading.PageSetupApplied(before, PrintDataAfterPageSetup(before, "Photo", row.handedBack, true));
        EXPECT_EQ(reading.ToRead(), row.toReadAfter);
    }
}

}  // namespace
