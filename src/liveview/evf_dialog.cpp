#include "liveview/evf_dialog.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"

#include <algorithm>

namespace {
// The camera property whose list depends on live view: the focus mode.
const int kAfModeProperty = 0x404;
// Live-view frames are never polled faster than this.
const int kShortestEvfIntervalMs = 50;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CEvfDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CEvfDialog, wxDialog)
    EVT_CLOSE(CEvfDialog::OnCloseWindow)
wxEND_EVENT_TABLE()

CEvfDialog::CEvfDialog()
{
    Init();
}

CEvfDialog::~CEvfDialog() = default;

void CEvfDialog::Init()
{
    m_mainWindow = nullptr;
    m_evfShown = false;
    m_evfRunning = false;
}

bool CEvfDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr);
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void CEvfDialog::ShowEvf()
{
    Show(true);
    Raise();
    m_evfShown = true;
    m_evfRunning = true;
    CCamera* camera = m_mainWindow ? m_mainWindow->m_camera : nullptr;
    if (!camera)
        return;
    ms_evfIntervalInMS = std::max(ms_evfIntervalInMS, kShortestEvfIntervalMs);
    camera->EvfOn(true);
    m_mainWindow->UpdateSettings(kAfModeProperty);
}

void CEvfDialog::OnCloseWindow(wxCloseEvent& event)
{
    CCamera* camera = m_mainWindow ? m_mainWindow->m_camera : nullptr;
    if (camera) {
        camera->EvfOn(false);
        if (camera->VideoMode())
            camera->VideoMode(false);
    }
    m_evfShown = false;
    m_evfRunning = false;
    if (m_mainWindow)
        m_mainWindow->UpdateSettings(kAfModeProperty);
    if (!IsMaximized() && !IsIconized())
        ms_windowPos = wxRect(GetPosition(), GetSize());
    // The dialog's own close handling hides it.
    event.Skip();
}

wxBitmap CEvfDialog::GetBitmapResource(const wxString& /*name*/)
{
    return wxNullBitmap;
}

wxIcon CEvfDialog::GetIconResource(const wxString& /*name*/)
{
    return wxNullIcon;
}
