// The main window's entry into photobooth mode: the refusals, the photobooth
// folder and its generated screens, the modal run of the full-screen window
// and what is restored afterwards.
#include "photobooth/photobooth_mode.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "camera/file_naming.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/photobooth_entry.h"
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

// The folder exists when this returns true; otherwise the operator declined
// or it could not be made (and was told).
bool EnsureFolder(const wxString& folder)
{
    if (wxFileName::DirExists(folder))
        return true;
    if (Box(CreateFolderQuestion(folder), wxYES_NO | wxICON_ERROR) != wxYES)
        return false;
    CreateDir(folder);
    if (wxFileName::DirExists(folder))
        return true;
    Box(CreateFolderFailedMessage(folder), wxOK | wxICON_ERROR);
    return false;
}

// False when screens are missing and the operator declined to generate them.
bool EnsureScreens(CalvexaWin& window, const wxString& folder)
{
    auto exists = [](const wxString& path) { return wxFileName::FileExists(path); };
    const std::vector<BoothScreen> missing = MissingBoothScreens(folder, window.m_numberOfPhotoboothImages, exists);
    if (missing.empty())
        return true;
    if (Box(GenerateScreensQuestion(folder, missing), wxYES_NO | wxICON_ERROR) != wxYES)
        return false;

    wxBitmap bitmap(BoothDisplaySize(window));
    std::vector<wxString> failed;
    for (const BoothScreen& screen : missing) {
        if (exists(screen.path))
            continue;
        if (!CreatePhotoboothScreenJPEG(bitmap, screen.path, screen.description))
            failed.push_back(screen.path);
    }
    // The mode runs without the screens that could not be written.
    if (!failed.empty())
        Box(ScreenWriteFailedMessage(failed), wxOK | wxICON_ERROR);
    return true;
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

int ShownEvfMaxHeight(CalvexaWin& window)
{
    return LiveViewHeightClearOfAreas(BoothDisplaySize(window), window.m_photoboothEvfMaxHeight,
                                      window.m_photoboothUseMouseToTrigger,
                                      window.m_photoboothTouchscreenButtons);
}

bool CreatePhotoboothScreenJPEG(wxBitmap& bitmap, const wxString& path, const wxString& description)
{
    if (!bitmap.IsOk())
        return false;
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
    // The caller reports a failure once, with its path. A named pipe of the
    // screen's name is refused, not opened (which would wait for a reader).
    return SaveScreenJpeg(image, path);
}

void CalvexaWin::OnFullscreenPhotoboothModeClick(wxCommandEvent& event)
{
    const bool unattended = event.GetInt() == kBoothStartedByItself;
    const PhotoboothEntryCheck check = CheckPhotoboothEntry(EntryInput(*this));
    if (check.exposureModeChecked && !m_photoboothSavedTvApplied) {
        // Kept for the profiles; a flash shot's speed still waiting to be
        // restored is left alone.
        m_photoboothSavedTv = check.manualMode && m_tvChoice ? m_tvChoice->GetSelection() : -1;
    }
    if (check.refusal != PhotoboothRefusal::None) {
        const wxString message = PhotoboothRefusalMessage(check.refusal);
        if (!message.empty())
            Box(message, wxOK | wxICON_ERROR);
        return;
    }

    const wxString folder = ExpandFolder(m_photoboothImageDir);
    if (!EnsureFolder(folder) || !EnsureScreens(*this, folder))
        return;
    const wxString unanswerable = KioskUnanswerableWarning(KioskAnswersOf(*this));
    if (!unanswerable.empty() && !unattended)
        Box(unanswerable, wxOK | wxICON_WARNING);

    m_fullScreen = true;
    CFullScreenDlg* dialog = new CFullScreenDlg(this, kFullScreenId, _("CFullScreenDlg"), wxDefaultPosition,
                                                wxSize(400, 300), wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    m_fullScreenDlg = dialog;
    dialog->m_photobooth = true;
    m_messageParent = dialog;
    // What the preferences held at start and what guests cannot answer, for
    // the operator who sees only the kiosk.
    wxString notice = m_startNotice;
    if (unattended && !unanswerable.empty()) {
        std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(unanswerable.utf8_str()));
        const wxString line = KioskUnanswerableLine(KioskAnswersOf(*this));
        notice += (notice.empty() ? wxString() : wxString(wxS(" "))) + line;
    }
    // The preferences' part is kept for the first ready screen, which says it
    // again with its default profile's notice (PhotoboothProfile).
    dialog->ShowFailure(notice);
    dialog->m_caption = m_fullscreenCaption;
    dialog->PhotoboothImage(folder + _("/ready.jpg"), true);
    dialog->m_mirror = m_photoboothMirrorLiveView;
    dialog->m_evfMaxHeight = ShownEvfMaxHeight(*this);

    if (m_photoboothEnableLiveView) {
        if (m_camera && m_camera->EvfSupported()) {
            if (m_liveViewHooks->LiveViewRunning())
                m_liveViewHooks->CloseLiveViewWindow();
            m_photoboothHooks->FullScreenEvfOn();
        } else {
            Box(_("WARNING: this camera model doesn't support live view."), wxOK | wxICON_ERROR);
        }
    }

    RunModal(*this, *dialog);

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
    SizePreview();
}
