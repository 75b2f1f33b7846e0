// The main window's own part of connecting and of a shot, with a simulated
// camera: what Connect applies to the camera, the reconnect offered by
// Release, a bulb exposure timed by the computer, the controls during a shot,
// the save target after a preview and the camera's own autofocus from live
// view.
#include "capture/shots_window/shots_fixture.h"

#include "liveview/evf_dialog.h"
#include "photobooth/photobooth_entry.h"
#include "sdk/sim/sim_failures.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/generic/msgdlgg.h>
#include <wx/menu.h>
#include <wx/timer.h>

namespace {

const char kPtpMessage[] =
    "ERROR: The camera communication setting is set to 'Print/PTP'\nPlease disconnect the camera and change "
    "the setting to 'PC Connect.' and then try again";

int SaveTarget(sim::CameraId body)
{
    return static_cast<int>(sim::PropertyValue(body, kEdsPropID_SaveTo));
}

bool MenuChecked(CalvexaWin* frame, int id)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    EXPECT_NE(item, nullptr) << id;
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return item && item->IsChecked();
}

}  // namespace

TEST_F(ShotsWindowTest, SecondReleaseClickEndsAComputerTimedBulbExposure)
{
    // The 40D opens the exposure with the bulb command, the 5D Mark III by
    // pressing the shutter; both leave the timing to the computer.
    for (const char* productName : {"Canon EOS 40D", "Canon EOS 5D Mark III"}) {
        SCOPED_TRACE(productName);
        Open(productName);
        sim::SetPropertyValue(body, kEdsPropID_AEMode, 4);
        Settle();
        ASSERT_TRUE(frame->m_camera->m_bulbMode);

        Click(ID_RELEASE_BUTTON);
        Settle();
        EXPECT_TRUE(frame->m_busy);
        EXPECT_TRUE(frame->m_camera->m_bulbActive);
        EXPECT_TRUE(sim::BulbActive(body));
        // The window and Release stay usable for the click that ends it.
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_TRUE(frame->FindWindow(ID_RELEASE_BUTTON)->IsEnabled());
        EXPECT_TRUE(frame->FindWindow(ID_PREVIEW_BUTTON)->IsEnabled());
        EXPECT_TRUE(recorder.messages.empty());

        Click(ID_RELEASE_BUTTON);
        EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_BulbEnd), 1);
        EXPECT_FALSE(frame->m_camera->m_bulbActive);
        EXPECT_FALSE(sim::BulbActive(body));
        Settle();
        EXPECT_FALSE(frame->m_busy);
        EXPECT_EQ(Downloaded().size(), 1u);
        EXPECT_EQ(sim::ShotsTaken(body), 1);
        EXPECT_TRUE(recorder.messages.empty());
    }
}

// The lists stay enabled during a shot, so that the window's layout is left
// alone; a user's pick in one is refused: nothing reaches the camera and the
// list shows the shot's entry again.
TEST_F(ShotsWindowTest, ShotLocksEverySettingChoiceAndLeavesFocusAlone)
{
    Open("Canon EOS 7D");
    frame->m_afModeChoice->Enable(true);
    Click(ID_RELEASE_BUTTON);
    ASSERT_TRUE(frame->m_busy);
    const struct {
        const char* name;
        wxChoice* choice;
    } locked[] = {
        {"exposure mode", frame->m_exposureModeChoice}, {"Tv", frame->m_tvChoice},
        {"Av", frame->m_avChoice},                       {"exposure compensation", frame->m_exposureCompChoice},
        {"flash compensation", frame->m_flashExpCompChoice}, {"size and quality", frame->m_sizeQualityChoice},
        {"metering", frame->m_meteringModeChoice},       {"white balance", frame->m_whiteBalanceChoice},
        {"drive", frame->m_driveModeChoice},             {"ISO", frame->m_isoChoice},
        {"picture style", frame->m_pictureStyleChoice},
    };
    sim::ClearCallLog();
    int tried = 0;
    for (const auto& l : locked) {
        SCOPED_TRACE(l.name);
        // A list of one entry offers no other pick.
        if (l.choice->GetCount() < 2)
            continue;
        ++tried;
        const int shown = l.choice->GetSelection();
        const int picked = shown == 0 ? 1 : 0;
        l.choice->SetSelection(picked);
        wxCommandEvent pick(wxEVT_CHOICE, l.choice->GetId());
        pick.SetEventObject(l.choice);
        pick.SetInt(picked);
        l.choice->GetEventHandler()->ProcessEvent(pick);
        EXPECT_EQ(l.choice->GetSelection(), shown);
    }
    EXPECT_GE(tried, 8);
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData"), 0);
    EXPECT_FALSE(frame->FindWindow(ID_AUTO_BRACKET_CHECKBOX)->IsThisEnabled());
    EXPECT_FALSE(frame->m_autoBracketSettingsButton->IsThisEnabled());
    EXPECT_TRUE(frame->m_afModeChoice->IsThisEnabled());
    Settle();
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(frame->m_isoChoice->IsThisEnabled());

    // After the shot a pick reaches the camera again.
    sim::ClearCallLog();
    const int picked = frame->m_isoChoice->GetSelection() == 0 ? 1 : 0;
    frame->m_isoChoice->SetSelection(picked);
    wxCommandEvent pick(wxEVT_CHOICE, frame->m_isoChoice->GetId());
    pick.SetEventObject(frame->m_isoChoice);
    pick.SetInt(picked);
    frame->m_isoChoice->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_ISOSpeed), 1);
}

