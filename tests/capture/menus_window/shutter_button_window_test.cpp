// The press-and-hold shutter button and the bulb timer in the main window
// against a simulated camera.
#include "menus_fixture.h"

#include "camera/camera_events.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <chrono>
#include <ctime>

namespace {

// Adds helpers that drive the shutter button with synthetic mouse events and read back, from the
// simulator's call log, what reached the camera.
class ShutterButtonTest : public MenusWindowTest {
protected:
    // The call log is cleared after the window is shown, so `Presses()` and the other log checks
    // see only the commands sent by the test's own steps.
    void OpenShown(const std::string& productName)
    {
        Open(productName);
        // The button takes the mouse on a press, which needs it on screen.
        frame->Show();
        Settle();
        sim::ClearCallLog();
    }

    wxButton* Button() const { return frame->m_shutterReleaseButton; }

    // Only the left-button flag is set on the event. It is processed synchronously by the button's
    // own handler, so its effect can be checked right after the call without `Settle()`.
    void Mouse(wxEventType type, bool leftHeld = false)
    {
        wxMouseEvent event(type);
        event.m_leftDown = leftHeld;
        event.SetEventObject(Button());
        Button()->GetEventHandler()->ProcessEvent(event);
    }

    // Shutter-button states sent to the camera, in order.
    static std::vector<int64_t> Presses()
    {
        std::vector<int64_t> states;
        // Keeps only the PressShutterButton commands and takes the state argument from `args[2]`.
        // For example, a left-down after a hover yields {3}.
        for (const sim::CallRecord& r : sim::CallLog())
            if (r.call == "EdsSendCommand" && r.args.size() >= 3 && r.args[1] == kEdsCameraCommand_PressShutterButton)
                states.push_back(r.args[2]);
        return states;
    }

