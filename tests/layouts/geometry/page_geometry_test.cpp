// Page size from the print data's paper and orientation, without a printer.
#include "layouts/page_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PaperCase
{
    const char* name;
    wxPaperSize id;
    wxSize customMM;
    wxPrintOrientation orientation;
    int widthPx, heightPx, widthMM, heightMM;
};

TEST(PageGeometry, PaperIdAndOrientationGiveThePageAt300Ppi)
{
    const PaperCase cases[] = {
        {"A4 portrait", wxPAPER_A4, wxDefaultSize, wxPORTRAIT, 2480, 3508, 210, 297},
        {"A4 landscape", wxPAPER_A4, wxDefaultSize, wxLANDSCAPE, 3508, 2480, 297, 210},
        {"Letter portrait", wxPAPER_LETTER, wxDefaultSize, wxPORTRAIT, 2550, 3300, 216, 279},
        {"Letter landscape", wxPAPER_LETTER, wxDefaultSize, wxLANDSCAPE, 3300, 2550, 279, 216},
        // A named paper wins over a custom size left in the data.
        {"A4 with a stale custom size", wxPAPER_A4, wxSize(100, 150), wxPORTRAIT, 2480, 3508,
         210, 297},
        {"custom 102 x 152 mm", wxPAPER_NONE, wxSize(102, 152), wxPORTRAIT, 1205, 1795, 102, 152},
        {"custom turned", wxPAPER_NONE, wxSize(102, 152), wxLANDSCAPE, 1795, 1205, 152, 102},
        {"huge custom size is cut", wxPAPER_NONE, wxSize(INT_MAX, INT_MAX), wxPORTRAIT,
         kPageSideLimitPx, kPageSideLimitPx, kPageSideLimitPx, kPageSideLimitPx},
    };
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PageGeometry page = PageGeometryForPaper(c.id, c.customMM, c.orientation);
        EXPECT_EQ(page.widthPx, c.widthPx);
        EXPECT_EQ(page.heightPx, c.heightPx);
        EXPECT_EQ(page.widthMM, c.widthMM);
        EXPECT_EQ(page.heightMM, c.heightMM);
        EXPECT_EQ(page.ppi, wxSize(300, 300));
    }
}

TEST(PageGeometry, NoPaperTakesTheDefaultPaper)
{
    const PageGeometry expected = PageGeometryForPaperSize(DefaultPaperSizeTenthsMM(), wxPORTRAIT);
    const wxSize noSizes[] = {wxDefaultSize, wxSize(0, 150), wxSize(100, -3)};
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

TEST(PageGeometry, PrintDataPaperAndOrientation)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(wxLANDSCAPE);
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
