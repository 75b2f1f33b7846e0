// Bracketing runs through the main window with the simulated camera, and the
// settings dialog.
#include "sequences/window/sequences_fixture.h"

#include "app/held_values.h"
#include "app/preferences.h"
#include "app/settings.h"
#include "sdk/sim/sim_failures.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TEST_F(SequencesWindowTest, RunNamesItsFilesWithLettersAndRestores)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_appendLetterDuringAEB = true;
    // Kept, never run.
    frame->m_autoBracketCmdEnable = true;
    const wxString marker = downloads + "/command-ran";
    frame->m_autoBracketCmd = "touch " + marker;
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    EXPECT_EQ(Status(), "Auto-bracket shot 1: Taking picture...");
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    const wxArrayString files = Downloaded();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(files[0].EndsWith("a.JPG")) << files[0];
    EXPECT_TRUE(files[1].EndsWith("b.JPG")) << files[1];
    EXPECT_TRUE(files[2].EndsWith("c.JPG")) << files[2];
    // Positions 7, 8 and 9, then 8 again.
    EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_FALSE(wxFileExists(marker));
}

TEST_F(SequencesWindowTest, RawPlusJpegCompletesEachShotOnce)
{
    for (const char* name : {"Canon EOS 5D Mark III", "Canon EOS 20D"}) {
        SCOPED_TRACE(name);
        OpenManual(name);
        Quality("Raw+L/fine");
        sim::ClearCallLog();
        Click(ID_RELEASE_BUTTON);
        Settle();
        EXPECT_EQ(sim::ShotsTaken(body), 3);
        EXPECT_EQ(Downloaded().size(), 6u);
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
    }
}

// A RAW+JPEG bracket with the camera's events on its own thread, as a body
// sends them: every shot gives its pair, each pair at its own exposure,
// whichever file of a pair the body sends first, and however slowly it takes
// each transfer's acknowledgement (the next shot then waits for it).
TEST_F(SequencesWindowTest, RawPlusJpegBracketGivesEveryPairAtItsExposure)
{
    struct Case {
        const char* body;
        bool jpegFirst;
        int acknowledgementMs;
    };
    std::vector<Case> cases;
    for (const char* body : {"Canon EOS 5D Mark III", "Canon EOS 7D", "Canon EOS 40D", "Canon EOS 20D"}) {
        for (bool jpegFirst : {false, true}) {
            for (int acknowledgement : {0, 200})
                cases.push_back({body, jpegFirst, acknowledgement});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + (c.jpegFirst ? ", JPEG first" : ", RAW first") + ", acknowledged after " +
                     std::to_string(c.acknowledgementMs) + " ms");
        OpenManual(c.body);
        Quality("Raw+L/fine");
        sim::Knobs knobs = sim::GetKnobs();
        knobs.jpegFirst = c.jpegFirst;
        knobs.shotDelay = std::chrono::milliseconds(20);
        sim::SetKnobs(knobs);
        sim::SetDeterministic(false);
        sim::SetDelay("EdsDownloadComplete", std::chrono::milliseconds(c.acknowledgementMs));
        sim::ClearCallLog();
        Click(ID_RELEASE_BUTTON);
        RunToItsEnd();
        sim::SetDelay("EdsDownloadComplete", std::chrono::milliseconds(0));
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_EQ(sim::ShotsTaken(body), 3);
        EXPECT_FALSE(frame->m_busy);
        EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
        // Three pairs: each shot's RAW and JPEG at one exposure, the three
        // shots at three.
        std::map<wxString, std::map<wxString, wxString>> shots;
        for (const auto& [name, time] : ExposureTimes())
            shots[wxFileName(name).GetName()][wxFileName(name).GetExt().Upper()] = time;
        EXPECT_EQ(shots.size(), 3u);
        std::set<wxString> times;
        for (const auto& [stem, files] : shots) {
            if (!files.count("CR2") || !files.count("JPG")) {
                ADD_FAILURE() << stem << " is no pair";
                continue;
            }
            EXPECT_FALSE(files.at("JPG").empty()) << stem;
            EXPECT_EQ(files.at("CR2"), files.at("JPG")) << stem;
            times.insert(files.at("JPG"));
        }
        EXPECT_EQ(times.size(), shots.size());
        EXPECT_TRUE(recorder.messages.empty());
    }
}

