// Focus, zoom and pointer controls of the live-view window, and focus
// stacking paced by its frames, against the simulated camera.
#include "liveview_fixture.h"

#include "liveview/focus_stacking_dlg.h"
#include "sdk/sim/sim_failures.h"
#include "sdk/sim/sim_focus.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <memory>

namespace {

class ControlsTest : public LiveViewWindowTest {
protected:
    // This opens the model, starts live view, then stops the timer so that only Tick() brings
    // frames. It takes one frame so that the view has a picture and a sensor size. Finally it
    // clears the call log, so later counts hold only the test's own calls.
    void Start(const std::string& model)
    {
        Open(model);
        StartLiveView();
        evf->m_timer.Stop();
        Settle();
        Tick();
        sim::ClearCallLog();
    }

    // Parameters of the lens-drive commands sent, in order.
    static std::vector<int64_t> LensCommands()
    {
        // Only EdsSendCommand records with at least three arguments and DriveLensEvf as the second
        // are kept, and their third argument is collected. The result is empty when no lens step
        // was sent.
        std::vector<int64_t> steps;
        for (const sim::CallRecord& record : sim::CallLog()) {
            if (record.call == "EdsSendCommand" && record.args.size() >= 3 &&
                record.args[1] == kEdsCameraCommand_DriveLensEvf)
                steps.push_back(record.args[2]);
        }
        return steps;
    }

    wxPoint ZoomPosition()
    {
        // The buffer starts at (-1, -1), so a read that leaves it unwritten cannot match any
        // position the tests expect.
        int32_t xy[2] = {-1, -1};
        EdsGetPropertyData(frame->m_camera->m_cameraRef, kEdsPropID_Evf_ZoomPosition, 0, sizeof xy, xy);
        return wxPoint(xy[0], xy[1]);
    }

    void Mouse(wxWindow* view, wxEventType type, int x, int y, bool leftDown = false)
    {
        // The event is handed straight to the view's handler, with no event loop involved.
        // leftDown marks the button as held, which a drag's motion events need.
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(view);
        event.SetLeftDown(leftDown);
        view->GetEventHandler()->ProcessEvent(event);
    }

    void Wheel(wxWindow* view, int rotation)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        // At a delta of 120, a rotation of -240 is two notches toward near and 12 * 120 is twelve
        // notches.
        event.m_wheelDelta = 120;
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(ControlsTest, WheelWithGtkDeltaDrivesTheLens)
{
    Start("Canon EOS 5D Mark III");
    // Two notches toward near send two separate Near1 commands.
    Wheel(evf->m_evfBitmap, -240);
    EXPECT_EQ(LensCommands(), (std::vector<int64_t>{Near1, Near1}));
    sim::ClearCallLog();
    Wheel(evf->m_navigatorBitmap, 12 * 120);
    Wheel(evf->m_evfHistogramBitmap, 5 * 120);
    // Twelve notches on the navigator and five on the histogram together are expected to send just
    // one Far3.
    EXPECT_EQ(LensCommands(), (std::vector<int64_t>{Far3}));
    // The simulated lens starts at 500. Each Near1 takes it back by 1 and the Far3 moves it
    // forward by 25, so it ends at 523.
    EXPECT_EQ(sim::LensPosition(body), 500 - 2 + 25);
}

TEST_F(ControlsTest, ButtonsDriveOnceEach)
{
    Start("Canon EOS 5D Mark III");
    // Each button sends exactly one command, and the commands come in the order the buttons were
    // pressed.
    for (int id : {ID_EVF_NEAR3, ID_EVF_NEAR2, ID_EVF_NEAR1, ID_EVF_FAR1, ID_EVF_FAR2, ID_EVF_FAR3})
        Command(wxEVT_BUTTON, id);
    EXPECT_EQ(LensCommands(), (std::vector<int64_t>{Near3, Near2, Near1, Far1, Far2, Far3}));
}

TEST_F(ControlsTest, ClickCentresTheZoomedArea)
{
    Start("Canon EOS 5D Mark III");
    // The simulator's frame fills a 300 x 200 view, so each view pixel spans 5760 / 300 = 19.2
    // sensor units.
    ASSERT_EQ(evf->m_evfBitmap->m_bitmap->GetSize(), wxSize(300, 200));
    Mouse(evf->m_evfBitmap, wxEVT_LEFT_DOWN, 150, 100);
    Mouse(evf->m_evfBitmap, wxEVT_LEFT_UP, 150, 100);
    // 5760 x 3840 sensor: the point (2880, 1920) less a tenth each way.
    EXPECT_EQ(ZoomPosition(), wxPoint(2304, 1536));
    // Releasing the button must also release any mouse capture that the press took.
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    CEvfDialog::ms_evfMirror = true;
    Mouse(evf->m_evfBitmap, wxEVT_LEFT_DOWN, 2, 100);
    Mouse(evf->m_evfBitmap, wxEVT_LEFT_UP, 2, 100);
    // Mirrored, x = 2 lands near the right edge at 298 * 19.2 ≈ 5722. Less 576 that gives 5146,
    // which is beyond 5760 - 1152 = 4608, so the area stops flush with the right edge.
    EXPECT_EQ(ZoomPosition(), wxPoint(5760 - 1152, 1536));
}

TEST_F(ControlsTest, BeforeTheFirstFrameOrInAnEmptyViewClicksAreIgnored)
{
    Open("Canon EOS 5D Mark III");
    // The timer stops before any event loop runs, so no tick can bring the
    // first frame before the clicks.
    wxCommandEvent liveView(wxEVT_MENU, ID_MENU_LIVE_VIEW);
    frame->GetEventHandler()->ProcessEvent(liveView);
    evf->m_timer.Stop();
    Settle();
    sim::ClearCallLog();
    // A sensor width of 0 shows that no frame has come yet, so the clicks that follow must not set
    // a zoom position.
    ASSERT_EQ(evf->m_sensorWidth, 0);
    Mouse(evf->m_navigatorBitmap, wxEVT_LEFT_DOWN, 50, 50);
    Mouse(evf->m_navigatorBitmap, wxEVT_LEFT_UP, 50, 50);
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_Evf_ZoomPosition), 0);

