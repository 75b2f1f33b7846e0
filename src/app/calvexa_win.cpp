// The main window's life: construction, Init, Create, the frame services and
// the camera host.
#include "app/calvexa_win.h"

#include "app/held_values.h"
#include "app/held_values_box.h"
#include "app/main_window_rules.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/waiting_pages.h"
#include "printing/page_names.h"
#include "printing/page_printing.h"
#include "printing/page_setup_rules.h"
#include "app/preferences.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "printing/pages_left_waiting.h"
#include "printing/printer_destinations.h"
#include "camera/camera.h"
#include "camera/camera_events.h"
#include "camera/download_leftovers.h"
#include "camera/file_naming.h"
#include "layouts/page_geometry.h"
#include "liveview/evf_dialog.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/page_output.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth/print_compose.h"
#include "photobooth/print_problem.h"
#include "photobooth/print_slot.h"
#include "photobooth_settings/profile_file.h"
#include "review/bitmap_static.h"
#include "review/image_preview_dlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <dlfcn.h>

namespace {
// The start's line for what it found (at most `most` lines of it,
// LeftoversLine), and `silence`, the printer's paper it could not read,
// after it.
wxString StartLeftoversLine(const LeftoversSaid& found, const wxString& silence, size_t most)
{
    const wxString leftovers = found.Empty() ? wxString() : LeftoversLine(found, most);
    if (silence.empty() || leftovers.empty())
        return leftovers + silence;
    return leftovers + wxS(" - ") + silence;
}

// The product title: window title, message-box caption; never translated.
const char kProductTitle[] = "Calvexa for Mac";

const int kHelpControllerStyle = wxHF_TOOLBAR | wxHF_CONTENTS | wxHF_INDEX | wxHF_SEARCH |
                                 wxHF_BOOKMARKS | wxHF_OPEN_FILES | wxHF_PRINT;

// How long exit waits for the camera's release workers: 300 steps of 10 ms.
const int kWorkerWaitSteps = 300;
const unsigned kWorkerWaitStepMs = 10;
// A print job is cancelled at exit; one decoding a photo ends after it.
const unsigned kPrintJobExitWaitMs = 1500;
// A page on its way to the printer at exit gets this long to get there
// before it is cancelled (and then kPrintJobExitWaitMs more to stop).
const unsigned kPrintHandOverExitMs = 3000;

// GTK fades a control into and out of its greyed look over a few hundred ms,
// drawing the window again at every frame; a shot greys the shooting
// controls and brings them back, and those frames cost the GUI thread more
// than everything else the shot draws. The main window changes a control's
// look at once. The toolkit's calls are looked up in the running process, so
// that the build needs no toolkit headers; another port simply fades.
void ShowStateChangesAtOnce(wxWindow& window)
{
    using NewProvider = void* (*)();
    using LoadData = int (*)(void* provider, const char* css, long length, void** error);
    using DefaultScreen = void* (*)();
    using AddForScreen = void (*)(void* screen, void* provider, unsigned priority);
    using SetName = void (*)(void* widget, const char* name);
    using Unref = void (*)(void* object);
    const auto newProvider = reinterpret_cast<NewProvider>(dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
    const auto loadData = reinterpret_cast<LoadData>(dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
    const auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    const auto addForScreen =
        reinterpret_cast<AddForScreen>(dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider_for_screen"));
    const auto setName = reinterpret_cast<SetName>(dlsym(RTLD_DEFAULT, "gtk_widget_set_name"));
    const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    void* const widget = window.GetHandle();
    if (!newProvider || !loadData || !defaultScreen || !addForScreen || !setName || !unref || !widget)
        return;
    void* const screen = defaultScreen();
    if (!screen)
        return;
    static const char kName[] = "calvexa-main-window";
    static const char kCss[] = "#calvexa-main-window * { transition: none; }";
    setName(widget, kName);
    void* const provider = newProvider();
    if (!provider)
        return;
    // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION; the screen keeps its own reference.
    const unsigned kApplicationPriority = 600;
    if (loadData(provider, kCss, -1, nullptr))
        addForScreen(screen, provider, kApplicationPriority);
    unref(provider);
}

// The screen rectangles of the connected displays.
std::vector<wxRect> DisplayRects()
{
    std::vector<wxRect> rects;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        rects.push_back(wxDisplay(i).GetGeometry());
    return rects;
}
}  // namespace

wxIMPLEMENT_CLASS(CalvexaWin, wxFrame);

CalvexaWin::CalvexaWin() : m_helpController(kHelpControllerStyle)
{
    Init();
}

CalvexaWin::CalvexaWin(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
    : m_helpController(kHelpControllerStyle)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

CalvexaWin::~CalvexaWin()
{
    // No tick, no wait of a shot or of a bracketing run and no queued event
    // of this window runs any more: the boxes and the live-view window's
    // close handling below run event loops, in which a wait would end a shot
    // or press the shutter again on a window that is going.
    m_timer.Stop();
    for (wxTimer* wait : {m_refreshSliceTimer.get(), m_pairFileTimer.get(), m_pendingRefreshTimer.get(),
                          m_busyPressTimer.get()}) {
        if (wait)
            wait->Stop();
    }
    // The bracketing run's wait for a download goes with the window's own
    // sequence hooks.
    if (m_sequenceHooks == m_ownSequenceHooks.get())
        m_sequenceHooks = &SequenceHooks::None();
    m_ownSequenceHooks.reset();
    SetEvtHandlerEnabled(false);
    // From here on nothing more reaches the event queue; a callback that is
    // posting right now finishes first.
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        m_hostAlive = false;
    }
    // A print job still composing stops at its next step; what it would post
    // is dropped from here on.
    g_photoboothPrintJobs.CancelAndJoin(kPrintJobExitWaitMs);
    // A page handed off is written to disk first: then each waiting page
    // is kept at once (a file moved) when the print worker is cancelled.
    g_pageWriter.FinishOrCancel(kPrintHandOverExitMs, kPrintJobExitWaitMs);
    g_pagePrintQueue.FinishOrCancel(kPrintHandOverExitMs, kPrintJobExitWaitMs);
    // A window's question to the print server is not waited for: its answer
    // would reach no one.
    g_printServerQuestions.FinishOrCancel(0, kPrintJobExitWaitMs);

    // The preferences first, while every window and the camera exist; the
    // rectangles are the windows' own at this moment.
    const bool saved = SavePreferences();
    if (g_preferencesWrittenObserver)
        g_preferencesWrittenObserver(saved);

    // Live view ends through the camera, so before the camera goes.
    if (m_evfDialog) {
        if (m_evfDialog->m_evfShown)
            m_evfDialog->Close(false);
        if (m_liveViewHooks == m_evfDialog)
            m_liveViewHooks = &LiveViewHooks::None();
        delete m_evfDialog;
        m_evfDialog = nullptr;
    }
    delete m_imagePreviewDlg;
    m_imagePreviewDlg = nullptr;
    delete m_popupMenu;
    m_popupMenu = nullptr;

    // The camera's release workers use it and the session until they return.
    // One that has not returned in time keeps the camera and the SDK: the
    // process is ending, and freeing them under it would be worse.
    bool workersDone = true;
    if (m_camera) {
        CCamera* camera = m_camera;
        m_camera = nullptr;
        workersDone = WaitBounded([camera] { return !camera->ReleaseWorkersRunning(); },
                                  kWorkerWaitSteps, kWorkerWaitStepMs,
                                  [](unsigned ms) { wxMilliSleep(ms); });
        if (workersDone)
            delete camera;
        else
            std::fprintf(stderr, "Calvexa: the camera is still busy; its session is left open\n");
    }

    m_displayJpeg = nullptr;
    m_displayBytes.reset();
    // The image view only points at the pictures; it goes after this body.
    if (m_imageView)
        m_imageView->m_bitmap = nullptr;
    delete m_previewBitmap;
    m_previewBitmap = nullptr;
    delete m_blinkBitmap;
    m_blinkBitmap = nullptr;

    delete g_printData;
    g_printData = nullptr;
    delete g_pageSetupData;
    g_pageSetupData = nullptr;
    g_photoboothPrintSlot.Take();

    if (workersDone)
        EdsTerminateSDK();
}

bool CalvexaWin::SavePreferences()
{
    if (!m_preferencesWritable)
        return false;
    if (m_evfDialog)
        CEvfDialog::ms_windowPos = m_evfDialog->NormalRect();
    wxString error;
    const bool saved = WritePreferences(*this, wxRect(GetScreenPosition(), GetSize()),
                                        PreferencesPath(), &error);
    if (!saved && !m_preferencesFailureShown) {
        m_preferencesFailureShown = true;
        wxMessageBox(PreferencesNotKeptMessage(error), kProductTitle, wxOK | wxICON_ERROR, nullptr);
    }
    return saved;
}

void CalvexaWin::Init()
{
    SetDefaults();
    RemoveStaleSaveFiles(PreferencesPath());
    wxString preferencesError;
    HeldValues held;
    m_preferencesWritable = ReadPreferences(*this, PreferencesPath(), &preferencesError, &held);
    if (!m_preferencesWritable)
        wxMessageBox(preferencesError, kProductTitle, wxOK | wxICON_WARNING, nullptr);
    if (!held.Empty()) {
        const wxString notice = held.Text(PreferencesPath());
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(notice.utf8_str()));
        if (m_startPhotoboothOnConnect)
            m_startNotice = held.Text(PreferencesPath(), HeldValues::kOnTheKiosk);
        else
            ShowHeldValues(nullptr, notice, kProductTitle);
    }
    RemoveStaleProfileSaves(m_photoboothProfile, ExpandFolder(m_photoboothImageDir));

    m_autoBracketSettingsButton = nullptr;
    m_statusText = nullptr;
    m_progressGauge = nullptr;
    m_aeLockButtonText = nullptr;
    m_mirrorLockupStatusText = nullptr;
    m_tvChoice = nullptr;
    m_avChoice = nullptr;
    m_exposureModeLabel = nullptr;
    m_exposureModeChoice = nullptr;
    m_exposureModeText = nullptr;
    m_isoChoice = nullptr;
    m_exposureCompChoice = nullptr;
    m_flashExpCompChoice = nullptr;
    m_sizeQualityChoice = nullptr;
    m_whiteBalanceChoice = nullptr;
    m_colorTempChoice = nullptr;
    m_meteringModeChoice = nullptr;
    m_driveModeChoice = nullptr;
    m_afModeChoice = nullptr;
    m_pictureStyleChoice = nullptr;
    m_commentTextctrl = nullptr;
    m_prevImageButton = nullptr;
    m_nextImageButton = nullptr;
    m_histogramBitmap = nullptr;
    m_shutterReleaseButton = nullptr;
    m_imageView = nullptr;
    m_statusBar = nullptr;

    m_camera = nullptr;
    m_connecting = false;
    m_busy = false;
    m_previewInProgress = false;
    m_previewSavedSizeQuality = -1;
    m_restartLiveViewAfterPreview = false;
    m_messageParent = this;
    m_previewBitmap = nullptr;
    m_blinkBitmap = nullptr;
    m_displayJpeg = nullptr;
    m_displayJpegSize = 0;
    m_displayOrientation = 0;
    m_evfDialog = nullptr;
    m_fullScreenDlg = nullptr;
    m_timeLapseDlg = nullptr;
    m_imagePreviewDlg = nullptr;
    m_fullScreen = false;
    m_photoboothShotsRemaining = -1;
    m_photoboothPrinting = 0;
    m_photoboothSavedTv = -1;
    m_photoboothNextShotTime = 0;
    m_photoboothDisplayCountdown = 0;
    m_autoBracketIndex = -1;
    m_movieSize = 0;
    m_shutterState = 0;
    // Third stops until the camera's settings say otherwise.
    m_exposureStepsPerStop = 3;
    m_expCompStepsPerStop = 3;
    m_bulbExposureSecs = 0;
    m_releaseTime = 0;
    m_popupMenu = nullptr;
    m_currentImage = -1;
    m_bwMode = false;

    EdsInitializeSDK();
    // The live-view and image preview windows need the frame's native window
    // as their parent: Create makes them.
    g_printData = new wxPrintData;
    // A booth restarted after a power cut prints on the paper its printer
    // holds, not on the toolkit's A4. The window is not up yet: the print
    // server is asked within a window's bound in all, however it goes on
    // sending, since a paper not learnt now is read again later anyway.
    bool paperAnswered = true;
    PrintServerFailure paperFailure;
    {
        const PrintServerDeadline within(PrintServerDeadline::WindowBoundFromNow());
        ApplyPaperDefaults(DestinationPaperDefaults(g_printData->GetPrinterName(), &paperAnswered, &paperFailure),
                           *g_printData);
    }
    g_printerPaper = PrinterPaperReading();
    wxString serverSilent;
    if (!paperAnswered || paperFailure.AnswerLost()) {
        // A print server that comes up after the program (not reachable yet,
        // silent, or still closing its connections as it starts) is asked
        // again at the booth's start and before each of its pages.
        g_printerPaper.NotAnswered();
        // A silence, or a reply that went on coming for longer than the
        // window waits, as it happened.
        const wxString why = PrintServerNotToldText(paperAnswered, paperFailure, PrintServerWait::Window);
        serverSilent = PaperUnreadText(wxString::Format(_("%s at start"), why), PaperSizeForPrintData(g_printData));
        // On stderr (the window is not up yet), once however often it is met.
        ReportPrintServerSilent(*this, serverSilent);
    }
    g_pageSetupData = new wxPageSetupDialogData;

    PublishSnapshot();
    // A guest's page or a shot whose write was killed before its rename (a
    // power cut on any earlier day) is finished, not thrown away; a cut one
    // never stands under a photo's name.
    const std::time_t started = std::time(nullptr);
    // Each said on stderr as it is found; and once more where the operator
    // looks: the kiosk's line for a booth that starts by itself, else the
    // status line once the connection has written its own.
    // The pages a killed run had sent the print server are counted as being
    // asked about, and asked about on a worker: a silent server holds neither
    // the window nor the booth.
    std::vector<PageSentLeft> sent;
    LeftoversSaid found = RecoverPrintCopiesAtStart(Snapshot(), started, &sent);
    found.Add(FinishDownloadLeftoversAtStart(Snapshot(), started));
    for (const PageSentLeft& page : sent)
        if (page.page.fate == PageLeft::Fate::Asking)
            found.pages.push_back(page.page);
    m_startFound = found;
    m_startSilence = serverSilent;
    if (!found.Empty() || !serverSilent.empty()) {
        // The kiosk's one line names a few leftovers, as it does held values;
        // what was lost leads, the silent print server after it.
        if (m_startPhotoboothOnConnect) {
            m_startNotice += (m_startNotice.empty() ? wxString() : wxString(wxS(" "))) +
                             StartLeftoversLine(found, serverSilent, HeldValues::kOnTheKiosk);
            m_startPaperUnread = serverSilent;
        } else
            m_startStatus = StartLeftoversLine(found, serverSilent, size_t(-1));
    }
    if (!sent.empty()) {
        g_printServerQuestions.Start([this, sent](const std::atomic<bool>& cancelled) {
            // Said here, whether or not the window is still there to say
            // them where the operator looks.
            LeftoversSaid asked;
            std::vector<PageLeftToFollow> follow;
            asked.pages = AskPagesLeft(sent, cancelled, &follow);
            SayLeftoverLines(asked);
            g_printServerQuestions.Deliver([this, told = asked.pages, follow] {
                CallOnWindow(*this, [this, told, follow] { TellPagesLeftAsked(told, follow); });
            });
        });
    }

    m_timer.SetOwner(this, ID_MAIN_TIMER);
    m_timer.Start(100);
}

void CalvexaWin::TellPagesLeftAsked(const std::vector<PageLeft>& told, const std::vector<PageLeftToFollow>& follow)
{
    // A page the server may still print is asked about again, as one whose
    // reply was lost while the program runs, and said once when it ends.
    for (const PageLeftToFollow& page : follow)
        BoothSequenceOf(*this).LeftToServer().Follow(PagesLeftToServer::Page{page.job, page.where, page.copy, 0},
                                                     PagesLeftToServer::Clock::now(),
                                                     CurrentPrintServerWaits().capMs);
    // Pages told not sent whose jobs held none of them: nothing new.
    if (told.empty())
        return;
    const wxString statusBefore = StartLeftoversLine(m_startFound, m_startSilence, size_t(-1));
    const wxString kioskBefore = StartLeftoversLine(m_startFound, m_startSilence, HeldValues::kOnTheKiosk);
    PutPagesAsked(m_startFound.pages, told);
    const wxString status = StartLeftoversLine(m_startFound, m_startSilence, size_t(-1));
    const wxString kioskLine = StartLeftoversLine(m_startFound, m_startSilence, HeldValues::kOnTheKiosk);
    // Not shown yet: the start's line says them when it comes.
    m_startNotice.Replace(kioskBefore, kioskLine);
    if (!m_startStatus.empty()) {
        m_startStatus.Replace(statusBefore, status);
        return;
    }
    // Shown already: in its place where it still shows, else as news.
    const wxString news = PagesLeftText(told);
    CFullScreenDlg* kiosk = PhotoboothMode() ? m_fullScreenDlg : nullptr;
    if (kiosk)
        kiosk->ShowSaidFailure(news);
    if (!m_statusBar)
        return;
    if (m_statusBar->GetStatusText(0) == statusBefore)
        m_statusBar->SetStatusText(status, 0);
    else if (kiosk || !m_startPhotoboothOnConnect)
        m_statusBar->SetStatusText(news, 0);
}

void CalvexaWin::FitControlColumn()
{
    if (!m_controlColumn || !m_controlColumn->GetSizer())
        return;
    const wxSize natural = m_controlColumn->GetSizer()->GetMinSize();
    // Wide enough for the widest control beside a vertical scroll bar, which
    // appears whenever the window is lower than the column. The height asks
    // for nothing: the frame's height decides, and the rest scrolls.
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_controlColumn);
    m_controlColumn->SetMinSize(wxSize(natural.x + std::max(scrollBar, 0), 0));
    m_controlColumn->FitInside();
}

bool CalvexaWin::Layout()
{
    FitControlColumn();
    return wxFrame::Layout();
}

bool CalvexaWin::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                        const wxSize& size, long style)
{
    wxFrame::Create(parent, id, caption, pos, size, style, wxFrameNameStr);
    ShowStateChangesAtOnce(*this);
    CreateLiveViewWindow();
    InstallSequenceHooks();
    CreateImagePreviewWindow();
    CreateControls();
    Layout();
    Centre(wxBOTH);

    // Two commands that this program does not offer.
    if (wxMenuBar* menuBar = GetMenuBar()) {
        for (int itemId : {int(ID_MENU_EDIT_IMAGE), int(ID_MENU_ARRANGE_WINDOWS)}) {
            wxMenu* menu = nullptr;
            wxMenuItem* item = menuBar->FindItem(itemId, &menu);
            if (item && menu)
                menu->Destroy(item);
        }
    }

    RedrawHistogram();
    // The gauge stays hidden; its range is all that is set again here.
    if (m_progressGauge)
        m_progressGauge->SetRange(100);

    // A position saved on a display that is no longer connected is not used.
    if (SavedPositionUsable(m_mainWindowXpos, m_mainWindowYpos, DisplayRects()))
        SetSize(m_mainWindowXpos, m_mainWindowYpos, m_mainWindowWidth, m_mainWindowHeight,
                wxSIZE_AUTO);
    // Menu bar, title bar and status bar stay on the display, however large
    // the saved or created size.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect placed = PlaceOnDisplay(
        GetRect(), wxDisplay(display == wxNOT_FOUND ? 0 : unsigned(display)).GetClientArea());
    if (placed != GetRect())
        SetSize(placed);

    OpenHelpBook();

    if (wxCheckBox* autoBracket = dynamic_cast<wxCheckBox*>(FindWindow(ID_AUTO_BRACKET_CHECKBOX)))
        autoBracket->SetValue(m_autoBracket);

    SetTitle(kProductTitle);

    wxCommandEvent startup(WM_STARTUP, 0);
    GetEventHandler()->AddPendingEvent(startup);
    return true;
}

