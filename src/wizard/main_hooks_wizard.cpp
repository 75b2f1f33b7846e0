// The main window's entry into the photobooth setup wizard. The empty body is
// filled by the wizard code.
#include "app/calvexa_win.h"

void CalvexaWin::OnPhotoboothSetupWizardMenuitemClick(wxCommandEvent& /*event*/) {}
