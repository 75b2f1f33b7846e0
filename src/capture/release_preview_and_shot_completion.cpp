// The main window's shots: release and preview with their refusals, the end
// of a shot in every form it takes (an image, a card-only save, a capture
// error), the camera's settings events and the download filters.
#include "app/calvexa_win.h"

#include "camera/camera.h"
#include "camera/camera_error_text.h"
#include "camera/camera_events.h"
#include "camera/camera_transfer.h"
#include "camera/display_image_event.h"
#include "capture/release_gate.h"
#include "capture/shot_completion.h"
#include "capture/values/choice_lists.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/shot_sequence.h"
#include "review/bitmap_static.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// How often a settings refresh held back by a download looks again.
const int kPendingRefreshIntervalMs = 100;
// After a photobooth shot the camera needs this long to deliver live-view
// frames again.
const unsigned kLiveViewRestartMs = 900;
// The pause before a shutter answered "busy" is pressed again.
const int kBusyPressAgainMs = 1000;
// How often a shot that waits for the other file of its pair looks whether
// the camera still downloads.
const int kPairFileLookMs = 100;

void SetShotStatus(CalvexaWin& window, const wxString& text)
{
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(text, 0);
}

int ShowShotMessage(CalvexaWin& window, ShotMessage message)
{
    return window.ReportError(ShotMessageText(message), static_cast<int>(ShotMessageStyle(message)), 0);
}

bool SelectedCode(const wxChoice* choice, int32_t& value)
{
    return choice && SelectedItemValue(choice, value);
}

// Selects `position` in `choice` and lets its handler write it to the camera.
void SelectAndApply(CalvexaWin& window, wxChoice* choice, int position,
                    void (CalvexaWin::*handler)(wxCommandEvent&))
{
    if (!choice || position < 0)
        return;
    choice->SetSelection(position);
    // A list the shot has locked keeps showing what the shot applied.
    for (auto& locked : window.m_shotLockedChoices) {
        if (locked.first == choice)
            locked.second = position;
    }
    wxCommandEvent empty;
    (window.*handler)(empty);
}

// Busy, no camera, downloading, silent drive mode: Started when the shot may
// go on. A refusal has shown its message (or asked to reconnect).
ReleaseOutcome ShotMayStart(CalvexaWin& window)
{
    CCamera* camera = window.m_camera;
    ShotStartInput in;
    in.busy = window.m_busy;
    in.connected = camera != nullptr;
    in.downloading = camera && camera->IsDownloading();
    in.recording = camera && camera->m_recording;
    in.silentDriveShoots = camera && SilentDriveShoots(*camera);
    in.settingsUnread = window.m_settingsUnread;
    if (window.m_driveModeChoice) {
        const int selection = window.m_driveModeChoice->GetSelection();
        in.silentDriveSelected =
            selection != wxNOT_FOUND && IsSilentDriveLabel(window.m_driveModeChoice->GetString(selection));
    }

    switch (CheckShotStart(in)) {
    case ShotRefusal::None:
        return ReleaseOutcome::Started;
    case ShotRefusal::Busy:
        // A second click during a computer-timed bulb exposure ends it.
        if (camera && camera->m_bulbActive) {
            if (const EdsError answer = camera->EndBulbExposure())
                SetShotStatus(window, BulbNotEndedText(static_cast<int>(answer)));
        }
        // The shot under way ends by itself; a later try may go.
        return ReleaseOutcome::Downloading;
    case ShotRefusal::NotConnected:
        // No shot follows a reconnection: the user clicks again.
        window.OfferReconnect();
        return ReleaseOutcome::Refused;
    case ShotRefusal::Downloading:
        return ReleaseOutcome::Downloading;
    case ShotRefusal::SettingsUnread:
        // A series asks again, as during a download; a click waits for the
        // refresh's end (OnReleaseButtonClick).
        return ReleaseOutcome::Downloading;
    case ShotRefusal::Recording:
        return ReleaseOutcome::Refused;
    case ShotRefusal::SilentDrive:
        ShowShotMessage(window, ShotMessage::SilentDrive);
        return ReleaseOutcome::Refused;
    default:
        return ReleaseOutcome::Refused;
    }
}

