// The full-screen window's live view: starting and stopping it, the window's
// timer, and each frame's way from the camera through the pixel stages onto
// the window.
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/fullscreen_evf.h"

#include "app/calvexa_win.h"
#include "app/setting_ranges.h"
#include "camera/camera.h"
#include "camera/camera_transfer.h"
#include "imaging/evf_stages.h"
#include "liveview/evf_dialog.h"
#include "liveview/evf_render.h"
#include "liveview/evf_rules.h"
#include "liveview/evf_timer_pace.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstring>

namespace {

// The box the frame decoder is given: larger than any frame, so frames are
// always decoded at full scale.
constexpr int kWholeFrame = 1 << 15;

void FreeChannel(unsigned char*& channel)
{
    delete[] channel;
    channel = nullptr;
}

}  // namespace

int EvfRotationForOrientation(int orientationSetting, int current)
{
    // Landscape and the sensor's own reading leave the frames as they are.
    const int degrees = OrientationDegrees(orientationSetting);
    return degrees > 0 ? degrees : current;
}

bool EvfReconnectDue(std::time_t now, std::time_t& lastAttempt)
{
    if (now <= lastAttempt + 5)
        return false;
    lastAttempt = now;
    return true;
}

void FullScreenHooks::FullScreenEvfOn()
{
    if (Open())
        m_window.EvfOn();
}

void FullScreenHooks::FullScreenEvfOff()
{
    if (Open())
        m_window.EvfOff();
}

// ----- starting and stopping

void CFullScreenDlg::EvfOn()
{
    CCamera* camera = Camera();
    if (!camera || !camera->EvfSupported())
        return;
    camera->EvfOn(true);
    if (!camera->EvfOn())
        return;
    m_evfOn = true;
    if (!m_evfStream && EdsCreateMemoryStream(kFullScreenEvfStreamBytes, &m_evfStream) != EDS_ERR_OK) {
        m_evfStream = nullptr;
        return;
    }
    if (!m_evfImage && EdsCreateEvfImageRef(m_evfStream, &m_evfImage) != EDS_ERR_OK)
        m_evfImage = nullptr;
    // The shared interval itself is held, so every live-view timer uses it.
    CEvfDialog::ms_evfIntervalInMS = EvfTimerInterval(CEvfDialog::ms_evfIntervalInMS);
    m_timer.Start(CEvfDialog::ms_evfIntervalInMS, wxTIMER_CONTINUOUS);
}

void CFullScreenDlg::EvfOff()
{
    if (CCamera* camera = Camera())
        camera->EvfOn(false);
    m_evfOn = false;
    if (m_evfImage)
        EdsRelease(m_evfImage);
    if (m_evfStream)
        EdsRelease(m_evfStream);
    m_evfImage = nullptr;
    m_evfStream = nullptr;
    // The last frame would otherwise stay on screen until something repaints.
    Refresh(false);
}

// ----- the timer

void CFullScreenDlg::OnTimer(wxTimerEvent& /*event*/)
{
    const EvfTimerPace pace(m_timer);
    if (m_evf.tickRunning)
        return;
    m_evf.tickRunning = true;

    if (Camera() && m_evfImage && OnScreen())
        DrawEvf();

    if (m_photobooth && m_statusExpiry > 0 && m_statusClock() >= StatusUntil()) {
        m_statusExpiry = 0;
        RepaintStatusBand();
    }

    // Separate from the main window's own reconnection timer.
    static std::time_t lastAttempt = 0;
    if (!Camera() && m_mainWindow && m_mainWindow->m_autoReconnect && !m_mainWindow->m_connecting &&
        EvfReconnectDue(time(nullptr), lastAttempt))
        m_mainWindow->Connect();

    m_evf.tickRunning = false;
}

// ----- background and overlay at the frame's size

