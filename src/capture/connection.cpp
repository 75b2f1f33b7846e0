// The main window's connection to the camera: the first attempt at start-up,
// Connect to / Disconnect from Camera, Auto Reconnect, and the camera going
// away by itself.
#include "app/calvexa_win.h"
#include "app/main_window_rules.h"
#include "camera/camera.h"
#include "camera/camera_events.h"
#include "camera/file_naming.h"
#include "capture/main_hooks.h"
#include "capture/release_gate.h"
#include "capture/shot_completion.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/photobooth_mode.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

namespace {
const char kProductTitle[] = "Calvexa for Mac";

// The connection's state in the title and the status line; a picture lost
// with the camera, a bracketing run it ended, and its going that Auto
// Reconnect told in no box, are said after it on the status line, so that
// neither the camera's going nor its coming back (nor Auto Reconnect's
// tries) hides them.
void ShowConnectionState(CalvexaWin& w, const wxString& state)
{
    w.SetTitleAndStatus(state, false);
    wxString line = state;
    for (const wxString* said : {&w.m_lostPictureText, &w.m_bracketingStoppedText, &w.m_cameraGoneText}) {
        if (!said->empty())
            line += _(" - ") + *said;
    }
    if (w.m_statusBar)
        w.m_statusBar->SetStatusText(line, 0);
}

// Ends a bracketing run with its camera, which the window shows as not
// connected: the status line says so from now on. Returns the words, empty
// when no run was in progress.
wxString EndBracketingRun(CalvexaWin& w)
{
    const wxString stopped = w.m_sequenceHooks->CameraDisconnected();
    if (!stopped.empty()) {
        w.m_bracketingStoppedText = stopped;
        ShowConnectionState(w, _("Not connected"));
    }
    return stopped;
}

// The window as it is with no camera: "Not connected" in the title and the
// status line, empty and disabled choices, the button lines with their
// labels alone, the mirror lock-up line and the press-and-hold button gone.
void ShowNotConnected(CalvexaWin& w)
{
    ShowConnectionState(w, _("Not connected"));
    wxChoice* const choices[] = {w.m_exposureModeChoice, w.m_tvChoice,          w.m_avChoice,
                                 w.m_isoChoice,          w.m_exposureCompChoice, w.m_flashExpCompChoice,
                                 w.m_sizeQualityChoice,  w.m_whiteBalanceChoice, w.m_colorTempChoice,
                                 w.m_meteringModeChoice, w.m_driveModeChoice,    w.m_afModeChoice,
                                 w.m_pictureStyleChoice};
    for (int i = 0; i < int(std::size(choices)); ++i) {
        w.m_pseudoEntries.Clear(i);
        if (choices[i])
            choices[i]->Clear();
    }
    if (w.m_exposureModeChoice)
        w.m_exposureModeChoice->Show(true);
    if (w.m_exposureModeText)
        w.m_exposureModeText->Show(false);
    if (w.m_statusText)
        w.m_statusText->SetLabel(_("Shutter release:"));
    if (w.m_aeLockButtonText)
        w.m_aeLockButtonText->SetLabel(_("AE lock button:"));
    if (w.m_mirrorLockupStatusText)
        w.m_mirrorLockupStatusText->Show(false);
    if (w.m_shutterReleaseButton)
        w.m_shutterReleaseButton->SetLabel(_("Shutter Release: OFF"));
    w.EnableDisable();
    w.Layout();
}
}  // namespace

void CalvexaWin::OnStartupEvent(wxCommandEvent& /*event*/)
{
    // Connect keeps a camera Auto Reconnect's first tick may have connected.
    Connect();
    // What the start found would be hidden by the connection's own words.
    const wxString found = std::exchange(m_startStatus, wxString());
    if (!found.empty() && m_statusBar)
        m_statusBar->SetStatusText(found, 0);
}

