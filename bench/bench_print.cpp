// Print page composition: four camera photos in a 2 x 2 grid on a 4 x 6 inch
// page at 300 pixels per inch (1200 x 1800), with a tiled background, a page
// overlay with transparency and two captions, as the print worker and the
// hand-off compose it (ComposePrintPage, then DrawPageCaptions).
//
// Without arguments it makes four 6000 x 4000 photo-like JPEGs (in a child
// process, so that their making does not count towards the peak memory);
// --photos=a.jpg,b.jpg,c.jpg,d.jpg takes any camera JPEGs instead (and
// --keep-files keeps the folder for the ImageMagick run). Either way it writes
// the decorations beside them and times the ImageMagick command that composes
// the same page from the same files; the hinted form reads each photo at the
// DCT scale our decoder takes (-define jpeg:size= the cell: 1/4 here). The
// command is printed to stderr at the end with --keep-files, when the files
// it names are still there; without it the folder is removed and the command
// is not printed.
//
// BM_PrintPage: the warm page in this process, each round followed by the
// hinted ImageMagick command and ImageMagick on a 1 x 1 picture (its start),
// both whole processes; lines
//   page_ms page_cpu_ms peak_rss_mb
//   magick_hint_ms magick_hint_cpu_ms magick_start_ms magick_start_cpu_ms
//   page_vs_magick_warm page_cpu_vs_magick_warm   (ImageMagick less its start)
// BM_PageWholeProcess: this program started again with --one-page (it starts
// the toolkit, composes one page as the booth does, captions included, and
// exits), then with --toolkit-only (the toolkit started and ended: what the
// booth pays once), then the hinted ImageMagick command, wall and CPU time of
// each; lines
//   whole_process_ms whole_process_cpu_ms whole_process_peak_rss_mb
//   toolkit_start_ms toolkit_start_cpu_ms
//   whole_magick_hint_ms whole_magick_hint_cpu_ms whole_process_vs_magick_hint
//   whole_process_cpu_vs_magick_hint without_toolkit_cpu_vs_magick_hint
// (medians; the ratios are medians of the rounds' ratios).
// BM_CancelA0Page: an A0 page composing on a print job, cancelled after 300,
// 1500 and 3000 ms as exit cancels it; cancel_ms is the time until it ended.
// Needs a display for the captions (xvfb-run); without one it says so and
// ends with status 2.

#include "imaging/memory_policy.h"
#include "photobooth/print_compose.h"

#include "jpeg_test_util.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/tokenzr.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPageW = 1200;
constexpr int kPageH = 1800;

wxString g_dir;
std::vector<wxString> g_photos;
std::vector<double> g_pageMs;

bool WriteBytes(const wxString& path, const jpegtest::Bytes& bytes)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
}

// The four camera photos, made in a child process.
bool MakePhotos()
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        jpegtest::EncodeOptions options;
        options.quality = 92;
        for (int i = 0; i < 4; ++i) {
            const jpegtest::Bytes pixels = jpegtest::PhotoLike(6000, 4000, 11 + i);
            if (!WriteBytes(wxString::Format("%s/photo%d.jpg", g_dir, i),
                            jpegtest::EncodeJpeg(pixels, 6000, 4000, options)))
                _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A 400 x 300 background tile and a page-sized overlay: an opaque frame
// 40 pixels wide round a transparent middle.
bool MakeDecorations()
{
    const jpegtest::Bytes tile = jpegtest::PhotoLike(400, 300, 99);
    if (!WriteBytes(g_dir + "/background.jpg", jpegtest::EncodeJpeg(tile, 400, 300)))
        return false;
    wxImage overlay(kPageW, kPageH, false);
    overlay.SetRGB(wxRect(0, 0, kPageW, kPageH), 180, 20, 60);
    overlay.InitAlpha();
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) {
            const bool frame = x < 40 || y < 40 || x >= kPageW - 40 || y >= kPageH - 40;
            overlay.SetAlpha(x, y, frame ? 255 : 0);
        }
    return overlay.SaveFile(g_dir + "/overlay.png", wxBITMAP_TYPE_PNG);
}

PrintJobInput Input()
{
    PrintJobInput in;
    in.output = OUTPUT_PRINT_ONLY;
    in.page.widthPx = kPageW;
    in.page.heightPx = kPageH;
    in.page.widthMM = 102;
    in.page.heightMM = 152;
    in.imageDir = g_dir;
    in.grid.m_numberOfPhotoboothImages = 4;
    in.grid.m_photoboothNumberOfColumns = 2;
    in.grid.m_photoboothNumberOfRows = 2;
    in.grid.m_photoboothBorderInMM = 1;
    in.sharpening = 0;
    in.photos = g_photos;
    in.addCaptions = true;
    const wxString font = wxFont(wxFontInfo(24).Family(wxFONTFAMILY_SWISS)).GetNativeFontInfoDesc();
    in.captions[0].enable = true;
    in.captions[0].text = "Anna & Ben\n12 December 2026";
    in.captions[0].font = font;
    in.captions[0].leftMM = 10;
    in.captions[0].topMM = 140;
    in.captions[1].enable = true;
    in.captions[1].text = "{filename}";
    in.captions[1].font = font;
    in.captions[1].leftMM = 60;
    in.captions[1].topMM = 145;
    return in;
}