namespace {
// The toolkit logs why a book does not load, which would show as a second
// box after ours; the user gets one.
bool HelpBookLoads(wxHtmlHelpController& controller, const wxString& path)
{
    wxLogNull quiet;
    return controller.Initialize(path);
}
}  // namespace

void CalvexaWin::OpenHelpBook()
{
    // Beside the running program, wherever it was started from.
    const wxString path = HelpBookPath(wxStandardPaths::Get().GetExecutablePath());
    if (!wxFileName::FileExists(path)) {
        wxMessageBox(_("Warning: help file not found:\n") + path, kProductTitle,
                     wxOK | wxICON_EXCLAMATION, nullptr);
    } else if (!HelpBookLoads(m_helpController, path)) {
        wxMessageBox(_("Warning: unable to initialize help system:\n") + path, kProductTitle,
                     wxOK | wxICON_EXCLAMATION, nullptr);
    } else {
        m_helpBookPath = path;
    }
}

void CalvexaWin::ShowHelpTopic(wxWindow* over, const wxString& topic)
{
    const wxString path =
        m_helpBookPath.empty() ? HelpBookPath(wxStandardPaths::Get().GetExecutablePath()) : m_helpBookPath;
    wxHtmlHelpController help(kHelpControllerStyle | wxHF_DIALOG | wxHF_MODAL, over);
    if (!HelpBookLoads(help, path)) {
        wxMessageBox(_("Warning: unable to initialize help system:\n") + path, kProductTitle,
                     wxOK | wxICON_EXCLAMATION, over);
        return;
    }
    help.Display(topic);
}