TEST_F(ShotsWindowTest, NoCardAtConnectSavesOnTheComputer)
{
    Open("");
    body = sim::AttachCamera("Canon EOS 7D");
    sim::SetCardPresent(body, false);
    frame->m_storeImage = 2;
    frame->Connect();
    Settle();
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_EQ(frame->m_storeImage, 1);
    EXPECT_TRUE(recorder.messages.empty()) << "the mode changes without a box";
    EXPECT_TRUE(MenuChecked(frame, ID_MENU_SAVE_TO_PC));
    EXPECT_FALSE(MenuChecked(frame, ID_MENU_SAVE_TO_CAMERA));
    EXPECT_FALSE(frame->SaveToCameraOnly());
    const int host = SaveTarget(body);

    // With a card the mode chosen is applied as it is.
    Close();
    Open("");
    body = sim::AttachCamera("Canon EOS 7D");
    frame->m_storeImage = 2;
    frame->Connect();
    Settle();
    EXPECT_EQ(frame->m_storeImage, 2);
    EXPECT_TRUE(MenuChecked(frame, ID_MENU_SAVE_TO_CAMERA));
    EXPECT_TRUE(frame->SaveToCameraOnly());
    EXPECT_NE(SaveTarget(body), host);
    EXPECT_TRUE(recorder.messages.empty());
}

// The clock is set only when asked, and the connection does not wait for the
// computer clock's next second: the camera gets it from the event loop once
// that second has begun, after Connect has returned.
TEST_F(ShotsWindowTest, CameraClockIsSetAtConnectOnlyWhenAsked)
{
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync on" : "sync off");
        Open("");
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        frame->m_autoSyncCameraClock = sync;
        const time_t before = time(nullptr);
        frame->Connect();
        ASSERT_NE(frame->m_camera, nullptr);
        EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_DateTime), 0) << "Connect did not wait";
        EXPECT_EQ(frame->m_camera->ClockSyncPending(), sync);
        const auto deadline = StateWaitDeadline();
        while (frame->m_camera->ClockSyncPending() && !StateWaitOver(deadline)) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        Settle();
        EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_DateTime), sync ? 1 : 0);
        if (sync) {
            EdsTime t{};
            ASSERT_TRUE(frame->m_camera->GetDateTime(t));
            std::tm local{};
            local.tm_year = static_cast<int>(t.year) - 1900;
            local.tm_mon = static_cast<int>(t.month) - 1;
            local.tm_mday = static_cast<int>(t.day);
            local.tm_hour = static_cast<int>(t.hour);
            local.tm_min = static_cast<int>(t.minute);
            local.tm_sec = static_cast<int>(t.second);
            local.tm_isdst = -1;
            EXPECT_GT(std::mktime(&local), before) << "a second that began after the connection";
            // time() may still give the second before for a few milliseconds.
            EXPECT_LE(std::mktime(&local), time(nullptr) + 1);
        }
        Close();
    }
}

TEST_F(ShotsWindowTest, PrintPtpMessageOnTheFirstFiveDOnly)
{
    for (const char* productName : {"Canon EOS 5D", "Canon EOS 20D"}) {
        SCOPED_TRACE(productName);
        Open("");
        body = sim::AttachCamera(productName);
        // A camera in Print/PTP mode answers no image quality.
        sim::RemoveProperty(body, kEdsPropID_ImageQuality);
        frame->Connect();
        ASSERT_NE(frame->m_camera, nullptr) << "the connection stays open";
        EXPECT_LT(frame->m_sizeQualityChoice->GetSelection(), 0);
        if (std::string(productName) == "Canon EOS 5D") {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0], kPtpMessage);
            EXPECT_EQ(recorder.styles[0] & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        } else {
            EXPECT_TRUE(recorder.messages.empty());
        }
        Close();
    }
    // A booth that starts by itself has nobody to answer a box: the status
    // line and stderr say it.
    {
        Open("");
        body = sim::AttachCamera("Canon EOS 5D");
        sim::RemoveProperty(body, kEdsPropID_ImageQuality);
        frame->m_startPhotoboothOnConnect = true;
        testing::internal::CaptureStderr();
        frame->Connect();
        const std::string said = testing::internal::GetCapturedStderr();
        // The booth's own start is not this test's.
        frame->DeletePendingEvents();
        frame->m_startPhotoboothOnConnect = false;
        wxString line(kPtpMessage);
        line.Replace("\n", " ");
        EXPECT_TRUE(recorder.messages.empty());
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0), line);
        EXPECT_NE(said.find("Calvexa: " + line.ToStdString()), std::string::npos) << said;
        Close();
    }
    // A first 5D in PC mode is not warned.
    Open("");
    body = sim::AttachCamera("Canon EOS 5D");
    frame->Connect();
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_GE(frame->m_sizeQualityChoice->GetSelection(), 0);
    EXPECT_TRUE(recorder.messages.empty());
}

// A camera slow to answer is read in slices after Connect has returned: the
// Print/PTP check waits for the size and quality the slices read, so that a
// list not read yet is not taken for a camera in Print/PTP mode.
TEST_F(ShotsWindowTest, PrintPtpCheckWaitsForTheSlicesOfTheRefresh)
{
    for (bool ptp : {false, true}) {
        SCOPED_TRACE(ptp ? "Print/PTP" : "PC Connect");
        Open("");
        body = sim::AttachCamera("Canon EOS 5D");
        if (ptp)
            sim::RemoveProperty(body, kEdsPropID_ImageQuality);
        frame->m_refreshSliceMs = 0;
        frame->Connect();
        ASSERT_NE(frame->m_camera, nullptr);
        ASSERT_TRUE(frame->SettingsRefreshRunning()) << "the refresh goes on in slices";
        EXPECT_TRUE(recorder.messages.empty()) << "nothing is said before the size and quality are read";
        for (int slice = 0; slice < 1000 && frame->SettingsRefreshRunning(); ++slice)
            frame->RunRefreshSlice();
        ASSERT_FALSE(frame->SettingsRefreshRunning());
        if (ptp) {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0], kPtpMessage);
        } else {
            EXPECT_GE(frame->m_sizeQualityChoice->GetSelection(), 0);
            EXPECT_TRUE(recorder.messages.empty());
        }
        // A further refresh says nothing again.
        frame->UpdateSettings(0);
        for (int slice = 0; slice < 1000 && frame->SettingsRefreshRunning(); ++slice)
            frame->RunRefreshSlice();
        EXPECT_EQ(recorder.messages.size(), ptp ? 1u : 0u);
        Close();
    }
}

