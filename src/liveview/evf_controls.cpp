// The live-view window's hands on the camera: focus drive, autofocus, zoom
// and its position from the pointer, the camera's own screen, and the
// toggles of what a frame shows.
#include "liveview/evf_dialog.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "liveview/evf_pointer.h"
#include "liveview/focus_stacking_dlg.h"
#include "review/bitmap_static.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>

#include <ctime>

namespace {
// Live-view focus modes (0x50E).
const EdsUInt32 kEvfAfQuick = 0;
const EdsUInt32 kEvfAfLive = 1;
const EdsUInt32 kEvfAfFaceDetect = 2;
}  // namespace

// Does nothing when no camera is connected. Each call sends one drive step.
void CEvfDialog::DriveLens(EvfLensStep step)
{
    if (CCamera* camera = Camera())
        EdsSendCommand(camera->m_cameraRef, kEdsCameraCommand_DriveLensEvf, step);
}

void CEvfDialog::OnEvfNear3ButtonClick(wxCommandEvent& /*event*/)
{
    DriveLens(Near3);
}

void CEvfDialog::OnEvfNear2ButtonClick(wxCommandEvent& /*event*/)
{
    DriveLens(Near2);
}

void CEvfDialog::OnEvfNear1ButtonClick(wxCommandEvent& /*event*/)
{
    DriveLens(Near1);
}

void CEvfDialog::OnEvfFar1ButtonClick(wxCommandEvent& /*event*/)
{
    DriveLens(Far1);
}

void CEvfDialog::OnEvfFar2ButtonClick(wxCommandEvent& /*event*/)
{
    DriveLens(Far2);
}

void CEvfDialog::OnEvfFar3ButtonClick(wxCommandEvent& /*event*/)
{
    DriveLens(Far3);
}

void CEvfDialog::OnMouseWheel(wxMouseEvent& event)
{
    const int v = EvfWheelSteps(event.GetWheelRotation(), event.GetWheelDelta());
    // The wheel rotation becomes a count of steps, and each resulting step is sent as its own
    // drive command, in order.
    for (EvfLensStep step : EvfWheelCommands(v))
        DriveLens(step);
}

// Ends any running live-view AF (0), sets the AF mode, then starts AF (1). If either command fails
// it returns false without recording the start time. Callers must ensure a camera exists. The
// start time is in whole seconds from time().
bool CEvfDialog::StartEvfAf(EdsUInt32 afMode)
{
    CCamera* camera = Camera();
    if (EdsSendCommand(camera->m_cameraRef, kEdsCameraCommand_DoEvfAf, 0) != EDS_ERR_OK)
        return false;
    EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_AFMode, 0, sizeof afMode, &afMode);
    if (EdsSendCommand(camera->m_cameraRef, kEdsCameraCommand_DoEvfAf, 1) != EDS_ERR_OK)
        return false;
    m_evfAfStartTime = static_cast<long>(time(nullptr));
    return true;
}

void CEvfDialog::OnLiveViewAF(wxCommandEvent& /*event*/)
{
    if (Camera())
        StartEvfAf(kEvfAfLive);
}

// Tries quick AF from live view. When either AF command fails, the main window's own autofocus
// runs instead.
void CEvfDialog::OnCameraAF(wxCommandEvent& /*event*/)
{
    if (!Camera())
        return;
    // Bodies that cannot focus from live view focus for a preview shot.
    if (!StartEvfAf(kEvfAfQuick) && m_mainWindow)
        m_mainWindow->OnCameraAutofocus();
}

void CEvfDialog::OnEvfContinuousAf(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    // Only these four bodies are handled. The property is chosen by movie or stills mode. A read
    // value of 0 becomes 1, and any other value becomes 0.
    if (!camera || !(camera->m_is650D || camera->m_is700D || camera->m_is100D || camera->m_is70D))
        return;
    const EdsPropertyID id = camera->VideoMode() ? kContinuousAfMovie : kContinuousAfStills;
    EdsUInt32 value = 0;
    if (EdsGetPropertyData(camera->m_cameraRef, id, 0, sizeof value, &value) != EDS_ERR_OK)
        return;
    EdsUInt32 toggled = value == 0 ? 1 : 0;
    EdsSetPropertyData(camera->m_cameraRef, id, 0, sizeof toggled, &toggled);
}

void CEvfDialog::OnToggleLcdDisplay(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    if (!camera || !camera->PressShutterSupported())
        return;
    EdsUInt32 device = 0;
    if (EdsGetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof device, &device) !=
        EDS_ERR_OK)
        return;
    // Flipping only the lowest bit leaves any other bits of the output device value as they were.
    device ^= 1u;
    EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof device, &device);
}

void CEvfDialog::OnMirror(wxCommandEvent& /*event*/)
{
    // The pointer handlers read this flag when mapping clicks and drags to the sensor.
    ms_evfMirror = !ms_evfMirror;
}

