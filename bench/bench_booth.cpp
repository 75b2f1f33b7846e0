// Whole photobooth sessions as the program runs them (needs a display: run
// under xvfb-run with a screen size). The real main window enters photobooth
// mode from its menu, generating the missing screens at the display's size,
// and runs the full-screen window modally with live view on; the simulated
// EOS 5D Mark III delivers two alternating 24 MP camera pictures, its call log
// off as in the running program. Each session is a tap on the kiosk (start
// on a click anywhere) given through the display server (XTest) once the
// kiosk is up and covers the display as the X server sees it, as a guest
// taps; the countdown, the shots, the print page composed with two captions
// and handed over, and the ready screen again.
//
// Waits are shortened with the settings only: the first and the further
// intervals at their least (one second), no display time for the photos, no
// minimum processing time. The output is "print only" with no printer set up
// (the print system's destination list answers with none): the page is
// composed and captioned and the hand-off makes its bitmap, then the kiosk
// says "No printer is set up." as it does on a machine without a printer, and
// the page, which has no copy, is kept in the rescue folder. The shots written
// to the download folder and the kept pages are removed after each session
// (disk only: the program holds nothing of a file it wrote).
//
// booth/sessions: --booth_sessions=N sessions (default 100) after
// --booth_warmup=W (default 10). --booth_photos=N photos a session (default
// 4), --booth_display=S seconds each photo stays on the kiosk (default 0).
// --booth_tap_at_once=1: each tap comes as soon as the kiosk shows its ready
// screen with live view, without waiting for the booth's print workers (the
// reading ahead of the page's pictures that the ready screen starts), as a
// guest who is already waiting taps.
// --booth_view_image=1: once the booth has been left, the main window's event
// loop runs for a second (the operator back at the desktop), then View Image
// opens the image preview window on the displayed picture (the last photo)
// and the loop runs until the window has painted it; then tjbench decodes the
// same picture at full size. Counters view_image_ms, view_tjbench_ms and
// view_vs_tjbench (their ratio; target: at most 1.5).
// --booth_ping=1: a process of its own (bench_kiosk_ping) sends the kiosk the
// window manager's ping all through the sessions, one after the other, and
// the longest answer is given. --booth_read_delay_ms=D: the camera takes D ms
// to answer each property read (as a slow body or link does). Counters:
//   rss_warm_MB   resident set after the warm-up sessions
//   rss_all_MB    resident set after the N sessions that follow
//   growth        rss_all_MB / rss_warm_MB - 1. Target: at most 0.05
//   peak_MB       the process's highest resident set through the sessions
//   session_s     median seconds from the tap to the ready screen
//   first_s       the first session's (the first guest's) seconds, warm-up
//                 included
//   max_s         the longest session's seconds (warm-up included)
//   stall_ms      the longest time the kiosk's event loop did not come round
//                 during a session after the warm-up (less the 20 ms step)
//   first_stall_ms the same during the first session (the first guest's)
//   shots         shots taken (4 per session by default)
//   photos_shown  photos seen on the kiosk (with --booth_display, one a shot)
//   pages         sessions whose page reached the print hand-off (told by
//                 the page kept in the rescue folder, whatever the kiosk says)
//   ping_max_ms   with --booth_ping: the longest the kiosk took to answer a
//                 ping, taken from outside the process. Target: at most 600
//   ping_over_600 pings answered later than 600 ms or not at all
//   pings         pings sent

#include "app/calvexa_ids.h"
#include "app/calvexa_win.h"
#include "printing/page_printing.h"
#include "printing/printer_destinations.h"
#include "camera/camera.h"
#include "camera/shot_rescue.h"
#include "imaging/memory_policy.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/print_compose.h"
#include "review/bitmap_static.h"
#include "review/image_preview_dlg.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include "bench_main_window.h"
#include "jpeg_test_util.h"
#include "kiosk_x11.h"
#include "tjbench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int g_sessions = 100;
int g_warmup = 10;
// --booth_files=a,b,...: pictures copied into the photobooth folder under
// their own names (decorations, overlays) before the booth starts.
std::vector<std::string> g_boothFiles;
// --booth_captions=N: 0 none, 1 (default) two captions close together, 2 one
// at the top and one centred lower down.
int g_captions = 1;
int g_photos = 4;
int g_display = 0;
int g_ping = 0;
int g_readDelayMs = 0;
int g_tapAtOnce = 0;
int g_viewImage = 0;

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        // The image handlers the program's application registers.
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        return true;
    }
};

