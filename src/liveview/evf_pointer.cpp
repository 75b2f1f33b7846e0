/*
 * Converts mouse input in the live-view window into camera terms: wheel rotation into lens-drive
 * steps, a click into a point in sensor coordinates, and clicks or drags into a zoom position.
 * Both the centred position and the dragged position pass through EvfClampZoomPosition, so each of
 * them keeps the zoomed fifth inside the sensor.
 */
#include "liveview/evf_pointer.h"

#include <algorithm>

int EvfWheelSteps(int rotation, int delta)
{
    return delta > 0 ? rotation / delta : rotation;
}

std::vector<EvfLensStep> EvfWheelCommands(int v)
{
    // Large turns send one bigger step, while small turns send one Near1 or Far1 per step.
    // Example: v = -2 gives two Near1 commands and v = 8 gives one Far2.
    if (v <= -11)
        return {Near3};
    if (v <= -7)
        return {Near2};
    if (v <= -4)
        return {};
    if (v < 0)
        return std::vector<EvfLensStep>(static_cast<size_t>(-v), Near1);
    if (v == 0)
        return {};
    if (v <= 3)
        return std::vector<EvfLensStep>(static_cast<size_t>(v), Far1);
    if (v <= 6)
        return {};
    if (v <= 10)
        return {Far2};
    return {Far3};
}

bool EvfSensorPoint(int mx, int my, const EvfClickArea& area, int o, bool mirror, wxSize sensor,
                    wxPoint& point)
{
    // The math is done in 64 bits so that multiplying sensor sizes by pixel positions cannot
    // overflow. Example at setting 0: a = 800, a sensor 5184 wide and mx 400 give x = 2592.
    const long long W = sensor.x, H = sensor.y, a = area.a, b = area.b, off = area.off;
    if (W <= 0 || H <= 0 || a <= 0 || b <= 0)
        return false;
    long long x, y;
    switch (o) {
    case 1:
        x = W - W * my / a;
        y = (mx - off) * H / b;
        if (mirror)
            y = H - y;
        break;
    case 2:
        x = W * my / a;
        y = H - (mx - off) * H / b;
        if (mirror)
            y = H - y;
        break;
    case 3:
        x = W - W * mx / a;
        y = H - (my - off) * H / b;
        if (mirror)
            x = W * mx / a;
        break;
    default:
        x = W * mx / a;
        y = (my - off) * H / b;
        if (mirror)
            x = W - x;
        break;
    }
    point = wxPoint(static_cast<int>(x), static_cast<int>(y));
    return true;
}

wxPoint EvfClampZoomPosition(wxPoint position, wxSize sensor)
{
    const int W = sensor.x, H = sensor.y;
    // Negative values go to 0, and the upper bound keeps the zoomed fifth inside the sensor.
    // Example: 5184 - 1036 = 4148.
    const int x = position.x < 0 ? 0 : std::min(position.x, W - W / 5);
    const int y = position.y < 0 ? 0 : std::min(position.y, H - H / 5);
    return wxPoint(x, y);
}

wxPoint EvfCentredZoomPosition(wxPoint point, wxSize sensor)
{
    return EvfClampZoomPosition(wxPoint(point.x - sensor.x / 10, point.y - sensor.y / 10), sensor);
}

wxPoint EvfDragZoomPosition(wxPoint start, int dx, int dy, int o, bool mirror, bool doubleSpeed,
                            wxSize sensor)
{
    if (mirror)
        dx = -dx;
    int sx, sy;
    switch (o) {
    case 1:
        sx = -dy;
        sy = dx;
        break;
    case 2:
        sx = dy;
        sy = -dx;
        break;
    case 3:
        sx = -dx;
        sy = -dy;
        break;
    default:
        sx = dx;
        sy = dy;
        break;
    }
    // The sensor deltas are subtracted, and a second time for doubleSpeed. Example: dx 10 at
    // setting 0 moves x by -10, or by -20 with doubleSpeed.
    int x = start.x - sx, y = start.y - sy;
    if (doubleSpeed) {
        x -= sx;
        y -= sy;
    }
    return EvfClampZoomPosition(wxPoint(x, y), sensor);
}
