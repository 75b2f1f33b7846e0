// The one full-screen window: the photobooth kiosk (m_photobooth set) with
// its screens, sounds, countdown and status lines, and the full-screen image
// viewer (m_photobooth clear). Every setting it uses is the main window's,
// read through m_mainWindow; it keeps only what it shows.
#pragma once

#include "capture/main_hooks.h"
#include "photobooth/evf_overlay.h"
#include "photobooth/fullscreen_evf.h"
#include "photobooth/fullscreen_screens.h"
#include "photobooth/fullscreen_sound.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/picture_files.h"
#include "sdk/camera_sdk.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <ctime>
#include <memory>
#include <utility>
#include <set>
#include <vector>

class CCamera;
class CalvexaWin;
class CFullScreenDlg;
struct KioskPhoto;
class wxDC;
class wxFont;
class wxMenu;

// The countdown line `text` in the booth's text font `font`, fitted to a
// window of `window` (FitKioskLine) and measured as the kiosk draws it.
KioskLineLayout FitCountdownLine(const wxString& text, const wxFont& font, const wxSize& window);

// What the main window asks of the full-screen window. The window installs
// it on its main window while it exists; every answer also needs the window
// to be the main window's m_fullScreenDlg.
class FullScreenHooks : public PhotoboothHooks {
public:
    explicit FullScreenHooks(CFullScreenDlg& window) : m_window(window) {}
    bool PhotoboothMode() override;
    bool FullScreenLiveViewOn() override;
    void ShowPhotoJustTaken() override;
    void PhotoboothImage(const wxString& path, bool sound) override;
    // Defined with the print composition (print_job.cpp).
    void PrintPhotoBoothImages() override;
    void FullScreenEvfOff() override;
    void FullScreenEvfOn() override;
    void DisplayJpeg() override;
    void SequenceAbandoned(const wxString& reason) override;
    void ShowFailure(const wxString& reason) override;
    void ForgetFailure(const wxString& reason) override;

private:
    bool Open() const;
    CFullScreenDlg& m_window;
};

class CFullScreenDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CFullScreenDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CFullScreenDlg();
    CFullScreenDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                   const wxSize& size, long style);
    // Switches the camera's live view off. The opener deletes the window
    // while the main window still exists.
    ~CFullScreenDlg() override;

    // `parent` must be the main window.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    // Black, full screen without decorations, the display's size, centred.
    void CreateControls();

    // The main window's camera; null when none is connected.
    CCamera* Camera();
    bool IsEvfOn();

    // Shows the screen image at `path` (a photobooth folder file) with its
    // sound when playSound is set, and picks the green-screen files that go
    // with it. The same path twice in a row does nothing. A missing or
    // unloadable file shows no screen (the photo or black instead).
    void PhotoboothImage(const wxString& path, bool playSound);
    // Photobooth role only: idle again, the default profile applied, the
    // ready screen shown (the camera-not-connected screen while no camera is
    // connected).
    void PhotoboothReady();
    // Sets the countdown line ("" clears it) and draws it at once.
    void PhotoboothText(const wxString& text);
    // Photobooth role only: `text` at the bottom right for two seconds; ""
    // shows the number of copies.
    void ShowStatus(const wxString& text);
    // Photobooth role only: why the kiosk cannot do what a guest asks (a
    // camera or print failure), at the bottom of the display until the next
    // session starts (ClearFailure), after what was said there before, and on
    // stderr. "" does nothing.
    void ShowFailure(const wxString& reason);
    // The booth's start notice (what it made and found as it started by
    // itself) on the failure line, as ShowFailure does, but not on stderr:
    // each of its parts was written there in full where it arose.
    void ShowStartNotice(const wxString& notice);
    // Adds `reason` to the failure line as ShowFailure does, but not to
    // stderr: it was written there in full already.
    void ShowSaidFailure(const wxString& reason);
    // A picture of the folder that cannot be used (PictureRefusedMessage,
    // with its reason): on the failure line as ShowFailure puts it, on
    // stderr the first time in this run of the window. The live view, the
    // photo and the page may each meet the same file.
    void ShowPictureRefused(const wxString& message);
    // True the first time `text` is asked about in this run of the window:
    // what a profile says again at every return to ready reaches stderr once.
    bool FirstTimeOnStderr(const wxString& text);
    // A screen whose refusal the opener has already said (on stderr, and in
    // a box or on the failure line): as long as its file stays as it is,
    // showing it says it again only on the failure line, in the opener's
    // words, once a session has cleared the line.
    void ScreenAlreadySaid(const wxString& path);
    // A session starts: the failure line goes.
    void ClearFailure();
    // Takes `reason` (as ShowFailure was given it) off the failure line,
    // leaving the rest.
    void ForgetFailure(const wxString& reason);
    // Takes the status line down before its two seconds are up when it still
    // shows `text` (a refusal that a session just started has made untrue).
    void WithdrawStatus(const wxString& text);
    // The failure line on display ("" when none).
    const wxString& FailureText() const { return m_failureText; }
    // Live view may show on the current screen.
    bool ShowEvf();
    // A screen is on display, loaded or not (no photo, nothing before the
    // first screen): live view may go over it.
    bool OnScreen() const { return !m_screenPath.empty() || !m_unloadedScreen.empty(); }
    // Paints the whole window at once.
    void DrawWindow();
    // Paints what the window shows into `dc`, a device of the client size.
    void DrawWindow(wxDC& dc);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnPaint(wxPaintEvent& event);

    // ----- input (photobooth/fullscreen_input.cpp)
    // Installs the accelerator table; CreateControls.
    void InstallAccelerators();
    // Every key, before the accelerator table: what it passes on (Skip)
    // goes on to the table.
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnPhotoboothShotClick(wxCommandEvent& event);
    void OnPhotoboothBWStart(wxCommandEvent& event);
    void OnPhotoboothColourStart(wxCommandEvent& event);
    void OnPhotoboothColour(wxCommandEvent& event);
    void OnPhotoboothCopies1(wxCommandEvent& event);
    void OnPhotoboothCopies2(wxCommandEvent& event);
    void OnPhotoboothCopies3(wxCommandEvent& event);
    void OnPhotoboothCopies4(wxCommandEvent& event);
    void OnPhotoboothCopies5(wxCommandEvent& event);
    void OnPhotoboothCopies6(wxCommandEvent& event);
    void OnPhotoboothCopies7(wxCommandEvent& event);
    void OnPhotoboothCopies8(wxCommandEvent& event);
    void OnPhotoboothCopies9(wxCommandEvent& event);
    void OnPhotoboothMoreCopies(wxCommandEvent& event);
    void OnPhotoboothFewerCopies(wxCommandEvent& event);
    void OnPhotoboothCycleCopies(wxCommandEvent& event);
    void OnPhotoboothProfile1(wxCommandEvent& event);
    void OnPhotoboothProfile2(wxCommandEvent& event);
    void OnPhotoboothProfile3(wxCommandEvent& event);
    void OnPhotoboothProfile4(wxCommandEvent& event);
    void OnPhotoboothProfile5(wxCommandEvent& event);
    void OnPhotoboothProfile6(wxCommandEvent& event);
    void OnPhotoboothProfile7(wxCommandEvent& event);
    void OnPhotoboothProfile8(wxCommandEvent& event);
    void OnPhotoboothReprint(wxCommandEvent& event);
    void OnPhotoboothCropMore(wxCommandEvent& event);
    void OnPhotoboothCropLess(wxCommandEvent& event);
    void OnReleaseButtonClick(wxCommandEvent& event);
    void OnPreviewButtonClick(wxCommandEvent& event);
    void OnPrevImageButtonClick(wxCommandEvent& event);
    void OnNextImageButtonClick(wxCommandEvent& event);
    void OnDeleteMenuClick(wxCommandEvent& event);

    // ----- live view (fullscreen_evf.cpp)
    // Starts live view to the computer and, once the camera confirms it, the
    // window's timer (frames, status expiry, reconnection).
    void EvfOn();
    // Stops live view; the timer keeps running.
    void EvfOff();
    void OnTimer(wxTimerEvent& event);
    // Fetches, processes and draws one frame; skips it silently when there is
    // none to draw.
    void DrawEvf();
    // The overlay at `path` at the frame's size, read on a print worker
    // (EvfOverlayReader): asks for it, or takes it into the four channel
    // buffers once it is read, and never waits for it. True when it is in
    // place; false while it is read (a later frame takes it), when the frame
    // size is not known yet or the file does not load (said once).
    bool LoadOverlay(const wxString& path);
    // Photobooth role, 0 <= crop <= 250: the pixels cut from each long side.
    void SetPhotoboothCrop(int crop);
    // Live-view frames drawn since the window was made.
    unsigned long EvfFramesDrawn() const { return m_evf.framesDrawn; }

    // ----- the photo (fullscreen_photo.cpp)
    // Makes and shows the photo of the main window's displayed JPEG: the
    // viewer's preview, at once; or in the booth the green-screen preview (or
    // the plain one), mirrored when live view is (MakeKioskPhoto), made on a
    // print worker and shown once it is ready (PhotoMade). A photo still
    // being made is dropped.
    void DisplayJpeg();
    // A booth photo that DisplayJpeg asked for is being made.
    bool PhotoComing() const { return m_photoJob != nullptr; }
    // The booth has closed (Escape, Shift and a click, or the opener once the
    // run is over), which may be seconds before the window goes on a slow
    // display: the overlay's reads and the photo under way stop, and none
    // starts again for this window.
    void StopReading();
    // The photo DisplayJpeg asked for, made: shown, or when none could be
    // made, said on the failure line; the booth's sequence hears of it
    // (BoothSequence::PhotoShown).
    void PhotoMade(const KioskPhoto& photo);
    // The booth's sequence no longer waits for the photo under way (it did
    // not come in time): it is dropped, never shown late, and the failure
    // line says so (PhotoNotReadyMessage).
    void PhotoGivenUp();
    void OnMenuFocusPointsClick(wxCommandEvent& event);
    // Viewer: the grid on or off. Booth, while idle: the green-screen settings.
    void OnMenuDisplayGridClick(wxCommandEvent& event);
    void OnMenuBwClick(wxCommandEvent& event);

    // ----- camera adjustments and green-screen settings (fullscreen_adjust.cpp)
    // Each acts only in the booth while it is idle with a camera connected.
    void OnPhotoboothLighter(wxCommandEvent& event);
    void OnPhotoboothDarker(wxCommandEvent& event);
    void OnPhotoboothEvfLighter(wxCommandEvent& event);
    void OnPhotoboothEvfDarker(wxCommandEvent& event);
    void OnPhotoboothPictStyle1(wxCommandEvent& event);
    void OnPhotoboothPictStyle2(wxCommandEvent& event);
    void OnPhotoboothPictStyle3(wxCommandEvent& event);
    void OnPhotoboothNextPictStyle(wxCommandEvent& event);
    // Writes the keying values of a WM_GS_SETTINGS event into the main window.
    void OnGreenscreenSettingsEvent(wxCommandEvent& event);
    // The status line on display ("" when none).
    const wxString& StatusText() const { return m_statusText; }
    // How long a status line stays up, and when the one on display goes.
    static constexpr std::chrono::milliseconds kStatusLineTime{2000};
    std::chrono::steady_clock::time_point StatusUntil() const { return m_statusUntil; }
    // The status line is up (its time not yet over).
    bool StatusShown() const;
    // The clock the status line's time is kept on (the steady clock); a test
    // sets its own to end that time without waiting for it.
    std::function<std::chrono::steady_clock::time_point()> m_statusClock{&std::chrono::steady_clock::now};

    wxString m_caption;
    CalvexaWin* m_mainWindow;
    wxBitmap* m_photoBitmap;
    // The viewer's words in the place of a picture it cannot show (the main
    // window's PictureFailureText); "" while it shows one.
    wxString m_viewerMessage;
    bool m_photobooth;
    wxString m_screenPath;
    wxBitmap m_screenBitmap;
    wxString m_photoboothText;
    wxBitmap m_textBuffer;
    bool m_mirror;
    int m_evfWidth;
    int m_evfHeight;
    int m_frameWidth;
    int m_frameHeight;
    int m_evfMaxHeight;
    bool m_evfOn;
    EdsEvfImageRef m_evfImage;
    EdsStreamRef m_evfStream;
    wxTimer m_timer;
    wxMenu* m_contextMenu;
    time_t m_statusExpiry;
    // The screens' sounds; a sound that cannot be played is told on the
    // status line (the player calls from its own thread).
    ScreenSoundPlayer m_sound{[this](const wxString& message) {
        CallAfter([this, message] { ShowStatus(message); });
    }};
    unsigned char* m_greenscreenBackground;
    wxString m_loadedBackgroundPath;
    wxString m_greenscreenBackgroundPath;
    int m_overlayWidth;
    int m_overlayHeight;
    unsigned char* m_overlayRed;
    unsigned char* m_overlayGreen;
    unsigned char* m_overlayBlue;
    unsigned char* m_overlayAlpha;
    wxString m_loadedOverlayPath;
    wxString m_overlayPath;
    EvfOverlayReader m_overlayReader{StartReadingAhead};
    int m_evfRotation;
    int m_lastEvfWidth;

