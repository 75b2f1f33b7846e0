// The main window's live-view handlers: the Live View command and the hidden
// live-view window made at start-up.
#include "app/calvexa_win.h"
#include "app/main_window_rules.h"
#include "camera/camera.h"
#include "liveview/evf_dialog.h"

#include <wx/display.h>

#include <vector>

void CalvexaWin::CreateLiveViewWindow()
{
    const wxRect rect = CEvfDialog::ms_windowPos;
    m_evfDialog = new CEvfDialog;
    m_evfDialog->Create(this, wxID_ANY, _("Live View"), rect.GetPosition(), rect.GetSize(),
                        wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX |
                            wxMAXIMIZE_BOX | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // Create centres it at the saved size, made as large as its controls
    // need. The saved place wins where it lies on a display, and the window
    // opens wholly on the display, as the main window does, however large or
    // far off it was saved (on a larger display, or a height of 99999).
    std::vector<wxRect> displays;
    std::vector<wxRect> areas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxDisplay display(i);
        displays.push_back(display.GetGeometry());
        areas.push_back(display.GetClientArea());
    }
    const wxRect created = m_evfDialog->GetRect();
    const wxRect opened = SavedWindowRect(wxRect(rect.GetPosition(), created.GetSize()), created,
                                          displays, areas);
    if (opened != created)
        m_evfDialog->SetSize(opened);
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