// A RAW+JPEG run one of whose shots, or every shot of which, loses a file of
// its pair (the RAW does not come over, or, sent second, the RAW of a body
// that sends the JPEG first) keeps each shot's other file and goes on to its
// end; a shot of which neither file came over ends the run there, as a lost
// picture does.
TEST_F(SequencesWindowTest, RawPlusJpegRunGoesOnWhenOneFileOfAPairIsLost)
{
    struct Case {
        const char* what;
        bool jpegFirst;
        bool bothLost;
        // Shots, from the first, whose first file is lost.
        int shotsLosingAFile;
        int shots;
        size_t files;
    };
    const Case cases[] = {
        {"the first shot's RAW lost", false, false, 1, 3, 5},
        {"the first shot's JPEG, sent first, lost", true, false, 1, 3, 5},
        {"every shot's RAW lost", false, false, 3, 3, 3},
        {"every shot's JPEG, sent first, lost", true, false, 3, 3, 3},
        {"the first shot's pair lost", false, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenManual("Canon EOS 5D Mark III");
        Quality("Raw+L/fine");
        sim::Knobs knobs = sim::GetKnobs();
        knobs.jpegFirst = c.jpegFirst;
        sim::SetKnobs(knobs);
        // Every try at the first file (the first and three more), or at both.
        // A later shot's failure lets the earlier shots' other files through
        // first.
        for (int shot = 0; shot < c.shotsLosingAFile; ++shot)
            sim::InjectFailureAfter("EdsDownload", EDS_ERR_INTERNAL_ERROR, shot, c.bothLost ? 8 : 4);
        testing::internal::CaptureStderr();
        Click(ID_RELEASE_BUTTON);
        Settle();
        testing::internal::GetCapturedStderr();
        sim::ClearFailures();
        EXPECT_EQ(sim::ShotsTaken(body), c.shots);
        EXPECT_EQ(Downloaded().size(), c.files);
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_FALSE(frame->m_busy);
        EXPECT_TRUE(recorder.messages.empty());
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

// The next shot of a run waits for the camera to finish with the last one (a
// slow acknowledgement): a file that comes meanwhile belongs to no shot of
// the run (the camera's own button, or a pair's file too late to be waited
// for), and the wait goes on: the run takes every shot at its own setting.
TEST_F(SequencesWindowTest, AFileWhileTheNextShotWaitsLeavesTheRunWhole)
{
    OpenManual("Canon EOS 5D Mark III");
    Quality("Raw+L/fine");
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    frame->m_camera->WaitForReleaseWorkers();
    // Both files of the pair are over; their events wait in the window's
    // queue, and the camera is still busy with the last acknowledgement.
    sim::DrainEvents();
    frame->m_camera->Downloading(true);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    ASSERT_EQ(sim::ShotsTaken(body), 1) << "the second shot waits for the camera";
    EXPECT_EQ(Downloaded().size(), 2u);
    Arrive(downloads + "/own button/IMG_0099.JPG");
    Arrive(downloads + "/own button/IMG_0099.CR2");
    EXPECT_EQ(frame->m_autoBracketIndex, 2);
    frame->m_camera->Downloading(false);
    const auto deadline = StateWaitDeadline();
    while ((frame->m_autoBracketIndex != -1 || frame->m_busy) && !StateWaitOver(deadline)) {
        Settle();
        wxMilliSleep(10);
    }
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    EXPECT_EQ(Downloaded().size(), 6u);
    EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
}

// The photographer presses Release while the run's next shot waits for the
// camera: that release takes the shot, and the wait does not take it again.
TEST_F(SequencesWindowTest, ReleaseWhileTheNextShotWaitsTakesThatShotOnce)
{
    OpenManual("Canon EOS 5D Mark III");
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    frame->m_camera->Downloading(true);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    ASSERT_EQ(sim::ShotsTaken(body), 1);
    frame->m_camera->Downloading(false);
    Click(ID_RELEASE_BUTTON);
    EXPECT_EQ(Status(), "Auto-bracket shot 2: Taking picture...");
    const auto deadline = StateWaitDeadline();
    while ((frame->m_autoBracketIndex != -1 || frame->m_busy) && !StateWaitOver(deadline)) {
        Settle();
        wxMilliSleep(10);
    }
    // The wait's own time has passed too.
    for (int i = 0; i < 5; ++i) {
        Settle();
        wxMilliSleep(40);
    }
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
}

TEST_F(SequencesWindowTest, OnlyTheJpegOfAPairDownloadedStillEndsTheShot)
{
    OpenManual("Canon EOS 5D Mark III");
    Quality("Raw+L/fine");
    frame->m_storeImage = 3;
    frame->m_enableOnlyDownloadJpegToPC = true;
    frame->PublishSnapshot();
    Click(ID_RELEASE_BUTTON);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    EXPECT_EQ(Downloaded().size(), 3u);
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
}

TEST_F(SequencesWindowTest, CameraErrorEndsTheRunWithoutRestore)
{
    OpenManual("Canon EOS 5D Mark III");
    Click(ID_RELEASE_BUTTON);
    // The first image arrives and the second shot fires at position 8.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    wxCommandEvent error(WM_HW_ERROR, 0);
    error.SetInt(0x8D01);
    frame->GetEventHandler()->ProcessEvent(error);
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    // The failed shot's setting stays; nothing is written back.
    const std::vector<int64_t> writes = TvWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), TvCode(8));
    EXPECT_EQ(writes.size(), 3u);  // the set-up's, then shots 1 and 2
}

TEST_F(SequencesWindowTest, RefusedReleaseEndsTheRunWithItsReasonAndRestores)
{
    OpenManual("Canon EOS 20D");
    Click(ID_RELEASE_BUTTON);
    frame->m_camera->WaitForReleaseWorkers();
    // The camera refuses its user-interface lock from the second shot on.
    sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, 50, kEdsCameraStatusCommand_UILock);
    Settle();
    sim::ClearFailures();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    // Nobody cancelled it: the line says why it stopped.
    EXPECT_EQ(Status(), "Auto-bracket sequence stopped: the camera did not take shot 2");
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_EQ(sim::ShotsTaken(body), 1);
    EXPECT_FALSE(frame->m_busy);
}

