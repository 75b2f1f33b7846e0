// The main window's "Photobooth Settings..." command: what reaches the main
// window on OK, and that nothing does on Cancel, after a profile load too.
#include "common/sim_window.h"
#include "common/temp_folder.h"
#include "modal_script.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth_settings/output_settings_dlg.h"
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file.h"
#include "photobooth_settings/profile_file_chooser.h"

#include <wx/filename.h>
#include <wx/spinctrl.h>

#include <cstdlib>

namespace {

// Builds the main window and sends it the photobooth settings menu command. The settings dialog,
// and any sub-dialog it opens, is driven by queued script steps.
class SettingsCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set once for the suite, before any main window exists, so code that follows the XDG base
        // directory rule finds its configuration in a fresh temporary folder.
        const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
        setenv("CALVEXA_SIM", "none", 1);
    }
    void SetUp() override
    {
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        saved = g_profileFileChooser;
        // Every file request is answered with `answer`; an empty `answer` counts as a cancel.
        g_profileFileChooser = [this](const FileChoice&, wxString& path) {
            path = answer;
            return !answer.empty();
        };
    }
    void TearDown() override
    {
        g_profileFileChooser = saved;
        // The settings command writes process-wide statics and globals, so they go back to their
        // defaults here and the next test starts clean whatever this one stored.
        simwindow::Close(frame);
        ConfirmPrintingStatics::SetDefaults();
        SetPrintPreviewDefaults();
    }

    void Command(const std::function<void(wxDialog*)>& step)
    {
        // At the back of the queue, so the settings dialog, the first to open, takes this step.
        script.steps.push_back(step);
        wxCommandEvent command(wxEVT_MENU, ID_MENU_PHOTOBOOTH_SETTINGS);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
    }

    ModalScript script;
    CalvexaWin* frame = nullptr;
    FileChooser saved;
    wxString answer;
};

TEST_F(SettingsCommand, OkHandsEveryValueToTheMainWindow)
{
    frame->m_photoboothProfile[1] = "/p2.xml";
    Command([this](wxDialog* d) {
        Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 6);
        Choose(d, ID_PHOTOBOOTH_OUTPUT_CHOICE, 2);
        Tick(d, ID_SUPPRESS_EVF_AFTER_FIRST_SHOT_CHECKBOX, true);
        // Pushed at the front while the settings dialog's own step runs, so the output dialog
        // opened by the next click takes it.
        script.steps.push_front([](wxDialog* output) {
            Tick(output, ID_CONFIRM_PRINTING_CHECKBOX, true);
            Spin(output, ID_PRINT_PREVIEW_X_SPIN, 44);
            Spin(output, ID_PRINT_PREVIEW_TIMEOUT_SPIN, 30);
            Click(output, wxID_OK);
        });
        Click(d, ID_OUTPUT_SETTINGS_BUTTON);
        Click(d, wxID_OK);
    });
    // Two dialogs ran: the settings dialog and its output settings dialog.
    EXPECT_EQ(script.dialogsRun, 2);
    EXPECT_EQ(frame->m_numberOfPhotoboothImages, 6);
    EXPECT_EQ(frame->m_photoboothOutput, 2);
    EXPECT_TRUE(frame->m_photoboothConfirmPrinting);
    EXPECT_TRUE(frame->m_photoboothSuppressEvfAfterFirstShot);
    // Preview X and the timeout land in a global and in ConfirmPrintingStatics, not in the frame's
    // members.
    EXPECT_EQ(gs_photoboothPrintPreviewX, 44);
    EXPECT_EQ(ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout, 30);
    // A profile path the dialog never touched comes back as it was.
    EXPECT_EQ(frame->m_photoboothProfile[1], "/p2.xml");
}

TEST_F(SettingsCommand, LoadThenCancelLeavesTheMainWindowUnchanged)
{
    PhotoboothSettings profile;
    profile.m_numberOfPhotoboothImages = 12;
    profile.m_photoboothOutput = 3;
    profile.m_photoboothPrintPreviewX = 77;
    profile.m_greenScreenEnable = true;
    // The profile is written to a temp file and given as the chooser's answer, so Load in the
    // dialog reads it.
    const wxString path = wxFileName::CreateTempFileName("calvexa-profile");
    ASSERT_TRUE(WritePhotoboothProfile(profile, path, nullptr));
    answer = path;
    const PhotoboothSettings before = PhotoboothSettingsOf(*frame);
    // The settings are compared as profile bytes, covering every bound value at once. The same
    // second argument is used on both sides, so only the settings can differ.
    const std::string beforeBytes = PhotoboothProfileBytes(before, "d");
    Command([](wxDialog* d) {
        Click(d, ID_LOAD_PROFILE_BUTTON);
        // The load reached the dialog's controls (12 images) before Cancel.
        EXPECT_EQ(Control<wxSpinCtrl>(d, ID_NUMBER_OF_IMAGES_SPIN)->GetValue(), 12);
        Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(PhotoboothProfileBytes(PhotoboothSettingsOf(*frame), "d"), beforeBytes);
    // The profile's X of 77 did not reach the global either.
    EXPECT_EQ(gs_photoboothPrintPreviewX, 0);
    wxRemoveFile(path);
}

TEST_F(SettingsCommand, CancelDropsWhatConfirmedSubDialogsChanged)
{
    const int images = frame->m_numberOfPhotoboothImages;
    Command([this, images](wxDialog* d) {
        Spin(d, ID_NUMBER_OF_IMAGES_SPIN, images + 1);
        // The profiles sub-dialog's OK changes the settings dialog's member at once, as checked
        // below; the settings dialog's Cancel must still drop it.
        script.steps.push_front([](wxDialog* profiles) {
            Type(profiles, 10261, "/changed.xml");
            Click(profiles, wxID_OK);
        });
        Click(d, ID_PROFILES_BUTTON);
        EXPECT_EQ(static_cast<CPhotoboothSettingsDlg*>(d)->m_photoboothProfile[0], "/changed.xml");
        Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(frame->m_numberOfPhotoboothImages, images);
    // The fresh window's empty first profile path stays empty.
    EXPECT_EQ(frame->m_photoboothProfile[0], "");
}

}  // namespace
