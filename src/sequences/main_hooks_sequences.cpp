// The main window's bracketing handlers. Empty bodies are filled by the time
// lapse and bracketing code.
#include "app/calvexa_win.h"

void CalvexaWin::OnAutoBracketCheckboxClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnAutoBracketSettingsButtonClick(wxCommandEvent& /*event*/) {}