// With Auto Reconnect on, the main timer's first tick may connect before the
// start-up event is handled: that event keeps the camera connected (one
// session, one settings refresh) instead of connecting it a second time.
TEST_F(ShotsWindowTest, TheStartUpEventKeepsTheCameraAutoReconnectConnected)
{
    Open("");
    body = sim::AttachCamera("Canon EOS 5D Mark III");
    frame->m_autoReconnect = true;
    wxTimerEvent tick(frame->m_timer);
    frame->OnTimer(tick);
    CCamera* connected = frame->m_camera;
    ASSERT_NE(connected, nullptr);
    const int reads = sim::CountCalls("EdsGetPropertyData");
    wxCommandEvent startup;
    frame->OnStartupEvent(startup);
    EXPECT_EQ(frame->m_camera, connected);
    EXPECT_EQ(sim::CountCalls("EdsOpenSession"), 1);
    EXPECT_EQ(sim::CountCalls("EdsGetPropertyData"), reads) << "nothing is read again";
    EXPECT_TRUE(sim::SessionOpen(body));
}

// A booth that starts itself on connecting reads the settings as the refresh
// shows them (here RAW, which a booth refuses): with a camera read in slices
// the start waits for the refresh's end instead of finding the lists empty.
TEST_F(ShotsWindowTest, ABoothStartedOnConnectWaitsForTheSlicesOfTheRefresh)
{
    Open("Canon EOS 5D Mark III");
    // The camera set to RAW alone, then connected again.
    wxChoice* quality = frame->m_sizeQualityChoice;
    int raw = wxNOT_FOUND;
    for (unsigned i = 0; i < quality->GetCount() && raw == wxNOT_FOUND; ++i)
        if (quality->GetString(i) == "Raw")
            raw = static_cast<int>(i);
    ASSERT_NE(raw, wxNOT_FOUND);
    quality->SetSelection(raw);
    wxCommandEvent chosen;
    frame->OnSizeQualityChoiceSelected(chosen);
    Settle();
    wxCommandEvent menu;
    frame->OnMenuConnectClick(menu);
    ASSERT_EQ(frame->m_camera, nullptr);
    frame->m_startPhotoboothOnConnect = true;
    frame->m_refreshSliceMs = 0;
    frame->Connect();
    ASSERT_NE(frame->m_camera, nullptr);
    testing::internal::CaptureStderr();
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(frame->SettingsRefreshRunning());
    EXPECT_EQ(frame->m_fullScreenDlg, nullptr);
    for (int slice = 0; slice < 1000 && frame->SettingsRefreshRunning(); ++slice)
        frame->RunRefreshSlice();
    wxTheApp->ProcessPendingEvents();
    const std::string said = testing::internal::GetCapturedStderr();
    const wxString refused = BoothNotStartedLine(PhotoboothRefusalMessage(PhotoboothRefusal::RawQuality));
    wxString line = refused;
    line.Replace("\n", " ");
    EXPECT_TRUE(Status().Contains(line.Trim())) << Status();
    EXPECT_NE(said.find("raw mode"), std::string::npos) << said;
    frame->m_startPhotoboothOnConnect = false;
}

// What waits for the end of a camera's slices goes with the camera: the
// shutdown says why, once, and neither the click nor the booth start that
// waited asks about a camera that has gone.
TEST_F(ShotsWindowTest, WhatWaitsForTheSlicesGoesWithTheCamera)
{
    for (bool booth : {false, true}) {
        SCOPED_TRACE(booth ? "a photobooth start" : "a Release click");
        Open("");
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        frame->m_refreshSliceMs = 0;
        frame->Connect();
        ASSERT_TRUE(frame->SettingsRefreshRunning());
        if (booth) {
            wxCommandEvent start(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
            frame->OnFullscreenPhotoboothModeClick(start);
        } else {
            Click(ID_RELEASE_BUTTON);
        }
        EXPECT_EQ(sim::ShotsTaken(body), 0);
        sim::DetachCamera(body);
        Settle();
        EXPECT_EQ(frame->m_camera, nullptr);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0], "Camera shutdown: connection lost");
        EXPECT_EQ(frame->m_fullScreenDlg, nullptr);
        Close();
        recorder.messages.clear();
    }
}

