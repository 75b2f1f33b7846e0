// A guest's session in the booth that ends before its page, or passes a
// failure on its way, over the real main window with the simulated camera:
// what is said of it, once, where, and that the next session runs whole;
// and the main timer while a box is open inside a tick.
#include "photobooth/booth_window/booth_fixture.h"

#include "common/sim_window.h"

#include "capture/values/choice_lists.h"
#include "photobooth/picture_files.h"
#include "photobooth/shot_sequence.h"

#include <algorithm>

// A failed shot abandons the sequence; the screen goes back to ready, where
// the next guest can start again, instead of staying on the taking screen
// with nothing to say that the booth is waiting.
// A shot that fails for good ends the guest's session on the ready screen:
// no further shot, no page, and the kiosk's line (and stderr, once) says
// that no page was made and why. The next guest's session then runs whole.
TEST_F(BoothWindowTest, AFailedShotAbandonsTheSequenceForTheReadyScreen)
{
    struct Row {
        const char* what;
        // Null: the second shot is written neither in the download folder
        // nor in the rescue folder.
        const char* call;
        EdsError error;
        int times;
        int64_t argument;
        // Why the session stopped, as the kiosk's line says it.
        const char* why;
    };
    const Row rows[] = {
        // Half-way down, then all the way down: both fail.
        {"the camera cannot focus", "EdsSendCommand", 0x8D01, 2, kEdsCameraCommand_PressShutterButton,
         "AF unable to lock"},
        {"the picture never arrives", "EdsDownload", 0x8C, 100, -1, "Error downloading image: IMG_0001.JPG. "
                                                                    "The picture could not be transferred and is lost."},
        // The camera still answers: every piece is tried again first.
        {"every piece of the picture loses the connection", "EdsDownload", EDS_ERR_COMM_DISCONNECTED, -1, -1,
         "Error downloading image: IMG_0001.JPG. The picture could not be transferred and is lost."},
        {"the second shot is written nowhere", nullptr, 0, 0, -1, "Error writing file: @/"},
    };
    const std::string stopped = "The photobooth session was stopped and no page was made: ";
    // A file where a level of the download folder and of the rescue folder
    // should be: nothing can be made below it.
    const wxString blocker = downloads + "-blocker";
    ASSERT_TRUE(wxFile().Create(blocker, true));
    const wxString dataHome = wxString::FromUTF8(std::getenv("XDG_DATA_HOME"));
    UseTickClock();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing::internal::CaptureStderr();
        Open("Canon EOS 5D Mark III");
        frame->m_numberOfPhotoboothImages = 2;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 1;
        frame->m_year = frame->m_month = frame->m_day = false;
        frame->PublishSnapshot();
        SaveAllScreens(2);
        wxString why = wxString::FromUTF8(row.why);
        why.Replace("@", blocker + "/shots");
        const size_t downloadedBefore = Downloaded().size();

        wxString screen;
        wxString text;
        wxString failure;
        std::vector<wxString> screens;
        bool abandoned = false;
        size_t downloadedAfter = 0;
        bool pageMade = false;
        wxString lineAtNextStart;
        int shotsBeforeNext = 0;
        bool nextDone = false;
        wxString nextScreens;
        wxString nextLine;
        int step = 0;
        int settled = 0;
        auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (screens.empty() || screens.back() != window.m_screenPath)
                screens.push_back(window.m_screenPath);
            if (step == 0) {
                step = 1;
                if (row.call) {
                    sim::InjectFailure(row.call, row.error, row.times, row.argument);
                } else {
                    wxFileName::Rmdir(dataHome + "/Calvexa", wxPATH_RMDIR_RECURSIVE);
                    wxFile().Create(dataHome + "/Calvexa", true);
                }
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            if (step == 1) {
                // The first photo is in the folder: the next has nowhere to go.
                if (!row.call && frame->m_directory == downloads && Downloaded().size() == downloadedBefore + 1) {
                    frame->m_directory = blocker + "/shots";
                    frame->PublishSnapshot();
                }
                const bool failed = row.call ? sim::CountCalls(row.call, row.argument) > 0
                                             : sim::ShotsTaken(body) == 2;
                const bool over = failed && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
                // A few steps more: nothing may bring the sequence's screens back.
                if (over && ++settled < 10)
                    return false;
                if (!over && std::chrono::steady_clock::now() < deadline)
                    return false;
                abandoned = over;
                screen = window.m_screenPath;
                text = window.m_photoboothText;
                failure = window.FailureText();
                downloadedAfter = Downloaded().size();
                pageMade = std::find(screens.begin(), screens.end(), booth + "/processing.jpg") != screens.end();
                if (!over)
                    return LeaveAtOnce(window);
                // The next guest.
                step = 2;
                sim::ClearFailures();
                wxRemoveFile(dataHome + "/Calvexa");
                frame->m_directory = downloads;
                frame->PublishSnapshot();
                shotsBeforeNext = sim::ShotsTaken(body);
                screens.clear();
                deadline = StateWaitDeadline();
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                lineAtNextStart = window.FailureText();
                return false;
            }
            nextDone = sim::ShotsTaken(body) == shotsBeforeNext + 2 && frame->m_photoboothShotsRemaining == -1 &&
                       !frame->m_busy &&
                       std::find(screens.begin(), screens.end(), booth + "/processing.jpg") != screens.end();
            if (!nextDone && std::chrono::steady_clock::now() < deadline)
                return false;
            // What the next guest's session showed, for a failure's message.
            for (const wxString& shown : screens)
                nextScreens += shown.AfterLast('/') + " ";
            nextLine = window.FailureText();
            LeaveBooth(window);
            return true;
        };
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        sim::ClearFailures();
        wxRemoveFile(dataHome + "/Calvexa");
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(abandoned);
        EXPECT_EQ(booth + "/ready.jpg", screen);
        EXPECT_EQ("", text);
        EXPECT_EQ(downloadedBefore + (row.call ? 0 : 1), downloadedAfter) << "no further shot";
        // The page was not made, and the line says so with the reason.
        EXPECT_FALSE(pageMade);
        EXPECT_TRUE(failure.Contains(stopped + why)) << failure;
        if (!row.call) {
            EXPECT_TRUE(failure.Contains(" (Not a directory); the rescue copy failed too: " + dataHome +
                                         "/Calvexa/rescue/"))
                << failure;
            EXPECT_TRUE(failure.EndsWith(" (Not a directory). The picture is lost.  ")) << failure;
        }
        // Once on stderr.
        const std::string said = "Calvexa: " + stopped + why.utf8_string();
        EXPECT_EQ(printed.find(said), printed.rfind(said)) << printed;
        EXPECT_NE(printed.find(said), std::string::npos) << printed;
        // The next guest starts on a clear line and gets both photos and the page.
        EXPECT_EQ("", lineAtNextStart);
        EXPECT_TRUE(nextDone) << "shots " << sim::ShotsTaken(body) - shotsBeforeNext << ", screens " << nextScreens
                              << ", kiosk's line \"" << nextLine << "\"";
        CloseFrame();
    }
    wxRemoveFile(blocker);
}

