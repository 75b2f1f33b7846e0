// The main window's entry into photobooth mode: the refusals, the photobooth
// folder and its generated screens, the modal run of the full-screen window
// and what is restored afterwards.
#include "photobooth/photobooth_mode.h"

#include "app/calvexa_win.h"
#include "printing/page_printing.h"
#include "app/setting_ranges.h"
#include "camera/camera.h"
#include "camera/file_naming.h"
#include "imaging/evf_stages.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/page_output.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/print_problem.h"
#include "photobooth_settings/live_view_room.h"
#include "photobooth_settings/profile_apply.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <cstdio>
#include <vector>

namespace {

const char kBoxCaption[] = "Calvexa for Mac";
// Quality of the generated screens.
const int kScreenJpegQuality = 97;
constexpr wxWindowID kFullScreenId = 10056;
// The camera's exposure mode property.
constexpr EdsPropertyID kAeModeProperty = 0x400;

int Box(const wxString& text, long style)
{
    return wxMessageBox(text, kBoxCaption, style, nullptr);
}

PhotoboothEntryInput EntryInput(CalvexaWin& window)
{
    CCamera* camera = window.m_camera;
    PhotoboothEntryInput in;
    in.connected = camera != nullptr;
    in.fullScreenOpen = window.m_fullScreenDlg != nullptr || window.m_fullScreen;
    if (wxChoice* choice = window.m_sizeQualityChoice) {
        const int selection = choice->GetSelection();
        in.sizeQualitySelected = selection != wxNOT_FOUND;
        if (in.sizeQualitySelected)
            in.sizeQualityLabel = choice->GetString(selection);
    }
    in.autoBracket = window.m_autoBracket;
    in.storeImage = window.m_storeImage;
    if (camera)
        in.mirrorLockupOn = [camera] { return camera->MLU(); };
    if (window.m_tvChoice && window.m_tvChoice->GetCount() > 0) {
        in.tvFirstLabel = window.m_tvChoice->GetString(0);
        in.tvFirstSelected = window.m_tvChoice->GetSelection() == 0;
    }
    in.cameraBulbMode = camera && camera->m_bulbMode;
    in.liveView = window.m_photoboothEnableLiveView;
    in.externalFlash = window.m_photoboothExternalFlashMode;
    in.sessionOpen = camera && camera->m_cameraRef;
    if (camera) {
        in.readExposureMode = [camera](unsigned& mode) {
            EdsUInt32 value = 0;
            if (!camera->GetProperty(kAeModeProperty, value))
                return false;
            mode = value;
            return true;
        };
    }
    return in;
}

// The photobooth folder as it is on disk; each screen is generated at the
// size of the display the main window is on.
BoothFolderActions FolderActions(CalvexaWin& window, wxBitmap& bitmap)
{
    BoothFolderActions actions;
    actions.folderExists = [](const wxString& folder) { return wxFileName::DirExists(folder); };
    actions.makeFolder = [](const wxString& folder) {
        int error = 0;
        CreateDir(folder, &error);
        return error;
    };
    actions.screenState = ScreenFileStateOf;
    actions.writeScreen = [&window, &bitmap](const BoothScreen& screen, wxString* error) {
        if (!bitmap.IsOk())
            bitmap.Create(BoothDisplaySize(window));
        return CreatePhotoboothScreenJPEG(bitmap, screen.path, screen.description, error);
    };
    actions.ask = [](const wxString& question) { return Box(question, wxYES_NO | wxICON_ERROR) == wxYES; };
    return actions;
}

wxString OneLine(const wxString& text)
{
    wxString line = text;
    line.Replace(wxS("\n"), wxS(" "));
    return line.Trim().Trim(false);
}

void SayOnStderr(const wxString& text)
{
    std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(OneLine(text).utf8_str()));
    std::fflush(stderr);
}

// The booth that started by itself cannot run: the main window's status line
// and stderr say why, for whoever comes to the computer.
void SayNotStarted(CalvexaWin& window, const wxString& reason)
{
    const wxString line = BoothNotStartedLine(reason);
    SayOnStderr(line);
    if (window.m_statusBar)
        window.m_statusBar->SetStatusText(line, 0);
}

// The modal run; with live view and external flash on a body whose first
// shutter speed is bulb, the camera shoots in bulb for the whole run and the
// user's speed comes back afterwards unless it was changed meanwhile.
void RunModal(CalvexaWin& window, CFullScreenDlg& dialog)
{
    wxChoice* tv = window.m_tvChoice;
    const bool flashInBulb = window.m_photoboothEnableLiveView && window.m_camera && window.m_camera->m_cameraRef &&
                             window.m_photoboothExternalFlashMode && tv && tv->GetCount() > 0 &&
                             tv->GetString(0).Lower() == wxString(_("bulb")).Lower();
    if (!flashInBulb) {
        dialog.ShowModal();
        return;
    }
    const int saved = tv->GetSelection();
    tv->SetSelection(0);
    wxCommandEvent none;
    window.OnTvChoiceSelected(none);
    dialog.ShowModal();
    if (saved > 0 && saved < static_cast<int>(tv->GetCount()) && tv->GetSelection() == 0) {
        tv->SetSelection(saved);
        window.OnTvChoiceSelected(none);
    }
}

}  // namespace

