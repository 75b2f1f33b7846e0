/*
 * Decisions the live-view window takes before acting: the frame timer's interval, why a tick
 * fetches nothing, what follows from a download result, and which movie and shooting buttons are
 * shown and enabled. Apart from the timer clamp, each function reads only its arguments. The only
 * camera state read is the model flags in CCamera, used by the Video button rule.
 */
#include "liveview/evf_rules.h"

#include "app/setting_ranges.h"
#include "camera/camera.h"

#include <wx/intl.h>

#include <algorithm>

int EvfTimerInterval(int storedMs)
{
    return BoothRange::kEvfInterval.Clamp(storedMs);
}

EvfTickGate EvfTickGateFor(bool cameraConnected, bool running, bool downloading, bool busy)
{
    // Tested in a fixed order, so the first reason wins: without a camera the result is NoCamera
    // even while downloading.
    if (!cameraConnected)
        return EvfTickGate::NoCamera;
    if (!running)
        return EvfTickGate::NotRunning;
    if (downloading)
        return EvfTickGate::Downloading;
    if (busy)
        return EvfTickGate::Busy;
    return EvfTickGate::Fetch;
}

bool EvfAfStopDue(long afStart, long now)
{
    // An afStart of 0 never stops. Started at 100, the tick at 103 does not stop and the one at
    // 104 does.
    return afStart != 0 && now > afStart + 3;
}

bool EvfDigitalZoomFormat(int movieSize)
{
    // Only the upper 16 bits are compared. The unsigned cast keeps a negative value's sign from
    // shifting in.
    return ((static_cast<unsigned>(movieSize) >> 16) & 0xFFFF) == 0x0C20;
}

EvfDownloadAction EvfDownloadActionFor(EdsError result, bool videoMode, int movieSize)
{
    switch (result) {
    case EDS_ERR_OK:
        return EvfDownloadAction::Draw;
    case EDS_ERR_DEVICE_INVALID_PARAMETER:
        // An invalid-parameter answer leads to the unavailable screen only in video mode with that
        // format. Otherwise it is skipped like any other error.
        return videoMode && EvfDigitalZoomFormat(movieSize) ? EvfDownloadAction::DrawUnavailable
                                                            : EvfDownloadAction::Skip;
    case EDS_ERR_OBJECT_NOTREADY:
        return EvfDownloadAction::RestartIfOff;
    default:
        return EvfDownloadAction::Skip;
    }
}

namespace {
bool VideoButtonShown(const EvfGuiInput& in, const CCamera& c)
{
    // The model groups are tried in this order, and the first match decides. A camera in no group
    // always shows the button.
    if (c.m_is500D || c.m_is5DMarkII)
        return false;
    if (c.m_is550D || c.m_is600D || c.m_is60D || c.m_is1100D)
        return in.lastExposureMode != 20;
    if (c.m_is650D || c.m_is700D || c.m_is100D || c.m_is70D)
        return !in.videoMode;
    if (c.m_is7D || c.m_is1DMarkIV || c.m_is5DMarkIII || c.m_is6D)
        return in.movieSwitch != 1;
    return true;
}
}  // namespace

std::array<wxString, 3> EvfUnavailableLines()
{
    return {_("Remote live view is not available when video and digital zoom are selected"),
            _("The live view can be viewed on the camera's LCD"),
            _("Alternatively right-click in this window to select a different video setting")};
}

EvfGuiState EvfGuiStateFor(const EvfGuiInput& in, const CCamera& models)
{
    EvfGuiState s;
    // With the controls hidden, only visibility is changed, and Video and Rec are both left
    // hidden.
    if (!in.showControls) {
        s.changeVisibility = true;
        return s;
    }
    if (!in.camera)
        return s;
    s.changeVisibility = true;
    // Without video support, visibility is applied with both movie buttons hidden, and enabling is
    // left alone.
    if (!in.videoSupported)
        return s;
    s.videoShown = VideoButtonShown(in, models);
    s.recShown = true;
    s.changeEnabling = true;
    // Three states. Not in video mode: Rec off, Release and DOF on. Video, not recording: Rec and
    // Release on, DOF off, save to card. Recording: only Rec on.
    if (!in.videoMode) {
        s.recEnabled = false;
        s.releaseEnabled = true;
        s.dofEnabled = true;
    } else if (!in.recording) {
        s.recEnabled = true;
        s.releaseEnabled = true;
        s.dofEnabled = false;
        s.saveToCard = true;
    } else {
        s.recEnabled = true;
        s.releaseEnabled = false;
        s.dofEnabled = false;
    }
    return s;
}