private:
    // Runs the overlay's reading on the program's print workers, which the
    // main window cancels and waits for when it closes.
    static void StartReadingAhead(std::function<void(const std::atomic<bool>& cancelled)> work);
    // Frees the overlay's four channel buffers.
    void FreeOverlay();
    // What the window shows, text lines aside, over the whole client area.
    void PaintBackground(wxDC& dc, const wxSize& size);
    // Composes the countdown line below the live-view picture in
    // m_textBuffer and copies that band to `dc`.
    void DrawPhotoboothText(wxDC& dc, const wxSize& size);
    // The status line at the bottom right, with the failure line, if any,
    // below it; both fitted to the display (FitKioskLine).
    void DrawStatus(wxDC& dc, const wxSize& size);
    // Repaints the band of the status and failure lines at once.
    void RepaintStatusBand();
    // Repaints the band below the live-view picture (all of the window
    // without live view) at once.
    void RepaintBelowEvf();
    // The live-view picture last drawn, where it shows on the current screen.
    void PaintEvfPicture(wxDC& dc, const wxSize& size);
    // Holds the background at the frame's size, loading it again when its
    // path or the frame size changed; nothing is held when it does not load.
    void HoldBackground();

    // A booth photo being made on a worker. `dropped` is set, on the GUI
    // thread, once it is no longer wanted (another photo, a screen, the
    // window's end): the worker stops, and its result is not delivered.
    struct PhotoJob {
        explicit PhotoJob(CFullScreenDlg& w) : window(w) {}
        CFullScreenDlg& window;  // used only while not dropped
        std::atomic<bool> dropped{false};
    };
    std::shared_ptr<PhotoJob> m_photoJob;
    // StopReading has run.
    bool m_readingStopped = false;
    // The photo under way is no longer wanted.
    void DropPhoto();
    // Reads m_overlayPath ahead at the size the photos take it
    // (KioskOverlayBox), on a print worker; a refusal is said on the
    // failure line.
    void ReadAheadPhotoOverlay();

    FullScreenEvfState m_evf;
    // The screen on display whose image did not load ("" when m_screenPath
    // holds the screen or a photo is shown): black, with its failure line.
    wxString m_unloadedScreen;

    // A screen image as decoded for this window, kept while its file stays
    // as it was: a return to the ready screen costs no decode.
    struct KeptScreen {
        wxString path;
        ScreenFileStamp stamp;
        wxSize box;
        wxBitmap bitmap;
        // Why there is no bitmap.
        PictureRefusal refused = PictureRefusal::None;
    };
    // Most recently shown last; a few screens at the display's size.
    std::vector<KeptScreen> m_keptScreens;
    // The screens whose refusal has been said, each with the file as it was
    // then: a refusal is said once for each state of its file, not each time
    // the screen comes up again.
    struct SaidScreen {
        wxString path;
        ScreenFileStamp stamp;
        // The words it was said in, which the failure line takes again once
        // a session has cleared it (m_failureClears then).
        wxString words;
        unsigned clears = 0;
    };
    unsigned m_failureClears = 0;
    std::vector<SaidScreen> m_screensSaid;
    std::set<wxString> m_saidOnStderr;
    // Says why the screen at `path` does not show, once for its file's `stamp`.
    void SayScreenRefused(const wxString& path, const ScreenFileStamp& stamp, PictureRefusal why);
    // The failure line set to `reason`, written to stderr when `log` is set.
    void SetFailureLine(const wxString& reason, bool log);
    // The screen at `path` decoded for the window's size, from m_keptScreens
    // when its file is unchanged; wxNullBitmap when it does not load, which
    // the failure line then says (nothing is said of a missing file).
    wxBitmap ScreenBitmap(const wxString& path);

    void StepExposure(bool lighter);
    void StepEvfShutter(bool lighter);
    void PictureStyleByLabel(const wxString& label);
    void SelectPictureStyle(int index);
    // The background and overlay for the keying state: shot 1's files when
    // keying is on, the live-view overlay when it is off.
    void ChooseGreenscreenFiles();

    // The photobooth role with no shot in progress and no sequence running;
    // most photobooth commands act only then.
    bool Idle() const;
    bool ViewerRole() const;
    // Raises a menu command on this window, as its accelerators do.
    void RaiseCommand(int id);
    // The main window's start command, in the photobooth role.
    void StartSequence();
    // When idle: the copies setting (brought into 1 to 9) and its status line.
    void ChangeCopies(int copies);
    // When idle: the main window applies profile slot n.
    void ApplyProfile(int n);

    // When the status line goes: its whole time after it was asked for,
    // not at a whole second of the wall clock (which cut it to one second).
    std::chrono::steady_clock::time_point m_statusUntil{};
    // The status line on display while m_statusExpiry is set.
    wxString m_statusText;
    // What ShowStatus was given for m_statusText.
    wxString m_statusAsked;
    // What the failure line says since the last session began.
    KioskFailureParts m_failureParts;
    wxString m_failureText;
    // A status or failure line as laid out for a window size: measured again
    // only when its text or the size changes, not on every live-view frame.
    struct LaidOutLine {
        wxString text;
        wxSize window;
        KioskLineLayout layout;
    };
    LaidOutLine m_statusLine;
    LaidOutLine m_failureLine;
    const KioskLineLayout& LayOut(LaidOutLine& line, const wxString& text, const wxSize& window);
    // The countdown line in the booth's text font, fitted to `window` (the
    // room it may take) as the status lines are; laid out again when its font
    // changes too.
    LaidOutLine m_countdownLine;
    wxString m_countdownFont;
    const KioskLineLayout& LayOutCountdown(const wxFont& font, const wxSize& window);
    // The height of the bottom band that the two lines covered when last
    // painted: a repaint covers it so that a longer line leaves nothing.
    int m_statusBandDrawn = 0;
    FullScreenHooks m_hooks{*this};
    // The main window's hooks before this window installed its own.
    PhotoboothHooks* m_previousHooks = nullptr;
};
