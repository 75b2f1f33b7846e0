#include "photobooth/fullscreen_dlg.h"

#include "app/calvexa_ids.h"
#include "app/calvexa_win.h"
#include "app/status_line.h"
#include "camera/camera.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/kiosk_window.h"
#include "photobooth/fullscreen_screens.h"
#include "photobooth/fullscreen_sound.h"
#include "photobooth/greenscreen_settings_event.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_problem.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Text measured in `dc` in the font that `fontAt` gives for a pixel height
// (the font is changed only when the height does).
KioskTextMeasure MeasureIn(wxDC& dc, std::function<wxFont(int)> fontAt)
{
    const auto select = [&dc, fontAt = std::move(fontAt), fontHeight = std::make_shared<int>(0)](int height) {
        if (height != *fontHeight) {
            dc.SetFont(fontAt(height));
            *fontHeight = height;
        }
    };
    KioskTextMeasure measure;
    measure.extent = [&dc, select](const wxString& text, int height) {
        select(height);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        return wxSize(w, h);
    };
    measure.prefixWidths = [&dc, select](const wxString& text, int height) {
        select(height);
        return PrefixWidthsIn(dc, text);
    };
    return measure;
}

constexpr int kFullScreenTimerId = 1001;

// Copies and fills of a paint plan; `picture` is the screen image or photo
// the copies come from, and nothing outside it is read.
void PaintPlan(wxDC& dc, const ScreenPaintPlan& plan, wxBitmap& picture)
{
    if (!plan.copies.empty() && picture.IsOk()) {
        wxMemoryDC source(picture);
        const wxRect bounds(0, 0, picture.GetWidth(), picture.GetHeight());
        for (const ScreenPaintPlan::Copy& copy : plan.copies) {
            const wxRect part = copy.source.Intersect(bounds);
            if (part.width <= 0 || part.height <= 0)
                continue;
            const wxPoint target = copy.target + (part.GetTopLeft() - copy.source.GetTopLeft());
            dc.Blit(target, part.GetSize(), &source, part.GetTopLeft());
        }
    }
    // Filled without an outline: an outline is drawn half a pixel off the
    // edges and would leave them half covered.
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const wxRect& fill : plan.fills) {
        if (fill.width > 0 && fill.height > 0)
            dc.DrawRectangle(fill);
    }
}

// The kiosk's status and failure lines: bold, `pixelHeight` high.
wxFont KioskLineFont(int pixelHeight)
{
    wxFont font(*wxNORMAL_FONT);
    font.SetPixelSize(wxSize(0, pixelHeight));
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

}  // namespace

// ----- FullScreenHooks

bool FullScreenHooks::Open() const
{
    return m_window.m_mainWindow && m_window.m_mainWindow->m_fullScreenDlg == &m_window;
}

bool FullScreenHooks::PhotoboothMode()
{
    return Open() && m_window.m_photobooth;
}

bool FullScreenHooks::FullScreenLiveViewOn()
{
    return Open() && m_window.m_evfOn;
}

void FullScreenHooks::ShowPhotoJustTaken()
{
    if (Open())
        m_window.PhotoboothImage(wxString(), false);
}

void FullScreenHooks::SequenceAbandoned(const wxString& reason)
{
    if (!PhotoboothMode())
        return;
    m_window.PhotoboothText(wxString());
    m_window.PhotoboothReady();
    if (!reason.empty())
        m_window.ShowFailure(reason);
}

void FullScreenHooks::ShowFailure(const wxString& reason)
{
    if (PhotoboothMode())
        m_window.ShowFailure(reason);
}

void FullScreenHooks::ForgetFailure(const wxString& reason)
{
    m_window.ForgetFailure(reason);
}

void FullScreenHooks::PhotoboothImage(const wxString& path, bool sound)
{
    if (Open())
        m_window.PhotoboothImage(path, sound);
}

// ----- CFullScreenDlg