// Bulb without computer-timed bulb, mirror lock-up, then the camera's
// user-interface lock: Started when the camera is locked for the shot.
ReleaseOutcome ShotSettingsAllowAndLock(CalvexaWin& window)
{
    CCamera* camera = window.m_camera;
    int32_t tv = 0;
    ShotSettingsInput in;
    in.bulbSelected = SelectedCode(window.m_tvChoice, tv) && IsBulbShutterSpeed(tv);
    in.liveViewBody = camera->EvfSupported();
    in.mirrorLockupRefuses = MirrorLockupRefuses(*camera);
    in.pressShutterBody = camera->PressShutterSupported();
    in.mirrorLockupOn = [camera] { return camera->MLU(); };
    ShotMessage message;
    if (RefusalMessage(CheckShotSettings(in), message)) {
        ShowShotMessage(window, message);
        return ReleaseOutcome::Refused;
    }
    if (!camera->Lock()) {
        // A camera that has gone says so with its shutdown, which follows.
        if (!camera->GoneTold())
            ShowShotMessage(window, ShotMessage::LockFailed);
        return ReleaseOutcome::LockFailed;
    }
    return ReleaseOutcome::Started;
}

// The shutter speed an external flash needs, with live view off for the
// shot; the user's speed is kept for restoring.
void SwitchToFlashShutterSpeed(CalvexaWin& window)
{
    int32_t tv = 0;
    const bool hasSelection = SelectedCode(window.m_tvChoice, tv);
    RememberFlashShutterSpeed(window.m_photoboothSavedTv, window.m_photoboothSavedTvApplied, hasSelection, tv);
    if (window.m_tvChoice)
        SelectAndApply(window, window.m_tvChoice, FlashShutterSpeedEntry(window.m_tvChoice->GetStrings()),
                       &CalvexaWin::OnTvChoiceSelected);
    window.m_camera->m_bulbMode = false;
    window.m_camera->EvfOn(false);
}

// Writes back the speed kept by SwitchToFlashShutterSpeed, once.
void RestoreFlashShutterSpeed(CalvexaWin& window)
{
    int tv = -1;
    if (!TakeFlashShutterSpeed(window.m_photoboothSavedTv, window.m_photoboothSavedTvApplied, tv))
        return;
    if (window.m_camera && window.m_camera->m_cameraRef) {
        window.m_camera->SetProperty(kEdsPropID_Tv, static_cast<EdsUInt32>(tv));
        if (window.m_tvChoice)
            SetCurSelUsingItemData(window.m_tvChoice, tv);
    }
}

// The menus whose commands could start a shot or disturb the camera during
// one: File and Camera. View and Help stay usable.
void EnableShotMenus(CalvexaWin& window, bool enable)
{
    wxMenuBar* bar = window.GetMenuBar();
    if (!bar)
        return;
    for (const wxString& title : {_("File"), _("Camera")}) {
        const int index = bar->FindMenu(title);
        if (index != wxNOT_FOUND && bar->IsEnabledTop(static_cast<size_t>(index)) != enable)
            bar->EnableTop(static_cast<size_t>(index), enable);
    }
}

// Nothing may start another shot while one is in progress: the controls and
// menus that could are locked, the rest of the window (the picture, the
// histogram, the View menu) stays usable while the shot downloads. During a
// bulb exposure timed by the computer the two buttons and the menus stay
// usable, so that a second click ends the exposure. The setting lists are
// not disabled but locked: they refuse a pick (OnSettingChoiceDuringShot),
// which leaves the window's layout alone.
void DisableShotControls(CalvexaWin& window)
{
    const bool bulbOnLiveViewBody =
        window.m_camera && window.m_camera->EvfSupported() && window.m_camera->m_bulbMode;
    if (!bulbOnLiveViewBody) {
        EnableShotMenus(window, false);
        for (int id : {int(ID_RELEASE_BUTTON), int(ID_PREVIEW_BUTTON)}) {
            if (wxWindow* button = window.FindWindow(id))
                button->Enable(false);
        }
    }
    if (wxWindow* check = window.FindWindow(ID_AUTO_BRACKET_CHECKBOX))
        check->Enable(false);
    if (window.m_autoBracketSettingsButton)
        window.m_autoBracketSettingsButton->Enable(false);
    window.m_shotLockedChoices.clear();
    for (wxChoice* choice :
         {window.m_exposureModeChoice, window.m_tvChoice, window.m_avChoice, window.m_exposureCompChoice,
          window.m_flashExpCompChoice, window.m_sizeQualityChoice, window.m_meteringModeChoice,
          window.m_whiteBalanceChoice, window.m_driveModeChoice, window.m_isoChoice,
          window.m_pictureStyleChoice}) {
        if (choice)
            window.m_shotLockedChoices.emplace_back(choice, choice->GetSelection());
    }
}

