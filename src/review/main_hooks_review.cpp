// The main window's image review handlers: the image view and histogram, the
// View menu, browsing, rename and delete. Empty bodies are filled by the
// image review code.
#include "app/calvexa_win.h"
#include "review/bitmap_static.h"
#include "review/focus_points.h"
#include "review/grid_dlg.h"
#include "review/highlight_dlg.h"
#include "review/histogram_draw.h"
#include "review/image_preview_dlg.h"
#include "review/preview_render.h"

#include <wx/bitmap.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

void CalvexaWin::RedrawHistogram()
{
    if (!m_histogramBitmap)
        return;
    HistogramLayers layers;
    layers.intensity = m_intensity;
    layers.red = m_red;
    layers.green = m_green;
    layers.blue = m_blue;
    const wxImage picture = RenderHistogram(m_histogram, layers, kHistogramWidth, kHistogramHeight);

    MyBitmapStatic* view = m_histogramBitmap;
    if (!view->m_bitmap) {
        // Made once and kept as long as the view: it goes with the view.
        view->m_bitmap = new wxBitmap(picture);
        view->Bind(wxEVT_DESTROY, [view](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == view) {
                delete view->m_bitmap;
                view->m_bitmap = nullptr;
            }
            event.Skip();
        });
    } else {
        *view->m_bitmap = wxBitmap(picture);
    }
    view->Refresh(true);
}

wxBitmap* CalvexaWin::GetPreview(wxWindow* /*window*/, int width, int height, Histogram& histogram,
                                 wxBitmap** warning, bool greyscale)
{
    if (!m_displayJpeg)
        return nullptr;
    // Bytes that failed once fail again: a resize neither decodes nor
    // reports them a second time.
    if (m_previewFailure.Matches(m_displayJpeg, m_displayJpegSize)) {
        histogram.Reset();
        return nullptr;
    }
    // Not a damaged picture but none at all: the pane says so in its place
    // (SizePreview), with no box.
    if (!PreviewableImageData(m_displayJpeg, m_displayJpegSize)) {
        histogram.Reset();
        return nullptr;
    }

    const bool overlays = !PhotoboothMode();
    const PreviewOptions options = PaneOptions(width, height, warning != nullptr, greyscale);

    PreviewPictures pictures;
    wxString error;
    bool failed = false;
    try {
        pictures = RenderPreview(m_displayJpeg, m_displayJpegSize, histogram, options);
    } catch (const wxString& message) {
        failed = true;
        error = _("Error reading JPEG:\n") + message;
    } catch (...) {
        failed = true;
        error = _("Error reading JPEG");
    }
    if (failed) {
        // Remembered before the box opens: the window may be resized while
        // it is up.
        m_previewFailure.Remember(m_displayJpeg, m_displayJpegSize);
        histogram.Reset();
        ReportError(error, wxOK | wxICON_ERROR, 0);
        return nullptr;
    }
    m_previewFailure.Forget();
    if (!pictures.picture.IsOk())
        return nullptr;

    wxBitmap* preview = new wxBitmap(pictures.picture);
    wxBitmap* blink = nullptr;
    if (warning && pictures.warning.IsOk())
        blink = new wxBitmap(pictures.warning);
    if (overlays && m_displayFocusPoints) {
        DrawFocusPoints(preview, m_displayExif, m_displayOrientation);
        if (blink)
            DrawFocusPoints(blink, m_displayExif, m_displayOrientation);
    }
    if (warning)
        *warning = blink;
    return preview;
}

void CalvexaWin::SizePreview()
{
    // The next image is rendered off the GUI thread for the pane as it is now.
    PublishPaneRequest();
    // With no image, a lost camera that is being reconnected clears the pane.
    if (!((m_displayJpeg && !m_fullScreen) || (!m_camera && m_autoReconnect)))
        return;
    if (!m_imageView)
        return;
    const wxSize pane = PaneRenderSize();
    // A settings refresh, a layout that kept the pane's size or a choice that
    // does not change the picture costs no decode.
    const PreviewKey key = CurrentPreviewKey(pane);
    if (m_displayJpeg && m_previewKeyValid && key == m_previewKey)
        return;
    Histogram histogram;
    wxBitmap* warning = nullptr;
    wxBitmap* preview =
        GetPreview(this, pane.x, pane.y, histogram, m_highlightBlink ? &warning : nullptr, false);
    DisplayBitMap(preview, warning, histogram);
    // Bytes that gave no picture without a decoding error (that has had its
    // box) are no JPEG image: the pane names the file instead of staying blank.
    if (!preview && m_displayJpeg && !m_previewFailure.Matches(m_displayJpeg, m_displayJpegSize))
        m_imageView->SetMessage(NotJpegPaneText(m_displayExif.m_pathname));
    m_previewKey = key;
    m_previewKeyValid = true;
}

void CalvexaWin::DisplayBitMap(wxBitmap* preview, wxBitmap* warning, Histogram& histogram)
{
    if (m_imageView) {
        m_imageView->m_bitmap = preview;
        m_imageView->SetMessage(wxString());
        m_imageView->Refresh(true);
    }
    delete m_previewBitmap;
    m_previewBitmap = preview;
    delete m_blinkBitmap;
    m_blinkBitmap = warning;
    m_previewImage = wxImage();
    m_previewKeyValid = false;
    m_histogram = histogram;
    RedrawHistogram();
}