wxIMPLEMENT_DYNAMIC_CLASS(CFullScreenDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CFullScreenDlg, wxDialog)
    EVT_INIT_DIALOG(CFullScreenDlg::OnInitDialog)
    EVT_PAINT(CFullScreenDlg::OnPaint)
    EVT_LEFT_DOWN(CFullScreenDlg::OnLeftDown)
    EVT_RIGHT_DOWN(CFullScreenDlg::OnRightDown)
    // The toolkit offers a key to the window's key hook before its
    // accelerator table, and to key-down only after it.
    EVT_CHAR_HOOK(CFullScreenDlg::OnKeyDown)
    EVT_MENU(10195, CFullScreenDlg::OnPhotoboothShotClick)
    EVT_MENU(10001, CFullScreenDlg::OnReleaseButtonClick)
    EVT_MENU(10002, CFullScreenDlg::OnPreviewButtonClick)
    EVT_MENU(10023, CFullScreenDlg::OnPrevImageButtonClick)
    EVT_MENU(10024, CFullScreenDlg::OnNextImageButtonClick)
    EVT_MENU(10145, CFullScreenDlg::OnDeleteMenuClick)
    EVT_MENU(10201, CFullScreenDlg::OnPhotoboothCopies1)
    EVT_MENU(10202, CFullScreenDlg::OnPhotoboothCopies2)
    EVT_MENU(10203, CFullScreenDlg::OnPhotoboothCopies3)
    EVT_MENU(10204, CFullScreenDlg::OnPhotoboothCopies4)
    EVT_MENU(10205, CFullScreenDlg::OnPhotoboothCopies5)
    EVT_MENU(10206, CFullScreenDlg::OnPhotoboothCopies6)
    EVT_MENU(10207, CFullScreenDlg::OnPhotoboothCopies7)
    EVT_MENU(10208, CFullScreenDlg::OnPhotoboothCopies8)
    EVT_MENU(10209, CFullScreenDlg::OnPhotoboothCopies9)
    EVT_MENU(10224, CFullScreenDlg::OnPhotoboothProfile1)
    EVT_MENU(10225, CFullScreenDlg::OnPhotoboothProfile2)
    EVT_MENU(10226, CFullScreenDlg::OnPhotoboothProfile3)
    EVT_MENU(10227, CFullScreenDlg::OnPhotoboothProfile4)
    EVT_MENU(10228, CFullScreenDlg::OnPhotoboothProfile5)
    EVT_MENU(10229, CFullScreenDlg::OnPhotoboothProfile6)
    EVT_MENU(10230, CFullScreenDlg::OnPhotoboothProfile7)
    EVT_MENU(10231, CFullScreenDlg::OnPhotoboothProfile8)
    EVT_MENU(10219, CFullScreenDlg::OnPhotoboothBWStart)
    EVT_MENU(10220, CFullScreenDlg::OnPhotoboothColourStart)
    EVT_MENU(10211, CFullScreenDlg::OnPhotoboothColour)
    EVT_MENU(10212, CFullScreenDlg::OnPhotoboothReprint)
    EVT_MENU(10233, CFullScreenDlg::OnPhotoboothCropMore)
    EVT_MENU(10232, CFullScreenDlg::OnPhotoboothCropLess)
    EVT_MENU(10223, CFullScreenDlg::OnPhotoboothCycleCopies)
    EVT_MENU(10213, CFullScreenDlg::OnPhotoboothMoreCopies)
    EVT_MENU(10214, CFullScreenDlg::OnPhotoboothFewerCopies)
    EVT_MENU(ID_MENU_BW, CFullScreenDlg::OnMenuBwClick)
    EVT_MENU(ID_MENU_DISPLAY_GRID, CFullScreenDlg::OnMenuDisplayGridClick)
    EVT_MENU(ID_MENU_FOCUS_POINTS, CFullScreenDlg::OnMenuFocusPointsClick)
    EVT_TIMER(kFullScreenTimerId, CFullScreenDlg::OnTimer)
    EVT_MENU(10210, CFullScreenDlg::OnMenuBwClick)
    EVT_MENU(10215, CFullScreenDlg::OnPhotoboothNextPictStyle)
    EVT_MENU(10216, CFullScreenDlg::OnPhotoboothPictStyle1)
    EVT_MENU(10217, CFullScreenDlg::OnPhotoboothPictStyle2)
    EVT_MENU(10218, CFullScreenDlg::OnPhotoboothPictStyle3)
    EVT_MENU(10221, CFullScreenDlg::OnPhotoboothLighter)
    EVT_MENU(10222, CFullScreenDlg::OnPhotoboothDarker)
    EVT_MENU(10234, CFullScreenDlg::OnPhotoboothEvfLighter)
    EVT_MENU(10235, CFullScreenDlg::OnPhotoboothEvfDarker)
    EVT_COMMAND(wxID_ANY, WM_GS_SETTINGS, CFullScreenDlg::OnGreenscreenSettingsEvent)
