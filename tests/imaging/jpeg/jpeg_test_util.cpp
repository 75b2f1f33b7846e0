/*
 * Builds test inputs in memory. EncodeJpeg runs libjpeg's compressor into a memory buffer and
 * copies the result out; Solid and PhotoLike make RGB sources for it. LittleEndianTiff wraps a
 * payload such as a JPEG in a minimal TIFF, and CutBeforeScan truncates an encoded file.
 * SameCounts compares two Histogram objects for the tests, and no function keeps state between
 * calls.
 */
#include "jpeg_test_util.h"

#include "imaging/histogram.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace jpegtest {

Bytes EncodeJpeg(const Bytes& pixels, int w, int h, const EncodeOptions& options)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager is attached before jpeg_create_compress; with the standard manager a fatal
    // libjpeg error exits the process instead of returning.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates and grows out itself, so it is copied into result and released with
    // std::free only after jpeg_destroy_compress.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);

    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    int components = 3;
    switch (options.colour) {
    case Colour::Rgb:
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        break;
    case Colour::Grey:
        components = 1;
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case Colour::Cmyk:
        components = 4;
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        break;
    }
    // jpeg_set_defaults reads in_color_space and resets comp_info, so the colour space must be set
    // before it and the sampling factors after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    // Only the first component's factors change, against the chroma components' 1x1, so 2x1 gives
    // 4:2:2; grey and CMYK keep the defaults.
    if (options.colour == Colour::Rgb) {
        cinfo.comp_info[0].h_samp_factor = options.hSamp;
        cinfo.comp_info[0].v_samp_factor = options.vSamp;
    }
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    // Zero writes no restart markers; n puts one every n MCU rows.
    cinfo.restart_in_rows = options.restartRows;

    jpeg_start_compress(&cinfo, TRUE);
    // pixels must hold at least w*h*components bytes, e.g. 96*64*3 = 18432 for the RGB seeds.
    const std::size_t stride = static_cast<std::size_t>(w) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them.
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes result(out, out + outSize);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return result;
}

Bytes Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    Bytes rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    return rgb;
}

Bytes PhotoLike(int w, int h, std::uint32_t seed)
{
    Bytes rgb(static_cast<std::size_t>(w) * h * 3);
    // The state follows a linear congruential sequence from seed, so the same seed gives the same
    // picture on every run.
    std::uint32_t state = seed * 2654435761u + 1;
    std::size_t i = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give noise from -8 to 7.
            const int noise = static_cast<int>((state >> 24) & 15) - 8;
            const double u = static_cast<double>(x) / w;
            const double v = static_cast<double>(y) / h;
            const double wave = 40 * std::sin(u * 31 + v * 7) * std::cos(v * 23);
            const int r = static_cast<int>(70 + 120 * u + wave) + noise;
            const int g = static_cast<int>(60 + 140 * v - wave / 2) + noise;
            const int b = static_cast<int>(150 - 90 * u * v + wave / 3) + noise;
            // Each channel is clamped to 0..255 before narrowing, so the wave and noise cannot
            // wrap around.
            rgb[i++] = static_cast<unsigned char>(r < 0 ? 0 : r > 255 ? 255 : r);
            rgb[i++] = static_cast<unsigned char>(g < 0 ? 0 : g > 255 ? 255 : g);
            rgb[i++] = static_cast<unsigned char>(b < 0 ? 0 : b > 255 ? 255 : b);
        }
    }
    return rgb;
}

Bytes LittleEndianTiff(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& entries,
                       const Bytes& payload)
{
    auto put16 = [](Bytes& b, std::uint32_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto put32 = [&](Bytes& b, std::uint32_t v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    // The payload follows the 8-byte header, the 2-byte entry count, 12 bytes per entry and the
    // 4-byte next-IFD offset: 3 entries put it at 8 + 2 + 36 + 4 = 50.
    const std::uint32_t payloadOffset =
        static_cast<std::uint32_t>(8 + 2 + 12 * entries.size() + 4);
    // "II" marks little-endian order and '*' is 42, the TIFF magic number; the 8 written next is
    // IFD0's offset, right after this header.
    Bytes tiff = {'I', 'I', '*', 0};
    put32(tiff, 8);
    put16(tiff, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [tag, value] : entries) {
        put16(tiff, tag);
        // Every entry is type LONG with count 1, so its value sits in the entry itself.
        put16(tiff, 4); // LONG
        put32(tiff, 1);
        put32(tiff, value == kPayload ? payloadOffset : value);
    }
    put32(tiff, 0); // no next IFD
    tiff.insert(tiff.end(), payload.begin(), payload.end());
    return tiff;
}

bool SameCounts(const Histogram& a, const Histogram& b)
{
    // Only the pixel count and the four bin arrays are compared; maxima and the normalised flag
    // are not.
    return a.m_pixelCount == b.m_pixelCount
           && std::memcmp(a.m_redBins, b.m_redBins, sizeof a.m_redBins) == 0
           && std::memcmp(a.m_greenBins, b.m_greenBins, sizeof a.m_greenBins) == 0
           && std::memcmp(a.m_blueBins, b.m_blueBins, sizeof a.m_blueBins) == 0
           && std::memcmp(a.m_allBins, b.m_allBins, sizeof a.m_allBins) == 0;
}

Bytes CutBeforeScan(const Bytes& jpeg, std::size_t back)
{
    // scan ends at the last FF DA pair; with none it stays 0 and the result is empty.
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            scan = i;
    // Example: a start of scan at offset 600 and back 2 keep 598 bytes; back at or past the scan
    // start gives an empty file.
    const std::size_t end = scan > back ? scan - back : 0;
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
}

} // namespace jpegtest
