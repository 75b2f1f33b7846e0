// Connection and reconnection after start-up: the camera going away, stale
// and early shutdown events, the Connect / Disconnect command, Auto
// Reconnect, the main timer's duties and the Live View command.
#include "startup_fixture.h"

#include "camera/camera_events.h"
#include "liveview/evf_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

namespace {

// The session number travels in the extra long and the reason in the int. The window compares the
// session with m_cameraSession, so an event for another session is ignored.
wxCommandEvent ShutdownEvent(long session, int reason = 0)
{
    wxCommandEvent event(WM_CAMERA_SHUTDOWN, 0);
    event.SetInt(reason);
    event.SetExtraLong(session);
    return event;
}

}  // namespace

// Detaching the body makes the simulated camera send its own shutdown. Settle lets the box be
// recorded, and the box must appear only once.
TEST_F(StartupTest, CameraSwitchedOffIsReportedOnceAndDisconnects)
{
    sim::CameraId body = sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    ASSERT_NE(frame->m_camera, nullptr);
    sim::DetachCamera(body);
    ASSERT_TRUE(PumpUntil([this] { return frame->m_camera == nullptr; }));
    Settle();
    EXPECT_EQ(recorder.boxes, std::vector<wxString>{"Camera shutdown: connection lost"});
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Not connected");
}

// What the window shows of a camera: title, status line, the button lines,
// the choices and the controls that only a camera brings.
struct WindowState {
    wxString title;
    wxString status;
    wxString shutterLine;
    wxString aeLockLine;
    bool mirrorLineShown = true;
    bool shutterButtonShown = true;
    // -1 marks a state not yet measured; StateOf sets 0 before counting.
    int choicesFilled = -1;
    int choicesEnabled = -1;
};

WindowState StateOf(CalvexaWin* frame)
{
    WindowState s;
    s.title = frame->GetTitle();
    s.status = frame->m_statusBar->GetStatusText(0);
    s.shutterLine = frame->m_statusText->GetLabel();
    s.aeLockLine = frame->m_aeLockButtonText->GetLabel();
    s.mirrorLineShown = frame->m_mirrorLockupStatusText->IsShown();
    s.shutterButtonShown = frame->m_shutterReleaseButton->IsShown();
    s.choicesFilled = 0;
    s.choicesEnabled = 0;
    for (wxChoice* choice : {frame->m_exposureModeChoice, frame->m_tvChoice, frame->m_avChoice,
                             frame->m_isoChoice, frame->m_exposureCompChoice,
                             frame->m_flashExpCompChoice, frame->m_sizeQualityChoice,
                             frame->m_whiteBalanceChoice, frame->m_colorTempChoice,
                             frame->m_meteringModeChoice, frame->m_driveModeChoice,
                             frame->m_afModeChoice, frame->m_pictureStyleChoice}) {
        // A bool added to an int counts 1 for each choice with items and each enabled choice.
        s.choicesFilled += choice->GetCount() > 0;
        s.choicesEnabled += choice->IsEnabled();
    }
    return s;
}

void ExpectPlainNotConnected(const WindowState& s)
{
    EXPECT_EQ(s.title, "Calvexa for Mac - Not connected");
    EXPECT_EQ(s.status, "Not connected");
    EXPECT_EQ(s.shutterLine, "Shutter release:");
    EXPECT_EQ(s.aeLockLine, "AE lock button:");
    EXPECT_FALSE(s.mirrorLineShown);
    EXPECT_FALSE(s.shutterButtonShown);
    EXPECT_EQ(s.choicesFilled, 0);
    EXPECT_EQ(s.choicesEnabled, 0);
}

