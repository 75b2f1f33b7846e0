// The full-screen window's live view: what it keeps from one frame to the
// next, and the rules it follows that need no window.
#pragma once

#include "imaging/jpeg_decode.h"

#include <wx/bitmap.h>

#include <ctime>
#include <vector>

// Buffers and state of the full-screen live view, kept by the window for as
// long as it exists. GUI thread only.
struct FullScreenEvfState {
    // The decoded frame; its buffer is reused while frames keep their size.
    JpegPixels frame;
    // The stages' working buffer, reused likewise.
    std::vector<unsigned char> scratch;
    // The picture last drawn, painted again whenever the window repaints.
    wxBitmap picture;
    // Size of the background held in the window's m_greenscreenBackground.
    int backgroundWidth = 0;
    int backgroundHeight = 0;
    // The frame size the background was last read for, held or not.
    wxSize backgroundTriedFor = wxDefaultSize;
    // A timer tick is running: a tick that arrives meanwhile (from a message
    // box's event loop, or behind a slow frame) is skipped, not queued.
    bool tickRunning = false;
    // Frames drawn since the window was made.
    unsigned long framesDrawn = 0;
};

// Bytes of the memory stream each live-view frame is downloaded into.
constexpr unsigned long long kFullScreenEvfStreamBytes = 2ull * 1024 * 1024;

// The rotation of live-view frames for the orientation setting (0 landscape,
// 1 portrait turned counter-clockwise, 2 portrait turned clockwise, 3 upside
// down, 4 the camera's sensor): 270, 90 and 180 for 1, 2 and 3; `current`
// for every other setting.
int EvfRotationForOrientation(int orientationSetting, int current);

// The full-screen window's own connection retry: true when more than five
// seconds have passed since `lastAttempt`, which then becomes `now`.
bool EvfReconnectDue(std::time_t now, std::time_t& lastAttempt);