    Tick();
    // After one frame the sensor size is known, but a zero-size navigator still ignores the press
    // and takes no mouse capture.
    evf->m_navigatorBitmap->SetSize(0, 0);
    Mouse(evf->m_navigatorBitmap, wxEVT_LEFT_DOWN, 0, 0);
    EXPECT_EQ(sim::CountCalls("EdsSetPropertyData", kEdsPropID_Evf_ZoomPosition), 0);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

// On each body the area starts at (1000, 1000) with zoom 5. Dragging from (100, 100) to (60, 90)
// moves the pointer 40 left and 10 up, and the area moves 40 and 10 the other way. The body whose
// name contains 450D doubles that movement to 80 and 20.
TEST_F(ControlsTest, DragWhileZoomedMovesTheAreaTwiceAsFarOnA450D)
{
    for (const char* model : {"Canon EOS 5D Mark III", "Canon EOS 450D"}) {
        Start(model);
        const int32_t start[2] = {1000, 1000};
        EdsSetPropertyData(frame->m_camera->m_cameraRef, kEdsPropID_Evf_ZoomPosition, 0, sizeof start, start);
        sim::SetPropertyValue(body, kEdsPropID_Evf_Zoom, 5, false);
        // The tick reads the zoom from the new frame, which is what sets m_zoomed.
        Tick();
        ASSERT_TRUE(evf->m_zoomed) << model;
        Mouse(evf->m_evfBitmap, wxEVT_LEFT_DOWN, 100, 100);
        // A press while zoomed does not move the area.
        EXPECT_EQ(ZoomPosition(), wxPoint(1000, 1000)) << model;
        Mouse(evf->m_evfBitmap, wxEVT_MOTION, 60, 90, true);
        const int factor = std::string(model).find("450D") != std::string::npos ? 2 : 1;
        EXPECT_EQ(ZoomPosition(), wxPoint(1000 + 40 * factor, 1000 + 10 * factor)) << model;
        // Far beyond the frame: clamped at 0.
        Mouse(evf->m_evfBitmap, wxEVT_MOTION, 5000, 5000, true);
        EXPECT_EQ(ZoomPosition(), wxPoint(0, 0)) << model;
        Mouse(evf->m_evfBitmap, wxEVT_LEFT_UP, 5000, 5000);
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }
}

// With AF mode 2 set in the simulator, checking the zoom box asks one question. Answering yes
// switches the AF mode to 1 and unchecks the box, leaving zoom at 1. On the second check the mode
// is already 1, so no further question is asked and zoom becomes 5.
TEST_F(ControlsTest, ZoomBoxAsksAboutFaceDetection)
{
    Start("Canon EOS 5D Mark III");
    sim::SetPropertyValue(body, kEdsPropID_Evf_AFMode, 2, false);
    recorder.answer = wxID_YES;
    evf->m_zoomCheckBox->SetValue(true);
    Command(wxEVT_CHECKBOX, ID_EVF_ZOOM_CHECKBOX, 1);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_FALSE(evf->m_zoomCheckBox->IsChecked());
    EXPECT_FALSE(evf->m_zoomed);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_AFMode), 1u);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_Zoom), 1u);

    evf->m_zoomCheckBox->SetValue(true);
    Command(wxEVT_CHECKBOX, ID_EVF_ZOOM_CHECKBOX, 1);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_Zoom), 5u);
}

