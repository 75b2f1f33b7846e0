/*
 * Checks the JPEG decoding entry points against pictures built in memory by the jpegtest encoder.
 * The areas covered are fitting to a box through libjpeg's scaled decode plus a resample, rotation
 * and mirroring, guide overlays, greying and sharpening, and histogram counting. Further tests
 * cover pixel bounds, JPEG strips inside little-endian TIFFs, cut and malformed input, full-size
 * decoding into reused buffers, region decoding, and file loading that reports an outcome. Most
 * tests encode a solid or photo-like RGB buffer, decode it, and check the size, a few sampled
 * pixels within a tolerance, or the text of the thrown wxString. File tests write into a temporary
 * folder that SetUp makes and TearDown removes.
 */
#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"

#include "jpeg_test_util.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>

namespace {

using jpegtest::Bytes;
using jpegtest::SameCounts;
using jpegtest::EncodeJpeg;
using jpegtest::EncodeOptions;

// jpeg_to_bitmap with the arguments most tests leave alone.
wxImage Decode(const Bytes& data, int maxW, int maxH, Histogram* histogram = nullptr,
               int rotation = 0, int upscale = 0)
{
    // After the box, the other tests pass arguments in this order: greying flag, sharpening
    // amount, mirroring, guide flags, then upscale, with an optional pixel bound last. Here those
    // become false, 0, false, 0 and the given upscale, and the bound keeps its default.
    return jpeg_to_bitmap(data.data(), static_cast<unsigned long>(data.size()), histogram,
                          rotation, maxW, maxH, false, 0, false, 0, upscale);
}

// The message a decode throws, or "" when it throws nothing.
std::string ThrownMessage(const Bytes& data)
{
    // Only a thrown wxString is caught here; any other exception type leaves this function and
    // reaches gtest in the calling test.
    try {
        Decode(data, 500, 500);
    } catch (const wxString& message) {
        return message.ToStdString();
    }
    return "";
}

// Compares one RGB pixel channel by channel. The bytes promote to int before subtraction, so a
// difference can be negative before std::abs. With tolerance 3, p = (252, 2, 0) passes against
// (255, 0, 0), while (251, 0, 0) fails.
bool Near(const unsigned char* p, int r, int g, int b, int tolerance = 3)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance
           && std::abs(p[2] - b) <= tolerance;
}

// Left half red, right half blue.
Bytes RedBlue(int w, int h)
{
    // Solid gives three bytes per pixel, row after row. Only columns from w / 2 onward are
    // rewritten, so for w = 600, columns 300 to 599 become blue and 0 to 299 stay red. An odd
    // width puts the extra column in the blue half.
    Bytes rgb = jpegtest::Solid(w, h, 255, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            // Green is already 0 from the red fill, so clearing red and setting blue is enough.
            p[0] = 0;
            p[2] = 255;
        }
    return rgb;
}

TEST(JpegToBitmap, TooShortOrBigEndianTiffGivesNoImage)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(64, 48, 9, 9, 9), 64, 48);
    // A 200-byte buffer starting 'M', 'M', 0, '*' carries the big-endian TIFF signature.
    Bytes bigEndian(200, 0);
    bigEndian[0] = 'M';
    bigEndian[1] = 'M';
    bigEndian[3] = '*';
    const Bytes first99(jpeg.begin(), jpeg.begin() + 99);

    // Input this short is refused with an empty image rather than a thrown message.
    EXPECT_FALSE(Decode(first99, 100, 100).IsOk());
    EXPECT_FALSE(Decode(Bytes(), 100, 100).IsOk());
    // A null pointer with a non-zero length also gives an empty image instead of a throw.
    EXPECT_FALSE(jpeg_to_bitmap(nullptr, 1000, nullptr, 0, 100, 100, false, 0, false, 0, 0).IsOk());
    EXPECT_FALSE(Decode(bigEndian, 100, 100).IsOk());
    // The inner decoder refuses the big-endian TIFF the same way, without throwing.
    EXPECT_FALSE(jpeg_to_bitmap_impl(bigEndian.data(), 200, nullptr, 0, 100, 100, false, 0,
                                     false, 0, 0).IsOk());
    // The whole stream does decode in the same box, so the failures above come from the input
    // alone.
    EXPECT_TRUE(Decode(jpeg, 100, 100).IsOk());
}

TEST(JpegToBitmap, CameraImageIntoThePaneDecodesAtAQuarter)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(6000, 4000, 40, 90, 160), 6000, 4000);

    // A quarter of 6000 x 4000 is 1500 x 1000, which is at least the 1000 x 700 box in both
    // directions; an eighth, 750 x 500, would not be. jpeg_decode_rgb stops at that scaled size
    // without resampling.
    const JpegPixels decoded = jpeg_decode_rgb(jpeg.data(), jpeg.size(), 1000, 700);
    EXPECT_EQ(decoded.width, 1500);
    EXPECT_EQ(decoded.height, 1000);

    Histogram histogram;
    // The bitmap path then resamples to fit. The factor is min(1000 / 1500, 700 / 1000) = 2/3,
    // giving 1000 x 666 with the fractional row dropped.
    const wxImage image = Decode(jpeg, 1000, 700, &histogram);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 1000);
    EXPECT_EQ(image.GetHeight(), 666);
    // The histogram counts the pixels of the fitted image, 666000 of them, not those of the 1500 x
    // 1000 decode.
    EXPECT_EQ(histogram.m_pixelCount, 1000 * 666);
    // The centre pixel (500, 333), at three bytes per pixel.
    EXPECT_TRUE(Near(image.GetData() + (333 * 1000 + 500) * 3, 40, 90, 160));
}

TEST(JpegToBitmap, SmallImageIsNotEnlargedUnlessAsked)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(640, 480), 640, 480);

    Histogram histogram;
    const wxImage kept = Decode(jpeg, 1000, 1000, &histogram);
    // Without upscale the picture keeps its own size even though the box is larger.
    EXPECT_EQ(kept.GetSize(), wxSize(640, 480));
    EXPECT_EQ(histogram.m_pixelCount, 640 * 480);

    // upscale = 1 scales by 1000 / 640 = 1.5625, so 480 becomes 750. The same Histogram is passed
    // again and ends with the enlarged image's count alone. jpeg_to_bitmap therefore starts the
    // counts afresh, unlike jpeg_decode_rgb_into, which adds to them.
    const wxImage enlarged = Decode(jpeg, 1000, 1000, &histogram, 0, 1);
    EXPECT_EQ(enlarged.GetSize(), wxSize(1000, 750));
    EXPECT_EQ(histogram.m_pixelCount, 1000 * 750);
}