// The camera acknowledges each transfer slowly, as a body on a busy cable
// does: each picture reaches the window while the camera is still busy with
// its download. The next shot waits for the download's end, and a run of
// five gives five files.
TEST_F(SequencesWindowTest, SlowTransferAcknowledgementStillGivesEveryShot)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_autoBracketNumShots = 5;
    // The camera's events come on its own thread, as a real body's do.
    sim::SetDeterministic(false);
    sim::SetDelay("EdsDownloadComplete", std::chrono::milliseconds(500));
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    const auto deadline = StateWaitDeadline();
    const auto settled = [this] {
        return frame->m_autoBracketIndex == -1 && !frame->m_busy && !frame->m_camera->IsDownloading() &&
               !wxTheApp->HasPendingEvents();
    };
    while (!settled() && !StateWaitOver(deadline)) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    ASSERT_TRUE(sim::WaitIdle());
    sim::SetDelay("EdsDownloadComplete", std::chrono::milliseconds(0));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 5);
    EXPECT_EQ(Downloaded().size(), 5u);
    EXPECT_EQ(Status().Find("cancelled"), wxNOT_FOUND) << Status();
    // Positions 6 to 10, then 8 again.
    EXPECT_EQ(TvWrites(),
              (std::vector<int64_t>{TvCode(6), TvCode(7), TvCode(8), TvCode(9), TvCode(10), TvCode(8)}));
    EXPECT_TRUE(recorder.messages.empty());
}

