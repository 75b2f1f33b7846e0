// The camera's settings under the booth's kiosk: a session reads from the
// camera only what the booth itself reads (a camera that answers slowly
// would otherwise hold the guest after every photo), and what the kiosk held
// back is read once the booth ends, however it ends, the camera's events of
// the session included.
#include "booth_fixture.h"

#include "capture/values/choice_lists.h"

#include <wx/choice.h>

#include <algorithm>

namespace {

// Presses Escape in the kiosk, which ends the booth.
bool LeaveBoothAtOnce(CFullScreenDlg& window)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    window.GetEventHandler()->ProcessEvent(key);
    return true;
}

// Properties only the main window shows (its lists, button lines and title):
// the booth reads none of them.
const EdsPropertyID kMainWindowOnly[] = {
    kEdsPropID_CFn,          kEdsPropID_Av,     kEdsPropID_WhiteBalance, kEdsPropID_FlashCompensation,
    kEdsPropID_MeteringMode, kEdsPropID_AFMode, kEdsPropID_BatteryLevel, kEdsPropID_ColorTemperature,
};

bool IsShutterPress(const sim::CallRecord& call)
{
    if (call.call != "EdsSendCommand" || call.args.size() < 3)
        return false;
    if (call.args[1] == kEdsCameraCommand_TakePicture)
        return true;
    return call.args[1] == kEdsCameraCommand_PressShutterButton &&
           (call.args[2] == kEdsCameraCommand_ShutterButton_Completely ||
            call.args[2] == kEdsCameraCommand_ShutterButton_Completely_NonAF);
}

bool IsMainWindowOnlyRead(const sim::CallRecord& call)
{
    return call.call == "EdsGetPropertyData" && call.args.size() >= 2 &&
           std::find(std::begin(kMainWindowOnly), std::end(kMainWindowOnly),
                     static_cast<EdsPropertyID>(call.args[1])) != std::end(kMainWindowOnly);
}

// Reads of the main window's properties between the session's first shutter
// press and its last; -1 with fewer than two presses.
int MainWindowReadsBetweenShots(const std::vector<sim::CallRecord>& log)
{
    auto first = std::find_if(log.begin(), log.end(), IsShutterPress);
    auto last = std::find_if(log.rbegin(), log.rend(), IsShutterPress);
    if (first == log.end() || last.base() - 1 <= first)
        return -1;
    return static_cast<int>(std::count_if(first, last.base(), IsMainWindowOnlyRead));
}

int SelectedValue(const wxChoice* choice)
{
    int32_t value = -1;
    return SelectedItemValue(choice, value) ? value : -1;
}

}  // namespace

// Three photos with live view: between the first shot and the last the main
// window's lists are not read at all (each shot's end read about 170
// properties before, 136 of them custom functions); what the booth reads is
// current after each shot (a shutter speed changed on the camera during a
// shot, whose event the shot swallows, shows after the last); and an event
// of the session for a list the booth does not read reaches that list once
// the booth ends, whether the session was over or not.
TEST_F(BoothWindowTest, TheKioskReadsOnlyWhatTheBoothReadsAndTheRestWhenItEnds)
{
    struct Row {
        const char* what;
        int leaveAfterShots;
    };
    const Row rows[] = {{"after the session", 3}, {"in the middle of the session", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Open("Canon EOS 5D Mark III");
        frame->m_numberOfPhotoboothImages = 3;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 1;
        frame->m_photoboothEnableLiveView = true;
        SaveAllScreens(3);
        const int wbBefore = SelectedValue(frame->m_whiteBalanceChoice);
        ASSERT_EQ(0, wbBefore);
        ASSERT_EQ(0x70, SelectedValue(frame->m_tvChoice));

        int step = 0;
        int tvAfterLastShot = -1;
        int wbUnderTheKiosk = -1;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (step == 0) {
                step = 1;
                sim::ClearCallLog();
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            const int shots = sim::ShotsTaken(body);
            if (step == 1 && shots == 1 && !frame->m_busy && frame->m_photoboothShotsRemaining == 2) {
                step = 2;
                // The guest waits for the next photo: the operator sets the
                // white balance on the camera (its event comes), and the
                // shutter speed changes as if during a shot (no event).
                sim::SetPropertyValue(body, kEdsPropID_WhiteBalance, 1, true);
                sim::SetPropertyValue(body, kEdsPropID_Tv, 0x78, false);
            }
            // The last shot's end has run its refresh (after the download).
            const bool sessionOver = shots == 3 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy &&
                                     !frame->m_camera->IsDownloading() &&
                                     !(frame->m_pendingRefreshTimer && frame->m_pendingRefreshTimer->IsRunning());
            // Mid-session the booth ends a step after the white balance's
            // event left the camera, before the next shot.
            bool leave = sessionOver;
            if (row.leaveAfterShots < 3 && step >= 2)
                leave = step++ > 2 && sim::WaitIdle();
            if (!leave && std::chrono::steady_clock::now() < deadline)
                return false;
            if (sessionOver) {
                tvAfterLastShot = SelectedValue(frame->m_tvChoice);
                wbUnderTheKiosk = SelectedValue(frame->m_whiteBalanceChoice);
            }
            return LeaveBoothAtOnce(window);
        };
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        ASSERT_GE(step, 2) << "the first photo never came";
        if (row.leaveAfterShots == 3) {
            ASSERT_EQ(3, sim::ShotsTaken(body));
            EXPECT_EQ(0, MainWindowReadsBetweenShots(sim::CallLog()))
                << "the main window's settings were read from the camera while the kiosk covered them";
            EXPECT_EQ(0x78, tvAfterLastShot) << "the shutter speed the booth reads is current after the last shot";
            EXPECT_EQ(wbBefore, wbUnderTheKiosk) << "the white balance waited for the window to be seen";
        }
        // The booth has ended: everything it held back is read, the white
        // balance event of the session included.
        ASSERT_TRUE(PumpUntil([this] { return !frame->m_busy && !frame->m_camera->IsDownloading(); }));
        // The refresh reads in slices between the window's events, on timers
        // a busy machine fires late: once it has read everything.
        ASSERT_TRUE(PumpUntil([this] {
            return !(frame->m_pendingRefreshTimer && frame->m_pendingRefreshTimer->IsRunning()) &&
                   !frame->SettingsRefreshRunning();
        }));
        EXPECT_EQ(1, SelectedValue(frame->m_whiteBalanceChoice));
        if (row.leaveAfterShots < 3) {
            EXPECT_EQ(1, sim::ShotsTaken(body));
        }
        EXPECT_TRUE(hook.messages.empty());
        hook.script = nullptr;
        CloseFrame();
        frame = nullptr;
    }
}

// A camera that goes while the kiosk holds settings back leaves nothing to
// read: its lists are emptied, and the camera that comes refreshes
// everything as it connects.
TEST_F(BoothWindowTest, ACameraThatGoesLeavesNothingHeldBack)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothFirstInterval = 1;
    SaveAllScreens(1);
    unsigned heldBack = 0;
    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        // Once the shot's end (after its download) has held the settings back.
        if (step == 1 && sim::ShotsTaken(body) == 1 && frame->m_refreshQueue.Later() != 0) {
            step = 2;
            heldBack = frame->m_refreshQueue.Later();
            frame->CameraShutdown(0);
        }
        if (step < 2 && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveBoothAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_NE(0u, heldBack) << "the shot's end held the main window's settings back";
    EXPECT_EQ(nullptr, frame->m_camera);
    EXPECT_EQ(0u, frame->m_refreshQueue.Later());
    EXPECT_EQ(0u, frame->m_whiteBalanceChoice->GetCount());
}