void CFullScreenDlg::HoldBackground()
{
    // One try per path and frame size: a background that cannot be read is
    // not read again on every frame.
    const wxSize frame(m_frameWidth, m_frameHeight);
    if (m_loadedBackgroundPath == m_greenscreenBackgroundPath && m_evf.backgroundTriedFor == frame)
        return;
    delete[] m_greenscreenBackground;
    m_greenscreenBackground = nullptr;
    m_evf.backgroundWidth = m_evf.backgroundHeight = 0;
    m_loadedBackgroundPath = m_greenscreenBackgroundPath;
    m_evf.backgroundTriedFor = frame;
    if (m_greenscreenBackgroundPath.empty() || m_frameWidth < 1 || m_frameHeight < 1)
        return;
    PictureRefusal why = PictureRefusal::None;
    wxImage image = LoadPictureFile(m_greenscreenBackgroundPath, wxSize(m_frameWidth, m_frameHeight), &why);
    if (!image.IsOk()) {
        if (why != PictureRefusal::Missing)
            ShowPictureRefused(PictureRefusedMessage(m_greenscreenBackgroundPath, why));
        return;
    }
    if (image.GetWidth() != m_frameWidth || image.GetHeight() != m_frameHeight)
        image.Rescale(m_frameWidth, m_frameHeight, wxIMAGE_QUALITY_HIGH);
    if (!image.IsOk())
        return;
    const std::size_t bytes = static_cast<std::size_t>(m_frameWidth) * m_frameHeight * 3;
    m_greenscreenBackground = new unsigned char[bytes];
    std::memcpy(m_greenscreenBackground, image.GetData(), bytes);
    m_evf.backgroundWidth = m_frameWidth;
    m_evf.backgroundHeight = m_frameHeight;
}

void CFullScreenDlg::StartReadingAhead(std::function<void(const std::atomic<bool>& cancelled)> work)
{
    g_photoboothPrintJobs.StartWork(std::move(work));
}

bool CFullScreenDlg::LoadOverlay(const wxString& path)
{
    if (m_frameWidth <= 9 || m_frameHeight <= 9)
        return false;
    if (path.empty()) {
        FreeOverlay();
        m_loadedOverlayPath.clear();
        return false;
    }
    // A large overlay takes seconds to read (an interlaced PNG is read
    // whole): the frames go on without it meanwhile.
    const std::unique_ptr<EvfOverlay> read = m_overlayReader.Take(path, wxSize(m_frameWidth, m_frameHeight));
    if (!read)
        return false;
    FreeOverlay();
    // Taken as loaded even when the file cannot be read, so that a damaged
    // overlay is not read again on every frame.
    m_loadedOverlayPath = path;
    if (!read->red) {
        if (read->why != PictureRefusal::Missing)
            ShowPictureRefused(PictureRefusedMessage(path, read->why));
        return false;
    }
    m_overlayWidth = read->size.x;
    m_overlayHeight = read->size.y;
    m_overlayRed = read->red.release();
    m_overlayGreen = read->green.release();
    m_overlayBlue = read->blue.release();
    m_overlayAlpha = read->alpha.release();
    return true;
}

void CFullScreenDlg::FreeOverlay()
{
    FreeChannel(m_overlayRed);
    FreeChannel(m_overlayGreen);
    FreeChannel(m_overlayBlue);
    FreeChannel(m_overlayAlpha);
    m_overlayWidth = m_overlayHeight = 0;
}

// ----- one frame