// Every way a guest's session ends before its page says so once, the same
// way, with its reason: on the kiosk's line and once on stderr, or, for a
// sequence run from the main window, once on stderr and (for a refusal) in
// one box. A refusal is not said a second time on its own, nor a lock the
// camera refuses on each of the sequence's tries, nor the camera's going,
// with Auto Reconnect on as with it off, whether the camera is pulled off
// its cable or left on it answering as pulled off. A moment's trouble on the
// cable (the camera still answers its name) ends the session with the
// release's own error and keeps the connection.
//
// The kiosk's rows and the main window's are two tests, each a third of this
// program's time, so that each ctest entry ends well within its limit on a
// busy machine (CMakeLists.txt).
class EarlyEndTest : public BoothWindowTest {
protected:
    void EveryEarlyEndSaysOnceThatNoPageWasMade(bool inTheKiosk);
};

TEST_F(EarlyEndTest, InTheKioskEveryEarlyEndOfASessionSaysOnceThatNoPageWasMade)
{
    EveryEarlyEndSaysOnceThatNoPageWasMade(true);
}

TEST_F(EarlyEndTest, FromTheMainWindowEveryEarlyEndOfASessionSaysOnceThatNoPageWasMade)
{
    EveryEarlyEndSaysOnceThatNoPageWasMade(false);
}

