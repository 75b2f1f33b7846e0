// Decisions of the live-view window that need no window: the frame timer's
// interval and gates, what a live-view download result leads to, and which
// of the movie buttons are shown and enabled. The window asks these and acts.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/string.h>

#include <array>

class CCamera;

// The interval a frame timer runs at for a stored interval, in the live-view
// window and the full-screen window alike: held to BoothRange::kEvfInterval,
// so at least 50 ms (also for 0 and negative values) and at most a second.
int EvfTimerInterval(int storedMs);

// Why a frame tick fetches nothing, in the order the tick tests them.
enum class EvfTickGate {
    Fetch,
    NoCamera,
    NotRunning,
    Downloading,  // the camera transfers an image
    Busy,         // the main window is taking a shot
};
EvfTickGate EvfTickGateFor(bool cameraConnected, bool running, bool downloading, bool busy);

// A live-view autofocus started at `afStart` (whole seconds, 0 = none) is
// stopped by the first tick later than three whole seconds after it.
bool EvfAfStopDue(long afStart, long now);

// What a tick does with the result of a live-view download.
enum class EvfDownloadAction {
    Draw,             // a frame arrived
    DrawUnavailable,  // the camera sends no frames in a digital-zoom movie format
    RestartIfOff,     // the camera is not ready: switch live view on again when it is off
    Skip,
};
EvfDownloadAction EvfDownloadActionFor(EdsError result, bool videoMode, int movieSize);

// A digital-zoom movie format (upper 16 bits 0x0C20).
bool EvfDigitalZoomFormat(int movieSize);

// The three lines shown in place of the picture in a digital-zoom movie
// format; the last names the gesture that opens the movie formats.
std::array<wxString, 3> EvfUnavailableLines();

// The movie buttons and the shooting buttons for the camera's state.
struct EvfGuiInput {
    bool showControls = true;   // CEvfDialog::ms_showControls
    bool camera = false;        // a camera is connected
    bool videoSupported = false;
    bool videoMode = false;
    bool recording = false;
    unsigned long lastExposureMode = 0;
    unsigned long movieSwitch = 0;
};

struct EvfGuiState {
    // When false nothing but the Video and Rec visibility below is changed
    // (and without a camera not even that).
    bool changeVisibility = false;
    bool videoShown = false;
    bool recShown = false;
    bool changeEnabling = false;
    bool recEnabled = false;
    bool releaseEnabled = true;   // Release and Preview
    bool dofEnabled = true;
    bool saveToCard = false;      // write the camera's save-to target 1
};
// `models` gives the model flags of the connected camera (ignored without one).
EvfGuiState EvfGuiStateFor(const EvfGuiInput& in, const CCamera& models);
