/*
 * Draws the live-view overlays and panels: the electronic level, grid, zoom frame, recording mark,
 * histogram, navigator and the screen shown when no picture comes. Each function draws on a device
 * context, bitmap or RGB buffer that the caller supplies. The layout numbers come from helpers
 * such as EvfGridLines, EvfPitchY, EvfHistogramTop and EvfUnavailableSize, so this code only
 * strokes and fills them. The grid and the zoom frame can be drawn two ways: the wxDC functions,
 * which can run through EvfDrawOnImage, and the Paint functions, which write bytes straight into
 * an RGB buffer that PutRgbIntoBitmap can then hand to a bitmap.
 */
#include "liveview/evf_render.h"

#include "liveview/evf_rules.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

const wxColour kEvfPanelColour(0, 168, 185);

namespace {
const wxColour kHistogramGrid(0, 140, 160);
const wxColour kLuminanceBars(90, 90, 90);
const wxColour kCurveColours[3] = {wxColour(255, 0, 0), wxColour(20, 255, 20), wxColour(0, 0, 255)};
const wxColour kLevelGreen(0, 255, 0);
const wxColour kLevelRed(255, 0, 0);
const wxColour kLevelBlue(0, 0, 255);
const wxColour kLevelYellow(255, 255, 0);
const double kPi = 3.14159265358979323846;


// Truncates toward zero rather than rounding, so 12.9 becomes 12 and -0.5 becomes 0. Every level
// coordinate goes through this same plain int cast.
int T(double v)
{
    return static_cast<int>(v);
}
}  // namespace

void EvfDrawOnImage(wxImage& image, const std::function<void(wxDC&)>& draw)
{
    // Returns null when no graphics context can be made for the image. The function then draws
    // nothing and leaves the image unchanged.
    wxGraphicsContext* gc = wxGraphicsContext::Create(image);
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    // Thin lines on whole pixels, where a device context puts them.
    gc->EnableOffset(true);
    // The wxGCDC takes ownership of gc, so gc is not deleted here. `draw` must not keep the wxDC
    // after its call returns.
    wxGCDC dc(gc);
    draw(dc);
    // The image receives the drawing when the context goes.
}

void PutRgbIntoBitmap(const unsigned char* rgb, int w, int h, wxBitmap& bitmap)
{
    // A null buffer or an empty size leaves `bitmap` untouched.
    if (!rgb || w <= 0 || h <= 0)
        return;
    // A bitmap of the same size and depth is reused, so a steady frame size allocates nothing per
    // frame. Any mismatch, for example a 640x480 frame after a 1024x768 one, replaces the bitmap.
    if (!bitmap.IsOk() || bitmap.GetWidth() != w || bitmap.GetHeight() != h || bitmap.GetDepth() != 24)
        bitmap = wxBitmap(w, h, 24);
    wxNativePixelData data(bitmap);
    // When raw pixel access fails, the bitmap is built from an image that borrows rgb instead of
    // freeing it (last argument true). The const_cast exists only to fit that constructor.
    if (!data) {
        bitmap = wxBitmap(wxImage(w, h, const_cast<unsigned char*>(rgb), true));
        return;
    }
    typedef wxNativePixelData::Iterator::PixelFormat Format;
    // True only where a native pixel is 3 bytes in R, G, B order. In that case each row is one
    // memcpy of w*3 bytes. A 4-byte or BGR layout takes the per-pixel loop instead.
    constexpr bool sameLayout =
        Format::SizePixel == 3 && Format::RED == 0 && Format::GREEN == 1 && Format::BLUE == 2;
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < h; ++y) {
        // Source rows are packed at w*3 bytes. The size_t cast makes y*w*3 a size_t product, not
        // an int one.
        const unsigned char* from = rgb + static_cast<size_t>(y) * w * 3;
        wxNativePixelData::Iterator p = row;
        if (sameLayout) {
            std::memcpy(&p.Red(), from, static_cast<size_t>(w) * 3);
        } else {
            for (int x = 0; x < w; ++x, ++p, from += 3) {
                p.Red() = from[0];
                p.Green() = from[1];
                p.Blue() = from[2];
            }
        }
        // Destination rows may carry padding, so each row is reached through OffsetY rather than
        // by stepping on from the previous row's end.
        row.OffsetY(data, 1);
    }
}

