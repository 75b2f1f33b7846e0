// The captions of a composed page, drawn on the GUI thread at hand-off.
#include "photobooth/caption_draw.h"
#include "photobooth/print_compose.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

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

// Where the captions' ink may fall on the page: the union of each caption's
// bounds (turned ones included), inside the page.
wxRect CaptionArea(const std::vector<PageCaption>& captions, const wxSize& page)
{
    wxBitmap probe(1, 1, 24);
    wxMemoryDC measure(probe);
    wxRect area;
    for (const PageCaption& caption : captions) {
        const wxRect bounds = CaptionBounds(measure, caption).Intersect(wxRect(wxPoint(0, 0), page));
        if (!bounds.IsEmpty())
            area = area.IsEmpty() ? bounds : area.Union(bounds);
    }
    measure.SelectObject(wxNullBitmap);
    return area;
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
