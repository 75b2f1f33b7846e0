// The live-view window: its controls and layout, the start of live view, the
// frame tick, the close request and the button rules.
#include "liveview/evf_dialog.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "liveview/evf_geometry.h"
#include "liveview/evf_movie_rules.h"
#include "liveview/evf_rules.h"
#include "liveview/evf_timer_pace.h"
#include "review/bitmap_static.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <chrono>
#include <ctime>

namespace {
// The camera property whose list depends on live view: the focus mode.
const int kAfModeProperty = 0x404;
// Bytes the frame stream starts with; it grows to the frame's size.
const EdsUInt64 kEvfStreamSize = 1024;
}  // namespace

// Registers the class with wx run-time type information, which is why a default constructor exists
// that builds the object without any native window.
wxIMPLEMENT_DYNAMIC_CLASS(CEvfDialog, wxDialog);

// Space and Esc reach the release and cancel handlers as menu commands from the accelerator table,
// hence the EVT_MENU entries beside the EVT_BUTTON ones. The movie-format range gives each id from
// kEvfMovieFormatFirstId upward one format index, handled in OnVideoMode.
wxBEGIN_EVENT_TABLE(CEvfDialog, wxDialog)
    EVT_CLOSE(CEvfDialog::OnCloseWindow)
    EVT_KEY_DOWN(CEvfDialog::OnKeyDown)
    EVT_BUTTON(ID_EVF_RELEASE, CEvfDialog::OnEvfReleaseButtonClick)
    EVT_MENU(ID_EVF_RELEASE, CEvfDialog::OnEvfReleaseButtonClick)
    EVT_BUTTON(ID_EVF_PREVIEW, CEvfDialog::OnEvfPreviewButtonClick)
    EVT_BUTTON(wxID_CANCEL, CEvfDialog::OnEscape)
    EVT_MENU(wxID_CANCEL, CEvfDialog::OnEscape)
    EVT_TIMER(ID_EVF_TIMER, CEvfDialog::OnTimer)
    EVT_MOUSEWHEEL(CEvfDialog::OnMouseWheel)
    EVT_CHECKBOX(ID_EVF_HISTOGRAM_CHECKBOX, CEvfDialog::OnEvfHistogramCheckboxClick)
    EVT_CHECKBOX(ID_EVF_DOF_CHECKBOX, CEvfDialog::OnEvfDofPreviewCheckboxClick)
    EVT_CHECKBOX(ID_EVF_ZOOM_CHECKBOX, CEvfDialog::OnEvfZoomCheckboxClick)
    EVT_BUTTON(ID_EVF_NEAR3, CEvfDialog::OnEvfNear3ButtonClick)
    EVT_BUTTON(ID_EVF_NEAR2, CEvfDialog::OnEvfNear2ButtonClick)
    EVT_BUTTON(ID_EVF_NEAR1, CEvfDialog::OnEvfNear1ButtonClick)
    EVT_BUTTON(ID_EVF_FAR1, CEvfDialog::OnEvfFar1ButtonClick)
    EVT_BUTTON(ID_EVF_FAR2, CEvfDialog::OnEvfFar2ButtonClick)
    EVT_BUTTON(ID_EVF_FAR3, CEvfDialog::OnEvfFar3ButtonClick)
    EVT_MENU(ID_EVF_MIRROR, CEvfDialog::OnMirror)
    EVT_MENU(ID_EVF_CAMERA_AF, CEvfDialog::OnCameraAF)
    EVT_MENU(ID_EVF_LIVE_VIEW_AF, CEvfDialog::OnLiveViewAF)
    EVT_MENU(ID_EVF_FOCUS_STACKING, CEvfDialog::OnFocusStacking)
    EVT_MENU(ID_EVF_LCD, CEvfDialog::OnToggleLcdDisplay)
    EVT_MENU(ID_EVF_CONTINUOUS_AF, CEvfDialog::OnEvfContinuousAf)
    EVT_MENU(ID_EVF_LEVEL, CEvfDialog::OnEvfElectronicLevel)
    EVT_BUTTON(ID_EVF_VIDEO, CEvfDialog::OnVideoModeButtonClick)
    EVT_BUTTON(ID_EVF_REC, CEvfDialog::OnRecordButtonClick)
    EVT_MENU_RANGE(kEvfMovieFormatFirstId, kEvfMovieFormatFirstId + kEvfMovieFormatCount - 1,
                   CEvfDialog::OnVideoMode)