TEST_F(ControlsTest, DoubleClickOutsideThePictureChangesNothing)
{
    Start("Canon EOS 5D Mark III");
    // The point (400, 300) lies outside the 300 x 200 picture, so the double click leaves the zoom
    // box unchecked.
    Mouse(evf->m_evfBitmap, wxEVT_LEFT_DCLICK, 400, 300);
    EXPECT_FALSE(evf->m_zoomCheckBox->IsChecked());
    Mouse(evf->m_evfBitmap, wxEVT_LEFT_DCLICK, 100, 100);
    EXPECT_TRUE(evf->m_zoomCheckBox->IsChecked());
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_Zoom), 5u);
}

// The screen command leaves the output device as it was on the first body, and on the second it
// flips the lowest bit. The continuous-AF command toggles property 0x01000433 from 1 to 0 and back
// on the third body.
TEST_F(ControlsTest, CameraScreenAndContinuousAfOnlyOnTheirBodies)
{
    Start("Canon EOS 40D");
    const uint32_t before = sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice);
    Command(wxEVT_MENU, ID_EVF_LCD);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice), before);

    Start("Canon EOS 5D Mark III");
    const uint32_t device = sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice);
    Command(wxEVT_MENU, ID_EVF_LCD);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_OutputDevice), device ^ 1u);

    Start("Canon EOS 70D");
    Command(wxEVT_MENU, ID_EVF_CONTINUOUS_AF);
    EXPECT_EQ(sim::PropertyValue(body, 0x01000433), 1u);
    Command(wxEVT_MENU, ID_EVF_CONTINUOUS_AF);
    EXPECT_EQ(sim::PropertyValue(body, 0x01000433), 0u);
}

// On the first body the camera-AF command takes one preview shot instead and records no AF start
// time, which stays 0. On the second body live-view AF records a start time and sets AF mode 1
// without taking a shot.
TEST_F(ControlsTest, CameraAfFallsBackToAPreviewShot)
{
    // The 450D has no live-view autofocus command.
    Start("Canon EOS 450D");
    Command(wxEVT_MENU, ID_EVF_CAMERA_AF);
    Settle();
    EXPECT_EQ(sim::ShotsTaken(body), 1);
    EXPECT_EQ(evf->m_evfAfStartTime, 0);

    Start("Canon EOS 5D Mark III");
    Command(wxEVT_MENU, ID_EVF_LIVE_VIEW_AF);
    EXPECT_NE(evf->m_evfAfStartTime, 0);
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_Evf_AFMode), 1u);
    EXPECT_EQ(sim::ShotsTaken(body), 0);
}