// The camera goes in the middle of a run: the run ends there and says so on
// the status line until the next shot, through the camera's coming back (and
// in a box when Auto Reconnect leaves the camera's going untold), and once a
// camera is back the next release takes a whole new run from its first shot.
// A camera left on its cable that answers the run's next release and its name
// as one pulled off goes the same way, and no try connects to it until its
// name answers again.
TEST_F(SequencesWindowTest, CameraGoneEndsTheRunAndTheNextReleaseStartsANewOne)
{
    // NextShotReleases: the camera's shutdown arrives only after the run's
    // next release has answered that the camera is gone. SecondShotDownloads:
    // unplugged between two tries of the second shot's download.
    enum class Point { NextShotWaits, NextShotReleases, FirstShotUnderWay, SecondShotDownloads };
    struct Case {
        const char* what;
        Point point;
        bool fromTheMenu;
        bool autoReconnect;
        const char* stopped;
        std::vector<const char*> boxes;
        bool leftOnItsCable = false;
    };
    const char* const afterOne = "Auto-bracket sequence stopped after 1 of 5 shots: the camera was disconnected";
    const char* const afterNone = "Auto-bracket sequence stopped after 0 of 5 shots: the camera was disconnected";
    // The picture lost with the camera, then where the run stopped.
    const char* const lostThenAfterOne =
        "Error downloading image: IMG_0002.JPG (The connection to the camera was lost). The picture could not be "
        "transferred and is lost. - Auto-bracket sequence stopped after 1 of 5 shots: the camera was disconnected";
    const Case cases[] = {
        {"unplugged while the next shot waits, Auto Reconnect on", Point::NextShotWaits, false, true, afterOne,
         {afterOne}},
        {"unplugged while the next shot waits", Point::NextShotWaits, false, false, afterOne,
         {"Camera shutdown: connection lost"}},
        {"unplugged, and the next shot's release answers first", Point::NextShotReleases, false, false, afterOne,
         {"Camera shutdown: connection lost"}},
        {"unplugged, and the next shot's release answers first, Auto Reconnect on", Point::NextShotReleases, false,
         true, afterOne, {afterOne}},
        {"unplugged while the first shot is under way, Auto Reconnect on", Point::FirstShotUnderWay, false, true,
         afterNone, {afterNone}},
        {"disconnected from the menu while the next shot waits", Point::NextShotWaits, true, true, afterOne, {}},
        {"left on its cable, and the next shot's release finds it gone", Point::NextShotReleases, false, false,
         afterOne, {"Camera shutdown: connection lost"}, true},
        {"left on its cable, and the next shot's release finds it gone, Auto Reconnect on", Point::NextShotReleases,
         false, true, afterOne, {afterOne}, true},
        {"unplugged while the second shot downloads, Auto Reconnect on", Point::SecondShotDownloads, false, true,
         lostThenAfterOne, {afterOne}},
        {"unplugged while the second shot downloads", Point::SecondShotDownloads, false, false, lostThenAfterOne,
         {"Camera shutdown: connection lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenManual("Canon EOS 5D Mark III");
        frame->m_autoBracketNumShots = 5;
        frame->m_autoReconnect = c.autoReconnect;
        if (c.point == Point::FirstShotUnderWay) {
            // The shot's files would come only after a long exposure.
            sim::Knobs knobs = sim::GetKnobs();
            knobs.shotDelay = std::chrono::seconds(30);
            sim::SetKnobs(knobs);
            sim::SetDeterministic(false);
        }
        Click(ID_RELEASE_BUTTON);
        frame->m_camera->WaitForReleaseWorkers();
        if (c.point == Point::SecondShotDownloads) {
            // The first shot's file is over, and the second shot fires.
            sim::DrainEvents();
            simwindow::UnplugDuringTheNextDownload(frame->m_camera, body);
            wxTheApp->ProcessPendingEvents();
            ASSERT_EQ(frame->m_autoBracketIndex, 2);
        } else if (c.point != Point::FirstShotUnderWay) {
            // The first shot's file is over; the camera is still busy with
            // its acknowledgement, so the second shot waits.
            sim::DrainEvents();
            frame->m_camera->Downloading(true);
            wxTheApp->ProcessPendingEvents();
            ASSERT_EQ(frame->m_autoBracketIndex, 2);
            ASSERT_FALSE(frame->m_busy);
        } else {
            ASSERT_EQ(frame->m_autoBracketIndex, 1);
            ASSERT_TRUE(frame->m_busy);
        }
        recorder.messages.clear();
        if (c.fromTheMenu) {
            wxCommandEvent disconnect(wxEVT_MENU, ID_MENU_CONNECT);
            frame->OnMenuConnectClick(disconnect);
        } else {
            if (c.leftOnItsCable) {
                simwindow::AnswerAsPulledOff();
            } else if (c.point != Point::SecondShotDownloads) {
                sim::DetachCamera(body);
            }
            if (c.point == Point::NextShotReleases) {
                // The camera's acknowledgement is over: the run's wait ends
                // in a release while the shutdown is still on its way.
                frame->m_camera->Downloading(false);
                const auto deadline = StateWaitDeadline();
                while (frame->m_camera && frame->m_autoBracketIndex != -1 && !StateWaitOver(deadline)) {
                    wxTheApp->ProcessPendingEvents();
                    wxTheApp->Yield(true);
                    wxMilliSleep(5);
                }
                wxTheApp->ProcessPendingEvents();
            }
            const auto deadline = StateWaitDeadline();
            while (frame->m_camera && !StateWaitOver(deadline)) {
                if (c.point != Point::FirstShotUnderWay)
                    sim::DrainEvents();
                wxTheApp->ProcessPendingEvents();
                wxTheApp->Yield(true);
                wxMilliSleep(5);
            }
        }
        // Auto Reconnect's try, as its timer makes it, finds no camera.
        if (!c.fromTheMenu) {
            frame->Connect();
            Settle();
        }
        ASSERT_EQ(frame->m_camera, nullptr);
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_EQ(Status().utf8_string(), std::string("Not connected - ") + c.stopped);
        std::vector<std::string> boxes;
        for (const wxString& box : recorder.messages)
            boxes.push_back(box.utf8_string());
        EXPECT_EQ(boxes, std::vector<std::string>(c.boxes.begin(), c.boxes.end()));
        EXPECT_TRUE(frame->m_autoBracket) << "bracketing stays on for the next release";

        // A camera is back (Auto Reconnect, or the menu): the next release
        // runs all five shots around the setting shown.
        sim::SetDeterministic(true);
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(0);
        sim::SetKnobs(knobs);
        if (c.leftOnItsCable)
            sim::ClearFailures();
        else if (!c.fromTheMenu)
            body = sim::AttachCamera("Canon EOS 5D Mark III");
        frame->Connect();
        Settle();
        ASSERT_NE(frame->m_camera, nullptr);
        // Said until the next shot, whatever came and went meanwhile.
        EXPECT_EQ(Status().utf8_string(), std::string("Connected to Canon EOS 5D Mark III - ") + c.stopped);
        frame->m_tvChoice->SetSelection(8);
        wxCommandEvent empty;
        frame->OnTvChoiceSelected(empty);
        Settle();
        recorder.messages.clear();
        sim::ClearCallLog();
        const int before = sim::ShotsTaken(body);
        Click(ID_RELEASE_BUTTON);
        EXPECT_EQ(Status(), "Auto-bracket shot 1: Taking picture...");
        Settle();
        EXPECT_EQ(frame->m_autoBracketIndex, -1);
        EXPECT_EQ(sim::ShotsTaken(body) - before, 5);
        EXPECT_EQ(TvWrites(),
                  (std::vector<int64_t>{TvCode(6), TvCode(7), TvCode(8), TvCode(9), TvCode(10), TvCode(8)}));
        EXPECT_TRUE(recorder.messages.empty());
    }
}

// Where a run stopped with the camera stays said through its coming back,
// until a new going replaces it: that going says only itself (with Auto
// Reconnect on on the status line, else in a box), never beside the run an
// earlier going stopped.
TEST_F(SequencesWindowTest, ANewGoingReplacesWhereAnEarlierOneStoppedTheRun)
{
    const std::string afterOne = "Auto-bracket sequence stopped after 1 of 5 shots: the camera was disconnected";
    const auto goAway = [this] {
        sim::DetachCamera(body);
        const auto deadline = StateWaitDeadline();
        while (frame->m_camera && !StateWaitOver(deadline)) {
            sim::DrainEvents();
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        Settle();
    };
    for (bool autoReconnect : {false, true}) {
        SCOPED_TRACE(autoReconnect ? "Auto Reconnect on" : "Auto Reconnect off");
        OpenManual("Canon EOS 5D Mark III");
        frame->m_autoBracketNumShots = 5;
        frame->m_autoReconnect = autoReconnect;
        Click(ID_RELEASE_BUTTON);
        frame->m_camera->WaitForReleaseWorkers();
        // The first shot's file is over; the second shot waits for the
        // camera's acknowledgement when the camera goes.
        sim::DrainEvents();
        frame->m_camera->Downloading(true);
        wxTheApp->ProcessPendingEvents();
        ASSERT_EQ(frame->m_autoBracketIndex, 2);
        goAway();
        ASSERT_EQ(frame->m_camera, nullptr);
        EXPECT_EQ(Status().utf8_string(), "Not connected - " + afterOne);
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        frame->Connect();
        Settle();
        ASSERT_NE(frame->m_camera, nullptr);
        EXPECT_EQ(Status().utf8_string(), "Connected to Canon EOS 5D Mark III - " + afterOne);

        recorder.messages.clear();
        goAway();
        ASSERT_EQ(frame->m_camera, nullptr);
        EXPECT_EQ(Status().utf8_string(),
                  autoReconnect ? "Not connected - Camera shutdown: connection lost" : "Not connected");
        EXPECT_EQ(recorder.messages, autoReconnect ? std::vector<wxString>()
                                                   : std::vector<wxString>{"Camera shutdown: connection lost"});
    }
}

// Each frame of a time lapse is a bracketing run: the camera going in the
// middle of one stops both, and with Auto Reconnect on the one box is the
// series'; the main window's status line says where the run stopped.
TEST_F(SequencesWindowTest, CameraGoneDuringABracketedFrameIsToldOnceInTheSeriesBox)
{
    Open("Canon EOS 5D Mark III");
    frame->m_autoReconnect = true;
    frame->m_autoBracket = true;
    frame->m_autoBracketNumShots = 3;
    OpenTimeLapse(2, 5);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    // The run's second shot waits for the camera.
    frame->m_camera->Downloading(true);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    recorder.messages.clear();
    sim::DetachCamera(body);
    Settle();
    for (int second = 0; second < 3; ++second) {
        ++now;
        Tick();
        Settle();
    }
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].StartsWith("Sequence stopped at ")) << recorder.messages[0];
    EXPECT_EQ(Status().utf8_string(),
              "Not connected - Auto-bracket sequence stopped after 1 of 3 shots: the camera was disconnected");
}

// A camera slow to answer each property read: the settings refresh after
// each shot is read in slices between the window's events, and the run
// still gives every shot, at the settings the window shows.
TEST_F(SequencesWindowTest, ARunGivesEveryShotWhileASlowCameraIsReadInSlices)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_autoBracketNumShots = 5;
    frame->m_refreshSliceMs = 0;
    sim::SetDeterministic(false);
    sim::SetDelay("EdsGetPropertyData", std::chrono::milliseconds(2));
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    const auto deadline = StateWaitDeadline();
    const auto settled = [this] {
        return frame->m_autoBracketIndex == -1 && !frame->m_busy && !frame->m_camera->IsDownloading() &&
               !frame->SettingsRefreshRunning() && !wxTheApp->HasPendingEvents();
    };
    while (!settled() && !StateWaitOver(deadline)) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    ASSERT_TRUE(sim::WaitIdle());
    sim::SetDelay("EdsGetPropertyData", std::chrono::milliseconds(0));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 5);
    EXPECT_EQ(Downloaded().size(), 5u);
    EXPECT_EQ(TvWrites(),
              (std::vector<int64_t>{TvCode(6), TvCode(7), TvCode(8), TvCode(9), TvCode(10), TvCode(8)}));
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_TRUE(recorder.messages.empty());
}

