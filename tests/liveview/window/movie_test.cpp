// Movie mode, recording and the context menu of the live-view window with the
// simulated camera, up to downloading the movie with the main window's
// command.
#include "liveview_fixture.h"

#include "app/calvexa_ids.h"
#include "camera/movie_download_dlg.h"
#include "common/wait.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/menu.h>

namespace {

// A fixture whose Start swaps the live-view window's wait and popup hooks for recorders, so a test
// counts the waits instead of sleeping and captures each menu instead of showing it.
class MovieTest : public LiveViewWindowTest {
protected:
    // Reopens the main window with `model`, starts live view and stops the real timer so only Tick
    // brings frames. It installs the hooks, then runs one tick and clears the call log so each
    // test counts only its own calls.
    void Start(const std::string& model)
    {
        Open(model);
        StartLiveView();
        evf->m_timer.Stop();
        // Each wait the window asks for is recorded here and not slept; Start never clears the
        // list.
        evf->m_sleep = [this](unsigned ms) { sleeps.push_back(ms); };
        // Stands in for showing the popup: it counts the call and keeps the menu's address for
        // comparing with m_contextMenu.
        evf->m_showMenu = [this](wxMenu& menu) {
            ++popups;
            shown = &menu;
        };
        Settle();
        Tick();
        sim::ClearCallLog();
    }

    // Sends a right-button press straight to the given control's handler, as a click on that
    // control would.
    void RightDown(wxWindow* view)
    {
        wxMouseEvent event(wxEVT_RIGHT_DOWN);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }

    std::vector<unsigned> sleeps;
    int popups = 0;
    wxMenu* shown = nullptr;
};

TEST_F(MovieTest, VideoButtonOnA1DXMakesNoWaits)
{
    Start("Canon EOS-1D X");
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    ASSERT_TRUE(frame->m_camera->VideoMode());
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    EXPECT_FALSE(frame->m_camera->VideoMode());
    EXPECT_TRUE(sleeps.empty());

    // Since sleeps carries over from the 1D X run, the expected {500, 500} holds the 5D Mark III's
    // waits alone: one for entering movie mode and one for leaving it.
    Start("Canon EOS 5D Mark III");
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    ASSERT_TRUE(frame->m_camera->VideoMode());
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    EXPECT_FALSE(frame->m_camera->VideoMode());
    EXPECT_EQ(sleeps, (std::vector<unsigned>{500, 500}));
    // Live view to the computer was switched off and on again.
    EXPECT_TRUE(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2u);
    EXPECT_GE(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_EvfStart), 1);
}

TEST_F(MovieTest, SetVideoModeLimits)
{
    Start("Canon EOS 5D Mark III");
    // Outside movie mode nothing is written.
    Command(wxEVT_MENU, 1007);
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_Vendor_MovieSize), 0);

    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    // Replaces the sizes the camera offers with a list of eight, so commands 1007 to 1014 map to
    // its entries in order.
    sim::SetPropertyDesc(body, kEdsPropID_Vendor_MovieSize,
                         {0x1E3C, 0x193C, 0x183C, 0x13C3C, 0x1323C, 0x21E3C, 0x2193C, 0x1E11});
    Settle();
    sim::ClearCallLog();
    // Command 1015 is the ninth value: beyond a list of eight.
    Command(wxEVT_MENU, 1015);
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_Vendor_MovieSize), 0);
    // 1014 is seven past 1007, so it selects the eighth entry, 0x1E11.
    Command(wxEVT_MENU, 1014);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Vendor_MovieSize), 0x1E11u);

    // While recording nothing changes.
    Command(wxEVT_BUTTON, ID_EVF_REC);
    Settle();
    ASSERT_TRUE(frame->m_camera->m_recording);
    // Command 1007 would select 0x1E3C, so an unchanged 0x1E11 shows the recording gate held.
    Command(wxEVT_MENU, 1007);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Vendor_MovieSize), 0x1E11u);
    // Ends the recording so the test leaves the camera idle.
    Command(wxEVT_BUTTON, ID_EVF_REC);
    Settle();
}

