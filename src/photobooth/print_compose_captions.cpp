// The captions of a composed page, drawn on the GUI thread at hand-off.
#include "photobooth/caption_draw.h"
#include "photobooth/print_compose.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

namespace {

wxFont CaptionFont(const wxString& description)
{
    wxFont font;
    if (!description.empty() && font.SetNativeFontInfo(description) && font.IsOk())
        return font;
    // The captions' default: the default font at 24 points.
    font = *wxNORMAL_FONT;
    font.SetPointSize(24);
    return font;
}

} // namespace

void DrawPageCaptions(PrintedPage& printed)
{
    if (printed.captions.empty() || !printed.page.IsOk()) {
        printed.captions.clear();
        return;
    }
    wxBitmap bitmap(printed.page, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (const PageCaption& caption : printed.captions) {
            dc.SetFont(CaptionFont(caption.font));
            dc.SetTextForeground(wxColour(caption.red, caption.green, caption.blue));
            FormattedTextOut(dc, caption.x, caption.y, caption.text, caption.centre, caption.angle);
        }
        dc.SelectObject(wxNullBitmap);
    }
    printed.page = bitmap.ConvertToImage();
    printed.captions.clear();
}
