// The captions of a composed page, drawn on the GUI thread at hand-off.
#include "photobooth/caption_draw.h"
#include "photobooth/print_compose.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace {

// Draws one caption on the part `area` of the page: only that part becomes a
// bitmap and back, not the whole page (an A4 page is 26 MB, three copies of it
// each way, on the GUI thread). Captions that overlap come out as on one
// bitmap: each is drawn over what the ones before it left.
void DrawCaptionOn(wxImage& page, const PageCaption& caption, const wxRect& area)
{
    wxBitmap bitmap(page.GetSubImage(area), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetDeviceOrigin(-area.x, -area.y);
        DrawCaption(dc, caption);
        dc.SelectObject(wxNullBitmap);
    }
    page.Paste(bitmap.ConvertToImage(), area.x, area.y);
}

} // namespace

std::vector<wxRect> DrawPageCaptions(PrintedPage& printed)
{
    std::vector<wxRect> drawn;
    if (!printed.captions.empty() && printed.page.IsOk()) {
        const wxRect page(wxPoint(0, 0), printed.page.GetSize());
        wxBitmap probe(1, 1, 24);
        wxMemoryDC measure(probe);
        std::vector<wxRect> areas;
        for (const PageCaption& caption : printed.captions)
            areas.push_back(CaptionBounds(measure, caption).Intersect(page));
        measure.SelectObject(wxNullBitmap);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (areas[i].IsEmpty())
                continue;
            DrawCaptionOn(printed.page, printed.captions[i], areas[i]);
            drawn.push_back(areas[i]);
        }
    }
    printed.captions.clear();
    return drawn;
}