class FocusStackingWindowTest : public ControlsTest {
protected:
    // The dialog as the menu command makes it, shown without its modal loop.
    void OpenDialog(int shots, int stepIndex)
    {
        // The dialog and the window point at each other, which is why every test clears the
        // window's pointer before destroying the dialog.
        dialog = std::make_unique<FocusStackingDialog>();
        dialog->m_liveViewWindow = evf;
        dialog->m_numShots = shots;
        dialog->m_steps = stepIndex;
        dialog->Create(evf, ID_FOCUS_STACKING_DIALOG, "Focus Stacking", wxDefaultPosition, wxSize(400, 300),
                       wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
        evf->m_focusStackingDialog = dialog.get();
        dialog->Show();
    }

    // The window's pointer is cleared first so it never refers to a destroyed dialog. wxWidgets
    // deletes a destroyed top-level window itself, so release() stops the unique_ptr from deleting
    // it a second time.
    void TearDown() override
    {
        if (evf)
            evf->m_focusStackingDialog = nullptr;
        if (dialog)
            dialog->Destroy();
        dialog.release();
        ControlsTest::TearDown();
    }

    void Click(int id)
    {
        // ASSERT_NE inside a void helper only returns from Click, so a missing button fails the
        // test without sending the click.
        wxWindow* button = dialog->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    std::string Status() const { return dialog->m_statusText->GetLabel().ToStdString(); }

    std::unique_ptr<FocusStackingDialog> dialog;
};

// The first shot is taken on Start. Each later shot needs Settle(), so the previous shot's work
// finishes, and then five frames. After four frames no new lens step has been sent, and the fifth
// frame sends exactly one. For n shots that makes n - 1 steps in total.
TEST_F(FocusStackingWindowTest, SeriesStepsOnTheFifthFrameAfterEachShot)
{
    for (int n : {2, 10}) {
        Start("Canon EOS 5D Mark III");
        OpenDialog(n, 0);
        Click(ID_FOCUS_STACKING_START);
        EXPECT_EQ(Status(), wxString::Format("Taking shot 1 of %d", n));
        for (int shot = 2; shot <= n; ++shot) {
            Settle();
            for (int frame = 1; frame <= 4; ++frame)
                Tick();
            EXPECT_EQ(LensCommands().size(), static_cast<size_t>(shot - 2)) << "shot " << shot;
            Tick();
            EXPECT_EQ(LensCommands().size(), static_cast<size_t>(shot - 1)) << "shot " << shot;
        }
        Settle();
        Tick();
        EXPECT_EQ(Status(), "Finished");
        EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
        std::vector<int> expected;
        for (int i = 0; i < n; ++i)
            expected.push_back(std::min(1000, 500 + 25 * i));
        EXPECT_EQ(sim::LensAtShots(body), expected) << "n = " << n;
        // The dialog is torn down in the same order as in TearDown before the next model starts
        // over.
        evf->m_focusStackingDialog = nullptr;
        dialog->Destroy();
        dialog.release();
        Settle();
    }
}

TEST_F(FocusStackingWindowTest, RefusedReleaseAbortsTheSeries)
{
    Start("Canon EOS 5D Mark III");
    OpenDialog(5, 3);
    // Marking the camera as downloading makes the first release refused, so the series ends at
    // shot 1 and the button reads Start again.
    frame->m_camera->Downloading(true);
    Click(ID_FOCUS_STACKING_START);
    EXPECT_EQ(Status(), "Release failed at shot 1 of 5");
    EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
    frame->m_camera->Downloading(false);
    // Twelve frames after the refusal must send no lens step and take no shot, since the stopped
    // series must not keep stepping on frames.
    for (int frame = 0; frame < 12; ++frame)
        Tick();
    EXPECT_TRUE(LensCommands().empty());
    EXPECT_EQ(sim::ShotsTaken(body), 0);
}

TEST_F(FocusStackingWindowTest, ShotTheCameraDidNotSaveEndsTheStack)
{
    // The third press is taken but ends without a picture: a capture error,
    // or a download that keeps failing.
    const struct {
        const char* name;
        const char* call;
        EdsError error;
        int64_t arg;
        // skip is how many matching calls pass before the failure is injected, and times is how
        // often it fires; -1 in the second row is the download that keeps failing.
        int skip;  // the half press before the full one
        int times;
        const char* status;
    } rows[] = {
        {"capture error", "EdsSendCommand", EDS_ERR_TAKE_PICTURE_AF_NG, kEdsCameraCommand_PressShutterButton, 1, 1,
         "Release failed at shot 3 of 6: AF unable to lock"},
        {"lost picture", "EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1, 0, -1, "Download failed at shot 3 of 6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Start("Canon EOS 5D Mark III");
        OpenDialog(6, 3);
        Click(ID_FOCUS_STACKING_START);
        // Shots 2 and 3 each get Settle() and five frames. The failure is armed just before shot
        // 3's frames, so it hits the third press or its download.
        for (int shot = 2; shot <= 3; ++shot) {
            Settle();
            if (shot == 3)
                sim::InjectFailureAfter(row.call, row.error, row.skip, row.times, row.arg);
            for (int frame = 1; frame <= 5; ++frame)
                Tick();
        }
        // Until Settle() lets shot 3's result arrive, the status still reports that shot as in
        // progress.
        EXPECT_EQ(Status(), "Taking shot 3 of 6");
        Settle();
        sim::ClearFailures();
        EXPECT_EQ(Status(), row.status);
        // The status bar in the main window carries the same message as the dialog.
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0).ToStdString(), row.status);
        EXPECT_EQ(dialog->m_startButton->GetLabel().ToStdString(), "Start");
        const size_t steps = LensCommands().size();
        // A series ended by a failure must not resume on later frames, so the number of lens steps
        // stays where it was.
        for (int frame = 0; frame < 12; ++frame)
            Tick();
        Settle();
        EXPECT_EQ(LensCommands().size(), steps);
        EXPECT_EQ(Status(), row.status);
        evf->m_focusStackingDialog = nullptr;
        dialog->Destroy();
        dialog.release();
        Settle();
    }
}

TEST_F(FocusStackingWindowTest, CameraGoneEndsTheStack)
{
    Start("Canon EOS 5D Mark III");
    OpenDialog(8, 3);
    Click(ID_FOCUS_STACKING_START);
    Settle();
    for (int frame = 1; frame <= 5; ++frame)
        Tick();
    EXPECT_EQ(Status(), "Taking shot 2 of 8");
    // Detaching the camera during shot 2 ends the series with the shot number, and the dialog
    // reads ready to start again.
    sim::DetachCamera(body);
    Settle();
    EXPECT_EQ(Status(), "Camera disconnected at shot 2 of 8");
    EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
    EXPECT_FALSE(dialog->m_sequence->Running());
}

// The camera gone with the dialog open and no series running: Start fires
// nothing and says why, rather than looking like a button that is broken.
TEST_F(FocusStackingWindowTest, StartWithTheCameraGoneSaysNoCameraIsConnected)
{
    Start("Canon EOS 5D Mark III");
    OpenDialog(5, 3);
    sim::DetachCamera(body);
    Settle();
    ASSERT_EQ(frame->m_camera, nullptr);
    EXPECT_EQ(Status(), "");
    Click(ID_FOCUS_STACKING_START);
    EXPECT_EQ(Status(), "No camera is connected: the sequence cannot start");
    EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
    EXPECT_FALSE(dialog->m_sequence->Running());
    EXPECT_TRUE(LensCommands().empty());
}

// The camera goes while the third shot's picture downloads, unplugged
// between two tries of the download or left attached but answering as one
// pulled off its cable: the stack says how far it came, with Auto Reconnect
// on as with it off.
TEST_F(FocusStackingWindowTest, CameraGoneDuringAShotsDownloadSaysHowFarTheStackCame)
{
    const struct {
        bool unplugged;
        bool autoReconnect;
    } rows[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.unplugged ? "unplugged" : "left attached") +
                     (row.autoReconnect ? ", Auto Reconnect on" : ""));
        Start("Canon EOS 5D Mark III");
        frame->m_autoReconnect = row.autoReconnect;
        OpenDialog(6, 3);
        Click(ID_FOCUS_STACKING_START);
        for (int shot = 2; shot <= 3; ++shot) {
            Settle();
            for (int frame = 1; frame <= 5; ++frame)
                Tick();
        }
        ASSERT_EQ(Status(), "Taking shot 3 of 6");
        // This covers two ways of losing the camera. In one it is unplugged between two tries of
        // the download. In the other, both the download and the property-size query fail as
        // disconnected on every call.
        if (row.unplugged) {
            simwindow::UnplugDuringTheNextDownload(frame->m_camera, body);
        } else {
            sim::InjectFailure("EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1);
            sim::InjectFailure("EdsGetPropertySize", EDS_ERR_COMM_DISCONNECTED, -1);
        }
        Settle();
        sim::ClearFailures();
        // Both ways, and with either Auto Reconnect setting, the camera is dropped and the status
        // names shot 3.
        EXPECT_EQ(frame->m_camera, nullptr);
        EXPECT_EQ(Status(), "Camera disconnected at shot 3 of 6");
        EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
        EXPECT_FALSE(dialog->m_sequence->Running());
        evf->m_focusStackingDialog = nullptr;
        dialog->Destroy();
        dialog.release();
        Settle();
    }
}

