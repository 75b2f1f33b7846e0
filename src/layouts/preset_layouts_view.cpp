/*
 * Formats the preset layouts dialog's title and unit labels, and draws its page preview.
 * PlacePresetPreview finds the white area to the right of the margins box and a page rectangle
 * with the paper's shape. DrawPresetPreview takes that placement and the layout geometry. It first
 * paints the outline and shadow in screen pixels. It then switches the device context to paper
 * pixels to draw the focus band, the margin lines and the numbered boxes. It resets the scale and
 * origin before returning.
 */
#include "layouts/preset_layouts_view.h"

#include <wx/dc.h>
#include <wx/intl.h>

#include <cstdint>

namespace {

double PerInch(int pixels, int ppi)
{
    // A resolution of 0 or less gives 0 rather than dividing by zero.
    return ppi > 0 ? static_cast<double>(pixels) / ppi : 0.0;
}

double Millimetres(int pixels, int ppi)
{
    // Millimetres are worked out as pixels × 254 / (ppi × 10), which is pixels × 25.4 / ppi. The
    // 64-bit product keeps pixels × 254 from overflowing int. For example, 300 pixels at 300 ppi
    // gives 76200 / 3000 = 25.4 mm.
    return ppi > 0 ? static_cast<double>(static_cast<std::int64_t>(pixels) * 254) / (ppi * 10.0)
                   : 0.0;
}

}  // namespace

wxString PresetLayoutsTitle(int paperWidth, int paperHeight, const wxSize& ppi)
{
    return wxString::Format(
        _("Preset Layouts - Page size: %d x %d pixels (%0.1f inches x %0.1f inches / %0.1f mm x "
          "%0.1f mm) @ %d DPI"),
        paperWidth, paperHeight, PerInch(paperWidth, ppi.x), PerInch(paperHeight, ppi.y),
        Millimetres(paperWidth, ppi.x), Millimetres(paperHeight, ppi.y), ppi.x);
}

wxString PresetUnitLabel(int pixels, int ppiX)
{
    return wxString::Format(_("(%0.2f\" or %0.1f mm)"), PerInch(pixels, ppiX),
                            Millimetres(pixels, ppiX));
}

PresetPreviewPlacement PlacePresetPreview(const wxSize& client, int boxX, int boxWidth,
                                          int paperWidth, int paperHeight)
{
    PresetPreviewPlacement p;
    // The white area starts past the box's right edge plus a gap as wide as the box's own distance
    // from the client's left edge.
    p.left = 2 * boxX + boxWidth;
    p.areaWidth = client.x - p.left;
    p.areaHeight = client.y;
    // Without a paper size the page rect stays empty. DrawPresetPreview also draws nothing for
    // such a paper.
    if (paperWidth < 1 || paperHeight < 1)
        return p;
    // The page is fitted by width first, leaving 21 pixels to spare, and its height is taken from
    // the paper's ratio. The 64-bit values keep pw × paperHeight from overflowing.
    std::int64_t pw = p.areaWidth - 21;
    std::int64_t ph = pw * paperHeight / paperWidth;
    // A page that comes out too tall is fitted by height instead. For example, an area 600 wide in
    // a client 400 high, with paper 2480 × 3508, gives pw 579 and ph 819. Since 819 is over 379,
    // this becomes pw = 379 × 2480 / 3508 = 267 and ph = 379.
    if (ph > client.y - 21) {
        pw = static_cast<std::int64_t>(client.y - 21) * paperWidth / paperHeight;
        ph = client.y - 21;
    }
    // The page is centred in the area, then moved 2 pixels up and left. The shadow drawn later
    // sits 3 to 8 pixels beyond it on the right and bottom.
    const std::int64_t ox = p.left + ((p.areaWidth - 1) - pw) / 2 - 2;
    const std::int64_t oy = ((client.y - 1) - ph) / 2 - 2;
    p.page = wxRect(static_cast<int>(ox), static_cast<int>(oy), static_cast<int>(pw),
                    static_cast<int>(ph));
    return p;
}