wxEND_EVENT_TABLE()

CFullScreenDlg::CFullScreenDlg()
{
    Init();
}

CFullScreenDlg::CFullScreenDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void CFullScreenDlg::Init()
{
    m_caption.clear();
    m_mainWindow = nullptr;
    m_photoBitmap = nullptr;
    m_photobooth = false;
    m_screenPath.clear();
    m_photoboothText.clear();
    m_mirror = false;
    m_evfWidth = 0;
    m_evfHeight = 0;
    m_frameWidth = 0;
    m_frameHeight = 0;
    // m_evfMaxHeight is the photobooth opener's to set.
    m_evfMaxHeight = 0;
    m_evfOn = false;
    m_evfImage = nullptr;
    m_evfStream = nullptr;
    m_timer.SetOwner(this, kFullScreenTimerId);
    m_contextMenu = nullptr;
    m_statusExpiry = 0;
    m_greenscreenBackground = nullptr;
    m_loadedBackgroundPath.clear();
    m_greenscreenBackgroundPath.clear();
    m_overlayWidth = 0;
    m_overlayHeight = 0;
    m_overlayRed = nullptr;
    m_overlayGreen = nullptr;
    m_overlayBlue = nullptr;
    m_overlayAlpha = nullptr;
    m_loadedOverlayPath.clear();
    m_overlayPath.clear();
    m_evfRotation = 0;
    m_lastEvfWidth = 0;
}

bool CFullScreenDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, FullScreenWindowStyle(style), wxS("dialog"));
    // Before the controls: showing full screen may paint at once.
    m_mainWindow = dynamic_cast<CalvexaWin*>(parent);
    if (m_mainWindow) {
        m_previousHooks = m_mainWindow->m_photoboothHooks;
        m_mainWindow->m_photoboothHooks = &m_hooks;
    }
    CreateControls();
    return true;
}

void CFullScreenDlg::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    SetSizer(new wxBoxSizer(wxVERTICAL));
    CoverDisplay(*this);
    AddKeyboardFocusHolder(*this);
    InstallAccelerators();
}

CFullScreenDlg::~CFullScreenDlg()
{
    if (CCamera* camera = Camera())
        camera->EvfOn(false);
    if (m_evfStream)
        EdsRelease(m_evfStream);
    if (m_evfImage)
        EdsRelease(m_evfImage);
    m_evfStream = nullptr;
    m_evfImage = nullptr;
    delete m_photoBitmap;
    m_photoBitmap = nullptr;
    DropPhoto();
    delete m_contextMenu;
    m_contextMenu = nullptr;
    delete[] m_greenscreenBackground;
    delete[] m_overlayRed;
    delete[] m_overlayGreen;
    delete[] m_overlayBlue;
    delete[] m_overlayAlpha;
    SetCursor(wxNullCursor);
    m_timer.Stop();
    if (m_mainWindow && m_mainWindow->m_photoboothHooks == &m_hooks)
        m_mainWindow->m_photoboothHooks = m_previousHooks ? m_previousHooks : &PhotoboothHooks::None();
}

CCamera* CFullScreenDlg::Camera()
{
    return m_mainWindow ? m_mainWindow->m_camera : nullptr;
}