// Release clicked while a camera just connected is still read in slices:
// its lists are empty, so the click waits for the refresh's end and the run
// then brackets whole, from the shutter speed the camera has.
TEST_F(SequencesWindowTest, ARunClickedBeforeAJustConnectedCameraIsReadWaitsForItsSettings)
{
    OpenManual("Canon EOS 5D Mark III");
    wxCommandEvent menu;
    frame->OnMenuConnectClick(menu);  // disconnects
    ASSERT_EQ(frame->m_camera, nullptr);
    frame->m_refreshSliceMs = 0;
    frame->OnMenuConnectClick(menu);  // connects
    ASSERT_NE(frame->m_camera, nullptr);
    ASSERT_TRUE(frame->SettingsRefreshRunning());
    ASSERT_EQ(frame->m_tvChoice->GetCount(), 0u) << "the lists are not read yet";
    sim::ClearCallLog();
    Click(ID_RELEASE_BUTTON);
    sim::DrainEvents();
    EXPECT_EQ(sim::ShotsTaken(body), 0);
    EXPECT_FALSE(frame->m_busy);
    for (int slice = 0; slice < 1000 && frame->SettingsRefreshRunning(); ++slice)
        frame->RunRefreshSlice();
    ASSERT_FALSE(frame->SettingsRefreshRunning());
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(7), TvCode(8), TvCode(9), TvCode(8)}));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SequencesWindowTest, UntickingTheBoxCancelsARunBetweenShots)
{
    OpenManual("Canon EOS 5D Mark III");
    frame->m_autoBracketNumShots = 7;
    frame->m_autoBracketInterval = 3;
    Click(ID_RELEASE_BUTTON);
    // The first image arrives and the second shot fires.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    auto* check = dynamic_cast<wxCheckBox*>(frame->FindWindow(ID_AUTO_BRACKET_CHECKBOX));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->IsEnabled()) << "the run must be stoppable while a shot is under way";
    EXPECT_FALSE(frame->m_autoBracketSettingsButton->IsEnabled());
    check->SetValue(false);
    wxCommandEvent untick(wxEVT_CHECKBOX, ID_AUTO_BRACKET_CHECKBOX);
    untick.SetInt(0);
    untick.SetEventObject(check);
    check->GetEventHandler()->ProcessEvent(untick);
    EXPECT_FALSE(frame->m_autoBracketSettingsButton->IsEnabled());
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    EXPECT_EQ(Status(), "Auto-bracket sequence cancelled");
    EXPECT_EQ(frame->m_tvChoice->GetSelection(), 8);
    EXPECT_EQ(TvWrites().back(), TvCode(8));
    EXPECT_TRUE(check->IsEnabled());
}