void EarlyEndTest::EveryEarlyEndSaysOnceThatNoPageWasMade(bool inTheKiosk)
{
    // CameraGoneUnheard: the camera's shutdown reaches the window only after
    // its release has answered that the camera is gone. CameraLeftOn: the
    // camera stays on its cable but answers the release (and the lock) and
    // its name as one pulled off. MomentsTrouble: one release answered so
    // while the name answers; MomentsTroubleAtLock: the camera's lock, on
    // each of the sequence's tries. CameraGoneAtDownload: unplugged between two
    // tries of the first photo's download.
    enum class Cause {
        SilentDrive,
        LockRefused,
        CameraGone,
        CameraGoneUnheard,
        CameraLeftOn,
        MomentsTrouble,
        MomentsTroubleAtLock,
        CaptureError,
        Disconnected,
        CameraGoneAtDownload
    };
    struct Row {
        const char* what;
        const char* body;
        Cause cause;
        bool kiosk;
        const char* why;   // as the session's end gives it
        const char* box;   // the one box outside the kiosk, or null
        bool autoReconnect = false;
    };
    const char* const lostWithCamera = "Error downloading image: IMG_0001.JPG (The connection to the camera was "
                                       "lost). The picture could not be transferred and is lost.";
    const char* const silent = "Pictures cannot be taken from the PC when silent drive mode is selected.\n"
                               "Please take pictures using the camera's shutter release or change the drive mode";
    const char* const lock = "Unable to release the shutter.\nPlease check that the camera's LCD display is off "
                             "and try again";
    const char* const going = "Camera shutdown: connection lost";
    // Said of the camera's answer, not as a lost connection: the camera
    // still answers its name and stays connected.
    const char* const trouble = "The camera did not answer the shutter release, though it is still connected";
    const Row rows[] = {
        {"silent drive refuses the release", "Canon EOS 70D", Cause::SilentDrive, true, silent, nullptr},
        {"the camera refuses its lock on every try", "Canon EOS 20D", Cause::LockRefused, true, lock, nullptr},
        {"the camera goes", "Canon EOS 5D Mark III", Cause::CameraGone, true, "Camera shutdown: connection lost",
         nullptr},
        {"the camera goes before its release", "Canon EOS 5D Mark III", Cause::CameraGoneUnheard, true,
         "Camera shutdown: connection lost", nullptr},
        {"a camera with a lock goes before its lock", "Canon EOS 20D", Cause::CameraGoneUnheard, true,
         "Camera shutdown: connection lost", nullptr},
        {"the camera cannot focus", "Canon EOS 5D Mark III", Cause::CaptureError, true, "AF unable to lock",
         nullptr},
        {"from the main window: silent drive", "Canon EOS 70D", Cause::SilentDrive, false, silent, silent},
        {"from the main window: the lock", "Canon EOS 20D", Cause::LockRefused, false, lock, lock},
        {"from the main window: the camera goes", "Canon EOS 5D Mark III", Cause::CameraGone, false,
         "Camera shutdown: connection lost", "Camera shutdown: connection lost"},
        {"from the main window: the camera goes before its release", "Canon EOS 5D Mark III",
         Cause::CameraGoneUnheard, false, "Camera shutdown: connection lost", "Camera shutdown: connection lost"},
        {"from the main window: a camera with a lock goes before its lock", "Canon EOS 20D",
         Cause::CameraGoneUnheard, false, "Camera shutdown: connection lost", "Camera shutdown: connection lost"},
        {"from the main window: disconnected by the user", "Canon EOS 5D Mark III", Cause::Disconnected, false,
         "Not connected", nullptr},
        {"the camera goes, Auto Reconnect on", "Canon EOS 5D Mark III", Cause::CameraGone, true, going, nullptr,
         true},
        {"the camera left on its cable goes", "Canon EOS 5D Mark III", Cause::CameraLeftOn, true, going, nullptr},
        {"the camera left on its cable goes, Auto Reconnect on", "Canon EOS 5D Mark III", Cause::CameraLeftOn, true,
         going, nullptr, true},
        {"a camera with a lock left on its cable goes, Auto Reconnect on", "Canon EOS 20D", Cause::CameraLeftOn,
         true, going, nullptr, true},
        {"a moment's trouble on the cable", "Canon EOS 5D Mark III", Cause::MomentsTrouble, true, trouble, nullptr},
        {"a moment's trouble on the cable at a camera's lock", "Canon EOS 20D", Cause::MomentsTroubleAtLock, true,
         lock, nullptr},
        {"from the main window: a moment's trouble on the cable at a camera's lock", "Canon EOS 20D",
         Cause::MomentsTroubleAtLock, false, lock, lock},
        {"a moment's trouble on the cable, Auto Reconnect on", "Canon EOS 5D Mark III", Cause::MomentsTrouble, true,
         trouble, nullptr, true},
        {"from the main window: the camera goes, Auto Reconnect on", "Canon EOS 5D Mark III", Cause::CameraGone,
         false, going, nullptr, true},
        {"from the main window: the camera left on its cable goes", "Canon EOS 5D Mark III", Cause::CameraLeftOn,
         false, going, going},
        {"from the main window: the camera left on its cable goes, Auto Reconnect on", "Canon EOS 5D Mark III",
         Cause::CameraLeftOn, false, going, nullptr, true},
        {"from the main window: a moment's trouble on the cable", "Canon EOS 5D Mark III", Cause::MomentsTrouble,
         false, trouble, trouble},
        {"from the main window: a moment's trouble on the cable, Auto Reconnect on", "Canon EOS 5D Mark III",
         Cause::MomentsTrouble, false, trouble, trouble, true},
        {"the camera goes during a photo's download", "Canon EOS 5D Mark III", Cause::CameraGoneAtDownload, true,
         lostWithCamera, nullptr},
        {"the camera goes during a photo's download, Auto Reconnect on", "Canon EOS 5D Mark III",
         Cause::CameraGoneAtDownload, true, lostWithCamera, nullptr, true},
        {"from the main window: the camera goes during a photo's download", "Canon EOS 5D Mark III",
         Cause::CameraGoneAtDownload, false, lostWithCamera, "Camera shutdown: connection lost"},
        {"from the main window: the camera goes during a photo's download, Auto Reconnect on",
         "Canon EOS 5D Mark III", Cause::CameraGoneAtDownload, false, lostWithCamera, nullptr, true},
    };
    const wxString stopped = "The photobooth session was stopped and no page was made: ";
    UseTickClock();
    for (const Row& row : rows) {
        if (row.kiosk != inTheKiosk)
            continue;
        SCOPED_TRACE(row.what);
        testing::internal::CaptureStderr();
        Open(row.body);
        frame->m_autoReconnect = row.autoReconnect;
        frame->m_numberOfPhotoboothImages = 2;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 1;
        frame->PublishSnapshot();
        SaveAllScreens(2);
        const wxString why = wxString::FromUTF8(row.why);
        const wxString said = stopped + why;
        const auto cause = [&] {
            switch (row.cause) {
            case Cause::SilentDrive:
                ASSERT_TRUE(SetCurSelUsingItemData(frame->m_driveModeChoice, 0x13));
                break;
            case Cause::LockRefused:
                sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, -1, kEdsCameraStatusCommand_UILock);
                break;
            case Cause::CaptureError:
                sim::InjectFailure("EdsSendCommand", 0x8D01, 2, kEdsCameraCommand_PressShutterButton);
                break;
            case Cause::MomentsTrouble:
                // The half press and the full press of the first shot.
                sim::InjectFailure("EdsSendCommand", EDS_ERR_COMM_DISCONNECTED, 2,
                                   kEdsCameraCommand_PressShutterButton);
                break;
            case Cause::MomentsTroubleAtLock:
                sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_COMM_DISCONNECTED, -1,
                                   kEdsCameraStatusCommand_UILock);
                break;
            case Cause::CameraGoneAtDownload:
                simwindow::UnplugDuringTheNextDownload(frame->m_camera, body);
                break;
            case Cause::CameraGone:
            case Cause::CameraGoneUnheard:
            case Cause::CameraLeftOn:
            case Cause::Disconnected:
                break;
            }
        };
        // Once the countdown runs: the camera goes, or the user disconnects it.
        bool gone = false;
        bool shutdownHeld = false;
        const auto during = [&] {
            if (gone || frame->m_photoboothShotsRemaining < 1)
                return;
            gone = true;
            if (row.cause == Cause::CameraGoneUnheard) {
                sim::SetDeterministic(true);
                shutdownHeld = true;
            }
            if (row.cause == Cause::CameraGone || row.cause == Cause::CameraGoneUnheard) {
                sim::DetachCamera(body);
            } else if (row.cause == Cause::CameraLeftOn) {
                simwindow::AnswerAsPulledOff();
            } else if (row.cause == Cause::Disconnected)
                Menu(ID_MENU_CONNECT);
            else
                gone = false;
        };
        const auto over = [&] {
            const bool ended = frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
            // The camera's own shutdown comes late, once its release has answered.
            if (ended && shutdownHeld) {
                shutdownHeld = false;
                sim::DrainEvents();
                sim::SetDeterministic(false);
            }
            return ended;
        };
        wxString failure;
        int shots = -1;
        if (row.kiosk) {
            int step = 0;
            int settled = 0;
            const auto deadline = StateWaitDeadline();
            hook.script = [&](CFullScreenDlg& window) {
                if (step == 0) {
                    step = 1;
                    cause();
                    Menu(ID_MENU_PHOTOBOOTH_SHOT);
                    // However late the next step comes on a loaded machine,
                    // the camera goes before the countdown's end.
                    during();
                    return false;
                }
                during();
                const bool done = over() && window.FailureText().Contains(stopped);
                // A few steps more: nothing more may be said.
                if (done && ++settled < 10)
                    return false;
                if (!done && !StateWaitOver(deadline))
                    return false;
                failure = window.FailureText();
                shots = sim::ShotsTaken(body);
                return LeaveAtOnce(window);
            };
            Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        } else {
            cause();
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            ASSERT_GT(frame->m_photoboothShotsRemaining, 0);
            during();
            PumpUntil([&] {
                during();
                return over();
            });
            Pump(300);
            shots = sim::ShotsTaken(body);
        }
        // Auto Reconnect's tries never connect to a body whose name does
        // not answer; a moment's trouble kept the connection.
        frame->Connect();
        if (row.cause == Cause::CameraLeftOn)
            EXPECT_EQ(frame->m_camera, nullptr) << frame->GetTitle();
        if (row.cause == Cause::MomentsTrouble) {
            EXPECT_NE(frame->m_camera, nullptr);
            EXPECT_EQ(0, sim::CountCalls("EdsCloseSession"));
        }
        sim::ClearFailures();
        const std::string printed = testing::internal::GetCapturedStderr();
        if (row.cause != Cause::CameraGoneAtDownload)
            EXPECT_EQ(0, shots) << "no shot was taken";
        EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);
        // Once on stderr, on one line.
        wxString line = said;
        line.Replace("\n", " ");
        const std::string once = "Calvexa: " + line.utf8_string() + "\n";
        EXPECT_NE(printed.find(once), std::string::npos) << printed;
        EXPECT_EQ(printed.find(once), printed.rfind(once)) << printed;
        // The reason is said nowhere else on stderr.
        wxString reasonLine = why;
        reasonLine.Replace("\n", " ");
        size_t mentions = 0;
        for (size_t at = printed.find(reasonLine.utf8_string()); at != std::string::npos;
             at = printed.find(reasonLine.utf8_string(), at + 1))
            ++mentions;
        EXPECT_EQ(1u, mentions) << printed;
        if (row.kiosk) {
            // The kiosk's line keeps its text on one line.
            EXPECT_TRUE(failure.Contains(line)) << failure;
            size_t onLine = 0;
            for (size_t at = failure.find(reasonLine); at != wxString::npos; at = failure.find(reasonLine, at + 1))
                ++onLine;
            EXPECT_EQ(1u, onLine) << "the reason once on the kiosk's line: " << failure;
            // Nothing else: the session's end is the line's one part.
            EXPECT_EQ("  " + line + "  ", failure);
            EXPECT_TRUE(hook.messages.empty());
        } else if (row.box) {
            EXPECT_EQ(std::vector<wxString>{wxString::FromUTF8(row.box)}, hook.messages);
        } else {
            EXPECT_TRUE(hook.messages.empty());
        }
        CloseFrame();
    }
}