TEST(JpegToBitmap, RotationFitsTheTurnedBoxAndTurns)
{
    // Quality 95 with one-by-one sampling for every component.
    const Bytes jpeg = EncodeJpeg(RedBlue(600, 400), 600, 400, EncodeOptions{95, 1, 1});
    struct Row
    {
        int rotation;
        bool mirror;
        wxSize size;
        wxPoint redAt, blueAt;
    };
    // Each row gives a rotation, a mirror flag, the expected size in the 300 x 200 box, and where
    // a red and a blue pixel must land. Turned by 90 or 270, the picture is 400 x 600, so height
    // limits it: 200 high and 200 * 400 / 600 = 133 wide. A turn of 180 or mirroring swaps left
    // and right, and 45 is treated like 0.
    const Row rows[] = {
        {90, false, wxSize(133, 200), wxPoint(66, 20), wxPoint(66, 180)},   // left side on top
        {270, false, wxSize(133, 200), wxPoint(66, 180), wxPoint(66, 20)},  // left side below
        {180, false, wxSize(300, 200), wxPoint(280, 100), wxPoint(20, 100)},
        {0, false, wxSize(300, 200), wxPoint(20, 100), wxPoint(280, 100)},
        {0, true, wxSize(300, 200), wxPoint(280, 100), wxPoint(20, 100)},
        {90, true, wxSize(133, 200), wxPoint(66, 20), wxPoint(66, 180)},
        {45, false, wxSize(300, 200), wxPoint(20, 100), wxPoint(280, 100)},
    };
    for (const Row& r : rows) {
        // Calls jpeg_to_bitmap directly so the mirror flag reaches the ninth argument.
        const wxImage image = jpeg_to_bitmap(jpeg.data(), jpeg.size(), nullptr, r.rotation, 300,
                                             200, false, 0, r.mirror, 0, 0);
        ASSERT_TRUE(image.IsOk()) << r.rotation;
        EXPECT_EQ(image.GetSize(), r.size) << r.rotation << " mirror " << r.mirror;
        const int w = image.GetWidth();
        const unsigned char* px = image.GetData();
        // The sampled points lie at least 20 pixels from the image edges and from the red-blue
        // border, and a tolerance of 8 allows for compression there.
        EXPECT_TRUE(Near(px + (r.redAt.y * w + r.redAt.x) * 3, 255, 0, 0, 8))
            << r.rotation << " mirror " << r.mirror;
        EXPECT_TRUE(Near(px + (r.blueAt.y * w + r.blueAt.x) * 3, 0, 0, 255, 8))
            << r.rotation << " mirror " << r.mirror;
    }
}

TEST(JpegToBitmap, MovieGuideIsPartOfThePixelsAndTheHistogram)
{
    // Uniform grey 200 at 1920 x 1280, decoded at its own size, so guide rows and columns map one
    // to one onto picture rows and columns.
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(1920, 1280, 200, 200, 200), 1920, 1280);
    Histogram histogram;
    // Guide flag 0x00000001 halves the top and bottom 100 rows, as the checks below require. Rows
    // 0 to 99 and 1180 to 1279 must read 100, while rows 100 to 1179 keep 200.
    const wxImage image = jpeg_to_bitmap(jpeg.data(), jpeg.size(), &histogram, 0, 1920, 1280,
                                         false, 0, false, 0x00000001, 0);
    ASSERT_EQ(image.GetSize(), wxSize(1920, 1280));
    const unsigned char* px = image.GetData();
    for (int y : {0, 99, 1180, 1279})
        EXPECT_TRUE(Near(px + (y * 1920 + 900) * 3, 100, 100, 100, 1)) << y;
    for (int y : {100, 640, 1179})
        EXPECT_TRUE(Near(px + (y * 1920 + 900) * 3, 200, 200, 200, 1)) << y;
    // The darkened pixels are counted too: 2 bands x 100 rows x 1920 columns must fall in red bins
    // 90 to 109, around the halved value 100.
    int dark = 0;
    for (int v = 90; v < 110; ++v)
        dark += histogram.m_redBins[v];
    EXPECT_EQ(dark, 2 * 100 * 1920);

    // Flag 0x00020000 darkens side columns instead of rows.
    const wxImage pillars = jpeg_to_bitmap(jpeg.data(), jpeg.size(), nullptr, 0, 1920, 1280,
                                           false, 0, false, 0x00020000, 0);
    // 1920 - 1280 * 640 / 480 = 214 columns, 107 on each side.
    const unsigned char* pp = pillars.GetData();
    // Column 106 is the last darkened one on the left and 107 the first plain one. On the right,
    // 1812 is the last plain column and 1813 the first darkened one, leaving 107 columns up to
    // 1919.
    EXPECT_TRUE(Near(pp + (640 * 1920 + 106) * 3, 100, 100, 100, 1));
    EXPECT_TRUE(Near(pp + (640 * 1920 + 107) * 3, 200, 200, 200, 1));
    EXPECT_TRUE(Near(pp + (640 * 1920 + 1812) * 3, 200, 200, 200, 1));
    EXPECT_TRUE(Near(pp + (640 * 1920 + 1813) * 3, 100, 100, 100, 1));
}

TEST(JpegToBitmap, HistogramIsTakenBeforeSharpeningAndGrey)
{
    // The 160 x 100 box halves the 320 x 200 picture. The first decode is plain; the second has
    // greying on and sharpening 60.
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(320, 200), 320, 200);
    Histogram plain, treated;
    const wxImage a = jpeg_to_bitmap(jpeg.data(), jpeg.size(), &plain, 0, 160, 100, false, 0,
                                     false, 0, 0);
    const wxImage b = jpeg_to_bitmap(jpeg.data(), jpeg.size(), &treated, 0, 160, 100, true, 60,
                                     false, 0, 0);
    // Equal bins show the histogram is taken from the colour pixels before sharpening and greying
    // change them.
    EXPECT_EQ(std::memcmp(plain.m_redBins, treated.m_redBins, sizeof plain.m_redBins), 0);
    EXPECT_EQ(std::memcmp(plain.m_allBins, treated.m_allBins, sizeof plain.m_allBins), 0);
    // The images themselves must still differ.
    EXPECT_NE(std::memcmp(a.GetData(), b.GetData(), 160 * 100 * 3), 0);
    const unsigned char* p = b.GetData();
    // Every pixel of the treated image has equal channels.
    for (int i = 0; i < 160 * 100; ++i, p += 3)
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << i;
}