wxSize BoothDisplaySize(CalvexaWin& window)
{
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetGeometry().GetSize();
}

// The live view draws every height the settings keep.
static_assert(kEvfLeastShownHeight == BoothRange::kEvfMaxHeight.min);

int ShownEvfMaxHeight(CalvexaWin& window)
{
    return LiveViewHeightClearOfAreas(BoothDisplaySize(window), window.m_photoboothEvfMaxHeight,
                                      window.m_photoboothUseMouseToTrigger,
                                      window.m_photoboothTouchscreenButtons);
}

std::vector<wxString> PrepareBoothScreensLive(CalvexaWin& window, const wxString& folder, int shots)
{
    wxBitmap screenBitmap;
    const BoothFolderOutcome prepared =
        PrepareBoothFolder(folder, shots, EntryStart::ByItself, FolderActions(window, screenBitmap));
    if (window.m_fullScreenDlg)
        for (const wxString& path : prepared.unusableScreens)
            window.m_fullScreenDlg->ScreenAlreadySaid(path);
    return prepared.said;
}

bool CreatePhotoboothScreenJPEG(wxBitmap& bitmap, const wxString& path, const wxString& description,
                                wxString* error)
{
    if (!bitmap.IsOk()) {
        if (error)
            *error = WriteErrorText(path, 0);
        return false;
    }
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(0, 0, 100)));
        dc.Clear();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(wxColour(255, 255, 255));
        const wxString first = PlaceholderFirstLine(path, description);
        wxCoord lineWidth = 0, lineHeight = 0;
        dc.GetTextExtent(first, &lineWidth, &lineHeight);
        dc.DrawText(first, 0, PlaceholderFirstLineY(height, lineHeight));
        dc.DrawText(PlaceholderSecondLine(width, height), 0, PlaceholderSecondLineY(height, lineHeight));
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_QUALITY, kScreenJpegQuality);
    // The caller reports a failure once, with its path and reason. A named
    // pipe of the screen's name is refused, not opened (which would wait for
    // a reader).
    return SaveScreenJpeg(image, path, error);
}