void CalvexaWin::SetTitleAndStatus(const wxString& text, bool status)
{
    wxString title = kProductTitle;
    if (!text.empty())
        title += _(" - ") + text;
    SetTitle(title);
    if (status && m_statusBar)
        m_statusBar->SetStatusText(text, 0);
}

int CalvexaWin::ReportError(wxString message, int style, int /*unused*/)
{
    if (m_heldReport) {
        if (m_heldReport->text.empty()) {
            m_heldReport->text = message;
            m_heldReport->style = style;
        }
        return 0;
    }
    if (m_fullScreen && m_fullScreenDlg) {
        // No box over the kiosk: the guest's display says why instead.
        m_photoboothHooks->ShowFailure(message);
        return 0;
    }
    return wxMessageBox(message, kProductTitle, style, m_messageParent);
}

void CalvexaWin::PublishSnapshot()
{
    HostSnapshot s;
    s.busy = m_busy;
    s.orientationSetting = m_orientationSetting;
    s.comment = m_commentText;
    s.directory = m_directory;
    s.year = m_year;
    s.month = m_month;
    s.day = m_day;
    s.flattenDate = m_flattenDate;
    s.filenamePrefix = m_filenamePrefix;
    s.prefixWithComment = m_prefixWithComment;
    s.appendLetterDuringAEB = m_appendLetterDuringAEB;
    s.autoBracket = m_autoBracket;
    s.autoBracketIndex = m_autoBracketIndex;
    s.storeImage = m_storeImage;
    s.rawPlusJpeg = RawPlusJpeg();
    s.enableOnlyDownloadJpegToPC = m_enableOnlyDownloadJpegToPC;
    s.cameraConnected = m_camera != nullptr;
    s.previewInProgress = m_previewInProgress;
    s.photoboothImageDir = m_photoboothImageDir;
    s.remoteManualFocus = m_remoteManualFocus;
    // Pages take their names in the download folder too, which other
    // booths may share.
    SharePageNamesIn(ExpandFolder(m_directory));
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    m_snapshot = s;
}

