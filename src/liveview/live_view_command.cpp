// The main window's live-view handlers: the Live View command and the hidden
// live-view window made at start-up.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "liveview/evf_dialog.h"

void CalvexaWin::CreateLiveViewWindow()
{
    const wxRect rect = CEvfDialog::ms_windowPos;
    m_evfDialog = new CEvfDialog;
    m_evfDialog->Create(this, wxID_ANY, _("Live View"), rect.GetPosition(), rect.GetSize(),
                        wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX |
                            wxMAXIMIZE_BOX | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // Create centres it; the saved place wins.
    m_evfDialog->Move(rect.GetPosition());
    m_evfDialog->m_mainWindow = this;
    m_liveViewHooks = m_evfDialog;
}

void CalvexaWin::OnMenuLiveViewClick(wxCommandEvent& /*event*/)
{
    if (m_camera && m_camera->EvfSupported() && m_evfDialog)
        m_evfDialog->ShowEvf();
}

void CalvexaWin::OnMenuLiveViewUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera && m_camera->EvfSupported());
    // A click toggles the check by itself; it shows whether live view is
    // really shown.
    event.Check(m_evfDialog && m_evfDialog->m_evfShown);
}
