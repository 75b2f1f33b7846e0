// Reading the preferences file: a file that someone or something has grown
// to hundreds of thousands of lines must still start the program at once.
// The store is parsed and every key the program knows is looked up, as
// start-up does.
//
// Counters:
//   lines        lines in the file (the program's keys plus extra lines)
//   ns_per_line  time per line; about the same at 100,000 and 400,000 extra
//                lines when reading takes time in proportion to the file.
//                Target: the whole 400,000-line read under 0.5 s.

#include "app/preferences.h"
#include "app/preferences_store.h"
#include "imaging/memory_policy.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <string>
#include <vector>

namespace {

// The program's keys, then `extra` unknown keys and damaged lines, mixed.
std::string FileWithExtraLines(int extra)
{
    std::string text;
    for (const wxString& key : PreferenceKeys())
        text += key.utf8_string() + "=1\n";
    for (int i = 0; i < extra; ++i) {
        switch (i % 4) {
        case 0: text += "Extra" + std::to_string(i) + "=some value \\t with an escape\n"; break;
        case 1: text += "# a comment line\n"; break;
        case 2: text += "a damaged line without an equals sign\n"; break;
        default: text += "Extra" + std::to_string(i - 3) + "=the same key again\n"; break;
        }
    }
    return text;
}

void BM_ReadPreferences(benchmark::State& state)
{
    const std::string file = FileWithExtraLines(int(state.range(0)));
    const std::vector<wxString> keys = PreferenceKeys();
    std::size_t lines = 0;
    for (auto _ : state) {
        PreferencesStore store;
        store.Parse(file);
        std::size_t found = 0;
        wxString value;
        for (const wxString& key : keys)
            found += store.Find(key, &value);
        benchmark::DoNotOptimize(found);
        lines = keys.size() + std::size_t(state.range(0));
    }
    state.counters["lines"] = double(lines);
    state.counters["ns_per_line"] = benchmark::Counter(
        double(lines) * double(state.iterations()) / 1e9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadPreferences)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace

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
