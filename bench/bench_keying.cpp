// Green-screen keying speed: one live-view frame and one print cell, against a
// plain copy of the same buffer.
//
// Counters:
//   vs_copy   keying time / the time of a memcpy of the same RGB buffer
// Only the keying is timed: the keyed buffer is put back between runs untimed.

#include "imaging/greenscreen_key.h"
#include "imaging/memory_policy.h"
#include "photobooth/greenscreen.h"
#include "photobooth/picture_files.h"

#include "jpeg_test_util.h"

#include <benchmark/benchmark.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A subject (photo-like texture) in the middle of a green backdrop with some
// noise, so that about half the pixels are keyed and the rule cannot guess.
jpegtest::Bytes GreenScene(int w, int h)
{
    jpegtest::Bytes pixels = jpegtest::PhotoLike(w, h, 3);
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool subject = x > w / 4 && x < 3 * w / 4 && y > h / 5;
            if (subject)
                continue;
            seed = seed * 1103515245u + 12345u;
            unsigned char* p = &pixels[3 * (static_cast<std::size_t>(y) * w + x)];
            p[0] = static_cast<unsigned char>(20 + (seed >> 24) % 40);
            p[1] = static_cast<unsigned char>(150 + (seed >> 16) % 100);
            p[2] = static_cast<unsigned char>(30 + (seed >> 8) % 40);
        }
    return pixels;
}

// Seconds a memcpy of `bytes` takes: the best of many, with warm buffers.
double CopySeconds(std::size_t bytes)
{
    std::vector<unsigned char> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void KeyBuffer(benchmark::State& state, int w, int h, bool blue)
{
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    const jpegtest::Bytes scene = GreenScene(w, h);
    const jpegtest::Bytes background = jpegtest::PhotoLike(w, h, 9);
    jpegtest::Bytes work = scene;
    const KeyRule rule = MakeKeyRule(blue, 70, 230, 179);
    double keyed = 0;
    for (auto _ : state) {
        std::memcpy(work.data(), scene.data(), work.size());
        const auto t0 = Clock::now();
        KeyRgb(work.data(), background.data(), pixels, rule);
        benchmark::ClobberMemory();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        keyed += s;
    }
    state.counters["vs_copy"] = keyed / state.iterations() / CopySeconds(3 * pixels);
}

void BM_KeyLiveViewFrame(benchmark::State& state) { KeyBuffer(state, 1024, 680, false); }
void BM_KeyLiveViewFrameBlue(benchmark::State& state) { KeyBuffer(state, 1024, 680, true); }
void BM_KeyBufferPrintCell(benchmark::State& state) { KeyBuffer(state, 1344, 896, false); }

// The print path: a decoded 1.2 Mpx photo keyed with KeyImage, with the
// background already at the cell's size (range 0) or stretched from a
// 1920 x 1280 picture within the call (range 1).
void BM_KeyImagePrintCell(benchmark::State& state)
{
    const int w = 1344, h = 896;
    const bool stretch = state.range(0) != 0;
    const jpegtest::Bytes scene = GreenScene(w, h);
    const int bw = stretch ? 1920 : w, bh = stretch ? 1280 : h;
    jpegtest::Bytes bgPixels = jpegtest::PhotoLike(bw, bh, 9);
    const wxImage background(bw, bh, bgPixels.data(), true);
    wxImage photo(w, h, false);
    GreenscreenParams params;
    params.m_greenScreenEnable = true;
    const KeyRule rule = KeyRuleFromParams(params);
    double keyed = 0;
    for (auto _ : state) {
        std::memcpy(photo.GetData(), scene.data(), scene.size());
        const auto t0 = Clock::now();
        KeyImage(photo, background, rule);
        benchmark::ClobberMemory();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        keyed += s;
    }
    state.counters["vs_copy"] = keyed / state.iterations() / CopySeconds(scene.size());
}

// A supplied picture far larger than the display it is shown on (a
// 10950 x 10950 ready screen, 120 Mpx) loaded for a 1920 x 1080 display, as
// the kiosk loads it at entry; the target is under a second.
void BM_LoadHugeScreenForDisplay(benchmark::State& state)
{
    const int side = 10950;
    const wxString path = wxFileName::CreateTempFileName("calvexa-bench-screen");
    {
        const jpegtest::Bytes pixels = jpegtest::PhotoLike(side, side, 5);
        const jpegtest::Bytes jpeg = jpegtest::EncodeJpeg(pixels, side, side);
        wxFFile file(path, "wb");
        file.Write(jpeg.data(), jpeg.size());
    }
    for (auto _ : state) {
        const wxImage screen = LoadPictureFile(path, wxSize(1920, 1080));
        if (!screen.IsOk())
            state.SkipWithError("the screen did not load");
        benchmark::DoNotOptimize(screen.GetData());
    }
    wxRemoveFile(path);
}

} // namespace

BENCHMARK(BM_LoadHugeScreenForDisplay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyLiveViewFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyLiveViewFrameBlue)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyBufferPrintCell)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyImagePrintCell)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