TEST_F(SequencesWindowTest, CheckBoxEnablesTheSettingsButton)
{
    Open("Canon EOS 5D Mark III");
    for (int ticked : {1, 0}) {
        wxCommandEvent event(wxEVT_CHECKBOX, ID_AUTO_BRACKET_CHECKBOX);
        event.SetInt(ticked);
        frame->OnAutoBracketCheckboxClick(event);
        EXPECT_EQ(frame->m_autoBracket, ticked != 0);
        EXPECT_EQ(frame->m_autoBracketSettingsButton->IsEnabled(), ticked != 0);
    }
}

// Works the settings dialog in place of its modal run: `act` sets its
// controls and presses a button, whose result the run then returns.
class DialogActor : public wxModalDialogHook {
public:
    std::function<void(CAutoBracketDlg&)> act;
    bool acted = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* settings = dynamic_cast<CAutoBracketDlg*>(dialog);
        if (!settings)
            return wxID_CANCEL;
        acted = true;
        settings->SetReturnCode(wxID_NONE);
        settings->InitDialog();
        act(*settings);
        // A dialog that was not ended says Cancel, never "not handled".
        const int result = settings->GetReturnCode();
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Runs the settings dialog from the main window's button.
void RunSettings(CalvexaWin* frame, BoxRecorder& recorder, const std::function<void(CAutoBracketDlg&)>& act)
{
    DialogActor actor;
    actor.act = act;
    recorder.Unregister();
    actor.Register();
    wxCommandEvent click(wxEVT_BUTTON, ID_AUTO_BRACKET_SETTINGS_BUTTON);
    frame->OnAutoBracketSettingsButtonClick(click);
    actor.Unregister();
    recorder.Register();
    EXPECT_TRUE(actor.acted);
}

// A static text of the dialog (at any depth) reads exactly `label`.
bool HasStaticText(const wxWindow& parent, const wxString& label)
{
    for (const wxWindow* child : parent.GetChildren()) {
        if (dynamic_cast<const wxStaticText*>(child) && child->GetLabel() == label)
            return true;
        if (HasStaticText(*child, label))
            return true;
    }
    return false;
}

void Press(CAutoBracketDlg& dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

TEST_F(SequencesWindowTest, SettingsDialogShowsAndTakesBackTheValues)
{
    Open("Canon EOS 5D Mark III");
    RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
        EXPECT_EQ(d.GetTitle(), "Auto Bracket Settings");
        EXPECT_TRUE(HasStaticText(d, "Number of shots in sequence:"));
        EXPECT_EQ(d.m_numShotsChoice->GetStringSelection(), "3");
        EXPECT_EQ(d.m_stopsChoice->GetStringSelection(), "1");
        EXPECT_TRUE(d.m_tvRadio->GetValue());
        EXPECT_FALSE(d.m_executeCmdCheckBox->GetValue());
        EXPECT_FALSE(d.m_cmdText->IsEnabled());
        d.m_numShotsChoice->SetStringSelection("7");
        d.m_stopsChoice->SetStringSelection("2 1/3");
        d.m_avRadio->SetValue(true);
        d.m_executeCmdCheckBox->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, ID_EXECUTE_CMD_CHECKBOX);
        d.GetEventHandler()->ProcessEvent(tick);
        EXPECT_TRUE(d.m_cmdText->IsEnabled());
        d.m_cmdText->ChangeValue("notify");
        Press(d, wxID_OK);
    });
    EXPECT_EQ(frame->m_autoBracketNumShots, 7);
    EXPECT_EQ(frame->m_autoBracketInterval, 7);
    EXPECT_FALSE(frame->m_autoBracketUsingTv);
    EXPECT_TRUE(frame->m_autoBracketCmdEnable);
    EXPECT_EQ(frame->m_autoBracketCmd, "notify");

    // Cancel leaves everything as it was.
    RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
        d.m_numShotsChoice->SetStringSelection("15");
        Press(d, wxID_CANCEL);
    });
    EXPECT_EQ(frame->m_autoBracketNumShots, 7);

    // Stored values the choices do not offer.
    frame->m_autoBracketNumShots = 4;
    frame->m_autoBracketInterval = 20;
    RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
        EXPECT_EQ(d.m_numShotsChoice->GetStringSelection(), "3");
        EXPECT_EQ(d.m_stopsChoice->GetStringSelection(), "1");
        Press(d, wxID_OK);
    });
    EXPECT_EQ(frame->m_autoBracketNumShots, 3);
    EXPECT_EQ(frame->m_autoBracketInterval, 3);
}

