#include "photobooth/caption_draw.h"

#include "photobooth/caption_layout.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// Millimetres to pixels. Offsets come from profile files, which may hold any
// number: a caption far off the page stays far off it, without overflow.
int PageOffset(int millimetres, int pixelsPerMM)
{
    const long long pixels = static_cast<long long>(millimetres) * pixelsPerMM;
    return static_cast<int>(std::clamp(pixels, -(1LL << 24), 1LL << 24));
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

void DrawCaption(wxDC& dc, const wxString& text, const wxColour& colour, const wxFont& font,
                 int leftMM, int topMM, bool centre, int angle, int pixelsPerMMX,
                 int pixelsPerMMY, const MyStringMap& tags)
{
    if (text.empty())
        return;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    wxString substituted = text;
    DoSubstitutions(tags, substituted);
    FormattedTextOut(dc, PageOffset(leftMM, pixelsPerMMX), PageOffset(topMM, pixelsPerMMY),
                     substituted, centre, angle);
}
