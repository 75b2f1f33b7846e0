// Live-view frame drawing: the stages of one 1024 x 680 frame from the
// simulated camera (decode, level, grid, zoom frame, histogram, navigator)
// and the whole, each with its median and 95th percentile per frame, and the
// resident memory over 10,000 frames. Needs a display (xvfb-run).
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"
#include "liveview/evf_geometry.h"
#include "liveview/evf_render.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The live-view frame's width and height in pixels, which every decode here is fitted to.
const int kW = 1024, kH = 680;

// One live-view frame copied out of the SDK, so the benchmarks run after the camera session is
// closed: four histograms of 256 bins in the order Y, R, G, B, as LoadFrame fills them, and the
// level's four values.
struct Frame {
    std::vector<unsigned char> jpeg;
    uint32_t histogram[4][256] = {};
    int32_t level[4] = {};
} g_frame;

// Attaches the simulated camera, opens a session, turns live view on, downloads five frames and
// keeps the last one's JPEG, histograms and level; returns false when the camera list, the first
// camera, the session or any download fails.
bool LoadFrame()
{
    sim::Reset();
    sim::AttachCamera("Canon EOS 5D Mark III");
    EdsInitializeSDK();
    EdsCameraListRef list = nullptr;
    EdsCameraRef camera = nullptr;
    // Each call returns a nonzero error code on failure, and the || stops at the first one, so
    // later steps run only after the earlier ones succeed.
    if (EdsGetCameraList(&list) || EdsGetChildAtIndex(list, 0, &camera) || EdsOpenSession(camera))
        return false;
    EdsUInt32 on = 2, mode = 1;
    EdsSetPropertyData(camera, kEdsPropID_Evf_Mode, 0, 4, &mode);
    EdsSetPropertyData(camera, kEdsPropID_Evf_OutputDevice, 0, 4, &on);
    EdsStreamRef stream = nullptr;
    EdsEvfImageRef image = nullptr;
    // The live-view image writes into this stream, and its bytes are read from the stream after
    // the last download.
    EdsCreateMemoryStream(1024, &stream);
    EdsCreateEvfImageRef(stream, &image);
    // A few frames in, so the scene has moved.
    for (int i = 0; i < 5; ++i) {
        if (EdsDownloadEvfImage(camera, image))
            return false;
    }
    EdsVoid* data = nullptr;
    EdsUInt64 length = 0;
    EdsGetPointer(stream, &data);
    EdsGetLength(stream, &length);
    // Copies the bytes, because the stream that holds them is released a few lines below.
    g_frame.jpeg.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
    const EdsPropertyID ids[4] = {kEdsPropID_Evf_HistogramY, kEdsPropID_Evf_HistogramR,
                                  kEdsPropID_Evf_HistogramG, kEdsPropID_Evf_HistogramB};
    for (int i = 0; i < 4; ++i)
        EdsGetPropertyData(image, ids[i], 0, sizeof g_frame.histogram[i], g_frame.histogram[i]);
    EdsGetPropertyData(image, kEdsPropID_Vendor_ElectronicLevel, 0, sizeof g_frame.level, g_frame.level);
    EdsRelease(image);
    EdsRelease(stream);
    EdsCloseSession(camera);
    EdsRelease(camera);
    EdsRelease(list);
    // The SDK is shut down here, so none of its work falls inside the timed stages.
    EdsTerminateSDK();
    return true;
}

wxImage Decode()
{
    // Passes no histogram (nullptr), so the decode stage measures decoding and fitting alone.
    return jpeg_to_bitmap(g_frame.jpeg.data(), g_frame.jpeg.size(), nullptr, 0, kW, kH, false, 0, false, 0, 0);
}

// As the window draws them: the level through a graphics context on the
// picture, the grid and the zoom frame painted into its pixels.
void Overlays(wxImage& picture, bool level, bool grid, bool zoom)
{
    const int W = picture.GetWidth(), H = picture.GetHeight();
    if (level)
        EvfDrawOnImage(picture, [&](wxDC& dc) { EvfDrawLevel(dc, W, H, g_frame.level, true); });
    if (grid)
        EvfPaintGrid(picture.GetData(), W, H, wxColour(0, 255, 0), 9, 9, false, 10, 8);
    if (zoom)
        EvfPaintZoomFrame(picture.GetData(), W, H,
                          EvfZoomFrame(W, H, wxPoint(2304, 1536), wxSize(5760, 3840), 0, false));
}