std::filesystem::path WorkDir()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("calvexa-bench-booth-" + std::to_string(::getpid()));
        for (const char* sub : {"shots", "downloads", "booth", "config", "data"})
            std::filesystem::create_directories(d / sub);
        return d;
    }();
    return dir;
}

// Two different 24 MP camera pictures, 4:2:2 at quality 92, that the
// simulator delivers in turn; made in a child process, so that their making
// does not count towards the peak memory.
bool MakeShots()
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        for (std::uint32_t seed : {1u, 2u}) {
            const jpegtest::Bytes bytes = jpegtest::EncodeJpeg(jpegtest::PhotoLike(6000, 4000, seed), 6000, 4000,
                                                               jpegtest::EncodeOptions{92, 2, 1});
            std::ofstream file(WorkDir() / "shots" / ("IMG_000" + std::to_string(seed) + ".JPG"),
                               std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!file)
                _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RemoveDownloads()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WorkDir() / "downloads", ignored))
        if (entry.is_regular_file(ignored))
            std::filesystem::remove(entry.path(), ignored);
}

// The pages the booth kept in the rescue folder since they were last removed.
int KeptPages()
{
    int count = 0;
    std::error_code ignored;
    const std::filesystem::path folder(std::string(RescueFolder().utf8_str()));
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        count += entry.is_regular_file(ignored) && entry.path().extension() == ".jpg" ? 1 : 0;
    return count;
}

void RemoveKeptPages()
{
    std::error_code ignored;
    const std::filesystem::path folder(std::string(RescueFolder().utf8_str()));
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file(ignored) && entry.path().extension() == ".jpg")
            std::filesystem::remove(entry.path(), ignored);
}

double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMB()
{
    double kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            kb = std::atof(line.c_str() + 6);
    return kb / 1024.0;
}

// Answers the boxes (Yes to the questions: the folder and the screens are
// made as the operator would have them made), and runs `script` every 20 ms
// inside the full-screen window's modal run until it answers true.
class BoothHook : public wxModalDialogHook {
public:
    std::function<bool(CFullScreenDlg&)> script;
    int fullScreenRuns = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* window = dynamic_cast<CFullScreenDlg*>(dialog)) {
            ++fullScreenRuns;
            m_stepper.window = window;
            m_stepper.script = &script;
            m_stepper.Start(20);
            return wxID_NONE;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            std::fprintf(stderr, "bench_booth: box: %s\n", box->GetMessage().utf8_str().data());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_stepper.window) {
            m_stepper.Stop();
            m_stepper.window = nullptr;
        }
    }

private:
    struct Stepper : wxTimer {
        CFullScreenDlg* window = nullptr;
        std::function<bool(CFullScreenDlg&)>* script = nullptr;
        void Notify() override
        {
            if (window && script && *script && (*script)(*window))
                Stop();
        }
    };
    Stepper m_stepper;
};