bool CFullScreenDlg::IsEvfOn()
{
    return Camera() && m_evfImage && m_evfOn;
}

// ----- screens

void CFullScreenDlg::PhotoboothImage(const wxString& path, bool playSound)
{
    // A screen that did not load is asked for again on every tick of a
    // countdown: it is still the screen on display, sound and all.
    if (path == m_screenPath || (!path.empty() && path == m_unloadedScreen))
        return;
    if (!path.empty()) {
        delete m_photoBitmap;
        m_photoBitmap = nullptr;
        // A screen takes the photo's place: one still being made is not
        // shown, and its display ends.
        if (PhotoComing()) {
            DropPhoto();
            if (m_mainWindow)
                BoothSequenceOf(*m_mainWindow).PhotoShown(false);
        }
    }

    if (playSound && path.length() > 4) {
        const wxString sound = ScreenSoundFile(path);
        if (!sound.empty())
            PlayScreenSound(m_sound, sound);
    }

    m_screenPath.clear();
    m_unloadedScreen.clear();

    if (m_mainWindow) {
        const wxString folder = m_mainWindow->PhotoboothFolder();
        if (m_mainWindow->m_greenScreenEnable) {
            const std::optional<int> shot = GreenscreenShotNumber(
                path, m_mainWindow->m_numberOfPhotoboothImages, m_mainWindow->m_photoboothShotsRemaining);
            if (shot) {
                m_greenscreenBackgroundPath =
                    GreenscreenImagePath(folder + _("/greenscreen_background.jpg"), *shot);
                m_overlayPath = GreenscreenImagePath(folder + _("/greenscreen_overlay.png"), *shot);
            }
        } else if (path.Contains(_("/ready.jpg"))) {
            const wxString overlay = folder + _("/live_view_overlay.png");
            m_overlayPath = wxFileName::FileExists(overlay) ? overlay : wxString();
        }
        // Between guests: the page's pictures are decoded now, not while the
        // next guest waits for the page.
        if (m_photobooth && !m_readingStopped && path.Contains(_("/ready.jpg")))
            ReadAheadBoothPictures(*m_mainWindow);
        // So is the overlay of the photos to come.
        if (m_photobooth && !m_readingStopped && !m_overlayPath.empty())
            ReadAheadPhotoOverlay();
    }

    // A broken file shows no screen rather than an invalid bitmap.
    const wxBitmap screen = path.empty() ? wxNullBitmap : ScreenBitmap(path);
    if (screen.IsOk()) {
        m_screenBitmap = screen;
        m_screenPath = path;
        DrawWindow();
        return;
    }
    m_screenBitmap = wxNullBitmap;
    // What was on screen is no longer shown: black, or the photo, next. Over
    // a screen that is there but does not load, live view goes on: the
    // guests still see themselves, and the failure line says what is wrong.
    if (!path.empty() && wxFileName::Exists(path, wxFILE_EXISTS_ANY))
        m_unloadedScreen = path;
    if (!path.empty())
        Refresh(false);
}

wxBitmap CFullScreenDlg::ScreenBitmap(const wxString& path)
{
    constexpr size_t kKeptScreens = 8;
    // A screen that is not there shows black without a word (the screens a
    // booth needs are offered at its start); one that is there but does not
    // load is said each time it comes up.
    const ScreenFileStamp stamp = StampOfScreenFile(path);
    if (!stamp.exists)
        return wxNullBitmap;
    // Shown at its own size from the top left: a picture larger than the
    // window is decoded at the smallest scale that still covers it.
    const wxSize box = GetClientSize();
    auto found = std::find_if(m_keptScreens.begin(), m_keptScreens.end(), [&](const KeptScreen& k) {
        return k.path == path && k.stamp == stamp && k.box == box;
    });
    KeptScreen kept;
    if (found != m_keptScreens.end()) {
        kept = *found;
        m_keptScreens.erase(found);
    } else {
        // A file that does not load is kept too, without a bitmap: it is not
        // read again until it changes.
        const wxImage image = LoadPictureFile(path, box, &kept.refused);
        kept.path = path;
        kept.stamp = stamp;
        kept.box = box;
        if (image.IsOk())
            kept.bitmap = wxBitmap(image);
        m_keptScreens.erase(std::remove_if(m_keptScreens.begin(), m_keptScreens.end(),
                                           [&path](const KeptScreen& k) { return k.path == path; }),
                            m_keptScreens.end());
        if (m_keptScreens.size() >= kKeptScreens)
            m_keptScreens.erase(m_keptScreens.begin());
    }
    m_keptScreens.push_back(kept);
    if (!kept.bitmap.IsOk())
        SayScreenRefused(path, stamp, kept.refused);
    return kept.bitmap;
}

