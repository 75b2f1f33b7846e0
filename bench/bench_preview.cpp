// Rendering speed of the preview pane's picture (decode fitted to the pane,
// warning copy, grid) against the plain fitted decode of the same file, and
// what the flashing and histogram toggles cost, which must decode nothing.
//
// Counters:
//   vs_decode   render time / plain decode-and-fit time of the same picture
//               into the same pane, the two timed alternately in one run.
//               Targets: 1.3 with grid and warnings, 1.5 with sharpening as
//               well.
// The pane is the main window's at its default size (bench_capture reports
// it); --pane=WxH sets another.
// The bitmaps made from the two images on the GUI thread are not included:
// the benchmark runs without a display.

#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"
#include "review/histogram_draw.h"
#include "review/preview_render.h"

#include "jpeg_test_util.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The main window's pane at the window's default size.
int g_paneWidth = 517;
int g_paneHeight = 814;

// A 24 MP camera picture, 4:2:2 at quality 92, as the JPEG benchmark makes it.
const jpegtest::Bytes& CameraShot()
{
    static const jpegtest::Bytes jpeg = jpegtest::EncodeJpeg(
        jpegtest::PhotoLike(6000, 4000), 6000, 4000, jpegtest::EncodeOptions{92, 2, 1});
    return jpeg;
}

double& DecodeSeconds()
{
    static double seconds = 0;
    return seconds;
}

template <typename F>
double SecondsPerIteration(benchmark::State& state, F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(state.iterations());
}

void Decode(benchmark::State& state)
{
    const jpegtest::Bytes& jpeg = CameraShot();
    Histogram histogram;
    DecodeSeconds() = SecondsPerIteration(state, [&] {
        wxImage image = jpeg_to_bitmap(jpeg.data(), jpeg.size(), &histogram, 0, g_paneWidth,
                                       g_paneHeight, false, 0, false, 0, 0);
        benchmark::DoNotOptimize(image.GetData());
    });
}

// The render and the plain decode of the same picture, one after the other
// in every iteration, so that both meet the same load.
void Render(benchmark::State& state, bool sharpen)
{
    const jpegtest::Bytes& jpeg = CameraShot();
    PreviewOptions options;
    options.maxWidth = g_paneWidth;
    options.maxHeight = g_paneHeight;
    options.sharpenAmount = sharpen ? 75 : 0;
    options.makeWarning = true;
    options.warning.shadowBlink = true;
    options.drawGrid = true;
    options.grid.displayCrop = true;
    Histogram histogram;
    double renderSeconds = 0;
    double decodeSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        wxImage image = jpeg_to_bitmap(jpeg.data(), jpeg.size(), &histogram, 0, g_paneWidth, g_paneHeight,
                                       false, 0, false, 0, 0);
        benchmark::DoNotOptimize(image.GetData());
        auto end = std::chrono::steady_clock::now();
        decodeSeconds += std::chrono::duration<double>(end - start).count();
        start = end;
        PreviewPictures pictures = RenderPreview(jpeg.data(), jpeg.size(), histogram, options);
        benchmark::DoNotOptimize(pictures.picture.GetData());
        benchmark::DoNotOptimize(pictures.warning.GetData());
        end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        renderSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (decodeSeconds > 0)
        state.counters["vs_decode"] = renderSeconds / decodeSeconds;
}

// A histogram layer toggle: the record is drawn again from the copy the
// window keeps; no pixel of the picture is touched.
void HistogramToggle(benchmark::State& state)
{
    const jpegtest::Bytes& jpeg = CameraShot();
    Histogram filled;
    jpeg_to_bitmap(jpeg.data(), jpeg.size(), &filled, 0, g_paneWidth, g_paneHeight, false, 0, false,
                   0, 0);
    HistogramLayers layers;
    layers.red = true;
    const double seconds = SecondsPerIteration(state, [&] {
        Histogram copy = filled;
        wxImage image = RenderHistogram(copy, layers);
        benchmark::DoNotOptimize(image.GetData());
    });
    if (DecodeSeconds() > 0)
        state.counters["vs_decode"] = seconds / DecodeSeconds();
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    wxInitializer init;
    for (int i = 1; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "--pane=%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            g_paneWidth = w;
            g_paneHeight = h;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    // The decode runs first: the other counters are relative to it.
    benchmark::RegisterBenchmark("preview/decode_fitted/plain", Decode)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("preview/render/grid+warnings", Render, false)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("preview/render/grid+warnings+sharpen", Render, true)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("preview/histogram_toggle", HistogramToggle)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
