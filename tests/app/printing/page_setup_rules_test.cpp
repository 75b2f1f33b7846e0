// What Page Setup opens on and what the print data holds after it, decided
// from the print data alone: the toolkit's dialog hands the paper it was
// given back under a name of its own or cut down to whole tenths of a
// millimetre, and the booth's paper must not move for that.
#include "app/page_setup_rules.h"
#include "layouts/page_geometry.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>

namespace {

wxPrintData Paper(wxPaperSize id, wxSize tenthsMM, wxPrintOrientation orientation = wxPORTRAIT,
                  const char* printer = "Photo")
{
    wxPrintData data;
    data.SetPaperId(id);
    data.SetPaperSize(tenthsMM);
    data.SetOrientation(orientation);
    data.SetPrinterName(printer);
    return data;
}

const wxSize k5x7(1270, 1778);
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
// paper is taken; a cancelled dialog leaves everything.
TEST(PageSetupRulesTest, TheSamePaperHandedBackKeepsTheBoothsPaper)
{
    struct Row {
        const char* what;
        wxPrintData before;
        wxPrintData handedBack;
        bool applied;
        wxPrintData expected;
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxPrintData after = PrintDataAfterPageSetup(row.before, row.handedBack, row.applied);
        EXPECT_EQ(after.GetPaperId(), row.expected.GetPaperId());
        if (row.expected.GetPaperId() == wxPAPER_NONE) {
            EXPECT_EQ(after.GetPaperSize(), row.expected.GetPaperSize());
        }
        EXPECT_EQ(after.GetOrientation(), row.expected.GetOrientation());
        EXPECT_EQ(after.GetPrinterName(), row.expected.GetPrinterName());
        const PageGeometry page = PageGeometryForPrintData(&after);
        const PageGeometry expected = PageGeometryForPrintData(&row.expected);
        EXPECT_EQ(page.widthPx, expected.widthPx);
        EXPECT_EQ(page.heightPx, expected.heightPx);
    }
}

}  // namespace