// Counting while decoding (on the decoding thread for small pictures, beside it
// for large ones) gives what Histogram::Set gives for every decoded pixel, added
// to the counts already there, into a buffer kept from picture to picture.
TEST(JpegDecodeRgbInto, HistogramCountedWhileDecodingIsSetForEveryPixel)
{
    struct Row
    {
        int w, h;
    };
    const Row rows[] = {{640, 480}, {2000, 1200}, {333, 17}, {2400, 1000}};
    // One JpegPixels is kept across all rows, so each picture decodes into whatever buffer the
    // previous, differently sized one left.
    JpegPixels kept;
    for (const Row& r : rows) {
        const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(r.w, r.h, 7), r.w, r.h);
        Histogram counted;
        // One pixel counted beforehand checks that decoding adds to the counts rather than
        // replacing them.
        counted.Set(10, 20, 30);
        // The box equals the picture's size, so the decode is whole and the pixels are counted.
        jpeg_decode_rgb_into(jpeg.data(), jpeg.size(), r.w, r.h, kept, &counted);
        ASSERT_EQ(kept.width, r.w);
        ASSERT_EQ(kept.height, r.h);
        // The expected histogram starts from the same pixel and gets Set for every output pixel;
        // SameCounts then compares the two.
        Histogram expected;
        expected.Set(10, 20, 30);
        const unsigned char* p = kept.rgb.get();
        for (int i = 0; i < r.w * r.h; ++i, p += 3)
            expected.Set(p[0], p[1], p[2]);
        EXPECT_TRUE(SameCounts(counted, expected)) << r.w << "x" << r.h;
    }
}

// A picture that breaks off mid-way, or one that is shrunk for its box, leaves
// the histogram as it was.
TEST(JpegDecodeRgbInto, HistogramIsLeftAloneUnlessThePictureIsDecodedWhole)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(2400, 1000, 3), 2400, 1000);
    // Three quarters of the bytes, which ends somewhere in the scan data.
    const Bytes cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 3 / 4);
    JpegPixels pixels;
    Histogram histogram;
    histogram.Set(1, 2, 3);
    // Without a cut-short pointer the cut throws, and the one pre-set pixel is all the histogram
    // still holds.
    EXPECT_THROW(jpeg_decode_rgb_into(cut.data(), cut.size(), 2400, 1000, pixels, &histogram),
                 wxString);
    EXPECT_EQ(histogram.m_pixelCount, 1);
    EXPECT_EQ(histogram.m_redBins[1], 1);

    // Decoded at full size for a 2000 x 1000 box, then left to a resample.
    jpeg_decode_rgb_into(jpeg.data(), jpeg.size(), 2000, 1000, pixels, &histogram);
    // The 2000-wide box is under 2400 but above half of it, 1200, so the decode stays at full
    // size. It is not the final size, so nothing is counted.
    EXPECT_EQ(pixels.width, 2400);
    EXPECT_EQ(histogram.m_pixelCount, 1);
}

// Data that ends in the picture's scan: asked for, the rows that are there are
// decoded and the rest filled; a cut in the header still gives nothing.
TEST(JpegDecodeRgbInto, PictureCutShortGivesTheRowsThatAreThere)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(640, 480, 5), 640, 480);
    JpegPixels whole;
    // The whole decode is the reference for the rows that survive a cut.
    jpeg_decode_rgb_into(jpeg.data(), jpeg.size(), 640, 480, whole);
    // Each row gives a cut length and whether the cut-short path can still return pixels for it.
    const struct {
        const char* name;
        std::size_t length;
        bool decodes;
    } rows[] = {
        {"cut in the scan", jpeg.size() * 3 / 4, true},
        {"cut in the header", 120, false},
    };
    for (const auto& row : rows) {
        const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(row.length));
        JpegPixels pixels;
        // Without the cutShort pointer, both cuts throw.
        EXPECT_THROW(jpeg_decode_rgb_into(cut.data(), cut.size(), 640, 480, pixels), wxString) << row.name;
        wxString cutShort = "stale";
        if (!row.decodes) {
            // With the pointer, a cut in the header still throws.
            EXPECT_THROW(jpeg_decode_rgb_into(cut.data(), cut.size(), 640, 480, pixels, nullptr, kJpegMaxPixels,
                                              nullptr, &cutShort),
                         wxString)
                << row.name;
            continue;
        }
        // Passing &cutShort turns a cut in the scan into a full-size result plus libjpeg's message
        // in cutShort, instead of a throw.
        jpeg_decode_rgb_into(cut.data(), cut.size(), 640, 480, pixels, nullptr, kJpegMaxPixels, nullptr, &cutShort);
        EXPECT_EQ(cutShort, "Premature end of JPEG file") << row.name;
        ASSERT_EQ(pixels.width, 640);
        ASSERT_EQ(pixels.height, 480);
        // The first tenth of the rows is the picture's own.
        EXPECT_EQ(std::memcmp(pixels.rgb.get(), whole.rgb.get(), 640 * 48 * 3), 0) << row.name;
    }
    // The text starts as "stale", so the check shows that a whole decode writes the empty string
    // rather than leaving the text as it was.
    wxString cutShort = "stale";
    JpegPixels pixels;
    jpeg_decode_rgb_into(jpeg.data(), jpeg.size(), 640, 480, pixels, nullptr, kJpegMaxPixels, nullptr, &cutShort);
    EXPECT_EQ(cutShort, "") << "a whole picture";
}

TEST(JpegToBitmap, SharpeningOutsideOneToHundredChangesNothing)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(320, 200), 320, 200);
    // The box is 160 x 100 with greying off; only the sharpening amount varies.
    auto decode = [&](int amount) {
        return jpeg_to_bitmap(jpeg.data(), jpeg.size(), nullptr, 0, 160, 100, false, amount,
                              false, 0, 0);
    };
    const wxImage plain = decode(0);
    // The amounts 101, -1 and 1000 all give the same bytes as 0.
    for (int amount : {101, -1, 1000}) {
        const wxImage other = decode(amount);
        EXPECT_EQ(std::memcmp(plain.GetData(), other.GetData(), 160 * 100 * 3), 0) << amount;
    }
    // The amount 100, the top of the range, does change the pixels.
    EXPECT_NE(std::memcmp(plain.GetData(), decode(100).GetData(), 160 * 100 * 3), 0);
}

