// The time-lapse dialog over the main window and the simulated camera.
#include "sequences_fixture.h"

#include "app/status_line.h"
#include "common/tooltip_rows.h"
#include "imaging/text_rows.h"
#include "sdk/sim/sim_failures.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/file.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

namespace {

TEST_F(SequencesWindowTest, FormFollowsItsModes)
{
    Open("Canon EOS 5D Mark III");
    OpenTimeLapse(12, 45);
    EXPECT_EQ(dialog->m_numFramesSpin->GetValue(), 12);
    EXPECT_EQ(dialog->m_intervalSpin->GetValue(), 45);
    EXPECT_EQ(dialog->m_startRadioBox->GetSelection(), 0);
    EXPECT_TRUE(dialog->m_numFramesRadio->GetValue());
    EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(dialog->m_startHourChoice->GetSelection(), local.tm_hour);
    EXPECT_EQ(dialog->m_endMinuteChoice->GetSelection(), local.tm_min);

    struct State {
        bool startFields;
        bool endFields;
        bool frames;
        bool modes;
    };
    const auto expect = [this](const State& s) {
        EXPECT_EQ(dialog->m_startDatePicker->IsEnabled(), s.startFields);
        EXPECT_EQ(dialog->m_startSecondChoice->IsEnabled(), s.startFields);
        EXPECT_EQ(dialog->m_endDatePicker->IsEnabled(), s.endFields);
        EXPECT_EQ(dialog->m_endHourChoice->IsEnabled(), s.endFields);
        EXPECT_EQ(dialog->m_numFramesSpin->IsEnabled(), s.frames);
        EXPECT_EQ(dialog->m_startRadioBox->IsEnabled(), s.modes);
        EXPECT_EQ(dialog->m_endTimeRadio->IsEnabled(), s.modes);
        EXPECT_EQ(dialog->m_intervalSpin->IsEnabled(), s.modes);
    };
    {
        SCOPED_TRACE("opened");
        expect({false, false, true, true});
    }
    Tick();
    EXPECT_EQ(TimeLapseStatus(), "Sequence stopped, 0 shots taken");

    dialog->m_startRadioBox->SetSelection(1);
    Command(dialog, wxEVT_RADIOBOX, ID_START_RADIOBOX);
    dialog->m_endTimeRadio->SetValue(true);
    Command(dialog, wxEVT_RADIOBUTTON, ID_SET_END_TIME_RADIOBUTTON);
    {
        SCOPED_TRACE("start and end at a time");
        expect({true, true, false, true});
    }

    // Running: every field is locked; Stop and Close stay.
    dialog->m_startRadioBox->SetSelection(0);
    Command(dialog, wxEVT_RADIOBOX, ID_START_RADIOBOX);
    dialog->m_numFramesRadio->SetValue(true);
    Command(dialog, wxEVT_RADIOBUTTON, ID_NUM_FRAMES_RADIOBUTTON);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    {
        SCOPED_TRACE("running");
        expect({false, false, false, false});
        EXPECT_EQ(dialog->m_startButton->GetLabel(), "Stop");
        EXPECT_TRUE(dialog->FindWindow(ID_TIME_LAPSE_CLOSE_BUTTON)->IsEnabled());
    }
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
    EXPECT_EQ(TimeLapseStatus(), "Sequence stopped, 1 shots taken");
    Settle();
}

TEST_F(SequencesWindowTest, BulbTimeOpensInItsChoices)
{
    struct Case {
        const char* body;
        int seconds;
        int hours, minutes, secs;
        const char* title;
        bool bulbEnabled;
    };
    const Case cases[] = {
        {"Canon EOS 5D Mark III", 3725, 1, 2, 5, "Time lapse/bulb shooting", true},
        {"Canon EOS 5D Mark III", 100000, 23, 59, 59, "Time lapse/bulb shooting", true},
        {"Canon EOS 5D Mark III", -20, 0, 0, 0, "Time lapse/bulb shooting", true},
        {"Canon EOS 20D", 3725, 1, 2, 5, "Time Lapse", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.seconds));
        Open(c.body);
        OpenTimeLapse(10, 30, c.seconds);
        EXPECT_EQ(dialog->m_bulbHourChoice->GetSelection(), c.hours);
        EXPECT_EQ(dialog->m_bulbMinuteChoice->GetSelection(), c.minutes);
        EXPECT_EQ(dialog->m_bulbSecondChoice->GetSelection(), c.secs);
        EXPECT_EQ(dialog->GetTitle(), c.title);
        EXPECT_EQ(dialog->m_bulbHourChoice->IsEnabled(), c.bulbEnabled);
        CloseTimeLapse();
    }
}

