// The full-screen live view's frame pipeline against the bare decode of the
// same frame: a 1024 x 680 camera frame (a subject before a green backdrop)
// decoded, keyed against a background, covered by an overlay with an opaque
// border, cropped by 60 pixels a side, mirrored and scaled to 500 pixels high,
// as the full-screen window does it between shots.
//
// Counters:
//   vs_decode    pipeline time / bare decode time of the same frame
//   frames_per_s frames one core can fetch through the pipeline in a second

#include "imaging/evf_stages.h"
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"

#include "jpeg_test_util.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 680;

jpegtest::Bytes GreenScene(int w, int h)
{
    jpegtest::Bytes pixels = jpegtest::PhotoLike(w, h, 3);
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x > w / 4 && x < 3 * w / 4 && y > h / 5)
                continue;
            seed = seed * 1103515245u + 12345u;
            unsigned char* p = &pixels[3 * (static_cast<std::size_t>(y) * w + x)];
            p[0] = static_cast<unsigned char>(20 + (seed >> 24) % 40);
            p[1] = static_cast<unsigned char>(150 + (seed >> 16) % 100);
            p[2] = static_cast<unsigned char>(30 + (seed >> 8) % 40);
        }
    return pixels;
}

const jpegtest::Bytes& Frame()
{
    static const jpegtest::Bytes jpeg = jpegtest::EncodeJpeg(GreenScene(kWidth, kHeight), kWidth, kHeight);
    return jpeg;
}

void Decode(JpegPixels& into)
{
    const jpegtest::Bytes& jpeg = Frame();
    jpeg_decode_rgb_into(jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1 << 15, 1 << 15, into,
                         nullptr, kEvfMaxFramePixels);
}

void BM_EvfBareDecode(benchmark::State& state)
{
    JpegPixels pixels;
    for (auto _ : state) {
        Decode(pixels);
        benchmark::DoNotOptimize(pixels.rgb.get());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EvfPipeline(benchmark::State& state)
{
    const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
    const jpegtest::Bytes background = jpegtest::PhotoLike(kWidth, kHeight, 9);
    // Overlay: an opaque frame 40 pixels wide, a soft band at the bottom, and
    // nothing over the middle, as a booth's overlay usually is.
    std::vector<unsigned char> red(pixels, 250), green(pixels, 200), blue(pixels, 40), alpha(pixels, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool border = x < 40 || x >= kWidth - 40 || y < 40 || y >= kHeight - 40;
            const bool band = y >= kHeight - 120;
            alpha[static_cast<std::size_t>(y) * kWidth + x] = border ? 255 : band ? 128 : 0;
        }

    EvfStagesInput input;
    input.background = background.data();
    input.rule = MakeKeyRule(false, 70, 230, 179);
    input.overlay.red = red.data();
    input.overlay.green = green.data();
    input.overlay.blue = blue.data();
    input.overlay.alpha = alpha.data();
    input.crop = static_cast<int>(state.range(0));
    input.mirror = true;
    input.height = 500;

    JpegPixels frame, bare;
    std::vector<unsigned char> scratch;
    int width = 0;
    double total = 0, decoding = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Decode(frame);
        const EvfPicture picture = EvfRunStages(frame.rgb.get(), frame.width, frame.height, input, scratch);
        benchmark::DoNotOptimize(picture.rgb);
        const auto t1 = Clock::now();
        total += std::chrono::duration<double>(t1 - t0).count();
        width = picture.width;
        // The bare decode of the same frame, timed beside each run so that
        // both see the same load on the machine; not part of the reported time.
        state.PauseTiming();
        const auto t2 = Clock::now();
        Decode(bare);
        benchmark::DoNotOptimize(bare.rgb.get());
        decoding += std::chrono::duration<double>(Clock::now() - t2).count();
        state.ResumeTiming();
    }
    state.counters["shown_width"] = width;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vs_decode"] = total / decoding;
}

}  // namespace

BENCHMARK(BM_EvfBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvfPipeline)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