// The camera unplugged while a shot downloads, then connected again (as
// Auto Reconnect does while the dialog is up): live view ended with it, and
// Start brings it back, so the frames that take the stack on from shot to
// shot come and the series runs to its end.
TEST_F(FocusStackingWindowTest, StartAgainAfterTheCameraCameBackRunsToTheEnd)
{
    Start("Canon EOS 5D Mark III");
    OpenDialog(6, 3);
    Click(ID_FOCUS_STACKING_START);
    // Waiting for the release workers makes shot 1 count as taken before the camera goes, so the
    // status names shot 1.
    frame->m_camera->WaitForReleaseWorkers();
    sim::DetachCamera(body);
    Settle();
    EXPECT_EQ(Status(), "Camera disconnected at shot 1 of 6");
    ASSERT_FALSE(evf->LiveViewRunning());

    body = sim::AttachCamera("Canon EOS 5D Mark III");
    wxCommandEvent connect;
    // Connecting again through the menu handler, with an empty event, gives frame->m_camera a new
    // camera on the newly attached body.
    frame->OnMenuConnectClick(connect);
    Settle();
    ASSERT_NE(frame->m_camera, nullptr);
    Click(ID_FOCUS_STACKING_START);
    // Start on the dialog restarts live view and shows the window again, since live view ended
    // when the camera went.
    EXPECT_TRUE(evf->LiveViewRunning());
    EXPECT_TRUE(evf->IsShown());
    // The test gives the frames.
    evf->m_timer.Stop();
    EXPECT_EQ(Status(), "Taking shot 1 of 6");
    for (int shot = 2; shot <= 6; ++shot) {
        Settle();
        for (int frame = 1; frame <= 5; ++frame)
            Tick();
        EXPECT_EQ(Status(), wxString::Format("Taking shot %d of 6", shot));
    }
    Settle();
    Tick();
    EXPECT_EQ(Status(), "Finished");
    EXPECT_EQ(dialog->m_startButton->GetLabel(), "Start");
    EXPECT_EQ(sim::ShotsTaken(body), 6);
    // Six shots need five lens steps, because no step follows the last shot.
    EXPECT_EQ(LensCommands().size(), 5u);
}