TEST_F(SequencesWindowTest, ExposureKeysStopAtTheListEnds)
{
    Open("Canon EOS 5D Mark III");
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 3);
    Settle();
    OpenTimeLapse(10, 30);
    wxChoice* tv = frame->m_tvChoice;
    ASSERT_GT(tv->GetCount(), 2u);
    const int last = static_cast<int>(tv->GetCount()) - 1;

    struct Case {
        const char* what;
        int from;
        int key;
        int expected;
    };
    const Case cases[] = {
        {"F2 from the first", 0, ID_TV_HIGHER, 1},
        {"F1 at the first", 0, ID_TV_LOWER, 0},
        {"F2 at the last", last, ID_TV_HIGHER, last},
        {"F1 from the last", last, ID_TV_LOWER, last - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv->SetSelection(c.from);
        sim::ClearCallLog();
        Command(dialog, wxEVT_MENU, c.key);
        Settle();
        EXPECT_EQ(tv->GetSelection(), c.expected);
        EXPECT_EQ(Writes(kEdsPropID_Tv).size(), c.from == c.expected ? 0u : 1u);
    }
    EXPECT_EQ(ExposureKeyStep(-1, 5, 1), -1);
    EXPECT_EQ(ExposureKeyStep(-1, 5, -1), -1);
}

TEST_F(SequencesWindowTest, FiveFramesAtTwoSecondsLeaveFiveFiles)
{
    Open("Canon EOS 5D Mark III");
    OpenTimeLapse(5, 2);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    Settle();
    for (int second = 0; second < 12 && dialog->m_schedule.Running(); ++second) {
        ++now;
        Tick();
        Settle();
    }
    EXPECT_EQ(TimeLapseStatus(), "Sequence completed, 5 shots taken");
    EXPECT_EQ(Downloaded().size(), 5u);
    EXPECT_EQ(sim::ShotsTaken(body), 5);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SequencesWindowTest, CardErrorStopsTheSeriesAndTheWindowSaysNothing)
{
    Open("Canon EOS 5D Mark III");
    OpenTimeLapse(10, 1);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    // The first shot is under way when the camera reports no card.
    wxCommandEvent error(WM_HW_ERROR, 0);
    error.SetInt(135);
    frame->GetEventHandler()->ProcessEvent(error);
    EXPECT_EQ(recorder.messages, (std::vector<wxString>{"Error: no CF card"}));
    EXPECT_EQ(recorder.parents, (std::vector<wxWindow*>{dialog}));
    EXPECT_FALSE(dialog->m_schedule.Running());
    EXPECT_EQ(TimeLapseStatus().rfind("Sequence stopped, 0 shots taken", 0), 0u) << TimeLapseStatus();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Error taking picture: Error: no CF card");
    Settle();
}

