// Decoding speed of jpeg_to_bitmap on camera-like pictures made at start-up,
// compared with libjpeg-turbo's own tjbench decoding the same file at the same
// scale factor.
//
// Also the full-size decode of the image preview window (histogram counted as
// the rows come, one buffer kept from decode to decode), timed alternately
// with tjbench's full-size decode of the same file.
//
// Also a page decoration's part of a large progressive picture (what the
// booth reads ahead for an A4 page): a 6200 x 6200 4:4:4 picture at quality 92
// and its part of 2480 x 3508 at the bottom left (a footer's), decoded from the
// file as the booth decodes it, timed alternately with tjbench's decode of the
// whole picture. Counters: part_ms, vs_tjbench (the part's time / tjbench's
// whole decode), peak_MB (the most the resident set grew during the decode
// above what it was before) and coefficient_MB (what the picture's coefficient
// buffers held at most, jpeg_region_coefficient_bytes).
//
// Every case is timed in rounds that alternate with tjbench on the same file.
//
// Counters:
//   vs_tjbench   our decode-and-fit time / tjbench's decode time at that scale
//   extra        (with sharpening and grey) added time / plain decode-and-fit time
// tjbench (Debian package libjpeg-turbo-progs) is looked for on PATH; without it
// the vs_tjbench counter is left out.

#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"

#include "jpeg_test_util.h"
#include "tjbench.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

struct Picture
{
    const char* name;
    int width, height;
    jpegtest::Bytes jpeg;
    std::string path;
};