TEST_F(StartupTest, CameraShutdownShowsThePlainNotConnectedWindowBeforeItsBox)
{
    sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    ASSERT_NE(frame->m_camera, nullptr);
    // A camera's state on screen: filled choices, its button lines, the
    // press-and-hold button, the mirror lock-up line and a bulb exposure's time.
    const WindowState connected = StateOf(frame);
    EXPECT_GT(connected.choicesFilled, 5);
    EXPECT_TRUE(connected.shutterButtonShown);
    // Puts lines on the window that only a connected camera shows, so the test proves that the
    // shutdown clears them.
    frame->m_mirrorLockupStatusText->SetLabel("Mirror lockup status: Enable");
    frame->m_mirrorLockupStatusText->Show(true);
    frame->m_statusText->SetLabel("Bulb exposure: 2 secs");

    std::vector<WindowState> behindBox;
    // Takes the window's state at the moment the box appears, which shows the window is reset
    // before the box, not after it.
    recorder.onBox = [&](const wxString&) { behindBox.push_back(StateOf(frame)); };
    wxCommandEvent event = ShutdownEvent(frame->m_cameraSession, 0);
    frame->ProcessWindowEvent(event);
    recorder.onBox = nullptr;
    ASSERT_EQ(recorder.boxes, std::vector<wxString>{"Camera shutdown: connection lost"});
    ASSERT_EQ(behindBox.size(), 1u);
    {
        SCOPED_TRACE("while the box is up");
        ExpectPlainNotConnected(behindBox[0]);
    }
    Settle();
    {
        SCOPED_TRACE("after the box");
        ExpectPlainNotConnected(StateOf(frame));
    }

    // Disconnecting by the menu leaves the same window.
    wxCommandEvent connect(wxEVT_MENU, ID_MENU_CONNECT);
    // The same command alternates: with no camera it connects, with one it disconnects.
    frame->ProcessWindowEvent(connect);
    ASSERT_NE(frame->m_camera, nullptr);
    frame->ProcessWindowEvent(connect);
    ASSERT_EQ(frame->m_camera, nullptr);
    SCOPED_TRACE("disconnected by the menu");
    ExpectPlainNotConnected(StateOf(frame));
}

TEST_F(StartupTest, ConnectWithNoCameraAttachedSaysNoCameraFound)
{
    Start();
    ASSERT_EQ(frame->m_camera, nullptr);
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Not connected");
    wxCommandEvent connect(wxEVT_MENU, ID_MENU_CONNECT);
    frame->ProcessWindowEvent(connect);
    EXPECT_EQ(frame->m_camera, nullptr);
    // Without a camera, the status line says so and no box is shown.
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "No camera found");
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
    EXPECT_TRUE(recorder.boxes.empty());

    // With a camera attached the same command connects it.
    sim::AttachCamera("Canon EOS 7D");
    frame->ProcessWindowEvent(connect);
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Connected to Canon EOS 7D");
}

TEST_F(StartupTest, ShutdownReasonsAndAutoReconnectSilence)
{
    struct Case {
        int reason;
        bool autoReconnect;
        std::vector<wxString> boxes;
    };
    // Reasons 137 and 138 have their own text; 0 is a lost connection. With Auto Reconnect on, the
    // shutdown is silent.
    const Case cases[] = {
        {137, false, {"Camera shutdown: CF card door opened"}},
        {138, false, {"Camera shutdown: dial changed"}},
        {0, false, {"Camera shutdown: connection lost"}},
        {0, true, {}},
    };
    sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("reason %d, auto-reconnect %d", c.reason, c.autoReconnect));
        // The previous case left the window disconnected, so each case first connects again.
        if (!frame->m_camera) {
            wxCommandEvent connect(wxEVT_MENU, ID_MENU_CONNECT);
            frame->ProcessWindowEvent(connect);
        }
        ASSERT_NE(frame->m_camera, nullptr);
        frame->m_autoReconnect = c.autoReconnect;
        recorder.boxes.clear();
        wxCommandEvent event = ShutdownEvent(frame->m_cameraSession, c.reason);
        frame->ProcessWindowEvent(event);
        EXPECT_EQ(frame->m_camera, nullptr);
        EXPECT_EQ(recorder.boxes, c.boxes);
        EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
        // Turned off so the next case and the teardown do not reconnect.
        frame->m_autoReconnect = false;
    }
}

TEST_F(StartupTest, ShutdownEventOfAnEarlierSessionChangesNothing)
{
    sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    CCamera* camera = frame->m_camera;
    ASSERT_NE(camera, nullptr);
    const wxString title = frame->GetTitle();
    // One below the current session counts as an earlier session.
    wxCommandEvent stale = ShutdownEvent(frame->m_cameraSession - 1);
    frame->ProcessWindowEvent(stale);
    EXPECT_EQ(frame->m_camera, camera);
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_TRUE(recorder.boxes.empty());

    // Disconnected and connected again: the first session's event is stale.
    const long firstSession = frame->m_cameraSession;
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_CONNECT);
    frame->ProcessWindowEvent(menu);
    ASSERT_EQ(frame->m_camera, nullptr);
    frame->ProcessWindowEvent(menu);
    ASSERT_NE(frame->m_camera, nullptr);
    // Each connection gets a new session number, so the first one's event no longer matches.
    wxCommandEvent late = ShutdownEvent(firstSession);
    frame->ProcessWindowEvent(late);
    EXPECT_NE(frame->m_camera, nullptr);
    EXPECT_TRUE(recorder.boxes.empty());
}

