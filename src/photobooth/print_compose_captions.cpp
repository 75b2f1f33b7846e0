// The captions of a composed page, drawn on the GUI thread at hand-off.
#include "photobooth/caption_draw.h"
#include "photobooth/print_compose.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

void DrawPageCaptions(PrintedPage& printed)
{
    if (printed.captions.empty() || !printed.page.IsOk()) {
        printed.captions.clear();
        return;
    }
    // Only the part of the page a caption touches goes through a bitmap: the
    // GUI thread converts a few text lines' worth of pixels, not a whole page
    // (an A0 page would hold it for seconds). One caption after another, so
    // a later one is drawn over an earlier one where they overlap.
    const wxRect page(printed.page.GetSize());
    wxBitmap probe(1, 1);
    wxMemoryDC measure(probe);
    for (const PageCaption& caption : printed.captions) {
        const wxRect region = CaptionBounds(measure, caption).Intersect(page);
        if (region.IsEmpty())
            continue;
        wxBitmap bitmap(printed.page.GetSubImage(region), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetDeviceOrigin(-region.x, -region.y);
            DrawCaption(dc, caption);
            dc.SelectObject(wxNullBitmap);
        }
        printed.page.Paste(bitmap.ConvertToImage(), region.x, region.y);
    }
    measure.SelectObject(wxNullBitmap);
    printed.captions.clear();
}