// A guest's session stopped by the camera's going (its picture lost with the
// camera, or the camera gone during the countdown) is said on the kiosk's
// line through the camera's coming back; a later going with no session under
// way replaces it there, as on the status line behind the kiosk: the line
// then says only that going (with Auto Reconnect off; with it on the kiosk's
// line says nothing of it), never joined to the earlier session's loss.
TEST_F(BoothWindowTest, ANewGoingReplacesTheEarlierOneOnTheKiosksLine)
{
    const wxString stopped = "The photobooth session was stopped and no page was made: ";
    const wxString lostWithCamera = "Error downloading image: IMG_0001.JPG (The connection to the camera was "
                                    "lost). The picture could not be transferred and is lost.";
    const wxString going = "Camera shutdown: connection lost";
    const struct {
        const char* what;
        bool atDownload;  // else the camera goes during the countdown
        const wxString first;
    } rows[] = {
        {"the picture lost with the camera", true, stopped + lostWithCamera},
        {"the camera gone during the countdown", false, stopped + going},
    };
    UseTickClock();
    for (bool autoReconnect : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (autoReconnect ? ", Auto Reconnect on" : ""));
            Open("Canon EOS 5D Mark III");
            frame->m_autoReconnect = autoReconnect;
            frame->m_numberOfPhotoboothImages = 2;
            frame->m_photoboothFirstInterval = 1;
            frame->m_photoboothInterval = 1;
            frame->PublishSnapshot();
            SaveAllScreens(2);
            int step = 0;
            wxString firstLine, backLine, laterLine, laterStatus;
            const auto deadline = StateWaitDeadline();
            hook.script = [&](CFullScreenDlg& window) {
                if (StateWaitOver(deadline)) {
                    ADD_FAILURE() << "step " << step << " did not end";
                    LeaveBooth(window);
                    return true;
                }
                switch (step) {
                case 0:
                    if (row.atDownload)
                        simwindow::UnplugDuringTheNextDownload(frame->m_camera, body);
                    Menu(ID_MENU_PHOTOBOOTH_SHOT);
                    if (!row.atDownload)
                        sim::DetachCamera(body);
                    step = 1;
                    return false;
                case 1:
                    if (frame->m_camera || frame->m_busy || frame->m_photoboothShotsRemaining != -1)
                        return false;
                    firstLine = window.FailureText();
                    // The camera is back, as Auto Reconnect's tries find it.
                    body = sim::AttachCamera("Canon EOS 5D Mark III");
                    frame->Connect();
                    step = 2;
                    return false;
                case 2:
                    if (!frame->m_camera)
                        return false;
                    backLine = window.FailureText();
                    sim::DetachCamera(body);
                    step = 3;
                    return false;
                default:
                    if (frame->m_camera)
                        return false;
                    laterLine = window.FailureText();
                    laterStatus = Status();
                    LeaveBooth(window);
                    return true;
                }
            };
            testing::internal::CaptureStderr();
            Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(firstLine.Strip(wxString::both).utf8_string(), row.first.utf8_string());
            EXPECT_EQ(backLine, firstLine);
            const wxString later = autoReconnect ? wxString() : "  " + going + "  ";
            EXPECT_EQ(laterLine.utf8_string(), later.utf8_string());
            EXPECT_EQ(laterStatus.utf8_string(), ("Not connected" + (autoReconnect ? " - " + going : wxString())).utf8_string());
            EXPECT_TRUE(hook.messages.empty());
            CloseFrame();
        }
    }
}

