// The main window's preview pane: the picture rendered at the pane's size
// with its warning copy, focus points and grid, only when what it shows
// changed; the flashing step; the histogram redrawn from the picture; the
// hidden image preview window.
#include "app/calvexa_win.h"
#include "review/bitmap_static.h"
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
    m_previewCutShort.clear();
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

    const PreviewOptions options = PaneOptions(width, height, warning != nullptr, greyscale);

    PreparedPreview prepared = PreparePreview(m_displayJpeg, m_displayJpegSize, options);
    histogram = prepared.histogram;
    if (prepared.failed) {
        // Stepping onto a damaged file is no action that deserves a box: the
        // pane says it in the picture's place (SizePreview).
        m_previewFailure.Remember(m_displayJpeg, m_displayJpegSize, prepared.message, prepared.tooLarge);
        return nullptr;
    }
    m_previewFailure.Forget();
    if (!prepared.pictures.picture.IsOk())
        return nullptr;
    m_previewCutShort = prepared.pictures.cutShort;

    wxBitmap* blink = nullptr;
    const bool focusPoints = !PhotoboothMode() && m_displayFocusPoints;
    wxBitmap* preview = PaneBitmaps(prepared.pictures, warning != nullptr, focusPoints, blink);
    if (warning)
        *warning = blink;
    return preview;
}

wxString CalvexaWin::PictureFailureText() const
{
    if (!m_displayJpeg)
        return wxString();
    if (m_previewFailure.Matches(m_displayJpeg, m_displayJpegSize))
        return m_previewFailure.PaneText(m_displayExif.m_pathname);
    return NotJpegPaneText(m_displayExif.m_pathname);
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
    // No picture: the pane keeps saying why the last one was lost.
    if (!m_displayJpeg && !m_lostPictureText.empty())
        m_imageView->SetMessage(m_lostPictureText);
    // A picture cut short is shown as far as it goes, and the status line
    // says first that the rest is missing.
    if (preview && !m_previewCutShort.empty() && m_statusBar) {
        const wxString status = m_statusBar->GetStatusText(0);
        const wxString told = CutShortStatus(status, m_previewCutShort);
        if (told != status)
            m_statusBar->SetStatusText(told, 0);
    }
    // Bytes that gave no picture are damaged (the decoder's error) or no JPEG
    // image at all: the pane says which instead of staying blank.
    if (!preview && m_displayJpeg)
        m_imageView->SetMessage(PictureFailureText());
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
    // The window follows the displayed picture from now on; it stops doing
    // so when it is destroyed.
    m_reviewHooks = m_imagePreviewDlg;
}