void CalvexaWin::Connect()
{
    // Auto Reconnect's first tick may have connected before the start-up
    // event came: the camera connected is kept (another session over it
    // would leave it open, its events still coming).
    if (m_camera || m_connecting)
        return;
    m_connecting = true;
    m_shutterState = 0;
    // A new session: shutdown events posted before this point are stale.
    ++m_cameraSession;
    try {
        m_camera = new CCamera(this);
        m_camera->Connect();
        ShowConnectionState(*this, _("Connected to ") + m_camera->m_productName);
        // The question whether to reconnect has been answered by the camera.
        if (m_reconnectQuestion && m_reconnectQuestion->IsModal())
            m_reconnectQuestion->EndModal(wxID_NO);
        if (m_autoSyncCameraClock)
            m_camera->SyncDateTimeToPC();
        if (!m_camera->HasMemoryCard())
            m_storeImage = 1;
        m_camera->StoreOnCF(m_storeImage);
        PublishSnapshot();
        // Said once the refresh has read the size and quality, which a
        // camera slow to answer does between the window's events.
        m_ptpCheckDue = m_camera->m_is5D;
        // A shot waits until the lists it reads have been read.
        m_settingsUnread = true;
        UpdateSettings(0);
    } catch (...) {
        EndCameraSession();
        ShowConnectionState(*this, _("Not connected"));
    }
    EnableDisable();
    m_connecting = false;

    // The camera went away while the attempt ran.
    if (m_shutdownPending) {
        m_shutdownPending = false;
        if (DecideShutdownEvent(m_pendingShutdownSession, m_cameraSession, false)
            == ShutdownEventAction::Act) {
            CameraShutdown(m_pendingShutdownReason);
            FinishedTakingPhoto();
        }
    }

    if (!m_camera)
        return;
    if (m_fullScreenDlg) {
        // A reconnection during a photobooth session; the image viewer is
        // left alone.
        if (PhotoboothMode()) {
            m_photoboothHooks->PhotoboothImage(ExpandFolder(m_photoboothImageDir) + _("/ready.jpg"), true);
            if (m_photoboothEnableLiveView)
                m_photoboothHooks->FullScreenEvfOn();
        }
    } else if (m_startPhotoboothOnConnect) {
        // Queued: photobooth mode runs modally, after Connect has returned.
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(kBoothStartedByItself);
        GetEventHandler()->AddPendingEvent(command);
    }
}

void CalvexaWin::SayPtpModeIfDue()
{
    // Only the first EOS 5D comes back in Print/PTP mode without a size and
    // quality selection.
    if (!m_camera || !m_camera->m_is5D || !m_sizeQualityChoice || m_sizeQualityChoice->GetSelection() >= 0)
        return;
    const wxString message = _("ERROR: The camera communication setting is set to 'Print/PTP'\nPlease "
                               "disconnect the camera and change the setting to 'PC Connect.' and then "
                               "try again");
    // A booth that runs or starts by itself has nobody to answer a box: the
    // kiosk's line, the status line and stderr say it.
    if (m_fullScreenDlg && PhotoboothMode()) {
        m_photoboothHooks->ShowFailure(message);
    } else if (m_startPhotoboothOnConnect && !m_fullScreenDlg) {
        wxString line = message;
        line.Replace(wxS("\n"), wxS(" "));
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(line.utf8_str()));
        if (m_statusBar)
            m_statusBar->SetStatusText(line, 0);
    } else {
        wxMessageBox(message, kProductTitle, wxOK | wxICON_ERROR, nullptr);
    }
}