// The camera unplugged after the second of five frames: the series stops
// once, and one box says so: the main window's that the camera went, or,
// with Auto Reconnect on (the main window then shows none), the series' own.
// The form says when the series stopped and why, in words that stay true
// once the camera is back; no question to reconnect comes at the following
// intervals, and a camera connected again starts nothing. A camera left on
// its cable that answers the series' next release and its name as one pulled
// off goes the same way, and no try connects to it until its name answers.
TEST_F(SequencesWindowTest, CameraGoneStopsTheSeriesOnce)
{
    const struct {
        const char* name;
        bool autoReconnect;
        bool backByTheTick;  // connected again before the series' next tick
        bool releaseFirst;   // the series' next release answers before the camera's shutdown arrives
        bool leftOnItsCable = false;
        bool atTheDownload = false;  // unplugged while the third frame downloads
    } rows[] = {
        {"Auto Reconnect off", false, false, false},
        {"Auto Reconnect on", true, false, false},
        {"Auto Reconnect on, back before the next tick", true, true, false},
        {"Auto Reconnect off, the release answers first", false, false, true},
        {"Auto Reconnect on, the release answers first", true, false, true},
        {"Auto Reconnect off, left on its cable", false, false, true, true},
        {"Auto Reconnect on, left on its cable", true, false, true, true},
        {"Auto Reconnect off, during the third frame's download", false, false, false, false, true},
        {"Auto Reconnect on, during the third frame's download", true, false, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open("Canon EOS 5D Mark III");
        frame->m_autoReconnect = row.autoReconnect;
        OpenTimeLapse(5, 2);
        Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
        Settle();
        for (int second = 0; second < 6 && Downloaded().size() < 2; ++second) {
            ++now;
            Tick();
            Settle();
        }
        ASSERT_EQ(Downloaded().size(), 2u);
        const auto connectAgain = [this, &row] {
            if (row.leftOnItsCable)
                sim::ClearFailures();
            else
                body = sim::AttachCamera("Canon EOS 5D Mark III");
            wxCommandEvent connect;
            frame->OnMenuConnectClick(connect);
            Settle();
            ASSERT_NE(frame->m_camera, nullptr);
        };
        if (row.leftOnItsCable) {
            simwindow::AnswerAsPulledOff();
        } else if (row.atTheDownload) {
            simwindow::UnplugDuringTheNextDownload(frame->m_camera, body);
            for (int second = 0; second < 4 && frame->m_camera; ++second) {
                ++now;
                Tick();
                Settle();
            }
            ASSERT_EQ(frame->m_camera, nullptr);
        } else {
            sim::DetachCamera(body);
        }
        if (row.releaseFirst) {
            // The shutdown waits in the camera's queue while the series
            // comes to its next shot.
            sim::RecordCalls(true);
            for (int second = 0; second < 4 && frame->m_camera && !frame->m_busy; ++second) {
                ++now;
                Tick();
                wxTheApp->ProcessPendingEvents();
            }
            ASSERT_GT(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_PressShutterButton), 0);
            sim::RecordCalls(false);
        }
        Settle();
        if (row.backByTheTick)
            connectAgain();
        std::tm local{};
        const time_t stoppedAt = now + 1;
        localtime_r(&stoppedAt, &local);
        const std::string told =
            wxString::Format("Sequence stopped at %02d:%02d, 2 shots taken: the camera was disconnected",
                             local.tm_hour, local.tm_min)
                .ToStdString();
        const auto boxes = [this] {
            std::vector<std::string> texts;
            for (const wxString& message : recorder.messages)
                texts.push_back(message.ToStdString());
            return texts;
        };
        for (int second = 0; second < 10; ++second) {
            ++now;
            Tick();
            Settle();
        }
        const std::vector<std::string> once{row.autoReconnect ? told : "Camera shutdown: connection lost"};
        EXPECT_EQ(boxes(), once);
        EXPECT_FALSE(dialog->m_schedule.Running());
        EXPECT_EQ(dialog->StatusText().ToStdString(), told);
        EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
        if (row.leftOnItsCable) {
            // Auto Reconnect's try, as its timer makes it.
            frame->Connect();
            Settle();
            EXPECT_EQ(frame->m_camera, nullptr) << frame->GetTitle();
        }

        if (!row.backByTheTick)
            connectAgain();
        for (int second = 0; second < 6; ++second) {
            ++now;
            Tick();
            Settle();
        }
        EXPECT_EQ(dialog->StatusText().ToStdString(), told) << "the same words with the camera back";
        EXPECT_EQ(boxes(), once);
        EXPECT_EQ(sim::ShotsTaken(body), row.leftOnItsCable ? 2 : 0);
        EXPECT_EQ(Downloaded().size(), 2u);
        CloseTimeLapse();
    }
}