void CFullScreenDlg::SayScreenRefused(const wxString& path, const ScreenFileStamp& stamp, PictureRefusal why)
{
    auto said = std::find_if(m_screensSaid.begin(), m_screensSaid.end(),
                             [&path](const SaidScreen& s) { return s.path == path; });
    if (said != m_screensSaid.end() && said->stamp == stamp) {
        // Said already; a session since has cleared the line, and the
        // guests would face the screen without a word.
        if (said->clears != m_failureClears) {
            said->clears = m_failureClears;
            ShowSaidFailure(said->words);
        }
        return;
    }
    const wxString words = PictureRefusedMessage(path, why);
    if (said != m_screensSaid.end()) {
        said->stamp = stamp;
        said->words = words;
        said->clears = m_failureClears;
    } else {
        m_screensSaid.push_back(SaidScreen{path, stamp, words, m_failureClears});
    }
    ShowFailure(words);
}

void CFullScreenDlg::ScreenAlreadySaid(const wxString& path)
{
    const ScreenFileStamp stamp = StampOfScreenFile(path);
    m_screensSaid.erase(std::remove_if(m_screensSaid.begin(), m_screensSaid.end(),
                                       [&path](const SaidScreen& s) { return s.path == path; }),
                        m_screensSaid.end());
    m_screensSaid.push_back(SaidScreen{path, stamp, UnusableScreensMessage({UnusableScreen{path, ScreenFileStateOf(path)}}),
                                       m_failureClears});
}

void CFullScreenDlg::PhotoboothReady()
{
    if (!m_photobooth || !m_mainWindow)
        return;
    m_mainWindow->m_photoboothShotsRemaining = -1;
    m_mainWindow->PhotoboothProfile(m_mainWindow->m_photoboothDefaultProfile);
    // Whatever ended the sequence, a guest must not be invited to start one
    // that no camera can take: the reconnection shows the ready screen.
    if (Camera())
        PhotoboothImage(m_mainWindow->PhotoboothFolder() + _("/ready.jpg"), true);
    else
        PhotoboothImage(m_mainWindow->PhotoboothFolder() + _("/camera_not_connected.jpg"), false);
}

bool CFullScreenDlg::ShowEvf()
{
    if (!m_mainWindow)
        return true;
    EvfScreenState state;
    state.suppressAfterFirstShot = m_mainWindow->m_photoboothSuppressEvfAfterFirstShot;
    state.suppressDuringPrinting = m_mainWindow->m_photoboothSuppressEvfDuringPrinting;
    state.numberOfImages = m_mainWindow->m_numberOfPhotoboothImages;
    state.shotsRemaining = m_mainWindow->m_photoboothShotsRemaining;
    state.displayCountdown = m_mainWindow->m_photoboothDisplayCountdown;
    state.screenPath = m_screenPath.empty() ? m_unloadedScreen : m_screenPath;
    return EvfAllowedOnScreen(state);
}

// ----- text and status lines

void CFullScreenDlg::PhotoboothText(const wxString& text)
{
    m_photoboothText = text;
    RepaintBelowEvf();
}

void CFullScreenDlg::RepaintBelowEvf()
{
    const wxSize size = GetClientSize();
    if (IsEvfOn() && 1 <= m_evfHeight && m_evfHeight < size.y)
        RefreshRect(wxRect(0, m_evfHeight, size.x, size.y - m_evfHeight), false);
    else
        Refresh(false);
    Update();
}

