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
    wxBitmap bitmap(printed.page, 24);
    {
        wxMemoryDC dc(bitmap);
        for (const PageCaption& caption : printed.captions)
            DrawCaption(dc, caption);
        dc.SelectObject(wxNullBitmap);
    }
    printed.page = bitmap.ConvertToImage();
    printed.captions.clear();
}