// bench_kiosk_ping (built beside this program) pinging this process's kiosk
// from a process of its own; its one line of figures read once it is stopped.
class Pinger {
public:
    bool Start()
    {
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_kiosk_ping";
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const std::string pidFlag = "--pid=" + std::to_string(::getpid());
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(program.c_str(), program.c_str(), pidFlag.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_out = fds[0];
        return m_pid > 0;
    }
    // The figures; "" when the pinger did not run to its end.
    std::string Stop()
    {
        if (m_pid <= 0)
            return std::string();
        ::kill(m_pid, SIGTERM);
        std::string line;
        char buffer[256];
        for (ssize_t n; (n = ::read(m_out, buffer, sizeof buffer)) > 0;)
            line.append(buffer, static_cast<size_t>(n));
        ::close(m_out);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? line : std::string();
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// One figure of the pinger's line ("name=value"); -1 when it is not there.
double PingFigure(const std::string& line, const std::string& name)
{
    const std::size_t at = line.find(name + "=");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + name.size() + 1);
}

// Runs the main window's event loop until `done` answers true (asked every
// 20 ms and whenever the loop is idle).
template <typename Done>
void RunLoopUntil(wxWindow* window, Done done)
{
    struct Tick : wxTimer {
        Done& done;
        wxEventLoopBase& loop;
        Tick(Done& d, wxEventLoopBase& l) : done(d), loop(l) {}
        void Notify() override
        {
            if (done())
                loop.Exit();
        }
    };
    wxEventLoop loop;
    Tick tick(done, loop);
    auto onIdle = [&](wxIdleEvent& event) {
        event.Skip();
        if (loop.IsRunning() && done())
            loop.Exit();
    };
    window->Bind(wxEVT_IDLE, onIdle);
    tick.Start(20);
    loop.Run();
    tick.Stop();
    window->Unbind(wxEVT_IDLE, onIdle);
}

// View Image on the displayed picture, as the menu gives it; the window is
// hidden again afterwards.
double OpenViewImage(CalvexaWin* frame)
{
    const double seconds =
        OpenViewImage(frame, [frame](auto done) { RunLoopUntil(frame, done); });
    if (frame->m_imagePreviewDlg)
        frame->m_imagePreviewDlg->Hide();
    return seconds;
}

// The main window with the simulated camera connected and the photobooth
// settings of the sessions.
CalvexaWin* OpenMainWindow(sim::CameraId& body)
{
    sim::Reset();  // the call log is off from here on, as in the program
    sim::Knobs knobs = sim::GetKnobs();
    knobs.shotsFolder = (WorkDir() / "shots").string();
    sim::SetKnobs(knobs);
    body = sim::AttachCamera("Canon EOS 5D Mark III");
    if (g_readDelayMs > 0)
        sim::SetDelay("EdsGetPropertyData", std::chrono::milliseconds(g_readDelayMs));
    EdsInitializeSDK();

    CalvexaWin* frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                       wxDEFAULT_FRAME_STYLE);
    frame->m_directory = wxString::FromUTF8((WorkDir() / "downloads").string());
    frame->m_storeImage = 1;
    frame->PublishSnapshot();
    frame->Show();
    const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < settle) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    if (!frame->m_camera) {
        frame->m_camera = new CCamera(frame);
        frame->m_camera->Connect();
        frame->PublishSnapshot();
        frame->UpdateSettings(0);
        frame->EnableDisable();
    }
    frame->m_storeImage = 1;
    frame->m_camera->StoreOnCF(1);

    frame->m_photoboothImageDir = wxString::FromUTF8((WorkDir() / "booth").string());
    // A click anywhere starts a session.
    frame->m_photoboothUseMouseToTrigger = 1;
    frame->m_photoboothFirstInterval = 1;
    frame->m_photoboothInterval = 1;
    frame->m_numberOfPhotoboothImages = g_photos;
    frame->m_photoboothPreviewTime = g_display;
    frame->m_photoboothOutput = OUTPUT_PRINT_ONLY;
    frame->m_photoboothMsg = "Taking photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@ secs";
    const wxFont font(wxFontInfo(24).Family(wxFONTFAMILY_SWISS));
    frame->m_photoboothAddCaptions = g_captions > 0;
    frame->m_photoboothCaption1Enable = true;
    frame->m_photoboothCaption1Text = "Anna & Ben\n12 December 2026";
    frame->m_photoboothCaption1Font = font;
    frame->m_photoboothCaption1LeftOffset = 10;
    frame->m_photoboothCaption1TopOffset = 140;
    frame->m_photoboothCaption2Enable = true;
    frame->m_photoboothCaption2Text = "{filename}";
    frame->m_photoboothCaption2Font = font;
    frame->m_photoboothCaption2LeftOffset = 60;
    frame->m_photoboothCaption2TopOffset = 145;
    if (g_captions == 2) {
        frame->m_photoboothCaption1TopOffset = 5;
        frame->m_photoboothCaption2Center = true;
        frame->m_photoboothCaption2LeftOffset = 105;
        frame->m_photoboothCaption2TopOffset = 200;
    }
    frame->PublishSnapshot();
    return frame;
}