// The bracketing step of a release: the run's table entry selected and
// written before the shutter fires.
void ApplyBracketShot(CalvexaWin& window)
{
    if (window.m_autoBracketIndex < 0) {
        window.m_autoBracketIndex = 1;
        window.m_sequenceHooks->CalculateAutoBracketValues();
    }
    auto count = [](const wxChoice* choice) { return choice ? static_cast<int>(choice->GetCount()) : 0; };
    BracketSelections selections;
    if (!BracketShotSelections(window.m_autoBracketTable, kAutoBracketTableSize, window.m_autoBracketIndex,
                               count(window.m_tvChoice), count(window.m_avChoice),
                               count(window.m_exposureCompChoice), selections)) {
        // No such shot in the table: the run is over and this is a plain shot.
        window.m_autoBracketIndex = -1;
        SetShotStatus(window, _("Taking picture..."));
        return;
    }
    SetShotStatus(window, wxString::Format(_("Auto-bracket shot %d: Taking picture..."), window.m_autoBracketIndex));
    SelectAndApply(window, window.m_tvChoice, selections.tv, &CalvexaWin::OnTvChoiceSelected);
    SelectAndApply(window, window.m_avChoice, selections.av, &CalvexaWin::OnAvChoiceSelected);
    SelectAndApply(window, window.m_exposureCompChoice, selections.expComp,
                   &CalvexaWin::OnExposureCompChoiceSelected);
}

// Runs the settings refresh that a running download made the refresh skip,
// once that download has ended.
class PendingRefreshTimer : public wxTimer {
public:
    explicit PendingRefreshTimer(CalvexaWin& window) : m_window(window) {}

    void Notify() override
    {
        if (m_window.m_camera && m_window.m_camera->IsDownloading())
            return;
        Stop();
        // A new shot refreshes when it ends; without a camera there is
        // nothing to read.
        if (!m_window.m_camera || m_window.m_busy)
            return;
        m_window.UpdateSettings(0);
        m_window.EnableDisable();
        m_window.PublishSnapshot();
    }

private:
    CalvexaWin& m_window;
};

// Presses the shutter of the shot in progress once more, after a busy
// answer; nothing when the shot has ended meanwhile (the camera went).
class BusyPressTimer : public wxTimer {
public:
    explicit BusyPressTimer(CalvexaWin& window) : m_window(window) {}

    void Notify() override
    {
        if (m_window.m_busy && m_window.m_camera)
            m_window.m_camera->Release(m_window.m_previewInProgress);
    }

private:
    CalvexaWin& m_window;
};

long long SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the end of a shot told where the user looks.
struct ShotEndTold {
    // An open time-lapse dialog took the shot over, and tells of it.
    bool byTimeLapse = false;
    // The kiosk said that the guest's session ended with it.
    bool onKiosk = false;
};

// Which series hears of a shot's end first: a save to the card only steps
// the bracketing run before the time-lapse dialog hears of it, a file the
// other way round.
enum class SeriesOrder { TimeLapseFirst, BracketingFirst };

// Ends the shot in progress with what its files came to (`shot`), whichever
// way it ends: its last file, the wait for its pair's other file, a save to
// the card only. Every series hears of it once, here.
ShotEndTold EndShot(CalvexaWin& w, ShotOutcome shot, SeriesOrder order);

// Ends a shot whose pair's other file has not come once the camera has
// stopped downloading for a while (PairFileWait).
class PairFileTimer : public wxTimer {
public:
    explicit PairFileTimer(CalvexaWin& window) : m_window(window) {}

    void Begin()
    {
        m_wait.Start(SteadyMs());
        Start(kPairFileLookMs);
    }

    void Notify() override
    {
        const bool downloading = m_window.m_camera && m_window.m_camera->IsDownloading();
        if (!m_wait.Over(downloading, SteadyMs()))
            return;
        Stop();
        // The shot ends with what the file that came came to.
        EndShot(m_window, m_window.m_shotOutcome, SeriesOrder::TimeLapseFirst);
    }

private:
    CalvexaWin& m_window;
    PairFileWait m_wait;
};

// Counts a file of the shot in progress: false while the other file of its
// RAW+JPEG pair is still to come, which then ends the shot. A file that no
// shot counts (the camera's own button) ends one as it always has.
bool ShotEndsWithThisFile(CalvexaWin& w)
{
    if (w.m_busy && w.m_shotFilesToCome > 1) {
        --w.m_shotFilesToCome;
        if (!w.m_pairFileTimer)
            w.m_pairFileTimer = std::make_unique<PairFileTimer>(w);
        static_cast<PairFileTimer*>(w.m_pairFileTimer.get())->Begin();
        return false;
    }
    w.m_shotFilesToCome = 0;
    return true;
}

