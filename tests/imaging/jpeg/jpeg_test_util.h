// Pictures and JPEG files made in code for the decoding tests, the fuzzer's
// seed corpus and the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Histogram;

namespace jpegtest {

using Bytes = std::vector<unsigned char>;

enum class Colour { Rgb, Grey, Cmyk };

struct EncodeOptions
{
    int quality = 90;
    int hSamp = 2; // luma sampling factors: 2x1 is 4:2:2, 2x2 is 4:2:0, 1x1 is 4:4:4
    int vSamp = 1;
    bool progressive = false;
    int restartRows = 0;
    Colour colour = Colour::Rgb;
};

// pixels holds 3 (RGB), 1 (grey) or 4 (CMYK) bytes per pixel.
Bytes EncodeJpeg(const Bytes& pixels, int w, int h, const EncodeOptions& options = {});

// RGB buffers.
Bytes Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b);
// Smooth colour ramps with fine texture, like a photograph; the same every run.
Bytes PhotoLike(int w, int h, std::uint32_t seed = 1);

// A little-endian TIFF with IFD0 entries (tag, value) in the given order,
// followed by the payload; a value of kPayload is replaced by the payload's offset.
constexpr std::uint32_t kPayload = 0xFFFFFFFFu;
Bytes LittleEndianTiff(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& entries,
                       const Bytes& payload);

// The file cut `back` bytes before its picture's scan begins (the last start
// of scan): a JPEG damaged before any row, which no decoder shows.
Bytes CutBeforeScan(const Bytes& jpeg, std::size_t back = 0);

// Whether two histograms hold the same counts, bin for bin.
bool SameCounts(const Histogram& a, const Histogram& b);

} // namespace jpegtest
