// The photo shown in the full-screen window: the viewer's picture, the
// booth's photo just taken with its green-screen preview, and the view
// toggles.
#include "photobooth/fullscreen_photo.h"

#include "app/calvexa_win.h"
#include "imaging/histogram.h"
#include "imaging/image_ops.h"
#include "imaging/jpeg_decode.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/picture_files.h"

#include <wx/image.h>

wxSize GreenscreenPreviewSize(int w, int h, int iw, int ih, int rotation)
{
    const bool quarter = rotation == 90 || rotation == 270;
    const int boxW = quarter ? h : w;
    const int boxH = quarter ? w : h;
    if (iw <= 0 || ih <= 0 || boxW <= 0 || boxH <= 0)
        return wxSize(0, 0);
    const ImageSize fit = image_fit_size(iw, ih, boxW, boxH);
    return wxSize(fit.width, fit.height);
}

GreenscreenSettingsValues UnpackGreenscreenSettings(int packed)
{
    const unsigned bits = static_cast<unsigned>(packed);
    GreenscreenSettingsValues values;
    values.thirdLevel = static_cast<int>(bits & 0xff);
    values.threshold = static_cast<int>((bits >> 8) & 0xff);
    values.redLevel = static_cast<int>((bits >> 16) & 0xff);
    values.enable = (bits >> 24) & 1;
    values.blueScreen = (bits >> 25) & 1;
    return values;
}

int LighterSelection(int selected, int count)
{
    if (selected < 0 || selected >= count)
        return -1;
    return selected + 1 < count ? selected + 1 : selected;
}

int DarkerSelection(int selected, int count)
{
    if (selected < 0 || selected >= count)
        return -1;
    return selected > 0 ? selected - 1 : selected;
}

int EvfLighterSelection(int selected, int count)
{
    return selected >= 1 && selected < count ? selected - 1 : -1;
}

int EvfDarkerSelection(int selected, int count)
{
    return selected >= 0 && selected + 1 < count ? selected + 1 : -1;
}

int NextStyleSelection(int selected, int count)
{
    if (count < 2)
        return -1;
    const int next = selected + 1;
    return next >= 0 && next < count ? next : 0;
}

// ----- the window

void FullScreenHooks::DisplayJpeg()
{
    if (Open())
        m_window.DisplayJpeg();
}

wxBitmap* CFullScreenDlg::GetGreenscreenPreview(const unsigned char* data, unsigned long length)
{
    if (!data || length < 100 || !m_mainWindow)
        return nullptr;
    const wxSize client = GetClientSize();
    const bool quarter = m_evfRotation == 90 || m_evfRotation == 270;
    JpegPixels pixels;
    try {
        // Decoded at the largest libjpeg scale that still leaves the
        // high-quality scaling enough pixels for the window.
        pixels = jpeg_decode_rgb(data, length, quarter ? client.y : client.x,
                                 quarter ? client.x : client.y);
    } catch (const wxString&) {
        return nullptr;
    }
    const wxSize fitted =
        GreenscreenPreviewSize(client.x, client.y, pixels.width, pixels.height, m_evfRotation);
    if (fitted.x < 1 || fitted.y < 1)
        return nullptr;
    wxImage image(pixels.width, pixels.height, pixels.rgb.release());
    if (!image.IsOk())
        return nullptr;
    image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH);

    m_mainWindow->GreenscreenImage(image, m_greenscreenBackgroundPath);
    if (!m_overlayPath.empty()) {
        // Decoded once for the photos' size and kept, not again for every
        // photo of every session (an interlaced PNG is decoded whole).
        const KeptPicture overlay = KeptPictureStretched(m_overlayPath, image.GetSize());
        if (overlay.image)
            m_mainWindow->AddOverlay(image, *overlay.image);
        else if (overlay.refusedNow)
            ShowPictureRefused(PictureRefusedMessage(m_overlayPath, overlay.why));
    }
    if (m_evfRotation == 180)
        image = image.Rotate180();
    else if (m_evfRotation == 270)
        image = image.Rotate90(false);
    else if (m_evfRotation == 90)
        image = image.Rotate90(true);
    if (m_mainWindow->m_photoboothBW)
        image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    return new wxBitmap(image);
}

void CFullScreenDlg::DisplayJpeg()
{
    delete m_photoBitmap;
    m_photoBitmap = nullptr;
    if (!m_mainWindow)
        return;
    CalvexaWin& main = *m_mainWindow;
    const wxSize client = GetClientSize();
    Histogram histogram;

    if (!m_photobooth) {
        m_photoBitmap = main.GetPreview(this, client.x, client.y, histogram, nullptr, main.m_bwMode);
        Refresh(true);
        Update();
        return;
    }

    if (main.m_greenScreenEnable || !m_overlayPath.empty())
        m_photoBitmap = GetGreenscreenPreview(main.m_displayJpeg, main.m_displayJpegSize);
    if (!m_photoBitmap)
        m_photoBitmap = main.GetPreview(this, client.x, client.y, histogram, nullptr, main.m_photoboothBW);
    if (!m_photoBitmap)
        return;
    if (m_mirror) {
        // As the guests saw themselves in live view.
        wxBitmap* mirrored = new wxBitmap(m_photoBitmap->ConvertToImage().Mirror(true));
        delete m_photoBitmap;
        m_photoBitmap = mirrored;
    }
    Refresh(false);
    Update();
}

void CFullScreenDlg::OnMenuFocusPointsClick(wxCommandEvent& /*event*/)
{
    if (m_photobooth || !m_mainWindow)
        return;
    m_mainWindow->m_displayFocusPoints = !m_mainWindow->m_displayFocusPoints;
    DisplayJpeg();
}

void CFullScreenDlg::OnMenuBwClick(wxCommandEvent& /*event*/)
{
    if (!m_mainWindow)
        return;
    if (!m_photobooth) {
        m_mainWindow->m_bwMode = !m_mainWindow->m_bwMode;
        DisplayJpeg();
        return;
    }
    // The next sequence is black and white; colour is a command of its own.
    if (!m_mainWindow->m_busy && m_mainWindow->m_photoboothShotsRemaining < 0)
        m_mainWindow->m_photoboothBW = true;
}
