// Photobooth mode as the operator and the guests use it: entry refused or
// prepared (folder and generated screens), whole sequences in the modal run,
// Escape during one, and the main timer while a box is open inside a tick.
#include "booth_fixture.h"

#include "common/focus_keys.h"
#include "common/sim_window.h"
#include "common/large_jpeg.h"
#include "common/recording_print_backend.h"

#include "app/preferences.h"
#include "app/printer_destinations.h"
#include "capture/values/choice_lists.h"
#include "imaging/jpeg_decode.h"
#include "imaging/safe_save.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/photobooth_mode.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/evf_overlay.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"
#include "photobooth/kiosk_window.h"
#include "review/image_preview_dlg.h"
#include "photobooth/shot_sequence.h"

#include <wx/dcmemory.h>
#include <wx/ffile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <thread>

#include <png.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void PressEscape(CFullScreenDlg& window)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    window.GetEventHandler()->ProcessEvent(key);
}

// A script that presses Escape at once.
bool LeaveAtOnce(CFullScreenDlg& window)
{
    PressEscape(window);
    return true;
}

// Which thread decodes the camera's shots (1500 x 1000 in the test that
// counts them; the screens and live-view frames are of other sizes).
std::thread::id g_guiThread;
std::atomic<int> g_shotDecodesOnGui{0};
std::atomic<int> g_shotDecodesElsewhere{0};
void CountShotDecode(std::uint64_t width, std::uint64_t height)
{
    if (width != 1500 || height != 1000)
        return;
    ++(std::this_thread::get_id() == g_guiThread ? g_shotDecodesOnGui : g_shotDecodesElsewhere);
}

// An interlaced RGBA PNG of w x h half-transparent grey pixels, written
// quickly (it is read whole, and slowly, as an interlaced file is).
bool WriteInterlacedPng(const wxString& path, int w, int h)
{
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < w; ++x) {
        unsigned char* p = &row[static_cast<std::size_t>(x) * 4];
        p[0] = p[1] = p[2] = static_cast<unsigned char>(x * 7);
        p[3] = 128;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

// The live view's overlay is read on a print worker while the booth runs;
// once the booth has closed nothing reads it: the read under way is asked to
// stop as the booth closes (not only once its window has gone, which on a
// slow display comes seconds later), stops before its end, and no read
// starts. The read is held as it starts until it is asked to stop, so that
// it is under way when the booth closes however fast the machine reads.
TEST_F(BoothWindowTest, TheLiveViewOverlayIsNotReadOnceTheBoothHasClosed)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothEnableLiveView = true;
    SaveAllScreens(1);
    ASSERT_TRUE(WriteInterlacedPng(booth + "/live_view_overlay.png", 600, 400));
    // Reads held, and of those the ones let go once asked to stop.
    std::atomic<int> held{0};
    std::atomic<int> letGo{0};
    SetEvfOverlayReadHook([&held, &letGo](const StopCheck* stop) {
        ++held;
        const auto bound = StateWaitDeadline();
        while (!StopRequested(stop) && !StateWaitOver(bound))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (StopRequested(stop))
            ++letGo;
    });
    struct Unhook {
        ~Unhook() { SetEvfOverlayReadHook({}); }
    } unhook;
    const EvfOverlayReads before = EvfOverlayReadCounts();
    EvfOverlayReads atClose;
    bool reading = false;
    bool stoppedAsItClosed = false;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        reading = held > letGo;
        if (!reading && std::chrono::steady_clock::now() < deadline)
            return false;
        LeaveAtOnce(window);
        atClose = EvfOverlayReadCounts();
        // The window is still there: this step has not given the event
        // loop back.
        stoppedAsItClosed = PollUntil([&held, &letGo] { return letGo == held; });
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_TRUE(reading) << "the overlay was never read";
    EXPECT_TRUE(stoppedAsItClosed) << "the read was not asked to stop as the booth closed";
    ASSERT_TRUE(PumpUntil([] { return g_photoboothPrintJobs.Running() == 0; }));
    const EvfOverlayReads after = EvfOverlayReadCounts();
    EXPECT_EQ(atClose.finished, before.finished) << "a read ended before the booth closed";
    EXPECT_EQ(after.started, atClose.started) << "a read started after the booth closed";
    EXPECT_EQ(after.finished, atClose.finished) << "a read went on to its end after the booth closed";
    EXPECT_EQ(after.stopped - atClose.stopped, atClose.started - atClose.finished - atClose.stopped)
        << "the read under way was not stopped";
}