void CFullScreenDlg::ShowStatus(const wxString& text)
{
    if (!m_photobooth)
        return;
    m_statusAsked = text;
    m_statusText = StatusLineText(text, m_mainWindow ? m_mainWindow->m_photoboothPrintCopies : 0);
    m_statusExpiry = time(nullptr) + 2;
    m_statusUntil = m_statusClock() + kStatusLineTime;
    RepaintStatusBand();
}

void CFullScreenDlg::ShowFailure(const wxString& reason)
{
    SetFailureLine(reason, true);
}

void CFullScreenDlg::ShowStartNotice(const wxString& notice)
{
    SetFailureLine(notice, false);
}

void CFullScreenDlg::ShowSaidFailure(const wxString& reason)
{
    if (!m_photobooth || !m_failureParts.Add(reason))
        return;
    m_failureText = wxS("  ") + m_failureParts.Line() + wxS("  ");
    RepaintStatusBand();
}

void CFullScreenDlg::ShowPictureRefused(const wxString& message)
{
    if (FirstTimeOnStderr(message))
        ShowFailure(message);
    else
        ShowSaidFailure(message);
}

bool CFullScreenDlg::FirstTimeOnStderr(const wxString& text)
{
    return m_saidOnStderr.insert(text).second;
}

void CFullScreenDlg::SetFailureLine(const wxString& reason, bool log)
{
    if (!m_photobooth || reason.empty())
        return;
    if (log) {
        // A reason already on the line (a broken screen asked for on every
        // tick) is already on display and on stderr.
        if (!m_failureParts.Add(reason))
            return;
        wxString line = reason;
        line.Replace(wxS("\n"), wxS(" "));
        line.Trim().Trim(false);
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(line.utf8_str()));
        std::fflush(stderr);
    } else {
        m_failureParts.Replace(reason);
    }
    m_failureText = wxS("  ") + m_failureParts.Line() + wxS("  ");
    RepaintStatusBand();
}

void CFullScreenDlg::ForgetFailure(const wxString& reason)
{
    if (!m_failureParts.Remove(reason))
        return;
    const wxString line = m_failureParts.Line();
    m_failureText = line.empty() ? wxString() : wxS("  ") + line + wxS("  ");
    RepaintStatusBand();
}

void CFullScreenDlg::ClearFailure()
{
    ++m_failureClears;
    m_failureParts.Clear();
    if (m_failureText.empty())
        return;
    m_failureText.clear();
    RepaintStatusBand();
}

void CFullScreenDlg::WithdrawStatus(const wxString& text)
{
    if (m_statusText.empty() || m_statusAsked != text)
        return;
    m_statusText.clear();
    m_statusExpiry = 0;
    RepaintStatusBand();
}

bool CFullScreenDlg::StatusShown() const
{
    return m_statusExpiry != 0 && m_statusClock() < m_statusUntil && !m_statusText.empty();
}

const KioskLineLayout& CFullScreenDlg::LayOut(LaidOutLine& line, const wxString& text, const wxSize& window)
{
    if (line.text == text && line.window == window)
        return line.layout;
    // Measured in a memory device: the same text renderer as the window's.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    const KioskTextMeasure measure = MeasureIn(dc, [](int pixelHeight) { return KioskLineFont(pixelHeight); });
    line.text = text;
    line.window = window;
    // The failure line and the status line share the bottom of the display,
    // each at most half of it.
    line.layout = FitKioskLine(text, window.x, StatusLinePixelHeight(window.y), measure, window.y / 2);
    return line.layout;
}

