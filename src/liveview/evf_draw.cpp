// Drawing of one live-view frame: the title, the picture with its overlays,
// the histogram, the navigator, and one step of a running focus stack.
#include "liveview/evf_dialog.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "imaging/jpeg_decode.h"
#include "liveview/evf_geometry.h"
#include "liveview/evf_render.h"
#include "liveview/focus_stacking_dlg.h"
#include "review/bitmap_static.h"

#include <wx/button.h>
#include <wx/checkbox.h>

#include <cstring>
#include <ctime>

namespace {
// A 4-byte property of the frame; `value` keeps its start value on failure.
void ReadFrameValue(EdsEvfImageRef frame, EdsPropertyID id, uint32_t& value)
{
    // Starts at 0 and is written to `value` only on success, so the caller's default survives a
    // failed read.
    uint32_t read = 0;
    if (EdsGetPropertyData(frame, id, 0, sizeof read, &read) == EDS_ERR_OK)
        value = read;
}
}  // namespace

void CEvfDialog::DrawEvf(bool unavailable)
{
    EdsVoid* data = nullptr;
    EdsUInt64 length = 0;
    // Nothing is drawn unless the stream yields both a non-null pointer and a length.
    if (!m_evfStream || EdsGetPointer(m_evfStream, &data) != EDS_ERR_OK ||
        EdsGetLength(m_evfStream, &length) != EDS_ERR_OK || !data)
        return;
    CCamera* camera = Camera();
    if (!camera || !m_mainWindow)
        return;
    const CalvexaWin& w = *m_mainWindow;

    // Stays 1, meaning unzoomed, when the frame has no reference or the read fails.
    uint32_t zoom = 1;
    if (m_evfImageRef)
        ReadFrameValue(m_evfImageRef, kEdsPropID_Evf_Zoom, zoom);
    const int f = w.m_movieSize;

    // Title, the Rec button and the Zoom check box follow the camera even
    // when the picture cannot be decoded.
    EvfTitleInput title;
    title.videoMode = camera->VideoMode();
    title.movieFormat = f;
    title.zoom = zoom;
    title.recording = camera->m_recording;
    m_recButton->Enable(title.videoMode);
    // The first frame seen while recording stamps the start. For example, a start at 1000 with now
    // at 1065 shows 65 seconds.
    if (title.recording) {
        const long now = static_cast<long>(time(nullptr));
        if (m_recordingStartTime == 0)
            m_recordingStartTime = now;
        title.recordingSeconds = now - m_recordingStartTime;
    } else {
        // Reset while not recording, so the next recording counts from zero.
        m_recordingStartTime = 0;
    }
    // The Zoom box and m_zoomed follow the camera's zoom; the box is set only when it differs.
    if (zoom == 1) {
        if (m_zoomCheckBox->IsChecked())
            m_zoomCheckBox->SetValue(false);
        m_zoomed = false;
    } else {
        if (!m_zoomCheckBox->IsChecked())
            m_zoomCheckBox->SetValue(true);
        m_zoomed = true;
    }
    const wxString titleText = EvfTitle(title, *camera);
    // Set only on a change, so the caption is not rewritten on every tick.
    if (GetTitle() != titleText)
        SetTitle(titleText);

    const int rotation = EvfRotation(w.m_orientationSetting);
    const wxSize client = m_evfBitmap->GetClientSize();
    wxImage frame;
    if (!unavailable) {
        // The movie-size guide is drawn only in movie mode and unzoomed; otherwise 0 is passed.
        const unsigned long guide = (m_zoomed || !title.videoMode) ? 0 : static_cast<unsigned long>(f);
        try {
            frame = jpeg_to_bitmap(static_cast<const unsigned char*>(data), static_cast<unsigned long>(length),
                                   nullptr, rotation, client.x, client.y, w.m_bwMode, 0, ms_evfMirror, guide, 0);
        } catch (const wxString&) {
            return;
        }
    } else {
        frame = EvfUnavailableScreen(client.x, client.y);
    }
    // No picture (a minimised window has no room for one): nothing is drawn.
    if (!frame.IsOk())
        return;
    const int W = frame.GetWidth(), H = frame.GetHeight();

    const wxSize sensor = EvfSensorSize(*camera);
    m_sensorWidth = sensor.x;
    m_sensorHeight = sensor.y;
    uint32_t histogram[4][256] = {};
    if (m_evfImageRef) {
        // Starts from the current position, so a failed read keeps it.
        int32_t position[2] = {m_zoomPosition.x, m_zoomPosition.y};
        if (EdsGetPropertyData(m_evfImageRef, kEdsPropID_Evf_ZoomPosition, 0, sizeof position, position) ==
            EDS_ERR_OK)
            m_zoomPosition = wxPoint(position[0], position[1]);
        const EdsPropertyID ids[4] = {kEdsPropID_Evf_HistogramY, kEdsPropID_Evf_HistogramR,
                                      kEdsPropID_Evf_HistogramG, kEdsPropID_Evf_HistogramB};
        for (int i = 0; i < 4; ++i) {
            if (EdsGetPropertyData(m_evfImageRef, ids[i], 0, sizeof histogram[i], histogram[i]) != EDS_ERR_OK)
                std::memset(histogram[i], 0, sizeof histogram[i]);
        }
    }

    // The grid and the zoom frame are painted into the pixels; a graphics
    // context on the picture is made only for the level and the recording
    // mark, which need one. The order of the layers is kept.
    int32_t level[4] = {};
    // The level is drawn only when the camera has one, the user turned it on and the read
    // succeeds. It goes first, under the grid.
    if (EvfHasLevel(*camera) && m_showLevel && m_evfImageRef &&
        EdsGetPropertyData(m_evfImageRef, kEdsPropID_Vendor_ElectronicLevel, 0, sizeof level, level) == EDS_ERR_OK)
        EvfDrawOnImage(frame, [&](wxDC& dc) { EvfDrawLevel(dc, W, H, level, EvfHasPitch(*camera)); });
    // The grid is drawn only unzoomed and on a real picture.
    if (w.m_displayGrid && zoom == 1 && !unavailable)
        EvfPaintGrid(frame.GetData(), W, H, w.m_gridColour, w.m_numberOfHorizontalGridDivisions,
                     w.m_numberOfVerticalGridDivisions, w.m_gridDisplayCrop, w.m_gridCropWidth,
                     w.m_gridCropHeight);
    // While recording, the recording mark replaces the zoom frame.
    if (title.recording)
        EvfDrawOnImage(frame,
                       [&](wxDC& dc) { EvfDrawRecordingMark(dc, EvfRecordingTime(title.recordingSeconds)); });
    else if (!unavailable && zoom == 1 && ms_showControls)
        EvfPaintZoomFrame(frame.GetData(), W, H, EvfZoomFrame(W, H, m_zoomPosition, sensor, rotation, ms_evfMirror));

    wxBitmap* previous = m_evfBitmap->m_bitmap;
    // The new bitmap is set before the old one is deleted, so the view never points at freed
    // memory.
    m_evfBitmap->m_bitmap = new wxBitmap(frame);
    m_evfBitmap->Refresh();
    delete previous;

    if (!m_zoomed && zoom == 1 && !unavailable && m_histogramAllowed && m_showHistogram && ms_showControls) {
        const wxSize hs = m_evfHistogramBitmap->GetClientSize();
        // Made once, at the view's size and in 24-bit colour, when none exists yet and the view
        // has room. Later frames draw into this same bitmap.
        if (!m_evfHistogramBitmap->m_bitmap && hs.x > 0 && hs.y > 0)
            m_evfHistogramBitmap->m_bitmap = new wxBitmap(hs.x, hs.y, 24);
        if (m_evfHistogramBitmap->m_bitmap) {
            const bool channels[4] = {ms_evfIntensity, ms_evfRed, ms_evfGreen, ms_evfBlue};
            EvfDrawHistogram(*m_evfHistogramBitmap->m_bitmap, histogram, channels,
                             EvfHistogramFullScale(*camera));
            m_evfHistogramBitmap->Refresh();
        }
        // Layout runs only when the histogram first reappears.
        if (!m_evfHistogramBitmap->IsShown()) {
            m_evfHistogramBitmap->Show();
            Layout();
        }
    } else if (m_evfHistogramBitmap->IsShown()) {
        m_evfHistogramBitmap->Hide();
    }
    // With the controls hidden no histogram is drawn, whatever the box says.
    m_histogramCheckBox->Enable(!m_zoomed && ms_showControls);

    const wxSize ns = m_navigatorBitmap->GetClientSize();
    const EvfNavigatorGeometry g =
        EvfNavigator(ns.x, ns.y, sensor, m_zoomPosition, ms_evfMirror, w.m_orientationSetting);
    wxBitmap navigator = EvfDrawNavigator(ns.x, ns.y, g, EvfNavigatorTurn(w.m_orientationSetting),
                                          GetBackgroundColour());
    // The old navigator stays when nothing could be drawn.
    if (navigator.IsOk()) {
        wxBitmap* old = m_navigatorBitmap->m_bitmap;
        m_navigatorBitmap->m_bitmap = new wxBitmap(navigator);
        m_navigatorBitmap->Refresh();
        delete old;
    }

    // Each drawn frame also drives one step of a running focus stack.
    if (m_focusStackingDialog)
        m_focusStackingDialog->DrawEvf();
}
