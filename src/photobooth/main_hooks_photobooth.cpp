// The main window's photobooth handlers: the timer that drives the shot
// sequence and the print hand-off, photobooth mode and the print setup.
// Empty bodies are filled by the photobooth code.
#include "app/calvexa_win.h"

void CalvexaWin::OnTimer(wxTimerEvent& /*event*/) {}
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