// A failure that passes (a download to try again, a camera busy for a
// moment, a capture error the camera reports) costs the guest neither a
// photo nor the page.
TEST_F(BoothWindowTest, FailuresThatPassStillGiveEveryPhotoAndThePage)
{
    struct Row {
        const char* what;
        const char* body;
        const char* call;  // null: the camera reports a capture error while the first shot is under way
        EdsError error;
        int times;
        int64_t argument;
    };
    const Row rows[] = {
        {"a failed download", "Canon EOS 5D Mark III", "EdsDownload", 0x2, 1, -1},
        {"a failed read of the picture's item", "Canon EOS 5D Mark III", "EdsGetDirectoryItemInfo", 0x2, 1, -1},
        {"a failed stream", "Canon EOS 5D Mark III", "EdsCreateMemoryStreamFromPointer", 0x2, 1, -1},
        {"a failed progress report", "Canon EOS 5D Mark III", "EdsSetProgressCallback", 0x2, 1, -1},
        {"two busy answers to the shutter", "Canon EOS 20D", "EdsSendCommand", EDS_ERR_DEVICE_BUSY, 2,
         kEdsCameraCommand_TakePicture},
        // The camera stays attached: a moment's trouble on the cable.
        {"a lost connection during the download", "Canon EOS 5D Mark III", "EdsDownload",
         EDS_ERR_COMM_DISCONNECTED, 1, -1},
        {"a capture error reported by the camera", "Canon EOS 5D Mark III", nullptr, 0, 0, -1},
    };
    UseTickClock();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Open(row.body);
        frame->m_numberOfPhotoboothImages = 2;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 1;
        SaveAllScreens(2);
        const size_t downloadedBefore = Downloaded().size();
        // A capture error comes in place of its shot's picture: that shot is
        // pressed again, then the second photo's.
        const int shots = row.call ? 2 : 3;
        const sim::Knobs quick = sim::GetKnobs();

        std::vector<wxString> screens;
        bool done = false;
        int step = 0;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (screens.empty() || screens.back() != window.m_screenPath)
                screens.push_back(window.m_screenPath);
            if (step == 0) {
                step = 1;
                if (row.call) {
                    sim::InjectFailure(row.call, row.error, row.times, row.argument);
                } else {
                    // The first shot's picture is long in coming, so that the
                    // error surely stands in for it, however busy the machine.
                    sim::Knobs slow = quick;
                    slow.shotDelay = std::chrono::milliseconds(3000);
                    sim::SetKnobs(slow);
                }
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            if (step == 1 && !row.call && frame->m_busy) {
                step = 2;
                sim::PostStateEvent(body, kEdsStateEvent_CaptureError, 0);
                sim::SetKnobs(quick);
            }
            done = sim::ShotsTaken(body) == shots && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy &&
                   std::find(screens.begin(), screens.end(), booth + "/processing.jpg") != screens.end();
            if (!done && std::chrono::steady_clock::now() < deadline)
                return false;
            return LeaveAtOnce(window);
        };
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        EXPECT_TRUE(done) << "shots " << sim::ShotsTaken(body) << ", remaining "
                          << frame->m_photoboothShotsRemaining;
        if (row.call)
            EXPECT_GT(sim::CountCalls(row.call, row.argument), 0);
        else
            EXPECT_EQ(step, 2) << "the capture error came while a shot was under way";
        EXPECT_NE(Status(), "Photobooth shooting sequence canceled");
        EXPECT_TRUE(PumpUntil([&] { return Downloaded().size() == downloadedBefore + 2; }))
            << Downloaded().size();
        sim::ClearFailures();
        sim::SetKnobs(quick);
        CloseFrame();
    }
}