// The ImageMagick command that composes the same page from the same files:
// the grid positions are the ones our layout computes, so both place the same
// pixels, and each photo is read with the DCT scaling our decoder uses
// (-define jpeg:size= the cell: ImageMagick takes the smallest scale that
// still covers it, 1/4 for a 6000 x 4000 photo in a 589 x 889 cell, as ours).
wxString MagickCommand(const PrintJobInput& in)
{
    wxString cmd = wxString::Format("convert -size %dx%d tile:%s/background.jpg", kPageW, kPageH, g_dir);
    const GridCells cells = GridCellGeometry(in.grid, PhotoArea{0, 0, kPageW, kPageH, 0}, kPageW,
                                             in.page.widthMM);
    for (std::size_t i = 0; i < in.photos.size(); ++i) {
        const int col = static_cast<int>(i) % 2;
        const int row = static_cast<int>(i) / 2;
        const wxString hint = wxString::Format("-define jpeg:size=%dx%d ", cells.cellWidth, cells.cellHeight);
        cmd += wxString::Format(
            " \\( %s%s -resize %dx%d \\) -gravity center -geometry %+d%+d -composite -gravity northwest",
            hint, in.photos[i], cells.cellWidth, cells.cellHeight,
            col * cells.columnWidth + cells.columnWidth / 2 - kPageW / 2,
            row * cells.rowHeight + cells.rowHeight / 2 - kPageH / 2);
    }
    cmd += wxString::Format(" %s/overlay.png -composite -fill black -font DejaVu-Sans -pointsize 24"
                            " -annotate +110+1540 'Anna & Ben\\n12 December 2026'"
                            " -annotate +660+1595 '20261212_120000.jpg' ppm:/dev/null",
                            g_dir);
    return cmd;
}

// Built once in main, then printed and timed: what is shown is what runs.
std::string g_magickCommand;

std::vector<double> g_magickMs;
std::vector<double> g_magickCpuMs;
std::vector<double> g_magickStartMs;
std::vector<double> g_magickStartCpuMs;
std::vector<double> g_pageCpuMs;

// A whole process: its wall time from the start to its end and its peak
// resident set.
struct ProcessRun {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;  // user + system
    double peakMb = 0;
};