// Shutdown events that arrive while Connect waits in the camera selection:
// an earlier session's changes nothing; the new session's is acted on once
// Connect has finished with the camera.
TEST_F(StartupTest, ShutdownDuringConnectWaitsForIt)
{
    struct Case {
        const char* name;
        // Added to m_cameraSession as it stands during the dialog.
        long sessionOffset;  // from the session of the attempt
        bool connectedAfter;
        size_t boxes;
    };
    const Case cases[] = {
        {"earlier session", -1, true, 0},
        {"this attempt's session", 0, false, 1},
    };
    sim::AttachCamera("Canon EOS 7D");
    sim::AttachCamera("Canon EOS 40D");
    // Two bodies make Connect show a selection dialog; OK takes the first.
    recorder.onDialog = [](wxDialog*) { return wxID_OK; };  // the first camera, selected at the start
    Start();
    ASSERT_NE(frame->m_camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxCommandEvent disconnect(wxEVT_MENU, ID_MENU_CONNECT);
        frame->ProcessWindowEvent(disconnect);
        ASSERT_EQ(frame->m_camera, nullptr);
        recorder.boxes.clear();
        CCamera* cameraDuringDialog = nullptr;
        bool connecting = false;
        recorder.onDialog = [&](wxDialog*) {
            cameraDuringDialog = frame->m_camera;
            connecting = frame->m_connecting;
            // Sent from inside the dialog, while Connect still holds the camera.
            wxCommandEvent event = ShutdownEvent(frame->m_cameraSession + c.sessionOffset);
            frame->ProcessWindowEvent(event);
            // Still the camera that Connect is using.
            EXPECT_EQ(frame->m_camera, cameraDuringDialog);
            return wxID_OK;
        };
        wxCommandEvent connect(wxEVT_MENU, ID_MENU_CONNECT);
        frame->ProcessWindowEvent(connect);
        EXPECT_TRUE(connecting);
        EXPECT_NE(cameraDuringDialog, nullptr);
        EXPECT_EQ(frame->m_camera != nullptr, c.connectedAfter);
        EXPECT_EQ(recorder.boxes.size(), c.boxes);
        // The connecting flag is cleared whether the attempt ends connected or not.
        EXPECT_FALSE(frame->m_connecting);
    }
}

TEST_F(StartupTest, ConnectMenuDisconnectsAndConnectsAgain)
{
    sim::CameraId body = sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    wxMenuBar* menuBar = frame->GetMenuBar();
    auto label = [&] {
        // Refreshes the menu's update handlers, then reads the label the handler sets for the
        // item.
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxUpdateUIEvent update(ID_MENU_CONNECT);
        frame->ProcessWindowEvent(update);
        return update.GetText();
    };
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(label(), "Disconnect from Camera");

    // Live view ends on the camera before the session does.
    wxCommandEvent liveView(wxEVT_MENU, ID_MENU_LIVE_VIEW);
    frame->ProcessWindowEvent(liveView);
    ASSERT_TRUE(frame->m_evfDialog->m_evfShown);
    Settle();
    sim::ClearCallLog();
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_CONNECT);
    frame->ProcessWindowEvent(menu);
    EXPECT_EQ(frame->m_camera, nullptr);
    EXPECT_FALSE(frame->m_evfDialog->m_evfShown);
    EXPECT_FALSE(frame->m_evfDialog->IsShown());
    EXPECT_FALSE(sim::SessionOpen(body));
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac - Not connected");
    EXPECT_EQ(label(), "Connect to Camera");
    // Disconnecting closes the session but leaves the SDK running.
    EXPECT_EQ(sim::CountCalls("EdsTerminateSDK"), 0);

    // Connecting from the menu starts the SDK afresh.
    sim::ClearCallLog();
    frame->ProcessWindowEvent(menu);
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_TRUE(sim::SessionOpen(body));
    const std::vector<sim::CallRecord> log = sim::CallLog();
    ASSERT_GE(log.size(), 2u);
    // The SDK is ended and started again as the first two calls of a connect.
    EXPECT_EQ(log[0].call, "EdsTerminateSDK");
    EXPECT_EQ(log[1].call, "EdsInitializeSDK");
    EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to Canon EOS 5D Mark III"));
}