// An overlay cut short is met by the live view, by the photo on display and
// by every page: the operator reads it once, in one wording that gives its
// reason, on stderr and on the kiosk's line.
TEST_F(BoothWindowTest, ACutOverlayIsSaidOnceInOneWordingWithItsReason)
{
    struct Row {
        const char* name;
        bool liveView;
    };
    const Row rows[] = {{"live_view_overlay.png", true}, {"image_overlay.png", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open("Canon EOS 5D Mark III");
        frame->m_numberOfPhotoboothImages = 1;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothPreviewTime = 1;
        frame->m_photoboothEnableLiveView = row.liveView;
        frame->m_photoboothOutput = OUTPUT_JPEG_ONLY;
        SaveAllScreens(1);
        const wxString overlay = booth + "/" + row.name;
        {
            wxImage whole(400, 300);
            whole.SetRGB(wxRect(0, 0, 400, 300), 0, 200, 0);
            whole.InitAlpha();
            ASSERT_TRUE(whole.SaveFile(overlay, wxBITMAP_TYPE_PNG));
            ASSERT_EQ(truncate(overlay.fn_str(), wxFileName::GetSize(overlay).GetValue() / 2), 0);
        }
        std::vector<wxString> lines;
        int sessions = 0;
        bool started = false;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            const bool idle = frame->m_photoboothShotsRemaining == -1 && !frame->m_busy
                              && frame->m_photoboothPrinting == 0 && frame->m_photoboothDisplayCountdown <= 0;
            if (started && idle && sim::ShotsTaken(body) == sessions) {
                lines.push_back(window.FailureText());
                started = false;
            }
            if (!started && idle && sessions < 2) {
                ++sessions;
                started = true;
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            if (lines.size() < 2 && std::chrono::steady_clock::now() < deadline)
                return false;
            return LeaveAtOnce(window);
        };
        testing::internal::CaptureStderr();
        Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(lines.size(), 2u) << said;
        const std::string message =
            PictureRefusedMessage(overlay, PictureRefusal::Damaged).utf8_string();
        const std::string path = overlay.utf8_string();
        size_t mentions = 0;
        for (size_t at = said.find(path); at != std::string::npos; at = said.find(path, at + 1))
            ++mentions;
        EXPECT_EQ(mentions, 1u) << said;
        EXPECT_NE(said.find(message), std::string::npos) << said;
        EXPECT_NE(lines[0].utf8_string().find(message), std::string::npos) << lines[0];
        for (const wxString& line : lines) {
            const std::string text = line.utf8_string();
            const size_t first = text.find(path);
            EXPECT_TRUE(first == std::string::npos || text.find(path, first + 1) == std::string::npos) << text;
        }
        CloseFrame();
    }
}

TEST_F(BoothWindowTest, RefusedWithoutACameraWithItsMessageOnly)
{
    Open("");
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(std::vector<wxString>({"Please connect to the camera before\nselecting photobooth shooting"}),
              hook.messages);
    EXPECT_EQ(0, hook.fullScreenRuns);
    EXPECT_EQ(nullptr, frame->m_fullScreenDlg);
    EXPECT_FALSE(frame->m_fullScreen);
}

TEST_F(BoothWindowTest, MissingFolderAndScreensAreMadeOnRequest)
{
    Open("Canon EOS 5D Mark III");
    const wxString folder = booth + "/new/inner";
    frame->m_photoboothImageDir = folder;
    frame->m_numberOfPhotoboothImages = 2;

    // Declined: nothing is made and the mode is not entered.
    hook.questionAnswer = wxID_NO;
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(std::vector<wxString>({CreateFolderQuestion(folder)}), hook.messages);
    EXPECT_FALSE(wxFileName::DirExists(folder));
    EXPECT_EQ(0, hook.fullScreenRuns);

    hook.messages.clear();
    hook.questionAnswer = wxID_YES;
    wxString shownFirst;
    hook.script = [&shownFirst](CFullScreenDlg& window) {
        shownFirst = window.m_screenPath;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_EQ(2u, hook.messages.size());
    EXPECT_TRUE(hook.messages[1].StartsWith("WARNING: The following screen images are missing"));
    EXPECT_EQ(1, hook.fullScreenRuns);
    EXPECT_EQ(folder + "/ready.jpg", shownFirst);
    for (const char* name : {"ready.jpg", "taking.jpg", "processing.jpg", "camera_not_connected.jpg", "1.jpg", "2.jpg"}) {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(folder + "/" + name, wxBITMAP_TYPE_JPEG)) << name;
        EXPECT_EQ(wxSize(1280, 1024), image.GetSize()) << name << ": the display's size";
    }
    // Left the mode: everything as before.
    EXPECT_EQ(nullptr, frame->m_fullScreenDlg);
    EXPECT_FALSE(frame->m_fullScreen);
    EXPECT_EQ(frame, frame->m_messageParent);

    // All there: no question, the mode starts at once.
    hook.messages.clear();
    hook.script = LeaveAtOnce;
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_EQ(2, hook.fullScreenRuns);
}

// A folder or a named pipe where a screen should be is there: the operator
// is told what it is, it is never offered as missing, never written over (a
// pipe never opened, which would wait for ever for a writer), and the mode
// runs; the missing screen beside it is generated.
TEST_F(BoothWindowTest, AScreenThatIsAFolderOrANamedPipeIsSaidAsSuchAndLeftAlone)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    SaveAllScreens(1);
    wxRemoveFile(booth + "/ready.jpg");
    wxRemoveFile(booth + "/taking.jpg");
    wxRemoveFile(booth + "/1.jpg");
    ASSERT_EQ(mkfifo((booth + "/ready.jpg").utf8_str(), 0600), 0);
    ASSERT_TRUE(wxFileName::Mkdir(booth + "/taking.jpg"));
    wxString failure;
    hook.script = [&failure](CFullScreenDlg& window) {
        failure = window.FailureText();
        return LeaveAtOnce(window);
    };
    testing::internal::CaptureStderr();
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(2u, hook.messages.size());
    EXPECT_TRUE(hook.messages[0].StartsWith("WARNING: The following screen images are missing"));
    EXPECT_FALSE(hook.messages[0].Contains("ready.jpg")) << hook.messages[0];
    EXPECT_FALSE(hook.messages[0].Contains("taking.jpg")) << hook.messages[0];
    EXPECT_TRUE(hook.messages[0].Contains("\n1.jpg - ")) << hook.messages[0];
    EXPECT_EQ("The screen image " + booth + "/ready.jpg is a named pipe, not a picture file: it is left as it is.\n"
              "The screen image " + booth + "/taking.jpg is a folder, not a picture file: it is left as it is.",
              hook.messages[1]);
    EXPECT_EQ(1, hook.fullScreenRuns);
    EXPECT_TRUE(wxFileName::FileExists(booth + "/1.jpg"));
    struct stat info;
    ASSERT_EQ(lstat((booth + "/ready.jpg").utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(wxFileName::DirExists(booth + "/taking.jpg"));
    // Said once, in the box: the ready screen does not say it again.
    EXPECT_EQ("", failure);
    EXPECT_EQ(std::string::npos, printed.find("ready.jpg")) << printed;
}

// The booth that starts by itself on connection has nobody to answer a box:
// it takes the answer that lets it run without touching what is there, says
// on the kiosk and on stderr what it made or what is wrong, and where it
// cannot run says why on the main window's status line and on stderr.
TEST_F(BoothWindowTest, ABoothThatStartsByItselfNeverWaitsForAnAnswer)
{
    struct Row {
        const char* what;
        const char* body;
        std::function<void()> setUp;
        bool runs;
        const char* said;  // on the kiosk line (runs) or the status line, and on stderr
        std::vector<const char*> made;
    };
    const Row rows[] = {
        {"a countdown screen missing", "Canon EOS 5D Mark III",
         [this] { wxRemoveFile(booth + "/3.jpg"); }, true,
         "Screen images were missing in @; placeholders have been made: 3.jpg.", {"3.jpg"}},
        {"no booth folder", "Canon EOS 5D Mark III",
         [this] { frame->m_photoboothImageDir = booth + "/new"; }, true,
         "The photobooth images folder was not there and has been made: @/new",
         {"new/ready.jpg", "new/taking.jpg", "new/processing.jpg", "new/camera_not_connected.jpg", "new/1.jpg",
          "new/2.jpg", "new/3.jpg"}},
        {"a screen that is a named pipe", "Canon EOS 5D Mark III",
         [this] {
             wxRemoveFile(booth + "/2.jpg");
             mkfifo((booth + "/2.jpg").utf8_str(), 0600);
         },
         true, "The screen image @/2.jpg is a named pipe, not a picture file: it is left as it is.", {}},
        {"a camera without live view", "Canon EOS 20D",
         [this] { frame->m_photoboothEnableLiveView = true; }, true,
         "WARNING: this camera model doesn't support live view.", {}},
        {"auto-bracketing refused", "Canon EOS 5D Mark III", [this] { frame->m_autoBracket = true; },
         false, "Photobooth mode did not start: Auto-bracketing is not supported for photobooth shooting.", {}},
        {"a folder that cannot be made", "Canon EOS 5D Mark III",
         [this] {
             wxFFile blocker(booth + "/file", "wb");
             frame->m_photoboothImageDir = booth + "/file/booth";
         },
         false,
         "Photobooth mode did not start: ERROR: unable to create photobooth images directory: @/file/booth "
         "(Not a directory)",
         {}},
    };
    UseTickClock();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A folder of its own for each row: the last row's pipe is not read.
        wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(booth));
        Open(row.body);
        frame->m_numberOfPhotoboothImages = 3;
        frame->m_photoboothFirstInterval = 1;
        frame->m_photoboothInterval = 1;
        SaveAllScreens(3);
        row.setUp();
        wxString said = row.said;
        said.Replace("@", booth);
        struct stat before;
        ASSERT_EQ(stat((booth + "/ready.jpg").utf8_str(), &before), 0);

        wxString failure;
        bool tookEveryPhoto = false;
        int step = 0;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (step == 0) {
                failure = window.FailureText();
                step = 1;
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            tookEveryPhoto = sim::ShotsTaken(body) == 3 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
            if (!tookEveryPhoto && std::chrono::steady_clock::now() < deadline)
                return false;
            return LeaveAtOnce(window);
        };
        testing::internal::CaptureStderr();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(kBoothStartedByItself);
        frame->GetEventHandler()->ProcessEvent(command);
        const std::string printed = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(hook.messages.empty()) << hook.messages[0];
        EXPECT_EQ(row.runs ? 1 : 0, hook.fullScreenRuns);
        EXPECT_NE(std::string::npos, printed.find(("Calvexa: " + said).utf8_string())) << printed;
        // Once per start.
        EXPECT_EQ(printed.find(said.utf8_string()), printed.rfind(said.utf8_string())) << printed;
        if (row.runs) {
            EXPECT_TRUE(failure.Contains(said)) << failure;
            EXPECT_TRUE(tookEveryPhoto) << "shots " << sim::ShotsTaken(body);
        } else {
            EXPECT_EQ(said, Status());
            EXPECT_EQ(0, sim::ShotsTaken(body));
        }
        for (const char* name : row.made) {
            wxImage image;
            EXPECT_TRUE(image.LoadFile(booth + "/" + name, wxBITMAP_TYPE_JPEG)) << name;
        }
        // What was there is left as it was.
        struct stat after;
        ASSERT_EQ(stat((booth + "/ready.jpg").utf8_str(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        // Kept in the preferences for the next window otherwise.
        frame->m_autoBracket = false;
        CloseFrame();
        hook.fullScreenRuns = 0;
    }
}

// With Auto Reconnect on, the timer's first tick may connect the camera
// before the start-up event is handled: the start-up then connects nothing
// more, so a booth that starts by itself starts (or says why it cannot) once,
// and a folder under a regular file is said with the system's reason.
TEST_F(BoothWindowTest, AutoReconnectsFirstTickAndTheStartUpStartTheBoothOnce)
{
    sim::Reset();
    sim::RecordCalls(true);
    body = sim::AttachCamera("Canon EOS 5D Mark III");
    EdsInitializeSDK();
    wxFFile(booth + "/file", "wb").Close();
    frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                           wxDEFAULT_FRAME_STYLE);
    frame->m_directory = downloads;
    frame->m_photoboothImageDir = booth + "/file/booth";
    frame->m_autoReconnect = true;
    frame->m_startPhotoboothOnConnect = true;
    frame->PublishSnapshot();
    testing::internal::CaptureStderr();
    // The tick comes first, with the start-up event still queued.
    wxTimerEvent tick(frame->m_timer);
    frame->OnTimer(tick);
    ASSERT_NE(nullptr, frame->m_camera);
    const CCamera* first = frame->m_camera;
    Pump(500);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(first, frame->m_camera) << "a second session replaced the first";
    EXPECT_EQ(1, sim::CountCalls("EdsOpenSession"));
    const std::string said = ("Photobooth mode did not start: ERROR: unable to create photobooth images "
                              "directory: " + booth + "/file/booth (Not a directory)")
                                 .utf8_string();
    EXPECT_NE(std::string::npos, printed.find(said)) << printed;
    EXPECT_EQ(printed.find("Photobooth mode did not start"), printed.rfind("Photobooth mode did not start"))
        << printed;
    EXPECT_EQ(0, hook.fullScreenRuns);
    // Nobody is asked: the booth started by itself.
    for (const wxString& message : hook.messages)
        EXPECT_FALSE(message.Contains("photobooth images directory")) << message;
}

// The operator's start says in its box why the folder could not be made, and
// why a missing screen could not be generated in it.
TEST_F(BoothWindowTest, TheOperatorsStartSaysWhyTheFolderOrAScreenCannotBeMade)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 3;
    hook.script = LeaveAtOnce;

    wxFFile(booth + "/file", "wb").Close();
    frame->m_photoboothImageDir = booth + "/file/booth";
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_EQ(2u, hook.messages.size());
    EXPECT_TRUE(hook.messages[0].StartsWith("ERROR: Photobooth images directory not found:")) << hook.messages[0];
    EXPECT_EQ("ERROR: unable to create photobooth images directory:\n" + booth + "/file/booth (Not a directory)",
              hook.messages[1]);
    EXPECT_EQ(0, hook.fullScreenRuns);

    // A countdown screen that cannot be written (the process may write no
    // file larger than a few bytes, as a full disk refuses it): the booth
    // runs without it and the box says why.
    hook.messages.clear();
    frame->m_photoboothImageDir = booth;
    SaveAllScreens(3);
    wxRemoveFile(booth + "/3.jpg");
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    hook.script = [&saved, savedHandler](CFullScreenDlg& window) {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);
    ASSERT_EQ(2u, hook.messages.size());
    EXPECT_TRUE(hook.messages[0].Contains("\n3.jpg - ")) << hook.messages[0];
    EXPECT_EQ("Error writing file: " + booth + "/3.jpg (File too large)", hook.messages[1]);
    EXPECT_EQ(1, hook.fullScreenRuns);
    EXPECT_FALSE(wxFileName::FileExists(booth + "/3.jpg"));
}

// A paper the printer lacks is said as the booth starts, before its first
// page comes out on another paper: on stderr and on the kiosk's line,
// whoever started it (no box covers the kiosk), as soon as the print server
// has answered; once per printer and paper, and only where the booth prints.
TEST_F(BoothWindowTest, APaperThePrinterLacksIsSaidOnceAsTheBoothStarts)
{
    const wxString lacks = "The printer \"Photo\" has no A5 paper: pages print on its default paper instead. "
                           "Choose one of its papers in Page Setup.";
    RecordingPrintBackend printer;
    printer.paperProblem = lacks;
    ForgetPaperNotices();
    Open("Canon EOS 5D Mark III");
    SaveAllScreens(frame->m_numberOfPhotoboothImages);
    wxString failure;
    hook.script = OnceAnswered([&failure](CFullScreenDlg& window) {
        failure = window.FailureText();
        return LeaveAtOnce(window);
    });
    auto start = [this](bool byItself) {
        testing::internal::CaptureStderr();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        command.SetInt(byItself ? kBoothStartedByItself : 0);
        frame->GetEventHandler()->ProcessEvent(command);
        return testing::internal::GetCapturedStderr();
    };

    // Pages that are not printed need no paper.
    std::string printed = start(true);
    EXPECT_EQ(std::string::npos, printed.find("A5")) << printed;
    EXPECT_FALSE(failure.Contains("A5")) << failure;

    frame->m_photoboothOutput = OUTPUT_PRINT_AND_SAVE_JPEG;
    printed = start(true);
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_TRUE(failure.Contains(lacks)) << failure;
    const std::string line = ("Calvexa: " + lacks).utf8_string();
    ASSERT_NE(std::string::npos, printed.find(line)) << printed;
    EXPECT_EQ(std::string::npos, printed.find(line, printed.find(line) + 1)) << printed;

    // Said already: neither the next start nor the operator's says it again.
    printed = start(true);
    EXPECT_EQ(std::string::npos, printed.find("A5")) << printed;
    printed = start(false);
    EXPECT_EQ(std::string::npos, printed.find("A5")) << printed;
    EXPECT_TRUE(hook.messages.empty());

    // Forgotten, the operator's start says it on the kiosk's line, the
    // status line and stderr, once.
    ForgetPaperNotices();
    printed = start(false);
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_TRUE(failure.Contains(lacks)) << failure;
    EXPECT_EQ(Status(), lacks);
    ASSERT_NE(std::string::npos, printed.find(line)) << printed;
    EXPECT_EQ(std::string::npos, printed.find(line, printed.find(line) + 1)) << printed;
    EXPECT_EQ(5, hook.fullScreenRuns);
}

TEST_F(BoothWindowTest, PlaceholderScreenDarkBlueWithTwoWhiteLinesAtTheBottom)
{
    Open("");
    wxBitmap bitmap(640, 480);
    const wxString path = booth + "/ready.jpg";
    const wxString description = "displayed when the photobooth is ready";
    ASSERT_TRUE(CreatePhotoboothScreenJPEG(bitmap, path, description));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_JPEG));
    ASSERT_EQ(wxSize(640, 480), image.GetSize());

    wxCoord w = 0, h = 0;
    {
        wxMemoryDC dc(bitmap);
        dc.GetTextExtent(PlaceholderFirstLine(path, description), &w, &h);
    }
    const int top = PlaceholderSecondLineY(480, h);
    int white = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool light = image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
            if (!light)
                continue;
            ++white;
            ASSERT_GE(y, top - 2) << "text above the two lines at " << x << "," << y;
            ASSERT_LT(y, PlaceholderFirstLineY(480, h) + h + 2) << "text below the first line";
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_NEAR(image.GetBlue(5, 5), 100, 8);
    EXPECT_LE(image.GetRed(5, 5), 8);

    // The bitmap is reused: the next screen shows nothing of the first.
    ASSERT_TRUE(CreatePhotoboothScreenJPEG(bitmap, booth + "/taking.jpg", "x"));
    // Nowhere to write: false, no file, and the reason.
    wxString error;
    EXPECT_FALSE(CreatePhotoboothScreenJPEG(bitmap, booth + "/missing/1.jpg", "x", &error));
    EXPECT_FALSE(wxFileName::FileExists(booth + "/missing/1.jpg"));
    EXPECT_EQ("Error writing file: " + booth + "/missing/1.jpg (No such file or directory)", error);
}