std::filesystem::path WorkDir()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path()
                                  / ("calvexa-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// 4:2:2 at quality 92, like a camera's JPEG.
Picture MakePicture(const char* name, int w, int h)
{
    Picture p{name, w, h, {}, {}};
    p.jpeg = jpegtest::EncodeJpeg(jpegtest::PhotoLike(w, h), w, h, jpegtest::EncodeOptions{92, 2, 1});
    p.path = (WorkDir() / (std::string(name) + ".jpg")).string();
    std::ofstream(p.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(p.jpeg.data()),
               static_cast<std::streamsize>(p.jpeg.size()));
    return p;
}

Picture& Camera()
{
    static Picture p = MakePicture("camera", 6000, 4000);
    return p;
}

// A page decoration: photo-like, progressive, 4:4:4.
Picture& Decoration()
{
    static Picture p = [] {
        Picture d{"decoration", 6200, 6200, {}, {}};
        d.jpeg = jpegtest::EncodeJpeg(jpegtest::PhotoLike(d.width, d.height), d.width, d.height,
                                      jpegtest::EncodeOptions{92, 1, 1, true});
        d.path = (WorkDir() / "decoration.jpg").string();
        std::ofstream(d.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(d.jpeg.data()), static_cast<std::streamsize>(d.jpeg.size()));
        // Only the file is decoded.
        d.jpeg = jpegtest::Bytes();
        return d;
    }();
    return p;
}

Picture& LiveView()
{
    static Picture p = MakePicture("liveview", 1024, 680);
    return p;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The process's CPU time in seconds, all threads.
double CpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The full-size decode of the image preview window: the camera picture at
// 1:1 with its histogram counted as the rows come, into one buffer kept from
// decode to decode. Timed alternately with tjbench's full-size decode of the
// same file (our decodes, tjbench, our decodes, ...), so that the machine's
// load falls on both sides; vs_tjbench is the median of the rounds' ratios.
// Without the histogram for comparison; cpu_ms is the CPU time of one of our
// decodes, all threads (the counting may run beside the decoder).
enum class FullSizeCall { Counting, KeptBuffer, PreviewWindow };

void FullSize(benchmark::State& state, FullSizeCall call)
{
    const bool counting = call == FullSizeCall::Counting;
    Picture& p = Camera();
    JpegPixels pixels;
    FullSizePixels kept;
    Histogram histogram;
    std::vector<double> ratios, ours, cpu;
    for (auto _ : state) {
        std::vector<double> round;
        for (int i = 0; i < 5; ++i) {
            histogram.Reset();
            const double cpuStart = CpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            if (call == FullSizeCall::PreviewWindow) {
                // What the image preview window does before its first paint:
                // the full-size decode into its kept buffers (no histogram),
                // then the pixels of the visible part (1000 x 700) taken out
                // for the bitmap the paint makes of them.
                wxImage image = jpeg_full_size_into(p.jpeg.data(), p.jpeg.size(), 0, kJpegMaxPixels, kept);
                wxImage shown = image.GetSubImage(wxRect(0, 0, 1000, 700));
                benchmark::DoNotOptimize(shown.GetData());
            } else {
                jpeg_decode_rgb_into(p.jpeg.data(), p.jpeg.size(), p.width, p.height, pixels,
                                     counting ? &histogram : nullptr);
                benchmark::DoNotOptimize(pixels.rgb.get());
            }
            round.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu.push_back(CpuSeconds() - cpuStart);
        }
        const double seconds = Median(round);
        state.SetIterationTime(seconds);
        ours.push_back(seconds);
        const double tj = RunTjbench(p.path, 1, 1);
        if (tj > 0)
            ratios.push_back(seconds / tj);
    }
    if (counting && histogram.m_pixelCount != p.width * p.height)
        state.SkipWithError("the histogram did not count every pixel");
    state.counters["decode_ms"] = Median(ours) * 1000;
    state.counters["cpu_ms"] = Median(cpu) * 1000;
    if (!ratios.empty())
        state.counters["vs_tjbench"] = Median(ratios);
}

// The process's resident set, and the most it has been since the last
// ResetPeak, in MB.
double StatusMB(const char* field)
{
    double kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            kb = std::atof(line.c_str() + std::strlen(field));
    return kb / 1024.0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The bottom-left 2480 x 3508 part of the decoration (a footer's on an A4
// page at 300 pixels per inch), read from its file a piece at a time.
void DecorationPart(benchmark::State& state)
{
    Picture& p = Decoration();
    const int x = 0, width = 2480, height = 3508, y = p.height - height;
    std::vector<double> ours, ratios, peaks;
    double coefficients = 0;
    for (auto _ : state) {
        GiveBackFreeMemory();
        ResetPeak();
        const double before = StatusMB("VmRSS:");
        const int fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC);
        const auto start = std::chrono::steady_clock::now();
        JpegPixels part = jpeg_decode_region_fd(fd, x, y, width, height);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::close(fd);
        benchmark::DoNotOptimize(part.rgb.get());
        peaks.push_back(StatusMB("VmHWM:") - before);
        coefficients = static_cast<double>(jpeg_region_coefficient_bytes()) / (1024.0 * 1024.0);
        part = JpegPixels();
        state.SetIterationTime(seconds);
        ours.push_back(seconds);
        const double tj = RunTjbench(p.path, 1, 1);
        if (tj > 0)
            ratios.push_back(seconds / tj);
    }
    state.counters["part_ms"] = Median(ours) * 1000;
    state.counters["peak_MB"] = Median(peaks);
    state.counters["coefficient_MB"] = coefficients;
    if (!ratios.empty())
        state.counters["vs_tjbench"] = Median(ratios);
}

// Plain decode-and-fit times, for the "extra" counter of the treated runs.
std::map<std::string, double>& PlainSeconds()
{
    static std::map<std::string, double> times;
    return times;
}

// Each round times five of our decode-and-fits (median) and then tjbench on
// the same file at the same scale for half a second, so that the machine's
// load falls on both sides alike; vs_tjbench is the median of the rounds'
// ratios.
void DecodeAndFit(benchmark::State& state, Picture& (*picture)(), int boxW, int boxH,
                  bool treated)
{
    Picture& p = picture();
    // As the program calls it: the image view fills a histogram, the live view
    // does not.
    Histogram histogram;
    Histogram* const counted = picture == Camera ? &histogram : nullptr;
    const int denominator = jpeg_scale_denominator(p.width, p.height, boxW, boxH);
    std::vector<double> ours, ratios;
    for (auto _ : state) {
        std::vector<double> round;
        for (int i = 0; i < 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            wxImage image = jpeg_to_bitmap(p.jpeg.data(), p.jpeg.size(), counted, 0, boxW, boxH,
                                           treated, treated ? 50 : 0, false, 0, 0);
            benchmark::DoNotOptimize(image.GetData());
            round.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        const double seconds = Median(round);
        state.SetIterationTime(seconds);
        ours.push_back(seconds);
        const double tj = RunTjbench(p.path, denominator, 0.5);
        if (tj > 0)
            ratios.push_back(seconds / tj);
    }
    const double seconds = Median(ours);
    const std::string key = std::string(p.name) + "/" + std::to_string(boxW);
    state.counters["scale_1/"] = denominator;
    state.counters["ms"] = seconds * 1000;
    if (!treated)
        PlainSeconds()[key] = seconds;
    else if (PlainSeconds().count(key))
        state.counters["extra"] = (seconds - PlainSeconds()[key]) / PlainSeconds()[key];
    if (!ratios.empty())
        state.counters["vs_tjbench"] = Median(ratios);
}

void Register()
{
    struct Box
    {
        const char* name;
        int w, h;
    };
    const Box boxes[] = {{"pane_1000x667", 1000, 667}, {"hd_1920x1080", 1920, 1080}};
    const std::pair<const char*, Picture& (*)()> pictures[] = {{"camera_6000x4000", Camera},
                                                               {"liveview_1024x680", LiveView}};
    const std::pair<const char*, FullSizeCall> fullSizeCalls[] = {
        {"full_size/camera_6000x4000/histogram+kept_buffer", FullSizeCall::Counting},
        {"full_size/camera_6000x4000/kept_buffer", FullSizeCall::KeptBuffer},
        {"full_size/camera_6000x4000/preview_window", FullSizeCall::PreviewWindow}};
    for (const auto& [name, call] : fullSizeCalls)
        benchmark::RegisterBenchmark(name, FullSize, call)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    benchmark::RegisterBenchmark("region/decoration_6200x6200_progressive/a4_footer_part", DecorationPart)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    for (const auto& [pictureName, picture] : pictures)
        for (const Box& box : boxes)
            for (bool treated : {false, true}) {
                const std::string name = std::string("jpeg_to_bitmap/") + pictureName + "/"
                                         + box.name + (treated ? "/sharpen+grey" : "/plain");
                benchmark::RegisterBenchmark(name.c_str(), DecodeAndFit, picture, box.w, box.h,
                                             treated)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(7);
            }
}

} // namespace

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(WorkDir(), ignored);
    return 0;
}
