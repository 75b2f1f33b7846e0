// The main window's live-view handlers: the Live View command and the hidden
// live-view window made at start-up. Empty bodies are filled by the live-view
// code.
#include "app/calvexa_win.h"

void CalvexaWin::CreateLiveViewWindow() {}

void CalvexaWin::OnMenuLiveViewClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuLiveViewUpdate(wxUpdateUIEvent& /*event*/) {}