// A box opened inside a tick runs an event loop for as long as it is open;
// no second tick may run inside the first, so no second box opens over it. A
// camera whose lock stays refused is asked a limited number of times without
// a box each time; the sequence ends with its cancel text and one box says
// why.
TEST_F(BoothWindowTest, NoTickInsideATickWhileABoxIsOpen)
{
    Open("Canon EOS 20D");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 0;
    sim::InjectFailure("EdsSendStatusCommand", EDS_ERR_DEVICE_BUSY, -1, kEdsCameraStatusCommand_UILock);
    hook.firstBoxOpenMs = 600;
    const int locksAtConnection = sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UILock);
    Menu(ID_MENU_PHOTOBOOTH_SHOT);
    EXPECT_EQ(2, frame->m_photoboothShotsRemaining);
    ASSERT_TRUE(PumpUntil([this] { return frame->m_photoboothShotsRemaining == -1; }));
    EXPECT_EQ(1, hook.maxBoxDepth);
    EXPECT_EQ(ShotSequencer::kLockRetryTicks,
              sim::CountCalls("EdsSendStatusCommand", kEdsCameraStatusCommand_UILock) - locksAtConnection);
    EXPECT_EQ(std::vector<wxString>{"Unable to release the shutter.\nPlease check that the camera's LCD display is "
                                    "off and try again"},
              hook.messages);
    EXPECT_EQ("Photobooth shooting sequence canceled", Status());
    EXPECT_EQ(0, sim::ShotsTaken(body));
    sim::ClearFailures();
}
