#include "photobooth/caption_draw.h"

#include "photobooth/caption_layout.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// Captions come from profile files, which may hold any offset: one far off
// the page stays far off it, in coordinates every drawing context takes.
int PagePosition(int pixels)
{
    return std::clamp(pixels, -(1 << 24), 1 << 24);
}

wxFont CaptionFont(const wxString& description)
{
    wxFont font;
    if (!description.empty() && font.SetNativeFontInfo(description) && font.IsOk())
        return font;
    font = *wxNORMAL_FONT;
    font.SetPointSize(24);
    return font;
}

} // namespace

void FormattedTextOut(wxDC& dc, int x, int y, wxString text, bool centre, int angle)
{
    const std::vector<wxString> lines = CaptionLines(text);
    int lineHeight = 0;
    std::vector<int> widths;
    if (lines.size() >= 2) {
        lineHeight = dc.GetTextExtent(_("QWHypjq")).GetHeight();
        if (centre) {
            widths.reserve(lines.size());
            for (const wxString& line : lines)
                widths.push_back(line.empty() ? 0 : dc.GetTextExtent(line).GetWidth());
        }
    }
    const CaptionLayout layout = LayoutCaption(x, y, lines, widths, lineHeight, centre, angle);
    for (const CaptionLinePlace& place : layout.lines) {
        if (layout.rotation == 0)
            dc.DrawText(lines[place.line], place.x, place.y);
        else
            dc.DrawRotatedText(lines[place.line], place.x, place.y, layout.rotation);
    }
}

void DrawCaption(wxDC& dc, const PageCaption& caption)
{
    if (caption.text.empty())
        return;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(CaptionFont(caption.font));
    dc.SetTextForeground(wxColour(caption.red, caption.green, caption.blue));
    FormattedTextOut(dc, PagePosition(caption.x), PagePosition(caption.y), caption.text, caption.centre,
                     caption.angle);
}