// A camera pulled off its cable, or left on it but answering the click and
// its name as one pulled off (0xC1), can answer a click before its shutdown
// reaches the window: its going is said once, as its shutdown, whatever the
// click and whichever way the body fires: in a box, or with Auto Reconnect on
// on stderr and the status line, which keeps it through the reconnections
// (with the shot the click started, if it started one). While the body's name
// does not answer no try connects to it, and a second click finds no camera
// and asks to reconnect, saying nothing more of its going.
TEST_F(ShotsWindowTest, ACameraThatAnswersAClickAsGoneIsToldGoneOnce)
{
    const char* const picture = "The picture being taken was lost: the camera was disconnected";
    const char* const preview = "The preview being taken was lost: the camera was disconnected";
    const struct {
        const char* body;
        int button;
        bool smallJpegPreview;  // the preview's size is set first
        // The shot the click started and lost, by the body pulled off and
        // left on; null for none.
        const char* lostDetached;
        const char* lostAttached;
    } rows[] = {
        // The shutter button, on this thread.
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, false, picture, picture},
        {"Canon EOS 5D Mark III", ID_PREVIEW_BUTTON, false, preview, preview},
        // A body left on its cable still takes the size; the preview's
        // release finds it gone.
        {"Canon EOS 5D Mark III", ID_PREVIEW_BUTTON, true, nullptr, preview},
        // A worker's release.
        {"Canon EOS 40D", ID_RELEASE_BUTTON, false, picture, picture},
        // The lock answers first.
        {"Canon EOS 20D", ID_RELEASE_BUTTON, false, nullptr, nullptr},
    };
    const wxString going = "Camera shutdown: connection lost";
    const wxString question = "Camera is not connected.\nDo you wish to reconnect?";
    for (bool autoReconnect : {false, true}) {
        for (bool attached : {false, true}) {
            for (const auto& row : rows) {
                SCOPED_TRACE(std::string(row.body) + (row.button == ID_PREVIEW_BUTTON ? ", Preview" : ", Release") +
                             (row.smallJpegPreview ? " as a small JPEG" : "") +
                             (attached ? ", left on its cable" : ", pulled off") +
                             (autoReconnect ? ", Auto Reconnect on" : ""));
                Open(row.body);
                frame->m_autoReconnect = autoReconnect;
                frame->m_useSmallJpegForPreviews = row.smallJpegPreview;
                Settle();
                recorder.messages.clear();
                // The shutdown (of a body pulled off) waits in the camera's
                // queue until the click is over.
                if (attached) {
                    simwindow::AnswerAsPulledOff();
                } else {
                    sim::DetachCamera(body);
                }
                testing::internal::CaptureStderr();
                Click(row.button);
                if (frame->m_camera)
                    frame->m_camera->WaitForReleaseWorkers();
                wxTheApp->ProcessPendingEvents();
                Settle();
                EXPECT_EQ(frame->m_camera, nullptr);
                EXPECT_FALSE(frame->m_busy);
                // Auto Reconnect's tries, as its timers make them.
                for (int attempt = 0; attempt < 2; ++attempt) {
                    frame->Connect();
                    Settle();
                    EXPECT_EQ(frame->m_camera, nullptr);
                    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
                }
                Click(row.button);
                Settle();
                const std::string printed = testing::internal::GetCapturedStderr();

                const char* const lost = attached ? row.lostAttached : row.lostDetached;
                const wxString told = lost ? wxString(lost) : going;
                std::vector<wxString> boxes{question};
                if (!autoReconnect)
                    boxes.insert(boxes.begin(), going);
                EXPECT_EQ(recorder.messages, boxes);
                // Without a box, once on stderr; with one, nowhere else.
                const std::string line = "Calvexa: " + told.utf8_string() + "\n";
                EXPECT_EQ(printed, autoReconnect ? line : std::string());
                // The status line keeps the shot, and without a box the going.
                const wxString after = autoReconnect || lost ? " - " + told : wxString();
                EXPECT_EQ(Status(), "Not connected" + after);

                // The body answers again: the next try connects to it, by
                // its name, and the status line still says what was lost.
                if (attached)
                    sim::ClearFailures();
                else
                    body = sim::AttachCamera(row.body);
                frame->Connect();
                Settle();
                ASSERT_NE(frame->m_camera, nullptr);
                EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to " + wxString(row.body)))
                    << frame->GetTitle();
                EXPECT_EQ(Status(), "Connected to " + wxString(row.body) + after);
                Close();
            }
        }
    }
}

// A shot under way when the camera goes, and comes back with Auto
// Reconnect, is said lost with it, once, as what it was: on the status line,
// through the reconnection, beside the box that tells the going, or, with
// Auto Reconnect on, also on stderr. A body left on its cable that answers
// the end of a bulb exposure as gone is told the same way, instead of the
// window waiting for the exposure's file.
TEST_F(ShotsWindowTest, AShotUnderWayLostWithTheCameraIsSaid)
{
    enum class Shot { Picture, Bulb, Preview };
    const struct {
        const char* what;
        Shot shot;
        bool attached;
        const char* said;
    } rows[] = {
        {"a picture's exposure", Shot::Picture, false,
         "The picture being taken was lost: the camera was disconnected"},
        {"a bulb exposure", Shot::Bulb, false, "The bulb exposure under way was lost: the camera was disconnected"},
        {"a preview's exposure", Shot::Preview, false,
         "The preview being taken was lost: the camera was disconnected"},
        {"a bulb exposure ended on a body left on its cable", Shot::Bulb, true,
         "The bulb exposure under way was lost: the camera was disconnected"},
    };
    for (bool autoReconnect : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (autoReconnect ? ", Auto Reconnect on" : ""));
            Open("Canon EOS 5D Mark III");
            frame->m_autoReconnect = autoReconnect;
            const bool bulb = row.shot == Shot::Bulb;
            if (bulb) {
                sim::SetPropertyValue(body, kEdsPropID_AEMode, 4);
                Settle();
                ASSERT_TRUE(frame->m_camera->m_bulbMode);
            } else {
                // The shot's files would come only after a long exposure.
                sim::Knobs knobs = sim::GetKnobs();
                knobs.shotDelay = std::chrono::seconds(30);
                sim::SetKnobs(knobs);
                sim::SetDeterministic(false);
            }
            Click(row.shot == Shot::Preview ? ID_PREVIEW_BUTTON : ID_RELEASE_BUTTON);
            ASSERT_TRUE(frame->m_busy);
            ASSERT_EQ(frame->m_camera->m_bulbActive, bulb);
            testing::internal::CaptureStderr();
            if (row.attached) {
                simwindow::AnswerAsPulledOff();
                // The click that ends the exposure.
                Click(ID_RELEASE_BUTTON);
            } else {
                sim::DetachCamera(body);
            }
            for (const auto deadline = StateWaitDeadline(); frame->m_camera && !StateWaitOver(deadline);) {
                sim::DrainEvents();
                wxTheApp->ProcessPendingEvents();
                wxTheApp->Yield(true);
                wxMilliSleep(5);
            }
            Settle();
            const std::string printed = testing::internal::GetCapturedStderr();
            ASSERT_EQ(frame->m_camera, nullptr);
            EXPECT_FALSE(frame->m_busy);
            EXPECT_EQ(Status(), "Not connected - " + wxString(row.said));
            EXPECT_EQ(recorder.messages,
                      autoReconnect ? std::vector<wxString>() : std::vector<wxString>{"Camera shutdown: connection lost"});
            EXPECT_EQ(printed, autoReconnect ? "Calvexa: " + std::string(row.said) + "\n" : std::string());

            // The camera comes back: the words stay until the next shot.
            sim::SetDeterministic(true);
            if (row.attached)
                sim::ClearFailures();
            else
                body = sim::AttachCamera("Canon EOS 5D Mark III");
            frame->Connect();
            Settle();
            ASSERT_NE(frame->m_camera, nullptr);
            EXPECT_EQ(Status(), "Connected to Canon EOS 5D Mark III - " + wxString(row.said));
            EXPECT_TRUE(Downloaded().empty());
            Close();
        }
    }
}

