// The main window's Camera menu commands (save-to, format, time lapse,
// mirror lock-up) and the camera LCD toggle.
#include "app/calvexa_win.h"

#include "camera/camera.h"
#include "capture/camera_menus.h"
#include "capture/release_gate.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <ctime>

namespace {

// The Camera menu's boxes have no parent window.
int ShowMenuMessage(MenuMessage message)
{
    return wxMessageBox(MenuMessageText(message), wxT("Calvexa for Mac"), static_cast<int>(MenuMessageStyle(message)),
                        nullptr);
}

}  // namespace

// ----- save-to commands

namespace {

void ChooseSaveTo(CalvexaWin& window, int requested)
{
    window.m_storeImage = requested;
    window.EnableDisable();
    CCamera* camera = window.m_camera;
    const SaveToOutcome outcome =
        DecideSaveTo(requested, camera != nullptr, [camera] { return camera->HasMemoryCard(); });
    window.m_storeImage = outcome.mode;
    window.PublishSnapshot();
    if (outcome.noCard)
        ShowMenuMessage(MenuMessage::NoMemoryCard);
    if (camera)
        camera->StoreOnCF(window.m_storeImage);
}

}  // namespace

void CalvexaWin::OnSaveToPcMenuClick(wxCommandEvent& /*event*/)
{
    ChooseSaveTo(*this, kStoreOnPcOnly);
}
void CalvexaWin::OnSaveToPcMenuUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_storeImage == kStoreOnPcOnly);
}
void CalvexaWin::OnSaveToCameraPcMenuClick(wxCommandEvent& /*event*/)
{
    ChooseSaveTo(*this, kStoreOnCameraAndPc);
}
void CalvexaWin::OnSaveToCameraPcMenuUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_storeImage == kStoreOnCameraAndPc);
}
void CalvexaWin::OnSaveToCameraMenuClick(wxCommandEvent& /*event*/)
{
    ChooseSaveTo(*this, kStoreOnCameraOnly);
}
void CalvexaWin::OnSaveToCameraMenuUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_storeImage == kStoreOnCameraOnly);
}

// ----- format

void CalvexaWin::OnFormatMenuClick(wxCommandEvent& /*event*/)
{
    if (!m_camera || !FormatOffered(true, m_camera->m_recording, m_busy))
        return;
    if (ShowMenuMessage(MenuMessage::FormatQuestion) != wxYES)
        return;
    // The camera may have gone while the question was open.
    if (!m_camera)
        return;
    ShowMenuMessage(m_camera->FormatMemoryCard() ? MenuMessage::FormatDone : MenuMessage::FormatFailed);
}
void CalvexaWin::OnFormatMenuUpdate(wxUpdateUIEvent& event)
{
    event.Enable(FormatOffered(m_camera != nullptr, m_camera && m_camera->m_recording, m_busy));
}

// ----- time lapse

void CalvexaWin::OnTimeLapseMenuClick(wxCommandEvent& /*event*/)
{
    if (!m_camera) {
        // The dialog is not opened now even when the camera comes back: the
        // user chooses the command again.
        OfferReconnect();
        return;
    }
    CTimeLapseDlg* dialog = m_sequenceHooks->CreateTimeLapseDlg(this);
    wxDialog* window = dialog ? m_sequenceHooks->TimeLapseDlgWindow(dialog) : nullptr;
    if (!window)
        return;
    m_timeLapseDlg = dialog;
    TimeLapseValues values;
    values.numFrames = m_timeLapseNumFrames;
    values.interval = m_timeLapseInterval;
    values.bulbExpTime = m_timeLapseBulbExpTime;
    m_sequenceHooks->SetTimeLapseValues(dialog, values);
    m_messageParent = window;
    window->ShowModal();
    // Taken over whatever the dialog ended with.
    values = m_sequenceHooks->GetTimeLapseValues(dialog);
    m_timeLapseNumFrames = values.numFrames;
    m_timeLapseInterval = values.interval;
    m_timeLapseBulbExpTime = values.bulbExpTime;
    m_messageParent = this;
    delete window;
    m_timeLapseDlg = nullptr;
}

// ----- mirror lock-up

void CalvexaWin::OnMluMenuClick(wxCommandEvent& /*event*/)
{
    ToggleMirrorLockup(m_camera);
}
void CalvexaWin::OnMluMenuUpdate(wxUpdateUIEvent& event)
{
    CCamera* camera = m_camera;
    const MenuItemState state = MirrorLockupItemState(camera != nullptr, camera && camera->MLUSettable(),
                                                      [camera] { return camera->MLU(); });
    event.Enable(state.enable);
    event.Check(state.check);
}

// ----- the camera's LCD

void CalvexaWin::OnMainviewToggleLcdDisplay(wxCommandEvent& /*event*/)
{
    ToggleCameraLcd(m_camera);
}
