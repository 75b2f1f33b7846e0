/*
 * Turns camera model flags and live-view state into what the live-view frame draws: the picture's
 * rotation, the sensor coordinate space and histogram scale for each model, the window title, and
 * the positions of the zoom frame, grid, pitch scale, navigator and histogram bars. Every function
 * is pure and works only on its arguments. EvfTitle builds on EvfMovieTitle and EvfRecordingTime,
 * and EvfGridLines builds on EvfGridArea.
 */
#include "liveview/evf_geometry.h"

#include "camera/camera.h"

#include <wx/intl.h>

#include <algorithm>

int EvfRotation(int orientationSetting)
{
    // Setting 4 and any unknown value mean no turn, and settings 1 and 2 turn the picture in
    // opposite directions.
    switch (orientationSetting) {
    case 2:
        return 90;
    case 3:
        return 180;
    case 1:
        return 270;
    default:
        return 0;
    }
}

wxSize EvfSensorSize(const CCamera& c)
{
    // The flags are tested in order and the first one that is set wins; a body with none of these
    // flags gets the size at the end.
    if (c.m_is1DsMarkIII)
        return wxSize(5616, 3744);
    if (c.m_is450D)
        return wxSize(4272, 2848);
    if (c.m_is500D)
        return wxSize(4752, 3168);
    if (c.m_is550D || c.m_is600D || c.m_is650D || c.m_is700D || c.m_is100D)
        return wxSize(5184, 3456);
    if (c.m_is1100D)
        return wxSize(4272, 2848);
    if (c.m_is50D)
        return wxSize(4752, 3168);
    if (c.m_is60D)
        return wxSize(5184, 3456);
    if (c.m_is70D)
        return wxSize(5472, 3648);
    if (c.m_is7D)
        return wxSize(5184, 3456);
    if (c.m_is5DMarkII)
        return wxSize(5616, 3744);
    if (c.m_is5DMarkIII)
        return wxSize(5760, 3840);
    if (c.m_is6D)
        return wxSize(5472, 3648);
    if (c.m_is1DX || c.m_is1DC)
        return wxSize(5184, 3456);
    return wxSize(3888, 2592);
}

uint32_t EvfHistogramFullScale(const CCamera& c)
{
    if (c.m_is450D || c.m_is1000D || c.m_is1100D)
        return 3328;
    if (c.m_is500D || c.m_is550D || c.m_is600D || c.m_is650D || c.m_is700D || c.m_is100D)
        return 6656;
    if (c.m_is50D || c.m_is60D || c.m_is70D || c.m_is7D || c.m_is5DMarkII || c.m_is5DMarkIII || c.m_is6D ||
        c.m_is1DX || c.m_is1DC)
        return 8192;
    return 36864;
}

bool EvfHasLevel(const CCamera& c)
{
    return c.m_is1DX || c.m_is1DC || c.m_is5DMarkIII || c.m_is6D || c.m_is70D;
}

bool EvfHasPitch(const CCamera& c)
{
    return c.m_is1DX || c.m_is1DC || c.m_is5DMarkIII;
}

wxString EvfMovieTitle(const CCamera& c, int f)
{
    if (f == 0)
        return _(" (Video)");
    // The format word is read as bit fields: bits 8..15 hold the frame rate and bits 16..19 choose
    // the resolution, while `upper` keeps every bit from 16 up so whole codes can be matched.
    // Example: 0x00001E00 gives rate 30 and field 0, so the title is " (Video 1920x1080 @ 30fps)".
    const unsigned v = static_cast<unsigned>(f);
    const int fps = static_cast<int>((v >> 8) & 0xFF);
    const unsigned upper = v >> 16;
    switch ((v >> 16) & 0xF) {
    case 3:
        return wxString::Format(_(" (Video 4K @ %dfps)"), fps);
    case 0:
        if (c.m_is5DMarkII)
            return _(" (Video 1920x1080)");
        if (upper == 0x0C20)
            return wxString::Format(_(" (Video 1920x1080 @ %dfps digital zoom)"), fps);
        return wxString::Format(_(" (Video 1920x1080 @ %dfps)"), fps);
    case 1:
        return wxString::Format(_(" (Video 1280x720 @ %dfps)"), fps);
    default:
        if (upper == 0x0002)
            return c.m_is5DMarkII ? _(" (Video 640x480)") : wxString::Format(_(" (Video 640x480 @ %dfps)"), fps);
        if (upper == 0x0802)
            return wxString::Format(_(" (Video 640x480 Crop @ %dfps)"), fps);
        return wxString::Format(_(" (Video @ %dfps)"), fps);
    }
}

