// The main window's Camera menu commands (save-to, format, time lapse,
// mirror lock-up), the camera LCD toggle, the press-and-hold shutter button
// and the bulb timer.
#include "app/calvexa_win.h"

#include "camera/camera.h"
#include "capture/bulb_timer.h"
#include "capture/camera_menus.h"
#include "capture/release_gate.h"
#include "capture/shutter_button.h"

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

int ReportShotMessage(CalvexaWin& window, ShotMessage message)
{
    return window.ReportError(ShotMessageText(message), static_cast<int>(ShotMessageStyle(message)), 0);
}

ShutterMouse MouseKind(const wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
        return ShutterMouse::LeftDown;
    if (type == wxEVT_LEFT_UP)
        return ShutterMouse::LeftUp;
    if (type == wxEVT_MOTION)
        return ShutterMouse::Motion;
    return ShutterMouse::Other;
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
        if (ReportShotMessage(*this, ShotMessage::Reconnect) == wxYES) {
            Connect();
            if (!m_camera)
                ReportShotMessage(*this, ShotMessage::ConnectFailed);
        }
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

// ----- press-and-hold shutter button

bool CalvexaWin::Shutter(unsigned long state)
{
    switch (CheckShutter(state, m_camera != nullptr, m_camera && m_camera->m_bulbActive, m_busy)) {
    case ShutterGate::Refuse:
        return false;
    case ShutterGate::EndBulb:
        m_camera->EndBulbExposure();
        return true;
    case ShutterGate::Send:
        break;
    }
    if (!m_camera->Shutter(static_cast<EdsUInt32>(state)))
        return false;
    wxString label;
    if (m_shutterReleaseButton && ShutterButtonLabel(state, label))
        m_shutterReleaseButton->SetLabel(label);
    m_shutterState = static_cast<int>(state);
    return true;
}

void CalvexaWin::OnMouse(wxMouseEvent& event)
{
    // Not passed on: the button has no click of its own. The toolkit keeps
    // the pointer with the button from a press to its release, so the
    // matching left-button-up comes here even when the pointer has left the
    // button; an explicit capture would send that release to the frame.
    const ShutterMouseAction action =
        ShutterMouseActionFor(MouseKind(event), event.ButtonIsDown(wxMOUSE_BTN_ANY), m_remoteManualFocus);
    if (action.send)
        Shutter(action.state);
}

// ----- bulb timer

void CalvexaWin::OnBulbTimeEvent(wxCommandEvent& event)
{
    // One count for the whole run: an exposure that does not continue the
    // last count seen is shown from its second event on.
    static BulbTimer timer;
    BulbTimer::Input in;
    in.secs = event.GetInt();
    in.exposureSecs = m_bulbExposureSecs;
    in.bulbActive = m_camera && m_camera->m_bulbActive;
    in.now = time(nullptr);
    in.releaseTime = m_releaseTime;
    const BulbTimer::Step step = timer.Tick(in);
    if (!step.show)
        return;
    if (m_statusText)
        m_statusText->SetLabel(step.text);
    if (step.endExposure)
        m_camera->EndBulbExposure();
}
