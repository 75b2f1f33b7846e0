// Where the lines of a print caption go: line splitting, turned lines, centring
// and the page's pixels per millimetre. Window-free arithmetic; the drawing
// itself (caption_draw.h) measures the text and draws at these places.
#pragma once

#include <vector>

#include <wx/string.h>

// The caption's lines. CR LF, a lone CR (as profiles store line breaks) and a
// lone LF each end a line. Every line ended by a break is kept, empty ones too;
// what follows the last break is a line only when it is not empty. So "a\n\nb"
// gives three lines, "a\n" one and "\na" two.
std::vector<wxString> CaptionLines(const wxString& text);

// One line to draw: which line, and its top-left corner in device pixels.
struct CaptionLinePlace
{
    std::size_t line;
    int x;
    int y;
};

// How a caption's lines are drawn.
struct CaptionLayout
{
    // Counter-clockwise drawing angle in degrees: 360 - the caption's
    // (clockwise) angle. A line is drawn turned unless it is 0.
    int rotation = 0;
    // The non-empty lines, in order, each turned about its own top-left corner.
    std::vector<CaptionLinePlace> lines;
};

// Sine and cosine of a drawing angle in degrees; exact at quarter turns, so a
// turned caption's lines and bounds do not drift by a pixel where the
// floating-point cosine of 270 degrees is a hair below 0.
void CaptionSinCos(int degrees, double& s, double& c);

// Places the lines of a caption whose first line starts at (x, y). Each line
// after the first starts one lineHeight further across the text direction;
// with centre set, each non-empty line moves (D - w) / 2 along the text
// direction, where w is its width and D the widest non-empty line's width.
// widths holds one width per line (unused without centring). Positions are
// truncated to whole pixels; quarter turns move by whole line heights.
CaptionLayout LayoutCaption(int x, int y, const std::vector<wxString>& lines,
                            const std::vector<int>& widths, int lineHeight, bool centre,
                            int angle);

// Whole pixels per millimetre of a page `pixels` wide over `millimetres`
// (2480 over 209 gives 11); 0 for a page of no millimetres.
int PixelsPerMillimetre(int pixels, int millimetres);