// A picture lost stays said through the camera's going and coming back, but
// a new going replaces it: joined to a going with no shot under way it would
// read as what that going lost. The next going says only itself (in a box,
// or with Auto Reconnect on on the status line), or the shot it took along;
// a picture lost in the same session before the going stays beside it.
TEST_F(ShotsWindowTest, ANewGoingReplacesTheLossOfAnEarlierOne)
{
    const wxString withCamera = "The picture being taken was lost: the camera was disconnected";
    const wxString byDownload = "Error downloading image: IMG_0001.JPG. The picture could not be transferred and "
                                "is lost.";
    const wxString going = "Camera shutdown: connection lost";
    enum class Loss { WithTheCamera, ByItsDownload };
    const struct {
        const char* what;
        Loss loss;
        bool reconnected;  // between the loss and the going below
        bool shot;         // a shot under way at that going
        bool lossStays;    // the loss is still said after that going
    } rows[] = {
        {"lost with the camera; back; gone with no shot", Loss::WithTheCamera, true, false, false},
        {"lost with the camera; back; gone with a shot", Loss::WithTheCamera, true, true, false},
        {"lost by its download; gone with no shot", Loss::ByItsDownload, false, false, true},
        {"lost by its download; gone and back; gone with no shot", Loss::ByItsDownload, true, false, false},
        {"lost by its download; gone and back; gone with a shot", Loss::ByItsDownload, true, true, false},
    };
    for (bool autoReconnect : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (autoReconnect ? ", Auto Reconnect on" : ""));
            Open("Canon EOS 5D Mark III");
            frame->m_autoReconnect = autoReconnect;
            testing::internal::CaptureStderr();
            const auto goAway = [&] {
                sim::DetachCamera(body);
                for (const auto deadline = StateWaitDeadline(); frame->m_camera && !StateWaitOver(deadline);) {
                    sim::DrainEvents();
                    wxTheApp->ProcessPendingEvents();
                    wxTheApp->Yield(true);
                    wxMilliSleep(5);
                }
                Settle();
                ASSERT_EQ(frame->m_camera, nullptr);
                sim::SetDeterministic(true);
            };
            const auto comeBack = [&] {
                body = sim::AttachCamera("Canon EOS 5D Mark III");
                frame->Connect();
                Settle();
                ASSERT_NE(frame->m_camera, nullptr);
            };
            // A shot whose files would come only after a long exposure.
            const auto startLongShot = [&] {
                sim::Knobs knobs = sim::GetKnobs();
                knobs.shotDelay = std::chrono::seconds(30);
                sim::SetKnobs(knobs);
                sim::SetDeterministic(false);
                Click(ID_RELEASE_BUTTON);
                ASSERT_TRUE(frame->m_busy);
            };
            const wxString lost = row.loss == Loss::WithTheCamera ? withCamera : byDownload;
            if (row.loss == Loss::WithTheCamera) {
                startLongShot();
                goAway();
                comeBack();
            } else {
                sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
                Click(ID_RELEASE_BUTTON);
                Settle();
                sim::ClearFailures();
                if (row.reconnected) {
                    goAway();
                    comeBack();
                }
            }
            EXPECT_TRUE(Status().Contains(lost)) << Status();
            recorder.messages.clear();

            if (row.shot)
                startLongShot();
            goAway();
            const wxString shotLost = row.shot ? " - " + withCamera : wxString();
            const wxString stays = row.lossStays ? " - " + lost : wxString();
            // With Auto Reconnect on and no shot taken along, the going is
            // said on the status line.
            const wxString itself = autoReconnect && !row.shot ? " - " + going : wxString();
            EXPECT_EQ(Status().utf8_string(), ("Not connected" + stays + shotLost + itself).utf8_string());
            EXPECT_EQ(recorder.messages, autoReconnect ? std::vector<wxString>() : std::vector<wxString>{going});
            comeBack();
            EXPECT_EQ(Status().utf8_string(),
                      ("Connected to Canon EOS 5D Mark III" + stays + shotLost + itself).utf8_string());
            testing::internal::GetCapturedStderr();
            sim::Knobs knobs = sim::GetKnobs();
            knobs.shotDelay = std::chrono::milliseconds(20);
            sim::SetKnobs(knobs);
            Close();
        }
    }
}