void CFullScreenDlg::DrawEvf()
{
    CCamera* camera = Camera();
    if (!camera || !m_evfImage || !m_mainWindow)
        return;
    CalvexaWin& main = *m_mainWindow;

    // The background is made at the previous frame's size; until a frame has
    // been seen there is none, so the first frame shows unkeyed.
    if (main.m_greenScreenEnable && m_frameWidth > 100 && m_frameHeight > 100)
        HoldBackground();
    if (camera->IsDownloading() || main.m_busy)
        return;
    const EdsError downloaded = EdsDownloadEvfImage(camera->m_cameraRef, m_evfImage);
    if (downloaded != EDS_ERR_OK) {
        // The camera dropped live view by itself (after a shot): start it again.
        if (downloaded == EDS_ERR_OBJECT_NOTREADY && !camera->EvfOn())
            EvfOn();
        return;
    }
    EdsUInt32 zoom = 1;
    if (EdsGetPropertyData(m_evfImage, kEdsPropID_Evf_Zoom, 0, sizeof zoom, &zoom) != EDS_ERR_OK)
        zoom = 1;
    if (zoom > 1) {
        EdsUInt32 whole = 1;
        EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_Zoom, 0, sizeof whole, &whole);
        return;
    }
    if (!ShowEvf())
        return;

    EdsVoid* pointer = nullptr;
    EdsUInt64 length = 0;
    if (EdsGetPointer(m_evfStream, &pointer) != EDS_ERR_OK ||
        EdsGetLength(m_evfStream, &length) != EDS_ERR_OK || !pointer || length == 0)
        return;
    JpegPixels& frame = m_evf.frame;
    try {
        jpeg_decode_rgb_into(static_cast<const unsigned char*>(pointer),
                             static_cast<unsigned long>(std::min<EdsUInt64>(length, kFullScreenEvfStreamBytes)),
                             kWholeFrame, kWholeFrame, frame, nullptr, kEvfMaxFramePixels);
    } catch (const wxString&) {
        return;  // a damaged frame: the next tick tries again
    }
    if (!EvfFrameShapeAcceptable(frame.width, frame.height))
        return;
    m_frameWidth = frame.width;
    m_frameHeight = frame.height;

    EvfStagesInput input;
    if (m_greenscreenBackground && main.m_greenScreenEnable) {
        HoldBackground();
        if (m_greenscreenBackground) {
            input.background = m_greenscreenBackground;
            input.rule = MakeKeyRule(main.m_blueScreen, main.m_greenScreenGreenThreshold,
                                     main.m_greenScreenRedPercentage, main.m_greenScreenBluePercentage);
        }
    }
    // The overlay is asked for as soon as the frame's size is known, and
    // again at a new size; one that did not load is not asked for again.
    if (!m_overlayPath.empty()
        && (m_overlayPath != m_loadedOverlayPath
            || (m_overlayRed && (m_overlayWidth != m_frameWidth || m_overlayHeight != m_frameHeight))))
        LoadOverlay(m_overlayPath);
    if (!m_overlayPath.empty() && m_overlayPath == m_loadedOverlayPath && m_overlayRed && m_overlayGreen &&
        m_overlayBlue && m_overlayAlpha && zoom == 1) {
        if (m_overlayWidth == m_frameWidth && m_overlayHeight == m_frameHeight) {
            input.overlay.red = m_overlayRed;
            input.overlay.green = m_overlayGreen;
            input.overlay.blue = m_overlayBlue;
            input.overlay.alpha = m_overlayAlpha;
        }
    }
    m_evfRotation = EvfRotationForOrientation(main.m_orientationSetting, m_evfRotation);
    input.rotation = m_evfRotation;
    input.grey = main.m_photoboothBW;
    if (main.m_photoboothEvfCrop < 0)
        main.m_photoboothEvfCrop = 0;
    input.crop = main.m_photoboothEvfCrop;
    input.mirror = m_mirror;
    const wxSize client = GetClientSize();
    input.height = EvfShownHeight(m_evfMaxHeight, client.y);

    const EvfPicture picture =
        EvfRunStages(frame.rgb.get(), frame.width, frame.height, input, m_evf.scratch);
    if (!picture.rgb)
        return;
    // The bitmap is kept from frame to frame and its pixels overwritten.
    PutRgbIntoBitmap(picture.rgb, picture.width, picture.height, m_evf.picture);
    m_evfWidth = picture.width;
    m_evfHeight = picture.height;
    ++m_evf.framesDrawn;

    if (m_evfWidth != m_lastEvfWidth) {
        // The screen image around the picture changes with its width.
        m_lastEvfWidth = m_evfWidth;
        Refresh(false);
    } else {
        RefreshRect(wxRect((client.x - m_evfWidth) / 2, 0, m_evfWidth, m_evfHeight), false);
    }
    Update();
}

void CFullScreenDlg::PaintEvfPicture(wxDC& dc, const wxSize& size)
{
    if (!OnScreen())
        return;
    if (!m_evf.picture.IsOk() || m_evfHeight <= 0 || !IsEvfOn() || !ShowEvf())
        return;
    dc.DrawBitmap(m_evf.picture, (size.x - m_evf.picture.GetWidth()) / 2, 0);
}

// ----- crop

void CFullScreenDlg::SetPhotoboothCrop(int crop)
{
    if (!m_photobooth || !m_mainWindow || !BoothRange::kEvfCrop.Holds(crop))
        return;
    if (crop == m_mainWindow->m_photoboothEvfCrop)
        return;
    m_mainWindow->m_photoboothEvfCrop = crop;
    ShowStatus(wxString::Format(_("  Crop size: %d  "), crop));
}