// A guest's session: the ready screen, a start, the countdown screens with
// their text, two shots in the download folder, then the operator leaves.
TEST_F(BoothWindowTest, ASequenceInTheModalRunTakesItsShots)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 3;
    frame->m_photoboothInterval = 3;
    SaveAllScreens(2);

    std::vector<wxString> screens;
    std::set<wxString> texts;
    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (screens.empty() || screens.back() != window.m_screenPath)
            screens.push_back(window.m_screenPath);
        if (!window.m_photoboothText.empty())
            texts.insert(window.m_photoboothText.BeforeLast(' ').BeforeLast(' '));
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(1, hook.fullScreenRuns);
    EXPECT_EQ(2, sim::ShotsTaken(body));
    // After the last shot the page is under way: the processing screen, then
    // ready again once that is done.
    ASSERT_GE(screens.size(), 5u);
    EXPECT_EQ(std::vector<wxString>({booth + "/ready.jpg", booth + "/1.jpg", booth + "/taking.jpg", booth + "/2.jpg",
                                     booth + "/taking.jpg"}),
              std::vector<wxString>(screens.begin(), screens.begin() + 5));
    for (size_t i = 5; i < screens.size(); ++i)
        EXPECT_TRUE(screens[i] == booth + "/processing.jpg" || screens[i] == booth + "/ready.jpg") << screens[i];
    EXPECT_EQ(1u, texts.count("Taking photo 1 of 2 in")) << "the countdown line of the first shot";
    EXPECT_EQ(1u, texts.count("Taking photo 2 of 2 in")) << "the countdown line of the second shot";
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_NE(Status(), "Photobooth shooting sequence canceled");
    EXPECT_TRUE(PumpUntil([this] { return Downloaded().size() == 2; })) << Downloaded().size();
    for (const wxString& file : Downloaded())
        EXPECT_TRUE(file.Lower().EndsWith(".jpg")) << file;
}