void RefreshSettingsAfterShot(CalvexaWin& window)
{
    if (window.m_camera && window.m_camera->IsDownloading()) {
        // The refresh would be dropped now (the other file of a RAW+JPEG
        // pair is still coming) and the choices would stay disabled.
        if (!window.m_pendingRefreshTimer)
            window.m_pendingRefreshTimer = std::make_unique<PendingRefreshTimer>(window);
        if (!window.m_pendingRefreshTimer->IsRunning())
            window.m_pendingRefreshTimer->Start(kPendingRefreshIntervalMs);
    } else {
        window.UpdateSettings(0);
    }
    window.EnableDisable();
}

// No picture on display any more: the pane shows `text` in its place.
void ClearDisplayedPicture(CalvexaWin& window, const wxString& text)
{
    window.SetDisplayJpeg(nullptr);
    window.m_displayExif = Exif();
    window.m_displayOrientation = 0;
    window.m_currentImage = -1;
    Histogram none;
    window.DisplayBitMap(nullptr, nullptr, none);
    if (window.m_imageView)
        window.m_imageView->SetMessage(text);
}

// After a photo of a photobooth sequence, while the full-screen window's
// live view runs: the camera's live view comes back on, with the user's
// shutter speed after an external-flash shot. Returns the time the camera
// needs to deliver frames again, which the sequence waits for without
// blocking, unless none are wanted until the next print (0).
unsigned ResumeBoothLiveView(CalvexaWin& window, int shotsRemaining)
{
    CCamera* camera = window.m_camera;
    if (!window.m_fullScreenDlg || !window.m_photoboothHooks->FullScreenLiveViewOn() || !camera ||
        !camera->EvfSupported() || window.m_photoboothSuppressEvfAfterFirstShot)
        return 0;
    if (window.m_photoboothExternalFlashMode && window.m_photoboothEnableLiveView)
        RestoreFlashShutterSpeed(window);
    camera->EvfOn(true);
    if (shotsRemaining > 1 || !window.m_photoboothSuppressEvfDuringPrinting)
        return kLiveViewRestartMs;
    return 0;
}

// Ends the photobooth sequence after a failed shot: no further shot fires.
// True when one was running, so that its screen can go back to ready.
bool EndBoothSequence(CalvexaWin& w)
{
    const bool running = w.m_photoboothShotsRemaining > 0;
    w.m_photoboothShotsRemaining = -1;
    return running;
}

// The booth's kiosk is up: what goes wrong is said on its line, not in a box.
bool KioskShown(CalvexaWin& w)
{
    return w.m_fullScreen && w.m_fullScreenDlg && w.PhotoboothMode();
}

ShotEndTold EndShot(CalvexaWin& w, ShotOutcome shot, SeriesOrder order)
{
    ShotEndTold told;
    // No further shot may fire after a lost picture, as after a capture
    // error; a pair of which one file was kept is no lost picture.
    bool boothSequenceAbandoned = false;
    if (!shot.kept) {
        // A bracketing run whose shot was lost with the camera is ended by
        // the camera's shutdown, which follows and says where it stopped.
        if (!shot.withCamera)
            w.m_autoBracketIndex = -1;
        boothSequenceAbandoned = EndBoothSequence(w);
    }
    if (w.m_photoboothShotsRemaining > 0) {
        w.PhotoboothPhotoArrived([&w](int remaining) { return ResumeBoothLiveView(w, remaining); });
    } else if (KioskShown(w) && w.m_numberOfPhotoboothImages == 1 &&
               shot.added) {
        w.m_photoboothHooks->PrintPhotoBoothImages();
    }
    RestoreFlashShutterSpeed(w);
    // Also forgets what the shot came to (`shot` is a copy).
    w.FinishedTakingPhoto();
    if (boothSequenceAbandoned) {
        SaySessionStopped(w, shot.lost, true);
        told.onKiosk = KioskShown(w);
    }
    const bool bracketingGoesOn = !shot.withCamera;
    if (order == SeriesOrder::BracketingFirst && bracketingGoesOn)
        w.m_sequenceHooks->TakeNextAutoBracketShot(shot.caption);
    told.byTimeLapse = w.m_sequenceHooks->TimeLapseFinishedTakingPhoto(shot.lost, shot.onCard);
    if (order == SeriesOrder::TimeLapseFirst && bracketingGoesOn)
        w.m_sequenceHooks->TakeNextAutoBracketShot(shot.caption);
    w.m_liveViewHooks->ShotEnded(shot.end, shot.lost);
    return told;
}
}  // namespace

