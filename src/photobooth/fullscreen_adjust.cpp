// What the operator changes from the full-screen window while the booth is
// idle: exposure, the live-view shutter speed and the picture style on the
// camera, and the green-screen keying through its settings dialog.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/fullscreen_photo.h"
#include "photobooth/greenscreen.h"
#include "photobooth/greenscreen_settings_event.h"
#include "photobooth_settings/greenscreen_settings_dlg.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

// The camera adjustments act only in the booth, while it is idle, with a
// camera.
bool AdjustmentsAllowed(const CFullScreenDlg& window, const CalvexaWin* main)
{
    // A negative shot count is the idle booth (PhotoboothReady sets it to -1); a sequence under
    // way, a busy main window, no main window or no camera all refuse the adjustment.
    return window.m_photobooth && main && !main->m_busy && main->m_photoboothShotsRemaining < 0 &&
           main->m_camera;
}

}  // namespace

// ----- exposure

void CFullScreenDlg::StepExposure(bool lighter)
{
    if (!AdjustmentsAllowed(*this, m_mainWindow))
        return;
    CalvexaWin& main = *m_mainWindow;
    EdsUInt32 mode = 0;
    // In manual exposure the ISO list is stepped, otherwise exposure compensation; with no camera
    // reference, or when the mode cannot be read, the mode counts as not manual.
    const bool manual = main.m_camera->m_cameraRef && main.m_camera->GetProperty(kEdsPropID_AEMode, mode) &&
                        mode == kManualExposureMode;
    wxChoice* list = manual ? main.m_isoChoice : main.m_exposureCompChoice;
    if (!list)
        return;
    const int count = static_cast<int>(list->GetCount());
    // A negative target means there is no further step that way (for example at the end of the
    // list), and nothing is changed or shown.
    const int target = lighter ? LighterSelection(list->GetSelection(), count)
                               : DarkerSelection(list->GetSelection(), count);
    if (target < 0)
        return;
    list->SetSelection(target);
    // The list is set first and the main window's handler for that list is then called with a
    // blank event, so the step goes through the same path as a pick made in the main window.
    wxCommandEvent event;
    if (manual)
        main.OnIsoChoiceSelected(event);
    else
        main.OnExposureCompChoiceSelected(event);
    ShowStatus((manual ? _("ISO=") : _("Exp comp=")) + list->GetStringSelection());
}

void CFullScreenDlg::OnPhotoboothLighter(wxCommandEvent& /*event*/)
{
    StepExposure(true);
}

void CFullScreenDlg::OnPhotoboothDarker(wxCommandEvent& /*event*/)
{
    StepExposure(false);
}

// ----- shutter speed while live view runs with an external flash

void CFullScreenDlg::StepEvfShutter(bool lighter)
{
    if (!AdjustmentsAllowed(*this, m_mainWindow))
        return;
    CalvexaWin& main = *m_mainWindow;
    // The live-view shutter is stepped only while live view is enabled in external-flash mode;
    // without a shutter list there is nothing to step.
    if (!main.m_photoboothEnableLiveView || !main.m_photoboothExternalFlashMode || !main.m_tvChoice)
        return;
    const int count = static_cast<int>(main.m_tvChoice->GetCount());
    const int selected = main.m_tvChoice->GetSelection();
    // A negative target means no step is possible, and the shutter stays as it is.
    const int target = lighter ? EvfLighterSelection(selected, count) : EvfDarkerSelection(selected, count);
    if (target < 0)
        return;
    main.m_tvChoice->SetSelection(target);
    wxCommandEvent event;
    main.OnTvChoiceSelected(event);
}

void CFullScreenDlg::OnPhotoboothEvfLighter(wxCommandEvent& /*event*/)
{
    StepEvfShutter(true);
}

void CFullScreenDlg::OnPhotoboothEvfDarker(wxCommandEvent& /*event*/)
{
    StepEvfShutter(false);
}

// ----- picture style

void CFullScreenDlg::SelectPictureStyle(int index)
{
    // Callers check that adjustments are allowed and that the style list exists before calling;
    // this method does not check either.
    CalvexaWin& main = *m_mainWindow;
    main.m_pictureStyleChoice->SetSelection(index);
    wxCommandEvent event;
    main.OnPictureStyleChoiceSelected(event);
    ShowStatus(_("Picture Style=") + main.m_pictureStyleChoice->GetStringSelection());
}