wxString EvfRecordingTime(long seconds)
{
    seconds = std::max(0L, seconds);
    return wxString::Format("%d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
}

wxString EvfTitle(const EvfTitleInput& in, const CCamera& models)
{
    wxString title = _("Live view");
    if (in.videoMode)
        title += EvfMovieTitle(models, in.movieFormat);
    // Recording takes precedence over the zoom state, and zoom values 0 and 1 both count as full
    // frame.
    if (in.recording)
        title += _(": recording - ") + EvfRecordingTime(in.recordingSeconds);
    else if (in.zoom == 0 || in.zoom == 1)
        title += _(": full frame");
    else
        title += _(": zoomed");
    return title;
}

wxSize EvfUnavailableSize(int w, int h)
{
    // Fits the largest 16:9 box into w x h, trying full width first and falling back to full
    // height when that is too tall. Example: 800 x 300 gives hh 450, which is over 300, so ww
    // becomes 300*1280/720 = 533 and the result is 533 x 300.
    int hh = w * 720 / 1280;
    int ww = w;
    if (h < hh) {
        ww = h * 1280 / 720;
        hh = h;
    }
    return wxSize(ww, hh);
}

wxRect EvfZoomFrame(int W, int H, wxPoint zoom, wxSize sensor, int rotation, bool mirror)
{
    const int SW = sensor.x, SH = sensor.y;
    if (SW <= 0 || SH <= 0)
        return wxRect();
    const int fw = W / 5, fh = H / 5;
    const long long zx = zoom.x, zy = zoom.y;
    long long x, y;
    // Each case maps the sensor point onto the turned picture axes; where an axis is reversed, the
    // frame size is subtracted so the frame still lies inside the picture. Example at 0 degrees: W
    // 1000, a sensor 5184 wide and zoom.x 2592 give x = 500.
    switch (rotation) {
    case 270:
        x = W * zy / SH;
        y = H - fh - H * zx / SW;
        break;
    case 90:
        x = W - fw - W * zy / SH;
        y = H * zx / SW;
        break;
    case 180:
        x = W - fw - W * zx / SW;
        y = H - fh - H * zy / SH;
        break;
    default:
        x = W * zx / SW;
        y = H * zy / SH;
        break;
    }
    if (mirror)
        x = W - x - fw;
    return wxRect(static_cast<int>(x), static_cast<int>(y), fw, fh);
}

wxRect EvfGridArea(int W, int H, bool crop, int cropWidth, int cropHeight)
{
    const wxRect whole(0, 0, W, H);
    if (!crop || cropWidth <= 0 || cropHeight <= 0 || W <= 0 || H <= 0)
        return whole;
    // q is the crop's height/width ratio, inverted when needed so the crop's long side lies along
    // the picture's long side. Example: a 3:2 crop on a 600 x 800 portrait picture gives q = 2/3,
    // which is flipped to 1.5.
    double q = static_cast<double>(cropHeight) / cropWidth;
    if ((W <= H && q < 1) || (W > H && q > 1))
        q = 1 / q;
    // Full width is tried first, and if the height overflows the area is fitted to full height
    // instead. Continuing the example: ch = 900 is over 800, so cw = 533.3 and ch = 800.
    double cw = W, ch = W * q;
    if (ch > H) {
        cw = H / q;
        ch = H;
    }
    const int icw = static_cast<int>(cw + 0.5), ich = static_cast<int>(ch + 0.5);
    if (ich < H || icw < W) {
        const int top = (H - ich) / 2, left = (W - icw) / 2;
        return wxRect(wxPoint(left, top), wxPoint(W - left - 1, H - top - 1));
    }
    return whole;
}

std::vector<EvfLine> EvfGridLines(int W, int H, int columns, int rows, bool crop, int cropWidth,
                                  int cropHeight)
{
    std::vector<EvfLine> lines;
    const wxRect area = EvfGridArea(W, H, crop, cropWidth, cropHeight);
    // Right and bottom as the drawing counts them: one past the last pixel.
    const int left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
    const int aw = right - left, ah = bottom - top;
    if (columns > 1) {
        for (int i = 1; i < columns; ++i) {
            const int x = static_cast<int>(static_cast<long long>(i) * aw / columns) + left;
            lines.push_back({x, top, x, bottom});
        }
    }
    // Area edges are added only when the area is inset from the picture, so a grid covering the
    // whole picture has no border lines.
    if (left > 0)
        lines.push_back({left, top, left, bottom});
    if (right < W)
        lines.push_back({right, top, right, bottom});
    if (rows > 1) {
        for (int j = 1; j < rows; ++j) {
            const int y = static_cast<int>(static_cast<long long>(j) * ah / rows) + top;
            lines.push_back({left, y, right, y});
        }
    }
    if (top > 0)
        lines.push_back({left, top, right, top});
    if (bottom < H)
        lines.push_back({left, bottom, right, bottom});
    return lines;
}

int EvfPitchDegrees(int32_t word3)
{
    // Integer division drops the hundredths toward zero, and readings of 181 or more wrap to
    // negative. Example: 27000 gives 270, which becomes -90.
    int p = word3 / 100;
    if (p >= 181)
        p -= 360;
    return p;
}

int EvfPitchY(int cy, int degrees)
{
    // A linear scale where 90 degrees reaches 0 and -90 reaches 2*cy. Example: cy 300 at 30
    // degrees gives 300 - 100 = 200.
    return cy - (cy * degrees) / 90;
}

int EvfLevelFontPoints(int H)
{
    return H < 400 ? H / 20 : 20;
}

EvfNavigatorGeometry EvfNavigator(int nw, int nh, wxSize sensor, wxPoint zoom, bool mirror,
                                  int orientationSetting)
{
    EvfNavigatorGeometry g;
    const int SW = sensor.x, SH = sensor.y;
    if (SW <= 0 || SH <= 0)
        return g;
    // The outline spans the full width, and its height is nh scaled by the sensor's height/width
    // ratio, centred vertically. Example: nh 100 with a 5184 x 3456 sensor gives sh 66 and top 17.
    const int sh = static_cast<int>(static_cast<long long>(nh) * SH / SW);
    const int top = (nh - sh) / 2;
    g.outline = wxRect(0, top, nw, sh);
    int x = static_cast<int>(static_cast<long long>(nw) * zoom.x / SW);
    const int inner = static_cast<int>(static_cast<long long>(sh) * zoom.y / SH);
    int y = top + inner;
    const int width = nw / 5 + 1, height = sh / 5 + 1;
    // Mirroring flips the box vertically for settings 1 and 2 and horizontally for 0, 3 and 4; any
    // other setting leaves it unflipped.
    if (mirror) {
        if (orientationSetting == 1 || orientationSetting == 2)
            y = top + sh - height - inner;
        else if (orientationSetting == 0 || orientationSetting == 3 || orientationSetting == 4)
            x = nw - x - width;
    }
    g.box = wxRect(x, y, width, height);
    return g;
}

int EvfNavigatorTurn(int orientationSetting)
{
    switch (orientationSetting) {
    case 1:
        return -1;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

int EvfHistogramTop(int hh, uint32_t count, uint32_t fullScale)
{
    if (hh <= 0 || fullScale == 0)
        return hh;
    // Counts are clamped to the full scale so the top never goes above 0, and the 64-bit product
    // cannot overflow. Example: hh 100 with count 4096 of 8192 gives a top of 50.
    const uint64_t c = std::min(count, fullScale);
    return hh - static_cast<int>(static_cast<uint64_t>(hh) * c / fullScale);
}