// A moment's trouble on the cable: one click's call answered as by a camera
// pulled off (0xC1) while the camera still answers its name keeps the
// connection and says the call's own error, never a lost connection, with
// Auto Reconnect on as with it off; the next click takes its picture (and a
// second ends its bulb exposure).
TEST_F(ShotsWindowTest, AMomentsTroubleKeepsTheConnectionAndSaysTheClicksOwnError)
{
    const char* const trouble = "The camera did not answer the shutter release, though it is still connected";
    const std::string status = "Error taking picture: " + std::string(trouble);
    const char* const lock = "Unable to release the shutter.\nPlease check that the camera's LCD display is off "
                             "and try again";
    const struct {
        const char* body;
        int button;
        const char* call;
        int skip;  // calls that go through first
        int64_t arg;
        const char* box;
        const char* status;  // null: the status line is not the click's
        bool bulb = false;   // a bulb exposure, in the exposure mode bulb
    } rows[] = {
        // The shutter button's complete press, after its half press.
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, "EdsSendCommand", 1, kEdsCameraCommand_PressShutterButton,
         trouble, status.c_str()},
        {"Canon EOS 5D Mark III", ID_PREVIEW_BUTTON, "EdsSendCommand", 1, kEdsCameraCommand_PressShutterButton,
         trouble, status.c_str()},
        // A worker's release.
        {"Canon EOS 40D", ID_RELEASE_BUTTON, "EdsSendCommand", 0, kEdsCameraCommand_TakePicture, trouble,
         status.c_str()},
        {"Canon EOS 20D", ID_RELEASE_BUTTON, "EdsSendStatusCommand", 0, kEdsCameraStatusCommand_UILock, lock,
         nullptr},
        // The start of a bulb exposure: the bulb command, a press-shutter
        // body's complete press.
        {"Canon EOS 40D", ID_RELEASE_BUTTON, "EdsSendCommand", 0, kEdsCameraCommand_BulbStart, trouble,
         status.c_str(), true},
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, "EdsSendCommand", 1, kEdsCameraCommand_PressShutterButton,
         trouble, status.c_str(), true},
    };
    for (bool autoReconnect : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.body) + (row.button == ID_PREVIEW_BUTTON ? ", Preview" : ", Release") +
                         (autoReconnect ? ", Auto Reconnect on" : ""));
            Open(row.body);
            frame->m_autoReconnect = autoReconnect;
            if (row.bulb) {
                sim::SetPropertyValue(body, kEdsPropID_AEMode, 4);
                Settle();
                ASSERT_TRUE(frame->m_camera->m_bulbMode);
            }
            const CCamera* const connected = frame->m_camera;
            const wxString statusBefore = Status();
            sim::InjectFailureAfter(row.call, EDS_ERR_COMM_DISCONNECTED, row.skip, 1, row.arg);
            testing::internal::CaptureStderr();
            Click(row.button);
            if (frame->m_camera)
                frame->m_camera->WaitForReleaseWorkers();
            Settle();
            const std::string printed = testing::internal::GetCapturedStderr();
            EXPECT_EQ(frame->m_camera, connected);
            EXPECT_EQ(sim::CountCalls("EdsCloseSession"), 0);
            EXPECT_FALSE(frame->m_busy);
            EXPECT_EQ(recorder.messages, std::vector<wxString>{row.box});
            EXPECT_EQ(Status(), row.status ? wxString(row.status) : statusBefore);
            EXPECT_EQ(printed.find("Camera shutdown"), std::string::npos) << printed;

            Click(ID_RELEASE_BUTTON);
            Settle();
            if (row.bulb) {
                EXPECT_TRUE(sim::BulbActive(body));
                Click(ID_RELEASE_BUTTON);
                Settle();
            }
            EXPECT_EQ(Downloaded().size(), 1u);
            Close();
            recorder.messages.clear();
        }
    }
}

// A moment's trouble at the end of a bulb exposure (the body's bulb command,
// and a press-shutter body's letting go of its button, each answered once as
// by a camera pulled off while the name answers): the exposure stays open and
// the status line says so, without a box and without a lost connection; the
// next click ends it and its picture comes. The same at a press of the
// press-and-hold button: the status line says that the button failed.
TEST_F(ShotsWindowTest, AMomentsTroubleAtTheBulbsEndOrTheButtonKeepsTheConnection)
{
    const wxString notEnded = "The bulb exposure did not end: The camera did not answer, though it is still "
                              "connected. It is still open; Release ends it.";
    for (bool autoReconnect : {false, true}) {
        for (const char* productName : {"Canon EOS 40D", "Canon EOS 5D Mark III"}) {
            SCOPED_TRACE(std::string(productName) + (autoReconnect ? ", Auto Reconnect on" : ""));
            Open(productName);
            frame->m_autoReconnect = autoReconnect;
            const CCamera* const connected = frame->m_camera;
            sim::SetPropertyValue(body, kEdsPropID_AEMode, 4);
            Settle();
            ASSERT_TRUE(frame->m_camera->m_bulbMode);
            Click(ID_RELEASE_BUTTON);
            Settle();
            ASSERT_TRUE(sim::BulbActive(body));
            sim::InjectFailure("EdsSendCommand", EDS_ERR_COMM_DISCONNECTED, 1, kEdsCameraCommand_BulbEnd);
            sim::InjectFailure("EdsSendCommand", EDS_ERR_COMM_DISCONNECTED, 1,
                               kEdsCameraCommand_PressShutterButton);
            testing::internal::CaptureStderr();
            Click(ID_RELEASE_BUTTON);
            Settle();
            EXPECT_EQ(frame->m_camera, connected);
            EXPECT_TRUE(sim::BulbActive(body));
            EXPECT_TRUE(frame->m_camera->m_bulbActive);
            EXPECT_TRUE(frame->m_busy);
            EXPECT_EQ(Status(), notEnded);
            EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0];

            Click(ID_RELEASE_BUTTON);
            Settle();
            const std::string printed = testing::internal::GetCapturedStderr();
            EXPECT_EQ(printed.find("Camera shutdown"), std::string::npos) << printed;
            EXPECT_EQ(frame->m_camera, connected);
            EXPECT_FALSE(sim::BulbActive(body));
            EXPECT_FALSE(frame->m_busy);
            EXPECT_EQ(Downloaded().size(), 1u);
            EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0];
            Close();
            recorder.messages.clear();
        }
        // The press-and-hold button of a press-shutter body.
        Open("Canon EOS 5D Mark III");
        frame->m_autoReconnect = autoReconnect;
        const CCamera* const connected = frame->m_camera;
        sim::InjectFailure("EdsSendCommand", EDS_ERR_COMM_DISCONNECTED, 1, kEdsCameraCommand_PressShutterButton);
        EXPECT_FALSE(frame->Shutter(kEdsCameraCommand_ShutterButton_Halfway));
        Settle();
        EXPECT_EQ(frame->m_camera, connected);
        EXPECT_EQ(Status(), "The shutter button failed: The camera did not answer, though it is still connected");
        EXPECT_TRUE(recorder.messages.empty());
        EXPECT_TRUE(frame->Shutter(kEdsCameraCommand_ShutterButton_Halfway));
        EXPECT_TRUE(frame->Shutter(kEdsCameraCommand_ShutterButton_OFF));
        Close();
    }
}

