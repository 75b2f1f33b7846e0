// The main window's photobooth handlers: the timer that drives the shot
// sequence and the print hand-off, photobooth mode and the print setup.
// Empty bodies are filled by the photobooth code.
#include "app/calvexa_win.h"

// The main timer (app/main_timer.cpp) calls these two on every tick.
void CalvexaWin::TimerPrintHandOff() {}
void CalvexaWin::TimerShotSequence() {}
void CalvexaWin::OnPhotoboothSetupMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnPhotoboothShotClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnFullscreenPhotoboothModeClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnPrintSetupMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnPageSetupMenuClick(wxCommandEvent& /*event*/) {}
// The photobooth code answers through its hooks.
bool CalvexaWin::PhotoboothMode()
{
    return m_photoboothHooks->PhotoboothMode();
}
