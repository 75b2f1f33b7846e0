// libFuzzer target: any bytes through the Exif reader and both in-place writers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/init.h>

#include "imaging/exif.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer init;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An allocation of exactly this size, so that any access past it is caught.
    std::vector<unsigned char> bytes(data, data + size);
    Exif exif(bytes.data(), bytes.size());
    exif.GetExposureSummary();
    exif.SetOrientation(270, bytes.data(), bytes.size());
    exif.SetComment(wxString::FromUTF8("fuzz \xE2\x82\xAC"), bytes.data(), bytes.size());
    Exif again(bytes.data(), bytes.size());
    again.GetExposureSummary();
    return 0;
}