// Pulled while the shot's picture downloads, the lost picture says that the
// camera went, on the status line and once on stderr; the shutdown's box is
// the only box (none with Auto Reconnect on), and with Auto Reconnect on the
// shutdown adds no words of its own. The second file of a RAW+JPEG pair,
// in either order, lost the same way, is told the same way by its own line,
// which names it and the file kept; the pair's picture on screen, that line
// is the box too. A body left on its cable but answering as one pulled off
// is told as one pulled off.
TEST_F(ShotsWindowTest, ACameraPulledAtTheDownloadIsToldOnceByTheLostPicture)
{
    enum class Files { Jpeg, RawFirst, JpegFirst };
    const struct {
        const char* body;
        int button;
        Files files;
        bool attached;  // left on its cable, answering as pulled off
    } rows[] = {
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, Files::Jpeg, false},  // the shutter button, on this thread
        {"Canon EOS 5D Mark III", ID_PREVIEW_BUTTON, Files::Jpeg, false},
        {"Canon EOS 40D", ID_RELEASE_BUTTON, Files::Jpeg, false},  // a worker's release
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, Files::Jpeg, true},
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, Files::RawFirst, false},
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, Files::JpegFirst, false},
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, Files::RawFirst, true},
        {"Canon EOS 5D Mark III", ID_RELEASE_BUTTON, Files::JpegFirst, true},
    };
    for (bool autoReconnect : {false, true}) {
        for (const auto& row : rows) {
            const bool pair = row.files != Files::Jpeg;
            SCOPED_TRACE(std::string(row.body) + (row.button == ID_PREVIEW_BUTTON ? ", Preview" : ", Release") +
                         (row.files == Files::RawFirst    ? ", RAW+JPEG, RAW first"
                          : row.files == Files::JpegFirst ? ", RAW+JPEG, JPEG first"
                                                          : "") +
                         (row.attached ? ", left on its cable" : ", pulled off") +
                         (autoReconnect ? ", Auto Reconnect on" : ""));
            Open(row.body);
            frame->m_autoReconnect = autoReconnect;
            sim::Knobs knobs = sim::GetKnobs();
            knobs.jpegFirst = row.files == Files::JpegFirst;
            sim::SetKnobs(knobs);
            if (pair) {
                wxChoice* quality = frame->m_sizeQualityChoice;
                ASSERT_NE(quality->FindString("Raw+L/fine"), wxNOT_FOUND);
                quality->SetSelection(quality->FindString("Raw+L/fine"));
                wxCommandEvent empty;
                frame->OnSizeQualityChoiceSelected(empty);
            }
            Settle();
            recorder.messages.clear();
            testing::internal::CaptureStderr();
            // The shot's last file fails: the pair's second one.
            const int before = pair ? 1 : 0;
            if (row.attached) {
                sim::InjectFailureAfter("EdsDownload", EDS_ERR_COMM_DISCONNECTED, before, -1);
                sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
            } else {
                sim::InjectFailureAfter("EdsDownload", EDS_ERR_INTERNAL_ERROR, before, 1);
                CCamera* camera = frame->m_camera;
                const sim::CameraId pulled = body;
                camera->SetSleepFunction([camera, pulled](unsigned) {
                    if (camera->IsDownloading())
                        sim::DetachCamera(pulled);
                });
            }
            Click(row.button);
            if (frame->m_camera)
                frame->m_camera->WaitForReleaseWorkers();
            wxTheApp->ProcessPendingEvents();
            Settle();
            sim::ClearFailures();
            const std::string printed = testing::internal::GetCapturedStderr();
            EXPECT_EQ(frame->m_camera, nullptr);
            EXPECT_FALSE(frame->m_busy);
            wxString lost = "Error downloading image: IMG_0001.JPG (The connection to the camera was lost). The "
                            "picture could not be transferred and is lost.";
            if (pair) {
                ASSERT_EQ(frame->m_images.Count(), 1u);
                const wxString kept = frame->m_images[0].m_pathname;
                EXPECT_TRUE(kept.EndsWith(row.files == Files::RawFirst ? ".CR2" : ".JPG")) << kept;
                EXPECT_TRUE(wxFileExists(kept)) << kept;
                EXPECT_NE(frame->m_displayJpeg, nullptr) << "the kept file stays on screen";
                lost = wxString("Error downloading image: ") +
                       (row.files == Files::RawFirst ? "IMG_0001.JPG" : "IMG_0001.CR2") +
                       " (The connection to the camera was lost). The picture is kept in its other file: " + kept;
            }
            std::vector<wxString> boxes;
            if (!autoReconnect)
                boxes.push_back(pair ? lost : wxString("Camera shutdown: connection lost"));
            EXPECT_EQ(recorder.messages, boxes);
            EXPECT_EQ(Status(), "Not connected - " + lost);
            EXPECT_EQ(printed, "Calvexa: " + lost.utf8_string() + "\n");

            // The camera answers again: the status line still says it.
            if (row.attached)
                sim::ClearFailures();
            else
                body = sim::AttachCamera(row.body);
            frame->Connect();
            Settle();
            ASSERT_NE(frame->m_camera, nullptr);
            EXPECT_EQ(Status(), "Connected to " + wxString(row.body) + " - " + lost);
            Close();
        }
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

TEST_F(ShotsWindowTest, ReleaseAnsweredYesReconnectsWithoutAShot)
{
    Open("");
    body = sim::AttachCamera("Canon EOS 7D");
    recorder.answer = wxID_YES;
    Click(ID_RELEASE_BUTTON);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "Camera is not connected.\nDo you wish to reconnect?");
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_TRUE(sim::SessionOpen(body));
    EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to Canon EOS 7D"))
        << frame->GetTitle();
    EXPECT_FALSE(frame->m_busy);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 0) << "the user clicks again for the shot";
    EXPECT_TRUE(Downloaded().empty());

    // No camera to reconnect to: the failure is told.
    Close();
    Open("");
    recorder.answer = wxID_YES;
    Click(ID_RELEASE_BUTTON);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1], "No camera found");
    EXPECT_EQ(recorder.styles[1] & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(frame->m_camera, nullptr);
}