TEST_F(FocusStackingWindowTest, DialogFocusButtonSendsOneCommand)
{
    Start("Canon EOS 5D Mark III");
    OpenDialog(5, 3);
    Click(ID_EVF_NEAR2);
    // The dialog's focus button sends exactly one command, like the window's own buttons do.
    EXPECT_EQ(LensCommands(), (std::vector<int64_t>{Near2}));
}

TEST_F(FocusStackingWindowTest, CloseStoresTheValuesAndAsksDuringASeries)
{
    Start("Canon EOS 5D Mark III");
    OpenDialog(4, 2);
    dialog->m_shotsSpinCtrl->SetValue(7);
    Click(ID_FOCUS_STACKING_START);
    Settle();
    recorder.answer = wxID_NO;
    // Closing during a series asks first, with the dialog as the message's parent. Answering no
    // keeps the dialog open.
    Click(ID_FOCUS_STACKING_CLOSE);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.parents, (std::vector<wxWindow*>{dialog.get()}));
    EXPECT_TRUE(dialog->IsShown());
    recorder.answer = wxID_YES;
    dialog->m_stepChoice->SetSelection(5);
    Click(ID_FOCUS_STACKING_CLOSE);
    EXPECT_EQ(recorder.messages.size(), 2u);
    // Answering yes closes it, and the spin control's 7 and the choice's 5 are stored back into
    // m_numShots and m_steps.
    EXPECT_EQ(dialog->m_numShots, 7);
    EXPECT_EQ(dialog->m_steps, 5);
}

}  // namespace