void CEvfDialog::OnEvfElectronicLevel(wxCommandEvent& /*event*/)
{
    m_showLevel = !m_showLevel;
}

void CEvfDialog::OnEvfHistogramCheckboxClick(wxCommandEvent& /*event*/)
{
    // The flag copies the box's state rather than toggling, so the two cannot drift apart.
    m_showHistogram = m_histogramCheckBox->GetValue();
}

void CEvfDialog::OnEvfDofPreviewCheckboxClick(wxCommandEvent& /*event*/)
{
    CCamera* camera = Camera();
    if (!camera)
        return;
    // The box's state is written straight to the camera, 1 for ticked and 0 otherwise.
    EdsUInt32 on = m_dofPreviewCheckBox->GetValue() ? 1 : 0;
    EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_DepthOfFieldPreview, 0, sizeof on, &on);
}

void CEvfDialog::OnEvfZoomCheckboxClick(wxCommandEvent& /*event*/)
{
    const bool ticked = m_zoomCheckBox->GetValue();
    // m_zoomed follows the box even when no camera is connected.
    m_zoomed = ticked;
    CCamera* camera = Camera();
    if (!camera)
        return;
    if (ticked) {
        EdsUInt32 afMode = 0;
        // Face-detect AF blocks zooming. The box is unticked and m_zoomed cleared whichever answer
        // is given, so the user must tick again after switching to live AF.
        if (camera->GetProperty(kEdsPropID_Evf_AFMode, afMode) && afMode == kEvfAfFaceDetect) {
            if (wxMessageBox(_("Live view cannot be zoomed when 'live face detect' AF is selected.\nDo you want "
                               "to switch to 'live' AF mode?"),
                             "Calvexa for Mac", wxYES_NO | wxICON_QUESTION, this) == wxYES)
                camera->SetProperty(kEdsPropID_Evf_AFMode, kEvfAfLive);
            m_zoomed = false;
            m_zoomCheckBox->SetValue(false);
            return;
        }
    }
    EdsUInt32 zoom = ticked ? 5 : 1;
    EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_Zoom, 0, sizeof zoom, &zoom);
}

void CEvfDialog::WriteZoomPosition(wxPoint position)
{
    CCamera* camera = Camera();
    if (!camera)
        return;
    // Both coordinates go to the camera as one two-element property.
    EdsInt32 xy[2] = {position.x, position.y};
    EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_ZoomPosition, 0, sizeof xy, xy);
}

void CEvfDialog::Capture(wxWindow* view)
{
    // A window already holding the capture is not captured again. A second capture would need a
    // second release, and EndDrag releases only once.
    if (wxWindow::GetCapture() != view)
        view->CaptureMouse();
    view->SetCursor(wxCursor(wxCURSOR_SIZING));
}

void CEvfDialog::OnLeftDown(wxMouseEvent& event)
{
    const wxSize sensor(m_sensorWidth, m_sensorHeight);
    // A sensor width is needed to map clicks, as is a camera.
    if (sensor.x <= 0 || !Camera())
        return;
    const wxPoint m = event.GetPosition();
    const int o = m_mainWindow ? m_mainWindow->m_orientationSetting : 0;
    EvfClickArea area;
    // In the navigator, a strip of the client's width is centred vertically. For example, a client
    // 200 × 150 with a sensor 5184 × 3456 gives b = 150 × 3456 / 5184 = 100 and off = (150 − 100)
    // / 2 = 25.
    if (event.GetEventObject() == m_navigatorBitmap) {
        const wxSize client = m_navigatorBitmap->GetClientSize();
        area.a = client.x;
        area.b = sensor.y > 0 ? static_cast<int>(static_cast<long long>(client.y) * sensor.y / sensor.x) : 0;
        area.off = (client.y - area.b) / 2;
        // An empty (minimised) view takes no clicks.
        if (area.a <= 0 || area.b <= 0)
            return;
        Capture(m_navigatorBitmap);
    } else if (event.GetEventObject() == m_evfBitmap) {
        const wxBitmap* bitmap = m_evfBitmap->m_bitmap;
        if (!bitmap || m_evfBitmap->GetClientSize().x <= 0 || m_evfBitmap->GetClientSize().y <= 0)
            return;
        Capture(m_evfBitmap);
        // The drag's start points are kept before the zoom check, so OnMotion can measure offsets.
        // While zoomed, a click only starts a drag and leaves the zoom position alone.
        m_dragStartZoomPosition = m_zoomPosition;
        m_dragStartMousePosition = m;
        if (m_zoomed)
            return;
        // For orientation settings 1 and 2, the bitmap's width and height swap to give the click
        // area's sides.
        const bool upright = o == 1 || o == 2;
        area.a = upright ? bitmap->GetHeight() : bitmap->GetWidth();
        area.b = upright ? bitmap->GetWidth() : bitmap->GetHeight();
    } else {
        return;
    }
    wxPoint point;
    // When the click maps to a sensor point, the zoom frame is centred on that point.
    if (EvfSensorPoint(m.x, m.y, area, o, ms_evfMirror, sensor, point))
        WriteZoomPosition(EvfCentredZoomPosition(point, sensor));
}