static void DrawUnavailableTextImpl(wxDC& dc, wxSize size)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(*wxNORMAL_FONT);
    dc.SetTextForeground(*wxGREEN);
    // The three lines are centred as one block: with size.y 360 and th 15, y0 = (360 - 45) / 2 =
    // 157.
    const int th = dc.GetTextExtent("Wtyjg").y;
    const int y0 = (size.y - 3 * th) / 2;
    const std::array<wxString, 3> lines = EvfUnavailableLines();
    for (size_t i = 0; i < lines.size(); ++i)
        dc.DrawText(lines[i], 3, y0 + static_cast<int>(i) * th);
}

wxImage EvfUnavailableScreen(int w, int h)
{
    // A size with a zero or negative side gives an empty image (not IsOk), and nothing is drawn.
    const wxSize size = EvfUnavailableSize(w, h);
    if (size.x <= 0 || size.y <= 0)
        return wxImage();
    wxImage image(size.x, size.y);
    EvfDrawOnImage(image, [&](wxDC& dc) { DrawUnavailableTextImpl(dc, size); });
    return image;
}


void EvfDrawLevel(wxDC& dc, int W, int H, const int32_t words[4], bool pitch)
{
    // The dial's radius is half the height, so it fits vertically. W only places the horizontal
    // centre and the pitch scale at the right edge.
    const int cx = W / 2, cy = H / 2;
    // r equals cy, so r ± x below is the vertical centre ± x. For H 400: r 200, R95 190, R85 170,
    // R80 160, R75 149.
    const double r = cy;
    const double R95 = 0.95 * r, R85 = 0.85 * r, R80 = 0.8 * r, R75 = 0.75 * r - 1;
    // Roll in degrees from hundredths: a word of 1250 gives 12.5.
    const double a = words[2] / 100.0;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);

    dc.SetPen(wxPen(kLevelGreen, 2));
    // The green frame is the ring at 85%, a top and a bottom tick running from 95% to 75% of the
    // radius, and a horizontal line spanning 95% either side of centre.
    dc.DrawCircle(cx, cy, T(R85));
    dc.DrawLine(cx, T(r - R95), cx, T(r - R75));
    dc.DrawLine(cx, T(r + R95), cx, T(r + R75));
    dc.DrawLine(T(cx - R95), cy, T(cx + R95), cy);
    // Ticks every 10 degrees from 10 to 80 in all four quadrants, between 80% and 85% of the
    // radius. The 0 and 90 degree marks are the axis lines drawn above.
    for (int deg = 10; deg <= 80; deg += 10) {
        const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1})
                dc.DrawLine(T(cx + sx * R85 * c), T(r + sy * R85 * s), T(cx + sx * R80 * c), T(r + sy * R80 * s));
        }
    }

    // Screen y grows downward, so a positive roll tilts the line's right end down. The line is
    // blue and thicker only when the roll word is exactly 0, red otherwise.
    const double ca = std::cos(a * kPi / 180), sa = std::sin(a * kPi / 180);
    dc.SetPen(words[2] == 0 ? wxPen(kLevelBlue, 3) : wxPen(kLevelRed, 2));
    dc.DrawLine(T(cx - R95 * ca), T(r - R95 * sa), T(cx + R95 * ca), T(r + R95 * sa));

    // Two thick yellow arcs, 4 degrees wide, mark the roll on the ring. DrawEllipticArc counts
    // angles counter-clockwise from 3 o'clock, so the arcs centre on 90-a and -90-a and turn the
    // same way as the roll line.
    dc.SetPen(wxPen(kLevelYellow, 10));
    const int d = T(2 * R85);
    dc.DrawEllipticArc(T(cx - R85), T(cy - R85), d, d, 88 - a, 92 - a);
    dc.DrawEllipticArc(T(cx - R85), T(cy - R85), d, d, -92 - a, -88 - a);

    if (!pitch)
        return;
    // Pitch hundredths become degrees and then a y on the right edge. A 20-pixel pen draws the
    // yellow marker 20 pixels tall around that y.
    const int py = EvfPitchY(cy, EvfPitchDegrees(words[3]));
    dc.SetPen(wxPen(kLevelYellow, 20));
    dc.DrawLine(W, py - 10, W, py + 10);
    dc.SetPen(wxPen(kLevelGreen, 2));
    // Short 5-pixel ticks at odd multiples of 5 degrees (-85 to 85). Long 15-pixel ticks with
    // labels follow at multiples of 10 (-80 to 80).
    for (int k = -85; k <= 85; k += 10) {
        const int yk = EvfPitchY(cy, k);
        dc.DrawLine(W, yk, W - 5, yk);
    }
    dc.SetFont(wxFont(EvfLevelFontPoints(H), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    for (int k = -80; k <= 80; k += 10) {
        const int yk = EvfPitchY(cy, k);
        dc.DrawLine(W, yk, W - 15, yk);
        const wxString label = wxString::Format("%d", k);
        const wxSize extent = dc.GetTextExtent(label);
        // Only the 0 label turns blue, and only while the pitch word is exactly 0, matching the
        // blue roll line.
        dc.SetTextForeground(words[3] == 0 && k == 0 ? kLevelBlue : *wxWHITE);
        dc.DrawText(label, W - extent.x - 17, yk - extent.y / 2);
    }
    dc.SetPen(words[3] == 0 ? wxPen(kLevelBlue, 3) : wxPen(kLevelRed, 2));
    dc.DrawLine(W, py, W - 16, py);
}

void EvfDrawGrid(wxDC& dc, int W, int H, const wxColour& colour, int columns, int rows, bool crop,
                 int cropWidth, int cropHeight)
{
    dc.SetPen(wxPen(colour, 1));
    // The same line list is stroked into a buffer by EvfPaintGrid.
    for (const EvfLine& l : EvfGridLines(W, H, columns, rows, crop, cropWidth, cropHeight))
        dc.DrawLine(l.x1, l.y1, l.x2, l.y2);
}

namespace {
// One pixel wide, horizontal or vertical, both ends included (a 1-pixel pen
// with round caps on whole pixels).
void PaintLine(unsigned char* rgb, int W, int H, int x1, int y1, int x2, int y2, const wxColour& c)
{
    // Both ends are ordered first, so clipping and the loops run from low to high.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A slanted line is dropped; only horizontal and vertical lines are painted.
    if (x1 != x2 && y1 != y2)
        return;
    // Clipped to the picture. A line wholly outside ends with x1 > x2 or y1 > y2, so the loops
    // paint nothing: x 700..900 on W 640 becomes 700..639.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, W - 1);
    y2 = std::min(y2, H - 1);
    for (int y = y1; y <= y2; ++y) {
        // Rows are W*3 bytes with no padding. The size_t cast keeps the offset out of int
        // arithmetic.
        unsigned char* p = rgb + (static_cast<size_t>(y) * W + x1) * 3;
        for (int x = x1; x <= x2; ++x, p += 3) {
            p[0] = c.Red();
            p[1] = c.Green();
            p[2] = c.Blue();
        }
    }
}

// The outline a 1-pixel pen draws for a rectangle: its first and last rows
// and columns. The context fills a rectangle of three pixels or fewer across
// whole (the hole inside is too narrow for its pixel grid); a low one keeps
// its hole.
void PaintOutline(unsigned char* rgb, int W, int H, const wxRect& r, const wxColour& c)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    // Inclusive edges: x 10 with width 5 gives right 14.
    const int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
    // Width 3 and height 10 paints ten full 3-pixel rows. Width 4 paints only the border and
    // leaves a hole 2 pixels wide.
    if (r.width <= 3) {
        for (int y = r.y; y <= bottom; ++y)
            PaintLine(rgb, W, H, r.x, y, right, y, c);
        return;
    }
    PaintLine(rgb, W, H, r.x, r.y, right, r.y, c);
    PaintLine(rgb, W, H, r.x, bottom, right, bottom, c);
    PaintLine(rgb, W, H, r.x, r.y, r.x, bottom, c);
    PaintLine(rgb, W, H, right, r.y, right, bottom, c);
}
}  // namespace

