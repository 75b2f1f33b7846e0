// Capture to screen with the real main window (needs a display: run under
// xvfb-run) and the simulated camera delivering 24 MP camera JPEGs with no
// shot delay of its own.
//
// capture/release_to_painted: a click on Release until the pane has painted
// the new picture and the shot has ended, timed alternately (A B A B) with one
// fitted decode of the same file at the pane's real size, in the same run.
// Counters:
//   shot_ms            median click -> picture painted
//   decode_ms          median fitted decode of the same file into the pane
//   over_decode_ms     shot_ms - decode_ms. Target: at most 50.
//   decodes_per_shot   JPEG decodes made per shot. Target: exactly 1.
//   scale_1/           the libjpeg scale the pane's size gives
//   pane_w, pane_h     the pane's size at the window's default size
//   camera_ms          median click -> the transfer's start: the shutter press
//                      (5 ms of it the program's) and the simulated camera
//                      making the shot (it has the file's bytes ready from
//                      the first time it read them, as a real camera has its
//                      picture ready when it announces it). Part of shot_ms;
//                      not taken off the target.
//   max_stall_ms       longest time the window's event loop did not turn while
//                      a shot was on its way (how long a click would wait),
//                      measured by a 20 ms timer
//   end_ms             median click -> the shot has ended (picture painted,
//                      settings refreshed, controls enabled again)
//   gui_cpu_ms         median CPU time of the GUI thread, click -> shot ended
//
// capture/process_with_process: the program (build/calvexa) and a bare
// toolkit program doing the same pipeline on the same files
// (bench_bare_shot: download copy, file write, fitted decode with histogram
// on a worker; bitmap, paint, status line and button on the GUI thread), each
// in a process of its own on the same display, as a user would compare them:
// a click on Release through the X server, one program then the other (A B A
// B), the GUI thread's CPU read from /proc. Needs xdotool and a screen of
// 1920 x 1080 (the program's window centred, the bare program's at the top
// left corner, side by side). Medians over --process_shots=N rounds (default
// 15) after two rounds of warming up:
//   pixels_cpu_ms, bare_pixels_cpu_ms, pixels_vs_bare   GUI CPU from the click
//                      until the pane's pixels changed on the screen
//   whole_cpu_ms, bare_whole_cpu_ms, whole_vs_bare      over the whole shot:
//                      --process_window_ms (default 1500) from the click.
//                      Target: whole_vs_bare at most 1.5.
//   idle_cpu_ms, bare_idle_cpu_ms  the same span just before, left idle
//   shot_vs_bare       the whole shots' ratio less each program's idle span
//   pixels_ms, bare_pixels_ms      click until the pixels changed
// --release_at=X,Y and --pane_row=X,Y,W place the click and the watched row in
// the program's window (defaults for its default size).
//
// capture/memory: --memory_shots=N shots (default 1000); the resident set
// after 20 shots and after N, the simulator's own call log emptied after each
// shot. Target: growth at most 5 %.
//
// --capture_shots=N sets the shots of the timed run (default 40).

#include "app/calvexa_ids.h"
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"
#include "review/bitmap_static.h"
#include "review/image_preview_dlg.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include "bench_main_window.h"
#include "screen_pixels.h"
#include "jpeg_test_util.h"
#include "tjbench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int g_captureShots = 40;
int g_memoryShots = 1000;
int g_processShots = 15;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A message box would wait for a click that never comes: say it and go on.
class BoxAnswerer : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            std::fprintf(stderr, "bench_capture: box: %s\n", box->GetMessage().utf8_str().data());
        return wxID_OK;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

std::filesystem::path WorkDir()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("calvexa-bench-capture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "shots");
        std::filesystem::create_directories(d / "downloads");
        std::filesystem::create_directories(d / "config");
        std::filesystem::create_directories(d / "data");
        return d;
    }();
    return dir;
}

