// The live-view window: created hidden by the main window at start-up and
// kept until exit. While live view runs, its frame timer fetches one frame
// from the camera per tick and draws it with its overlays; its controls drive
// focus, zoom, autofocus and movie recording.
#pragma once

#include "capture/main_hooks.h"
#include "liveview/evf_pointer.h"
#include "liveview/evf_statics.h"
#include "liveview/normal_rect_memory.h"
#include "sdk/camera_sdk.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>

// Continuous AF switch of the body, in stills and in movie mode.
constexpr EdsPropertyID kContinuousAfStills = 0x01000433;
constexpr EdsPropertyID kContinuousAfMovie = 0x0100043E;

class CalvexaWin;
class CCamera;
class MyBitmapStatic;
class wxButton;
class wxCheckBox;
class wxMenu;
class FocusStackingDialog;

// Window, timer and command ids of the live-view window.
enum {
    ID_EVF_BITMAP = 10025,
    ID_EVF_NAVIGATOR = 10136,
    ID_EVF_HISTOGRAM = 10137,
    ID_EVF_RELEASE = 10049,
    ID_EVF_PREVIEW = 10033,
    ID_EVF_VIDEO = 10219,
    ID_EVF_REC = 10220,
    ID_EVF_HISTOGRAM_CHECKBOX = 10138,
    ID_EVF_DOF_CHECKBOX = 10139,
    ID_EVF_ZOOM_CHECKBOX = 10140,
    ID_EVF_NEAR3 = 10050,
    ID_EVF_NEAR2 = 10051,
    ID_EVF_NEAR1 = 10052,
    ID_EVF_FAR1 = 10053,
    ID_EVF_FAR2 = 10054,
    ID_EVF_FAR3 = 10055,
    ID_EVF_TIMER = 1000,
    ID_EVF_MIRROR = 1000,
    ID_EVF_CAMERA_AF = 1001,
    ID_EVF_LIVE_VIEW_AF = 1002,
    ID_EVF_FOCUS_STACKING = 1003,
    ID_EVF_LCD = 1004,
    ID_EVF_CONTINUOUS_AF = 1005,
    ID_EVF_LEVEL = 1006,
};

