#include "capture/wb_shift.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstdint>

namespace {

// Far enough outside any view that a marker there is not seen, small enough
// that drawing arithmetic cannot overflow.
const int64_t kMarkerLimit = 100000;

int ClampedMarker(int centre, int64_t offsetSteps)
{
    const int64_t position = static_cast<int64_t>(centre) + offsetSteps * kWbShiftStepPixels;
    return static_cast<int>(std::max(-kMarkerLimit, std::min(kMarkerLimit, position)));
}

// A "...%d" text filled with the magnitude of a camera value, also for the
// most negative one.
wxString WithMagnitude(const wxString& format, int value)
{
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    wxString text = format;
    text.Replace(wxT("%d"), wxString::Format(wxT("%lld"), magnitude));
    return text;
}

void SetBlack(wxImage& image, int x, int y)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image.SetRGB(x, y, 0, 0, 0);
}

}  // namespace

int WbShiftCentre(int extent)
{
    return (extent + 1) / 2;
}

int WbShiftStepsBefore(int centre, int pixel)
{
    // Integer division truncates towards zero, so both halves round to the
    // nearest tick.
    if (pixel < centre)
        return (centre - pixel + 5) / kWbShiftStepPixels;
    return (centre - pixel - 5) / kWbShiftStepPixels;
}

int WbShiftAmberAt(int cx, int mx)
{
    return -WbShiftStepsBefore(cx, mx);
}

int WbShiftGreenAt(int cy, int my)
{
    return WbShiftStepsBefore(cy, my);
}

int WbShiftSnap(int centre, int pixel)
{
    return centre - kWbShiftStepPixels * WbShiftStepsBefore(centre, pixel);
}

wxPoint WbShiftMarkerCentre(int cx, int cy, int amber, int green)
{
    return wxPoint(ClampedMarker(cx, amber), ClampedMarker(cy, -static_cast<int64_t>(green)));
}

wxString WbShiftText(int amber, int green)
{
    wxString text = _("WB Shift: ");
    if (amber == 0 && green == 0)
        return text + _("none");
    if (amber > 0)
        text += WithMagnitude(_("amber+%d"), amber);
    else if (amber < 0)
        text += WithMagnitude(_("blue+%d"), amber);
    if (amber != 0 && green != 0)
        text += _(", ");
    if (green > 0)
        text += WithMagnitude(_("green+%d"), green);
    else if (green < 0)
        text += WithMagnitude(_("magenta+%d"), green);
    return text;
}

wxImage RenderWbShiftGrid(int width, int height)
{
    wxImage image(std::max(width, 1), std::max(height, 1), false);
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (int y = 0; y < h; y += 2) {
        for (int x = 0; x < w; x += 2) {
            // Each component is taken as a byte.
            const unsigned char r = static_cast<unsigned char>((x + y) / 4 + 150);
            const unsigned char g = static_cast<unsigned char>((h - y) / 2 + 150);
            const unsigned char b = static_cast<unsigned char>((w - x) / 2 + 150);
            for (int dy = 0; dy < 2 && y + dy < h; ++dy)
                for (int dx = 0; dx < 2 && x + dx < w; ++dx)
                    image.SetRGB(x + dx, y + dy, r, g, b);
        }
    }

    const int cx = WbShiftCentre(w);
    const int cy = WbShiftCentre(h);
    for (int x = 0; x < w; ++x)
        SetBlack(image, x, cy);
    for (int y = 0; y < h; ++y)
        SetBlack(image, cx, y);
    // Ticks from +9 to -9 steps, the centre included: five pixels across the
    // axis, from two before it to two after it.
    for (int step = 9; step >= -9; --step) {
        const int d = step * kWbShiftStepPixels;
        for (int k = -2; k <= 2; ++k) {
            SetBlack(image, cx + d, cy + k);
            SetBlack(image, cx + k, cy + d);
        }
    }
    return image;
}