// ----- release and preview

void CalvexaWin::OnReleaseButtonClick(wxCommandEvent& /*event*/)
{
    // Clicked before a camera just connected has been read: the shot
    // follows once its settings are (unless the camera goes meanwhile).
    if (ReleaseShutter() == ReleaseOutcome::Downloading && m_settingsUnread)
        m_shotAfterRefresh = ID_RELEASE_BUTTON;
}

ReleaseOutcome CalvexaWin::ReleaseShutter()
{
    const ReleaseOutcome may = ShotMayStart(*this);
    if (may != ReleaseOutcome::Started)
        return may;
    const bool flashSwitched = PhotoboothMode() && m_photoboothEnableLiveView && m_photoboothExternalFlashMode;
    if (flashSwitched)
        SwitchToFlashShutterSpeed(*this);
    const ReleaseOutcome locked = ShotSettingsAllowAndLock(*this);
    if (locked != ReleaseOutcome::Started) {
        if (flashSwitched)
            RestoreFlashShutterSpeed(*this);
        return locked;
    }

    m_previewInProgress = false;
    m_busy = true;
    m_shotFilesToCome = ShotFilesToCome(RawPlusJpeg(), m_storeImage, m_enableOnlyDownloadJpegToPC);
    m_lostPictureText.clear();
    m_pairFileLostWithCamera.clear();
    m_bracketingStoppedText.clear();
    m_cameraGoneText.clear();
    // From here the camera's callbacks hold their property events back.
    PublishSnapshot();
    if (m_autoBracket) {
        // The run's settings reach the camera before the shutter fires.
        DisableShotControls(*this);
        ApplyBracketShot(*this);
        // Unticking the box is how a run is ended after the shot under way.
        if (wxWindow* check = FindWindow(ID_AUTO_BRACKET_CHECKBOX); check && m_autoBracketIndex > 0)
            check->Enable(true);
        PublishSnapshot();
        m_releaseTime = time(nullptr);
        m_camera->Release();
        if (m_autoBracketIndex > 0)
            m_sequenceHooks->AutoBracketShotFired();
        return ReleaseOutcome::Started;
    }
    // The shutter fires first: the controls are locked and the status line
    // drawn while the camera works, and nothing of the shot can reach the
    // window before this handler has returned.
    m_releaseTime = time(nullptr);
    m_camera->Release();
    DisableShotControls(*this);
    SetShotStatus(*this, _("Taking picture..."));
    return ReleaseOutcome::Started;
}

void CalvexaWin::OnPreviewButtonClick(wxCommandEvent& /*event*/)
{
    const ReleaseOutcome may = ShotMayStart(*this);
    if (may == ReleaseOutcome::Downloading && m_settingsUnread)
        m_shotAfterRefresh = ID_PREVIEW_BUTTON;
    if (may != ReleaseOutcome::Started || ShotSettingsAllowAndLock(*this) != ReleaseOutcome::Started)
        return;

    m_previewSavedSizeQuality = m_sizeQualityChoice ? m_sizeQualityChoice->GetSelection() : wxNOT_FOUND;
    const bool smallJpeg = PreviewAsSmallJpeg(m_useSmallJpegForPreviews, *m_camera);
    if (smallJpeg) {
        std::vector<uint32_t> codes;
        if (m_sizeQualityChoice) {
            for (unsigned int i = 0; i < m_sizeQualityChoice->GetCount(); ++i)
                codes.push_back(static_cast<uint32_t>(ChoiceItemValue(m_sizeQualityChoice, i)));
        }
        ImageFormat format = SmallJpegFormat(codes);
        CCamera* camera = m_camera;
        if (SmallJpegNeedsFineLarge(*camera)) {
            camera->SetImageFormatAttribute(3, 0);
            format.quality = 3;
        }
        // The choice keeps showing the user's entry; the shot's end writes it back.
        const bool set = TryWithRetries([camera, format] { return camera->SetImageFormatAttribute(format.quality, format.size); },
                                        [](unsigned ms) { wxMilliSleep(ms); });
        if (!set) {
            // A camera that has gone says so with its shutdown, which follows.
            if (!camera->TellIfGone())
                ShowShotMessage(*this, ShotMessage::SmallJpegFailed);
            // The camera may have gone while the message was up.
            if (m_camera)
                m_camera->Unlock();
            return;
        }
    }

    m_previewInProgress = true;
    m_busy = true;
    m_shotFilesToCome = ShotFilesToCome(RawPlusJpeg() && !smallJpeg, m_storeImage, m_enableOnlyDownloadJpegToPC);
    m_lostPictureText.clear();
    m_pairFileLostWithCamera.clear();
    m_bracketingStoppedText.clear();
    m_cameraGoneText.clear();
    PublishSnapshot();
    // As for a release: the shutter first, the controls while the camera works.
    m_releaseTime = time(nullptr);
    m_camera->Preview();
    DisableShotControls(*this);
}