class CEvfDialog : public wxDialog, public EvfDialogStatics, public LiveViewHooks {
    wxDECLARE_DYNAMIC_CLASS(CEvfDialog);
    wxDECLARE_EVENT_TABLE();

public:
    // Builds the object only; no native window until Create.
    CEvfDialog();
    CEvfDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
               const wxSize& size, long style);
    // Deletes the bitmaps of the three views and the context menu; leaves the
    // camera and the SDK references alone (the close request released them).
    ~CEvfDialog() override;

    // Always true. Creates the hidden window with the given rectangle and
    // centres it on the screen.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init();
    void CreateControls();

    // Shows and raises the window and starts live view afresh: a new memory
    // stream, the frame timer at EvfTimerInterval, the camera's live view to
    // the computer on. Without a camera it only shows the window.
    void ShowEvf();
    // The Video and Rec buttons and the shooting buttons for the camera's
    // current state.
    void UpdateGuiState();
    // The main window's camera; null without a main window or a connection.
    CCamera* Camera() const;

    // One frame tick (timer 1000).
    void OnTimer(wxTimerEvent& event);
    // Every close goes through here: timer stopped, live view (and movie
    // mode) off on the camera, SDK references released, the rectangle kept
    // in ms_windowPos unless maximised or iconised; then the window is
    // hidden, never destroyed.
    void OnCloseWindow(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    // The window's place and size when it was last shown and neither
    // maximised nor iconised: what is stored for the next start, also once
    // the window is hidden.
    wxRect NormalRect();
    // Every show and hide: a hidden window's rectangle is no normal one.
    bool Show(bool show = true) override;
    // Esc from the keyboard shortcut table: closes as the close box does.
    void OnEscape(wxCommandEvent& event);

    // Draws the frame now in the stream and its overlays; `unavailable`
    // draws the message screen of a digital-zoom movie format instead.
    void DrawEvf(bool unavailable);

    // ----- pointer, keys and buttons
    void OnEvfReleaseButtonClick(wxCommandEvent& event);
    void OnEvfPreviewButtonClick(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // Sends the lens-drive command once with `step` (nothing without a camera).
    void DriveLens(EvfLensStep step);
    void OnEvfNear3ButtonClick(wxCommandEvent& event);
    void OnEvfNear2ButtonClick(wxCommandEvent& event);
    void OnEvfNear1ButtonClick(wxCommandEvent& event);
    void OnEvfFar1ButtonClick(wxCommandEvent& event);
    void OnEvfFar2ButtonClick(wxCommandEvent& event);
    void OnEvfFar3ButtonClick(wxCommandEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLiveViewAF(wxCommandEvent& event);
    void OnCameraAF(wxCommandEvent& event);
    void OnEvfContinuousAf(wxCommandEvent& event);
    void OnToggleLcdDisplay(wxCommandEvent& event);
    void OnMirror(wxCommandEvent& event);
    void OnEvfElectronicLevel(wxCommandEvent& event);
    void OnEvfHistogramCheckboxClick(wxCommandEvent& event);
    void OnEvfDofPreviewCheckboxClick(wxCommandEvent& event);
    void OnEvfZoomCheckboxClick(wxCommandEvent& event);
    // Mouse on the live picture and the navigator (the event's object says
    // which): a press sets the zoom position, a drag while zoomed moves it.
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // Runs the focus-stacking dialog modally; the statics take its values
    // back only when it ends with Close.
    void OnFocusStacking(wxCommandEvent& event);

    // ----- movie mode and recording
    // The camera's stills/movie switch and exposure mode, from the main
    // window's settings refresh (also while the window is hidden): either
    // may close the window or switch the camera into movie mode.
    void MovieSwitch(unsigned long value) override;
    void ExpMode(unsigned long mode) override;
    void OnVideoModeButtonClick(wxCommandEvent& event);
    void OnRecordButtonClick(wxCommandEvent& event);
    // Sets the camera's movie format to the index-th value it accepts now
    // (from 0); nothing outside movie mode, while recording or beyond the list.
    void SetVideoMode(int index);
    // Menu commands 1007 and up: movie format command - 1007.
    void OnVideoMode(wxCommandEvent& event);
    // Right button on the live picture: builds the context menu afresh from
    // the camera's state and pops it up.
    void OnRightDown(wxMouseEvent& event);
    // Replaces the Video button's pauses (tests); empty sleeps.
    std::function<void(unsigned ms)> m_sleep;
    // Replaces popping the context menu up (tests); empty pops it up.
    std::function<void(wxMenu& menu)> m_showMenu;

    // ----- LiveViewHooks, for the main window's capture and movie code
    bool LiveViewRunning() override { return m_evfRunning; }
    void CloseLiveViewWindow() override { Close(false); }
    void ShotEnded(ShotEnd end, const wxString& why) override;
    void CameraDisconnected() override;
    void RecordingChanged() override
    {
        if (m_evfShown)
            UpdateGuiState();
    }

    MyBitmapStatic* m_evfBitmap;
    MyBitmapStatic* m_navigatorBitmap;
    wxButton* m_releaseButton;
    wxButton* m_previewButton;
    wxButton* m_videoButton;
    wxButton* m_recButton;
    wxCheckBox* m_histogramCheckBox;
    wxCheckBox* m_dofPreviewCheckBox;
    wxCheckBox* m_zoomCheckBox;
    MyBitmapStatic* m_evfHistogramBitmap;
    // The main window; set by it right after Create.
    CalvexaWin* m_mainWindow;
    long m_evfAfStartTime;
    long m_recordingStartTime;
    unsigned long m_lastExposureMode;
    unsigned long m_movieSwitch;
    EdsEvfImageRef m_evfImageRef;
    EdsStreamRef m_evfStream;
    // Live view runs in this window. m_evfShown is the same state under the
    // name the main window's frame code reads.
    bool m_evfRunning;
    bool m_evfShown;
    wxTimer m_timer;
    wxPoint m_zoomPosition;
    wxPoint m_dragStartZoomPosition;
    wxPoint m_dragStartMousePosition;
    bool m_histogramAllowed;
    bool m_zoomed;
    bool m_showHistogram;
    int m_sensorWidth;
    int m_sensorHeight;
    wxMenu* m_contextMenu;
    FocusStackingDialog* m_focusStackingDialog;
    bool m_showLevel;

private:
    void KeepNormalRect(wxEvent& event);
    bool InNormalState() const;
    static int64_t NowMs();
    NormalRectMemory m_normalRect{wxRect()};
    void ReleaseEvfReferences();
    // Stop, focus mode, start; true when the start command was taken.
    bool StartEvfAf(EdsUInt32 afMode);
    void WriteZoomPosition(wxPoint position);
    void Capture(wxWindow* view);
    void EndDrag(wxWindow* view);
    // An EvfMovieAction: close the window or enter movie mode.
    void ApplyMovieAction(int action);
    void Sleep(unsigned ms);
};