TEST_F(StartupTest, DisconnectIsRefusedDuringAShot)
{
    sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    ASSERT_NE(frame->m_camera, nullptr);
    // With a shot under way, the command must leave the camera connected.
    frame->m_busy = true;
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_CONNECT);
    frame->ProcessWindowEvent(menu);
    EXPECT_NE(frame->m_camera, nullptr);
    // Cleared so the teardown can disconnect.
    frame->m_busy = false;
}

TEST_F(StartupTest, AutoReconnectFromTheTimerAndItsMenuItem)
{
    Start();
    // Stopped so that only the ticks made here run.
    frame->m_timer.Stop();
    ASSERT_EQ(frame->m_camera, nullptr);
    wxCommandEvent toggle(wxEVT_MENU, ID_MENU_AUTO_RECONNECT);
    frame->ProcessWindowEvent(toggle);
    EXPECT_TRUE(frame->m_autoReconnect);
    wxUpdateUIEvent update(ID_MENU_AUTO_RECONNECT);
    frame->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetChecked());

    // The camera comes back: the next tick connects.
    sim::AttachCamera("Canon EOS 5D Mark III");
    wxTimerEvent tick(frame->m_timer);
    // With Auto Reconnect on and a camera attached, one tick is enough to connect.
    frame->ProcessWindowEvent(tick);
    EXPECT_NE(frame->m_camera, nullptr);

    frame->ProcessWindowEvent(toggle);
    EXPECT_FALSE(frame->m_autoReconnect);
}

// The camera selection runs an event loop inside a reconnecting tick; the
// ticks that arrive meanwhile are skipped whole.
TEST_F(StartupTest, TickDuringATickIsSkipped)
{
    Start();
    frame->m_timer.Stop();
    frame->m_autoReconnect = true;
    sim::AttachCamera("Canon EOS 7D");
    sim::AttachCamera("Canon EOS 40D");
    sim::ClearCallLog();
    wxTimerEvent tick(frame->m_timer);
    int dialogs = 0;
    recorder.onDialog = [&](wxDialog*) {
        ++dialogs;
        for (int i = 0; i < 700; ++i)
            frame->ProcessWindowEvent(tick);
        return wxID_OK;
    };
    frame->ProcessWindowEvent(tick);
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(frame->m_camera, nullptr);
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", kEdsCameraCommand_ExtendShutDownTimer), 0);
}

TEST_F(StartupTest, KeepAliveGoesOutOnEvery601stTick)
{
    sim::AttachCamera("Canon EOS 5D Mark III");
    Start();
    frame->m_timer.Stop();
    sim::ClearCallLog();
    wxTimerEvent tick(frame->m_timer);
    const int keepAlive = kEdsCameraCommand_ExtendShutDownTimer;
    // 601 ticks send one keep-alive, and 1202 send two.
    for (int i = 0; i < 601; ++i)
        frame->ProcessWindowEvent(tick);
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", keepAlive), 1);
    for (int i = 0; i < 601; ++i)
        frame->ProcessWindowEvent(tick);
    EXPECT_EQ(sim::CountCalls("EdsSendCommand", keepAlive), 2);
}

TEST_F(StartupTest, LiveViewItemFollowsTheWindow)
{
    struct Case {
        const char* body;  // empty: no camera
        bool enabled;
    };
    // Live view is offered only with a body that has it; with no camera or a 30D, the item stays
    // disabled and the command shows nothing.
    const Case cases[] = {
        {"", false},
        {"Canon EOS 30D", false},
        {"Canon EOS 5D Mark III", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Each case starts from an empty simulator with calls recorded.
        sim::Reset();
        sim::RecordCalls(true);
        if (*c.body)
            sim::AttachCamera(c.body);
        Start();
        auto update = [&] {
            wxUpdateUIEvent event(ID_MENU_LIVE_VIEW);
            frame->ProcessWindowEvent(event);
            return event;
        };
        wxUpdateUIEvent before = update();
        EXPECT_EQ(before.GetEnabled(), c.enabled);
        EXPECT_FALSE(before.GetChecked());

        wxCommandEvent liveView(wxEVT_MENU, ID_MENU_LIVE_VIEW);
        frame->ProcessWindowEvent(liveView);
        EXPECT_EQ(frame->m_evfDialog->IsShown(), c.enabled);
        EXPECT_EQ(update().GetChecked(), c.enabled);
        if (c.enabled) {
            // Closed by its close box: the check goes with it.
            frame->m_evfDialog->Close(false);
            EXPECT_FALSE(frame->m_evfDialog->IsShown());
            EXPECT_FALSE(update().GetChecked());
        }
        // Deleted so the next case's Start makes a new window.
        delete frame;
        frame = nullptr;
    }
}