// The camera goes while the second of three frames downloads, and Auto
// Reconnect brings it back: the lost frame is not counted, and the loss is
// said on the status line and in the pane, after the connection's own words.
TEST_F(SequencesWindowTest, FrameLostWithTheCameraIsNotCountedAndStaysSaid)
{
    Open("Canon EOS 5D Mark III");
    frame->m_autoReconnect = true;
    OpenTimeLapse(3, 2);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    Settle();
    ASSERT_EQ(Downloaded().size(), 1u);

    // The second frame's download fails as with the cable pulled, and the
    // camera's going follows it.
    sim::InjectFailure("EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1);
    for (int second = 0; second < 4 && sim::ShotsTaken(body) < 2; ++second) {
        ++now;
        Tick();
        Settle();
    }
    ASSERT_EQ(sim::ShotsTaken(body), 2);
    sim::ClearFailures();
    const wxString lost = "Error downloading image: IMG_0002.JPG. The picture could not be transferred and is lost.";
    ++now;
    Tick();
    EXPECT_NE(TimeLapseStatus().find("shot 2 failed: " + lost.ToStdString()), std::string::npos)
        << TimeLapseStatus();
    sim::DetachCamera(body);
    Settle();
    EXPECT_EQ(Status(), "Not connected - " + lost);
    EXPECT_EQ(frame->m_imageView->GetMessage(), lost);

    ++now;
    Tick();
    // Back as Auto Reconnect brings it.
    body = sim::AttachCamera("Canon EOS 5D Mark III");
    wxCommandEvent connect;
    frame->OnMenuConnectClick(connect);
    Settle();
    ASSERT_NE(frame->m_camera, nullptr);
    for (int second = 0; second < 6; ++second) {
        ++now;
        Tick();
        Settle();
    }
    EXPECT_NE(TimeLapseStatus().find(", 1 shots taken: the camera was disconnected"), std::string::npos)
        << TimeLapseStatus();
    EXPECT_EQ(Downloaded().size(), 1u);
    EXPECT_EQ(Status(), "Connected to Canon EOS 5D Mark III - " + lost);
    EXPECT_EQ(frame->m_imageView->GetMessage(), lost);
    EXPECT_EQ(frame->m_displayJpeg, nullptr);

    // The next shot starts afresh.
    Click(ID_RELEASE_BUTTON);
    Settle();
    EXPECT_EQ(Downloaded().size(), 2u);
    EXPECT_EQ(frame->m_imageView->GetMessage(), "");
}

TEST_F(SequencesWindowTest, BusyWindowDoesNotStallTheSeries)
{
    Open("Canon EOS 5D Mark III");
    OpenTimeLapse(2, 1);
    // The window is still busy: every release waits for it, and no frame
    // counts as failed meanwhile.
    frame->m_busy = true;
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    EXPECT_FALSE(dialog->m_schedule.TakingPhoto());
    EXPECT_EQ(TimeLapseStatus().find("failed"), std::string::npos) << TimeLapseStatus();
    ++now;
    Tick();
    EXPECT_EQ(dialog->m_schedule.ShotsTaken(), 0);
    frame->m_busy = false;
    for (int second = 0; second < 6 && dialog->m_schedule.Running(); ++second) {
        ++now;
        Tick();
        Settle();
    }
    EXPECT_EQ(TimeLapseStatus(), "Sequence completed, 2 shots taken");
    EXPECT_EQ(Downloaded().size(), 2u);
}

// Pictures that cannot be written anywhere (the download and rescue folders
// both unusable), or downloads that fail every time: the series fires three
// shots, opens no box for any of them, and stops by itself, saying why once
// on its line and the main window's status line, with the frames that
// reached the folder counted.
TEST_F(SequencesWindowTest, SeriesWhoseFramesKeepFailingEndsByItself)
{
    const struct {
        const char* name;
        int kept;           // frames written before the trouble starts
        bool unwritable;    // else every download fails
        const char* reason; // how the status line's reason begins
    } rows[] = {
        {"no folder takes the file", 0, true, "Error writing file: "},
        {"two frames kept, then no folder takes the file", 2, true, "Error writing file: "},
        {"every download fails", 0, false, "Error downloading image: IMG_0003.JPG"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open("Canon EOS 5D Mark III");
        frame->m_year = frame->m_month = frame->m_day = false;
        frame->PublishSnapshot();
        OpenTimeLapse(100, 2);
        const wxString blocker = downloads + "/blocker";
        ASSERT_TRUE(wxFile().Create(blocker));
        const auto breakIt = [&] {
            if (row.unwritable) {
                // A file where both folders should be: nothing can be made
                // there, also for root.
                frame->m_directory = blocker + "/shots";
                frame->PublishSnapshot();
                setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
            } else {
                sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, -1);
            }
        };
        const auto framesKept = [this] {
            size_t pictures = 0;
            for (const wxString& file : Downloaded())
                pictures += file.EndsWith(".JPG");
            return pictures;
        };
        if (row.kept == 0)
            breakIt();
        Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
        Settle();
        // Long enough for fifty frames.
        for (int second = 0; second < 100; ++second) {
            if (sim::ShotsTaken(body) == row.kept && framesKept() == static_cast<size_t>(row.kept) &&
                !dialog->m_schedule.TakingPhoto())
                breakIt();
            ++now;
            Tick();
            Settle();
        }
        setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);
        sim::ClearFailures();

        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.size() << " boxes, the first: "
                                                << (recorder.messages.empty() ? wxString() : recorder.messages[0]);
        EXPECT_EQ(sim::ShotsTaken(body), row.kept + kTimeLapseFailuresInRow);
        EXPECT_EQ(framesKept(), static_cast<size_t>(row.kept));
        EXPECT_FALSE(dialog->m_schedule.Running());
        EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
        const wxString line = dialog->StatusText();
        const wxString told = wxString::Format(", %d shots taken: 3 shots in a row failed: ", row.kept) + row.reason;
        EXPECT_TRUE(line.StartsWith("Sequence stopped at ")) << line;
        EXPECT_NE(line.Find(told), wxNOT_FOUND) << line;
        EXPECT_EQ(Status(), line);
        EXPECT_FALSE(frame->m_busy);
        CloseTimeLapse();
    }
}

