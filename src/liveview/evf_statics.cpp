/*
 * Defines the live-view window's program-wide settings. SetDefaults gives them their starting
 * values, both at program load and whenever the defaults are put back.
 */
#include "liveview/evf_statics.h"

// Defined before the load-time call at the end of this file, so ms_windowPos is constructed before
// SetDefaults assigns it.
wxRect EvfDialogStatics::ms_windowPos;
bool EvfDialogStatics::ms_evfIntensity;
bool EvfDialogStatics::ms_evfRed;
bool EvfDialogStatics::ms_evfGreen;
bool EvfDialogStatics::ms_evfBlue;
int EvfDialogStatics::ms_evfIntervalInMS;
bool EvfDialogStatics::ms_showControls;
bool EvfDialogStatics::ms_evfMirror;
int EvfDialogStatics::ms_focusStackingNumShots;
int EvfDialogStatics::ms_focusStackingSteps;

void EvfDialogStatics::SetDefaults()
{
    ms_windowPos = wxRect(200, 100, 617, 535);
    ms_evfIntensity = true;
    ms_evfRed = false;
    ms_evfGreen = false;
    ms_evfBlue = false;
    ms_evfIntervalInMS = 100;
    ms_showControls = true;
    ms_evfMirror = false;
    ms_focusStackingNumShots = 10;
    ms_focusStackingSteps = 3;
}

namespace {
// The program-load values are the defaults, so they are written in one place.
[[maybe_unused]] const bool s_evfStaticsLoaded = (EvfDialogStatics::SetDefaults(), true);
}  // namespace