void CalvexaWin::BlinkPreview()
{
    if (!m_imageView)
        return;
    if (m_highlightBlink && m_blinkBitmap) {
        m_imageView->m_bitmap =
            m_imageView->m_bitmap == m_previewBitmap ? m_blinkBitmap : m_previewBitmap;
        m_imageView->Refresh(true);
    } else if (m_imageView->m_bitmap != m_previewBitmap) {
        m_imageView->m_bitmap = m_previewBitmap;
        m_imageView->Refresh(true);
    }
}
void CalvexaWin::CreateImagePreviewWindow()
{
    m_imagePreviewDlg =
        new CImagePreviewDlg(this, ID_IMAGE_PREVIEW_DLG, _("Image Preview"), wxDefaultPosition,
                             wxSize(400, 300),
                             wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
}

// ----- image view and histogram
void CalvexaWin::OnRightDown(wxMouseEvent& /*event*/) {}
void CalvexaWin::OnMotion(wxMouseEvent& event)
{
    wxString text = _("RGB:");
    if (m_previewBitmap && m_previewBitmap->IsOk() && m_imageView) {
        // The event comes from the frame or from the pane; the readout is at
        // pane coordinates, where the picture is painted one to one.
        wxPoint screen = wxGetMousePosition();
        if (wxWindow* source = wxDynamicCast(event.GetEventObject(), wxWindow))
            screen = source->ClientToScreen(event.GetPosition());
        const wxPoint at = screen - m_imageView->GetScreenPosition();
        // Converted once per picture, not at every move.
        if (!m_previewImage.IsOk())
            m_previewImage = m_previewBitmap->ConvertToImage();
        text = ColourReadout(m_previewImage, at.x, at.y);
    }
    if (m_statusBar)
        m_statusBar->SetStatusText(text, 1);
    // Moving the mouse over the frame or the pane lets go of a shutter button
    // held at half press.
    if (m_camera && m_shutterState != 0)
        Shutter(0);
}
void CalvexaWin::OnRedButtonClick(wxCommandEvent& /*event*/)
{
    m_red = !m_red;
    RedrawHistogram();
}
void CalvexaWin::OnGreenButtonClick(wxCommandEvent& /*event*/)
{
    m_green = !m_green;
    RedrawHistogram();
}
void CalvexaWin::OnBlueButtonClick(wxCommandEvent& /*event*/)
{
    m_blue = !m_blue;
    RedrawHistogram();
}
void CalvexaWin::OnIntensityButtonClick(wxCommandEvent& /*event*/)
{
    m_intensity = !m_intensity;
    RedrawHistogram();
}

// ----- browsing, rename and delete
void CalvexaWin::OnPrevImageButtonClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnNextImageButtonClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnRenameMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnRenameMenuUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnDeleteMenuClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnDeleteMenuUpdate(wxUpdateUIEvent& /*event*/) {}

// ----- View menu
void CalvexaWin::OnMenuGridSettingsClick(wxCommandEvent& /*event*/)
{
    RunGridDlg(this, *this, [this] { SizePreview(); });
}
void CalvexaWin::OnMenuDisplayGridClick(wxCommandEvent& /*event*/)
{
    m_displayGrid = !m_displayGrid;
    SizePreview();
}
void CalvexaWin::OnMenuDisplayGridUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
    event.Check(m_displayGrid);
}
void CalvexaWin::OnMenuHighlightSettingsClick(wxCommandEvent& /*event*/)
{
    RunHighlightSettings(this, *this, [this] { SizePreview(); });
}
void CalvexaWin::OnMenuFlashingHighlightsClick(wxCommandEvent& /*event*/)
{
    // Switching off needs no redraw: the flashing step puts the plain
    // picture back.
    if (m_highlightBlink) {
        m_highlightBlink = false;
        return;
    }
    m_highlightBlink = true;
    SizePreview();
}
void CalvexaWin::OnMenuFlashingHighlightsUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
    event.Check(m_highlightBlink);
}
void CalvexaWin::OnMenuFocusPointsClick(wxCommandEvent& /*event*/)
{
    m_displayFocusPoints = !m_displayFocusPoints;
    SizePreview();
}
void CalvexaWin::OnMenuFocusPointsUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
    event.Check(m_displayFocusPoints);
}
void CalvexaWin::OnMenuFullScreenClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuFullScreenUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_camera != nullptr);
}
void CalvexaWin::OnMenuBwClick(wxCommandEvent& event)
{
    m_bwMode = event.IsChecked();
    SizePreview();
}
void CalvexaWin::OnMenuBwUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_bwMode);
}
void CalvexaWin::OnMenuSharpeningSettingsClick(wxCommandEvent& /*event*/)
{
    RunSharpeningDlg(this, *this, [this] { SizePreview(); });
}
void CalvexaWin::OnMenuSharpeningClick(wxCommandEvent& event)
{
    m_sharpen = event.IsChecked();
    SizePreview();
}
void CalvexaWin::OnMenuSharpeningUpdate(wxUpdateUIEvent& event)
{
    event.Check(m_sharpen);
}
void CalvexaWin::OnMenuViewImageClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuLandscapeClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuLandscapeUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90ccwClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90ccwUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90cwClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuPortrait90cwUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuInvertedClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuInvertedUpdate(wxUpdateUIEvent& /*event*/) {}
void CalvexaWin::OnMenuUseOrientationSensorClick(wxCommandEvent& /*event*/) {}
void CalvexaWin::OnMenuUseOrientationSensorUpdate(wxUpdateUIEvent& /*event*/) {}
