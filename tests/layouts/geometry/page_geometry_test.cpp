// Page size from the print data's paper and orientation, without a printer.
#include "layouts/page_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// customTenthsMM is read only when id is wxPAPER_NONE. A stale size next to a named paper is
// ignored.
struct PaperCase
{
    const char* name;
    wxPaperSize id;
    wxSize customTenthsMM;
    wxPrintOrientation orientation;
    int widthPx, heightPx, widthMM, heightMM;
};

// At 300 ppi, A4's 210 mm gives 210 / 25.4 x 300 = 2480.3, which becomes 2480, and 297 mm gives
// 3507.9, which becomes 3508. Letter is 8.5 x 11 inches, giving 2550 x 3300, or 215.9 x 279.4 mm,
// which round to 216 x 279. A custom size of 900 tenths is 90 mm, giving 1062.99, which rounds to
// 1063. A custom size of 1015 tenths would give only 1198.8, yet it gives 1200 because it snaps to
// 4 x 6 inches. INT_MAX tenths is capped at kPageSideLimitPx, while the millimetres are INT_MAX /
// 10 rounded.
TEST(PageGeometry, PaperIdAndOrientationGiveThePageAt300Ppi)
{
    const PaperCase cases[] = {
        {"A4 portrait", wxPAPER_A4, wxDefaultSize, wxPORTRAIT, 2480, 3508, 210, 297},
        {"A4 landscape", wxPAPER_A4, wxDefaultSize, wxLANDSCAPE, 3508, 2480, 297, 210},
        {"Letter portrait", wxPAPER_LETTER, wxDefaultSize, wxPORTRAIT, 2550, 3300, 216, 279},
        {"Letter landscape", wxPAPER_LETTER, wxDefaultSize, wxLANDSCAPE, 3300, 2550, 279, 216},
        // A named paper wins over a custom size left in the data.
        {"A4 with a stale custom size", wxPAPER_A4, wxSize(1016, 1524), wxPORTRAIT, 2480, 3508,
         210, 297},
        // Custom papers come in tenths of a millimetre, as the page setup keeps them.
        {"custom 4 x 6 in", wxPAPER_NONE, wxSize(1016, 1524), wxPORTRAIT, 1200, 1800, 102, 152},
        {"custom 4 x 6 in turned", wxPAPER_NONE, wxSize(1016, 1524), wxLANDSCAPE, 1800, 1200, 152, 102},
        {"custom 5 x 7 in", wxPAPER_NONE, wxSize(1270, 1778), wxPORTRAIT, 1500, 2100, 127, 178},
        {"custom 8 x 10 in", wxPAPER_NONE, wxSize(2032, 2540), wxPORTRAIT, 2400, 3000, 203, 254},
        // The page setup cuts the tenths down: a size just under a named
        // paper is that paper.
        {"4 x 6 in cut down", wxPAPER_NONE, wxSize(1015, 1523), wxPORTRAIT, 1200, 1800, 102, 152},
        {"8 x 10 in cut down", wxPAPER_NONE, wxSize(2031, 2539), wxPORTRAIT, 2400, 3000, 203, 254},
        {"custom 90 x 130 mm", wxPAPER_NONE, wxSize(900, 1300), wxPORTRAIT, 1063, 1535, 90, 130},
        {"huge custom size is cut", wxPAPER_NONE, wxSize(INT_MAX, INT_MAX), wxPORTRAIT,
         kPageSideLimitPx, kPageSideLimitPx, 214748365, 214748365},
    };
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PageGeometry page = PageGeometryForPaper(c.id, c.customTenthsMM, c.orientation);
        EXPECT_EQ(page.widthPx, c.widthPx);
        EXPECT_EQ(page.heightPx, c.heightPx);
        EXPECT_EQ(page.widthMM, c.widthMM);
        EXPECT_EQ(page.heightMM, c.heightMM);
        // The resolution is always 300 x 300, whatever the paper.
        EXPECT_EQ(page.ppi, wxSize(300, 300));
    }
}

// With no paper id and no usable custom size, the page is the one built from
// DefaultPaperSizeTenthsMM in portrait. Null print data gives the same page.
TEST(PageGeometry, NoPaperTakesTheDefaultPaper)
{
    const PageGeometry expected = PageGeometryForPaperSize(DefaultPaperSizeTenthsMM(), wxPORTRAIT);
    // A side that is zero or negative counts as no size, just as wxDefaultSize does.
    const wxSize noSizes[] = {wxDefaultSize, wxSize(0, 1500), wxSize(1000, -3)};
    for (const wxSize& size : noSizes) {
        SCOPED_TRACE(wxString::Format("%d x %d", size.x, size.y).ToStdString());
        const PageGeometry page = PageGeometryForPaper(wxPAPER_NONE, size, wxPORTRAIT);
        EXPECT_EQ(page.widthPx, expected.widthPx);
        EXPECT_EQ(page.heightPx, expected.heightPx);
    }
    const PageGeometry none = PageGeometryForPrintData(nullptr);
    EXPECT_EQ(none.widthPx, expected.widthPx);
    EXPECT_EQ(none.heightPx, expected.heightPx);
    // The default is a real paper, portrait.
    EXPECT_GT(expected.widthPx, 2000);
    EXPECT_GT(expected.heightPx, expected.widthPx);
}

// What the toolkit's print call reads as millimetres gets millimetres.
TEST(PageGeometry, AJobGetsACustomPaperInWholeMillimetres)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_NONE);
    data.SetPaperSize(wxSize(1016, 1524));
    data.SetOrientation(wxLANDSCAPE);
    // The custom size goes from tenths to whole millimetres: 1016 becomes 102 and 1524 becomes
    // 152. The paper id and orientation are carried over unchanged.
    wxPrintData job = PrintDataForToolkitJob(data);
    EXPECT_EQ(job.GetPaperId(), wxPAPER_NONE);
    EXPECT_EQ(job.GetPaperSize(), wxSize(102, 152));
    EXPECT_EQ(job.GetOrientation(), wxLANDSCAPE);
    // The source data keeps its tenths, so the job gets a changed copy.
    EXPECT_EQ(data.GetPaperSize(), wxSize(1016, 1524));

    data.SetPaperId(wxPAPER_A4);
    job = PrintDataForToolkitJob(data);
    // A named paper keeps its id.
    EXPECT_EQ(job.GetPaperId(), wxPAPER_A4);
}

TEST(PageGeometry, PrintDataPaperAndOrientation)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(wxLANDSCAPE);
    // Letter landscape swaps the sides, giving 3300 x 2550 px and 279 mm wide.
    PageGeometry page = PageGeometryForPrintData(&data);
    EXPECT_EQ(page.widthPx, 3300);
    EXPECT_EQ(page.heightPx, 2550);
    EXPECT_EQ(page.widthMM, 279);

    data.SetPaperId(wxPAPER_A4);
    data.SetOrientation(wxPORTRAIT);
    page = PageGeometryForPrintData(&data);
    EXPECT_EQ(page.widthPx, 2480);
    EXPECT_EQ(page.heightPx, 3508);
    EXPECT_EQ(page.heightMM, 297);
}

} // namespace
