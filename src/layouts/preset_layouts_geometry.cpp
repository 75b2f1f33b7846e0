/*
 * Computes the four preset layouts. Begin writes each preset's image numbers into slots 0..7,
 * clears their rectangles and the gap bands, and copies the paper, margins, spacing and photo
 * shape into a 64-bit Frame. Each layout then sizes its boxes to the usable area, shrinks them
 * when they overflow the other direction, and stores each rectangle through StoredRect. Finish
 * records the turn. On the page shape where a preset turns its boxes by 270, each stored width and
 * height are the photo's own sides, so a box spans its stored height across the page and its width
 * down it.
 */
#include "layouts/preset_layouts_geometry.h"

#include "printing/print_globals.h"

#include <algorithm>
#include <cstdint>

namespace {

using Int = std::int64_t;

int Stored(Int value)
{
    // Clamping to plus or minus 2^30 - 1 keeps any coordinate plus size within 2^31 - 2, so sums
    // of two stored values fit an int even when huge margins push results out of range.
    return static_cast<int>(
        std::clamp<Int>(value, -kLayoutCoordinateLimit, kLayoutCoordinateLimit));
}

wxRect StoredRect(Int x, Int y, Int w, Int h)
{
    return wxRect(Stored(x), Stored(y), Stored(w), Stored(h));
}

// Image numbers of boxes 0..7, by PresetLayoutId.
constexpr int kPresetImages[4][8] = {
    {1, 2, 3, 4, 1, 2, 3, 4},
    {1, 2, 3, 4, 0, 0, 0, 0},
    {1, 2, 3, 4, 0, 0, 0, 0},
    {1, 2, 3, 4, 0, 0, 0, 0},
};

} // namespace

// The page, margins and spacing of one computation, widened so that no sum of
// them can overflow; every division truncates toward zero as in 32 bits.
struct PresetLayoutsGeometry::Frame
{
    Int W, H, T, B, L, R, S, UW, UH;
    Int aspectW, aspectH;

    // Usable width greater than usable height picks each layout's landscape branch; equal sizes
    // count as portrait.
    bool Landscape() const { return UW > UH; }
    // a x 3/2 and a x 2/3 with the photo shape; multiplication first.
    Int Wider(Int a) const { return aspectH != 0 ? a * aspectW / aspectH : 0; }
    Int Narrower(Int a) const { return aspectW != 0 ? a * aspectH / aspectW : 0; }
};

PresetLayoutsGeometry::PresetLayoutsGeometry()
{
    Init();
}

void PresetLayoutsGeometry::Init()
{
    m_paperWidth = 0;
    m_paperHeight = 0;
    m_photoAspectWidth = 3;
    m_photoAspectHeight = 2;
}

void PresetLayoutsGeometry::InitializeVariables()
{
    InitializeVariables(PageGeometryForPrintData(g_printData));
}

void PresetLayoutsGeometry::InitializeVariables(const PageGeometry& page)
{
    m_layoutSlots = CustomLayoutSlots();
    m_paperWidth = page.widthPx;
    m_paperHeight = page.heightPx;
    m_printerPPI = page.ppi;
    m_topMargin = ms_presetLayoutTopMargin;
    m_bottomMargin = ms_presetLayoutBottomMargin;
    m_leftMargin = ms_presetLayoutLeftMargin;
    m_rightMargin = ms_presetLayoutRightMargin;
    m_spacing = ms_presetLayoutSpacing;
}

PresetLayoutsGeometry::Frame PresetLayoutsGeometry::Begin(PresetLayoutId preset)
{
    // The preset must be 0..3, since it indexes kPresetImages; every caller passes one of the
    // named constants.
    for (int i = 0; i < 8; ++i) {
        CustomLayoutSlot& slot = m_layoutSlots[i];
        slot.m_image = kPresetImages[preset][i];
        slot.m_rect = wxRect();
        slot.m_rotation = 0;
    }
    m_spacingRects.fill(wxRect());

    Frame f;
    f.W = m_paperWidth;
    f.H = m_paperHeight;
    f.T = m_topMargin;
    f.B = m_bottomMargin;
    f.L = m_leftMargin;
    f.R = m_rightMargin;
    f.S = m_spacing;
    f.UW = f.W - f.L - f.R;
    f.UH = f.H - f.T - f.B;
    f.aspectW = m_photoAspectWidth;
    f.aspectH = m_photoAspectHeight;
    return f;
}

void PresetLayoutsGeometry::Finish(int rotationDegrees, int turnedBoxes)
{
    // Each turned slot stores ten times the degree count (270 gives 2700); slots past turnedBoxes
    // keep the 0 that Begin set.
    m_presetRotation = rotationDegrees;
    for (int i = 0; i < turnedBoxes; ++i)
        m_layoutSlots[i].m_rotation = 10 * rotationDegrees;
}