// Two different 24 MP camera pictures, 4:2:2 at quality 92, delivered in turn.
std::vector<jpegtest::Bytes>& Shots()
{
    static std::vector<jpegtest::Bytes> shots = [] {
        std::vector<jpegtest::Bytes> made;
        for (std::uint32_t seed : {1u, 2u}) {
            made.push_back(jpegtest::EncodeJpeg(jpegtest::PhotoLike(6000, 4000, seed), 6000, 4000,
                                                jpegtest::EncodeOptions{92, 2, 1}));
            const std::filesystem::path path = WorkDir() / "shots" / ("IMG_000" + std::to_string(seed) + ".JPG");
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(made.back().data()),
                       static_cast<std::streamsize>(made.back().size()));
        }
        return made;
    }();
    return shots;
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

// CPU time of the calling thread so far.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Runs the event loop until `done` answers true (asked whenever the loop goes
// idle at `window`, as the program's own loop does); returns the longest gap
// between two beats of a heartbeat timer beyond its interval, in ms.
const int kHeartbeatMs = 20;

template <typename Done>
double RunLoopUntil(wxWindow* window, Done done)
{
    struct Heartbeat : wxTimer {
        Done& done;
        wxEventLoopBase& loop;
        Clock::time_point last = Clock::now();
        double maxGapMs = 0;
        Heartbeat(Done& d, wxEventLoopBase& l) : done(d), loop(l) {}
        void Notify() override
        {
            const Clock::time_point now = Clock::now();
            maxGapMs = std::max(maxGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            if (done())
                loop.Exit();
        }
    };
    wxEventLoop loop;
    Heartbeat heartbeat(done, loop);
    auto onIdle = [&](wxIdleEvent& event) {
        event.Skip();
        if (loop.IsRunning() && done())
            loop.Exit();
    };
    window->Bind(wxEVT_IDLE, onIdle);
    heartbeat.Start(kHeartbeatMs);
    loop.Run();
    heartbeat.Stop();
    window->Unbind(wxEVT_IDLE, onIdle);
    return std::max(0.0, heartbeat.maxGapMs - kHeartbeatMs);
}

// The main window at its default size with the simulated camera connected,
// and the pane's paints observed.
class Session {
public:
    Session()
    {
        Shots();
        sim::Reset();
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotDelay = std::chrono::milliseconds(0);
        knobs.shotsFolder = (WorkDir() / "shots").string();
        sim::SetKnobs(knobs);
        sim::AttachCamera("Canon EOS 5D Mark III");
        EdsInitializeSDK();

        m_frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                 wxDEFAULT_FRAME_STYLE);
        m_frame->m_directory = wxString::FromUTF8((WorkDir() / "downloads").string());
        m_frame->m_storeImage = 1;
        m_frame->PublishSnapshot();
        m_frame->Show();
        Pump(std::chrono::milliseconds(500));
        if (!m_frame->m_camera) {
            m_frame->m_camera = new CCamera(m_frame);
            m_frame->m_camera->Connect();
            m_frame->PublishSnapshot();
            m_frame->UpdateSettings(0);
            m_frame->EnableDisable();
        }
        m_frame->m_storeImage = 1;
        m_frame->m_camera->StoreOnCF(1);
        m_frame->PublishSnapshot();
        Pump(std::chrono::milliseconds(300));
        m_frame->m_imageView->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            if (m_frame && m_frame->m_imageView->m_bitmap && m_frame->m_imageView->m_bitmap != m_paintedBitmap) {
                m_paintedBitmap = m_frame->m_imageView->m_bitmap;
                m_paintedAt = Clock::now();
                ++m_newPaints;
            }
            event.Skip();
        });
    }

    ~Session()
    {
        CCamera* camera = m_frame->m_camera;
        m_frame->m_camera = nullptr;
        delete camera;
        m_frame->Destroy();
        m_frame = nullptr;
        // The window goes at the next idle time.
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
        EdsTerminateSDK();
        sim::Reset();
    }

    wxSize Pane() const { return m_frame->m_imageView->GetClientSize(); }

    // Runs the event loop as the program does for about `span`.
    void Pump(Clock::duration span)
    {
        const Clock::time_point end = Clock::now() + span;
        RunUntil([end] { return Clock::now() >= end; });
    }

    // One click on Release; returns seconds until the new picture was painted
    // and the shot had ended, or a negative value when it never came.
    // maxStallMs receives the longest time the loop did not turn meanwhile.
    // cameraSeconds receives the time until the camera handed the file over
    // (the transfer began), or a negative value when that was not seen.
    double Shot(double& maxStallMs, double& cameraSeconds)
    {
        double guiCpuMs = 0;
        return Shot(maxStallMs, cameraSeconds, guiCpuMs);
    }

    // The same; guiCpuMs receives the CPU time the GUI thread spent on it.
    double Shot(double& maxStallMs, double& cameraSeconds, double& guiCpuMs)
    {
        double endSeconds = 0;
        return Shot(maxStallMs, cameraSeconds, guiCpuMs, endSeconds);
    }

    // The same; endSeconds receives the time until the shot had ended
    // (picture painted, settings refreshed, controls enabled again).
    double Shot(double& maxStallMs, double& cameraSeconds, double& guiCpuMs, double& endSeconds)
    {
        const double cpuBefore = ThreadCpuMs();
        wxWindow* button = m_frame->FindWindow(ID_RELEASE_BUTTON);
        const int paintsBefore = m_newPaints;
        CCamera* camera = m_frame->m_camera;
        std::atomic<bool> stop{false};
        std::atomic<bool> seen{false};
        Clock::time_point handedOver;
        const Clock::time_point start = Clock::now();
        // Watches for the transfer's start from outside the program, at 0.2 ms.
        std::thread watcher([&] {
            while (!stop.load() && camera) {
                if (camera->IsDownloading()) {
                    handedOver = Clock::now();
                    seen.store(true);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        wxCommandEvent click(wxEVT_BUTTON, ID_RELEASE_BUTTON);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        const Clock::time_point deadline = start + std::chrono::seconds(20);
        Clock::time_point ended = deadline;
        maxStallMs = RunUntil([&] {
            if (m_newPaints != paintsBefore && !m_frame->m_busy && m_frame->m_camera &&
                !m_frame->m_camera->IsDownloading()) {
                ended = Clock::now();
                return true;
            }
            return Clock::now() >= deadline;
        });
        guiCpuMs = ThreadCpuMs() - cpuBefore;
        endSeconds = std::chrono::duration<double>(ended - start).count();
        stop.store(true);
        watcher.join();
        cameraSeconds = seen.load() ? std::chrono::duration<double>(handedOver - start).count() : -1;
        if (m_newPaints == paintsBefore || m_frame->m_busy)
            return -1;
        return std::chrono::duration<double>(m_paintedAt - start).count();
    }

    CalvexaWin* Frame() const { return m_frame; }

    // Opens the image preview window on the picture shown, as View Image
    // does; the seconds until it has painted the picture, or a negative value.
    double OpenImagePreview()
    {
        return OpenViewImage(m_frame, [this](auto done) { RunUntil(done); });
    }

    void RemoveDownloads()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(WorkDir() / "downloads", ignored)) {
            if (entry.is_regular_file(ignored))
                std::filesystem::remove(entry.path(), ignored);
        }
    }

private:
    template <typename Done>
    double RunUntil(Done done)
    {
        return RunLoopUntil(m_frame, done);
    }

    CalvexaWin* m_frame = nullptr;
    const void* m_paintedBitmap = nullptr;
    Clock::time_point m_paintedAt;
    int m_newPaints = 0;
};

void ReleaseToPainted(benchmark::State& state)
{
    Session session;
    const wxSize pane = session.Pane();
    std::vector<double> shots, decodes, cameras, guiCpu, ends;
    double maxStallMs = 0;
    std::uint64_t decodesDuringShots = 0;
    int shot = 0;
    for (auto _ : state) {
        // A: the shot.
        const std::uint64_t before = jpeg_decode_count();
        double stall = 0, cameraSeconds = 0, guiCpuMs = 0, endSeconds = 0;
        const double seconds = session.Shot(stall, cameraSeconds, guiCpuMs, endSeconds);
        decodesDuringShots += jpeg_decode_count() - before;
        if (seconds < 0) {
            state.SkipWithError("the picture never came");
            break;
        }
        state.SetIterationTime(seconds);
        // The first shots warm the caches; the stall of the first is the
        // window's start.
        if (shot >= 2) {
            shots.push_back(seconds * 1000);
            ends.push_back(endSeconds * 1000);
            guiCpu.push_back(guiCpuMs);
            if (cameraSeconds >= 0)
                cameras.push_back(cameraSeconds * 1000);
            maxStallMs = std::max(maxStallMs, stall);
        }
        // B: one decode of the file just shown, at the pane's size.
        const jpegtest::Bytes& jpeg = Shots()[static_cast<size_t>(shot) % Shots().size()];
        Histogram histogram;
        const Clock::time_point start = Clock::now();
        wxImage image = jpeg_to_bitmap(jpeg.data(), jpeg.size(), &histogram, 0, pane.x, pane.y, false, 0, false, 0, 0);
        benchmark::DoNotOptimize(image.GetData());
        if (shot >= 2)
            decodes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        session.RemoveDownloads();
        ++shot;
    }
    const double shotMs = Median(shots);
    const double decodeMs = Median(decodes);
    state.counters["shot_ms"] = shotMs;
    state.counters["decode_ms"] = decodeMs;
    state.counters["over_decode_ms"] = shotMs - decodeMs;
    state.counters["decodes_per_shot"] = shot > 0 ? static_cast<double>(decodesDuringShots) / shot : 0;
    state.counters["camera_ms"] = Median(cameras);
    state.counters["max_stall_ms"] = maxStallMs;
    state.counters["gui_cpu_ms"] = Median(guiCpu);
    state.counters["end_ms"] = Median(ends);
    state.counters["pane_w"] = pane.x;
    state.counters["pane_h"] = pane.y;
    state.counters["scale_1/"] = jpeg_scale_denominator(6000, 4000, pane.x, pane.y);
}

void MemoryFlat(benchmark::State& state)
{
    Session session;
    double after20 = 0, afterAll = 0;
    for (auto _ : state) {
        for (int i = 1; i <= g_memoryShots; ++i) {
            double stall = 0, cameraSeconds = 0;
            if (session.Shot(stall, cameraSeconds) < 0) {
                state.SkipWithError("the picture never came");
                return;
            }
            session.RemoveDownloads();
            if (i == 20)
                after20 = ResidentMB();
        }
        afterAll = ResidentMB();
    }
    state.counters["shots"] = g_memoryShots;
    state.counters["rss_20_MB"] = after20;
    state.counters["rss_all_MB"] = afterAll;
    state.counters["growth"] = after20 > 0 ? afterAll / after20 - 1 : 0;
}

// The image preview window over the 24 MP picture just shot: A the window
// opened from hidden (View image) until its first paint is done, B tjbench's
// full-size decode of the same file, alternately; then shots with the window
// open, for their stall against the closed window's.
void ImagePreview(benchmark::State& state)
{
    Session session;
    double stall = 0, cameraSeconds = 0;
    if (session.Shot(stall, cameraSeconds) < 0) {
        state.SkipWithError("the picture never came");
        return;
    }
    const std::string file = (WorkDir() / "shots" / "IMG_0001.JPG").string();
    // The shot's own work (the file written, the pane's picture) is done
    // before the first opening is timed.
    session.Pump(std::chrono::seconds(1));
    std::vector<double> opens, ratios, tjs;
    for (auto _ : state) {
        session.Frame()->m_imagePreviewDlg->Hide();
        const double seconds = session.OpenImagePreview();
        if (seconds < 0) {
            state.SkipWithError("the window never painted");
            return;
        }
        state.SetIterationTime(seconds);
        opens.push_back(seconds * 1000);
        const double tj = RunTjbench(file, 1, 1);
        if (tj > 0) {
            tjs.push_back(tj * 1000);
            ratios.push_back(seconds / tj);
        }
    }
    std::vector<double> openShots, closedShots;
    double openStall = 0, closedStall = 0;
    for (bool open : {true, false}) {
        if (!open)
            session.Frame()->m_imagePreviewDlg->Hide();
        for (int i = 0; i < 6; ++i) {
            double s = 0, c = 0;
            const double seconds = session.Shot(s, c);
            if (seconds < 0) {
                state.SkipWithError("the picture never came");
                return;
            }
            session.RemoveDownloads();
            (open ? openShots : closedShots).push_back(seconds * 1000);
            (open ? openStall : closedStall) = std::max(open ? openStall : closedStall, s);
        }
    }
    session.Frame()->m_imagePreviewDlg->Hide();
    state.counters["open_ms"] = Median(opens);
    // The session's first open, apart: its buffers are new.
    state.counters["first_open_ms"] = opens.empty() ? 0 : opens.front();
    state.counters["first_tjbench_ms"] = tjs.empty() ? 0 : tjs.front();
    state.counters["tjbench_ms"] = Median(tjs);
    if (!ratios.empty())
        state.counters["vs_tjbench"] = Median(ratios);
    state.counters["shot_open_ms"] = Median(openShots);
    state.counters["shot_closed_ms"] = Median(closedShots);
    state.counters["stall_open_ms"] = openStall;
    state.counters["stall_closed_ms"] = closedStall;
}


// ----- process with process, measured from outside through the X server

// Seconds of CPU the main (GUI) thread of process `pid` has had, in ms; a
// negative value once the process is gone.
double GuiThreadCpuMs(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    std::ifstream in(path);
    unsigned long long ns = 0;
    if (!(in >> ns))
        return -1;
    return static_cast<double>(ns) / 1e6;
}

// The output of a shell command (xdotool), its first line.
std::string CommandLine(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, pipe))
            out = line;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// A program started in a process of its own, its output to `log`.