wxEND_EVENT_TABLE()

CEvfDialog::CEvfDialog()
{
    // Every pointer and flag gets its start value before any window exists, so the destructor's
    // null tests hold even when Create is never called.
    Init();
}

CEvfDialog::CEvfDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    // Init must come before Create: CreateControls reads m_showHistogram for the Histogram check
    // box.
    Init();
    Create(parent, id, caption, pos, size, style);
}

CEvfDialog::~CEvfDialog()
{
    // Stopped first, so no further tick is delivered while the bitmaps below are deleted.
    m_timer.Stop();
    // The views themselves are child windows that wx destroys. Here only the bitmaps they point at
    // are deleted, and each pointer is cleared so the still-living view no longer refers to freed
    // memory.
    for (MyBitmapStatic* view : {m_evfBitmap, m_navigatorBitmap, m_evfHistogramBitmap}) {
        if (view) {
            delete view->m_bitmap;
            view->m_bitmap = nullptr;
        }
    }
    // The context menu is no child window, so nothing else deletes it.
    delete m_contextMenu;
    m_contextMenu = nullptr;
}

void CEvfDialog::Init()
{
    m_evfBitmap = nullptr;
    m_navigatorBitmap = nullptr;
    m_releaseButton = nullptr;
    m_previewButton = nullptr;
    m_videoButton = nullptr;
    m_recButton = nullptr;
    m_histogramCheckBox = nullptr;
    m_dofPreviewCheckBox = nullptr;
    m_zoomCheckBox = nullptr;
    m_evfHistogramBitmap = nullptr;
    m_mainWindow = nullptr;
    m_evfAfStartTime = 0;
    m_recordingStartTime = 0;
    m_lastExposureMode = 0;
    m_movieSwitch = 0;
    m_evfImageRef = nullptr;
    m_evfStream = nullptr;
    m_evfRunning = false;
    m_evfShown = false;
    // Ticks arrive as events with ID_EVF_TIMER, which the event table routes to OnTimer.
    m_timer.SetOwner(this, ID_EVF_TIMER);
    m_zoomPosition = wxPoint(0, 0);
    m_dragStartZoomPosition = wxPoint(0, 0);
    m_dragStartMousePosition = wxPoint(0, 0);
    m_histogramAllowed = true;
    m_zoomed = false;
    m_showHistogram = true;
    m_sensorWidth = 0;
    m_sensorHeight = 0;
    m_contextMenu = nullptr;
    m_focusStackingDialog = nullptr;
    m_showLevel = false;
}

bool CEvfDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    // Command events from the controls stop at this dialog and are not passed on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxDialogNameStr);
    // The controls need the native dialog as their parent, so they are built only after
    // wxDialog::Create.
    CreateControls();
    // The row of controls under the picture is wider on some themes than the
    // stored window size: the window never gets narrower than that row, so
    // the histogram and the focus buttons stay whole. Nor does it get so low
    // that the picture above the row shrinks to a strip.
    m_evfBitmap->SetMinSize(wxSize(-1, kEvfMinPictureHeight));
    // The sizer's minimum is a client size. ClientToWindowSize adds the frame and the caption,
    // because SetMinSize works in whole-window size.
    const wxSize smallest = ClientToWindowSize(GetSizer()->GetMinSize());
    SetMinSize(smallest);
    wxSize now = GetSize();
    // IncTo grows only the dimensions that are too small. For example, a stored 600x400 with a
    // smallest size of 700x350 becomes 700x400.
    now.IncTo(smallest);
    SetSize(now);
    Centre(wxBOTH);
    // The memory starts from the rectangle after centring, so a window never moved or sized still
    // has a normal rectangle.
    m_normalRect = NormalRectMemory(GetRect());
    Bind(wxEVT_SIZE, &CEvfDialog::KeepNormalRect, this);
    Bind(wxEVT_MOVE, &CEvfDialog::KeepNormalRect, this);
    // Skip lets wx go on maximising; the memory is told at the current time, like every report
    // made to it.
    Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
        event.Skip();
        m_normalRect.Maximised(NowMs());
    });
    return true;
}

