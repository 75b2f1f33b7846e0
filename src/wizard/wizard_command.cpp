// The main window's photobooth setup wizard command: runs the wizard and,
// after Finish, sets up the folder, the settings, the layout and the settings
// file. GUI thread.
#include "app/calvexa_win.h"
#include "printing/print_globals.h"
#include "camera/file_naming.h"
#include "wizard/setup_wizard.h"
#include "wizard/wizard_screens.h"
#include "wizard/wizard_setup.h"

#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/stdpaths.h>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <ctime>

void CalvexaWin::OnPhotoboothSetupWizardMenuitemClick(wxCommandEvent& /*event*/)
{
    // The wizard replaces the running photobooth settings, which a sequence
    // or a print under way still reads.
    if (m_photoboothPrinting > 0 || m_photoboothShotsRemaining > 0) {
        wxMessageBox(_("The photobooth setup wizard cannot run while a photobooth sequence or a "
                       "print is in progress."),
                     kWizardBoxCaption, wxOK | wxICON_ERROR, nullptr);
        return;
    }
    const int displayIndex = wxDisplay::GetFromWindow(this);
    const wxSize display =
        wxDisplay(displayIndex == wxNOT_FOUND ? 0u : unsigned(displayIndex)).GetGeometry().GetSize();
    if (display.x <= 0 || display.y <= 0) {
        wxMessageBox(_("The photobooth setup wizard needs a display with a size to make its screens."),
                     kWizardBoxCaption, wxOK | wxICON_ERROR, nullptr);
        return;
    }
    const PageGeometry page = PageGeometryForPrintData(g_printData);
    auto* wizard = new PhotoboothSetupWizard(this, 10292, wxDefaultPosition);
    SetupWizardPrinterPage* printerPage = wizard->m_printerPage;
    PhotoboothImagesFolderPage* folderPage = wizard->m_folderPage;
    SetupWizardOptionsPage* optionsPage = wizard->m_optionsPage;
    printerPage->m_pageInfo = PageInfoText(page);
    folderPage->m_parentFolder = PhotoboothFoldersParent(HomeFolder());
    wizard->Bind(wxEVT_WIZARD_HELP, [this, wizard](wxWizardEvent&) { ShowHelpTopic(wizard, kWizardHelpTopic); });

    if (wizard->Run()) {
        WizardAnswers answers;
        answers.presetLayout = printerPage->ChosenPreset();
        answers.folderName = folderPage->m_folderName;
        answers.useTouchscreen = optionsPage->m_useTouchscreenCheck->GetValue();
        answers.bwOrColor = optionsPage->m_bwOrColorCheck->GetValue();
        answers.previewPhoto = optionsPage->m_previewPhotoCheck->GetValue();
        answers.confirmPrinting = optionsPage->m_confirmPrintingCheck->GetValue();
        answers.backgroundImage = optionsPage->m_backgroundImageCheck->GetValue();
        ScreenOptions screens;
        screens.display = display;
        screens.buttonFolder = ButtonFolder(wxStandardPaths::Get().GetExecutablePath());
        screens.touchscreen = answers.useTouchscreen;
        screens.bwOrColor = answers.bwOrColor;
        screens.backgroundImage = answers.backgroundImage;
        if (g_printData && g_printData->IsOk())
            screens.paper = wxSize(page.widthPx, page.heightPx);
        wxString message;
        const bool done = FinishPhotoboothSetup(answers, folderPage->m_parentFolder, page,
                              DownloadDirectory(Snapshot(), std::time(nullptr)), *this, &message,
                              [&screens](const wxString& folder, CalvexaSettings& settings) {
                                  return GenerateWizardScreens(folder, screens, settings);
                              });
        m_photoboothShotsRemaining = -1;
        PublishSnapshot();
        // Kept at once, as the settings dialog's OK keeps its changes: a kill
        // or a power cut before exit would lose the new folder and settings.
        if (done)
            SavePreferences();
        // A setup that worked is news, not an error; its report may carry
        // notes about screens that could not be made.
        wxMessageBox(message, kWizardBoxCaption, wxOK | (done ? wxICON_INFORMATION : wxICON_ERROR), nullptr);
    }
    wizard->Destroy();
}