// A time lapse in RAW+JPEG hears of each frame once, when the frame's pair
// has come: a frame of which one file was kept counts, only a frame of which
// neither file was kept fails, and no box opens for either file of the
// series' frames. Neither file written anywhere: the series stops after
// three frames; the same saved to the camera and the computer: every frame
// is on the card and counts; every frame's first file (the RAW, or the JPEG
// of a body that sends it first) failing to come over: every other file is
// in the folder and every frame counts.
TEST_F(SequencesWindowTest, RawPlusJpegFramesCountWhenEitherFileWasKept)
{
    const struct {
        const char* name;
        int frames;
        int storeImage;
        bool unwritable;  // else every frame's first file does not come over
        bool jpegFirst;
        int shots;        // the series fires
        const char* told; // on its line after the time of day
        size_t files;     // pictures in the folder afterwards
    } rows[] = {
        {"neither file written anywhere", 100, 1, true, false, kTimeLapseFailuresInRow,
         ", 0 shots taken: 3 shots in a row failed: Error writing file: ", 0},
        {"neither file written anywhere, camera and computer", 6, 3, true, false, 6,
         "Sequence completed, 6 shots taken, all 6 shots kept on the camera's memory card only, the last: Error "
         "writing file: ",
         0},
        {"every RAW fails to come over", 4, 1, false, false, 4, "Sequence completed, 4 shots taken", 4},
        {"every JPEG, sent first, fails to come over", 4, 1, false, true, 4, "Sequence completed, 4 shots taken", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open("Canon EOS 5D Mark III");
        frame->m_year = frame->m_month = frame->m_day = false;
        Quality("Raw+L/fine");
        frame->m_storeImage = row.storeImage;
        frame->m_camera->StoreOnCF(row.storeImage);
        const wxString blocker = downloads + "/blocker";
        if (row.unwritable) {
            ASSERT_TRUE(wxFile().Create(blocker));
            frame->m_directory = blocker + "/shots";
            setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
        }
        frame->PublishSnapshot();
        sim::Knobs knobs = sim::GetKnobs();
        knobs.jpegFirst = row.jpegFirst;
        sim::SetKnobs(knobs);
        Settle();
        recorder.messages.clear();
        OpenTimeLapse(row.frames, 2);
        // Every try at the first file (the first and three more) fails, the
        // file after it comes over.
        const auto breakTheRaw = [&] {
            sim::ClearFailures();
            if (!row.unwritable)
                sim::InjectFailure("EdsDownload", EDS_ERR_INTERNAL_ERROR, 4);
        };
        breakTheRaw();
        testing::internal::CaptureStderr();
        Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
        Settle();
        for (int second = 0; second < 30 && dialog->m_schedule.Running(); ++second) {
            breakTheRaw();
            ++now;
            Tick();
            Settle();
        }
        testing::internal::GetCapturedStderr();
        sim::ClearFailures();
        setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);

        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.size() << " boxes, the first: "
                                                << (recorder.messages.empty() ? wxString() : recorder.messages[0]);
        EXPECT_FALSE(dialog->m_schedule.Running());
        EXPECT_EQ(sim::ShotsTaken(body), row.shots);
        EXPECT_NE(TimeLapseStatus().find(row.told), std::string::npos) << TimeLapseStatus();
        // Pictures only: the file that blocks the folder is there too.
        size_t files = 0;
        for (const wxString& file : Downloaded())
            files += file.EndsWith(".JPG") || file.EndsWith(".CR2");
        EXPECT_EQ(files, row.files);
        EXPECT_FALSE(frame->m_busy);
        CloseTimeLapse();
    }
    sim::Knobs knobs = sim::GetKnobs();
    knobs.jpegFirst = false;
    sim::SetKnobs(knobs);
}