// Kept between calls, so the histogram stage allocates its 180 x 100 bitmap only once; main
// releases it before the toolkit is cleaned up.
wxBitmap g_histogram;

void HistogramStage()
{
    if (!g_histogram.IsOk())
        g_histogram = wxBitmap(180, 100, 24);
    const bool channels[4] = {true, true, true, true};
    EvfDrawHistogram(g_histogram, g_frame.histogram, channels, 8192);
}

wxBitmap Navigator()
{
    return EvfDrawNavigator(100, 100,
                            EvfNavigator(100, 100, wxSize(5760, 3840), wxPoint(2304, 1536), false, 0), 0,
                            wxColour(239, 239, 239));
}

// The whole frame as the live-view window draws it: decode, overlays drawn
// into the picture, the bitmap the view shows, histogram and navigator.
void Whole()
{
    // Decodes afresh every time, so the overlays never pile up on one picture. The single-stage
    // lambdas in main, by contrast, draw again and again on a shared picture.
    wxImage picture = Decode();
    Overlays(picture, true, true, true);
    wxBitmap shown(picture);
    HistogramStage();
    wxBitmap navigator = Navigator();
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(navigator);
}

// Times every iteration and reports the median and 95th percentile in ms.
void Timed(benchmark::State& state, const std::function<void()>& body)
{
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        // With UseManualTime, the reported time is the body alone, without the vector push.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // For an even count this takes the upper middle: with 10 samples it reads index 5.
        state.counters["median_ms"] = ms[ms.size() / 2];
        // With 100 samples the index is 95; with 10 it is 9, the largest value.
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
}

// The second field of statm is resident pages; times 4 gives KiB on 4 KiB pages. Returns 0 when
// the file cannot be opened or parsed.
long ResidentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

void MemoryFlat(benchmark::State& state)
{
    for (auto _ : state) {
        // 500 warm-up frames first, so allocations made once settle before the baseline is read.
        for (int i = 0; i < 500; ++i)
            Whole();
        const long before = ResidentKb();
        for (int i = 0; i < 10000; ++i)
            Whole();
        state.counters["rss_before_kb"] = static_cast<double>(before);
        state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    // Runs before wxEntryStart, so the toolkit never sees the benchmark's own flags, which this
    // call strips from argv.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !LoadFrame())
        return 2;
    // Decoded once and captured by reference, so the to_bitmap and overlay stages skip the decode.
    wxImage picture = Decode();
    const struct {
        const char* name;
        std::function<void()> body;
    } stages[] = {
        {"liveview/stage/decode", [] { benchmark::DoNotOptimize(Decode()); }},
        {"liveview/stage/to_bitmap", [&] { benchmark::DoNotOptimize(wxBitmap(picture)); }},
        {"liveview/stage/level", [&] { Overlays(picture, true, false, false); }},
        {"liveview/stage/grid", [&] { Overlays(picture, false, true, false); }},
        {"liveview/stage/zoom_frame", [&] { Overlays(picture, false, false, true); }},
        {"liveview/stage/histogram", [] { HistogramStage(); }},
        {"liveview/stage/navigator", [] { benchmark::DoNotOptimize(Navigator()); }},
        {"liveview/whole_frame", [] { Whole(); }},
    };
    for (const auto& stage : stages) {
        // Copied and captured by value, so each registered benchmark holds its own function.
        const std::function<void()> body = stage.body;
        benchmark::RegisterBenchmark(stage.name, [body](benchmark::State& state) { Timed(state, body); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1.0);
    }
    // A single iteration, because the warm-up and the 10,000 frames are inside it.
    benchmark::RegisterBenchmark("liveview/memory_10000_frames", MemoryFlat)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_histogram = wxBitmap();
    wxEntryCleanup();
    return 0;
}
