// libFuzzer entry over the decode path: container recognition, libjpeg decoding
// with the error hooks, and every pixel step; and the decode of a part of the
// picture, as a page decoration's (a progressive picture's coefficients kept
// whole only for the part). Pictures are capped at a few megapixels so that
// each input stays quick.
//
// Run: fuzz_jpeg_decode [libFuzzer options] CORPUS_DIR. An empty or missing
// corpus folder is first filled with generated seed pictures.

#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"

#include "jpeg_test_util.h"

#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::uint64_t kFuzzMaxPixels = 4000000;

void WriteSeed(const std::filesystem::path& dir, const std::string& name,
               const jpegtest::Bytes& bytes)
{
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::filesystem::path& dir)
{
    using jpegtest::EncodeJpeg;
    using jpegtest::EncodeOptions;
    std::error_code ignored;
    if (std::filesystem::exists(dir, ignored) && !std::filesystem::is_empty(dir, ignored))
        return;
    std::filesystem::create_directories(dir, ignored);

    const jpegtest::Bytes photo = jpegtest::PhotoLike(96, 64);
    const jpegtest::Bytes baseline = EncodeJpeg(photo, 96, 64, EncodeOptions{92, 2, 1});
    WriteSeed(dir, "baseline422.jpg", baseline);
    WriteSeed(dir, "420.jpg", EncodeJpeg(photo, 96, 64, EncodeOptions{75, 2, 2}));
    WriteSeed(dir, "444.jpg", EncodeJpeg(photo, 96, 64, EncodeOptions{90, 1, 1}));
    WriteSeed(dir, "progressive.jpg", EncodeJpeg(photo, 96, 64, EncodeOptions{85, 2, 1, true}));
    WriteSeed(dir, "restart.jpg", EncodeJpeg(photo, 96, 64, EncodeOptions{85, 2, 1, false, 1}));
    WriteSeed(dir, "grey.jpg",
              EncodeJpeg(jpegtest::Bytes(48 * 32, 90), 48, 32,
                         EncodeOptions{90, 1, 1, false, 0, jpegtest::Colour::Grey}));
    WriteSeed(dir, "cmyk.jpg",
              EncodeJpeg(jpegtest::Bytes(16 * 16 * 4, 40), 16, 16,
                         EncodeOptions{90, 1, 1, false, 0, jpegtest::Colour::Cmyk}));
    WriteSeed(dir, "cr2.tif",
              jpegtest::LittleEndianTiff(
                  {{0x0100, 96}, {0x0111, jpegtest::kPayload},
                   {0x0117, static_cast<std::uint32_t>(baseline.size())}},
                  baseline));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    wxInitialize();
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] != '-') {
            WriteSeeds(arg);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The options come from the last byte, which the decoder sees as trailing
    // data after the picture.
    const unsigned knob = data[size - 1];
    static const int kBoxes[4][2] = {{1000, 667}, {1920, 1080}, {160, 120}, {100000, 100000}};
    const int* box = kBoxes[(knob >> 2) & 3];
    const unsigned long guide = (knob & 0x80) ? ((size % 4) << 16) | 1 : 0;
    Histogram histogram;
    try {
        const wxImage image = jpeg_to_bitmap(data, static_cast<unsigned long>(size), &histogram,
                                             static_cast<int>(knob & 3) * 90, box[0], box[1],
                                             (knob & 0x10) != 0, (knob & 0x20) ? 60 : 0,
                                             (knob & 0x40) != 0, guide, 0, kFuzzMaxPixels);
        if (image.IsOk() && (image.GetWidth() <= 0 || image.GetHeight() <= 0))
            __builtin_trap();
    } catch (const wxString&) {
    }
    histogram.GetAll(0);
    // A part: the whole picture, or its lower right part from a third of the
    // width and half the height.
    const JpegInfo info = jpeg_read_info(data, static_cast<unsigned long>(size));
    if (info.width > 0 && info.height > 0 && info.width * info.height <= kFuzzMaxPixels) {
        const int x = (knob & 1) ? static_cast<int>(info.width / 3) : 0;
        const int y = (knob & 2) ? static_cast<int>(info.height / 2) : 0;
        try {
            const JpegPixels part = jpeg_decode_region(data, static_cast<unsigned long>(size), x, y,
                                                       static_cast<int>(info.width) - x,
                                                       static_cast<int>(info.height) - y, kFuzzMaxPixels);
            if (!part.rgb || part.width != static_cast<int>(info.width) - x)
                __builtin_trap();
        } catch (const wxString&) {
        }
    }
    return 0;
}