HostSnapshot CalvexaWin::Snapshot() const
{
    std::lock_guard<std::mutex> lock(m_snapshotMutex);
    return m_snapshot;
}

void CalvexaWin::PostCameraEvent(wxEvent* event)
{
    // The session it was posted in travels with a shutdown event, so that a
    // late one cannot end a later session.
    if (event->GetEventType() == WM_CAMERA_SHUTDOWN)
        static_cast<wxCommandEvent*>(event)->SetExtraLong(m_cameraSession);
    std::lock_guard<std::mutex> lock(m_postMutex);
    if (m_hostAlive)
        wxQueueEvent(this, event);
    else
        delete event;
}

wxWindow* CalvexaWin::DialogParent() const
{
    return const_cast<CalvexaWin*>(this);
}

void CalvexaWin::OnExitClick(wxCommandEvent& /*event*/)
{
    Close(false);
}

void CalvexaWin::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
}

void CalvexaWin::OnSize(wxSizeEvent& /*event*/)
{
    // Not skipped: the frame's re-layout on resizing is this call. Laying
    // out resizes the image view, whose size events come here too: those
    // arrive while this layout runs and are covered by it (the toolkit can
    // report them on every pass, which would otherwise never end).
    if (m_layingOut)
        return;
    m_layingOut = true;
    Layout();
    m_layingOut = false;
    SizePreview();
}

void CalvexaWin::OnCommentTextctrlTextUpdated(wxCommandEvent& /*event*/)
{
    if (m_commentTextctrl) {
        m_commentText = m_commentTextctrl->GetValue();
        PublishSnapshot();
    }
}
