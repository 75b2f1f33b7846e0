// Reading hostile and huge photobooth profiles. Each file must be read (or
// refused) in well under a second; a normal profile for comparison.
//
// Counters:
//   of_budget   time per read / one second. Target: below 1 for every file.

#include "imaging/memory_policy.h"
#include "photobooth_settings/profile_file.h"

#include <benchmark/benchmark.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

namespace {

// The temporary folder main makes with mkdtemp; Write puts every case's file in it, and main
// removes it and its contents after the runs.
wxString g_folder;

// Puts `prolog` (a DOCTYPE, or nothing) between the XML declaration and the root, and `children`
// inside the settings element, so that each case has the same outer shape as a real profile.
std::string Wrap(const std::string& prolog, const std::string& children)
{
    return "<?xml version=\"1.0\" ?>\n" + prolog + "<calvexa_mac><photobooth_settings>" + children
           + "</photobooth_settings></calvexa_mac>\n";
}

// Reserving first sizes the string once, e.g. "<a>" repeated 1000000 times is 3,000,000 bytes with
// no regrowth along the way.
std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Ten entities: lol0 is "lol" and each lolN is ten references to lolN-1, so expanding lol9 fully
// would give 10^9 copies of "lol", about 3 GB, from a prolog of under 1 KB.
std::string Laughs()
{
    std::string dtd = "<!DOCTYPE calvexa_mac [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        dtd += "<!ENTITY lol" + std::to_string(i) + " \""
               + Repeat("&lol" + std::to_string(i - 1) + ";", 10) + "\">";
    return dtd + "]>\n";
}

// The returned path becomes the benchmark's argument, so each file is written once, before any
// run.
wxString Write(const char* name, const std::string& bytes)
{
    const wxString path = g_folder + "/" + name;
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
}

// Fresh default settings on each iteration keep one read's result from carrying into the next.
void Read(benchmark::State& state, wxString path)
{
    for (auto _ : state) {
        PhotoboothSettings settings;
        benchmark::DoNotOptimize(ReadPhotoboothProfile(path, settings));
    }
    // kIsRate divides iterations by the elapsed seconds and kInvert turns that into seconds per
    // read, i.e. the share of one second: 200 ms per read gives 0.2.
    state.counters["of_budget"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array rather than
    // a string literal.
    char pattern[] = "/tmp/calvexa_bench_profile_XXXXXX";
    g_folder = wxString::FromUTF8(mkdtemp(pattern));

    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"normal", PhotoboothProfileBytes(PhotoboothSettings(), "Dec 23 2013")},
        {"nesting_1e6", Wrap("", Repeat("<a>", 1000000))},
        {"siblings_1e6", Wrap("", Repeat("<x>1</x>", 1000000))},
        {"billion_laughs", Wrap(Laughs(), "<photoboothMsg>&lol9;</photoboothMsg>")},
        {"external_entity",
         Wrap("<!DOCTYPE calvexa_mac [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\n",
              "<photoboothMsg>&ext;</photoboothMsg>")},
        {"text_5MB", Wrap("", "<photoboothMsg>" + std::string(5 << 20, 'x') + "</photoboothMsg>")},
        // Mostly plain with a line break and an escaped character now and then, as
        // a long typed caption is written.
        {"caption_5MB",
         Wrap("", "<photoboothCaption1Text>" + Repeat(std::string(50, 'c') + "&amp;&lt;&#xA;", 5 << 14)
                      + "</photoboothCaption1Text>")},
        {"caption_10MB",
         Wrap("", "<photoboothCaption1Text>" + Repeat(std::string(50, 'c') + "&amp;&lt;&#xA;", 10 << 14)
                      + "</photoboothCaption1Text>")},
        {"huge_number", Wrap("", "<photoboothInterval>99999999999</photoboothInterval>")},
    };
    // Each benchmark is named "profile/read/" plus the case's name, e.g.
    // "profile/read/billion_laughs".
    for (const auto& file : files)
        benchmark::RegisterBenchmark((std::string("profile/read/") + file.name).c_str(), Read,
                                     Write(file.name, file.bytes))
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxFileName::Rmdir(g_folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