TEST(JpegToBitmap, BoxWithoutAreaGivesNoImage)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(64, 48, 1, 2, 3), 64, 48);
    // Each box has a zero or negative width or height, on either side.
    const int boxes[][2] = {{0, 100}, {100, 0}, {-5, 100}, {100, -1}, {0, 0}};
    for (const auto& box : boxes) {
        wxImage image;
        // A box without area gives an empty image, not a throw.
        EXPECT_NO_THROW(image = Decode(jpeg, box[0], box[1])) << box[0] << "x" << box[1];
        EXPECT_FALSE(image.IsOk()) << box[0] << "x" << box[1];
    }
}

TEST(JpegToBitmap, LongThinPictureKeepsAtLeastOnePixel)
{
    // In a 50 x 50 box, 1000 x 8 scales by 50 / 1000, which makes the height 0.4; it is kept at
    // one row. The tall picture likewise keeps one column.
    const Bytes wide = EncodeJpeg(jpegtest::Solid(1000, 8, 50, 60, 70), 1000, 8);
    EXPECT_EQ(Decode(wide, 50, 50).GetSize(), wxSize(50, 1));
    const Bytes tall = EncodeJpeg(jpegtest::Solid(8, 1000, 50, 60, 70), 8, 1000);
    EXPECT_EQ(Decode(tall, 50, 50).GetSize(), wxSize(1, 50));
}

TEST(JpegToBitmap, EncodingsDecodeToTheirColours)
{
    struct Row
    {
        const char* name;
        EncodeOptions options;
        int r, g, b; // the picture's colour
    };
    // The EncodeOptions fields in order are quality, horizontal and vertical sampling,
    // progressive, restart interval and colour.
    const Row rows[] = {
        {"4:2:2", EncodeOptions{92, 2, 1}, 30, 140, 220},
        {"4:2:0", EncodeOptions{80, 2, 2}, 30, 140, 220},
        {"4:4:4", EncodeOptions{100, 1, 1}, 30, 140, 220},
        {"progressive", EncodeOptions{90, 2, 1, true}, 30, 140, 220},
        {"restart markers", EncodeOptions{90, 2, 1, false, 1}, 30, 140, 220},
        {"grey", EncodeOptions{90, 1, 1, false, 0, jpegtest::Colour::Grey}, 120, 120, 120},
    };
    for (const Row& r : rows) {
        const bool grey = r.options.colour == jpegtest::Colour::Grey;
        // The grey source has one byte per pixel, the colour source three.
        const Bytes pixels = grey ? Bytes(400 * 300, 120) : jpegtest::Solid(400, 300, r.r, r.g, r.b);
        const Bytes jpeg = EncodeJpeg(pixels, 400, 300, r.options);
        // A 400 box decodes at full size, 400 x 300. A 100 box gives a quarter, 100 x 75, and the
        // width must equal the box either way.
        for (int box : {400, 100}) { // full size, and 1/4 scale
            const wxImage image = Decode(jpeg, box, box);
            ASSERT_TRUE(image.IsOk()) << r.name;
            EXPECT_EQ(image.GetWidth(), box) << r.name;
            // Pixel (20, 20) is checked within the default tolerance of 3.
            EXPECT_TRUE(Near(image.GetData() + (image.GetWidth() * 20 + 20) * 3, r.r, r.g, r.b))
                << r.name << " box " << box;
        }
    }
}

// Bytes of a small valid JPEG with its frame header claiming width x height.
Bytes WithClaimedSize(Bytes jpeg, int width, int height)
{
    // The bound keeps i + 8 inside the buffer, so all four writes below land in range.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // 0xFF 0xC0 and 0xFF 0xC2 are the baseline and progressive start-of-frame markers; only
        // the first match is rewritten.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Frame header layout: two marker bytes, a two-byte length, one precision byte, then
            // height and width as big-endian 16-bit values at i + 5 and i + 7.
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            return jpeg;
        }
    }
    // Without a frame header, the copy comes back unchanged and a non-fatal failure is recorded.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(JpegToBitmap, DecodingErrorsAreThrownAsLibjpegsText)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(300, 200), 300, 200);
    // The CMYK source has four bytes per pixel.
    const Bytes cmyk = EncodeJpeg(Bytes(64 * 48 * 4, 30), 64, 48,
                                  EncodeOptions{90, 1, 1, false, 0, jpegtest::Colour::Cmyk});
    // The "Not a JPEG" message quotes the first two bytes, here both 0x55.
    Bytes notJpeg(300, 0x55);
    // Dropping the last two bytes removes the end-of-image marker.
    Bytes noEnd(jpeg.begin(), jpeg.end() - 2);

    struct Row
    {
        const char* name;
        Bytes data;
        std::string message;
    };
    // The messages are libjpeg's own, except the size bound's, which names the declared size.
    // Declaring 60000 x 60000 is 3.6 billion pixels, and a width of 0 hits libjpeg's empty-image
    // check.
    const Row rows[] = {
        {"truncated", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
         "Premature end of JPEG file"},
        {"no end marker", noEnd, "Premature end of JPEG file"},
        {"not a JPEG", notJpeg, "Not a JPEG file: starts with 0x55 0x55"},
        {"CMYK", cmyk, "Unsupported color conversion request"},
        {"absurd size", WithClaimedSize(jpeg, 60000, 60000),
         "it declares 60000 x 60000 pixels, more than 120 million"},
        {"empty size", WithClaimedSize(jpeg, 0, 200), "Empty JPEG image (DNL not supported)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ThrownMessage(r.data), r.message) << r.name;
}

// A header that declares too many pixels is thrown as its own fault, with
// the size, the bound and the one wording, by every decoder.
TEST(JpegToBitmap, TooManyPixelsIsThrownWithTheSizeAndTheBound)
{
    // 60000 x 50000 is 3 billion pixels, above both the default bound and 100 million.
    const Bytes jpeg = WithClaimedSize(EncodeJpeg(jpegtest::PhotoLike(300, 200), 300, 200), 60000, 50000);
    const auto data = jpeg.data();
    const unsigned long size = static_cast<unsigned long>(jpeg.size());
    struct Row {
        const char* name;
        std::function<void()> decode;
        // The bound the thrown JpegTooLarge must report for this row.
        std::uint64_t limit;
    };
    FullSizePixels kept;
    // kept outlives the lambdas that capture it by reference. jpeg_full_size_into takes its own
    // bound, 100000000 here, and must report that one.
    const Row rows[] = {
        {"to a bitmap", [&] { jpeg_to_bitmap(data, size, nullptr, 0, 300, 200, false, 0, false, 0, 0); },
         kJpegMaxPixels},
        {"rgb", [&] { jpeg_decode_rgb(data, size, 300, 200); }, kJpegMaxPixels},
        {"full size, a bound of its own", [&] { jpeg_full_size_into(data, size, 0, 100000000, kept); }, 100000000},
        {"a region", [&] { jpeg_decode_region(data, size, 0, 0, 10, 10); }, kJpegMaxPixels},
    };
    for (const Row& row : rows) {
        // JpegTooLarge is caught ahead of catch (...), which would otherwise count it as another
        // fault.
        try {
            row.decode();
            ADD_FAILURE() << row.name << ": nothing thrown";
        } catch (const JpegTooLarge& tooLarge) {
            EXPECT_EQ(tooLarge.width, 60000u) << row.name;
            EXPECT_EQ(tooLarge.height, 50000u) << row.name;
            EXPECT_EQ(tooLarge.limit, row.limit) << row.name;
            // Its text, read as a wxString, must equal what JpegTooLargeReason builds from the
            // same size and bound.
            EXPECT_EQ(static_cast<const wxString&>(tooLarge), JpegTooLargeReason(60000, 50000, row.limit))
                << row.name;
        } catch (...) {
            ADD_FAILURE() << row.name << ": another fault thrown";
        }
    }
    // Without a limit, JpegTooLargeReason uses the default bound, worded as 120 million; with a
    // limit, it prints the number as given.
    EXPECT_EQ(JpegTooLargeReason(60000, 50000), "it declares 60000 x 50000 pixels, more than 120 million");
    EXPECT_EQ(JpegTooLargeReason(300, 200, 59999), "it declares 300 x 200 pixels, more than 59999");
}

TEST(JpegToBitmap, PixelBoundIsApplied)
{
    // 300 x 200 is 60000 pixels.
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(300, 200, 1, 2, 3), 300, 200);
    // The twelfth argument is the pixel bound, and a picture exactly at the bound decodes.
    EXPECT_TRUE(jpeg_to_bitmap(jpeg.data(), jpeg.size(), nullptr, 0, 300, 200, false, 0, false,
                               0, 0, 60000).IsOk());
    // One below the size, 59999, throws.
    EXPECT_THROW(jpeg_to_bitmap(jpeg.data(), jpeg.size(), nullptr, 0, 300, 200, false, 0, false,
                                0, 0, 59999),
                 wxString);
    // An enlargement beyond the bound is refused as well.
    EXPECT_THROW(jpeg_to_bitmap(jpeg.data(), jpeg.size(), nullptr, 0, 3000, 2000, false, 0,
                                false, 0, 1, 60000),
                 wxString);
}