TEST_F(SequencesWindowTest, TimeLapseHoldsWhileABracketingRunIsInProgress)
{
    Open("Canon EOS 5D Mark III");
    frame->m_autoBracket = true;
    frame->m_autoBracketNumShots = 3;
    OpenTimeLapse(2, 1);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    EXPECT_EQ(frame->m_autoBracketIndex, 1);
    // The first image arrives and the run fires its second shot.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DrainEvents();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(frame->m_autoBracketIndex, 2);
    now += 5;
    Tick();
    EXPECT_EQ(TimeLapseStatus().rfind("Taking photo 1", 0), 0u) << TimeLapseStatus();
    EXPECT_EQ(sim::ShotsTaken(body), 2);
    Settle();
    EXPECT_EQ(frame->m_autoBracketIndex, -1);
    EXPECT_EQ(sim::ShotsTaken(body), 3);
    // The run is over: the next time-lapse shot fires, itself a run of three.
    Tick();
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 6);
    ++now;
    Tick();
    EXPECT_EQ(TimeLapseStatus(), "Sequence completed, 2 shots taken");
}

// A step in the preferences that the window does not offer (-4, 0 or 13
// thirds of a stop) is held at start to the step the window shows for it,
// told once, and the run brackets by that step, not by a third.
TEST_F(SequencesWindowTest, StoredStepTheWindowDoesNotOfferBracketsByTheStepItShows)
{
    for (const char* stored : {"-4", "0", "13"}) {
        SCOPED_TRACE(stored);
        OpenManual("Canon EOS 5D Mark III");
        const wxString path = downloads + "/Calvexa for Mac Preferences";
        wxFile file;
        ASSERT_TRUE(file.Create(path, true));
        ASSERT_TRUE(file.Write(wxString("AutoBracketInterval=") + stored + "\n"));
        file.Close();
        // As start-up reads the file.
        CalvexaSettings read;
        HeldValues held;
        ASSERT_TRUE(ReadPreferences(read, path, nullptr, &held));
        EXPECT_EQ(held.Text(path),
                  "Out of range in " + path + ": Stops separating each shot " + stored + " became 3.");
        frame->m_autoBracketInterval = read.m_autoBracketInterval;
        RunSettings(frame, recorder, [](CAutoBracketDlg& d) {
            EXPECT_EQ(d.m_stopsChoice->GetStringSelection(), "1");
            Press(d, wxID_CANCEL);
        });
        sim::ClearCallLog();
        Click(ID_RELEASE_BUTTON);
        Settle();
        EXPECT_EQ(sim::ShotsTaken(body), 3);
        // One stop on third-stop lists: three items apart, around position 8.
        EXPECT_EQ(TvWrites(), (std::vector<int64_t>{TvCode(5), TvCode(8), TvCode(11), TvCode(8)}));
    }
}

}  // namespace