void CFullScreenDlg::PictureStyleByLabel(const wxString& label)
{
    if (!AdjustmentsAllowed(*this, m_mainWindow) || !m_mainWindow->m_pictureStyleChoice)
        return;
    wxChoice* list = m_mainWindow->m_pictureStyleChoice;
    // Labels are compared without regard to case; when no entry matches, the style stays as it is
    // and no status line is shown.
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (list->GetString(i).CmpNoCase(label) == 0) {
            SelectPictureStyle(static_cast<int>(i));
            return;
        }
    }
}

void CFullScreenDlg::OnPhotoboothPictStyle1(wxCommandEvent& /*event*/)
{
    PictureStyleByLabel(_("User 1"));
}

void CFullScreenDlg::OnPhotoboothPictStyle2(wxCommandEvent& /*event*/)
{
    PictureStyleByLabel(_("User 2"));
}

void CFullScreenDlg::OnPhotoboothPictStyle3(wxCommandEvent& /*event*/)
{
    PictureStyleByLabel(_("User 3"));
}

void CFullScreenDlg::OnPhotoboothNextPictStyle(wxCommandEvent& /*event*/)
{
    if (!AdjustmentsAllowed(*this, m_mainWindow) || !m_mainWindow->m_pictureStyleChoice)
        return;
    wxChoice* list = m_mainWindow->m_pictureStyleChoice;
    // A negative result leaves the style unchanged.
    const int target = NextStyleSelection(list->GetSelection(), static_cast<int>(list->GetCount()));
    if (target >= 0)
        SelectPictureStyle(target);
}

// ----- green-screen settings

void CFullScreenDlg::ChooseGreenscreenFiles()
{
    const wxString folder = m_mainWindow->PhotoboothFolder();
    if (m_mainWindow->m_greenScreenEnable) {
        // Shot 1's background and overlay are taken, the pictures for the start of a sequence;
        // PhotoboothImage switches to later shots' files as they come up.
        m_greenscreenBackgroundPath = GreenscreenImagePath(folder + _("/greenscreen_background.jpg"), 1);
        m_overlayPath = GreenscreenImagePath(folder + _("/greenscreen_overlay.png"), 1);
    } else {
        // The background stays: it is not used while keying is off.
        const wxString overlay = folder + _("/live_view_overlay.png");
        // An empty path means no overlay is laid over live view when the file is missing.
        m_overlayPath = wxFileName::FileExists(overlay) ? overlay : wxString();
    }
}

void CFullScreenDlg::OnGreenscreenSettingsEvent(wxCommandEvent& event)
{
    if (!m_mainWindow)
        return;
    // All the keying settings arrive packed into the event's one integer.
    const GreenscreenSettingsValues values = UnpackGreenscreenSettings(event.GetInt());
    CalvexaWin& main = *m_mainWindow;
    main.m_greenScreenBluePercentage = values.thirdLevel;
    main.m_greenScreenGreenThreshold = values.threshold;
    main.m_greenScreenRedPercentage = values.redLevel;
    main.m_blueScreen = values.blueScreen;
    // The files are chosen again only when keying is switched on or off; the level and threshold
    // changes need no new files.
    if (values.enable != main.m_greenScreenEnable) {
        main.m_greenScreenEnable = values.enable;
        ChooseGreenscreenFiles();
    }
    // The next live-view frame shows the change.
}

void CFullScreenDlg::OnMenuDisplayGridClick(wxCommandEvent& /*event*/)
{
    if (!m_mainWindow)
        return;
    CalvexaWin& main = *m_mainWindow;
    // Outside the booth this menu entry only toggles the viewer's grid and redraws the picture.
    if (!m_photobooth) {
        main.m_displayGrid = !main.m_displayGrid;
        DisplayJpeg();
        return;
    }
    // A sequence with shots still to take leaves the settings dialog unopened; the dialog is not
    // offered in the middle of a session.
    if (main.m_busy || main.m_photoboothShotsRemaining > 0)
        return;
    const wxString background =
        GreenscreenImagePath(main.PhotoboothFolder() + _("/greenscreen_background.jpg"), 1);
    // The kiosk hides the pointer; the dialog needs it.
    SetCursor(wxNullCursor);
    ShowGreenscreenSettings(this, main, background);
    // The kiosk's blank pointer comes back once the dialog has closed.
    SetCursor(wxCursor(wxCURSOR_BLANK));
    // The dialog may have turned keying on or off, so the background and overlay paths are chosen
    // again.
    ChooseGreenscreenFiles();
}
