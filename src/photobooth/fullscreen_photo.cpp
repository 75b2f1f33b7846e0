// The photo shown in the full-screen window: the viewer's picture, the
// booth's photo just taken with its green-screen preview, and the view
// toggles.
#include "photobooth/fullscreen_photo.h"

#include "app/calvexa_win.h"
#include "imaging/histogram.h"
#include "imaging/image_ops.h"
#include "imaging/jpeg_decode.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/greenscreen.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_problem.h"
#include "photobooth/shot_sequence.h"

#include <wx/image.h>

#include <atomic>
#include <utility>

wxSize GreenscreenPreviewSize(int w, int h, int iw, int ih, int rotation)
{
    const wxSize box = KioskOverlayBox(wxSize(w, h), rotation);
    if (iw <= 0 || ih <= 0 || box.x <= 0 || box.y <= 0)
        return wxSize(0, 0);
    const ImageSize fit = image_fit_size(iw, ih, box.x, box.y);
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

wxSize KioskOverlayBox(const wxSize& window, int rotation)
{
    const bool quarter = rotation == 90 || rotation == 270;
    return quarter ? wxSize(window.y, window.x) : window;
}

namespace {

void StopIfAsked(const StopCheck* stop)
{
    if (StopRequested(stop))
        throw WorkStopped();
}

// The green-screen preview of the request's photo; invalid when its bytes do
// not decode (the plain preview then says why).
wxImage GreenscreenPhoto(const KioskPhotoRequest& request, KioskPhoto& photo, const StopCheck* stop)
{
    const std::vector<unsigned char>& bytes = *request.bytes;
    if (bytes.size() < 100)
        return wxImage();
    const wxSize box = KioskOverlayBox(request.window, request.rotation);
    JpegPixels pixels;
    try {
        // Decoded at the largest libjpeg scale that still leaves the
        // high-quality scaling enough pixels for the window.
        pixels = jpeg_decode_rgb(bytes.data(), static_cast<unsigned long>(bytes.size()), box.x, box.y,
                                 kJpegMaxPixels, stop);
    } catch (const wxString&) {
        return wxImage();
    }
    const wxSize fitted = GreenscreenPreviewSize(request.window.x, request.window.y, pixels.width, pixels.height,
                                                 request.rotation);
    if (fitted.x < 1 || fitted.y < 1)
        return wxImage();
    wxImage image(pixels.width, pixels.height, pixels.rgb.release());
    if (!image.IsOk())
        return wxImage();
    image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH);
    StopIfAsked(stop);
    GreenscreenImage(image, request.backgroundPath, request.greenscreen, stop);
    if (!request.overlayPath.empty()) {
        // Kept at the box's size, read ahead as the ready screen comes up,
        // and stretched to each photo: not decoded again for every photo of
        // every session (an interlaced PNG is decoded whole).
        const KeptPicture overlay = KeptPictureStretched(request.overlayPath, box, stop);
        if (overlay.image)
            AddOverlay(image, *overlay.image);
        else if (overlay.refusedNow) {
            photo.overlayRefused = true;
            photo.overlayWhy = overlay.why;
        }
    }
    StopIfAsked(stop);
    if (request.rotation == 180)
        image = image.Rotate180();
    else if (request.rotation == 270)
        image = image.Rotate90(false);
    else if (request.rotation == 90)
        image = image.Rotate90(true);
    if (request.grey)
        image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    return image;
}

}  // namespace

KioskPhoto MakeKioskPhoto(const KioskPhotoRequest& request, const StopCheck* stop)
{
    KioskPhoto photo;
    photo.overlayPath = request.overlayPath;
    if (!request.bytes || request.bytes->empty())
        return photo;
    if (request.greenscreen.m_greenScreenEnable || !request.overlayPath.empty())
        photo.picture = GreenscreenPhoto(request, photo, stop);
    StopIfAsked(stop);
    if (!photo.picture.IsOk()) {
        const std::vector<unsigned char>& bytes = *request.bytes;
        const unsigned long size = static_cast<unsigned long>(bytes.size());
        if (!PreviewableImageData(bytes.data(), size)) {
            photo.notJpeg = true;
            return photo;
        }
        PreparedPreview plain = PreparePreview(bytes.data(), size, request.plain);
        if (plain.failed) {
            photo.decoderMessage = plain.message;
            photo.tooLarge = plain.tooLarge;
            return photo;
        }
        // A picture cut short shows as far as it goes; the page says the rest.
        photo.picture = std::move(plain.pictures.picture);
    }
    StopIfAsked(stop);
    // As the guests saw themselves in live view.
    if (photo.picture.IsOk() && request.mirror)
        photo.picture = photo.picture.Mirror(true);
    return photo;
}

wxString PhotoNotShownMessage(const KioskPhoto& photo)
{
    if (photo.notJpeg)
        return _("The photo just taken cannot be shown: it is not a JPEG image.");
    if (photo.tooLarge)
        return wxString::Format(_("The photo just taken cannot be shown: %s."), photo.decoderMessage);
    if (photo.decoderMessage.empty())
        return _("The photo just taken cannot be shown: it is damaged.");
    return wxString::Format(_("The photo just taken cannot be shown: it is damaged (%s)."), photo.decoderMessage);
}