void CalvexaWin::OnCameraAutofocus()
{
    if (!m_evfDialog || !m_liveViewHooks->LiveViewRunning())
        return;
    m_restartLiveViewAfterPreview = true;
    if (m_camera)
        m_camera->EvfOn(false);
    wxCommandEvent empty;
    OnPreviewButtonClick(empty);
}

// ----- the end of a shot

void CalvexaWin::OnSettingChoiceDuringShot(wxCommandEvent& event)
{
    for (const auto& locked : m_shotLockedChoices) {
        if (locked.first != event.GetEventObject())
            continue;
        // Nothing reaches the camera; the list shows the shot's entry again.
        if (locked.second < static_cast<int>(locked.first->GetCount()))
            locked.first->SetSelection(locked.second);
        return;
    }
    event.Skip();
}

void CalvexaWin::FinishedTakingPhoto()
{
    // The next shot has its own presses, and none of this one's is left to
    // come (the camera may have gone during the pause).
    m_busyPresses = 0;
    if (m_busyPressTimer)
        m_busyPressTimer->Stop();
    // Whatever file of it is still to come ends nothing more.
    m_shotFilesToCome = 0;
    m_shotOutcome = ShotOutcome();
    if (m_pairFileTimer)
        m_pairFileTimer->Stop();
    Enable(true);
    m_shotLockedChoices.clear();
    EnableShotMenus(*this, true);
    // Release and Preview come back through EnableDisable at the settings
    // refresh below, which keeps them disabled while a movie records.
    if (m_busy) {
        m_busy = false;
        if (m_camera)
            m_camera->Unlock();
    }
    // Also when no shot was in progress: the camera's own UI must not stay locked.
    if (m_camera && m_camera->m_cameraRef)
        EdsSendStatusCommand(m_camera->m_cameraRef, kEdsCameraStatusCommand_UIUnLock, 0);
    PublishSnapshot();

    RefreshSettingsAfterShot(*this);

    if (m_previewInProgress) {
        if (m_sizeQualityChoice && m_previewSavedSizeQuality >= 0 &&
            m_previewSavedSizeQuality < static_cast<int>(m_sizeQualityChoice->GetCount())) {
            m_sizeQualityChoice->SetSelection(m_previewSavedSizeQuality);
            wxCommandEvent empty;
            OnSizeQualityChoiceSelected(empty);
        }
        // A preview always goes to the computer; the user's target comes back.
        if (m_camera)
            m_camera->StoreOnCF(m_storeImage);
        m_previewInProgress = false;
        if (m_evfDialog && m_restartLiveViewAfterPreview) {
            if (m_camera)
                m_camera->EvfOn(true);
            m_restartLiveViewAfterPreview = false;
        }
    }
    PublishSnapshot();
}