// With live view in the kiosk, the time the camera needs to deliver frames
// again after each photo is waited for on a timer: the event loop comes round
// meanwhile (the kiosk paints and answers), and the next shot is not released
// before that wait is over, even with no interval between the shots.
TEST_F(BoothWindowTest, LiveViewComingBackIsWaitedForWithoutHoldingTheEventLoop)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 3;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 0;
    frame->m_photoboothEnableLiveView = true;
    SaveAllScreens(3);

    int stepsWhileWaiting = 0;
    int shotsWhenTheWaitBegan = -1;
    bool releasedWhileWaiting = false;
    bool liveViewOn = false;
    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        liveViewOn = liveViewOn || frame->m_photoboothHooks->FullScreenLiveViewOn();
        if (BoothSequenceOf(*frame).Waiting()) {
            ++stepsWhileWaiting;
            if (shotsWhenTheWaitBegan < 0)
                shotsWhenTheWaitBegan = sim::ShotsTaken(body);
            else if (sim::ShotsTaken(body) != shotsWhenTheWaitBegan)
                releasedWhileWaiting = true;
        } else {
            shotsWhenTheWaitBegan = -1;
        }
        const bool done = sim::ShotsTaken(body) == 3 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_TRUE(liveViewOn) << "the kiosk's live view never ran";
    EXPECT_EQ(3, sim::ShotsTaken(body));
    // The script runs on a 20 ms timer of the same event loop: it ran while
    // the wait was under way.
    EXPECT_GT(stepsWhileWaiting, 0);
    EXPECT_FALSE(releasedWhileWaiting);
    EXPECT_TRUE(hook.messages.empty());
}