pid_t Launch(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
             const std::string& log)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        if (FILE* out = std::freopen(log.c_str(), "w", stderr))
            ::dup2(::fileno(out), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// A window of another process and the spots the benchmark uses in it, in
// the window's coordinates: where Release is, and a row across the picture
// pane that changes when a new picture is painted.
struct Target {
    const char* name = "";
    pid_t pid = -1;
    std::string window;
    wxPoint origin;
    wxPoint release;
    wxRect sample;
};

// Finds the shown top-level window of `pid` (xdotool); false after 30 s.
bool FindWindowOf(Target& target, const std::string& title)
{
    for (int i = 0; i < 300; ++i) {
        target.window = CommandLine("xdotool search --onlyvisible --pid " + std::to_string(target.pid) +
                                    " --name '" + title + "' 2>/dev/null");
        if (!target.window.empty()) {
            int x = 0, y = 0;
            const std::string where = CommandLine("xdotool getwindowgeometry " + target.window +
                                                  " 2>/dev/null | sed -n 's/.*Position: \\([0-9]*\\),\\([0-9]*\\).*/\\1 \\2/p'");
            if (std::sscanf(where.c_str(), "%d %d", &x, &y) == 2) {
                target.origin = wxPoint(x, y);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct OutsideShot {
    bool ok = false;
    double pixelsMs = 0;
    double pixelsCpuMs = 0;
    double wholeCpuMs = 0;
    double idleCpuMs = 0;
};

// The span over which a shot's GUI time is counted from the click: the
// program's shot ends well within it, even on a loaded machine.
int g_processWindowMs = 1500;

// One click on the target's Release through the X server: the GUI thread's
// CPU until the pane's pixels changed on the screen, and over the whole span
// from the click; before it, the same span left idle, for what the window
// does when nothing happens.
OutsideShot ShootFromOutside(Target& target, ScreenPixels& screen)
{
    OutsideShot shot;
    const auto span = std::chrono::milliseconds(g_processWindowMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double idle0 = GuiThreadCpuMs(target.pid);
    std::this_thread::sleep_for(span);
    const double cpu0 = GuiThreadCpuMs(target.pid);
    shot.idleCpuMs = cpu0 - idle0;
    const wxRect sample(target.origin + target.sample.GetTopLeft(), target.sample.GetSize());
    const std::vector<unsigned long> before = screen.Read(sample);
    const Clock::time_point start = Clock::now();
    if (std::system("xdotool click 1") != 0)
        return shot;
    const Clock::time_point bound = start + std::chrono::seconds(20);
    while (Clock::now() < bound) {
        const std::vector<unsigned long> now = screen.Read(sample);
        if (!now.empty() && now != before) {
            shot.pixelsCpuMs = GuiThreadCpuMs(target.pid) - cpu0;
            shot.pixelsMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::this_thread::sleep_until(start + span);
            const double cpuEnd = GuiThreadCpuMs(target.pid);
            shot.wholeCpuMs = cpuEnd - cpu0;
            shot.ok = cpuEnd >= 0 && Clock::now() - start < span + std::chrono::milliseconds(100);
            return shot;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return shot;
}

std::string g_releaseAt = "95,51";
std::string g_paneRow = "350,200,400";

// Takes --name=TEXT out of the arguments.
void TakeStringFlag(int& argc, char** argv, const char* name, std::string& value)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            value = argv[i] + prefix.size();
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return;
        }
    }
}

std::string BenchFolder()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    return std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().string();
}

// The program (build/calvexa) and the bare toolkit program
// (bench_bare_shot) each in a process of its own on the same display, the
// same two camera files, a click on Release each in turn (A B A B) through
// the X server, the GUI threads' CPU read from /proc.
void ProcessWithProcess(benchmark::State& state)
{
    Shots();
    ScreenPixels screen;
    if (!screen.Ok()) {
        state.SkipWithError("no display");
        return;
    }
    const std::filesystem::path dir = WorkDir() / "process";
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "downloads");
    std::filesystem::create_directories(dir / "bare");
    std::ofstream(dir / "config" / "Calvexa for Mac Preferences")
        << "Directory=" << (dir / "downloads").string() << "\nStoreImage=1\n";
    const std::string bench = BenchFolder();
    const std::string program = (std::filesystem::path(bench).parent_path() / "calvexa").string();
    const std::vector<std::pair<std::string, std::string>> env = {
        {"XDG_CONFIG_HOME", (dir / "config").string()},
        {"XDG_DATA_HOME", (dir / "data").string()},
        {"CALVEXA_SIM_SHOTS", (WorkDir() / "shots").string()},
        {"CALVEXA_SIM", "Canon EOS 5D Mark III"},
        {"HOME", dir.string()},
    };
    Target ours;
    ours.name = "program";
    ours.pid = Launch({program}, env, (dir / "program.log").string());
    Target bare;
    bare.name = "bare";
    bare.pid = Launch({bench + "/bench_bare_shot", "--shots=" + (WorkDir() / "shots").string(),
                       "--downloads=" + (dir / "bare").string(), "--pane=502x603", "--at=0,0"},
                      env, (dir / "bare.log").string());
    const auto stop = [&] {
        for (pid_t pid : {ours.pid, bare.pid}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    };
    if (!FindWindowOf(ours, "^Calvexa") || !FindWindowOf(bare, "^bare shot$")) {
        stop();
        state.SkipWithError("a window never came");
        return;
    }
    std::sscanf(g_releaseAt.c_str(), "%d,%d", &ours.release.x, &ours.release.y);
    int px = 0, py = 0, pw = 0;
    std::sscanf(g_paneRow.c_str(), "%d,%d,%d", &px, &py, &pw);
    ours.sample = wxRect(px, py, pw, 1);
    // The bare frame: Release at its top left, the pane below it.
    bare.release = wxPoint(48, 21);
    bare.sample = wxRect(50, 200, 400, 1);
    std::vector<double> pixelsCpu[2], wholeCpu[2], idleCpu[2], pixelsMs[2], pixelsRatio, wholeRatio, shotRatio;
    int round = 0;
    for (auto _ : state) {
        OutsideShot shots[2];
        Target* targets[2] = {&ours, &bare};
        for (int i = 0; i < 2; ++i) {
            const wxPoint at = targets[i]->origin + targets[i]->release;
            std::system(("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)).c_str());
            shots[i] = ShootFromOutside(*targets[i], screen);
            if (!shots[i].ok) {
                stop();
                state.SkipWithError((std::string("no picture came in the ") + targets[i]->name).c_str());
                return;
            }
        }
        state.SetIterationTime(shots[0].pixelsMs / 1000);
        // The first rounds warm both up.
        if (round++ < 2)
            continue;
        for (int i = 0; i < 2; ++i) {
            pixelsCpu[i].push_back(shots[i].pixelsCpuMs);
            wholeCpu[i].push_back(shots[i].wholeCpuMs);
            idleCpu[i].push_back(shots[i].idleCpuMs);
            pixelsMs[i].push_back(shots[i].pixelsMs);
        }
        pixelsRatio.push_back(shots[0].pixelsCpuMs / shots[1].pixelsCpuMs);
        wholeRatio.push_back(shots[0].wholeCpuMs / shots[1].wholeCpuMs);
        shotRatio.push_back((shots[0].wholeCpuMs - shots[0].idleCpuMs) / (shots[1].wholeCpuMs - shots[1].idleCpuMs));
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "downloads", ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
    stop();
    state.counters["pixels_cpu_ms"] = Median(pixelsCpu[0]);
    state.counters["bare_pixels_cpu_ms"] = Median(pixelsCpu[1]);
    state.counters["pixels_vs_bare"] = Median(pixelsRatio);
    state.counters["whole_cpu_ms"] = Median(wholeCpu[0]);
    state.counters["bare_whole_cpu_ms"] = Median(wholeCpu[1]);
    state.counters["whole_vs_bare"] = Median(wholeRatio);
    state.counters["idle_cpu_ms"] = Median(idleCpu[0]);
    state.counters["bare_idle_cpu_ms"] = Median(idleCpu[1]);
    state.counters["shot_vs_bare"] = Median(shotRatio);
    state.counters["pixels_ms"] = Median(pixelsMs[0]);
    state.counters["bare_pixels_ms"] = Median(pixelsMs[1]);
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    TakeIntFlag(argc, argv, "capture_shots", g_captureShots);
    TakeIntFlag(argc, argv, "memory_shots", g_memoryShots);
    TakeIntFlag(argc, argv, "process_shots", g_processShots);
    TakeStringFlag(argc, argv, "release_at", g_releaseAt);
    TakeStringFlag(argc, argv, "pane_row", g_paneRow);
    TakeIntFlag(argc, argv, "process_window_ms", g_processWindowMs);
    // Neither the user's preferences nor their data folder are touched.
    setenv("XDG_CONFIG_HOME", (WorkDir() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (WorkDir() / "data").c_str(), 1);
    benchmark::Initialize(&argc, argv);

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxGetApp().CallOnInit())
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    BoxAnswerer boxes;
    boxes.Register();

    benchmark::RegisterBenchmark("capture/release_to_painted", ReleaseToPainted)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(g_captureShots);
    benchmark::RegisterBenchmark("capture/image_preview", ImagePreview)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(7);
    benchmark::RegisterBenchmark("capture/process_with_process", ProcessWithProcess)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(g_processShots + 2);
    benchmark::RegisterBenchmark("capture/memory", MemoryFlat)->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    boxes.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(WorkDir(), ignored);
    return 0;
}
