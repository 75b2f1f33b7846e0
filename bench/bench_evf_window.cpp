// The full-screen window's live view as the booth runs it: the simulated
// camera's 1024 x 680 frames keyed, covered by an overlay, cropped, mirrored
// and shown 500 pixels high, with the window's timer at the shortest interval
// (50 ms). Run under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./build/bench/bench_evf_window
//
// Counters:
//   frames_per_s  frames drawn per second of the window's own timer
//   ticks_per_s   frames fetched per second (a drawn frame is fetched first)
//   max_stall_ms  the longest time the event loop did not turn (a 20 ms
//                 heartbeat timer, less its interval): how long a click waits
//
// `liveview/...` is the main window's live-view window the same way, at its
// default interval (100 ms) and size, with the zoom frame drawn.

#include "app/calvexa_ids.h"
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "imaging/memory_policy.h"
#include "liveview/evf_dialog.h"
#include "photobooth/fullscreen_dlg.h"
#include "review/bitmap_static.h"
#include "sdk/sim/sim.h"

#include "bench_main_window.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/checkbox.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

// Runs the window's event loop for `ms` milliseconds; returns the longest
// gap between two beats of a 20 ms heartbeat timer beyond its interval.
double RunFor(int ms)
{
    using Clock = std::chrono::steady_clock;
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    wxTimer heartbeat;
    Clock::time_point last = Clock::now();
    double maxGapMs = 0;
    heartbeat.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Clock::time_point now = Clock::now();
        maxGapMs = std::max(maxGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    heartbeat.Start(20);
    stop.StartOnce(ms);
    loop.Run();
    heartbeat.Stop();
    return std::max(0.0, maxGapMs - 20);
}

// The p-th fraction of `values` (nearest rank); 0 when there are none.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

// Clicks near the middle of `target` `count` times through the X server, 137 ms
// apart, running the event loop meanwhile; returns each click's time from
// its sending until `type` reached the target, in ms. A click that never
// arrived within a second counts as a second.
template <typename Event>
std::vector<double> TimeClicks(wxWindow* target, const wxEventTypeTag<Event>& type, int count)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    bool arrived = false;
    Clock::time_point sent;
    auto onEvent = [&](Event& event) {
        if (!arrived) {
            arrived = true;
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
        event.Skip();
    };
    target->Bind(type, onEvent);
    wxUIActionSimulator mouse;
    for (int i = 0; i < count; ++i) {
        const wxRect rect = target->GetScreenRect();
        // Two spots in turn, so that no two clicks make a double click.
        const int shift = i % 2 == 0 ? 0 : std::min(40, rect.GetWidth() / 4);
        mouse.MouseMove(rect.GetLeft() + rect.GetWidth() / 2 - shift, rect.GetTop() + rect.GetHeight() / 2);
        RunFor(20);
        arrived = false;
        sent = Clock::now();
        mouse.MouseClick();
        for (int waited = 0; !arrived && waited < 1000; waited += 10)
            RunFor(10);
        if (!arrived) {
            arrived = true;
            times.push_back(1000);
        }
        RunFor(137);
    }
    target->Unbind(type, onEvent);
    return times;
}

void BM_EvfWindowFramesPerSecond(benchmark::State& state)
{
    const wxString booth = wxFileName::CreateTempFileName("calvexa-bench-booth");
    wxRemoveFile(booth);
    wxFileName::Mkdir(booth);

    sim::Reset();
    // For ticks_per_s, which counts the frames fetched.
    sim::RecordCalls(true);
    sim::AttachCamera("Canon EOS 5D Mark III");
    EdsInitializeSDK();
    CalvexaWin* frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                       wxDEFAULT_FRAME_STYLE);
    frame->m_photoboothImageDir = booth;
    frame->m_camera = new CCamera(frame);
    frame->m_camera->Connect();
    frame->PublishSnapshot();
    frame->UpdateSettings(0);

    CFullScreenDlg* window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition,
                                                wxSize(400, 300), wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
    frame->m_fullScreen = true;
    frame->m_fullScreenDlg = window;
    window->m_photobooth = true;
    window->m_mirror = true;
    window->m_evfMaxHeight = 500;
    frame->m_photoboothEvfCrop = 60;

    const wxSize client = window->GetClientSize();
    wxImage screen(client.x, client.y);
    screen.SetRGB(wxRect(0, 0, client.x, client.y), 40, 60, 90);
    screen.SaveFile(booth + "/ready.jpg", wxBITMAP_TYPE_JPEG);
    wxImage background(1024, 680);
    background.SetRGB(wxRect(0, 0, 1024, 680), 200, 120, 40);
    background.SaveFile(booth + "/greenscreen_background.jpg", wxBITMAP_TYPE_JPEG);
    wxImage overlay(1024, 680);
    overlay.SetRGB(wxRect(0, 0, 1024, 680), 250, 200, 40);
    overlay.SetAlpha();
    for (int y = 0; y < 680; ++y)
        for (int x = 0; x < 1024; ++x)
            overlay.SetAlpha(x, y, x < 40 || x >= 984 || y < 40 || y >= 640 ? 254 : 0);
    overlay.SaveFile(booth + "/greenscreen_overlay.png", wxBITMAP_TYPE_PNG);
    frame->m_greenScreenEnable = true;

    window->Show();
    window->PhotoboothImage(booth + "/ready.jpg", false);
    CEvfDialog::ms_evfIntervalInMS = 50;
    window->EvfOn();
    RunFor(500);  // the background and overlay are in place from here on

    const int seconds = 3;
    for (auto _ : state) {
        const unsigned long drawn = window->EvfFramesDrawn();
        const int fetched = sim::CountCalls("EdsDownloadEvfImage");
        state.counters["max_stall_ms"] = RunFor(seconds * 1000);
        state.counters["frames_per_s"] = double(window->EvfFramesDrawn() - drawn) / seconds;
        state.counters["ticks_per_s"] = double(sim::CountCalls("EdsDownloadEvfImage") - fetched) / seconds;
    }

    window->Hide();
    delete window;
    frame->m_fullScreenDlg = nullptr;
    frame->m_fullScreen = false;
    CCamera* camera = frame->m_camera;
    frame->m_camera = nullptr;
    delete camera;
    delete frame;
    EdsTerminateSDK();
    sim::Reset();
    wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE);
}

