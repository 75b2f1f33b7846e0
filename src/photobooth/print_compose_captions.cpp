// The captions of a composed page, drawn on the GUI thread at hand-off.
#include "photobooth/caption_draw.h"
#include "photobooth/print_compose.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Draws the captions on the part `area` of the page: only that part becomes a
// bitmap and back, not the whole page (an A4 page is 26 MB, three copies of it
// each way, on the GUI thread).
void DrawCaptionsOn(wxImage& page, const std::vector<PageCaption>& captions, const wxRect& area)
{
    wxBitmap bitmap(page.GetSubImage(area), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetDeviceOrigin(-area.x, -area.y);
        for (const PageCaption& caption : captions)
            DrawCaption(dc, caption);
        dc.SelectObject(wxNullBitmap);
    }
    page.Paste(bitmap.ConvertToImage(), area.x, area.y);
}

// Where the unturned captions' ink may fall on the page: the bounding box the
// drawing context keeps of a trial drawing on a 1 x 1 bitmap, with a margin
// for the glyphs' smoothing. The whole page for a turned caption, whose box
// the context does not follow exactly.
wxRect CaptionArea(const std::vector<PageCaption>& captions, const wxSize& page)
{
    const wxRect whole(wxPoint(0, 0), page);
    for (const PageCaption& caption : captions)
        if (caption.angle % 360 != 0)
            return whole;
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    dc.ResetBoundingBox();
    for (const PageCaption& caption : captions)
        DrawCaption(dc, caption);
    dc.SelectObject(wxNullBitmap);
    if (dc.MaxX() < dc.MinX() || dc.MaxY() < dc.MinY())
        return wxRect();  // nothing drawn
    const int margin = 8;
    const long long left = static_cast<long long>(dc.MinX()) - margin;
    const long long top = static_cast<long long>(dc.MinY()) - margin;
    const long long right = static_cast<long long>(dc.MaxX()) + margin;
    const long long bottom = static_cast<long long>(dc.MaxY()) + margin;
    const int x0 = static_cast<int>(std::clamp<long long>(left, 0, page.x));
    const int y0 = static_cast<int>(std::clamp<long long>(top, 0, page.y));
    const int x1 = static_cast<int>(std::clamp<long long>(right + 1, 0, page.x));
    const int y1 = static_cast<int>(std::clamp<long long>(bottom + 1, 0, page.y));
    if (x0 >= x1 || y0 >= y1)
        return wxRect();
    return wxRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

void DrawPageCaptions(PrintedPage& printed)
{
    if (printed.captions.empty() || !printed.page.IsOk()) {
        printed.captions.clear();
        return;
    }
    const wxRect area = CaptionArea(printed.captions, printed.page.GetSize());
    if (!area.IsEmpty())
        DrawCaptionsOn(printed.page, printed.captions, area);
    printed.captions.clear();
}