void CalvexaWin::OnDisplayImageEvent(CDisplayImageEvent& event)
{
    const bool hasBytes = event.m_buffer && !event.m_buffer->empty();
    const ShotCaption caption =
        DecideShotCaption(hasBytes, m_previewInProgress, event.m_errorText, event.m_exif.m_pathname, m_storeImage);
    // The first file of a RAW+JPEG pair is shown, listed and said like any,
    // but the shot (and with it every series) ends with the pair's other
    // file, whichever the body sends first, with what both came to: a pair
    // of which one file was kept is no lost picture.
    const bool shotEnds = ShotEndsWithThisFile(*this);
    AddShotFile(m_shotOutcome, caption, hasBytes, event.m_cameraGone);
    // A picture, or a pair's file, lost with the camera is this going's
    // words: what an earlier going left on the kiosk's line goes before they
    // come.
    if (event.m_cameraGone && (caption.failed || !hasBytes))
        ReplaceGoingOnKiosk(m_cameraSession);
    // The guest's session ends with this file, which says why.
    const bool sessionEnds = shotEnds && !m_shotOutcome.kept && m_photoboothShotsRemaining > 0;

    if (hasBytes) {
        // The event's bytes are kept as they are, not copied.
        SetDisplayJpeg(event.m_buffer);
        m_displayExif = event.m_exif;
        if (caption.addToList) {
            m_images.Add(CEosImage(m_displayExif.m_pathname, m_displayExif));
            m_currentImage = static_cast<int>(m_images.Count()) - 1;
        } else {
            m_currentImage = -1;
        }
        SetShotStatus(*this, ShotStatusText(caption.text, m_displayExif.GetExposureSummary()));
        m_displayOrientation = m_displayExif.m_orientation;
    } else {
        SetShotStatus(*this, caption.text);
        // A failed download: the picture before it goes, so that nobody takes
        // it for this shot, and the pane says why there is none. When the
        // other file of its pair came over, that picture is this shot's and
        // stays.
        if (caption.failed)
            ClearDisplayedPicture(*this, caption.text);
    }
    // The file of a RAW+JPEG pair that did not come because the camera went,
    // the picture kept in the other: its words name both and tell the
    // camera's going, which says nothing more of its own.
    const bool pairFileLostWithCamera = event.m_cameraGone && !hasBytes && !caption.failed;
    // A lost picture, or file, stays said through the camera's going and
    // coming back.
    m_lostPictureText = caption.failed || pairFileLostWithCamera ? caption.text : wxString();
    m_lostPictureSession = m_cameraSession;
    m_pairFileLostWithCamera = pairFileLostWithCamera ? caption.text : wxString();

    // Outside a guest's session the kiosk shows each picture as it comes; a
    // one-image booth prints at the shot's end instead.
    if ((m_photoboothShotsRemaining <= 0 || sessionEnds) && m_fullScreen && m_fullScreenDlg && hasBytes &&
        !(PhotoboothMode() && m_numberOfPhotoboothImages == 1))
        m_photoboothHooks->DisplayJpeg();

    // The picture made while the file was written goes on screen before the
    // settings refresh of the shot's end.
    const bool shown = hasBytes && ShowPreparedPreview(event.m_prepared.get());
    if (shown && m_imageView)
        m_imageView->Update();

    // What went wrong is said once on stderr and once where the user looks:
    // the status line and pane here, the kiosk's line in a booth (which
    // writes stderr itself), a box otherwise for a picture kept on screen
    // only. A picture written elsewhere is told by the status line and pane.
    // A session that ends with this file is said by the shot's end.
    const wxString trouble = caption.failed ? caption.text : event.m_errorText;
    const bool kiosk = KioskShown(*this);
    bool toldOnKiosk = false;
    if (sessionEnds) {
        // Said with the session's end below.
    } else if (caption.failed && kiosk) {
        m_photoboothHooks->ShowFailure(caption.text);
        toldOnKiosk = true;
    } else if (pairFileLostWithCamera && kiosk) {
        // Said on the kiosk's line once the shot has ended.
    } else if (!trouble.empty()) {
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(trouble.utf8_str()));
    }
    // An open time-lapse dialog tells of every file of its own shot when
    // that shot ends.
    bool toldByTimeLapse = false;
    if (shotEnds) {
        const ShotEndTold told = EndShot(*this, m_shotOutcome, SeriesOrder::TimeLapseFirst);
        toldByTimeLapse = told.byTimeLapse;
        toldOnKiosk = toldOnKiosk || told.onKiosk;
    } else {
        toldByTimeLapse = m_sequenceHooks->TimeLapseShotUnderWay();
    }
    // A guest's session that goes on after the pair's kept picture is stopped
    // by the camera's shutdown, which gives these words as why; else the
    // kiosk's line says them now.
    if (pairFileLostWithCamera && kiosk && m_photoboothShotsRemaining <= 0) {
        m_photoboothHooks->ShowFailure(caption.text);
        toldOnKiosk = true;
    }
    // The lost picture's words say that the camera went: on the kiosk's line
    // they are all that is said of it, and with Auto Reconnect on its
    // shutdown says no more.
    if (event.m_cameraGone && (caption.failed || pairFileLostWithCamera)) {
        m_goingSaidByPicture = m_cameraSession;
        if (toldOnKiosk) {
            m_goingSaidOnKiosk = m_cameraSession;
            // On the kiosk's line as the lost picture, or as the session it
            // stopped.
            m_goingOnKiosk.push_back(caption.text);
            m_goingOnKiosk.push_back(SessionStoppedText(caption.text));
        }
    }
    if (hasBytes) {
        if (!shown)
            SizePreview();
        if (!caption.paneText.empty() && m_imageView)
            m_imageView->SetMessage(caption.paneText);
        m_reviewHooks->UpdateImagePreview(m_displayJpeg, m_displayJpegSize, m_displayOrientation);
    } else if (caption.failed) {
        m_reviewHooks->UpdateImagePreview(nullptr, 0, 0);
    }
    // Once the shot has ended and the picture is shown behind it; the kiosk
    // or the time-lapse dialog has said it already.
    if (!caption.boxText.empty() && !toldOnKiosk && !toldByTimeLapse)
        ReportError(caption.boxText, wxOK | wxICON_ERROR, 0);
}