void CEvfDialog::OnMotion(wxMouseEvent& event)
{
    // While zoomed, a drag held by the live view moves the zoom position by the pointer's offset
    // from the press. Without zoom, moving with the button down repeats the click, so the frame
    // follows the pointer.
    if (m_zoomed) {
        CCamera* camera = Camera();
        if (wxWindow::GetCapture() != m_evfBitmap || !camera || event.GetEventObject() != m_evfBitmap)
            return;
        const wxPoint m = event.GetPosition();
        const int o = m_mainWindow ? m_mainWindow->m_orientationSetting : 0;
        WriteZoomPosition(EvfDragZoomPosition(m_dragStartZoomPosition, m.x - m_dragStartMousePosition.x,
                                              m.y - m_dragStartMousePosition.y, o, ms_evfMirror,
                                              camera->m_is450D || camera->m_is1000D,
                                              wxSize(m_sensorWidth, m_sensorHeight)));
    } else if (event.LeftIsDown()) {
        OnLeftDown(event);
    }
}

void CEvfDialog::EndDrag(wxWindow* view)
{
    // The capture is released only if this view holds it, but the cursor is reset either way.
    if (wxWindow::GetCapture() == view)
        view->ReleaseMouse();
    view->SetCursor(wxNullCursor);
}

void CEvfDialog::OnLeftUp(wxMouseEvent& /*event*/)
{
    // Only the view that holds the capture ends its drag.
    if (wxWindow::GetCapture() == m_navigatorBitmap)
        EndDrag(m_navigatorBitmap);
    else if (wxWindow::GetCapture() == m_evfBitmap)
        EndDrag(m_evfBitmap);
}

void CEvfDialog::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
    // The capture is already gone when this arrives, so only the cursor needs resetting.
    if (auto* view = wxDynamicCast(event.GetEventObject(), wxWindow))
        view->SetCursor(wxNullCursor);
}

void CEvfDialog::OnLeftDClick(wxMouseEvent& event)
{
    if (m_sensorWidth <= 0)
        return;
    // On the live view, a double-click counts only inside the bitmap's pixel size. The navigator
    // takes any double-click.
    if (event.GetEventObject() == m_evfBitmap) {
        const wxBitmap* bitmap = m_evfBitmap->m_bitmap;
        const wxPoint m = event.GetPosition();
        if (!bitmap || m.x < 0 || m.y < 0 || m.x >= bitmap->GetWidth() || m.y >= bitmap->GetHeight())
            return;
    } else if (event.GetEventObject() != m_navigatorBitmap) {
        return;
    }
    m_zoomCheckBox->SetValue(!m_zoomCheckBox->GetValue());
    // A synthesised checkbox event runs the same handler as a real tick, face-detect prompt
    // included. The handler reads the box, not the event.
    wxCommandEvent click(wxEVT_CHECKBOX, ID_EVF_ZOOM_CHECKBOX);
    OnEvfZoomCheckboxClick(click);
}

void CEvfDialog::OnFocusStacking(wxCommandEvent& /*event*/)
{
    if (!Camera())
        return;
    FocusStackingDialog dialog;
    // The pointer is set only for the modal run, so ShotEnded and CameraDisconnected reach the
    // dialog only while it is open.
    m_focusStackingDialog = &dialog;
    dialog.m_liveViewWindow = this;
    dialog.m_steps = ms_focusStackingSteps;
    dialog.m_numShots = ms_focusStackingNumShots;
    dialog.Create(this, ID_FOCUS_STACKING_DIALOG, _("Focus Stacking"), wxDefaultPosition, wxSize(400, 300),
                  wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // The main window's boxes about the stack's shots belong to the dialog,
    // which is modal over everything else.
    wxWindow* messageParent = m_mainWindow ? m_mainWindow->m_messageParent : nullptr;
    if (m_mainWindow)
        m_mainWindow->m_messageParent = &dialog;
    // The steps and shot count are kept only when the dialog ends with OK. The message parent is
    // restored either way.
    if (dialog.ShowModal() == wxID_OK) {
        ms_focusStackingSteps = dialog.m_steps;
        ms_focusStackingNumShots = dialog.m_numShots;
    }
    if (m_mainWindow)
        m_mainWindow->m_messageParent = messageParent;
    m_focusStackingDialog = nullptr;
}

void CEvfDialog::ShotEnded(ShotEnd end, const wxString& why)
{
    // With no focus stacking dialog open, the shot's end is dropped.
    if (m_focusStackingDialog)
        m_focusStackingDialog->ShotEnded(end, why);
}

void CEvfDialog::CameraDisconnected()
{
    if (m_focusStackingDialog)
        m_focusStackingDialog->CameraDisconnected();
}