// A CR2-like file: IFD0 names the JPEG strip.
struct TiffRow
{
    const char* name;
    // Tag and value pairs, written into IFD0 in this order by LittleEndianTiff. Going by the row
    // names below, 0x0111 holds the strip offset and 0x0117 its byte count.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> entries;
    // Whether both the bitmap decode and the full-size decode should give an image.
    bool decodes;
};

TEST(JpegToBitmap, JpegInsideALittleEndianTiff)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(320, 240, 200, 30, 30), 320, 240);
    const std::uint32_t size = static_cast<std::uint32_t>(jpeg.size());
    using jpegtest::kPayload;
    // A layout decodes only when the offset comes before the count, both are present, the offset
    // is non-zero and inside the file, and the strip fits and holds the whole JPEG. Extra tags
    // between the two do no harm.
    const TiffRow rows[] = {
        {"strip", {{0x0100, 320}, {0x0111, kPayload}, {0x0117, size}}, true},
        {"extra tags between", {{0x0111, kPayload}, {0x0112, 1}, {0x0117, size}}, true},
        {"count before offset", {{0x0117, size}, {0x0111, kPayload}}, false},
        {"no count", {{0x0111, kPayload}}, false},
        {"zero offset", {{0x0111, 0}, {0x0117, size}}, false},
        {"strip past the end", {{0x0111, kPayload}, {0x0117, size + 1}}, false},
        {"offset past the end", {{0x0111, 0x7FFFFFF0}, {0x0117, size}}, false},
        {"broken strip", {{0x0111, kPayload}, {0x0117, size / 2}}, false},
    };
    for (const TiffRow& r : rows) {
        const Bytes tiff = jpegtest::LittleEndianTiff(r.entries, jpeg);
        wxImage image;
        // Inside a TIFF, every failure listed, a half strip included, gives an empty image rather
        // than a throw.
        EXPECT_NO_THROW(image = Decode(tiff, 160, 160)) << r.name;
        EXPECT_EQ(image.IsOk(), r.decodes) << r.name;
        if (r.decodes && image.IsOk()) {
            // The 160 x 160 box fits the 320 x 240 picture at half size, 160 x 120.
            EXPECT_EQ(image.GetSize(), wxSize(160, 120)) << r.name;
            EXPECT_TRUE(Near(image.GetData(), 200, 30, 30)) << r.name;
        }
        // The preview window's full-size decode reads the same strips.
        FullSizePixels kept;
        EXPECT_EQ(jpeg_full_size_into(tiff.data(), tiff.size(), 0, kJpegMaxPixels, kept).IsOk(), r.decodes)
            << r.name;
        // The decoder proper never reads a TIFF.
        EXPECT_FALSE(jpeg_to_bitmap_impl(tiff.data(), tiff.size(), nullptr, 0, 160, 160, false,
                                         0, false, 0, 0).IsOk()) << r.name;
    }
}

