#include "layouts/page_geometry.h"

#include <algorithm>
#include <cstdint>

#include <langinfo.h>
#include <wx/paper.h>

namespace {

// Rounded to the nearest whole unit, as the print system reports sizes.
int TenthsMMToPixels(std::int64_t tenthsMM)
{
    const std::int64_t px = (tenthsMM * kPrintPixelsPerInch + 127) / 254;
    return static_cast<int>(std::clamp<std::int64_t>(px, 1, kPageSideLimitPx));
}

int TenthsMMToMM(std::int64_t tenthsMM)
{
    return static_cast<int>(std::max<std::int64_t>((tenthsMM + 5) / 10, 1));
}

// The toolkit's table of paper sizes, made on first use and never changed.
const wxPrintPaperDatabase& PaperTable()
{
    struct Table
    {
        Table() { db.CreateDatabase(); }
        wxPrintPaperDatabase db;
    };
    static const Table table;
    return table.db;
}

} // namespace

PageGeometry PageGeometryForPaperSize(const wxSize& tenthsMM, wxPrintOrientation orientation)
{
    std::int64_t across = std::max(tenthsMM.GetWidth(), 1);
    std::int64_t down = std::max(tenthsMM.GetHeight(), 1);
    if (orientation == wxLANDSCAPE)
        std::swap(across, down);
    PageGeometry page;
    page.widthPx = TenthsMMToPixels(across);
    page.heightPx = TenthsMMToPixels(down);
    page.widthMM = TenthsMMToMM(across);
    page.heightMM = TenthsMMToMM(down);
    return page;
}

wxSize DefaultPaperSizeTenthsMM()
{
    // glibc gives the locale's paper in whole millimetres, as the print
    // system's own default does.
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH));
    const auto height = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    const wxPaperSize id = (width == 216 && height == 279) ? wxPAPER_LETTER : wxPAPER_A4;
    return PaperTable().FindPaperType(id)->GetSize();
}

PageGeometry PageGeometryForPaper(wxPaperSize paperId, const wxSize& customSizeMM,
                                  wxPrintOrientation orientation)
{
    if (paperId != wxPAPER_NONE) {
        if (const wxPrintPaperType* paper = PaperTable().FindPaperType(paperId))
            return PageGeometryForPaperSize(paper->GetSize(), orientation);
    }
    if (customSizeMM.GetWidth() > 0 && customSizeMM.GetHeight() > 0) {
        // Tenths in 64 bits: a custom size may be anything.
        const std::int64_t w = std::min<std::int64_t>(customSizeMM.GetWidth(), kPageSideLimitPx);
        const std::int64_t h = std::min<std::int64_t>(customSizeMM.GetHeight(), kPageSideLimitPx);
        return PageGeometryForPaperSize(wxSize(static_cast<int>(w * 10), static_cast<int>(h * 10)),
                                        orientation);
    }
    return PageGeometryForPaperSize(DefaultPaperSizeTenthsMM(), orientation);
}

PageGeometry PageGeometryForPrintData(const wxPrintData* printData)
{
    if (printData == nullptr)
        return PageGeometryForPaper(wxPAPER_NONE, wxDefaultSize, wxPORTRAIT);
    return PageGeometryForPaper(printData->GetPaperId(), printData->GetPaperSize(),
                                printData->GetOrientation());
}