void CalvexaWin::OfferReconnect()
{
    const wxString question = ShotMessageText(ShotMessage::Reconnect);
    const long style = ShotMessageStyle(ShotMessage::Reconnect);
    bool yes = false;
    if (m_fullScreen && m_fullScreenDlg) {
        // No box over the kiosk (ReportError says it there): no answer.
        ReportError(question, static_cast<int>(style), 0);
    } else {
        // A box of our own, which Connect can close when Auto Reconnect
        // brings the camera back while it is up.
        wxGenericMessageDialog box(m_messageParent, question, kProductTitle, style);
        m_reconnectQuestion = &box;
        yes = box.ShowModal() == wxID_YES;
        m_reconnectQuestion = nullptr;
    }
    if (!yes || m_camera)
        return;
    Connect();
    if (!m_camera)
        ReportError(ShotMessageText(ShotMessage::ConnectFailed),
                    static_cast<int>(ShotMessageStyle(ShotMessage::ConnectFailed)), 0);
}

void CalvexaWin::EndCameraSession()
{
    ++m_cameraSession;
    DisposeCamera();
    // The next camera's lists follow its own exposure mode.
    m_exposureMode = -1;
    // Nothing is left to read; the next camera refreshes everything. What
    // waited for the refresh's end learns that the camera went.
    RunRefreshSlice();
}

void CalvexaWin::OnMenuConnectClick(wxCommandEvent& /*event*/)
{
    if (!m_camera) {
        EdsTerminateSDK();
        EdsInitializeSDK();
        Connect();
        // Asked for by the user: a missing camera gets an answer of its own.
        if (!m_camera && !AnyCameraAttached() && m_statusBar)
            m_statusBar->SetStatusText(_("No camera found"), 0);
    } else if (!m_busy) {
        // Live view ends through the camera, so it goes first.
        if (m_liveViewHooks->LiveViewRunning())
            m_liveViewHooks->CloseLiveViewWindow();
        EndCameraSession();
        ShowNotConnected(*this);
        EndBracketingRun(*this);
        return;
    }
    EnableDisable();
}

void CalvexaWin::OnMenuConnectUpdate(wxUpdateUIEvent& event)
{
    event.SetText(ConnectMenuLabel(m_camera != nullptr));
}

void CalvexaWin::OnAutoReconnectMenuClick(wxCommandEvent& /*event*/)
{
    m_autoReconnect = !m_autoReconnect;
}

void CalvexaWin::OnAutoReconnectMenuUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_autoReconnect);
}

void CalvexaWin::OnCameraShutdownEvent(wxCommandEvent& event)
{
    switch (DecideShutdownEvent(event.GetExtraLong(), m_cameraSession, m_connecting)) {
    case ShutdownEventAction::Ignore:
        return;
    case ShutdownEventAction::Defer:
        // Connect is still using the camera (a dialog or a box of its own is
        // up); it acts on this once it has finished.
        m_shutdownPending = true;
        m_pendingShutdownReason = event.GetInt();
        m_pendingShutdownSession = event.GetExtraLong();
        return;
    case ShutdownEventAction::Act:
        CameraShutdown(event.GetInt());
        FinishedTakingPhoto();
        return;
    }
}

void CalvexaWin::ReplaceGoingOnKiosk(long going)
{
    if (m_goingOnKioskSession == going)
        return;
    for (const wxString& said : m_goingOnKiosk)
        m_photoboothHooks->ForgetFailure(said);
    m_goingOnKiosk.clear();
    m_goingOnKioskSession = going;
}