void EvfPaintGrid(unsigned char* rgb, int W, int H, const wxColour& colour, int columns, int rows, bool crop,
                  int cropWidth, int cropHeight)
{
    if (!rgb || W <= 0 || H <= 0)
        return;
    for (const EvfLine& l : EvfGridLines(W, H, columns, rows, crop, cropWidth, cropHeight))
        PaintLine(rgb, W, H, l.x1, l.y1, l.x2, l.y2, colour);
}

void EvfPaintZoomFrame(unsigned char* rgb, int W, int H, const wxRect& frame)
{
    if (!rgb || W <= 0 || H <= 0)
        return;
    // Black on the frame itself, then white one pixel outside it on every side, as
    // EvfDrawZoomFrame does.
    PaintOutline(rgb, W, H, frame, *wxBLACK);
    PaintOutline(rgb, W, H, wxRect(frame.x - 1, frame.y - 1, frame.width + 2, frame.height + 2), *wxWHITE);
}

void EvfDrawRecordingMark(wxDC& dc, const wxString& time)
{
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetPen(*wxRED_PEN);
    // The 16-pixel dot at (7,4) is centred on y 12 and ends at x 23. The time is centred on the
    // same y and starts 5 pixels after the dot.
    dc.DrawEllipse(7, 4, 16, 16);
    dc.SetFont(*wxNORMAL_FONT);
    dc.SetTextForeground(*wxGREEN);
    const int th = dc.GetTextExtent(time).y;
    dc.DrawText(time, 28, 12 - th / 2);
}

