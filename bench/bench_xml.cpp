// Reading speed of the XML reader on documents with one long token (a
// comment, an attribute value, a text), which must stay linear in the token's
// length, and on a wide document of many small elements for comparison.
//
// Counters:
//   MB_per_s   megabytes of document read per second. Target: a 5 MB token
//              reads in well under a second (at least 20 MB/s), and a 10 MB
//              token at about the same rate as a 1 MB one.

#include "imaging/memory_policy.h"
#include "imaging/xml_tree.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <memory>
#include <string>

namespace {

enum Token { kComment, kAttribute, kText, kWide };

std::string Document(Token token, size_t bytes)
{
    const std::string run(bytes, 'x');
    switch (token) {
    case kComment: return "<r><!--" + run + "--></r>";
    case kAttribute: return "<r a=\"" + run + "\"></r>";
    case kText: return "<r>" + run + "</r>";
    case kWide: {
        std::string text = "<r>";
        text.reserve(bytes + 16);
        while (text.size() < bytes)
            text += "<e>1</e>";
        return text + "</r>";
    }
    }
    return std::string();
}

void ReadXml(benchmark::State& state)
{
    const Token token = static_cast<Token>(state.range(0));
    const std::string text = Document(token, static_cast<size_t>(state.range(1)) << 20);
    for (auto _ : state) {
        std::unique_ptr<XMLelement> root(ParseXMPBuffer(text.data(), text.size()));
        if (!root)
            state.SkipWithError("no element");
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) / (1 << 20),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(ReadXml)
    ->ArgNames({"token", "MB"})
    ->ArgsProduct({{kComment, kAttribute, kText, kWide}, {1, 5, 10}})
    ->Unit(benchmark::kMillisecond);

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