TEST_F(MovieTest, ExpModeAndMovieSwitchFromTheSettingsRefresh)
{
    Start("Canon EOS 600D");
    // An exposure mode of 9 from the settings refresh ends live view and clears output to the
    // computer.
    evf->ExpMode(9);
    EXPECT_FALSE(evf->m_evfRunning);
    EXPECT_FALSE(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice) & 2u);

    Start("Canon EOS 7D");
    evf->MovieSwitch(1);
    Settle();
    EXPECT_TRUE(frame->m_camera->VideoMode());
    EXPECT_FALSE(evf->m_videoButton->IsShown());
    // Counting before the repeat shows that a second MovieSwitch(1), already in movie mode, sends
    // no further MovieSelectSwON.
    const int entries = sim::CountCalls("EdsSendCommand", kEdsCameraCommand_MovieSelectSwON);
    evf->MovieSwitch(1);
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_MovieSelectSwON), entries);
    evf->MovieSwitch(0);
    EXPECT_FALSE(evf->m_evfRunning);
    EXPECT_TRUE(evf->m_videoButton->IsShown());
}

TEST_F(MovieTest, OneMenuAliveAfterTwoClicksAndLabels)
{
    Start("Canon EOS 600D");
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    ASSERT_TRUE(frame->m_camera->VideoMode());
    // Two right clicks on the picture. The hook runs for each, and m_contextMenu is left as the
    // menu shown last.
    RightDown(evf->m_evfBitmap);
    wxMenu* first = evf->m_contextMenu;
    RightDown(evf->m_evfBitmap);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(evf->m_contextMenu, shown);
    EXPECT_NE(evf->m_contextMenu, nullptr);
    (void)first;  // deleted by the second click; the sanitizer build checks it is not leaked

    wxMenu& menu = *evf->m_contextMenu;
    ASSERT_NE(menu.FindItem(1007), nullptr);
    EXPECT_EQ(menu.GetLabel(1007), "Video 1920x1080 30fps IPB");
    EXPECT_TRUE(menu.IsChecked(1007));
    // The 600D offers a digital-zoom format last.
    int last = 1007;
    while (menu.FindItem(last + 1))
        ++last;
    EXPECT_EQ(menu.GetLabel(last), "Video 1920x1080 30fps IPB digital zoom");
    EXPECT_NE(menu.FindItem(1004), nullptr);
    EXPECT_EQ(menu.FindItem(1006), nullptr);

    // Right clicks elsewhere open nothing.
    RightDown(evf->m_navigatorBitmap);
    RightDown(evf->m_evfHistogramBitmap);
    EXPECT_EQ(popups, 2);
}

