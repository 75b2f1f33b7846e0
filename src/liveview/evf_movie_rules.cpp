/*
 * Decides what the live-view window does when the camera's exposure mode or movie switch changes,
 * and builds the context menu's items and movie-format labels from the camera answers that
 * CEvfDialog collects. The decision functions return an EvfMovieAction, which
 * CEvfDialog::ApplyMovieAction carries out. EvfContextMenuItems uses EvfHasContinuousAf and
 * EvfMovieFormatLabel and returns the items in display order, with id 0 marking separators.
 */
#include "liveview/evf_movie_rules.h"

#include "camera/camera.h"

#include <wx/intl.h>

#include <algorithm>

EvfMovieAction EvfExpModeAction(const CCamera& c, bool camera, unsigned long mode, unsigned long last)
{
    if (!camera)
        return EvfMovieAction::None;
    // For these models, any mode above 5 other than 20 closes the window, whatever the previous
    // mode was.
    if (c.m_is450D || c.m_is500D || c.m_is1000D || c.m_is40D || c.m_is50D || c.m_is60D || c.m_is70D ||
        c.m_is600D || c.m_is650D || c.m_is1100D || c.m_is700D || c.m_is100D)
        return mode > 5 && mode != 20 ? EvfMovieAction::Close : EvfMovieAction::None;
    // On the 550D only an actual change acts: leaving mode 20 closes the window and entering it
    // switches to movie mode.
    if (c.m_is550D && mode != last) {
        if (last == 20)
            return EvfMovieAction::Close;
        if (mode == 20)
            return EvfMovieAction::EnterMovie;
    }
    return EvfMovieAction::None;
}

EvfMovieAction EvfMovieSwitchAction(bool camera, unsigned long value, unsigned long last)
{
    // Only the transitions from 1 to 0 and from 0 to 1 act, so a repeated reading returns None.
    if (value == 0 && last == 1)
        return EvfMovieAction::Close;
    if (value == 1 && last == 0 && camera)
        return EvfMovieAction::EnterMovie;
    return EvfMovieAction::None;
}

wxString EvfMovieFormatLabel(const CCamera& c, uint32_t v)
{
    wxString label = _("Video");
    const uint32_t upper = v >> 16;
    // The bit fields match those in EvfMovieTitle, with the low byte choosing the compression.
    // Example: 0x00001E3C gives "Video 1920x1080 30fps IPB".
    switch ((v >> 16) & 0xF) {
    case 3:
        label += _(" 4K");
        break;
    case 0:
        label += _(" 1920x1080");
        break;
    case 1:
        label += _(" 1280x720");
        break;
    default:
        if (upper == 0x0002)
            label += _(" 640x480");
        else if (upper == 0x0802)
            label += _(" 640x480 crop");
        break;
    }
    // The frame rate is appended as a number; the text so far is never a
    // format (a translation holding "%" would otherwise be read as one).
    if (!c.m_is5DMarkII)
        label += wxString::Format(_(" %dfps"), static_cast<int>((v >> 8) & 0xFF));
    switch (v & 0xFF) {
    case 0x11:
        label += _(" ALL-I");
        break;
    case 0x3C:
        label += _(" IPB");
        break;
    case 0x41:
        label += _(" MJPEG");
        break;
    default:
        break;
    }
    // Whole upper codes add their suffix after the compression.
    if (upper == 0x0C20)
        label += _(" digital zoom");
    else if (upper == 0x0D00)
        label += _(" super 35mm crop");
    return label;
}

bool EvfHasContinuousAf(const CCamera& c)
{
    return c.m_is650D || c.m_is700D || c.m_is100D || c.m_is70D;
}

std::vector<EvfMenuItem> EvfContextMenuItems(const EvfMenuInput& in, const CCamera& c)
{
    std::vector<EvfMenuItem> items;
    items.push_back({1000, "Mirror image", in.mirror});
    items.push_back({1003, "Focus stacking...", false});
    items.push_back({0, wxString(), false});
    items.push_back({1001, "Camera AF", false});
    // Without a camera, only the first four entries are offered.
    if (!in.camera)
        return items;
    if (EvfHasContinuousAf(c) && in.continuousAfRead)
        items.push_back({1005, "Continuous auto focus", in.continuousAf != 0});
    if (in.afAccepted)
        items.push_back({1002, "Live View AF", false});
    if (!in.movieFormats.empty()) {
        items.push_back({0, wxString(), false});
        // At most kEvfMovieFormatCount formats are listed, with ids counting up from
        // kEvfMovieFormatFirstId; the item equal to the current format is checked.
        const size_t count = std::min<size_t>(in.movieFormats.size(), kEvfMovieFormatCount);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = static_cast<uint32_t>(in.movieFormats[i]);
            items.push_back({kEvfMovieFormatFirstId + static_cast<int>(i), EvfMovieFormatLabel(c, v),
                             v == in.currentMovieFormat});
        }
    }
    if (c.PressShutterSupported()) {
        if (in.lcdRead) {
            items.push_back({0, wxString(), false});
            // Only bit 0 of the output device decides the LCD check mark.
            items.push_back({1004, "Display live view on camera LCD", (in.outputDevice & 1u) != 0});
        }
        if (c.m_is1DX || c.m_is1DC || c.m_is5DMarkIII || c.m_is6D || c.m_is70D)
            items.push_back({1006, "Display electronic level", in.showLevel});
    }
    return items;
}