    // Delivers the timer's tick as the bulb timer would, with the elapsed seconds carried in the
    // event's int.
    void Bulb(int secs)
    {
        wxCommandEvent event(WM_BULB_TIME);
        event.SetInt(secs);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    wxString StatusText() const { return frame->m_statusText->GetLabel(); }
};

// Visibility depends on the body alone: the 7D and the 5D Mark III show the button and the 40D
// hides it. Each case reopens the window.
TEST_F(ShutterButtonTest, ShownForPressShutterBodiesOnly)
{
    struct Case {
        const char* productName;
        bool shown;
    };
    const Case cases[] = {{"Canon EOS 7D", true}, {"Canon EOS 5D Mark III", true}, {"Canon EOS 40D", false}};
    for (const Case& c : cases) {
        Open(c.productName);
        EXPECT_EQ(Button()->IsShown(), c.shown) << c.productName;
    }
}

TEST_F(ShutterButtonTest, HoverPressAndLetGo)
{
    struct Step {
        wxEventType type;
        bool leftHeld;
        // -1 means the step must send no PressShutterButton command at all.
        int64_t sent;  // -1: nothing
        const char* label;
    };
    struct Case {
        bool manualFocus;
        std::vector<Step> steps;
    };
    // With autofocus, every hover sends 1, even when repeated. A left-down sends 3, and a move
    // with the left button held sends nothing. A left-up returns to 1, and a right-click or
    // leaving the window changes nothing. With manual focus, the same moves send 0x10001 and
    // 0x10003 and use the non-AF labels.
    const Case cases[] = {
        {false,
         {{wxEVT_MOTION, false, 1, "Shutter Release: Half-Pressed"},
          {wxEVT_MOTION, false, 1, "Shutter Release: Half-Pressed"},
          {wxEVT_LEFT_DOWN, true, 3, "Shutter Release: Pressed"},
          {wxEVT_MOTION, true, -1, "Shutter Release: Pressed"},
          {wxEVT_LEFT_UP, false, 1, "Shutter Release: Half-Pressed"},
          {wxEVT_RIGHT_DOWN, false, -1, "Shutter Release: Half-Pressed"},
          {wxEVT_LEAVE_WINDOW, false, -1, "Shutter Release: Half-Pressed"}}},
        {true,
         {{wxEVT_MOTION, false, 0x10001, "Shutter: Half-Pressed (non-AF)"},
          {wxEVT_LEFT_DOWN, true, 0x10003, "Shutter: Pressed (non-AF)"},
          {wxEVT_LEFT_UP, false, 0x10001, "Shutter: Half-Pressed (non-AF)"}}},
    };
    for (const Case& c : cases) {
        OpenShown("Canon EOS 7D");
        // The flag is set before the first mouse event, so even the first hover uses the
        // manual-focus states.
        frame->m_remoteManualFocus = c.manualFocus;
        int row = 0;
        for (const Step& s : c.steps) {
            // The log is cleared before each step, so each expectation compares against one step's
            // commands only.
            sim::ClearCallLog();
            Mouse(s.type, s.leftHeld);
            EXPECT_EQ(Presses(), s.sent < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{s.sent})
                << "manual focus " << c.manualFocus << ", step " << row;
            EXPECT_EQ(Button()->GetLabel(), s.label) << "manual focus " << c.manualFocus << ", step " << row;
            // The window's recorded state is checked only for steps that sent something; the sent
            // value must then equal `m_shutterState`.
            if (s.sent >= 0) {
                EXPECT_EQ(frame->m_shutterState, s.sent) << "step " << row;
            }
            ++row;
        }
    }
}

// Each mouse-down takes a picture and each mouse-up ends what it started, on
// the body as it answers the button's commands.
TEST_F(ShutterButtonTest, EachClickTakesOnePictureAndMouseUpEndsThePress)
{
    struct Case {
        const char* what;
        uint32_t aeMode;  // 4: bulb
        uint32_t drive;   // 5: continuous
    };
    const Case cases[] = {{"single shot", 1, 0}, {"bulb", 4, 0}, {"continuous drive", 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The properties are set on the body before the connection, so the window reads them at
        // connect time. A 5 ms burst interval lets continuous drive take several shots within the
        // test's short waits.
        Open("Canon EOS 7D", [&c](sim::CameraId camera) {
            sim::SetPropertyValue(camera, kEdsPropID_AEMode, c.aeMode, false);
            sim::SetPropertyValue(camera, kEdsPropID_DriveMode, c.drive, false);
            sim::Knobs knobs = sim::GetKnobs();
            knobs.burstInterval = std::chrono::milliseconds(5);
            sim::SetKnobs(knobs);
        });
        frame->Show();
        Settle();
        // The hover half-presses first, so each left-down goes from half-pressed to pressed.
        Mouse(wxEVT_MOTION);
        for (int click = 1; click <= 2; ++click) {
            Mouse(wxEVT_LEFT_DOWN, true);
            // In bulb mode the exposure must still be open while the button is held.
            if (c.aeMode == 4) {
                EXPECT_TRUE(sim::BulbActive(body)) << "click " << click;
            }
            Mouse(wxEVT_LEFT_UP);
            EXPECT_FALSE(sim::BulbActive(body)) << "click " << click;
            EXPECT_EQ(sim::ShutterState(body), 1u) << "click " << click;
            const int shots = sim::ShotsTaken(body);
            // Single shot and bulb take exactly one picture per click, so the count equals the
            // click number. Continuous drive may already have taken more while the button was
            // held.
            if (c.drive == 0) {
                EXPECT_EQ(shots, click);
            } else {
                EXPECT_GE(shots, click);
            }
            // 40 ms is eight burst intervals, so a shot count that still changes after this wait
            // means the burst went on after mouse-up.
            wxMilliSleep(40);
            if (sim::ShotsTaken(body) != shots) {
                // Stop the burst, or it would feed the window shots for ever.
                EdsSendCommand(frame->m_camera->m_cameraRef, kEdsCameraCommand_PressShutterButton, 0);
                FAIL() << "a burst goes on after mouse-up, click " << click;
            }
            // Settles the shot events before the next click.
            Settle();
        }
    }
}

// While `m_busy` is set, no press command is sent, and the label and state stay at OFF and 0.
TEST_F(ShutterButtonTest, ShotInProgressOrRefusedCommandChangesNothing)
{
    OpenShown("Canon EOS 5D Mark III");
    frame->m_busy = true;
    Mouse(wxEVT_MOTION);
    Mouse(wxEVT_LEFT_DOWN, true);
    Mouse(wxEVT_LEFT_UP);
    EXPECT_TRUE(Presses().empty());
    EXPECT_EQ(Button()->GetLabel(), "Shutter Release: OFF");
    EXPECT_EQ(frame->m_shutterState, 0);

    frame->m_busy = false;
    // Makes the hover's press command fail with a busy error. The label and `m_shutterState` must
    // then stay unchanged.
    sim::InjectFailure("EdsSendCommand", EDS_ERR_DEVICE_BUSY, 1, kEdsCameraCommand_PressShutterButton);
    Mouse(wxEVT_MOTION);
    EXPECT_EQ(Button()->GetLabel(), "Shutter Release: OFF");
    EXPECT_EQ(frame->m_shutterState, 0);
    // Releasing with 0 succeeds afterwards. `Shutter(2)` must return false because 2 is not a
    // state the button uses.
    EXPECT_TRUE(frame->Shutter(0));
    EXPECT_FALSE(frame->Shutter(2)) << "not a state";
}

// A press of the button that a camera left on its cable answers, with its
// name, as one pulled off (0xC1) tells the camera's going once, as its
// shutdown: in a box, or with Auto Reconnect on on stderr and the status
// line. A moment's trouble (the name still answers) keeps the connection.
TEST_F(ShutterButtonTest, APressThatFindsTheCameraGoneTellsItsGoingOnce)
{
    // Runs four combinations: Auto Reconnect off or on, times a camera that is gone or a one-off
    // disconnect error.
    for (bool autoReconnect : {false, true}) {
        for (bool gone : {true, false}) {
            SCOPED_TRACE(std::string(gone ? "left on its cable" : "a moment's trouble") +
                         (autoReconnect ? ", Auto Reconnect on" : ""));
            OpenShown("Canon EOS 5D Mark III");
            frame->m_autoReconnect = autoReconnect;
            if (gone) {
                simwindow::AnswerAsPulledOff();
            } else {
                sim::InjectFailure("EdsSendCommand", EDS_ERR_COMM_DISCONNECTED, 1, kEdsCameraCommand_PressShutterButton);
            }
            // Stderr is captured across both moves, so a second report of the loss would show up
            // in `printed`.
            testing::internal::CaptureStderr();
            Mouse(wxEVT_MOTION);
            Settle();
            // Moved over again: nothing more is said.
            Mouse(wxEVT_MOTION);
            Settle();
            const std::string printed = testing::internal::GetCapturedStderr();
            std::vector<wxString> boxes;
            for (const ShownBox& box : answers.boxes)
                boxes.push_back(box.message);
            const wxString going = "Camera shutdown: connection lost";
            if (gone) {
                // When the camera is gone, `m_camera` is cleared. The message appears as a box
                // only with Auto Reconnect off. With it on, the message goes to stderr prefixed
                // "Calvexa: " and to status field 0.
                EXPECT_EQ(frame->m_camera, nullptr);
                EXPECT_EQ(boxes, autoReconnect ? std::vector<wxString>() : std::vector<wxString>{going});
                EXPECT_EQ(printed, autoReconnect ? "Calvexa: " + going.utf8_string() + "\n" : std::string());
                EXPECT_EQ(frame->m_statusBar->GetStatusText(0),
                          autoReconnect ? "Not connected - " + going : wxString("Not connected"));
            } else {
                // A single failed command keeps the connection and reports nothing, and the second
                // move's press goes through.
                EXPECT_NE(frame->m_camera, nullptr);
                EXPECT_TRUE(boxes.empty());
                EXPECT_EQ(printed.find("Camera shutdown"), std::string::npos) << printed;
                EXPECT_EQ(Button()->GetLabel(), "Shutter Release: Half-Pressed") << "the second move pressed it";
            }
            // Releasing the button leaves each iteration's window in state 0 before the next
            // `OpenShown` closes it.
            sim::ClearFailures();
            if (frame->m_camera)
                frame->Shutter(0);
        }
    }
}

// Sets by hand a computer-timed bulb in progress. The left-down must send exactly one BulbEnd
// instead of a press, clear `m_bulbActive` and leave the button half-pressed at state 1.
TEST_F(ShutterButtonTest, PressDuringAComputerTimedBulbEndsIt)
{
    OpenShown("Canon EOS 7D");
    Mouse(wxEVT_MOTION);
    frame->m_busy = true;
    frame->m_camera->m_bulbActive = true;
    sim::ClearCallLog();
    Mouse(wxEVT_LEFT_DOWN, true);
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_BulbEnd), 1);
    EXPECT_FALSE(frame->m_camera->m_bulbActive);
    EXPECT_EQ(Button()->GetLabel(), "Shutter Release: Half-Pressed");
    EXPECT_EQ(frame->m_shutterState, 1);
    Mouse(wxEVT_LEFT_UP);
    // `m_busy` is cleared so that closing the window in TearDown is not held back.
    frame->m_busy = false;
}

TEST_F(ShutterButtonTest, BulbTimerShowsConsecutiveSecondsAndEndsATimedExposure)
{
    Open("Canon EOS 7D");
    // The count lives for the whole run: 0 starts it afresh.
    Bulb(0);
    const wxString before = StatusText();
    Bulb(1);
    EXPECT_EQ(StatusText(), "Bulb exposure: 1 secs");
    // A repeated 1 and then a jump to 3 leave the text at 1 secs, yet the test expects the next
    // tick, 4, to be shown.
    Bulb(1);
    Bulb(3);
    EXPECT_EQ(StatusText(), "Bulb exposure: 1 secs") << "out of sequence";
    Bulb(4);
    EXPECT_EQ(StatusText(), "Bulb exposure: 4 secs");
    // From 60 seconds on, the text switches to minutes and seconds, so the tick for 60 shows
    // 01:00.
    for (int secs = 5; secs <= 60; ++secs)
        Bulb(secs);
    EXPECT_EQ(StatusText(), "Bulb exposure: 01:00");
    EXPECT_NE(before, StatusText());

    // A 90 s exposure from the time-lapse scheduler.
    frame->m_bulbExposureSecs = 90;
    frame->m_camera->m_bulbActive = true;
    // The release is placed 60 s in the past, so at tick 90 the wall clock reads about 60 s. The
    // exposure must stay open, because the ending follows the computer's clock rather than the
    // tick count.
    frame->m_releaseTime = time(nullptr) - 60;
    Bulb(0);
    for (int secs = 1; secs <= 45; ++secs)
        Bulb(secs);
    EXPECT_EQ(StatusText(), "Bulb exp: 00:45 of 01:30");
    for (int secs = 46; secs <= 90; ++secs)
        Bulb(secs);
    EXPECT_EQ(StatusText(), "Bulb exp: 01:30 of 01:30");
    EXPECT_TRUE(frame->m_camera->m_bulbActive) << "the computer's clock has not reached 90 s";
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_BulbEnd), 0);
    // With the release 91 s back, tick 91 must send exactly one BulbEnd and clear `m_bulbActive`.
    frame->m_releaseTime = time(nullptr) - 91;
    Bulb(91);
    EXPECT_FALSE(frame->m_camera->m_bulbActive);
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_BulbEnd), 1);
}

}  // namespace