void DrawPresetPreview(wxDC& dc, const PresetLayoutsGeometry& layout,
                       const PresetPreviewPlacement& placement, PresetFocus focus)
{
    const int W = layout.m_paperWidth;
    const int H = layout.m_paperHeight;
    // This check also guards the divisions by W and H in SetUserScale below.
    if (W < 1 || H < 1)
        return;
    const int T = layout.m_topMargin;
    const int B = layout.m_bottomMargin;
    const int L = layout.m_leftMargin;
    const int R = layout.m_rightMargin;
    const int ox = placement.page.x;
    const int oy = placement.page.y;
    const int pw = placement.page.width;
    const int ph = placement.page.height;

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // The whole white area is cleared first, so an earlier, larger page outline leaves nothing
    // behind.
    dc.DrawRectangle(placement.left, 0, placement.areaWidth, placement.areaHeight);
    dc.SetPen(*wxBLACK_PEN);
    // The black outline runs one pixel outside the page rect on every side.
    dc.DrawLine(ox - 1, oy - 1, ox + pw, oy - 1);
    dc.DrawLine(ox + pw, oy - 1, ox + pw, oy + ph);
    dc.DrawLine(ox + pw, oy + ph, ox - 1, oy + ph);
    dc.DrawLine(ox - 1, oy + ph, ox - 1, oy - 1);

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
    // Grey shadow strips, 5 pixels thick, sit below and to the right of the page, offset 3 pixels.
    dc.DrawRectangle(ox + 3, oy + ph + 1, pw, 5);
    dc.DrawRectangle(ox + pw + 1, oy + 3, 5, ph + 3);

    // From here on in printer pixels of the page.
    dc.SetPen(*wxBLACK_PEN);
    // From here, one paper pixel maps to pw/W by ph/H screen pixels from the page's top-left
    // corner. Margins and slot rects are therefore drawn in paper coordinates without conversion.
    dc.SetUserScale(static_cast<double>(pw) / W, static_cast<double>(ph) / H);
    dc.SetDeviceOrigin(ox, oy);

    dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
    // The red band fills the region between the page edge and the focused margin's line. Spacing
    // instead fills every non-empty spacing rect with no outline.
    switch (focus) {
    case PresetFocus::Top:
        dc.DrawRectangle(0, 0, W, T);
        break;
    case PresetFocus::Bottom:
        dc.DrawRectangle(0, H - B, W, B);
        break;
    case PresetFocus::Left:
        dc.DrawRectangle(0, 0, L, H);
        break;
    case PresetFocus::Right:
        dc.DrawRectangle(W - R, 0, R, H);
        break;
    case PresetFocus::Spacing:
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (const wxRect& band : layout.m_spacingRects) {
            if (band.width > 0 && band.height > 0)
                dc.DrawRectangle(band);
        }
        break;
    case PresetFocus::None:
        break;
    }

    dc.SetPen(*wxBLACK_PEN);
    // The margin lines are drawn after the band, so they stay visible over the red.
    dc.DrawLine(0, T, W, T);
    dc.DrawLine(0, H - B, W, H - B);
    dc.DrawLine(L, 0, L, H);
    dc.DrawLine(W - R, 0, W - R, H);

    // The point size is a sixth of the area's height, at least 1, and is set while the paper scale
    // is active.
    const int points = placement.areaHeight / 6;
    dc.SetFont(wxFont(points > 0 ? points : 1, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                      wxFONTWEIGHT_NORMAL, false, wxEmptyString));
    dc.SetBrush(wxBrush(wxColour(150, 255, 150)));
    // Only the first eight slots are drawn, and their numbers repeat 1 to 4. For example, slot
    // index 5 is labelled 5 % 4 + 1 = 2.
    for (int i = 0; i < 8; ++i) {
        const wxRect& r = layout.m_layoutSlots[i].m_rect;
        if (r.width <= 0 || r.height <= 0)
            continue;
        const wxString number = wxString::Format(wxS("%d"), i % 4 + 1);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(number, &tw, &th);
        const int x = r.x;
        const int y = r.y;
        const int w = r.width;
        const int h = r.height;
        // With a preset rotation, width and height swap, so each box shows its turned shape and
        // the number is drawn turned 90 degrees.
        if (layout.m_presetRotation == 0) {
            dc.DrawRectangle(x, y, w, h);
            dc.DrawLine(x, y, x + w - 1, y + h - 1);
            dc.DrawLine(x + w - 1, y, x, y + h - 1);
            // The number is centred between the box's first and last pixel columns and rows.
            dc.DrawText(number, (x + (x + w - 1) - tw) / 2, (y + (y + h - 1) - th) / 2);
        } else {
            dc.DrawRectangle(x, y, h, w);
            dc.DrawLine(x, y, x + h, y + w);
            dc.DrawLine(x + h, y, x, y + w);
            dc.DrawRotatedText(number, x + (h - th) / 2, y + (w + tw) / 2, 90);
        }
    }
    // The scale and origin are restored, so later drawing on the same context is back in screen
    // pixels.
    dc.SetUserScale(1.0, 1.0);
    dc.SetDeviceOrigin(0, 0);
}