void CalvexaWin::OnJobStatusEvent(wxCommandEvent& event)
{
    // Only the card-only notice of a new file; the state callback's job
    // status carries no client data.
    if (event.GetInt() != 0 || !event.GetClientData() || m_storeImage != 2 || m_previewInProgress)
        return;
    const wxString text = _("Image stored on memory card");
    SetShotStatus(*this, text);
    ShotOutcome shot;
    shot.caption = text;
    shot.kept = true;
    shot.onCard = true;
    EndShot(*this, shot, SeriesOrder::BracketingFirst);
}

void CalvexaWin::OnHWErrorEvent(wxCommandEvent& event)
{
    const int code = event.GetInt();
    if (m_photoboothShotsRemaining > 0) {
        // A camera busy for a moment, or one that reported a failed shot of
        // its own, gets another press from the sequence's timer shortly;
        // the guest's session goes on.
        BoothSequence& sequence = BoothSequenceOf(*this);
        const bool again = IsBusyAnswer(code) ? sequence.RetryBusyShot()
                                              : event.GetExtraLong() == kCameraReportedError && sequence.RetryFailedShot();
        if (again) {
            RestoreFlashShutterSpeed(*this);
            FinishedTakingPhoto();
            return;
        }
    }
    // A camera busy for a moment costs no picture: the shot stays in
    // progress and its shutter is pressed again a second later, as the
    // booth's sequence does for its own shots.
    if (IsBusyAnswer(code) && m_photoboothShotsRemaining <= 0 && m_busy && m_camera &&
        m_busyPresses < kBusyShutterRetries) {
        ++m_busyPresses;
        if (!m_busyPressTimer)
            m_busyPressTimer = std::make_unique<BusyPressTimer>(*this);
        m_busyPressTimer->StartOnce(kBusyPressAgainMs);
        return;
    }
    m_autoBracketIndex = -1;
    const bool boothSequenceAbandoned = EndBoothSequence(*this);
    RestoreFlashShutterSpeed(*this);
    FinishedTakingPhoto();
    const bool afCodeOneBody = m_camera && (m_camera->m_is5D || m_camera->m_is20D);
    const CaptureErrorReport report = DescribeCaptureError(code, afCodeOneBody);
    // Why the shot failed, in the words the box or the status line uses.
    const wxString reason = !report.boxText.empty() ? report.boxText : report.statusText;
    if (boothSequenceAbandoned)
        SaySessionStopped(*this, reason, true);
    // The status line says that the shot did not happen, also when an open
    // time-lapse dialog answers the error itself (it said "Taking
    // picture..." for good).
    SetShotStatus(*this, report.statusText);
    if (m_sequenceHooks->TimeLapseHWError(event))
        return;

    if (!report.boxText.empty())
        ReportError(report.boxText, wxOK | wxICON_ERROR, 0);
    m_liveViewHooks->ShotEnded(ShotEnd::NotTaken, reason);
}

void CalvexaWin::OnUpdateSettingsEvent(wxCommandEvent& event)
{
    // Also during a shot or a download, which drop the settings refresh.
    const bool record = event.GetInt() == static_cast<int>(kEdsPropID_Record);
    if (record)
        m_liveViewHooks->RecordingChanged();
    UpdateSettings(event.GetInt());
    if (record)
        EnableDisable();
}

// ----- download filters

bool CalvexaWin::RawPlusJpeg()
{
    if (!wxThread::IsMain())
        return Snapshot().rawPlusJpeg;
    if (!m_sizeQualityChoice)
        return false;
    const int selection = m_sizeQualityChoice->GetSelection();
    return selection != wxNOT_FOUND && IsRawPlusJpegLabel(m_sizeQualityChoice->GetString(selection));
}

bool CalvexaWin::SaveToCameraOnly()
{
    return ::SaveToCameraOnly(Snapshot());
}

bool CalvexaWin::IgnoreImage(const wxString& name)
{
    return ::IgnoreImage(Snapshot(), name);
}
