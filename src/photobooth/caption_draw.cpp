/*
 * Draws the print page's captions on a drawing context and works out the page area each caption
 * may touch. DrawCaption and CaptionBounds both set the caption's font and clamp its position with
 * PagePosition. Both then rely on CaptionLines to split the text and LayoutCaption to place the
 * lines, so drawing and bounds come from the same placement. FormattedTextOut is the drawing step;
 * it draws with whatever font and colour the context already holds, which is why DrawCaption sets
 * them first. CaptionBounds measures every line and sweeps each placed line's corners instead of
 * drawing.
 */
#include "photobooth/caption_draw.h"

#include "photobooth/caption_layout.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>

namespace {

// Captions come from profile files, which may hold any offset: one far off
// the page stays far off it, in coordinates every drawing context takes.
int PagePosition(int pixels)
{
    // For example, an x of 50,000,000 becomes 16,777,216 and one of -50,000,000 becomes
    // -16,777,216; values inside the range pass unchanged.
    return std::clamp(pixels, -(1 << 24), 1 << 24);
}

// Falls back to the normal font at 24 points in three cases: the description is empty, it cannot
// be parsed, or the parsed font is not usable.
wxFont CaptionFont(const wxString& description)
{
    wxFont font;
    // The empty check comes first, so SetNativeFontInfo is only ever asked to parse a non-empty
    // description.
    if (!description.empty() && font.SetNativeFontInfo(description) && font.IsOk())
        return font;
    font = *wxNORMAL_FONT;
    font.SetPointSize(24);
    return font;
}

} // namespace

// A single line needs neither a line height nor widths, since LayoutCaption puts it at (x, y) as
// it stands. So the context is only asked to measure for two or more lines, and for widths only
// when centring.
void FormattedTextOut(wxDC& dc, int x, int y, wxString text, bool centre, int angle)
{
    const std::vector<wxString> lines = CaptionLines(text);
    int lineHeight = 0;
    std::vector<int> widths;
    if (lines.size() >= 2) {
        // Every line gets this one height from a single sample string, so the step between lines
        // does not change with each line's own letters.
        lineHeight = dc.GetTextExtent(_("QWHypjq")).GetHeight();
        if (centre) {
            widths.reserve(lines.size());
            for (const wxString& line : lines)
                widths.push_back(line.empty() ? 0 : dc.GetTextExtent(line).GetWidth());
        }
    }
    // The layout holds indexes into `lines`, not copies, so `lines` must outlive the loop below.
    const CaptionLayout layout = LayoutCaption(x, y, lines, widths, lineHeight, centre, angle);
    for (const CaptionLinePlace& place : layout.lines) {
        // The layout's rotation is counter-clockwise degrees, as DrawRotatedText takes them; 0
        // takes the plain DrawText path.
        if (layout.rotation == 0)
            dc.DrawText(lines[place.line], place.x, place.y);
        else
            dc.DrawRotatedText(lines[place.line], place.x, place.y, layout.rotation);
    }
}

void DrawCaption(wxDC& dc, const PageCaption& caption)
{
    // Returns before touching the context, so an empty caption leaves the context's font and
    // colours as they were.
    if (caption.text.empty())
        return;
    // No box is filled behind the text, so the page shows through between the letters.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(CaptionFont(caption.font));
    dc.SetTextForeground(wxColour(caption.red, caption.green, caption.blue));
    FormattedTextOut(dc, PagePosition(caption.x), PagePosition(caption.y), caption.text, caption.centre,
                     caption.angle);
}

// Sets the caption's font on `dc`, which stays set afterwards. Unlike drawing, it measures the
// line height and every width even for one line or without centring, because the box needs them.
wxRect CaptionBounds(wxDC& dc, const PageCaption& caption)
{
    if (caption.text.empty())
        return wxRect();
    dc.SetFont(CaptionFont(caption.font));
    const std::vector<wxString> lines = CaptionLines(caption.text);
    const int lineHeight = dc.GetTextExtent(_("QWHypjq")).GetHeight();
    std::vector<int> widths;
    for (const wxString& line : lines)
        widths.push_back(line.empty() ? 0 : dc.GetTextExtent(line).GetWidth());
    const CaptionLayout layout = LayoutCaption(PagePosition(caption.x), PagePosition(caption.y), lines, widths,
                                               lineHeight, caption.centre, caption.angle);
    // Each line's box turned either way about its corner: whichever way the
    // context turns text, the box holds it.
    double s = 0, c = 1;
    CaptionSinCos(layout.rotation, s, c);
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const CaptionLinePlace& place : layout.lines) {
        // Each line counts as at least one line height wide; for example, a 10 px line at a height
        // of 30 is swept as 30 px wide.
        const double w = std::max(widths[place.line], lineHeight);
        const double h = lineHeight;
        // Worked case at rotation 90 (s 1, c 0): corner (w, 0) gives y = place.y - w with sign 1
        // and place.y + w with sign -1, so both turns are covered.
        for (double sign : {1.0, -1.0}) {
            for (const auto& corner : {std::pair<double, double>{0, 0}, {w, 0}, {0, h}, {w, h}}) {
                const double x = place.x + corner.first * c + sign * corner.second * s;
                const double y = place.y - sign * corner.first * s + corner.second * c;
                // The first corner seeds all four extremes; after that they only widen.
                left = any ? std::min(left, x) : x;
                right = any ? std::max(right, x) : x;
                top = any ? std::min(top, y) : y;
                bottom = any ? std::max(bottom, y) : y;
                any = true;
            }
        }
    }
    // Reached when no line was placed, for example text "\n", which splits into one empty line
    // that LayoutCaption leaves out.
    if (!any)
        return wxRect();
    // The box gains one line height on every side.
    const double spare = lineHeight;
    const double limit = 1 << 25;
    // Values are clamped to ±2^25 while still double, so the conversion to int stays in range even
    // for far-off corners.
    auto clamp = [limit](double v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    const int x0 = clamp(std::floor(left - spare));
    const int y0 = clamp(std::floor(top - spare));
    const int x1 = clamp(std::ceil(right + spare));
    const int y1 = clamp(std::ceil(bottom + spare));
    // Width and height are each at least 1, so a caption with text never yields an empty
    // rectangle.
    return wxRect(x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1));
}