void CalvexaWin::CameraShutdown(int reason)
{
    if (!m_camera) {
        EnableDisable();
        return;
    }
    const long going = m_cameraSession;
    const bool goingSaidOnKiosk = m_goingSaidOnKiosk == going;
    const bool goingSaidByPicture = m_goingSaidByPicture == going;
    // A pair's file lost with the camera names the file and tells the going:
    // its words stand for the going's own, once.
    const wxString pairFileLost =
        goingSaidByPicture ? std::exchange(m_pairFileLostWithCamera, wxString()) : wxString();
    const wxString goingText = pairFileLost.empty() ? CameraShutdownMessage(reason) : pairFileLost;
    // A new going replaces the words an earlier one left through the
    // reconnection (its lost picture, the run it stopped, its own words),
    // and a picture lost in an earlier session: joined to this going they
    // would read as what it lost. A picture lost in this session, before
    // the going, stays said beside it.
    if (m_lostPictureSession != going)
        m_lostPictureText.clear();
    m_bracketingStoppedText.clear();
    m_cameraGoneText.clear();
    ReplaceGoingOnKiosk(going);
    // Further shutdown events of this session, for instance while the box
    // below is up, change nothing.
    ++m_cameraSession;
    // Read before the camera goes: the shot it was taking, unless its files
    // tell of it.
    ShotAtCameraGoing shot;
    shot.underWay = m_busy;
    shot.preview = m_previewInProgress;
    shot.bulb = m_camera->m_bulbMode && m_camera->EvfSupported();
    shot.fileCame = m_shotOutcome.kept || !m_shotOutcome.lost.empty();
    shot.downloading = m_camera->IsDownloading();
    const wxString shotLost = ShotLostWithCameraText(shot);
    // A guest's session ends with its camera, and the kiosk says why, also
    // when the camera is back before the guest looks.
    const bool sessionStopped = m_photoboothShotsRemaining > 0;
    if (sessionStopped) {
        m_photoboothShotsRemaining = -1;
        SaySessionStopped(*this, goingText, true);
        m_goingOnKiosk.push_back(SessionStoppedText(goingText));
    }
    m_liveViewHooks->CameraDisconnected();
    if (m_liveViewHooks->LiveViewRunning())
        m_liveViewHooks->CloseLiveViewWindow();
    EndCameraSession();
    // The window says what has happened before the box asks for attention.
    ShowNotConnected(*this);
    const wxString bracketingStopped = EndBracketingRun(*this);
    if (m_fullScreenDlg && PhotoboothMode())
        m_photoboothHooks->PhotoboothImage(ExpandFolder(m_photoboothImageDir) + _("//camera_not_connected.jpg"),
                                           false);
    // A series stopped by the camera says so itself: the booth's session, a
    // bracketing run, the time-lapse window's series (whose frame a shot
    // under it was). Else the shot under way, lost with the camera, is said
    // after the connection's state until the next shot. Auto Reconnect is
    // left on where nobody may be at hand to close a box, while the camera
    // may come and go many times: stderr and the status line tell of its
    // going then, the latter through the reconnections, once, with the shot
    // it took along if there was one; a picture whose download the camera
    // broke off has said the going already.
    const bool seriesTells = sessionStopped || !bracketingStopped.empty() || m_timeLapseDlg;
    const bool toldWithoutBox = !seriesTells && m_autoReconnect && !goingSaidByPicture;
    if (!seriesTells && !shotLost.empty()) {
        m_lostPictureText = shotLost;
        m_lostPictureSession = going;
    }
    else if (toldWithoutBox)
        m_cameraGoneText = CameraShutdownMessage(reason);
    if (!seriesTells)
        ShowConnectionState(*this, _("Not connected"));
    if (toldWithoutBox) {
        const wxString told = shotLost.empty() ? m_cameraGoneText : shotLost;
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(told.utf8_str()));
    }
    // Over the kiosk these words follow a picture lost before the camera
    // went on the failure line, which keeps both; one lost with the camera
    // has said its going.
    if (!m_autoReconnect) {
        if (!goingSaidOnKiosk) {
            ReportError(goingText, wxOK | wxICON_ERROR, -1);
            m_goingOnKiosk.push_back(goingText);
        }
    } else if (!bracketingStopped.empty() && !m_timeLapseDlg) {
        // No box tells of the camera's going, and the status line will say
        // it is connected again before the photographer looks. A run under
        // the time-lapse window was one of its series' frames: the series'
        // own box tells the stop.
        ReportError(bracketingStopped, wxOK | wxICON_ERROR, -1);
    }
}
