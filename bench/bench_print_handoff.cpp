// How long the print hand-off holds the GUI thread: the real main window's
// timer hands a composed page to the printer as the booth does (output
// "print only", no confirmation screen, N copies), and the benchmark times
// the hand-off call itself and then, until the print has ended, the longest
// stretch in which the event loop did not come round (a guest's tap waits
// that long at most). Needs a display (xvfb-run).
//
// The printer is the print system's, as the environment gives it: with the
// tests' own CUPS server (tools/cups_pdf.sh start <folder>, then
// CUPS_SERVER=<folder>/cups.sock CUPS_SERVERROOT=<folder>/etc) its PDF
// printer; with CUPS_SERVER naming a socket where no server listens, no
// printer at all.
//
//   --paper=a4|a0|4x6   the page (default a4), at 300 pixels per inch
//   --copies=N          copies (default 3)
//   --pages=N           pages handed over (default 7)
//   --captions=N        0: none (default); 1: two captions, which the
//                       hand-off draws on the GUI thread
//   --test_page=1       the custom layout editor's "Print test Page" instead
//                       (one copy, four boxes): the button's call is timed,
//                       then the loop until the print's end is back
//   --waiting=N         N pages handed over, "print only", behind a print
//                       server that takes the connection and never answers
//                       (its own socket; the worker's bound and cap far
//                       beyond the run): what N waiting pages cost the
//                       process, then how long the quit's way with the print
//                       worker takes to keep them all
// Ends with the line
//   handoff_ms=<median> stall_ms=<median of the longest stalls> end_ms=<median
//   from the hand-off to the print's end on the GUI thread>
// or, with --waiting, with
//   waiting_pages=<N on disk> rss_growth_mb=<resident growth while they wait>
//   quit_ms=<the print worker's finish or cancel> kept=<pages kept>

#include "app/calvexa_ids.h"
#include "printing/page_printing.h"
#include "printing/print_globals.h"
#include "printing/print_server.h"
#include "camera/shot_rescue.h"
#include "imaging/memory_policy.h"
#include "layouts/page_geometry.h"
#include "layouts/test_page.h"
#include "photobooth/page_output.h"
#include "photobooth/print_slot.h"

#include "bench_main_window.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int g_copies = 3;
int g_pages = 7;
int g_captions = 0;
int g_testPage = 0;
int g_waiting = 0;
std::string g_paper = "a4";
std::vector<double> g_handoffMs, g_stallMs, g_endMs;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        return true;
    }
};

void SetPaper()
{
    if (g_paper == "a0") {
        g_printData->SetPaperId(wxPAPER_NONE);
        g_printData->SetPaperSize(wxSize(8410, 11890));
    } else if (g_paper == "4x6") {
        g_printData->SetPaperId(wxPAPER_NONE);
        g_printData->SetPaperSize(wxSize(1016, 1524));
    } else {
        g_printData->SetPaperId(wxPAPER_A4);
    }
    g_printData->SetOrientation(wxPORTRAIT);
}

// A page of the paper's size with some colour on it, as composition leaves it.
wxImage Page()
{
    const PageGeometry geometry = PageGeometryForPrintData(g_printData);
    wxImage page(geometry.widthPx, geometry.heightPx, false);
    unsigned char* rgb = page.GetData();
    const size_t width = static_cast<size_t>(geometry.widthPx);
    for (int y = 0; y < geometry.heightPx; ++y)
        for (size_t x = 0; x < width; ++x) {
            unsigned char* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            p[0] = static_cast<unsigned char>(x * 255 / width);
            p[1] = static_cast<unsigned char>(y & 0xff);
            p[2] = static_cast<unsigned char>((x ^ static_cast<size_t>(y)) & 0xff);
        }
    return page;
}

// The event loop as the kiosk runs it until `running` turns false; the
// longest time it did not come round, from `last` on.
template <typename Running>
double LongestStall(Clock::time_point last, Running running)
{
    double stall = 0;
    while (running()) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Clock::time_point now = Clock::now();
        stall = std::max(stall, Ms(now - last));
        last = now;
    }
    return stall;
}

// The main window as the program opens it, settled, on the chosen paper.
CalvexaWin* OpenMainWindowOnPaper()
{
    CalvexaWin* frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                                       wxDEFAULT_FRAME_STYLE);
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    SetPaper();
    return frame;
}

// "Print test Page" from the custom layout editor, as the operator presses
// it: the call, then the loop until the print has gone and its end (the
// box of a failed or waiting print) is back on the GUI thread.
void TestPage(benchmark::State& state)
{
    AnswerBoxes boxes;
    boxes.Register();
    CalvexaWin* frame = OpenMainWindowOnPaper();
    CustomLayoutSlots slots;
    for (int i = 0; i < 4; ++i) {
        slots[i].m_image = i + 1;
        slots[i].m_rect = wxRect(100 + 700 * (i % 2), 100 + 500 * (i / 2), 600, 400);
        slots[i].m_rotation = i == 3 ? 900 : 0;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ShowOrPrintTestPage(frame, slots, true);
        const Clock::time_point back = Clock::now();
        // Idle, then two more rounds for its end to arrive.
        int after = 2;
        const double stall = std::max(Ms(back - start), LongestStall(back, [&after] {
            if (!g_pagePrintQueue.WaitIdle(0)) {
                after = 2;
                return true;
            }
            return after-- > 0;
        }));
        g_handoffMs.push_back(Ms(back - start));
        g_stallMs.push_back(stall);
        g_endMs.push_back(Ms(Clock::now() - start));
        state.SetIterationTime(Ms(back - start) / 1000);
    }
    CloseMainWindow(frame);
}