wxString PhotoNotReadyMessage(int seconds)
{
    return wxString::Format(_("The photo just taken cannot be shown: it was not ready within %d s."), seconds);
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

void CFullScreenDlg::DisplayJpeg()
{
    delete m_photoBitmap;
    m_photoBitmap = nullptr;
    // A photo still being made for the kiosk is no longer wanted.
    DropPhoto();
    if (!m_mainWindow)
        return;
    CalvexaWin& main = *m_mainWindow;
    const wxSize client = GetClientSize();

    if (!m_photobooth) {
        Histogram histogram;
        m_photoBitmap = main.GetPreview(this, client.x, client.y, histogram, nullptr, main.m_bwMode);
        // A picture the viewer cannot show is said in its place, as the pane
        // says it.
        m_viewerMessage = m_photoBitmap ? wxString() : main.PictureFailureText();
        Refresh(true);
        Update();
        return;
    }
    if (!main.m_displayBytes || m_readingStopped)
        return;

    // The kiosk's photo is made on a print worker, so that a slow decode
    // delays the photo, never the guests' taps, the countdown or live view;
    // the screen on display stays until the photo is ready (PhotoMade).
    KioskPhotoRequest request;
    request.bytes = main.m_displayBytes;
    request.window = client;
    request.rotation = m_evfRotation;
    request.greenscreen = main;
    // The worker's own copies: a wxString is not safe to read from two threads.
    request.backgroundPath = wxString(m_greenscreenBackgroundPath);
    request.overlayPath = wxString(m_overlayPath);
    request.grey = main.m_photoboothBW;
    request.mirror = m_mirror;
    request.plain = main.DisplayOptions(client.x, client.y, main.m_photoboothBW);
    request.plain.drawGrid = false;

    auto job = std::make_shared<PhotoJob>(*this);
    m_photoJob = job;
    // The main window outlives every print worker (it waits for them as it
    // closes), and PostCameraEvent drops what arrives after it closed.
    g_photoboothPrintJobs.StartWork([&main, job, request = std::move(request)](const std::atomic<bool>& cancelled) {
        const StopCheck stop = [&job, &cancelled] {
            return job->dropped.load(std::memory_order_relaxed) || cancelled.load(std::memory_order_relaxed);
        };
        auto photo = std::make_shared<KioskPhoto>();
        try {
            *photo = MakeKioskPhoto(request, &stop);
        } catch (const WorkStopped&) {
            return;
        } catch (...) {
            // No memory for the picture: shown as a photo that could not be made.
            *photo = KioskPhoto();
        }
        if (stop())
            return;
        // The photo travels alone with the call: nothing of it stays here.
        CallOnWindow(main, [job, photo = std::move(photo)] {
            if (!job->dropped)
                job->window.PhotoMade(*photo);
        });
    });
}

void CFullScreenDlg::PhotoMade(const KioskPhoto& photo)
{
    m_photoJob.reset();
    delete m_photoBitmap;
    m_photoBitmap = nullptr;
    if (photo.overlayRefused)
        ShowPictureRefused(PictureRefusedMessage(photo.overlayPath, photo.overlayWhy));
    if (photo.picture.IsOk()) {
        m_photoBitmap = new wxBitmap(photo.picture);
        Refresh(false);
        Update();
    } else {
        ShowFailure(PhotoNotShownMessage(photo));
    }
    if (m_mainWindow)
        BoothSequenceOf(*m_mainWindow).PhotoShown(m_photoBitmap != nullptr);
}

void CFullScreenDlg::PhotoGivenUp()
{
    if (!PhotoComing())
        return;
    DropPhoto();
    ShowFailure(PhotoNotReadyMessage(ShotSequencer::kPhotoWaitTicks / 10));
}

void CFullScreenDlg::ReadAheadPhotoOverlay()
{
    if (!m_mainWindow)
        return;
    CalvexaWin& main = *m_mainWindow;
    const int rotation = EvfRotationForOrientation(main.m_orientationSetting, m_evfRotation);
    const wxSize box = KioskOverlayBox(GetClientSize(), rotation);
    auto refused = [&main, path = wxString(m_overlayPath)](PictureRefusal why) {
        CallOnWindow(main, [&main, path, why] {
            if (main.m_fullScreenDlg)
                main.m_fullScreenDlg->ShowPictureRefused(PictureRefusedMessage(path, why));
        });
    };
    m_overlayReader.ReadAheadForPhotos(m_overlayPath, box, std::move(refused));
}

void CFullScreenDlg::StopReading()
{
    m_readingStopped = true;
    m_overlayReader.Stop();
    if (PhotoComing()) {
        DropPhoto();
        if (m_mainWindow)
            BoothSequenceOf(*m_mainWindow).PhotoShown(false);
    }
}

void CFullScreenDlg::DropPhoto()
{
    if (!m_photoJob)
        return;
    m_photoJob->dropped = true;
    m_photoJob.reset();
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
