// The main window's photobooth handlers: the timer that drives the shot
// sequence and photobooth mode.
// Empty bodies are filled by the photobooth code.
#include "app/calvexa_win.h"

// The main timer (app/main_timer.cpp) calls this and TimerPrintHandOff
// (print_handoff.cpp) on every tick.
void CalvexaWin::TimerShotSequence() {}
void CalvexaWin::OnPhotoboothSetupMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnPhotoboothShotClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnFullscreenPhotoboothModeClick(wxCommandEvent& /*event*/) {}
// Filled by the photobooth profiles.
void CalvexaWin::PhotoboothProfile(int /*n*/) {}
// The photobooth code answers through its hooks.
bool CalvexaWin::PhotoboothMode()
{
    return m_photoboothHooks->PhotoboothMode();
}