// Frames that stay on the camera's card only count, and the series says how
// many, to its end: saved to the camera and the computer with every download
// failing (each frame is on the card; the series goes on to its end, opening
// no box, and its line says where the last frame is, on rows that keep to the
// dialog), with one download failing, and saved on the card only.
TEST_F(SequencesWindowTest, FramesKeptOnTheCardCountWhenTheirDownloadsFail)
{
    const struct {
        const char* what;
        int storeImage;
        int downloadsBefore;  // downloads that go through before they fail
        int failing;          // downloads that fail (-1: every one)
        const char* completed;
        size_t downloaded;
    } rows[] = {
        {"every download failing", 3, 0, -1,
         "Sequence completed, 4 shots taken, all 4 shots kept on the camera's memory card only, the last: Error "
         "downloading image: IMG_0004.JPG",
         0},
        // The first try at the second frame's download and three more.
        {"the second frame's download failing", 3, 1, 4,
         "Sequence completed, 4 shots taken, shot 2 kept on the camera's memory card only", 3},
        {"saved on the card only", 2, 0, 0, "Sequence completed, 4 shots taken, all 4 shots kept on the camera's "
                                             "memory card only",
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Open("Canon EOS 5D Mark III");
        frame->m_storeImage = row.storeImage;
        frame->m_camera->StoreOnCF(row.storeImage);
        frame->PublishSnapshot();
        Settle();
        recorder.messages.clear();
        OpenTimeLapse(4, 2);
        if (row.failing != 0)
            sim::InjectFailureAfter("EdsDownload", EDS_ERR_INTERNAL_ERROR, row.downloadsBefore, row.failing);
        Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
        Settle();
        std::string completed;
        for (int second = 0; second < 30 && completed.empty(); ++second) {
            ++now;
            Tick();
            Settle();
            if (TimeLapseStatus().find("Sequence completed") == 0)
                completed = TimeLapseStatus();
        }
        sim::ClearFailures();
        EXPECT_EQ(completed.find(row.completed), 0u) << completed;
        EXPECT_EQ(sim::CardFiles(body).size(), 4u);
        EXPECT_EQ(Downloaded().size(), row.downloaded);
        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.size() << " boxes, the first: "
                                               << (recorder.messages.empty() ? wxString() : recorder.messages[0]);
        EXPECT_FALSE(frame->m_busy);
        CloseTimeLapse();
    }
}

// A stop whose reason is longer than the dialog is wide (a picture no folder
// takes, in deep folders): the line shows on a few rows, each inside the
// status panel, which is as high as they are; what they cannot hold ends
// with "…" and shows in the tooltip, which keeps to the display. Its words
// are never cut at the dialog's edge.
TEST_F(SequencesWindowTest, ALongStopReasonKeepsToTheDialog)
{
    Open("Canon EOS 5D Mark III");
    frame->m_year = frame->m_month = frame->m_day = false;
    OpenTimeLapse(100, 2);
    const wxString blocker = downloads + "/blocker";
    ASSERT_TRUE(wxFile().Create(blocker));
    wxString deep = blocker;
    for (int level = 0; level < 12; ++level)
        deep += wxString::Format("/fifth_flight_of_the_fireflies_%02d", level);
    frame->m_directory = deep;
    frame->PublishSnapshot();
    setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
    Command(dialog, wxEVT_BUTTON, ID_TIME_LAPSE_START_BUTTON);
    Settle();
    for (int second = 0; second < 30 && dialog->m_schedule.Running(); ++second) {
        ++now;
        Tick();
        Settle();
    }
    setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);
    ASSERT_FALSE(dialog->m_schedule.Running());
    Tick();
    const wxString text = dialog->StatusText();
    ASSERT_NE(text.Find("3 shots in a row failed: Error writing file: "), wxNOT_FOUND) << text;

    wxWindow* panel = dialog->m_statusLine->GetParent();
    const int width = panel->GetClientSize().x;
    ASSERT_GT(dialog->m_statusLine->GetTextExtent(text).x, 3 * width) << "the text fits three rows: no test";
    const wxArrayString rows = wxSplit(dialog->m_statusLine->GetLabelText(), '\n', '\0');
    ASSERT_GE(rows.size(), 2u);
    EXPECT_LE(rows.size(), 3u);
    for (const wxString& row : rows)
        EXPECT_LE(dialog->m_statusLine->GetTextExtent(row).x, width) << row;
    EXPECT_TRUE(rows.back().EndsWith(RowEllipsis())) << rows.back();
    EXPECT_GE(panel->GetClientSize().y, static_cast<int>(rows.size()) * dialog->m_statusLine->GetCharHeight());
    EXPECT_LE(dialog->m_statusLine->GetRect().GetRight(), panel->GetClientSize().x);

    // Its folders' letters the font joins ("fi", "fl"): each row of the
    // tooltip as drawn keeps to its room too.
    ExpectToolTipKeepsToTheDisplay(*dialog->m_statusLine, text);
    CloseTimeLapse();
}

// A shot the series did not fire, with the dialog open and no series
// running, is the main window's to tell: a picture no folder takes still
// opens its box.
TEST_F(SequencesWindowTest, ShotOutsideTheSeriesStillOpensItsBox)
{
    Open("Canon EOS 5D Mark III");
    OpenTimeLapse(100, 2);
    const wxString blocker = downloads + "/blocker";
    ASSERT_TRUE(wxFile().Create(blocker));
    frame->m_directory = blocker + "/shots";
    frame->PublishSnapshot();
    setenv("XDG_DATA_HOME", blocker.utf8_str(), 1);
    EXPECT_EQ(frame->ReleaseShutter(), ReleaseOutcome::Started);
    Settle();
    setenv("XDG_DATA_HOME", s_dataHome.utf8_str(), 1);

    EXPECT_FALSE(dialog->m_schedule.Running());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].StartsWith("The picture could not be saved.")) << recorder.messages[0];
    EXPECT_FALSE(frame->m_busy);
    CloseTimeLapse();
}

}  // namespace
