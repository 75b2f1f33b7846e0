// JpegEndReader tells a whole JPEG file from one that a killed write cut short,
// whatever its encoding, read in one piece or byte by byte.
#include "imaging/jpeg_decode.h"

#include "jpeg_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using jpegtest::Bytes;
using jpegtest::EncodeJpeg;
using jpegtest::EncodeOptions;

bool WholeInOnePiece(const Bytes& bytes)
{
    JpegEndReader reader;
    reader.Take(bytes.data(), bytes.size());
    return reader.Whole();
}

bool WholeByteByByte(const Bytes& bytes)
{
    JpegEndReader reader;
    for (unsigned char byte : bytes)
        reader.Take(&byte, 1);
    return reader.Whole();
}

// `jpeg` with an APP1 segment after its start holding a whole small JPEG, as
// a camera's Exif block holds its thumbnail (with an end marker of its own).
Bytes WithThumbnail(const Bytes& jpeg, const Bytes& thumbnail)
{
    const std::size_t length = thumbnail.size() + 2;
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                           static_cast<unsigned char>(length & 0xFF)});
    out.insert(out.end(), thumbnail.begin(), thumbnail.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST(JpegEndReader, EveryEncodingIsWholeAndEveryCutIsNot)
{
    const Bytes photo = jpegtest::PhotoLike(64, 48);
    Bytes grey(64 * 48);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<unsigned char>(i * 7);
    Bytes cmyk(64 * 48 * 4);
    for (std::size_t i = 0; i < cmyk.size(); ++i)
        cmyk[i] = static_cast<unsigned char>(i * 13);
    EncodeOptions progressive;
    progressive.progressive = true;
    EncodeOptions restarts;
    restarts.restartRows = 1;
    EncodeOptions full;
    full.hSamp = full.vSamp = 1;
    full.quality = 100;
    EncodeOptions greyOptions;
    greyOptions.colour = jpegtest::Colour::Grey;
    EncodeOptions cmykOptions;
    cmykOptions.colour = jpegtest::Colour::Cmyk;
    const Bytes baseline = EncodeJpeg(photo, 64, 48);
    Bytes trailing = baseline;
    trailing.insert(trailing.end(), {0x00, 0x12, 0xFF});
    struct Row {
        const char* what;
        Bytes jpeg;
    };
    const Row rows[] = {
        {"baseline 4:2:2", baseline},
        {"4:4:4 at quality 100", EncodeJpeg(photo, 64, 48, full)},
        {"progressive", EncodeJpeg(photo, 64, 48, progressive)},
        {"restart markers", EncodeJpeg(photo, 64, 48, restarts)},
        {"grey", EncodeJpeg(grey, 64, 48, greyOptions)},
        {"CMYK", EncodeJpeg(cmyk, 64, 48, cmykOptions)},
        {"a thumbnail in APP1", WithThumbnail(baseline, EncodeJpeg(photo, 16, 12))},
        {"bytes after the end", trailing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_GT(row.jpeg.size(), 100u);
        EXPECT_TRUE(WholeInOnePiece(row.jpeg));
        EXPECT_TRUE(WholeByteByByte(row.jpeg));
        const std::size_t end = row.jpeg.size() - (row.jpeg == trailing ? 3 : 0);
        int cutsSeenWhole = 0;
        int zeroTailsSeenWhole = 0;
        for (std::size_t cut = 0; cut < end; ++cut) {
            const Bytes prefix(row.jpeg.begin(), row.jpeg.begin() + std::ptrdiff_t(cut));
            cutsSeenWhole += WholeInOnePiece(prefix);
            // A power cut may leave the file at its full length with zeros
            // where its last bytes never reached the disk.
            Bytes zeros = prefix;
            zeros.resize(row.jpeg.size(), 0);
            zeroTailsSeenWhole += WholeInOnePiece(zeros);
        }
        EXPECT_EQ(cutsSeenWhole, 0);
        EXPECT_EQ(zeroTailsSeenWhole, 0);
    }
}

TEST(JpegEndReader, WhatIsNoPictureIsNeverWhole)
{
    const std::string texts[] = {
        std::string(),
        "not a JPEG at all",
        std::string("\x89PNG\r\n\x1a\n", 8),
        // Start and end with no frame between them.
        std::string("\xFF\xD8\xFF\xD9", 4),
        // A frame of no width, and one without a scan.
        std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x10\x00\x00\x01\x01\x11\x00\xFF\xD9", 17),
        std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00\xFF\xD9", 17),
        // A segment length below its own two bytes.
        std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),
    };
    for (const std::string& text : texts) {
        const Bytes bytes(text.begin(), text.end());
        EXPECT_FALSE(WholeInOnePiece(bytes)) << text;
        EXPECT_FALSE(WholeByteByByte(bytes)) << text;
    }
}

}  // namespace