// The image preview window's decode: the whole picture, turned, into buffers
// kept from call to call, with the pixels the general decode gives.
TEST(JpegFullSizeInto, SamePixelsAsTheGeneralDecodeInKeptBuffers)
{
    const Bytes wide = EncodeJpeg(jpegtest::PhotoLike(300, 200), 300, 200);
    const Bytes small = EncodeJpeg(jpegtest::PhotoLike(40, 30), 40, 30);
    FullSizePixels kept;
    // The rotation 45 is included too; both paths must handle it the same way.
    for (int rotation : {0, 90, 180, 270, 45}) {
        // A 100000 x 100000 box without upscale keeps the picture at full size, so Decode gives
        // the reference for each rotation.
        const wxImage expected = Decode(wide, 100000, 100000, nullptr, rotation);
        // The same kept is passed every time.
        const wxImage image = jpeg_full_size_into(wide.data(), wide.size(), rotation, kJpegMaxPixels, kept);
        ASSERT_TRUE(image.IsOk()) << rotation;
        ASSERT_EQ(image.GetSize(), expected.GetSize()) << rotation;
        EXPECT_EQ(0, std::memcmp(image.GetData(), expected.GetData(),
                                 static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3))
            << rotation;
    }
    // The next picture, smaller, reuses the buffer the first one made.
    const unsigned char* buffer = kept.decoded.rgb.get();
    // The 40 x 30 picture needs less room than the 300 x 200 one, so kept.decoded's buffer is
    // reused.
    const wxImage next = jpeg_full_size_into(small.data(), small.size(), 0, kJpegMaxPixels, kept);
    ASSERT_TRUE(next.IsOk());
    EXPECT_EQ(next.GetSize(), wxSize(40, 30));
    EXPECT_EQ(kept.decoded.rgb.get(), buffer);
    // The returned image's data is kept's buffer itself, so a later call with the same kept
    // overwrites what an earlier returned image shows.
    EXPECT_EQ(next.GetData(), buffer);

    // What gives no image, and what throws, as in the general decode.
    EXPECT_FALSE(jpeg_full_size_into(wide.data(), 99, 0, kJpegMaxPixels, kept).IsOk());
    // Null data with a length gives an empty image.
    EXPECT_FALSE(jpeg_full_size_into(nullptr, 1000, 0, kJpegMaxPixels, kept).IsOk());
    // A 150-byte cut throws, while the 99-byte input above only gives an empty image.
    const Bytes cut(wide.begin(), wide.begin() + 150);
    EXPECT_THROW(jpeg_full_size_into(cut.data(), cut.size(), 0, kJpegMaxPixels, kept), wxString);
    // The bound 59999 is one below 300 x 200 = 60000.
    EXPECT_THROW(jpeg_full_size_into(wide.data(), wide.size(), 0, 59999, kept), wxString);
}

TEST(JpegToBitmap, DamagedTiffHeaderGivesNoImage)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::Solid(64, 48, 1, 2, 3), 64, 48);
    Bytes wrongMagic = jpegtest::LittleEndianTiff({{0x0111, jpegtest::kPayload},
                                                   {0x0117, static_cast<std::uint32_t>(jpeg.size())}},
                                                  jpeg);
    // 43 replaces the '*' of the TIFF signature.
    wrongMagic[2] = 43;
    // byte 2 is no longer '*': plain JPEG decoding, which throws for non-JPEG data.
    EXPECT_THROW(Decode(wrongMagic, 100, 100), wxString);

    // An empty IFD, with 200 zero bytes as the payload.
    Bytes wrongNumber = jpegtest::LittleEndianTiff({}, Bytes(200, 0));
    wrongNumber[3] = 1; // 0x012A, not 42
    EXPECT_FALSE(Decode(wrongNumber, 100, 100).IsOk());

    Bytes farIfd = jpegtest::LittleEndianTiff({}, Bytes(200, 0));
    // Bytes 4 and 5 hold the low half of the little-endian IFD offset. Setting them to 0xF0 0xFF
    // makes the offset at least 0xFFF0, beyond the file.
    farIfd[4] = 0xF0;
    farIfd[5] = 0xFF;
    EXPECT_FALSE(Decode(farIfd, 100, 100).IsOk());

    Bytes manyEntries = jpegtest::LittleEndianTiff({}, Bytes(200, 0));
    manyEntries[8] = 0xFF; // 65535 entries, far more than the buffer holds
    manyEntries[9] = 0xFF;
    EXPECT_FALSE(Decode(manyEntries, 100, 100).IsOk());
}

TEST(ByteReaders, OrderAndBounds)
{
    const unsigned char data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    // A true fourth argument reads little-endian, so 0x12, 0x34 gives 0x3412.
    EXPECT_EQ(readShort(data, 0, 5, true), 0x3412);
    EXPECT_EQ(readShort(data, 0, 5, false), 0x1234);
    // Reads four bytes from offset 1.
    EXPECT_EQ(readLong(data, 1, 5, true), 0x9A785634u);
    EXPECT_EQ(readLong(data, 1, 5, false), 0x3456789Au);
    // A read that would run past the length 5 throws an int: two bytes at offset 4, or four at
    // offset 2.
    EXPECT_THROW(readShort(data, 4, 5, true), int);
    EXPECT_THROW(readLong(data, 2, 5, true), int);
    // An offset at the top of the 64-bit range, where adding the read width wraps around, must
    // still throw.
    EXPECT_THROW(readLong(data, 0xFFFFFFFFFFFFFFFFul, 5, true), int);
}

class GetBitmapFromJpegTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh folder.
        m_dir = MakeTempFolder("calvexa-jpeg");
    }
    // The recursive removal also deletes the files Write made.
    void TearDown() override { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }

    wxString Write(const wxString& name, const Bytes& bytes)
    {
        const wxString path = m_dir + "/" + name;
        // Mode "wb" creates the file or truncates it.
        wxFFile file(path, "wb");
        EXPECT_TRUE(file.IsOpened());
        // An empty Bytes writes nothing, leaving a zero-length file for the empty-file cases.
        if (!bytes.empty())
            file.Write(bytes.data(), bytes.size());
        // The path is returned even if opening failed; the failure is recorded without stopping
        // the test.
        return path;
    }

    wxString m_dir;
};

TEST_F(GetBitmapFromJpegTest, FitsWithoutEnlarging)
{
    const wxString path = Write("photo one.jpg", EncodeJpeg(RedBlue(640, 480), 640, 480));
    struct Row
    {
        int maxW, maxH, rotation;
        wxSize want;
    };
    // In a 320 x 320 box, 640 x 480 halves to 320 x 240. Turned by 90 it is 480 x 640 and fits as
    // 240 x 320. A 1000 box keeps the size, and a zero width gives no image, compared as wxSize().
    const Row rows[] = {
        {320, 320, 0, wxSize(320, 240)},
        {1000, 1000, 0, wxSize(640, 480)},
        {320, 320, 90, wxSize(240, 320)},
        {0, 320, 0, wxSize()},
    };
    for (const Row& r : rows) {
        // After the box come rotation, the greying flag and the sharpening amount.
        const wxImage image = GetBitmapFromJpeg(path, r.maxW, r.maxH, r.rotation, false, 0);
        EXPECT_EQ(image.IsOk() ? image.GetSize() : wxSize(), r.want)
            << r.maxW << "x" << r.maxH << " rotation " << r.rotation;
    }
    // Greying is on with sharpening 50, and pixel (10, 120) must have equal channels.
    const wxImage grey = GetBitmapFromJpeg(path, 320, 320, 0, true, 50);
    ASSERT_TRUE(grey.IsOk());
    const unsigned char* p = grey.GetData() + (120 * 320 + 10) * 3;
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
}