// The main window's live-view window, opened from its menu command, at the
// default interval and size.
void BM_LiveViewWindow(benchmark::State& state)
{
    sim::Reset();
    sim::AttachCamera("Canon EOS 5D Mark III");
    EdsInitializeSDK();
    CalvexaWin* frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                       wxDEFAULT_FRAME_STYLE);
    frame->Show();
    frame->m_camera = new CCamera(frame);
    frame->m_camera->Connect();
    frame->PublishSnapshot();
    frame->UpdateSettings(0);
    RunFor(300);
    // The window's settings as the program starts with them: the booth's
    // case above shortened the interval, and the preferences it left behind
    // carry it.
    CEvfDialog::SetDefaults();
    wxCommandEvent command(wxEVT_MENU, ID_MENU_LIVE_VIEW);
    frame->GetEventHandler()->ProcessEvent(command);
    CEvfDialog* evf = frame->m_evfDialog;
    if (!evf) {
        state.SkipWithError("no live-view window");
    } else {
        // A frame is drawn when the view gets a new bitmap.
        unsigned long drawn = 0;
        const wxBitmap* seen = nullptr;
        evf->m_evfBitmap->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            if (evf->m_evfBitmap->m_bitmap != seen) {
                seen = evf->m_evfBitmap->m_bitmap;
                ++drawn;
            }
            event.Skip();
        });
        RunFor(1000);
        const int seconds = 3;
        for (auto _ : state) {
            const unsigned long before = drawn;
            state.counters["max_stall_ms"] = RunFor(seconds * 1000);
            state.counters["frames_per_s"] = double(drawn - before) / seconds;
        }
        // Real clicks through the X server while the frames run: on the Zoom
        // box (a camera property written) and on the picture (the zoom
        // frame moved), at a pace that falls on every phase of the frame
        // timer. A click's time runs from its sending to its handler.
        const std::vector<double> box = TimeClicks(evf->m_zoomCheckBox, wxEVT_CHECKBOX, 40);
        const std::vector<double> picture = TimeClicks(evf->m_evfBitmap, wxEVT_LEFT_DOWN, 40);
        std::vector<double> focus;
        if (wxWindow* near1 = evf->FindWindow(ID_EVF_NEAR1))
            focus = TimeClicks(near1, wxEVT_BUTTON, 40);
        std::vector<double> all = box;
        all.insert(all.end(), picture.begin(), picture.end());
        all.insert(all.end(), focus.begin(), focus.end());
        state.counters["clicks"] = static_cast<double>(all.size());
        state.counters["box_p90_ms"] = Percentile(box, 0.9);
        state.counters["picture_p90_ms"] = Percentile(picture, 0.9);
        state.counters["focus_p90_ms"] = Percentile(focus, 0.9);
        state.counters["click_median_ms"] = Percentile(all, 0.5);
        state.counters["click_p90_ms"] = Percentile(all, 0.9);
        state.counters["clicks_over_100ms"] =
            static_cast<double>(std::count_if(all.begin(), all.end(), [](double ms) { return ms > 100; }));
        evf->Close(true);
        RunFor(300);
    }
    CloseMainWindow(frame);
}

}  // namespace

BENCHMARK(BM_EvfWindowFramesPerSecond)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LiveViewWindow)->Name("liveview/window_frames")->Iterations(1)->Unit(benchmark::kSecond);

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    // The main window writes its preferences when it goes: into a folder of
    // the benchmark's own, never the user's.
    const wxString config = wxFileName::CreateTempFileName("calvexa-bench-config");
    wxRemoveFile(config);
    wxFileName::Mkdir(config);
    setenv("XDG_CONFIG_HOME", config.utf8_str(), 1);

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxGetApp().CallOnInit())
        return 1;
    AnswerBoxes boxes;
    boxes.Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    boxes.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
