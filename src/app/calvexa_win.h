// The main window: owner of the settings, the camera session and the image
// list; menus, the control column, the image view and the event routing.
#pragma once

#include "app/calvexa_ids.h"
#include "app/main_window_rules.h"
#include "app/settings.h"
#include "camera/camera_host.h"
#include "camera/download_leftovers.h"
#include "capture/main_hooks.h"
#include "capture/pseudo_entries.h"
#include "capture/shot_completion.h"
#include "capture/refresh_queue.h"
#include "imaging/exif.h"
#include "imaging/histogram.h"
#include "printing/pages_left_waiting.h"
#include "review/eos_image.h"
#include "review/preview_render.h"

#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class BoothSequence;
class CCamera;
class CDisplayImageEvent;
class CEvfDialog;
class CFullScreenDlg;
class CImagePreviewDlg;
class CTimeLapseDlg;
class MyBitmapStatic;

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDialog;
class wxGauge;
class wxMenu;
class wxStaticText;
class wxScrolledWindow;
class wxStatusBar;
class wxTextCtrl;

// How a release went (photobooth/shot_sequence.h).
enum class ReleaseOutcome;

// Frame services, the control layout and the routing live in src/app. The
// bodies of the handlers that other areas own live in that area's folder,
// in a file named for what it holds (each is named below), so an area fills
// its handlers without touching the frame or its event table.
class CalvexaWin : public wxFrame, public CalvexaSettings, public CameraHost {
    wxDECLARE_CLASS(CalvexaWin);
    wxDECLARE_EVENT_TABLE();

public:
    CalvexaWin();
    CalvexaWin(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
               const wxSize& size, long style);
    ~CalvexaWin() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

    // Sets every run-time member, reads the preferences, initialises the
    // camera SDK, makes the print data and starts the window timer. Runs
    // once, from the constructor.
    void Init();
    // Menu bar, control column, image view, histogram, status bar, the
    // run-time connections and the accelerators. Runs once, from Create.
    void CreateControls();

    // ----- frame services (src/app)
    // Title "Calvexa for Mac" [" - " text]; with status, the text also goes
    // to status field 0.
    void SetTitleAndStatus(const wxString& text, bool status);
    // A message box captioned "Calvexa for Mac" over m_messageParent; while
    // the full-screen window is shown, no box: the kiosk's failure line says
    // it (nothing in the viewer) and the answer is 0. While m_heldReport is
    // set, nothing is said and the answer is 0. The third argument is
    // ignored.
    int ReportError(wxString message, int style, int unused);
    // Publishes the settings that other threads read (Snapshot). GUI thread;
    // call after changing any of them.
    void PublishSnapshot();
    // Writes the preferences file now (the window's rectangles as they are),
    // as exit does; a failure is shown in a box, once a run: the next saves
    // try again silently. Nothing is written when the file could not be
    // read at start-up or cannot be kept (the user was told then). True when
    // the file was written.
    bool SavePreferences();
    wxString GetComment() const { return m_commentText; }

    // ----- CameraHost
    void PostCameraEvent(wxEvent* event) override;
    HostSnapshot Snapshot() const override;
    wxWindow* DialogParent() const override;
    // Renders the pane's picture of a new image with the pane's size and
    // view options as last published (review/preview_pane.cpp).
    std::shared_ptr<PreparedDisplay> PrepareDisplay(const unsigned char* data, size_t size,
                                                    int orientation) override;

