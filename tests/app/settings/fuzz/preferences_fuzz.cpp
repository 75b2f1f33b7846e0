// libFuzzer target: any bytes as a preferences file, read, written with some
// values changed, then read and written again. The second write must give
// the bytes of the first: a save that changed the file a little more each
// time would wear the user's file away.
#include "app/preferences_store.h"

#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// What a save does to a store: keys of the program set to their value (as
// read, or a new one), among the file's own keys.
std::string Save(const std::string& bytes)
{
    PreferencesStore store;
    store.Parse(bytes);
    wxString value;
    for (const char* key : {"Red", "FullscreenCaption", "Directory"}) {
        if (!store.Find(wxString::FromAscii(key), &value))
            value = wxS(" a \"quoted\"\\ value\t");
        store.Set(wxString::FromAscii(key), value);
    }
    store.Set(wxS("SharpenAmount"), wxS("75"));
    return store.Serialise();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer init;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string first = Save(std::string(reinterpret_cast<const char*>(data), size));
    const std::string second = Save(first);
    if (second != first)
        std::abort();
    return 0;
}