void PresetLayoutsGeometry::Layout4x2()
{
    const Frame f = Begin(PRESET_DOUBLE_STRIP_OF_4);
    const Int S = f.S;
    if (!f.Landscape()) {
        // For a 1200 x 1800 page with 50 margins and spacing: UW = 1100, strip = 500, t = 333, and
        // 4 boxes plus 3 gaps need 1582 of 1800, so they fit. With H = 1000 they do not, and t =
        // 187, u = 280, d = 110 centres each box in its strip.
        const Int strip = (f.UW - 2 * S) / 2;
        Int u = strip;
        Int t = f.Narrower(strip);
        if (f.T + f.B + 3 * S + 4 * t > f.H) {
            t = (f.H - f.T - f.B - 3 * S) / 4;
            u = f.Wider(t);
        }
        const Int d = (strip - u) / 2;
        const Int x1 = f.L + d;
        const Int x2 = f.W - f.R - u - d;
        for (int i = 0; i < 4; ++i) {
            const Int y = f.T + i * (t + S);
            m_layoutSlots[i].m_rect = StoredRect(x1, y, u, t);
            m_layoutSlots[i + 4].m_rect = StoredRect(x2, y, u, t);
            if (i < 3)
                m_spacingRects[i] = StoredRect(f.L, y + t - 1, f.UW, S);
        }
        // The vertical band between the two strips is 2S wide, matching the gap from x1 + u to x2
        // when the boxes fill their strips.
        m_spacingRects[3] = StoredRect(f.L + f.UW / 2 - S, f.T, 2 * S, f.H - f.B - f.T);
        Finish(0, 8);
    } else {
        const Int strip = (f.UH - 2 * S) / 2;
        Int u = strip;
        Int t = f.Narrower(strip);
        if (f.L + f.R + 3 * S + 4 * t > f.W) {
            t = (f.W - f.L - f.R - 3 * S) / 4;
            u = f.Wider(t);
        }
        const Int d = (strip - u) / 2;
        const Int y1 = f.T + d;
        const Int y2 = f.H - f.B - u - d;
        for (int i = 0; i < 4; ++i) {
            const Int x = f.L + i * (t + S);
            m_layoutSlots[i].m_rect = StoredRect(x, y1, u, t);
            m_layoutSlots[i + 4].m_rect = StoredRect(x, y2, u, t);
            if (i > 0)
                m_spacingRects[i - 1] = StoredRect(x - S, f.T, S, f.UH);
        }
        m_spacingRects[3] = StoredRect(f.L, f.T + f.UH / 2 - S, f.UW, 2 * S);
        // Across a landscape page the strips become rows and the boxes turn; x steps by t + S
        // while each stored width is u.
        Finish(270, 8);
    }
}

void PresetLayoutsGeometry::Layout4x1()
{
    const Frame f = Begin(PRESET_SINGLE_STRIP_OF_4);
    const Int S = f.S;
    if (!f.Landscape()) {
        // For a 1200 x 1800 page with 50 margins and spacing: t = 733 is too tall for four rows,
        // so t = 387 and u = 580, and x = 310 centres the column.
        Int t = f.Narrower(f.UW);
        Int u = f.UW;
        if (f.T + f.B + 3 * S + 4 * t > f.H) {
            t = (f.H - f.T - f.B - 3 * S) / 4;
            u = f.Wider(t);
        }
        const Int x = f.L + (f.UW - u) / 2;
        for (int i = 0; i < 4; ++i) {
            const Int y = f.T + i * (t + S);
            m_layoutSlots[i].m_rect = StoredRect(x, y, u, t);
            if (i < 3)
                m_spacingRects[i] = StoredRect(f.L, y + t - 1, f.UW, S);
        }
        Finish(0, 4);
    } else {
        Int t = f.Narrower(f.UH);
        Int u = f.UH;
        if (f.L + f.R + 3 * S + 4 * t > f.W) {
            t = (f.W - f.L - f.R - 3 * S) / 4;
            u = f.Wider(t);
        }
        const Int y = f.T + (f.UH - u) / 2;
        for (int i = 0; i < 4; ++i) {
            const Int x = f.L + i * (t + S);
            m_layoutSlots[i].m_rect = StoredRect(x, y, u, t);
            if (i > 0)
                m_spacingRects[i - 1] = StoredRect(x - S, f.T, S, f.UH);
        }
        Finish(270, 4);
    }
}