// The question whether to reconnect is up when Auto Reconnect brings the
// camera back: the question closes by itself, and no shot follows.
TEST_F(ShotsWindowTest, ReconnectQuestionClosesWhenTheCameraComesBack)
{
    Open("");
    frame->m_autoReconnect = true;

    // Shows the question for real; while it is up the camera is plugged in
    // and the reconnection runs, as the main timer does it.
    class CameraComesBack : public wxModalDialogHook {
    public:
        CameraComesBack(CalvexaWin* frame, sim::CameraId& body) : m_frame(frame), m_body(body) {}
        int Enter(wxDialog* dialog) override
        {
            // The generic box's ShowModal passes the hook twice.
            if (dialog == m_guard.dialog)
                return wxID_NONE;
            questions.push_back(dynamic_cast<wxMessageDialogBase*>(dialog)
                                    ? static_cast<wxMessageDialogBase*>(dialog)->GetMessage()
                                    : wxString());
            if (!dynamic_cast<wxGenericMessageDialog*>(dialog))
                return wxID_NO;  // a box that nothing but a click could close
            dialog->CallAfter([this] {
                m_body = sim::AttachCamera("Canon EOS 7D");
                if (!m_frame->m_camera)
                    m_frame->Connect();
            });
            m_guard.dialog = dialog;
            m_guard.StartOnce(10000);
            return wxID_NONE;
        }
        void Exit(wxDialog* /*dialog*/) override { m_guard.Stop(); }

        std::vector<wxString> questions;
        // Ends a question still up after ten seconds, so that the test fails
        // instead of hanging.
        struct Guard : wxTimer {
            void Notify() override
            {
                if (dialog && dialog->IsModal()) {
                    fired = true;
                    dialog->EndModal(wxID_CANCEL);
                }
            }
            wxDialog* dialog = nullptr;
            bool fired = false;
        } m_guard;

    private:
        CalvexaWin* m_frame;
        sim::CameraId& m_body;
    };
    recorder.Unregister();
    CameraComesBack hook(frame, body);
    hook.Register();
    Click(ID_RELEASE_BUTTON);
    hook.Unregister();
    recorder.Register();

    ASSERT_EQ(hook.questions, std::vector<wxString>{"Camera is not connected.\nDo you wish to reconnect?"});
    EXPECT_FALSE(hook.m_guard.fired) << "the question stayed up with the camera back";
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_EQ(frame->m_reconnectQuestion, nullptr);
    EXPECT_FALSE(frame->m_busy);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 0) << "the user clicks again for the shot";
    EXPECT_TRUE(recorder.messages.empty()) << "no word that no camera was found";
}

TEST_F(ShotsWindowTest, SaveTargetComesBackAfterAPreview)
{
    Open("Canon EOS 7D");
    frame->m_storeImage = 3;
    frame->m_camera->StoreOnCF(3);
    Settle();
    const int user = SaveTarget(body);
    sim::ClearCallLog();

    Click(ID_PREVIEW_BUTTON);
    EXPECT_NE(SaveTarget(body), user) << "a preview is saved on the computer";
    Settle();
    EXPECT_TRUE(Status().StartsWith("Preview - ")) << Status();
    EXPECT_FALSE(frame->m_busy);
    EXPECT_EQ(SaveTarget(body), user);
    EXPECT_EQ(frame->m_storeImage, 3);
}

TEST_F(ShotsWindowTest, CameraAutofocusTakesAPreviewWithLiveViewOff)
{
    Open("Canon EOS 5D Mark III");
    // Without the live-view window open nothing happens.
    frame->OnCameraAutofocus();
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 0);

    // Frames slow enough that settling never waits on a frame that takes
    // longer than the interval (as under the sanitizers): this test is about
    // the shot, not the frames.
    const int interval = CEvfDialog::ms_evfIntervalInMS;
    CEvfDialog::ms_evfIntervalInMS = 1000;
    wxCommandEvent liveView(wxEVT_MENU, ID_MENU_LIVE_VIEW);
    frame->ProcessWindowEvent(liveView);
    Settle();
    ASSERT_TRUE(frame->m_camera->EvfOn());
    sim::ClearCallLog();

    frame->OnCameraAutofocus();
    EXPECT_TRUE(frame->m_busy);
    EXPECT_FALSE(frame->m_camera->EvfOn()) << "the camera focuses with live view off";
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 1);
    EXPECT_TRUE(Status().StartsWith("Preview - ")) << Status();
    EXPECT_FALSE(frame->m_busy);
    EXPECT_TRUE(frame->m_camera->EvfOn()) << "live view comes back after the preview";
    EXPECT_TRUE(frame->m_evfDialog->LiveViewRunning());

    // A later preview leaves live view as it is.
    Click(ID_PREVIEW_BUTTON);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    EXPECT_TRUE(frame->m_camera->EvfOn());
    frame->m_evfDialog->Close(false);
    Settle();
    CEvfDialog::ms_evfIntervalInMS = interval;
}