TEST_F(GetBitmapFromJpegTest, EveryFailureIsNoImage)
{
    const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(200, 100), 200, 100);
    // A missing file, a folder, an empty file, text, and the first third of a JPEG.
    const wxString paths[] = {
        m_dir + "/missing.jpg",
        m_dir,
        Write("empty.jpg", Bytes()),
        Write("text.jpg", Bytes(500, 'x')),
        Write("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)),
    };
    for (const wxString& path : paths) {
        wxImage image;
        // None of these throws; each gives an empty image.
        EXPECT_NO_THROW(image = GetBitmapFromJpeg(path, 100, 100, 0, false, 0)) << path;
        EXPECT_FALSE(image.IsOk()) << path;
    }
}

// Asked what became of the file, the decode says it, and a file cut short in
// its picture data gives the rows it holds (the rest as libjpeg fills it);
// the header alone already tells all but the cut in the picture data.
TEST_F(GetBitmapFromJpegTest, OutcomeSaysWhatBecameOfTheFile)
{
    const Bytes jpeg = EncodeJpeg(RedBlue(200, 100), 200, 100);
    Bytes huge = jpeg;
    // Writes 0xEA60 = 60000 into the height and width of the first baseline frame header,
    // searching from byte 2, past the start-of-image marker.
    for (std::size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xEA;  // 60000 high
            huge[i + 6] = 0x60;
            huge[i + 7] = 0xEA;  // 60000 wide
            huge[i + 8] = 0x60;
            break;
        }
    // scan ends at the last 0xFF 0xDA in the file. The cut-in-scan file ends halfway between there
    // and the end.
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            scan = i;
    using O = JpegFileOutcome;
    struct Row {
        const char* name;
        wxString path;
        O::Problem problem;
        const char* message;
        bool image;
        O::Problem header;
    };
    // Each row gives the file, the expected problem and message, whether an image results, and
    // what the header-only probe reports. The message is empty except where libjpeg stopped early.
    const Row rows[] = {
        {"whole", Write("whole.jpg", jpeg), O::None, "", true, O::None},
        {"missing", m_dir + "/missing.jpg", O::Unreadable, "", false, O::Unreadable},
        {"a folder", m_dir, O::Unreadable, "", false, O::Unreadable},
        {"empty", Write("empty.jpg", Bytes()), O::Unreadable, "", false, O::Unreadable},
        {"text", Write("text.jpg", Bytes(500, 'x')), O::NotJpeg, "", false, O::NotJpeg},
        {"60000 x 60000", Write("huge.jpg", huge), O::TooLarge, "", false, O::TooLarge},
        {"cut in the header", Write("header.jpg", jpegtest::CutBeforeScan(jpeg, 10)), O::Damaged,
         "Premature end of JPEG file", false, O::Damaged},
        {"cut in the scan", Write("scan.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(scan + (jpeg.size() - scan) / 2))),
         O::CutShort, "Premature end of JPEG file", true, O::None},
    };
    // The whole file decoded without an outcome is the reference for the first rows.
    const wxImage whole = GetBitmapFromJpeg(rows[0].path, 200, 100, 0, false, 0);
    ASSERT_TRUE(whole.IsOk());
    for (const Row& row : rows) {
        JpegFileOutcome outcome;
        // The text starts as "stale", so each row's check shows the message is written, emptied
        // where there is nothing to say.
        outcome.message = "stale";
        // With &outcome passed, the file cut in its scan yields an image and the CutShort problem,
        // rather than no image.
        const wxImage image = GetBitmapFromJpeg(row.path, 200, 100, 0, false, 0, nullptr, &outcome);
        EXPECT_EQ(outcome.problem, row.problem) << row.name;
        EXPECT_EQ(outcome.message, row.message) << row.name;
        ASSERT_EQ(image.IsOk(), row.image) << row.name;
        // TooLarge also fills in the declared size.
        if (row.problem == O::TooLarge) {
            EXPECT_EQ(outcome.width, 60000u);
            EXPECT_EQ(outcome.height, 60000u);
        }
        if (row.image) {
            // The 200 x 100 box equals the picture, so the cut picture comes back at full size,
            // and its first 16 rows are compared.
            ASSERT_EQ(image.GetSize(), wxSize(200, 100)) << row.name;
            // The first rows are the picture's own.
            EXPECT_EQ(std::memcmp(image.GetData(), whole.GetData(), 200 * 16 * 3), 0) << row.name;
        }
        // The header probe agrees with the full outcome except for the cut in the scan, which it
        // reports as None.
        EXPECT_EQ(JpegFileHeaderOutcome(row.path).problem, row.header) << row.name;
    }
}

// A part of a picture decodes to exactly the pixels the whole decode gives
// there, whatever the chroma sampling and wherever the part lies (at the
// edges, on and off block boundaries), also for a progressive picture, of
// whose blocks outside the part only the coefficients not zero are known; a
// part beyond the picture is refused.
TEST(JpegRegion, APartIsTheWholeDecodesPixelsThere)
{
    struct Sampling {
        const char* name;
        int h, v;
        jpegtest::Colour colour;
    };
    // Grey encodes a single channel; the colour rows use the sampling factors given.
    const Sampling samplings[] = {{"4:4:4", 1, 1, jpegtest::Colour::Rgb},
                                  {"4:2:2", 2, 1, jpegtest::Colour::Rgb},
                                  {"4:2:0", 2, 2, jpegtest::Colour::Rgb},
                                  {"grey", 1, 1, jpegtest::Colour::Grey}};
    // Wide enough that a row of coefficients spans whole memory pages.
    const int w = 1333, h = 251;
    // The parts are the whole picture, one pixel, an unaligned area, one aligned to 16 and 32, the
    // bottom-right 7 x 5 corner, the last 51 rows, a one-pixel column and a wide band. Neither
    // 1333 nor 251 is a multiple of 8 or 16, so the edge parts hold partial blocks.
    const wxRect parts[] = {{0, 0, w, h},         {0, 0, 1, 1},     {37, 21, 50, 30}, {32, 16, 64, 32},
                            {w - 7, h - 5, 7, 5}, {0, 200, w, 51}, {100, 0, 1, h},   {0, 120, 700, 40}};
    for (const bool progressive : {false, true})
    for (const Sampling& sampling : samplings) {
        SCOPED_TRACE(sampling.name);
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        EncodeOptions options;
        options.progressive = progressive;
        options.hSamp = sampling.h;
        options.vSamp = sampling.v;
        options.colour = sampling.colour;
        Bytes pixels = jpegtest::PhotoLike(w, h, 5);
        // The grey source takes each pixel's green byte.
        if (sampling.colour == jpegtest::Colour::Grey) {
            Bytes grey(static_cast<std::size_t>(w) * h);
            for (std::size_t i = 0; i < grey.size(); ++i)
                grey[i] = pixels[i * 3 + 1];
            pixels = grey;
        }
        const Bytes jpeg = EncodeJpeg(pixels, w, h, options);
        // The whole picture decoded at full size is the reference.
        const JpegPixels whole = jpeg_decode_rgb(jpeg.data(), static_cast<unsigned long>(jpeg.size()), w, h);
        ASSERT_EQ(whole.width, w);
        for (const wxRect& r : parts) {
            const JpegPixels part =
                jpeg_decode_region(jpeg.data(), static_cast<unsigned long>(jpeg.size()), r.x, r.y, r.width, r.height);
            ASSERT_EQ(part.width, r.width);
            ASSERT_EQ(part.height, r.height);
            bool same = true;
            // The rows are compared one at a time. Region rows are packed at r.width * 3 bytes,
            // while whole rows are w * 3 bytes apart and start r.x pixels in.
            for (int y = 0; y < r.height && same; ++y)
                same = std::memcmp(part.rgb.get() + static_cast<std::size_t>(y) * r.width * 3,
                                   whole.rgb.get() + (static_cast<std::size_t>(r.y + y) * w + r.x) * 3,
                                   static_cast<std::size_t>(r.width) * 3) == 0;
            EXPECT_TRUE(same) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        // w - 5 plus a width of 10 passes the right edge by 5 columns, so the part is refused with
        // a thrown wxString.
        EXPECT_THROW(jpeg_decode_region(jpeg.data(), static_cast<unsigned long>(jpeg.size()), w - 5, 0, 10, 10),
                     wxString);
    }
}

// A progressive picture's scans are all read before its first row comes, and
// libjpeg holds the coefficients of every block meanwhile: a part of such a
// picture (a page decoration's) keeps whole only its own blocks and a margin
// round them, and of every other block only which coefficients are not zero,
// a small share of what the whole picture's coefficients take. Its pixels are
// still those of the whole decode. A picture of one scan holds none.
TEST(JpegRegion, AProgressivePicturesPartHoldsOnlyItsOwnCoefficientsWhole)
{
    struct Sampling {
        const char* name;
        int h, v;
    };
    const int w = 1280, h = 1280;
    // The bottom-left part, as a footer's on a page narrower than the picture.
    const wxRect part(0, 832, 512, 448);
    for (const Sampling& sampling : {Sampling{"4:4:4", 1, 1}, Sampling{"4:2:0", 2, 2}}) {
        SCOPED_TRACE(sampling.name);
        EncodeOptions options;
        options.quality = 92;
        options.hSamp = sampling.h;
        options.vSamp = sampling.v;
        options.progressive = true;
        // Quality 92, progressive, with the sampling of this row.
        const Bytes jpeg = EncodeJpeg(jpegtest::PhotoLike(w, h, 9), w, h, options);
        const JpegPixels whole = jpeg_decode_rgb(jpeg.data(), static_cast<unsigned long>(jpeg.size()), w, h);
        ASSERT_EQ(whole.width, w);
        const JpegPixels decoded = jpeg_decode_region(jpeg.data(), static_cast<unsigned long>(jpeg.size()), part.x,
                                                      part.y, part.width, part.height);
        ASSERT_EQ(decoded.width, part.width);
        ASSERT_EQ(decoded.height, part.height);
        bool same = true;
        for (int y = 0; y < part.height && same; ++y)
            same = std::memcmp(decoded.rgb.get() + static_cast<std::size_t>(y) * part.width * 3,
                               whole.rgb.get() + (static_cast<std::size_t>(part.y + y) * w + part.x) * 3,
                               static_cast<std::size_t>(part.width) * 3) == 0;
        EXPECT_TRUE(same);
        // 64 coefficients of two bytes for each 8 x 8 block of each component.
        const std::size_t lumaBlocks = static_cast<std::size_t>(w / 8) * (h / 8);
        // Each chroma component has h * v times fewer blocks than luma; 1280 / 8 gives 160 x 160 =
        // 25600 luma blocks.
        const std::size_t chromaBlocks = lumaBlocks / static_cast<std::size_t>(sampling.h * sampling.v);
        // For 4:4:4 the whole picture takes (25600 + 2 * 25600) * 128 = 9830400 bytes; for 4:2:0,
        // (25600 + 2 * 6400) * 128 = 4915200.
        const std::size_t wholeBytes = (lumaBlocks + 2 * chromaBlocks) * 128;
        // Reports what the most recent region decode held.
        const std::size_t held = jpeg_region_coefficient_bytes();
        EXPECT_GT(held, 0u);
        // The held bytes must stay under a third of the whole: below 3276800 for 4:4:4 and 1638400
        // for 4:2:0.
        EXPECT_LT(held, wholeBytes / 3) << held << " of " << wholeBytes;
    }
    // EncodeOptions{92, 2, 1} gives one baseline scan with 4:2:2 sampling.
    const Bytes baseline = EncodeJpeg(jpegtest::PhotoLike(w, h, 9), w, h, EncodeOptions{92, 2, 1});
    jpeg_decode_region(baseline.data(), static_cast<unsigned long>(baseline.size()), part.x, part.y, part.width,
                       part.height);
    // After a one-scan picture the figure drops to 0, so it reflects the last decode rather than a
    // running total.
    EXPECT_EQ(jpeg_region_coefficient_bytes(), 0u) << "one scan: no coefficients held";
}

} // namespace