void PresetLayoutsGeometry::Layout2x2()
{
    const Frame f = Begin(PRESET_2_ROWS_OF_2);
    const Int S = f.S;
    if (f.Landscape()) {
        // Two rows fill the usable height; for an 1800 x 1200 page with 50 margins and spacing, h
        // = 525 and w = 787, which fit 1724 of 1800.
        Int h = (f.UH - S) / 2;
        Int w = f.Wider(h);
        if (f.L + S + f.R + 2 * w > f.W) {
            w = (f.W - f.L - f.R - S) / 2;
            h = f.Narrower(w);
        }
        for (int j = 0; j < 2; ++j) {
            const Int x = f.L + j * (w + S);
            m_layoutSlots[j].m_rect = StoredRect(x, f.T, w, h);
            m_layoutSlots[j + 2].m_rect = StoredRect(x, f.T + S + h, w, h);
        }
        m_spacingRects[0] = StoredRect(f.L, f.T + h - 1, f.UW, S);
        m_spacingRects[1] = StoredRect(f.L + w - 1, f.T, S, f.UH);
        Finish(0, 4);
    } else {
        // On a portrait page the boxes are turned: two columns of width a side by side, filled
        // from the bottom margin upward.
        Int a = (f.UW - S) / 2; // across the page: the box's height
        Int b = f.Wider(a);     // down the page: the box's width
        if (f.T + S + f.B + 2 * b > f.H) {
            b = (f.H - f.T - f.B - S) / 2;
            a = f.Narrower(b);
        }
        const Int x2 = f.L + S + a;
        Int y0 = 0;
        for (int j = 0; j < 2; ++j) {
            const Int y = f.H - f.B - b - j * (b + S);
            if (j == 0)
                y0 = y;
            m_layoutSlots[j].m_rect = StoredRect(f.L, y, b, a);
            m_layoutSlots[j + 2].m_rect = StoredRect(x2, y, b, a);
        }
        m_spacingRects[0] = StoredRect(f.L, y0 - S, f.UW, S);
        m_spacingRects[1] = StoredRect(x2 - S, f.T, S, f.UH);
        Finish(270, 4);
    }
}

void PresetLayoutsGeometry::Layout1Plus3()
{
    const Frame f = Begin(PRESET_1_LARGE_3_SMALL);
    const Int S = f.S;
    if (f.Landscape()) {
        // Three small boxes share the bottom row, capped at half the usable height less S; for an
        // 1800 x 1200 page with 50 margins and spacing, w = 533 and h = 355, so y1 = 795.
        Int w = (f.UW - 2 * S) / 3;
        Int h = f.Narrower(w);
        const Int lim = (f.UH - S) / 2;
        if (h > lim) {
            w = f.Wider(lim);
            h = lim;
        }
        const Int y1 = f.H - f.B - h;
        for (int i = 1; i <= 3; ++i)
            m_layoutSlots[i].m_rect = StoredRect(f.L + (i - 1) * (w + S), y1, w, h);
        // The large box takes the height left above the small row (695 in the example, width 1042)
        // and is cut back when its width exceeds the usable width.
        Int bh = y1 - f.T - S;
        Int bw = f.Wider(bh);
        if (bw > f.UW) {
            bh = f.Narrower(f.UW);
            bw = f.UW;
        }
        m_layoutSlots[0].m_rect = StoredRect(f.L, y1 - S - bh, bw, bh);
        m_spacingRects[0] = StoredRect(f.L, y1 - S, f.UW, S);
        for (int k = 1; k <= 2; ++k) {
            const Int xk = f.L + (k - 1) * (w + S);
            m_spacingRects[k] = StoredRect(xk + w - 1, y1, S, f.H - f.B - y1);
        }
        Finish(0, 4);
    } else {
        // Turned on a portrait page: the three small boxes stack in the right column from the
        // bottom margin up, and the large box fills the column to their left.
        Int along = (f.UH - 2 * S) / 3; // the box's width, down the page
        Int across = f.Narrower(along); // the box's height, across the page
        const Int lim = (f.UW - S) / 2;
        if (across > lim) {
            along = f.Wider(lim);
            across = lim;
        }
        const Int x1 = f.W - f.R - across;
        for (int i = 1; i <= 3; ++i) {
            // For i = 1 this is H - B - along, the lowest box; each next one sits one along + S
            // higher.
            const Int y = S + f.H - f.B - i * (S + along);
            m_layoutSlots[i].m_rect = StoredRect(x1, y, along, across);
            if (i < 3)
                m_spacingRects[i] = StoredRect(x1, y - S, f.W - f.R - x1, S);
        }
        Int bigAcross = x1 - f.L - S;
        Int bigAlong = f.Wider(bigAcross);
        if (bigAlong > f.UH) {
            bigAcross = f.Narrower(f.UH);
            bigAlong = f.UH;
        }
        // The large box is aligned to the bottom margin, like the lowest small box.
        m_layoutSlots[0].m_rect = StoredRect(f.L, f.H - f.B - bigAlong, bigAlong, bigAcross);
        m_spacingRects[0] = StoredRect(x1 - S, f.T, S, f.UH);
        Finish(270, 4);
    }
}

void PresetLayoutsGeometry::LayoutPreset(int presetLayout)
{
    // Called with the stored or checked PresetLayoutId; any value not named here, including
    // out-of-range ones, runs the double strip.
    switch (presetLayout) {
    case PRESET_SINGLE_STRIP_OF_4:
        Layout4x1();
        break;
    case PRESET_1_LARGE_3_SMALL:
        Layout1Plus3();
        break;
    case PRESET_2_ROWS_OF_2:
        Layout2x2();
        break;
    default:
        Layout4x2();
        break;
    }
}