void HandOff(benchmark::State& state)
{
    AnswerBoxes boxes;
    boxes.Register();
    CalvexaWin* frame = OpenMainWindowOnPaper();
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = g_copies;
    frame->m_photoboothConfirmPrinting = false;
    const wxImage source = Page();
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<PrintedPage>();
        page->page = source.Copy();
        if (g_captions > 0) {
            PageCaption caption;
            caption.text = "Anna & Ben\n13 December 2026";
            caption.x = 100;
            caption.y = 100;
            page->captions.push_back(caption);
            caption.text = "Calvexa";
            caption.angle = 90;
            caption.x = source.GetWidth() - 200;
            caption.y = source.GetHeight() / 2;
            page->captions.push_back(caption);
        }
        g_photoboothPrintSlot.Publish(std::move(page));
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        frame->TimerPrintHandOff();
        const Clock::time_point back = Clock::now();
        // The event loop as the kiosk runs it, until the print has ended.
        double stall = Ms(back - start);
        Clock::time_point last = back;
        while (frame->m_photoboothPrinting > 0) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const Clock::time_point now = Clock::now();
            stall = std::max(stall, Ms(now - last));
            last = now;
        }
        g_handoffMs.push_back(Ms(back - start));
        g_stallMs.push_back(stall);
        g_endMs.push_back(Ms(Clock::now() - start));
        state.SetIterationTime(Ms(back - start) / 1000);
    }
    // A print that failed says why on the status line: the figures are then
    // not of a print.
    if (frame->m_statusBar && !frame->m_statusBar->GetStatusText(0).empty())
        std::fprintf(stderr, "status line: %s\n", static_cast<const char*>(frame->m_statusBar->GetStatusText(0).utf8_str()));
    CloseMainWindow(frame);
}

// The process's resident size, in MB.
double ResidentMb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb / 1024.0;
}

size_t FilesIn(const wxString& folder)
{
    wxArrayString files;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &files, "*.jpg", wxDIR_FILES);
    return files.size();
}

// Pages that wait for a print server that never answers: each handed off as
// the booth does, then the loop until all are on disk and waiting.
void Waiting(benchmark::State& state)
{
    // A server that takes each connection (the kernel does, up to the
    // backlog) and never reads or answers.
    const std::string socketPath = (std::filesystem::temp_directory_path() /
                                    ("calvexa-bench-silent-" + std::to_string(::getpid()) + ".sock"))
                                       .string();
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ::unlink(socketPath.c_str());
    if (silent < 0 || ::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(silent, 64) != 0) {
        state.SkipWithError("no socket for the silent server");
        return;
    }
    setenv("CUPS_SERVER", socketPath.c_str(), 1);
    SetPrintServerWaits({2000, 600000, 600000});
    AnswerBoxes boxes;
    boxes.Register();
    CalvexaWin* frame = OpenMainWindowOnPaper();
    frame->m_photoboothOutput = 0;
    frame->m_photoboothPrintCopies = 1;
    frame->m_photoboothConfirmPrinting = false;
    const wxImage source = Page();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    const double before = ResidentMb();
    double growth = 0;
    for (auto _ : state) {
        for (int i = 0; i < g_waiting; ++i) {
            auto page = std::make_unique<PrintedPage>();
            page->page = source.Copy();
            page->fileName = wxString::Format("20261215_1200%02d.jpg", i);
            g_photoboothPrintSlot.Publish(std::move(page));
            frame->TimerPrintHandOff();
            // The next guest's page comes while this one waits.
            const Clock::time_point until = Clock::now() + std::chrono::milliseconds(300);
            while (Clock::now() < until) {
                wxTheApp->Yield(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
        while (FilesIn(HeldWaitFolder()) < static_cast<size_t>(g_waiting) && Clock::now() < until) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        growth = ResidentMb() - before;
    }
    const size_t waiting = FilesIn(HeldWaitFolder());
    const Clock::time_point quit = Clock::now();
    g_pageWriter.FinishOrCancel(3000, 1500);
    g_pagePrintQueue.FinishOrCancel(0, 1500);
    const double quitMs = Ms(Clock::now() - quit);
    std::printf("waiting_pages=%zu rss_growth_mb=%.1f quit_ms=%.0f kept=%zu\n", waiting, growth, quitMs,
                FilesIn(RescueFolder()));
    CloseMainWindow(frame);
    ::close(silent);
    ::unlink(socketPath.c_str());
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    ReturnLargeBuffersToTheSystem();
    TakeIntFlag(argc, argv, "copies", g_copies);
    TakeIntFlag(argc, argv, "pages", g_pages);
    TakeIntFlag(argc, argv, "captions", g_captions, 0);
    TakeIntFlag(argc, argv, "test_page", g_testPage, 0);
    TakeIntFlag(argc, argv, "waiting", g_waiting, 0);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--paper=", 8) == 0) {
            g_paper = argv[i] + 8;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("calvexa-bench-handoff-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work / "config");
    std::filesystem::create_directories(work / "data");
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("CALVEXA_SIM", "none", 1);
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxGetApp().CallOnInit()) {
        std::fprintf(stderr, "bench_print_handoff needs a display: run it under xvfb-run -a.\n");
        std::filesystem::remove_all(work);
        return 2;
    }
    if (g_waiting > 0) {
        benchmark::RegisterBenchmark(("print/waiting/" + g_paper).c_str(), Waiting)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    } else {
        benchmark::RegisterBenchmark(((g_testPage ? "print/test_page/" : "print/handoff/") + g_paper).c_str(),
                                     g_testPage ? TestPage : HandOff)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(g_pages)
            ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_waiting == 0)
        std::printf("handoff_ms=%.1f stall_ms=%.1f end_ms=%.1f\n", Median(g_handoffMs), Median(g_stallMs),
                    Median(g_endMs));
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::filesystem::remove_all(work);
    return 0;
}