KioskLineLayout FitCountdownLine(const wxString& text, const wxFont& font, const wxSize& window)
{
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    const auto inPixels = [&font](int pixelHeight) {
        wxFont sized(font);
        sized.SetPixelSize(wxSize(0, pixelHeight));
        return sized;
    };
    // The font is chosen in points: its size in pixels is found by setting
    // it at a known pixel size, so that it shrinks in the same steps as the
    // status lines do.
    constexpr int kProbePixels = 100;
    dc.SetFont(font);
    const int asked = dc.GetTextExtent(wxS("Ag")).y;
    dc.SetFont(inPixels(kProbePixels));
    const int probed = dc.GetTextExtent(wxS("Ag")).y;
    const int pixelHeight = probed > 0 ? std::max(1, (asked * kProbePixels + probed / 2) / probed) : asked;
    return FitKioskLine(text, window.x, pixelHeight, MeasureIn(dc, inPixels), window.y);
}

const KioskLineLayout& CFullScreenDlg::LayOutCountdown(const wxFont& font, const wxSize& window)
{
    const wxString fontKey = font.GetNativeFontInfoDesc();
    if (m_countdownLine.text == m_photoboothText && m_countdownLine.window == window && m_countdownFont == fontKey)
        return m_countdownLine.layout;
    m_countdownLine.text = m_photoboothText;
    m_countdownLine.window = window;
    m_countdownFont = fontKey;
    m_countdownLine.layout = FitCountdownLine(m_photoboothText, font, window);
    return m_countdownLine.layout;
}

void CFullScreenDlg::RepaintStatusBand()
{
    const wxSize size = GetClientSize();
    int band = 0;
    if (!m_failureText.empty()) {
        const KioskLineLayout& failure = LayOut(m_failureLine, m_failureText, size);
        band += failure.rowHeight * static_cast<int>(failure.rows.size());
    }
    if (StatusShown()) {
        const KioskLineLayout& status = LayOut(m_statusLine, m_statusText, size);
        band += status.rowHeight * static_cast<int>(status.rows.size());
    }
    band = std::min(size.y, std::max(band, m_statusBandDrawn));
    if (band > 0)
        RefreshRect(wxRect(0, size.y - band, size.x, band), false);
    Update();
}

void CFullScreenDlg::DrawStatus(wxDC& dc, const wxSize& size)
{
    int bottom = size.y;
    // Each line a block of rows at the bottom right, on black, the failure
    // line lowest.
    auto draw = [&dc, &size, &bottom](const KioskLineLayout& line, const wxColour& colour) {
        if (line.rows.empty())
            return;
        const int left = std::max(0, size.x - line.width);
        const int top = bottom - line.rowHeight * static_cast<int>(line.rows.size());
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(left, top, size.x - left, bottom - top);
        dc.SetFont(KioskLineFont(line.pixelHeight));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(colour);
        for (size_t i = 0; i < line.rows.size(); ++i)
            dc.DrawText(line.rows[i], left + KioskLineMargin(line.pixelHeight),
                        top + line.rowHeight * static_cast<int>(i));
        bottom = top;
    };
    if (!m_failureText.empty())
        draw(LayOut(m_failureLine, m_failureText, size), wxColour(255, 210, 0));
    if (StatusShown())
        draw(LayOut(m_statusLine, m_statusText, size), wxColour(230, 230, 230));
    m_statusBandDrawn = size.y - bottom;
}

