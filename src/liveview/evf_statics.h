// Settings of the live-view window that outlive it: one set for the whole
// program, kept in the preferences file. The live-view window class derives
// from this holder, so they read as CEvfDialog::ms_... everywhere.
#pragma once

#include <wx/gdicmn.h>

struct EvfDialogStatics {
    // Screen rectangle of the live-view window.
    static wxRect ms_windowPos;
    // Channels drawn by the live-view histogram.
    static bool ms_evfIntensity;
    static bool ms_evfRed;
    static bool ms_evfGreen;
    static bool ms_evfBlue;
    // Frame polling interval in milliseconds; timers use at least 50.
    static int ms_evfIntervalInMS;
    static bool ms_showControls;
    static bool ms_evfMirror;
    static int ms_focusStackingNumShots;
    // Index of the focus step choice: 0 large step further away ... 5 large
    // step closer.
    static int ms_focusStackingSteps;

    // Puts back the values the program starts with. GUI thread.
    static void SetDefaults();
};