// Each photo shown on the kiosk is decoded on a worker, never on the GUI
// thread, so that a slow decode delays the photo and not the guests' taps,
// the countdown or live view; its display time starts once it is on screen.
TEST_F(BoothWindowTest, ThePhotosOnDisplayAreDecodedOffTheGuiThread)
{
    Open("Canon EOS 5D Mark III");
    sim::Knobs knobs = sim::GetKnobs();
    knobs.shotWidth = 1500;
    knobs.shotHeight = 1000;
    sim::SetKnobs(knobs);
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 1;
    frame->m_photoboothPreviewTime = 1;
    SaveAllScreens(2);
    g_guiThread = std::this_thread::get_id();
    g_shotDecodesOnGui = 0;
    g_shotDecodesElsewhere = 0;
    jpeg_set_decode_probe(CountShotDecode);

    int step = 0;
    int photosSeen = 0;
    bool photoShown = false;
    int countedBeforeShown = 0;
    const int fullDisplay = 10;  // one second in ticks
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool shown = window.m_photoBitmap != nullptr && window.m_screenPath.empty();
        if (shown && !photoShown)
            ++photosSeen;
        photoShown = shown;
        // Until the photo is on screen its display time does not run.
        if (!shown && frame->m_photoboothDisplayCountdown > 0 && frame->m_photoboothDisplayCountdown < fullDisplay)
            ++countedBeforeShown;
        const bool done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy &&
                          frame->m_photoboothDisplayCountdown == 0;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        // The main window's own pane takes the last photo once the booth
        // has gone: that is no longer the kiosk.
        jpeg_set_decode_probe(nullptr);
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    jpeg_set_decode_probe(nullptr);
    EXPECT_EQ(2, sim::ShotsTaken(body));
    EXPECT_EQ(2, photosSeen) << "each photo was on the kiosk";
    EXPECT_EQ(0, g_shotDecodesOnGui.load()) << "photos decoded on the GUI thread";
    EXPECT_GE(g_shotDecodesElsewhere.load(), 2);
    EXPECT_EQ(0, countedBeforeShown) << "steps that saw the display time run before the photo was up";
    EXPECT_TRUE(hook.messages.empty());
}