void EvfDrawZoomFrame(wxDC& dc, const wxRect& frame)
{
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(frame);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(frame.x - 1, frame.y - 1, frame.width + 2, frame.height + 2);
}

void EvfDrawHistogram(wxBitmap& bitmap, const uint32_t histogram[4][256], const bool channels[4],
                      uint32_t fullScale)
{
    const int hw = bitmap.GetWidth(), hh = bitmap.GetHeight();
    wxMemoryDC dc(bitmap);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kEvfPanelColour));
    dc.DrawRectangle(0, 0, hw, hh);
    dc.SetPen(wxPen(kHistogramGrid, 1));
    // Four grid lines split the width into fifths: for hw 256 they sit at 51, 102, 153 and 204.
    for (int k = 1; k <= 4; ++k)
        dc.DrawLine(k * hw / 5, 1, k * hw / 5, hh - 1);
    if (channels[0]) {
        dc.SetPen(wxPen(kLuminanceBars, 1));
        // Luminance is one bar per bin, drawn from the bottom up. Bins map to columns by i*hw/256,
        // so a bitmap narrower than 256 draws several bins on one column.
        for (int i = 0; i < 256; ++i) {
            const int x = i * hw / 256;
            dc.DrawLine(x, hh, x, EvfHistogramTop(hh, histogram[0][i], fullScale));
        }
    }
    wxPoint points[256];
    for (int ch = 1; ch < 4; ++ch) {
        if (!channels[ch])
            continue;
        // Channels 1 to 3 are polylines through all 256 bins, each reusing `points`. They take
        // red, green and blue in turn from kCurveColours[ch-1].
        for (int k = 0; k < 256; ++k)
            points[k] = wxPoint(k * hw / 256, EvfHistogramTop(hh, histogram[ch][k], fullScale));
        dc.SetPen(wxPen(kCurveColours[ch - 1], 1));
        dc.DrawLines(256, points);
    }
    // Releases the bitmap from the memory DC before returning.
    dc.SelectObject(wxNullBitmap);
}

wxBitmap EvfDrawNavigator(int nw, int nh, const EvfNavigatorGeometry& g, int quarterTurns,
                          const wxColour& bands)
{
    if (nw <= 0 || nh <= 0)
        return wxBitmap();
    // The memory DC lives in its own scope, so it has let go of the bitmap before the bitmap is
    // converted below.
    wxBitmap bitmap(nw, nh, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(bands));
        dc.DrawRectangle(0, 0, nw, nh);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(kEvfPanelColour));
        // The sensor outline has a black pen and the panel fill. The zoom box goes on top, white
        // and without a border.
        dc.DrawRectangle(g.outline);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(g.box);
        dc.SelectObject(wxNullBitmap);
    }
    // A quarterTurns of 2 turns the image by half. Any other non-zero value turns it 90 degrees:
    // clockwise when positive, counter-clockwise for -1. A quarter turn makes an nw x nh bitmap nh
    // x nw.
    if (quarterTurns == 0)
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    if (quarterTurns == 2)
        image = image.Rotate180();
    else
        image = image.Rotate90(quarterTurns > 0);
    return wxBitmap(image);
}
