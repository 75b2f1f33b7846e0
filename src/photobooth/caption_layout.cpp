/*
 * Caption geometry with no window involved. CaptionLines turns a text into lines and CaptionSinCos
 * gives exact values at quarter turns. LayoutCaption uses both to turn a clockwise angle into a
 * drawing rotation and to step a pen position down the lines. PixelsPerMillimetre is plain integer
 * division.
 */
#include "photobooth/caption_layout.h"

#include <cmath>

std::vector<wxString> CaptionLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString current;
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            auto next = it;
            // A CR followed by LF is one break: the iterator steps over the LF. So "a\r\nb" gives
            // "a" and "b", with no empty line between them.
            if (c == '\r' && ++next != text.end() && *next == '\n')
                it = next;
        } else {
            current += c;
        }
    }
    // Text after the last break becomes a line only when it is not empty.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

void CaptionSinCos(int degrees, double& s, double& c)
{
    // Reduces any angle to 0 to 359; for example, -90 gives ((-90 % 360) + 360) % 360 = 270, so s
    // is -1 and c is 0.
    const int quarter = ((degrees % 360) + 360) % 360;
    switch (quarter) {
    case 0: s = 0; c = 1; return;
    case 90: s = 1; c = 0; return;
    case 180: s = 0; c = -1; return;
    case 270: s = -1; c = 0; return;
    default: break;
    }
    const double a = degrees * M_PI / 180.0;
    s = std::sin(a);
    c = std::cos(a);
}

CaptionLayout LayoutCaption(int x, int y, const std::vector<wxString>& lines,
                            const std::vector<int>& widths, int lineHeight, bool centre,
                            int angle)
{
    CaptionLayout layout;
    // A profile may hold any angle; far-off ones turn the same after reducing.
    if (angle < -3600 || angle > 3600)
        angle %= 360;
    // The clockwise caption angle becomes a counter-clockwise drawing angle; for example, 90 gives
    // 270. An angle of 3700 is first reduced to 100, giving 260.
    layout.rotation = 360 - angle;
    // One line, or none, needs no trigonometry; an empty single line places nothing.
    if (lines.size() < 2) {
        if (!lines.empty() && !lines[0].empty())
            layout.lines.push_back({0, x, y});
        return layout;
    }
    double s = 0, c = 1;
    CaptionSinCos(layout.rotation, s, c);
    int widest = 0;
    // Only non-empty lines that have a width entry can set the widest width.
    if (centre)
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty() && i < widths.size() && widths[i] > widest)
                widest = widths[i];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            if (!centre) {
                layout.lines.push_back({i, x, y});
            } else {
                const int w = i < widths.size() ? widths[i] : 0;
                // Integer halving; for example, widest 200 and w 151 give d = 24.
                const int d = (widest - w) / 2;
                if (layout.rotation == 0)
                    layout.lines.push_back({i, x + d, y});
                else
                    layout.lines.push_back({i, static_cast<int>(x + d * c),
                                            static_cast<int>(y - d * s)});
            }
        }
        // The position advances after empty lines too, so an empty line leaves a one-line gap. It
        // does not advance after the last line. At rotation 270 (s -1, c 0), each step moves x
        // left by lineHeight.
        if (i + 1 < lines.size()) {
            x = static_cast<int>(x + lineHeight * s);
            y = static_cast<int>(y + lineHeight * c);
        }
    }
    return layout;
}

int PixelsPerMillimetre(int pixels, int millimetres)
{
    // Integer division drops the remainder; a width of 0 or fewer millimetres gives 0 rather than
    // dividing by zero.
    return millimetres > 0 ? pixels / millimetres : 0;
}