// Answers the live-view question with Yes and closes the movie download
// dialog once its worker is done.
class DownloadDriver : public wxModalDialogHook {
public:
    std::vector<wxString> boxes;
    int downloads = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxes.push_back(box->GetMessage());
            return wxID_YES;
        }
        auto* movies = dynamic_cast<CDownloadMovieDlg*>(dialog);
        if (!movies)
            return wxID_CANCEL;
        ++downloads;
        // Runs once the dialog's modal loop pumps events. It yields until the worker sets
        // m_finished or the wait deadline passes, then presses the close button as a user would.
        movies->CallAfter([movies] {
            const auto deadline = StateWaitDeadline();
            while (!movies->m_finished && !StateWaitOver(deadline)) {
                wxTheApp->Yield(true);
                wxMilliSleep(5);
            }
            wxCommandEvent click(wxEVT_BUTTON, ID_CLOSE_MOVIEDLG_BUTTON);
            click.SetEventObject(movies->m_cancelButton);
            movies->m_cancelButton->GetEventHandler()->ProcessEvent(click);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

TEST_F(MovieTest, NoStillWhileRecording)
{
    Start("Canon EOS 5D Mark III");
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    ASSERT_TRUE(frame->m_camera->VideoMode());
    EXPECT_TRUE(evf->m_releaseButton->IsEnabled());

    // The buttons follow the camera's recording event, which comes after
    // the click.
    Command(wxEVT_BUTTON, ID_EVF_REC);
    Settle();
    ASSERT_TRUE(frame->m_camera->m_recording);
    EXPECT_FALSE(evf->m_releaseButton->IsEnabled());
    EXPECT_FALSE(evf->m_previewButton->IsEnabled());
    wxWindow* mainRelease = frame->FindWindow(ID_RELEASE_BUTTON);
    wxWindow* mainPreview = frame->FindWindow(ID_PREVIEW_BUTTON);
    ASSERT_TRUE(mainRelease && mainPreview);
    EXPECT_FALSE(mainRelease->IsEnabled()) << "the main window's Release";
    EXPECT_FALSE(mainPreview->IsEnabled()) << "the main window's Preview";

    // Space and the main window's Release take no still either.
    Command(wxEVT_BUTTON, ID_EVF_RELEASE);
    wxCommandEvent click(wxEVT_BUTTON, ID_RELEASE_BUTTON);
    frame->GetEventHandler()->ProcessEvent(click);
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    evf->GetEventHandler()->ProcessEvent(space);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 0);
    EXPECT_TRUE(frame->m_camera->m_recording);
    EXPECT_TRUE(sim::Recording(body));

    // The buttons come back with the camera's event that recording ended.
    Command(wxEVT_BUTTON, ID_EVF_REC);
    Settle();
    EXPECT_FALSE(frame->m_camera->m_recording);
    EXPECT_TRUE(evf->m_releaseButton->IsEnabled());
    EXPECT_TRUE(evf->m_previewButton->IsEnabled());
    EXPECT_TRUE(mainRelease->IsEnabled());
    EXPECT_TRUE(mainPreview->IsEnabled());
}

TEST_F(MovieTest, RecordStopAndDownloadAsAUserWould)
{
    Start("Canon EOS 5D Mark III");
    Command(wxEVT_BUTTON, ID_EVF_VIDEO);
    Settle();
    ASSERT_TRUE(frame->m_camera->VideoMode());
    EXPECT_TRUE(evf->m_recButton->IsEnabled());

    Command(wxEVT_BUTTON, ID_EVF_REC);
    Settle();
    ASSERT_TRUE(frame->m_camera->m_recording);
    Tick();
    // One tick while recording puts the elapsed time into the title.
    EXPECT_TRUE(evf->GetTitle().Contains(": recording - 0:0")) << evf->GetTitle();

    Command(wxEVT_BUTTON, ID_EVF_REC);
    Settle();
    EXPECT_FALSE(frame->m_camera->m_recording);
    ASSERT_EQ(sim::CardFiles(body).size(), 2u);

    // The fixture's recorder gives way to the driver for the download command and is registered
    // again afterwards, so TearDown's Unregister still finds it registered.
    recorder.Unregister();
    DownloadDriver driver;
    driver.Register();
    wxCommandEvent command(wxEVT_MENU, ID_MENU_DOWNLOAD_MOVIES);
    frame->GetEventHandler()->ProcessEvent(command);
    Settle();
    driver.Unregister();
    recorder.Register();
    // One question is answered Yes and one download dialog runs. Live view and movie mode are then
    // off, and one .MOV lands in the downloads folder.
    EXPECT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.downloads, 1);
    EXPECT_FALSE(evf->m_evfRunning);
    EXPECT_FALSE(frame->m_camera->VideoMode());
    wxArrayString files;
    wxDir::GetAllFiles(downloads, &files, "*.MOV");
    EXPECT_EQ(files.size(), 1u);
}

}  // namespace