    // ----- handlers of src/app (app/calvexa_win*.cpp, app/main_help_prefs.cpp)
    void OnExitClick(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPreferencesClick(wxCommandEvent& event);
    void OnHelpContentsMenuitemClick(wxCommandEvent& event);
    void OnHelpWebsiteMenuitemClick(wxCommandEvent& event);
    void OnAboutClick(wxCommandEvent& event);
    // The comment field's text: kept for the downloads (GetComment).
    void OnCommentTextctrlTextUpdated(wxCommandEvent& event);
    // Movie commands of the camera session
    void OnDownloadMoviesMenuClick(wxCommandEvent& event);
    void OnDownloadMoviesMenuUpdate(wxUpdateUIEvent& event);
    void OnDownloadMovieMenuClick(wxCommandEvent& event);
    void OnPlayMovieMenuClick(wxCommandEvent& event);
    // Lets go of m_camera (null afterwards; camera/movie_menu_handlers.cpp).
    // While the camera's movie download dialog is up its worker still uses
    // it: the download is asked to stop, and the movie command that opened
    // the dialog deletes the camera once the dialog has ended. Whatever
    // drops the session (camera shutdown, disconnect) goes through here.
    void DisposeCamera();

    // ----- capture (capture/connection.cpp, capture/settings_refresh.cpp,
    // capture/settings_dialog_commands.cpp, capture/camera_menu_commands.cpp)
    void OnStartupEvent(wxCommandEvent& event);
    // Opens a session with the attached camera into m_camera (null when that
    // fails) and shows the outcome in the title and status line.
    void Connect();
    // Once the settings refresh that a connection began has been read: a
    // first EOS 5D whose size and quality came back without a selection is
    // in Print/PTP mode, which is said (capture/connection.cpp).
    void SayPtpModeIfDue();
    // "Camera is not connected. Do you wish to reconnect?" for a command that
    // needs the camera; a yes connects, and a camera still missing is said.
    // A camera that Auto Reconnect brings back meanwhile closes the question
    // unanswered (capture/connection.cpp).
    void OfferReconnect();
    void OnUpdateSettingsEvent(wxCommandEvent& event);
    // Brings the title, the status lines and the setting choices in line with
    // the camera (capture/settings_refresh.cpp): id is the property that
    // changed, 0 or 0xFFFF for everything. Does nothing without a camera,
    // during a shot or while a download runs. What a slice of
    // m_refreshSliceMs does not read is read in further slices between the
    // window's events (m_refreshQueue); a shot or a download under way holds
    // them until it ends.
    void UpdateSettings(int id);
    // Asks for what UpdateSettings left for later while the booth's kiosk
    // covered the window, once the window is seen again; a shot or a
    // download under way refreshes everything itself when it ends.
    void RefreshDeferredSettings();
    // Reads the next slice of the settings refresh (capture/settings_refresh.cpp).
    void RunRefreshSlice();
    // Part of the settings refresh is still to be read from the camera.
    bool SettingsRefreshRunning() const { return m_refreshQueue.Pending(); }
    void OnDownloadProgressEvent(wxCommandEvent& event);
    void OnDisplayImageEvent(CDisplayImageEvent& event);
    void OnCameraShutdownEvent(wxCommandEvent& event);
    // The camera went away (137 card door opened, 138 dial changed, else
    // connection lost): says so unless auto-reconnect is on, closes live
    // view, ends the session and shows "Not connected" (capture/connection.cpp).
    void CameraShutdown(int reason);
    // Ends the session that m_camera holds, if any (null afterwards); its
    // shutdown events still on their way change nothing.
    void EndCameraSession();
    void OnBulbTimeEvent(wxCommandEvent& event);
    void OnJobStatusEvent(wxCommandEvent& event);
    void OnHWErrorEvent(wxCommandEvent& event);
    void OnReleaseButtonClick(wxCommandEvent& event);
    // Fires the shutter as the Release button does, refusals and their
    // messages included, and says whether the shot started
    // (capture/release_preview_and_shot_completion.cpp).
    ReleaseOutcome ReleaseShutter();
    void OnPreviewButtonClick(wxCommandEvent& event);
    // Ahead of the lists' own handlers: refuses a pick in a list a shot has locked.
    void OnSettingChoiceDuringShot(wxCommandEvent& event);
    void OnTvChoiceSelected(wxCommandEvent& event);
    void OnAvChoiceSelected(wxCommandEvent& event);
    void OnExposureModeChoiceSelected(wxCommandEvent& event);
    void OnIsoChoiceSelected(wxCommandEvent& event);
    void OnExposureCompChoiceSelected(wxCommandEvent& event);
    void OnFlashExpCompChoiceSelected(wxCommandEvent& event);
    void OnSizeQualityChoiceSelected(wxCommandEvent& event);
    void OnWhiteBalanceChoiceSelected(wxCommandEvent& event);
    void OnColorTempChoiceSelected(wxCommandEvent& event);
    void OnMeteringModeChoiceSelected(wxCommandEvent& event);
    void OnDriveModeChoiceSelected(wxCommandEvent& event);
    void OnAfModeChoiceSelected(wxCommandEvent& event);
    void OnPictureStyleChoiceSelected(wxCommandEvent& event);
    void OnMainviewToggleLcdDisplay(wxCommandEvent& event);
    void OnMouse(wxMouseEvent& event);
    // Sends one shutter-button state (0 off, 1 half, 3 full, 0x10001 and
    // 0x10003 the same without autofocus) and labels the press-and-hold
    // button; a full press during a computer-timed bulb ends the exposure
    // instead. False when refused or failed (capture/shutter_button_and_bulb_timer.cpp).
    bool Shutter(unsigned long state);
    void OnImageSettingsMenuClick(wxCommandEvent& event);
    void OnImageSettingsMenuUpdate(wxUpdateUIEvent& event);
    void OnOwnerStringMenuClick(wxCommandEvent& event);
    void OnOwnerStringMenuUpdate(wxUpdateUIEvent& event);
    void OnSaveToPcMenuClick(wxCommandEvent& event);
    void OnSaveToPcMenuUpdate(wxUpdateUIEvent& event);
    void OnSaveToCameraPcMenuClick(wxCommandEvent& event);
    void OnSaveToCameraPcMenuUpdate(wxUpdateUIEvent& event);
    void OnSaveToCameraMenuClick(wxCommandEvent& event);
    void OnSaveToCameraMenuUpdate(wxUpdateUIEvent& event);
    void OnFormatMenuClick(wxCommandEvent& event);
    void OnFormatMenuUpdate(wxUpdateUIEvent& event);
    void OnTimeLapseMenuClick(wxCommandEvent& event);
    void OnMluMenuClick(wxCommandEvent& event);
    void OnMluMenuUpdate(wxUpdateUIEvent& event);
    void OnMenuConnectClick(wxCommandEvent& event);
    void OnMenuConnectUpdate(wxUpdateUIEvent& event);
    void OnAutoReconnectMenuClick(wxCommandEvent& event);
    void OnAutoReconnectMenuUpdate(wxUpdateUIEvent& event);
    // True when the size/quality choice shows a RAW+JPEG entry. Off the GUI
    // thread it answers from the snapshot.
    bool RawPlusJpeg();
    // ----- shots (capture/release_preview_and_shot_completion.cpp)
    // From the live-view window: a preview with live view off, so that the
    // camera focuses by itself; live view comes back when the shot ends.
    void OnCameraAutofocus();
    // Ends a shot: window and buttons enabled, busy cleared, camera unlocked,
    // settings refreshed, a preview's size/quality and save target restored.
    void FinishedTakingPhoto();
    // Download filters, asked on the SDK's callback thread: they read the
    // snapshot only.
    bool SaveToCameraOnly();
    bool IgnoreImage(const wxString& name);
    // Enables the capture controls as a whole from the connection, the body
    // and the image list (capture/controls_enabling.cpp); the settings
    // refresh decides the exposure choices.
    void EnableDisable();
    // Makes the control column's scrolled area follow the controls shown in
    // it (their natural heights) and its width follow their widths. The
    // window itself keeps its size. Layout calls it first, so a caller that
    // shows, hides or relabels a control and then lays out needs nothing else.
    void FitControlColumn();
    // The column is fitted before the frame is laid out (see FitControlColumn).
    bool Layout() override;

    // ----- image review (review/preview_pane_render.cpp, review/preview_pane.cpp,
    // review/view_menu_and_browsing.cpp)
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRenameMenuClick(wxCommandEvent& event);
    void OnRenameMenuUpdate(wxUpdateUIEvent& event);
    void OnDeleteMenuClick(wxCommandEvent& event);
    void OnDeleteMenuUpdate(wxUpdateUIEvent& event);
    void OnMenuGridSettingsClick(wxCommandEvent& event);
    void OnMenuDisplayGridClick(wxCommandEvent& event);
    void OnMenuDisplayGridUpdate(wxUpdateUIEvent& event);
    void OnMenuHighlightSettingsClick(wxCommandEvent& event);
    void OnMenuFlashingHighlightsClick(wxCommandEvent& event);
    void OnMenuFlashingHighlightsUpdate(wxUpdateUIEvent& event);
    void OnMenuFocusPointsClick(wxCommandEvent& event);
    void OnMenuFocusPointsUpdate(wxUpdateUIEvent& event);
    void OnMenuFullScreenClick(wxCommandEvent& event);
    void OnMenuFullScreenUpdate(wxUpdateUIEvent& event);
    void OnMenuBwClick(wxCommandEvent& event);
    void OnMenuBwUpdate(wxUpdateUIEvent& event);
    void OnMenuSharpeningSettingsClick(wxCommandEvent& event);
    void OnMenuSharpeningClick(wxCommandEvent& event);
    void OnMenuSharpeningUpdate(wxUpdateUIEvent& event);
    void OnMenuViewImageClick(wxCommandEvent& event);
    void OnMenuLandscapeClick(wxCommandEvent& event);
    void OnMenuLandscapeUpdate(wxUpdateUIEvent& event);
    void OnMenuPortrait90ccwClick(wxCommandEvent& event);
    void OnMenuPortrait90ccwUpdate(wxUpdateUIEvent& event);
    void OnMenuPortrait90cwClick(wxCommandEvent& event);
    void OnMenuPortrait90cwUpdate(wxUpdateUIEvent& event);
    void OnMenuInvertedClick(wxCommandEvent& event);
    void OnMenuInvertedUpdate(wxUpdateUIEvent& event);
    void OnMenuUseOrientationSensorClick(wxCommandEvent& event);
    void OnMenuUseOrientationSensorUpdate(wxUpdateUIEvent& event);
    void OnPrevImageButtonClick(wxCommandEvent& event);
    void OnNextImageButtonClick(wxCommandEvent& event);
    // Shows entry `position` of m_images (clamped to the list) in the pane,
    // the full-screen viewer and the shown image preview window, or clears
    // them when the list is empty. An entry whose file cannot be read is
    // named in status field 0 and passed over for the next readable one, on
    // in `step`'s direction (-1 towards the first entry) and then back the
    // other way. When none can be read the displayed picture stays, unless
    // `pictureGone` says its entry was just removed: then the view is
    // cleared. The picture shown and m_currentImage always agree.
    void DisplayImage(int position, int step = 1, bool pictureGone = false);
    // Takes entry `index` of m_images out of the list, whose file is gone:
    // the entry before it is shown when it was on display.
    void ForgetImage(size_t index);
    // The line the full-screen viewer paints over the picture.
    wxString GetCaption();
    void OnRedButtonClick(wxCommandEvent& event);
    void OnGreenButtonClick(wxCommandEvent& event);
    void OnBlueButtonClick(wxCommandEvent& event);
    void OnIntensityButtonClick(wxCommandEvent& event);
    // Draws m_histogram into the histogram view.
    void RedrawHistogram();
    // Renders the displayed picture at the image view's new size; OnSize
    // calls it after laying the frame out. Decodes nothing when neither the
    // bytes, the pane's size nor a view option changed since the last render.
    void SizePreview();
    // ----- the pane's picture made off the GUI thread (review/preview_pane.cpp)
    // Makes `bytes` the displayed image (m_displayJpeg points into them); null
    // for none. The one way to replace the displayed bytes.
    void SetDisplayJpeg(std::shared_ptr<const std::vector<unsigned char>> bytes);
    // Installs a picture that PrepareDisplay made for the displayed bytes, when
    // it was made with the pane's current size and options and the pane shows
    // the image now. False when it was not installed: SizePreview renders.
    bool ShowPreparedPreview(const PreparedDisplay* prepared);
    // Publishes the pane's size and view options for PrepareDisplay; SizePreview
    // calls it.
    void PublishPaneRequest();
    // Creates the hidden image preview window (m_imagePreviewDlg); Create,
    // once the frame has its native window.
    void CreateImagePreviewWindow();
    // Renders the displayed image to fit width x height with the display
    // settings and fills histogram. The caller owns the result; null when
    // there is nothing to show or decoding failed (reported once per image).
    // With warning given, *warning receives a caller-owned copy with the
    // highlight and shadow marks whenever a picture is made. window is not
    // used; greyscale adds to m_bwMode.
    wxBitmap* GetPreview(wxWindow* window, int width, int height, Histogram& histogram,
                         wxBitmap** warning, bool greyscale);
    // What the pane and the full-screen viewer say in the picture's place
    // when GetPreview gave no picture of the displayed bytes: that they
    // declare too many pixels, are damaged, or are no JPEG image. "" without
    // displayed bytes.
    wxString PictureFailureText() const;
    // The view options GetPreview renders with for a width x height box,
    // without the warning copy, for a render made elsewhere.
    PreviewOptions DisplayOptions(int width, int height, bool greyscale);
    // Installs a picture pair (either may be null) and its histogram. Takes
    // over both bitmaps; the old ones are deleted after the pane has let go
    // of them.
    void DisplayBitMap(wxBitmap* preview, wxBitmap* warning, Histogram& histogram);
    // One step of the flashing warnings, for the main timer's every 8th
    // tick: the pane swaps between m_previewBitmap and m_blinkBitmap, or
    // goes back to m_previewBitmap when flashing is off or there is no copy.
    void BlinkPreview();

    // ----- the main timer (app/main_timer.cpp): keep-alive, flashing preview,
    // reconnection, then the two photobooth duties below
    void OnTimer(wxTimerEvent& event);

    // ----- photobooth (photobooth/booth_commands.cpp)
    // The timer's print hand-off (photobooth/print_handoff.cpp): confirms,
    // saves and prints a page the print thread finished, then frees it.
    void TimerPrintHandOff();
    // The timer's photobooth sequence step: countdown, release, photo display.
    void TimerShotSequence();
    // A photo of a running sequence arrived (m_photoboothShotsRemaining > 0):
    // it is shown for the display time, live view resumes through
    // `resumeLiveView` (given the shots remaining with this one; it returns
    // the milliseconds the sequence waits for live view, without blocking),
    // the shot is counted and the next one timed; after the last, the page is
    // printed.
    void PhotoboothPhotoArrived(const std::function<unsigned(int shotsRemaining)>& resumeLiveView);
    // True while the full-screen window runs in its photobooth role.
    bool PhotoboothMode();
    // The photobooth folder as a path: "~" and variables of the setting
    // expanded. Screens, copies and profiles are read from it.
    wxString PhotoboothFolder() const;
    // Applies photobooth profile slot n (1 to 8) to the running settings and
    // the full-screen window; any other n changes nothing.
    void PhotoboothProfile(int n);
    // Loads the profile file at path into the running settings and brings
    // the full-screen window in line (photobooth_settings/profile_live_load.cpp);
    // nothing while a shot or sequence runs or outside photobooth mode.
    void PhotoboothLoadSettings(const wxString& path);
    void OnPhotoboothSetupMenuClick(wxCommandEvent& event);
    void OnPhotoboothShotClick(wxCommandEvent& event);
    void OnFullscreenPhotoboothModeClick(wxCommandEvent& event);
    // The printer and the paper of g_printData (printing/print_setup_commands.cpp).
    void OnPrintSetupMenuClick(wxCommandEvent& event);
    void OnPageSetupMenuClick(wxCommandEvent& event);
    // Starts composing the print page of the last N photos on a worker
    // (photobooth/print_job.cpp); the page reaches the timer's
    // hand-off through g_photoboothPrintSlot.
    void PrintPhotoBoothImages();
    // Prints the last N photos again, when no shot and no sequence runs.
    void ReprintPhotoboothPhotos();
    // Keys the image against the background picture with the green-screen
    // settings as they are at the call (photobooth/greenscreen_stills.cpp).
    // The print worker keys with its own copy of the settings instead.
    void GreenscreenImage(wxImage& image, const wxString& backgroundPath);
    // Draws the overlay, stretched to the image's size, over the image.
    void AddOverlay(wxImage& image, const wxImage& overlay);

    // ----- live view (liveview/live_view_command.cpp)
    void OnMenuLiveViewClick(wxCommandEvent& event);
    void OnMenuLiveViewUpdate(wxUpdateUIEvent& event);
    // Creates the hidden live-view window (m_evfDialog) and makes it the live
    // view hooks; Create, once the frame has its native window.
    void CreateLiveViewWindow();

    // ----- time lapse and bracketing (sequences/bracketing_commands.cpp)
    void OnAutoBracketCheckboxClick(wxCommandEvent& event);
    void OnAutoBracketSettingsButtonClick(wxCommandEvent& event);
    // Makes the window's own time-lapse and bracketing answers its sequence
    // hooks; Create.
    void InstallSequenceHooks();

    // ----- photobooth setup wizard (wizard/wizard_command.cpp)
    void OnPhotoboothSetupWizardMenuitemClick(wxCommandEvent& event);

    // ----- controls; the toolkit owns them, these pointers do not
    wxButton* m_autoBracketSettingsButton;
    wxStaticText* m_statusText;
    wxGauge* m_progressGauge;
    wxStaticText* m_aeLockButtonText;
    wxStaticText* m_mirrorLockupStatusText;
    wxChoice* m_tvChoice;
    wxChoice* m_avChoice;
    wxStaticText* m_exposureModeLabel;
    wxChoice* m_exposureModeChoice;
    wxStaticText* m_exposureModeText;
    wxChoice* m_isoChoice;
    wxChoice* m_exposureCompChoice;
    wxChoice* m_flashExpCompChoice;
    wxChoice* m_sizeQualityChoice;
    wxChoice* m_whiteBalanceChoice;
    wxChoice* m_colorTempChoice;
    wxChoice* m_meteringModeChoice;
    wxChoice* m_driveModeChoice;
    wxChoice* m_afModeChoice;
    wxChoice* m_pictureStyleChoice;
    wxTextCtrl* m_commentTextctrl;
    wxButton* m_prevImageButton;
    wxButton* m_nextImageButton;
    MyBitmapStatic* m_histogramBitmap;
    wxButton* m_shutterReleaseButton;
    MyBitmapStatic* m_imageView;
    wxStatusBar* m_statusBar;
    // The window that holds the control column and scrolls it vertically when
    // the frame is too low for it; the column's controls are its children.
    wxScrolledWindow* m_controlColumn = nullptr;

    // ----- run-time state (GUI thread)
    CCamera* m_camera;
    bool m_connecting;
    bool m_busy;
    // The setting lists a shot has locked, each with the entry it shows. The
    // lists stay enabled during a shot (toggling them makes the toolkit
    // measure every entry of every list again, twice a shot); a pick in one
    // is refused and the entry put back. Empty when no shot holds them.
    std::vector<std::pair<wxChoice*, int>> m_shotLockedChoices;
    // Files of the shot in progress still to reach the window (ShotFilesToCome
    // at its release): the shot ends with the last of them. 0 when no shot
    // counts them (capture/release_preview_and_shot_completion.cpp).
    int m_shotFilesToCome = 0;
    // Ends the shot whose pair's other file has not come once the camera has
    // stopped downloading, with what the file that came came to.
    std::unique_ptr<wxTimer> m_pairFileTimer;
    // What the files of the shot in progress have come to so far; the series
    // hear of it when the shot ends.
    ShotOutcome m_shotOutcome;
    bool m_previewInProgress;
    int m_previewSavedSizeQuality;
    bool m_restartLiveViewAfterPreview;
    wxWindow* m_messageParent;
    wxBitmap* m_previewBitmap;
    wxBitmap* m_blinkBitmap;
    // The displayed image's bytes, owned by m_displayBytes (SetDisplayJpeg).
    const unsigned char* m_displayJpeg;
    unsigned long m_displayJpegSize;
    std::shared_ptr<const std::vector<unsigned char>> m_displayBytes;
    // Numbers the displayed images, for PreviewKey.
    std::uint64_t m_displayBytesId = 0;
    // What the pane's picture was made from; invalid after DisplayBitMap
    // installed a picture that SizePreview did not make.
    PreviewKey m_previewKey;
    bool m_previewKeyValid = false;
    int m_displayOrientation;
    Exif m_displayExif;
    // The plain picture as an image, for the colour readout: made at the
    // first mouse move over a new picture, dropped by DisplayBitMap.
    wxImage m_previewImage;
    // The displayed bytes whose decoding failed and was reported.
    JpegFailureMemo m_previewFailure;
    // The decoder's warning for the picture on display when it was cut short.
    wxString m_previewCutShort;
    CEvfDialog* m_evfDialog;
    CFullScreenDlg* m_fullScreenDlg;
    CTimeLapseDlg* m_timeLapseDlg;
    CImagePreviewDlg* m_imagePreviewDlg;
    bool m_fullScreen;
    int m_photoboothShotsRemaining;
    // Print jobs started and not yet ended (a reprint can start a second
    // one); the shot sequence does not start while it is above 0.
    int m_photoboothPrinting;
    int m_photoboothSavedTv;
    time_t m_photoboothNextShotTime;
    // Read by the print worker while it waits for the last photo's display.
    std::atomic<int> m_photoboothDisplayCountdown;
    int m_autoBracketIndex;
    int m_movieSize;
    int m_shutterState;
    int m_exposureStepsPerStop;
    int m_expCompStepsPerStop;
    int m_bulbExposureSecs;
    time_t m_releaseTime;
    wxMenu* m_popupMenu;
    int m_currentImage;
    wxString m_commentText;
    bool m_bwMode;
    // The session image list; m_currentImage indexes it.
    CEosImageArray m_images;
    AutoBracketEntry m_autoBracketTable[kAutoBracketTableSize];
    // m_photoboothSavedTv holds a shutter speed (-1 none) that waits to be
    // restored after an external-flash shot.
    bool m_photoboothSavedTvApplied = false;
    // What shots ask of image review, the photobooth, live view and the
    // sequences; never null, do-nothing instances until an area installs its own.
    ReviewHooks* m_reviewHooks = &ReviewHooks::None();
    PhotoboothHooks* m_photoboothHooks = &PhotoboothHooks::None();
    LiveViewHooks* m_liveViewHooks = &LiveViewHooks::None();
    SequenceHooks* m_sequenceHooks = &SequenceHooks::None();
    // The photobooth shot sequence; made at its first use (photobooth/booth_sequence.cpp).
    std::shared_ptr<BoothSequence> m_boothSequence;
    std::unique_ptr<SequenceHooks> m_ownSequenceHooks;
    // Runs the settings refresh that a running download held back.
    std::unique_ptr<wxTimer> m_pendingRefreshTimer;
    // What the settings refresh has still to read, and what it holds back
    // under the booth's kiosk (capture/settings_refresh.cpp).
    RefreshQueue m_refreshQueue;
    // Reads the refresh's next slice once the window's events have had their turn.
    std::unique_ptr<wxTimer> m_refreshSliceTimer;
    // A slice is being read (a box it opens runs an event loop).
    bool m_refreshSliceRunning = false;
    // How long one slice reads, in milliseconds (g_refreshSliceMs when made).
    int m_refreshSliceMs = g_refreshSliceMs;
    // The connection's refresh has yet to show whether a first EOS 5D came
    // in Print/PTP mode (capture/connection.cpp).
    bool m_ptpCheckDue = false;
    // A photobooth start (its command's integer) that waits for the end of
    // the settings refresh, whose values its checks read; -1 none
    // (photobooth/photobooth_mode.cpp).
    int m_boothStartAfterRefresh = -1;
    // A camera just connected whose settings the refresh has not yet read
    // to the end: a shot waits for them (capture/release_gate.h).
    bool m_settingsUnread = false;
    // The button (Release or Preview) clicked meanwhile, whose shot follows
    // the refresh's end; 0 none.
    int m_shotAfterRefresh = 0;
    // The shutter of the shot in progress was answered "busy" this many
    // times; the timer presses it again (capture/release_preview_and_shot_completion.cpp).
    int m_busyPresses = 0;
    std::unique_ptr<wxTimer> m_busyPressTimer;
    // The exposure mode is one of P, Tv, Av, M, bulb, A-DEP, DEP; written only
    // by the settings refresh.
    bool m_creativeMode = false;
    // The exposure mode the settings refresh read last; -1 before the first
    // read of this camera.
    long m_exposureMode = -1;
    // Stand-in entries that the settings refresh put into the setting choices;
    // the choice handlers never write them to the camera.
    PseudoEntries m_pseudoEntries;
    // While the booth's sequence fires its shot: the first message a refusal
    // of it gave ReportError, held there to be said with the session's end
    // instead of at once (BoothSequence).
    struct HeldReport {
        wxString text;
        int style = 0;
    };
    HeldReport* m_heldReport = nullptr;

    // Numbers the camera sessions: every connection attempt and every end of
    // a session takes the next. A shutdown event carries the number current
    // when it was posted (set on the SDK's thread, read on the GUI thread).
    std::atomic<long> m_cameraSession{0};
    // A shutdown event of the current session arrived while Connect ran.
    bool m_shutdownPending = false;
    int m_pendingShutdownReason = 0;
    long m_pendingShutdownSession = 0;
    // The reconnect question while it is up (OfferReconnect), else null.
    wxDialog* m_reconnectQuestion = nullptr;
    // Why the last shot's picture was lost, until the next shot starts or a
    // picture arrives: the connection's own words on the status line (not
    // connected, connected again) come before it, and the empty pane keeps
    // showing it.
    wxString m_lostPictureText;
    // The camera session in which that picture was lost (m_cameraSession
    // then): the next going of another session replaces its words, so that
    // they are never joined to a going that lost no picture.
    long m_lostPictureSession = -1;
    // Why the camera's going ended a bracketing run, kept the same way until
    // the next shot starts (capture/connection.cpp).
    wxString m_bracketingStoppedText;
    // The camera's going with Auto Reconnect on, which no box and no series
    // told, kept the same way until the next shot starts.
    wxString m_cameraGoneText;
    // The camera session whose going a picture lost with the camera has said
    // already, in its words (m_goingSaidByPicture), and on the kiosk's line
    // (m_goingSaidOnKiosk); -1 for none. Its shutdown then adds no words of
    // its own there, nor with Auto Reconnect on on stderr.
    long m_goingSaidByPicture = -1;
    long m_goingSaidOnKiosk = -1;
    // The words of a RAW+JPEG pair's file lost with the camera, the picture
    // kept in the other file, until the next shot starts or a picture
    // arrives: the camera's shutdown gives them in its box, or as why a
    // guest's session stopped, instead of its own.
    wxString m_pairFileLostWithCamera;
    // What the camera's going of session m_goingOnKioskSession put on the
    // kiosk's line (the session it stopped, the going itself): a going of
    // another session takes it off again (ReplaceGoingOnKiosk), as it
    // replaces its words on the status line.
    std::vector<wxString> m_goingOnKiosk;
    long m_goingOnKioskSession = -1;
    void ReplaceGoingOnKiosk(long going);
    MainTimerSchedule m_timerSchedule;
    // A tick is running (a box or dialog inside it runs an event loop).
    bool m_inTimerTick = false;

    wxTimer m_timer;
    Histogram m_histogram;
    wxHtmlHelpController m_helpController;
    // The book m_helpController loaded; empty when none did.
    wxString m_helpBookPath;
    // Shows the book at `topic` (a page, "page.html#anchor") in a help window
    // modal over `over`: the help frame would take no input beside a modal
    // window.
    void ShowHelpTopic(wxWindow* over, const wxString& topic);

private:
    // File, Camera, View and Help, installed on the frame.
    void CreateMenuBar();
    // What the print server said of the pages a killed run had sent it
    // (`told`, AskPagesLeft's answers: in the order they were asked about,
    // then any page told not sent that it tells anew), once the start's own
    // line, which counts them as being asked, has been made: that line says
    // them where it is still to be shown or still shows, else the line where
    // the operator looks says them as news.
    void TellPagesLeftAsked(const std::vector<PageLeft>& told, const std::vector<PageLeftToFollow>& follow);
    // Opens "<program>.htb"; a missing or unreadable book is reported in a
    // warning box and start-up goes on.
    void OpenHelpBook();

    // OnSize is running its layout.
    bool m_layingOut = false;

    // The view options (and pane size) in use for the pane, for renders made
    // off the GUI thread; inactive while the pane shows no image of its own.
    // The size is the pane's client size at SizePreview's minimum.
    PreviewOptions PaneOptions(int width, int height, bool warning, bool greyscale);
    wxSize PaneRenderSize() const;
    // The pane's bitmaps from a render (its picture must be valid): the
    // picture, and in `warning` its warning copy when asked for and made (else
    // null), both with the focus points when asked. The caller owns both.
    wxBitmap* PaneBitmaps(const PreviewPictures& pictures, bool withWarning, bool focusPoints,
                          wxBitmap*& warning);
    PreviewKey CurrentPreviewKey(const wxSize& pane);
    std::mutex m_paneRequestMutex;
    PreviewOptions m_paneRequest;
    bool m_paneRequestActive = false;

    // Guards m_hostAlive: a post that races with the window's destruction is
    // either queued before the flag drops or dropped.
    std::mutex m_postMutex;
    bool m_hostAlive = true;
    // False when the preferences file was there but could not be read: it
    // is kept as it is, and this run's settings are not written over it.
    bool m_preferencesWritable = true;
    // What reading the preferences held to the controls' ranges, and the
    // page copies and downloads a kill left, kept for the kiosk's display
    // when the booth starts by itself on connection (no box may wait for an
    // operator there); "" once told.
    wxString m_startNotice;
    // The printer's paper not read at start, as m_startNotice says it: the
    // booth's start, which asks again, does not say it there a second time.
    wxString m_startPaperUnread;
    // What the start found for the status line (the page copies and downloads
    // a kill left), written once the first connection has written its own;
    // "" once told.
    wxString m_startStatus;
    // What the start found, and the printer's paper it could not read (said
    // after it), for TellPagesLeftAsked.
    LeftoversSaid m_startFound;
    wxString m_startSilence;
    // A failed save has been shown in a box.
    bool m_preferencesFailureShown = false;
    mutable std::mutex m_snapshotMutex;
    HostSnapshot m_snapshot;
};
