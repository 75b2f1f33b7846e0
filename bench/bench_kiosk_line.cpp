// Fitting the longest countdown texts the booth's settings take to the kiosk's
// display, measured as the full-screen window measures them (a memory device,
// the booth's text font at each pixel height tried; FitCountdownLine): a word
// of 4,096 characters, 1,000 characters with spaces, 300 characters of one
// word and a short countdown, in the largest font the settings offer (100
// points) on a 1024 x 768 display. The window does this on the GUI thread
// each time the text, the font or the display changes. Needs a display
// (xvfb-run).
//
// Counters: rows and pixel_height of the line fitted.

#include "imaging/memory_policy.h"
#include "photobooth/fullscreen_dlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/font.h>
#include <wx/init.h>

namespace {

class LineBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

wxString Repeated(const wxString& piece, size_t length)
{
    wxString text;
    while (text.length() < length)
        text += piece;
    text.Truncate(length);
    return text;
}

void FitCountdown(benchmark::State& state, const wxString& text)
{
    const wxFont font{wxFontInfo(100)};
    const wxSize display(1024, 768);
    KioskLineLayout layout;
    for (auto _ : state) {
        layout = FitCountdownLine(text, font, display);
        benchmark::DoNotOptimize(layout.rows.data());
    }
    state.counters["rows"] = static_cast<double>(layout.rows.size());
    state.counters["pixel_height"] = layout.pixelHeight;
}

void BM_CountdownWord4096(benchmark::State& state)
{
    FitCountdown(state, wxString(wxS('W'), 4096));
}

void BM_CountdownSpaced1000(benchmark::State& state)
{
    FitCountdown(state, Repeated(wxS("Smile! "), 1000));
}

void BM_CountdownWord300(benchmark::State& state)
{
    FitCountdown(state, wxString(wxS('W'), 300));
}

void BM_CountdownShort(benchmark::State& state)
{
    FitCountdown(state, wxS("Taking photo 1 of 4 in 5 secs"));
}

}  // namespace

BENCHMARK(BM_CountdownWord4096)->Name("countdown/word_4096")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountdownSpaced1000)->Name("countdown/spaced_1000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountdownWord300)->Name("countdown/word_300")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountdownShort)->Name("countdown/short")->Unit(benchmark::kMillisecond);

wxIMPLEMENT_APP_NO_MAIN(LineBenchApp);

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    wxApp::SetInstance(new LineBenchApp);
    if (!wxEntryStart(argc, argv) || !wxGetApp().CallOnInit())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