double CpuMs(const rusage& usage)
{
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double SelfCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuMs(usage);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

ProcessRun RunProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ProcessRun run;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.cpuMs = CpuMs(usage);
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string g_self;
std::vector<double> g_wholeMs;
std::vector<double> g_wholeCpuMs;
std::vector<double> g_toolkitMs;
std::vector<double> g_toolkitCpuMs;
std::vector<double> g_wholeMagickMs;
std::vector<double> g_wholeMagickCpuMs;
std::vector<double> g_wholeRatios;
std::vector<double> g_wholeCpuRatios;
std::vector<double> g_pageOnlyCpuRatios;
double g_wholePeakMb = 0;

bool MagickPresent()
{
    static const bool present = std::system("command -v convert >/dev/null 2>&1") == 0;
    return present;
}

// The ImageMagick command as a whole process (the shell replaced by it).
std::vector<std::string> MagickArgs()
{
    return {"/bin/sh", "-c", "exec " + g_magickCommand + " 2>/dev/null"};
}

// This program again, composing one page (main's --one-page) and exiting,
// alternately with the hinted ImageMagick command as a whole process.
void BM_PageWholeProcess(benchmark::State& state)
{
    std::string photos;
    for (const wxString& photo : g_photos)
        photos += (photos.empty() ? "" : ",") + std::string(photo.utf8_str());
    const std::vector<std::string> ours = {g_self, "--one-page", "--dir=" + std::string(g_dir.utf8_str()),
                                           "--photos=" + photos};
    const std::vector<std::string> toolkit = {g_self, "--toolkit-only"};
    const std::vector<std::string> theirs = MagickArgs();
    for (auto _ : state) {
        const ProcessRun page = RunProcess(ours);
        if (!page.ok) {
            state.SkipWithError("the page process failed");
            return;
        }
        g_wholeMs.push_back(page.ms);
        g_wholeCpuMs.push_back(page.cpuMs);
        g_wholePeakMb = std::max(g_wholePeakMb, page.peakMb);
        state.PauseTiming();
        const ProcessRun start = RunProcess(toolkit);
        if (start.ok) {
            g_toolkitMs.push_back(start.ms);
            g_toolkitCpuMs.push_back(start.cpuMs);
        }
        if (MagickPresent()) {
            const ProcessRun other = RunProcess(theirs);
            if (other.ok) {
                g_wholeMagickMs.push_back(other.ms);
                g_wholeMagickCpuMs.push_back(other.cpuMs);
                g_wholeRatios.push_back(page.ms / other.ms);
                g_wholeCpuRatios.push_back(page.cpuMs / other.cpuMs);
                if (start.ok)
                    g_pageOnlyCpuRatios.push_back((page.cpuMs - start.cpuMs) / other.cpuMs);
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageWholeProcess)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

void BM_PrintPage(benchmark::State& state)
{
    const PrintJobInput in = Input();
    const std::vector<std::string> theirs = MagickArgs();
    // ImageMagick started and ended on a 1 x 1 picture: its own start, so that
    // its page without it compares with our warm page.
    const std::vector<std::string> start = {"/bin/sh", "-c", "exec convert -size 1x1 xc:white ppm:/dev/null 2>/dev/null"};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = SelfCpuMs();
        std::unique_ptr<PrintedPage> page = ComposePrintPage(in, "20261212_120000.jpg", 0);
        DrawPageCaptions(*page);
        benchmark::DoNotOptimize(page->page.GetData());
        page.reset();
        g_pageCpuMs.push_back(SelfCpuMs() - cpu0);
        g_pageMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // ImageMagick with the same head start, alternately, outside the timing.
        state.PauseTiming();
        if (MagickPresent()) {
            const ProcessRun other = RunProcess(theirs);
            if (other.ok) {
                g_magickMs.push_back(other.ms);
                g_magickCpuMs.push_back(other.cpuMs);
            }
            const ProcessRun empty = RunProcess(start);
            if (empty.ok) {
                g_magickStartMs.push_back(empty.ms);
                g_magickStartCpuMs.push_back(empty.cpuMs);
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// An A0 page (9933 x 14043, 139.5 Mpx) of the same four photos, composing on a
// print job's thread, cancelled as the program's exit cancels it after
// `delay` ms: the time until the job has ended (cancel_ms). The program
// waits for its jobs at exit, so this is what exit adds to its idle time.
std::vector<double> g_cancelMs;
void BM_CancelA0Page(benchmark::State& state)
{
    PrintJobInput in = Input();
    in.page.widthPx = 9933;
    in.page.heightPx = 14043;
    in.page.widthMM = 841;
    in.page.heightMM = 1189;
    in.addCaptions = false;
    for (auto _ : state) {
        PrintJobs jobs;
        PrintPageSlot slot;
        PrintJobEnv env;
        env.now = [] { return std::time(nullptr); };
        env.photoOnDisplay = [] { return false; };
        env.slot = &slot;
        jobs.Start(in, env);
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto t0 = std::chrono::steady_clock::now();
        const bool ended = jobs.CancelAndJoin(10000);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!ended) {
            state.SkipWithError("the job did not end");
            return;
        }
        g_cancelMs.push_back(ms);
        state.counters["cancel_ms"] = ms;
    }
}
BENCHMARK(BM_CancelA0Page)->Arg(300)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --one-page: the toolkit started, one page composed from the photos and
// decorations of --dir as the booth composes it, captions drawn, and gone.
// With `times` it says on stderr how long each step took since main began.
int OnePage(char* self, bool times, std::chrono::steady_clock::time_point start)
{
    if (g_dir.empty() || g_photos.empty())
        return 1;
    auto since = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    int wxArgc = 1;
    char* wxArgv[] = {self, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv))
        return 2;
    wxInitAllImageHandlers();
    const double toolkit = since();
    int status = 1;
    double composed = 0, captioned = 0;
    {
        std::unique_ptr<PrintedPage> page = ComposePrintPage(Input(), "20261212_120000.jpg", 0);
        composed = since();
        if (page && page->page.IsOk()) {
            DrawPageCaptions(*page);
            status = 0;
        }
        captioned = since();
    }
    wxEntryCleanup();
    if (times)
        std::fprintf(stderr, "toolkit started %.1f ms, page composed %.1f ms, captions drawn %.1f ms, toolkit ended %.1f ms\n",
                     toolkit, composed, captioned, since());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    const auto start = std::chrono::steady_clock::now();
    std::vector<char*> rest;
    bool keep = false;
    bool onePage = false;
    bool onePageTimes = false;
    bool toolkitOnly = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep-files") == 0) {
            keep = true;
        } else if (std::strcmp(argv[i], "--one-page") == 0) {
            onePage = true;
        } else if (std::strcmp(argv[i], "--toolkit-only") == 0) {
            toolkitOnly = true;
        } else if (std::strcmp(argv[i], "--one-page-times") == 0) {
            onePage = onePageTimes = true;
        } else if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            g_dir = wxString::FromUTF8(argv[i] + 6);
        } else if (std::strncmp(argv[i], "--photos=", 9) == 0) {
            wxStringTokenizer t(wxString::FromUTF8(argv[i] + 9), ",");
            while (t.HasMoreTokens())
                g_photos.push_back(t.GetNextToken());
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (onePage)
        return OnePage(argv[0], onePageTimes, start);
    if (toolkitOnly) {
        // What a whole-process page pays for the toolkit alone: started and ended.
        int wxArgc = 1;
        char* wxArgv[] = {argv[0], nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(wxArgc, wxArgv))
            return 2;
        wxInitAllImageHandlers();
        wxEntryCleanup();
        return 0;
    }
    g_dir = wxFileName::CreateTempFileName("calvexa-bench-print");
    wxRemoveFile(g_dir);
    if (!wxFileName::Mkdir(g_dir, 0700))
        return 1;
    if (g_photos.empty()) {
        if (!MakePhotos())
            return 1;
        for (int i = 0; i < 4; ++i)
            g_photos.push_back(wxString::Format("%s/photo%d.jpg", g_dir, i));
    }

    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr,
                     "bench_print needs a display: the captions are drawn with the toolkit's fonts on the GUI "
                     "thread. Run it under xvfb-run -a.\n");
        wxFileName::Rmdir(g_dir, wxPATH_RMDIR_RECURSIVE);
        return 2;
    }
    wxInitAllImageHandlers();
    if (!MakeDecorations())
        return 1;
    g_magickCommand = MagickCommand(Input()).utf8_str();
    {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        g_self = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
    }

    int benchArgc = static_cast<int>(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double pageMs = Median(g_pageMs);
    std::printf("page_ms=%.1f page_cpu_ms=%.1f peak_rss_mb=%.1f\n", pageMs, Median(g_pageCpuMs),
                usage.ru_maxrss / 1024.0);
    if (!g_magickMs.empty()) {
        std::printf("magick_hint_ms=%.1f magick_hint_cpu_ms=%.1f magick_start_ms=%.1f magick_start_cpu_ms=%.1f "
                    "(whole processes beside the warm pages)\n",
                    Median(g_magickMs), Median(g_magickCpuMs), Median(g_magickStartMs), Median(g_magickStartCpuMs));
        const double warmMs = Median(g_magickMs) - Median(g_magickStartMs);
        const double warmCpuMs = Median(g_magickCpuMs) - Median(g_magickStartCpuMs);
        if (warmMs > 0 && warmCpuMs > 0)
            std::printf("page_vs_magick_warm=%.2f page_cpu_vs_magick_warm=%.2f (ImageMagick less its start)\n",
                        pageMs / warmMs, Median(g_pageCpuMs) / warmCpuMs);
    }
    if (!g_wholeMs.empty()) {
        std::printf("whole_process_ms=%.1f whole_process_cpu_ms=%.1f whole_process_peak_rss_mb=%.1f\n",
                    Median(g_wholeMs), Median(g_wholeCpuMs), g_wholePeakMb);
        std::printf("toolkit_start_ms=%.1f toolkit_start_cpu_ms=%.1f\n", Median(g_toolkitMs),
                    Median(g_toolkitCpuMs));
        if (!g_wholeRatios.empty())
            std::printf("whole_magick_hint_ms=%.1f whole_magick_hint_cpu_ms=%.1f whole_process_vs_magick_hint=%.2f "
                        "whole_process_cpu_vs_magick_hint=%.2f without_toolkit_cpu_vs_magick_hint=%.2f\n",
                        Median(g_wholeMagickMs), Median(g_wholeMagickCpuMs), Median(g_wholeRatios),
                        Median(g_wholeCpuRatios), Median(g_pageOnlyCpuRatios));
    }
    wxEntryCleanup();
    // The command names files of the folder: it is shown only while they are there.
    if (keep) {
        std::fprintf(stderr, "files kept in %s\nImageMagick, the same page:\n  %s\n",
                     static_cast<const char*>(g_dir.utf8_str()), g_magickCommand.c_str());
    } else {
        wxFileName::Rmdir(g_dir, wxPATH_RMDIR_RECURSIVE);
        std::fprintf(stderr, "The folder of the page's files is removed; --keep-files keeps it and prints the "
                             "ImageMagick command that composes the same page from them.\n");
    }
    return 0;
}