void CalvexaWin::OnFullscreenPhotoboothModeClick(wxCommandEvent& event)
{
    // The checks below read the settings as the refresh shows them: while a
    // camera slow to answer is still being read (just connected), the start
    // waits for the refresh's end (a camera that goes meanwhile takes it
    // along, and says why).
    if (SettingsRefreshRunning() && !m_fullScreenDlg) {
        m_boothStartAfterRefresh = event.GetInt();
        return;
    }
    const bool unattended = event.GetInt() == kBoothStartedByItself;
    const EntryStart start = unattended ? EntryStart::ByItself : EntryStart::Operator;
    const PhotoboothEntryCheck check = CheckPhotoboothEntry(EntryInput(*this));
    if (check.exposureModeChecked && !m_photoboothSavedTvApplied) {
        // Kept for the profiles; a flash shot's speed still waiting to be
        // restored is left alone.
        m_photoboothSavedTv = check.manualMode && m_tvChoice ? m_tvChoice->GetSelection() : -1;
    }
    if (check.refusal != PhotoboothRefusal::None) {
        const wxString message = PhotoboothRefusalMessage(check.refusal);
        if (!message.empty() && unattended)
            SayNotStarted(*this, message);
        else if (!message.empty())
            Box(message, wxOK | wxICON_ERROR);
        return;
    }

    const wxString folder = ExpandFolder(m_photoboothImageDir);
    wxBitmap screenBitmap;
    const BoothFolderOutcome prepared =
        PrepareBoothFolder(folder, m_numberOfPhotoboothImages, start, FolderActions(*this, screenBitmap));
    // What the booth started by itself says goes on the kiosk's line, each
    // part on stderr in full as it arises.
    wxString kioskLine = m_startNotice;
    // The same without what guests cannot answer: the first ready screen's
    // default profile says that itself, from its own settings.
    wxString leadForProfile = m_startNotice;
    auto onTheKiosk = [&kioskLine, &leadForProfile](const wxString& line, bool forProfile) {
        kioskLine = KioskLineJoined(kioskLine, line);
        if (forProfile)
            leadForProfile = KioskLineJoined(leadForProfile, line);
    };
    if (unattended && !prepared.run) {
        wxString why;
        for (const wxString& said : prepared.said)
            why = KioskLineJoined(why, said);
        SayNotStarted(*this, why);
        return;
    }
    for (const wxString& said : prepared.said) {
        if (unattended) {
            SayOnStderr(said);
            onTheKiosk(said, true);
        } else {
            Box(said, wxOK | wxICON_ERROR);
        }
    }
    if (!prepared.run)
        return;

    const wxString unanswerable = KioskUnanswerableWarning(KioskAnswersOf(*this));
    if (!unanswerable.empty() && !unattended)
        Box(unanswerable, wxOK | wxICON_WARNING);
    // What the preferences held at start and what guests cannot answer, for
    // the operator who sees only the kiosk.
    // A default profile, which the first ready screen loads, says it itself
    // from its own settings, on the kiosk and on stderr: said once.
    const int slot = m_photoboothDefaultProfile;
    const bool profileSaysIt = slot >= 1 && slot <= static_cast<int>(m_photoboothProfile.size())
                               && !ExpandProfileSlot(m_photoboothProfile[slot - 1], PhotoboothFolder()).empty();
    // Said on stderr at the start: a profile that says the same later in
    // this run does not write it there again.
    std::vector<wxString> saidOnStderr;
    if (unattended && !unanswerable.empty()) {
        if (!profileSaysIt) {
            SayOnStderr(unanswerable);
            saidOnStderr.push_back(OneLine(unanswerable));
        }
        onTheKiosk(KioskUnanswerableLine(KioskAnswersOf(*this)), !profileSaysIt);
    }
    const bool evfUnsupported = m_photoboothEnableLiveView && !(m_camera && m_camera->EvfSupported());
    const wxString noEvf = _("WARNING: this camera model doesn't support live view.");
    if (evfUnsupported && unattended) {
        SayOnStderr(noEvf);
        onTheKiosk(noEvf, true);
    } else if (evfUnsupported) {
        Box(noEvf, wxOK | wxICON_ERROR);
    }

    // A paper the printer lacks is said before the evening's first page
    // comes out on another one. The print server is asked on a worker, so
    // that a server slow to answer, or silent, holds neither the operator's
    // window nor the kiosk: the booth starts at once, and what the answer
    // finds goes on the kiosk's line and stderr when it comes. A paper the
    // server did not say at start is asked for first, and checked once it
    // is known.
    // The start's own notice on the kiosk's line may say already that the
    // paper is unread: a server still not answering adds nothing to it.
    const bool unreadOnTheKiosk = !m_startPaperUnread.empty() && kioskLine.Contains(m_startPaperUnread);
    if (PlanPageOutput(m_photoboothOutput).print)
        ReadPrinterPaperThen(*this, g_printServerQuestions, [this, unreadOnTheKiosk](const PrinterPaperRead& read) {
            if (read.unread.empty())
                CheckPrinterPaper(*this);
            else if (!unreadOnTheKiosk)
                ReportPrintServerSilent(*this, read.unread);
        });

    m_fullScreen = true;
    CFullScreenDlg* dialog = new CFullScreenDlg(this, kFullScreenId, _("CFullScreenDlg"), wxDefaultPosition,
                                                wxSize(400, 300), wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    m_fullScreenDlg = dialog;
    dialog->m_photobooth = true;
    m_messageParent = dialog;
    // Said once already: the screens' own refusals do not say them again.
    for (const wxString& path : prepared.unusableScreens)
        dialog->ScreenAlreadySaid(path);
    for (const wxString& said : saidOnStderr)
        dialog->FirstTimeOnStderr(said);
    dialog->ShowStartNotice(kioskLine);
    // The first ready screen says it again before its default profile's
    // notice, so that neither hides the other.
    m_startNotice = leadForProfile;
    dialog->m_caption = m_fullscreenCaption;
    dialog->PhotoboothImage(folder + _("/ready.jpg"), true);
    dialog->m_mirror = m_photoboothMirrorLiveView;
    dialog->m_evfMaxHeight = ShownEvfMaxHeight(*this);

    if (m_photoboothEnableLiveView && !evfUnsupported) {
        if (m_liveViewHooks->LiveViewRunning())
            m_liveViewHooks->CloseLiveViewWindow();
        m_photoboothHooks->FullScreenEvfOn();
    }

    RunModal(*this, *dialog);

    // However the run ended: nothing more is read for a booth that has closed.
    dialog->StopReading();
    dialog->ShowFullScreen(false);
    m_fullscreenCaption = dialog->m_caption;
    delete dialog;
    SetCursor(wxNullCursor);
    if (m_photoboothShotsRemaining > 0) {
        m_photoboothShotsRemaining = -1;
        if (m_statusBar)
            m_statusBar->SetStatusText(_("Photobooth shooting sequence canceled"), 0);
    }
    m_fullScreenDlg = nullptr;
    m_fullScreen = false;
    m_messageParent = this;
    // What the booth gave back for its guests is the operator's again, made
    // ready on a worker while the pane is drawn.
    m_reviewHooks->BoothEnded(m_displayJpeg, m_displayJpegSize);
    // The settings the kiosk held back, now that the window is seen again.
    RefreshDeferredSettings();
    SizePreview();
}