void BoothSessions(benchmark::State& state)
{
    BoothHook hook;
    hook.Register();
    // No printer is set up.
    SetPrinterDestinationLister([] { return std::vector<PrinterDestination>(); });
    sim::CameraId body = 0;
    CalvexaWin* frame = OpenMainWindow(body);

    // The kiosk as the X server shows it, and the taps given through it.
    KioskDisplay display;
    if (!display.Ok()) {
        state.SkipWithError("the display cannot be opened");
        return;
    }
    Pinger pinger;
    bool pinging = false;
    std::string pings;
    enum class Step { WaitReady, Tapped, Running };
    Step step = Step::WaitReady;
    int done = 0;
    int pages = 0;
    int shotsBefore = 0;
    bool failed = false;
    std::string error;
    double rssWarm = 0, rssAll = 0;
    std::vector<double> sessionSeconds;
    double firstSeconds = 0, longestSeconds = 0, stallMs = 0, firstStallMs = 0;
    int photosShown = 0;
    bool photoOnKiosk = false;
    Clock::time_point lastStep = Clock::now();
    Clock::time_point tapped;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    const wxString ready = frame->m_photoboothImageDir + "/ready.jpg";
    const int total = g_warmup + g_sessions;

    // The booth's own work is over (its page off the print worker too); a
    // guest who taps at once does not wait for the print workers' reading
    // ahead.
    auto idle = [frame] {
        return !frame->m_busy && frame->m_photoboothShotsRemaining < 0 && frame->m_photoboothDisplayCountdown == 0 &&
               frame->m_photoboothPrinting == 0 && g_pagePrintQueue.WaitIdle(0) &&
               (g_tapAtOnce || g_photoboothPrintJobs.Running() == 0);
    };
    auto leave = [](CFullScreenDlg& window) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        window.GetEventHandler()->ProcessEvent(key);
        return true;
    };
    hook.script = [&](CFullScreenDlg& window) {
        const Clock::time_point now = Clock::now();
        if (step == Step::Running) {
            const double late = std::chrono::duration<double, std::milli>(now - lastStep).count() - 20;
            if (done >= g_warmup)
                stallMs = std::max(stallMs, late);
            if (done == 0)
                firstStallMs = std::max(firstStallMs, late);
        }
        lastStep = now;
        // A photo on display: the kiosk shows it in place of a screen.
        const bool photo = window.m_photoBitmap != nullptr && window.m_screenPath.empty();
        if (photo && !photoOnKiosk)
            ++photosShown;
        photoOnKiosk = photo;
        if (Clock::now() > deadline) {
            failed = true;
            error = step == Step::WaitReady ? "the booth never became ready"
                    : step == Step::Tapped  ? "the tap started no session"
                                            : "a session never ended";
            return leave(window);
        }
        if (step == Step::WaitReady) {
            // Ready: idle, the ready screen up and live view drawing, and the
            // kiosk mapped over the whole display where a guest sees it.
            if (!idle() || window.m_screenPath != ready || window.EvfFramesDrawn() == 0 ||
                display.CoveringWindowOf(::getpid()) == 0)
                return false;
            if (g_ping && !pinging) {
                pinging = true;
                if (!pinger.Start()) {
                    failed = true;
                    error = "bench_kiosk_ping could not be started";
                    return leave(window);
                }
            }
            if (done == g_warmup)
                rssWarm = ResidentMB();
            if (done == total) {
                rssAll = ResidentMB();
                // Stopped while the kiosk is still up to answer its last ping.
                pings = pinger.Stop();
                return leave(window);
            }
            shotsBefore = frame->m_camera ? sim::ShotsTaken(body) : 0;
            if (!display.Tap(display.Width() / 2, display.Height() / 2)) {
                failed = true;
                error = "the display server has no XTest";
                return leave(window);
            }
            tapped = Clock::now();
            deadline = tapped + std::chrono::seconds(5);
            step = Step::Tapped;
            return false;
        }
        if (step == Step::Tapped) {
            // The tap reaches the kiosk through the display server's queue.
            if (frame->m_photoboothShotsRemaining < 1)
                return false;
            deadline = tapped + std::chrono::seconds(60);
            step = Step::Running;
            return false;
        }
        if (!idle() || window.m_screenPath != ready)
            return false;
        const double seconds = std::chrono::duration<double>(Clock::now() - tapped).count();
        if (done == 0)
            firstSeconds = seconds;
        longestSeconds = std::max(longestSeconds, seconds);
        sessionSeconds.push_back(seconds);
        if (sim::ShotsTaken(body) - shotsBefore != frame->m_numberOfPhotoboothImages) {
            failed = true;
            error = "a session took " + std::to_string(sim::ShotsTaken(body) - shotsBefore) + " shots";
            return leave(window);
        }
        if (KeptPages() == 1)
            ++pages;
        else
            std::fprintf(stderr, "bench_booth: session %d kept %d pages and ended with \"%s\"\n", done + 1,
                         KeptPages(), window.FailureText().utf8_str().data());
        RemoveDownloads();
        RemoveKeptPages();
        ++done;
        step = Step::WaitReady;
        deadline = Clock::now() + std::chrono::seconds(30);
        return false;
    };

    for (auto _ : state) {
        wxCommandEvent command(wxEVT_MENU, ID_MENU_FULLSCREEN_PHOTOBOOTH);
        frame->GetEventHandler()->ProcessEvent(command);
    }
    if (pings.empty())
        pings = pinger.Stop();
    // The sessions' peak, before View Image adds its full-size picture.
    const double peakMB = PeakMB();
    double viewSeconds = 0, viewTjbench = 0;
    if (g_viewImage && !failed && hook.fullScreenRuns == 1) {
        const Clock::time_point back = Clock::now() + std::chrono::seconds(1);
        RunLoopUntil(frame, [back] { return Clock::now() >= back; });
        viewSeconds = OpenViewImage(frame);
        const std::string file = (WorkDir() / "displayed.jpg").string();
        if (frame->m_displayJpeg) {
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(frame->m_displayJpeg),
                       static_cast<std::streamsize>(frame->m_displayJpegSize));
            viewTjbench = RunTjbench(file, 1, 1);
        }
        if (viewSeconds < 0) {
            failed = true;
            error = "View Image painted no picture";
        }
    }
    const int shots = sim::ShotsTaken(body);
    CloseMainWindow(frame);
    SetPrinterDestinationLister(nullptr);
    hook.Unregister();
    if (hook.fullScreenRuns != 1) {
        state.SkipWithError("photobooth mode was not entered");
        return;
    }
    if (failed) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["sessions"] = g_sessions;
    state.counters["rss_warm_MB"] = rssWarm;
    state.counters["rss_all_MB"] = rssAll;
    state.counters["growth"] = rssWarm > 0 ? rssAll / rssWarm - 1 : 0;
    state.counters["peak_MB"] = peakMB;
    state.counters["session_s"] = Median(sessionSeconds);
    state.counters["first_s"] = firstSeconds;
    state.counters["max_s"] = longestSeconds;
    state.counters["stall_ms"] = stallMs;
    state.counters["first_stall_ms"] = firstStallMs;
    state.counters["shots"] = shots;
    state.counters["photos_shown"] = photosShown;
    state.counters["pages"] = pages;
    if (g_viewImage) {
        state.counters["view_image_ms"] = viewSeconds * 1000;
        state.counters["view_tjbench_ms"] = viewTjbench * 1000;
        if (viewTjbench > 0)
            state.counters["view_vs_tjbench"] = viewSeconds / viewTjbench;
    }
    if (g_ping) {
        if (pings.empty()) {
            state.SkipWithError("bench_kiosk_ping gave no figures");
            return;
        }
        state.counters["ping_max_ms"] = PingFigure(pings, "max_ms");
        state.counters["ping_over_600"] = PingFigure(pings, "over_600") + PingFigure(pings, "unanswered");
        state.counters["pings"] = PingFigure(pings, "pings");
    }
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    TakeIntFlag(argc, argv, "booth_sessions", g_sessions);
    TakeIntFlag(argc, argv, "booth_warmup", g_warmup);
    TakeIntFlag(argc, argv, "booth_captions", g_captions, 0);
    TakeIntFlag(argc, argv, "booth_photos", g_photos);
    TakeIntFlag(argc, argv, "booth_display", g_display, 0);
    TakeIntFlag(argc, argv, "booth_ping", g_ping, 0);
    TakeIntFlag(argc, argv, "booth_read_delay_ms", g_readDelayMs, 0);
    TakeIntFlag(argc, argv, "booth_tap_at_once", g_tapAtOnce, 0);
    TakeIntFlag(argc, argv, "booth_view_image", g_viewImage, 0);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--booth_files=", 14) == 0) {
            std::string list = argv[i] + 14;
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start)
                    g_boothFiles.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    // Neither the user's preferences nor their data folder are touched.
    setenv("XDG_CONFIG_HOME", (WorkDir() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (WorkDir() / "data").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    for (const std::string& file : g_boothFiles) {
        std::error_code error;
        std::filesystem::copy_file(file, WorkDir() / "booth" / std::filesystem::path(file).filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "bench_booth: %s cannot be copied: %s\n", file.c_str(), error.message().c_str());
            std::filesystem::remove_all(WorkDir());
            return 1;
        }
    }
    if (!MakeShots()) {
        std::fprintf(stderr, "bench_booth: the camera pictures could not be made\n");
        std::filesystem::remove_all(WorkDir());
        return 1;
    }

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxGetApp().CallOnInit()) {
        std::fprintf(stderr, "bench_booth needs a display: run it under xvfb-run -a -s \"-screen 0 1280x1024x24\".\n");
        std::filesystem::remove_all(WorkDir());
        return 2;
    }
    benchmark::RegisterBenchmark("booth/sessions", BoothSessions)->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::filesystem::remove_all(WorkDir());
    return 0;
}