int64_t CEvfDialog::NowMs()
{
    // The steady clock cannot jump with wall-clock changes, so the times given to m_normalRect
    // only ever increase.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool CEvfDialog::InNormalState() const
{
    return !IsMaximized() && !IsIconized() && !IsFullScreen();
}

void CEvfDialog::KeepNormalRect(wxEvent& event)
{
    // Skip keeps wx's own handling, such as the sizer layout, running for this move or size.
    event.Skip();
    // A move and a size of one change arrive as two events: the rectangle is
    // taken once both are in.
    CallAfter([this] { m_normalRect.Seen(wxRect(GetScreenPosition(), GetSize()), InNormalState(), NowMs()); });
}

wxRect CEvfDialog::NormalRect()
{
    // While the window is normal, the current rectangle is recorded first, so the result does not
    // wait for the deferred report from KeepNormalRect. Otherwise the last normal rectangle
    // recorded stands.
    if (InNormalState())
        m_normalRect.Seen(wxRect(GetScreenPosition(), GetSize()), true, NowMs());
    return m_normalRect.Normal();
}

bool CEvfDialog::Show(bool show)
{
    if (!show) {
        // The last rectangle seen while shown is the one kept.
        NormalRect();
        // Hidden is reported only after NormalRect has taken the last shown rectangle.
        m_normalRect.Hidden();
    }
    const bool changed = wxDialog::Show(show);
    // Shown is reported after the window really appears.
    if (show)
        m_normalRect.Shown();
    return changed;
}

void CEvfDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    m_evfBitmap = new MyBitmapStatic(this, ID_EVF_BITMAP, wxDefaultPosition, wxSize(20, 20), wxNO_BORDER);
    // Proportion 1 with wxGROW gives the picture all spare height and the full width. The row
    // below keeps only its minimum size.
    top->Add(m_evfBitmap, 1, wxGROW, 0);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The row is neither stretched nor grown; its minimum width sets the window's minimum width in
    // Create.
    top->Add(row, 0, wxTOP, 5);

    m_navigatorBitmap =
        new MyBitmapStatic(this, ID_EVF_NAVIGATOR, wxDefaultPosition, wxSize(100, 100), wxNO_BORDER);
    row->Add(m_navigatorBitmap, 0, wxALIGN_CENTER_VERTICAL, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    row->Add(column, 0, wxALIGN_BOTTOM, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxGROW, 0);
    m_releaseButton = new wxButton(this, ID_EVF_RELEASE, _("Release"));
    buttons->Add(m_releaseButton, 0, wxALIGN_BOTTOM | wxLEFT | wxTOP | wxBOTTOM, 5);
    m_previewButton = new wxButton(this, ID_EVF_PREVIEW, _("Preview"));
    buttons->Add(m_previewButton, 0, wxALIGN_BOTTOM | wxLEFT | wxTOP | wxBOTTOM, 5);

    // Video sits above Rec in a column inside the button row.
    auto* movie = new wxBoxSizer(wxVERTICAL);
    buttons->Add(movie, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_videoButton = new wxButton(this, ID_EVF_VIDEO, _("Video"));
    movie->Add(m_videoButton, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    m_recButton = new wxButton(this, ID_EVF_REC, _("Rec"));
    movie->Add(m_recButton, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxTOP | wxBOTTOM, 5);

    auto* checks = new wxBoxSizer(wxVERTICAL);
    buttons->Add(checks, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_histogramCheckBox = new wxCheckBox(this, ID_EVF_HISTOGRAM_CHECKBOX, _("Histogram"));
    // Starts checked, since Init sets m_showHistogram to true.
    m_histogramCheckBox->SetValue(m_showHistogram);
    checks->Add(m_histogramCheckBox, 0, wxLEFT | wxRIGHT, 5);
    m_dofPreviewCheckBox = new wxCheckBox(this, ID_EVF_DOF_CHECKBOX, _("DoF preview"));
    checks->Add(m_dofPreviewCheckBox, 0, wxLEFT | wxRIGHT, 5);
    m_zoomCheckBox = new wxCheckBox(this, ID_EVF_ZOOM_CHECKBOX, _("Zoom"));
    checks->Add(m_zoomCheckBox, 0, wxLEFT | wxRIGHT, 5);

    auto* focus = new wxBoxSizer(wxHORIZONTAL);
    column->Add(focus, 0, 0, 0);
    const struct {
        int id;
        const char* label;
    } focusButtons[] = {{ID_EVF_NEAR3, "<<<"}, {ID_EVF_NEAR2, "<<"}, {ID_EVF_NEAR1, "<"},
                        {ID_EVF_FAR1, ">"},    {ID_EVF_FAR2, ">>"},  {ID_EVF_FAR3, ">>>"}};
    for (const auto& b : focusButtons) {
        // The labels are plain strings, so they are translated here at run time. Each button is 50
        // pixels wide with the default height.
        auto* button = new wxButton(this, b.id, wxGetTranslation(b.label), wxDefaultPosition, wxSize(50, -1));
        // Only the last button also gets a right border. Neighbours are then 5 pixels apart
        // through their left borders alone, and the row ends with 5.
        const int borders = b.id == ID_EVF_FAR3 ? wxALL : (wxLEFT | wxTOP | wxBOTTOM);
        focus->Add(button, 0, wxALIGN_CENTER_VERTICAL | borders, 5);
    }

    m_evfHistogramBitmap =
        new MyBitmapStatic(this, ID_EVF_HISTOGRAM, wxDefaultPosition, wxSize(180, 100), wxNO_BORDER);
    // Added to the row after the column although it is created last, so it sits at the right of
    // the buttons and focus controls.
    row->Add(m_evfHistogramBitmap, 0, wxALIGN_CENTER_VERTICAL, 0);

    // Bound on the picture alone; OnSize only skips, and the next frame is decoded to the new
    // client size.
    m_evfBitmap->Bind(wxEVT_SIZE, &CEvfDialog::OnSize, this);
    // The picture and the navigator share one set of mouse handlers. A capture-lost handler is
    // bound because wx requires one on any window that captures the mouse.
    for (MyBitmapStatic* view : {m_evfBitmap, m_navigatorBitmap}) {
        view->Bind(wxEVT_LEFT_DOWN, &CEvfDialog::OnLeftDown, this);
        view->Bind(wxEVT_LEFT_UP, &CEvfDialog::OnLeftUp, this);
        view->Bind(wxEVT_LEFT_DCLICK, &CEvfDialog::OnLeftDClick, this);
        view->Bind(wxEVT_MOTION, &CEvfDialog::OnMotion, this);
        view->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CEvfDialog::OnCaptureLost, this);
    }
    for (MyBitmapStatic* view : {m_evfBitmap, m_navigatorBitmap, m_evfHistogramBitmap})
        view->Bind(wxEVT_MOUSEWHEEL, &CEvfDialog::OnMouseWheel, this);
    // The context menu opens from the live picture only.
    m_evfBitmap->Bind(wxEVT_RIGHT_DOWN, &CEvfDialog::OnRightDown, this);

    // Space fires the shutter, Esc closes the window (never releases).
    wxAcceleratorEntry keys[] = {
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_SPACE, ID_EVF_RELEASE),
        wxAcceleratorEntry(wxACCEL_CTRL, 'D', ID_EVF_LCD),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL),
    };
    // Ctrl+D sends ID_EVF_LCD, which the event table routes to OnToggleLcdDisplay.
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
}

CCamera* CEvfDialog::Camera() const
{
    // Null in two cases: there is no main window, or the main window's own camera pointer is null.
    return m_mainWindow ? m_mainWindow->m_camera : nullptr;
}

void CEvfDialog::ReleaseEvfReferences()
{
    // Each reference is cleared after release, so a second call releases nothing twice.
    if (m_evfStream) {
        EdsRelease(m_evfStream);
        m_evfStream = nullptr;
    }
    if (m_evfImageRef) {
        EdsRelease(m_evfImageRef);
        m_evfImageRef = nullptr;
    }
}

void CEvfDialog::ShowEvf()
{
    Show(true);
    Raise();
    // The flags are set before the camera test, so without a camera the window shows with live
    // view marked running but no timer.
    m_evfRunning = true;
    m_evfShown = true;
    CCamera* camera = Camera();
    if (!camera)
        return;

    // A repeated ShowEvf drops the old timer and references, so one stream serves one live-view
    // session.
    m_timer.Stop();
    ReleaseEvfReferences();
    // If the stream cannot be made, no timer starts, but the camera's live view is still switched
    // on below.
    if (EdsCreateMemoryStream(kEvfStreamSize, &m_evfStream) == EDS_ERR_OK) {
        // A failed image reference is tolerated: OnTimer makes a fresh one on the stream each
        // tick.
        if (EdsCreateEvfImageRef(m_evfStream, &m_evfImageRef) != EDS_ERR_OK)
            m_evfImageRef = nullptr;
        // The interval is stored back into the static, so the next start begins from it.
        ms_evfIntervalInMS = EvfTimerInterval(ms_evfIntervalInMS);
        m_timer.Start(ms_evfIntervalInMS, wxTIMER_CONTINUOUS);
    } else {
        m_evfStream = nullptr;
    }
    camera->EvfOn(true);

    m_histogramAllowed = camera->EvfAllowHistogram();
    m_histogramCheckBox->Show(m_histogramAllowed);
    // The box is visible only when the camera allows a histogram, and usable only while the
    // controls are shown.
    m_histogramCheckBox->Enable(ms_showControls);
    UpdateGuiState();
    // The focus-mode list depends on live view, so the main window rereads that property.
    if (m_mainWindow)
        m_mainWindow->UpdateSettings(kAfModeProperty);
    // Controls were shown or hidden above, so the sizers are laid out again.
    Layout();
}

void CEvfDialog::OnTimer(wxTimerEvent& /*event*/)
{
    // Made first so that it spans every return path of this tick.
    const EvfTimerPace pace(m_timer);
    CCamera* camera = Camera();
    // Any result other than Fetch skips this tick without stopping the timer: no camera, live view
    // not running, a download in progress, or the main window busy.
    const EvfTickGate gate = EvfTickGateFor(camera != nullptr, m_evfRunning,
                                            camera && camera->IsDownloading(),
                                            m_mainWindow && m_mainWindow->m_busy);
    if (gate != EvfTickGate::Fetch)
        return;

    // Compared in wall-clock seconds. The live-view AF command goes once with parameter 0, and the
    // start time is reset to 0 so it is not sent again.
    if (EvfAfStopDue(m_evfAfStartTime, static_cast<long>(time(nullptr)))) {
        EdsSendCommand(camera->m_cameraRef, kEdsCameraCommand_DoEvfAf, 0);
        m_evfAfStartTime = 0;
    }

    // Each tick makes a fresh image reference on the same stream, so the previous one is released
    // first.
    if (m_evfImageRef) {
        EdsRelease(m_evfImageRef);
        m_evfImageRef = nullptr;
    }
    if (!m_evfStream || EdsCreateEvfImageRef(m_evfStream, &m_evfImageRef) != EDS_ERR_OK) {
        m_evfImageRef = nullptr;
        return;
    }

    const EdsError result = EdsDownloadEvfImage(camera->m_cameraRef, m_evfImageRef);
    // The download result, movie mode and movie size choose one of four actions. Here the camera
    // is non-null, which also means m_mainWindow is set.
    switch (EvfDownloadActionFor(result, camera->VideoMode(), m_mainWindow->m_movieSize)) {
    case EvfDownloadAction::Draw:
        DrawEvf(false);
        break;
    case EvfDownloadAction::DrawUnavailable:
        DrawEvf(true);
        break;
    case EvfDownloadAction::RestartIfOff:
        // Restarted only when the camera reports live view off, so a live camera is not sent the
        // command again.
        if (!camera->EvfOn())
            camera->EvfOn(true);
        break;
    case EvfDownloadAction::Skip:
        break;
    }
}

void CEvfDialog::OnCloseWindow(wxCloseEvent& event)
{
    // Stopped first, so no tick fetches a frame while live view is being switched off.
    m_timer.Stop();
    if (CCamera* camera = Camera()) {
        // Movie mode is read before live view goes off, and it is left only after that.
        const bool video = camera->VideoMode();
        camera->EvfOn(false);
        if (video)
            camera->VideoMode(false);
    }
    ReleaseEvfReferences();
    m_evfRunning = false;
    m_evfShown = false;
    if (m_mainWindow)
        m_mainWindow->UpdateSettings(kAfModeProperty);
    ms_windowPos = NormalRect();
    // The dialog's own close handling hides it.
    event.Skip();
}

void CEvfDialog::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

void CEvfDialog::OnEscape(wxCommandEvent& /*event*/)
{
    // Close(false) sends a close event that can be vetoed, so Esc takes the same path through
    // OnCloseWindow as the close box.
    Close(false);
}

void CEvfDialog::UpdateGuiState()
{
    CCamera* camera = Camera();
    EvfGuiInput in;
    in.showControls = ms_showControls;
    // Without a camera, the camera fields of `in` keep their defaults.
    in.camera = camera != nullptr;
    if (camera) {
        in.videoSupported = camera->VideoSupported();
        in.videoMode = camera->VideoMode();
        in.recording = camera->m_recording;
    }
    in.lastExposureMode = m_lastExposureMode;
    in.movieSwitch = m_movieSwitch;
    // EvfGuiStateFor takes a camera by reference, so a static camera built on null stands in when
    // there is none.
    static const CCamera kNoModel(nullptr);
    const EvfGuiState s = EvfGuiStateFor(in, camera ? *camera : kNoModel);
    // The state says whether visibility and enabling change at all; only then are the controls
    // touched.
    if (s.changeVisibility) {
        m_videoButton->Show(s.videoShown);
        m_recButton->Show(s.recShown);
    }
    if (s.changeEnabling) {
        m_recButton->Enable(s.recEnabled);
        m_releaseButton->Enable(s.releaseEnabled);
        // Preview is enabled exactly when Release is.
        m_previewButton->Enable(s.releaseEnabled);
        m_dofPreviewCheckBox->Enable(s.dofEnabled);
        if (s.saveToCard) {
            EdsUInt32 card = kEdsSaveTo_Camera;
            // Sets the camera's save destination to its own card.
            EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_SaveTo, 0, sizeof card, &card);
        }
    }
    // Showing or hiding Video and Rec changes the row's size.
    Layout();
}

void CEvfDialog::OnEvfReleaseButtonClick(wxCommandEvent& event)
{
    // Forwarded, so the release runs through the main window's own capture code.
    if (m_mainWindow)
        m_mainWindow->OnReleaseButtonClick(event);
}

void CEvfDialog::OnEvfPreviewButtonClick(wxCommandEvent& event)
{
    if (m_mainWindow)
        m_mainWindow->OnPreviewButtonClick(event);
}

void CEvfDialog::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Close(false);
        break;
    case WXK_SPACE:
        if (m_mainWindow) {
            wxCommandEvent empty;
            // The main window's handler needs an event argument, so an empty one is passed.
            m_mainWindow->OnReleaseButtonClick(empty);
        }
        break;
    default:
        // Other keys go on to wx's default handling.
        event.Skip();
        break;
    }
}