TEST_F(BoothWindowTest, EscapeDuringASequenceCancelsItAndTakesNoMoreShots)
{
    UseTickClock();
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 3;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 3;
    SaveAllScreens(3);

    int step = 0;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool firstDone = sim::ShotsTaken(body) == 1 && frame->m_photoboothShotsRemaining == 2 && !frame->m_busy;
        if (!firstDone && std::chrono::steady_clock::now() < deadline)
            return false;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ("Photobooth shooting sequence canceled", Status());
    EXPECT_EQ(-1, frame->m_photoboothShotsRemaining);
    // Longer than the interval: no further shot comes.
    const time_t escaped = tickClock.now;
    EXPECT_TRUE(PumpUntil([&] { return tickClock.now > escaped + 4; }));
    Pump(100);
    EXPECT_EQ(1, sim::ShotsTaken(body));
    EXPECT_EQ(1u, Downloaded().size());
}

// The image preview window gives its full-size buffers back in a booth,
// where nobody opens it; once the booth ends it makes the displayed picture's
// buffer ready again, as on the desktop, so that the first View Image after a
// booth does not pay for memory new to the process.
TEST_F(BoothWindowTest, TheImagePreviewsBufferIsMadeReadyAgainWhenTheBoothEnds)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 1;
    frame->m_photoboothFirstInterval = 1;
    SaveAllScreens(1);
    CImagePreviewDlg* preview = frame->m_imagePreviewDlg;
    ASSERT_NE(preview, nullptr);
    const std::size_t picture = 300 * 200 * 3;

    int step = 0;
    std::size_t heldInTheBooth = 1;
    const auto deadline = StateWaitDeadline();
    hook.script = [&](CFullScreenDlg& window) {
        if (step == 0) {
            step = 1;
            Menu(ID_MENU_PHOTOBOOTH_SHOT);
            return false;
        }
        const bool done = sim::ShotsTaken(body) == 1 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy
                          && frame->m_displayJpeg != nullptr;
        if (!done && std::chrono::steady_clock::now() < deadline)
            return false;
        heldInTheBooth = preview->HeldPictureBytes();
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    ASSERT_EQ(1, sim::ShotsTaken(body));
    EXPECT_EQ(heldInTheBooth, 0u) << "the photo came in the booth: every buffer given back";
    EXPECT_GE(preview->HeldPictureBytes(), picture) << "the booth has ended: the next buffer is ready";

    Menu(ID_MENU_VIEW_IMAGE);
    EXPECT_EQ(preview->ShownPicture().GetSize(), wxSize(300, 200));
    preview->Hide();
}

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
            PressEscape(window);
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
        EXPECT_TRUE(nextDone) << "shots " << sim::ShotsTaken(body) - shotsBeforeNext;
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
TEST_F(BoothWindowTest, EveryEarlyEndOfASessionSaysOnceThatNoPageWasMade)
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

        std::vector<wxString> screens;
        bool done = false;
        int step = 0;
        const auto deadline = StateWaitDeadline();
        hook.script = [&](CFullScreenDlg& window) {
            if (screens.empty() || screens.back() != window.m_screenPath)
                screens.push_back(window.m_screenPath);
            if (step == 0) {
                step = 1;
                if (row.call)
                    sim::InjectFailure(row.call, row.error, row.times, row.argument);
                Menu(ID_MENU_PHOTOBOOTH_SHOT);
                return false;
            }
            if (step == 1 && !row.call && frame->m_busy) {
                step = 2;
                sim::PostStateEvent(body, kEdsStateEvent_CaptureError, 0);
            }
            done = sim::ShotsTaken(body) == 2 && frame->m_photoboothShotsRemaining == -1 && !frame->m_busy &&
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
        CloseFrame();
    }
}

