// Photobooth mode as the operator starts it, or as it starts by itself on
// connection: entry refused or prepared (the folder and the generated
// screens), what is said where it cannot run or what it found at its start,
// over the real main window with the simulated camera. A guest's sessions,
// the kiosk's input and the print server's silences have programs of their
// own beside this one (booth_sessions, booth_session_ends, booth_kiosk,
// booth_print_server), sharing booth_fixture.h.
#include "booth_fixture.h"

#include "common/sim_window.h"
#include "common/large_jpeg.h"
#include "common/print_server_proxy.h"
#include "common/recording_print_backend.h"

#include "app/preferences.h"
#include "printing/printer_destinations.h"
#include "imaging/jpeg_decode.h"
#include "imaging/safe_save.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/photobooth_mode.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"
#include "photobooth/kiosk_window.h"

#include <wx/dcmemory.h>
#include <wx/ffile.h>

#include <algorithm>
#include <cstdio>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A booth that starts by itself after a run was killed while the print
// server had a page's job, and a server that takes the start's question about
// the job and says nothing: the kiosk comes up at once, its line counting
// the page as being asked about; once the server's silence ends, the line
// says what could be learnt (here, that it is not known whether the server
// has the page, so it may have printed), and stderr has the page's line.
TEST_F(BoothWindowTest, ASilentPrintServerHoldsNeitherTheKioskNorItsLine)
{
    {
        wxFFile file(PreferencesPath(), "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write("StartPhotoboothOnConnect=1\nNumberOfPhotoboothImages=1\nDirectory=" + downloads +
                   "\nYear=0\nMonth=0\nDay=0\n");
    }
    SaveAllScreens(1);
    wxString dataHome;
    ASSERT_TRUE(wxGetEnv("XDG_DATA_HOME", &dataHome));
    const wxString run = dataHome + "/Calvexa/waiting/run-b00th1/";
    const wxString kept = dataHome + "/Calvexa/rescue/20261212_181800.jpg";
    ASSERT_TRUE(wxFileName::Mkdir(run, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const std::string page = LargeGreyJpeg(64, 96);
    {
        wxFFile file(run + "20261212_181800.jpg", "wb");
        ASSERT_TRUE(file.IsOpened() && file.Write(page.data(), page.size()) == page.size());
        wxFFile mark(run + "20261212_181800.jpg.sent", "wb");
        ASSERT_TRUE(mark.IsOpened() && mark.Write(wxString("job 6\nprinter calvexa_test_photo\nbytes 1000\n")));
    }
    auto silent = std::make_unique<PrintServerProxy>((booth + "/silent.sock").ToStdString(), std::string());
    ASSERT_TRUE(silent->Ok());
    silent->SetMode(PrintServerProxy::Mode::Silent);
    // Longer than the test waits for anything: a start that waited for the
    // answer would show it.
    ScopedPrintServerWaits waits({60000, 60000, 120000});
    ScopedServerWithoutPrinters noPrinters;
    ScopedCupsServer server(silent->Path());

    wxString asking;
    wxString answered;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    hook.script = [&](CFullScreenDlg& window) {
        if (!deadline)
            deadline = StateWaitDeadline();
        // While the question waits, unanswered; then the silence ends.
        if (asking.empty()) {
            if (silent->Accepted() < 1 && !StateWaitOver(*deadline))
                return false;
            asking = window.FailureText();
            silent.reset();
            return false;
        }
        if (!window.FailureText().Contains("may have printed") && !StateWaitOver(*deadline))
            return false;
        answered = window.FailureText();
        return LeaveAtOnce(window);
    };
    testing::internal::CaptureStderr();
    Open("Canon EOS 5D Mark III");
    ASSERT_TRUE(PumpUntil([this] { return hook.fullScreenRuns == 1 && !frame->m_fullScreenDlg; }));
    const std::string printed = testing::internal::GetCapturedStderr();
    frame->m_startPhotoboothOnConnect = false;

    EXPECT_TRUE(asking.Contains("1 page left when the program last stopped: the print server is being asked what "
                                "became of it; kept in " + dataHome + "/Calvexa/rescue/"))
        << asking;
    EXPECT_TRUE(answered.Contains("1 page left when the program last stopped: it may have printed, check the "
                                  "printer's queue before printing it again; kept in " + dataHome +
                                  "/Calvexa/rescue/"))
        << answered;
    const std::string said = "Calvexa: A page being sent to the print server when the program last stopped may have "
                             "printed: whether the print server has it is not known (it could not be asked about its "
                             "job 6 on \"calvexa_test_photo\"); it is not sent again; it is kept as " +
                             kept.utf8_string() + "\n";
    EXPECT_NE(printed.find(said), std::string::npos) << printed;
    EXPECT_EQ(printed.find(said), printed.rfind(said)) << printed;
    EXPECT_TRUE(wxRemoveFile(kept));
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