void CFullScreenDlg::DrawPhotoboothText(wxDC& dc, const wxSize& size)
{
    const int w = size.x, h = size.y;
    if (w <= 0 || h <= 0)
        return;
    if (!m_textBuffer.IsOk() || m_textBuffer.GetWidth() != w || m_textBuffer.GetHeight() != h)
        m_textBuffer = wxBitmap(w, h);
    const bool evf = IsEvfOn() && 0 < m_evfHeight && m_evfHeight < h;
    const int top = evf ? m_evfHeight : 0;

    wxMemoryDC buffer(m_textBuffer);
    // What lies under the line is what the window shows there, black when no
    // screen image is loaded: never an earlier screen's bitmap.
    PaintBackground(buffer, size);
    buffer.SetTextForeground(m_mainWindow ? m_mainWindow->m_photoboothMsgColour : *wxWHITE);
    buffer.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxFont chosen = m_mainWindow && m_mainWindow->m_photoboothMsgFont.IsOk()
                              ? m_mainWindow->m_photoboothMsgFont
                              : *wxNORMAL_FONT;
    // A large font on a small display would cut the line at both ends: it is
    // wrapped, and made smaller when it must, to show whole.
    // It takes the room below the live view, or the whole window.
    const KioskLineLayout& line = LayOutCountdown(chosen, wxSize(w, h - top));
    wxFont font(chosen);
    font.SetPixelSize(wxSize(0, line.pixelHeight));
    buffer.SetFont(font);
    const int rows = static_cast<int>(line.rows.size());
    const wxPoint at = PhotoboothTextPosition(w, h, line.width, line.rowHeight * rows, IsEvfOn(), m_evfHeight);
    for (int i = 0; i < rows; ++i) {
        const wxString& row = line.rows[static_cast<size_t>(i)];
        const int rowWidth = buffer.GetTextExtent(row).x;
        buffer.DrawText(row, at.x + (line.width - rowWidth) / 2, at.y + line.rowHeight * i);
    }
    dc.Blit(0, top, w, h - top, &buffer, 0, top);
}

// ----- painting

void CFullScreenDlg::DrawWindow()
{
    Refresh(false);
    Update();
}

void CFullScreenDlg::PaintBackground(wxDC& dc, const wxSize& size)
{
    if (!m_screenPath.empty() && m_screenBitmap.IsOk() && m_screenBitmap.GetHeight() > 0) {
        const wxSize image(m_screenBitmap.GetWidth(), m_screenBitmap.GetHeight());
        const bool evf = ShowEvf() && IsEvfOn() && m_evfHeight > 0;
        const ScreenPaintPlan plan =
            PlanScreenImage(size, image, evf ? m_evfWidth : 0, evf ? m_evfHeight : 0);
        PaintPlan(dc, plan, m_screenBitmap);
        if (plan.warnSmallScreen) {
            dc.SetFont(*wxNORMAL_FONT);
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(wxColour(0, 0, 0));
            dc.SetTextForeground(wxColour(100, 100, 100));
            const wxString warning = SmallScreenWarning(image, size);
            wxCoord tw = 0, th = 0;
            dc.GetTextExtent(warning, &tw, &th);
            dc.DrawText(warning, 0, size.y - th);
        }
        return;
    }
    if (m_photoBitmap && m_photoBitmap->IsOk()) {
        const wxSize photo(m_photoBitmap->GetWidth(), m_photoBitmap->GetHeight());
        PaintPlan(dc, PlanPhoto(size, photo), *m_photoBitmap);
    } else {
        wxBitmap none;
        PaintPlan(dc, PlanPhoto(size, wxSize()), none);
    }
    // The viewer names the picture it shows ("[1 of 3]: IMG_0001.JPG"), and
    // says below that name why it cannot show one.
    if (!m_photobooth && m_mainWindow) {
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(wxColour(160, 160, 0));
        const wxString caption = m_mainWindow->GetCaption();
        dc.DrawText(caption, 0, 0);
        if (!m_viewerMessage.empty()) {
            const int below = dc.GetTextExtent(caption.empty() ? wxString(wxS("X")) : caption).y;
            dc.DrawLabel(m_viewerMessage, wxRect(0, below, size.x, std::max(size.y - below, 0)),
                         wxALIGN_LEFT | wxALIGN_TOP);
        }
    }
}

void CFullScreenDlg::DrawWindow(wxDC& dc)
{
    const wxSize size = GetClientSize();
    PaintBackground(dc, size);
    PaintEvfPicture(dc, size);
    if (!m_photoboothText.empty())
        DrawPhotoboothText(dc, size);
    DrawStatus(dc, size);
}

void CFullScreenDlg::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    DrawWindow(dc);
}

// ----- set-up and input

void CFullScreenDlg::OnInitDialog(wxInitDialogEvent& /*event*/)
{
    if (!m_photobooth)
        return;
    SetCursor(wxCursor(wxCURSOR_BLANK));
    SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
    PhotoboothReady();
}