// The screen has no controls, and the guest's F4 and the operator's Escape
// must still reach it: a window of its own takes the keyboard focus when the
// screen is activated, and lies outside the picture, so a click anywhere
// still reaches the screen. The screen may be resized, or a window manager
// could not make it cover the display.
TEST_F(BoothWindowTest, KeysReachTheScreenThroughItsFocusAndClicksReachItEverywhere)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;
    frame->m_photoboothUseMouseToTrigger = 1;
    SaveAllScreens(2);

    bool resizable = false;
    bool focusFound = false;
    bool focusOutsideThePicture = false;
    int remainingAfterF4 = 0;
    int remainingAfterClick = 0;
    wxWindow* activationFocus = nullptr;
    int step = 0;
    hook.script = [&](CFullScreenDlg& window) {
        ++step;
        if (step == 1) {
            resizable = window.HasFlag(wxRESIZE_BORDER);
            wxWindow* focus = focuskeys::FocusOnActivation(window);
            activationFocus = focus;
            focusFound = focus != nullptr;
            if (!focus) {
                PressEscape(window);
                return true;
            }
            focusOutsideThePicture =
                !focus->GetRect().Intersects(wxRect(window.GetClientSize())) && focus->GetRect().width > 0;
            focuskeys::Press(*focus, WXK_F4);
            remainingAfterF4 = frame->m_photoboothShotsRemaining;
            // Cancels nothing: Escape comes only once the sequence is over.
            frame->m_photoboothShotsRemaining = -1;
            return false;
        }
        if (step == 2) {
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetPosition(wxPoint(0, 0));
            click.SetEventObject(&window);
            window.GetEventHandler()->ProcessEvent(click);
            remainingAfterClick = frame->m_photoboothShotsRemaining;
            frame->m_photoboothShotsRemaining = -1;
            return false;
        }
        // Escape goes where the keys go; on a busy machine the toolkit may
        // not have told the focus again yet, and then it is still the
        // window that took it on activation.
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus || wxGetTopLevelParent(focus) != &window)
            focus = activationFocus;
        focuskeys::Press(*focus, WXK_ESCAPE);
        return true;
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_TRUE(resizable);
    ASSERT_TRUE(focusFound) << "no window of the screen can hold the keyboard focus";
    EXPECT_TRUE(focusOutsideThePicture);
    EXPECT_EQ(2, remainingAfterF4) << "F4 starts a sequence";
    EXPECT_EQ(2, remainingAfterClick) << "a click at the top-left corner starts a sequence";
    EXPECT_EQ(nullptr, frame->m_fullScreenDlg) << "Escape leaves the mode";
    EXPECT_EQ(0, sim::ShotsTaken(body));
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

// A tap that lands while the kiosk does not yet cover the display (a window
// manager still making it full screen) is not read against the wrong layout:
// it starts nothing. Once the kiosk covers the display a tap starts a
// session; a start refused because the camera is still busy is answered on
// the kiosk's status line, which a session that starts takes down. Where the
// display server has the kiosk is set by the test (the placement the tap rule
// reads), not raced for.
TEST_F(BoothWindowTest, TapsCountOnceTheKioskCoversTheDisplayAndABusyCameraIsSaid)
{
    Open("Canon EOS 5D Mark III");
    frame->m_numberOfPhotoboothImages = 2;
    frame->m_photoboothFirstInterval = 30;
    frame->m_photoboothUseMouseToTrigger = TRIGGER_CLICK_ANYWHERE;
    SaveAllScreens(2);

    wxRect placed;
    SetPlacementReader([&placed](wxWindow&) { return placed; });
    struct Restore {
        ~Restore() { SetPlacementReader(PlacementReader()); }
    } restore;

    auto tap = [](CFullScreenDlg& window) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = 10;
        event.m_y = 10;
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
    };
    std::vector<int> afterEarlyTaps;
    int afterBusyTap = 0;
    wxString busyLine;
    int afterTap = 0;
    wxString lineAfterStart;
    hook.script = [&](CFullScreenDlg& window) {
        const wxRect display = DisplayAreaOf(window);
        // Where a window manager may have it before it covers the display:
        // its first size, below a title bar, one pixel short.
        for (const wxRect& early : {wxRect(100, 80, 400, 300), wxRect(display.x, display.y + 24, display.width,
                                                                       display.height),
                                    wxRect(display.x, display.y, display.width - 1, display.height)}) {
            placed = early;
            tap(window);
            afterEarlyTaps.push_back(frame->m_photoboothShotsRemaining);
        }
        placed = display;
        frame->m_busy = true;
        tap(window);
        afterBusyTap = frame->m_photoboothShotsRemaining;
        busyLine = window.StatusText();
        frame->m_busy = false;
        tap(window);
        afterTap = frame->m_photoboothShotsRemaining;
        lineAfterStart = window.StatusText();
        frame->m_photoboothShotsRemaining = -1;
        return LeaveAtOnce(window);
    };
    Menu(ID_MENU_FULLSCREEN_PHOTOBOOTH);
    EXPECT_EQ(std::vector<int>({-1, -1, -1}), afterEarlyTaps) << "taps before the kiosk covers the display";
    EXPECT_EQ(-1, afterBusyTap);
    EXPECT_TRUE(busyLine.Contains(CameraBusyLine())) << busyLine;
    EXPECT_EQ(2, afterTap);
    EXPECT_EQ("", lineAfterStart);
    EXPECT_TRUE(hook.messages.empty());
}

// Texts cut to the longest a screen shows, at the start of a booth that
// starts by itself: said once on stderr, in one wording, and shown on the
// kiosk's line, with no box.
TEST_F(BoothWindowTest, TextsCutAtTheStartOfABoothThatStartsByItselfAreSaidOnce)
{
    const std::string longText(5000, 'x');
    {
        wxFFile file(PreferencesPath(), "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxString("StartPhotoboothOnConnect=1\nNumberOfPhotoboothImages=1\nPhotoboothMsg=" + longText +
                            "\nPhotoboothCaption1Text=" + longText + "\nPhotoboothCaption2Text=" + longText +
                            "\n"));
    }
    SaveAllScreens(1);
    wxString failure;
    std::vector<wxString> boxes;
    hook.script = [&](CFullScreenDlg& window) {
        failure = window.FailureText();
        // The help book is not beside a test program.
        boxes.clear();
        for (const wxString& box : hook.messages)
            if (!box.StartsWith("Warning: help file not found"))
                boxes.push_back(box);
        return LeaveAtOnce(window);
    };
    testing::internal::CaptureStderr();
    // Connected at start, as the program is: the booth starts by itself.
    Open("Canon EOS 5D Mark III");
    ASSERT_TRUE(PumpUntil([this] { return hook.fullScreenRuns == 1 && !frame->m_fullScreenDlg; }));
    const std::string printed = testing::internal::GetCapturedStderr();
    // Not in the next test's preferences.
    frame->m_startPhotoboothOnConnect = false;
    frame->m_photoboothMsg.clear();
    frame->m_photoboothCaption1Text.clear();
    frame->m_photoboothCaption2Text.clear();

    EXPECT_TRUE(boxes.empty()) << boxes[0];
    const std::string said = "Longer than 4096 characters";
    ASSERT_NE(printed.find(said), std::string::npos) << printed;
    EXPECT_EQ(printed.find(said), printed.rfind(said)) << printed;
    EXPECT_TRUE(failure.Contains(said)) << failure;
}

// A booth that starts by itself after a power cut during a page's save: the
// page copy, larger than any camera's picture, is kept under its name byte
// for byte, and the kiosk's line says so (and stderr, once), with no box. A
// second page cut short is lost: the line leads with the counts and the loss,
// and names no more than two pages (two more kept are on stderr alone).
TEST_F(BoothWindowTest, APageCopyKeptAtTheStartOfABoothThatStartsByItselfIsSaidOnTheKiosk)
{
    {
        wxFFile file(PreferencesPath(), "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write("StartPhotoboothOnConnect=1\nNumberOfPhotoboothImages=1\nDirectory=" + downloads +
                   "\nYear=0\nMonth=0\nDay=0\n");
    }
    SaveAllScreens(1);
    const wxString prints = downloads + "/prints/";
    ASSERT_TRUE(wxFileName::Mkdir(prints));
    const std::string page = LargeGreyJpeg(kLargePageWidth, kLargePageHeight);
    ASSERT_FALSE(SaveFileAtomically(prints + "20261213_200000.jpg", page.data(), page.size(), nullptr,
                                    [](SaveStep step) { return step == SaveStep::KillBeforeRename; }));
    ASSERT_FALSE(SaveFileAtomically(prints + "20261213_200100.jpg", page.data(), page.size() / 2, nullptr,
                                    [](SaveStep step) { return step == SaveStep::KillBeforeRename; }));
    for (const char* more : {"20261213_200200.jpg", "20261213_200300.jpg"})
        ASSERT_FALSE(SaveFileAtomically(prints + more, page.data(), page.size(), nullptr,
                                        [](SaveStep step) { return step == SaveStep::KillBeforeRename; }));
    wxString failure;
    std::vector<wxString> boxes;
    hook.script = [&](CFullScreenDlg& window) {
        failure = window.FailureText();
        boxes.clear();
        for (const wxString& box : hook.messages)
            if (!box.StartsWith("Warning: help file not found"))
                boxes.push_back(box);
        return LeaveAtOnce(window);
    };
    testing::internal::CaptureStderr();
    Open("Canon EOS 5D Mark III");
    ASSERT_TRUE(PumpUntil([this] { return hook.fullScreenRuns == 1 && !frame->m_fullScreenDlg; }));
    const std::string printed = testing::internal::GetCapturedStderr();
    frame->m_startPhotoboothOnConnect = false;

    EXPECT_TRUE(boxes.empty()) << boxes[0];
    std::string kept;
    ASSERT_EQ(ReadRegularFile(prints + "20261213_200000.jpg", page.size(), &kept), FileReadFault::None);
    EXPECT_TRUE(kept == page) << "the page copy is not the page saved";
    const wxString said =
        "A page copy interrupted when the program last stopped was whole and is kept as " + prints + "20261213_200000.jpg";
    EXPECT_TRUE(failure.Contains(said)) << failure;
    const std::string line = "Calvexa: " + said.utf8_string() + "\n";
    ASSERT_NE(printed.find(line), std::string::npos) << printed;
    EXPECT_EQ(printed.find(line), printed.rfind(line)) << printed;
    const wxString lost =
        "A page copy interrupted when the program last stopped was cut short and is lost: " + prints + "20261213_200100.jpg";
    const wxString lead = "Files interrupted when the program last stopped: 1 cut short and lost, 3 kept whole - " + lost;
    EXPECT_NE(failure.Find(lead + " - " + said + " - and 2 more"), wxNOT_FOUND) << failure;
    EXPECT_EQ(failure.Find("20261213_200300.jpg"), wxNOT_FOUND) << failure;
    EXPECT_NE(printed.find("20261213_200300.jpg"), std::string::npos) << printed;
}
