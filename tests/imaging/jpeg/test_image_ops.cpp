/*
 * Tests the pixel operations on packed 8-bit RGB buffers: size fitting, JPEG scale choice,
 * bilinear resampling with its histogram counting, movie-guide shading, sharpening, greyscale,
 * rotation and mirroring. Most tests are tables of small grey pictures built with FromGrey and
 * read back through RedChannel, since a grey pixel has the same value in every channel. Resampling
 * and sharpening are also compared with plain reference versions on seeded random noise, so
 * results must match bit for bit, truncation included.
 */
#include "imaging/histogram.h"
#include "imaging/image_ops.h"
#include "imaging/jpeg_decode.h"

#include "jpeg_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using jpegtest::SameCounts;

// A buffer whose pixels are all (v, v, v).
Bytes Grey(int w, int h, unsigned char v)
{
    return Bytes(static_cast<std::size_t>(w) * h * 3, v);
}

// A one-channel-per-pixel description expanded to RGB (all channels equal).
Bytes FromGrey(const std::vector<int>& values)
{
    Bytes rgb;
    for (int v : values)
        rgb.insert(rgb.end(), 3, static_cast<unsigned char>(v));
    return rgb;
}

// Every third byte is enough for grey results; tests that need colour compare whole triples
// instead.
std::vector<int> RedChannel(const Bytes& rgb)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        out.push_back(rgb[i]);
    return out;
}

TEST(ImageFitSize, Table)
{
    struct Row
    {
        int w, h, maxW, maxH, wantW, wantH;
    };
    // 1500x1000 into 1000x700 is limited by width: 1000 * 1000 / 1500 = 666.7, truncated to 666;
    // 640x480 is enlarged to fill 1000 wide; 65500 * 100000 lies beyond 32-bit int range.
    const Row rows[] = {
        {1500, 1000, 1000, 700, 1000, 666},
        {640, 480, 1000, 1000, 1000, 750},
        {600, 400, 200, 300, 200, 133},
        {400, 600, 300, 200, 133, 200},
        {1000, 8, 50, 50, 50, 1}, // would be 0 rows high
        {8, 1000, 50, 50, 1, 50}, // would be 0 columns wide
        {65500, 65500, 100000, 100000, 100000, 100000}, // no overflow
    };
    for (const Row& r : rows) {
        const ImageSize s = image_fit_size(r.w, r.h, r.maxW, r.maxH);
        EXPECT_EQ(s.width, r.wantW) << r.w << "x" << r.h << " in " << r.maxW << "x" << r.maxH;
        EXPECT_EQ(s.height, r.wantH) << r.w << "x" << r.h << " in " << r.maxW << "x" << r.maxH;
    }
}

TEST(JpegScaleDenominator, Table)
{
    struct Row
    {
        int w, h, maxW, maxH, want;
    };
    // Rows come in pairs across a boundary, 6000 against 5999 wide and 1400 against 1398 high, so
    // a changed comparison shows; the largest int box expects 1.
    const Row rows[] = {
        {6000, 4000, 1000, 700, 4},
        {6000, 4000, 1000, 667, 4},
        {6000, 4000, 1920, 1080, 2},
        {6000, 4000, 100, 100, 8},
        {6000, 4000, 3000, 100, 2},
        {5999, 4000, 3000, 100, 1}, // not twice the box width
        {6000, 600, 1000, 700, 1},  // not as high as the box
        {6000, 1400, 1000, 700, 4},
        {6000, 1398, 1000, 700, 2}, // half the height falls below the box
        {1024, 680, 1000, 667, 1},
        {6000, 4000, 100000, 100000, 1},
        {6000, 4000, 2147483647, 2147483647, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(jpeg_scale_denominator(r.w, r.h, r.maxW, r.maxH), r.want)
            << r.w << "x" << r.h << " in " << r.maxW << "x" << r.maxH;
}

TEST(ImageResampleBilinear, Table)
{
    struct Row
    {
        const char* name;
        int w, h;
        std::vector<int> src;
        int W, H;
        std::vector<int> want;
    };
    // "enlarge row" samples at 0.25, 0.75, 1.25 and 1.75, giving 50, 150, then the last column
    // twice; "same size" samples at 0.5 and 1.5, so 7 and 9 mix to 8.
    const Row rows[] = {
        // x = 0.75 mixes 1/4 of the first and 3/4 of the second; x = 2.25 is in
        // the last column, whose right neighbour is itself.
        {"shrink row", 3, 1, {0, 100, 200}, 2, 1, {75, 200}},
        {"shrink column", 1, 3, {0, 100, 200}, 1, 2, {75, 200}},
        {"enlarge row", 2, 1, {0, 200}, 4, 1, {50, 150, 200, 200}},
        {"last row and column", 2, 2, {10, 20, 30, 40}, 1, 1, {40}},
        {"both directions", 4, 4,
         {0, 0, 0, 0, 0, 80, 160, 0, 0, 160, 240, 0, 0, 0, 0, 0}, 2, 2, {80, 0, 0, 0}},
        {"truncates", 3, 1, {0, 1, 2}, 2, 1, {0, 2}},
        {"same size samples pixel centres", 2, 1, {7, 9}, 2, 1, {8, 9}},
    };
    for (const Row& r : rows) {
        const Bytes src = FromGrey(r.src);
        Bytes dst(static_cast<std::size_t>(r.W) * r.H * 3);
        Histogram histogram;
        image_resample_bilinear(src.data(), r.w, r.h, dst.data(), r.W, r.H, &histogram);
        EXPECT_EQ(RedChannel(dst), r.want) << r.name;
        // The histogram gets one count for each destination pixel.
        EXPECT_EQ(histogram.m_pixelCount, r.W * r.H) << r.name;
    }
}

// The resampling rule written out plainly, one pixel and channel at a time.
Bytes ReferenceResample(const Bytes& src, int w, int h, int W, int H)
{
    Bytes out(static_cast<std::size_t>(W) * H * 3);
    // sx and sy are source pixels per destination pixel; destination pixel X samples the centre of
    // its span, sx / 2 + X * sx, so 3 to 2 samples at 0.75 and 2.25.
    const double sx = static_cast<double>(w) / W, sy = static_cast<double>(h) / H;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const double x = sx / 2 + X * sx, y = sy / 2 + Y * sy;
            const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
            const double fx = x - x0, fy = y - y0;
            // In the last column or row the right or lower neighbour is the pixel itself, so no
            // read leaves the picture.
            const int x1 = x0 < w - 1 ? x0 + 1 : x0, y1 = y0 < h - 1 ? y0 + 1 : y0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) -> double { return src[(py * w + px) * 3 + c]; };
                const double v = at(x0, y0) * (1 - fx) * (1 - fy) + at(x1, y0) * fx * (1 - fy)
                                 + at(x0, y1) * (1 - fx) * fy + at(x1, y1) * fx * fy;
                // Truncated, not rounded: 0.75 becomes 0.
                out[(Y * W + X) * 3 + c] = static_cast<unsigned char>(static_cast<int>(v));
            }
        }
    return out;
}

TEST(ImageResampleBilinear, MatchesTheRuleOnNoise)
{
    std::mt19937 random(11);
    struct Row
    {
        int w, h, W, H;
    };
    // Covers shrinking by odd ratios, enlarging, a long strip and an unchanged height; the fixed
    // seed makes the noise the same every run.
    const Row rows[] = {{37, 23, 17, 11}, {37, 23, 16, 10}, {5, 4, 13, 9}, {1024, 3, 1000, 2},
                        {3, 7, 2, 7}};
    for (const Row& r : rows) {
        Bytes src(static_cast<std::size_t>(r.w) * r.h * 3);
        for (auto& v : src)
            v = static_cast<unsigned char>(random() & 0xFF);
        Bytes dst(static_cast<std::size_t>(r.W) * r.H * 3);
        image_resample_bilinear(src.data(), r.w, r.h, dst.data(), r.W, r.H, nullptr);
        EXPECT_EQ(dst, ReferenceResample(src, r.w, r.h, r.W, r.H))
            << r.w << "x" << r.h << " to " << r.W << "x" << r.H;
    }
}

TEST(ImageResampleBilinear, HistogramCountsEveryWrittenPixelLikeSet)
{
    std::mt19937 random(5);
    Bytes src(40 * 30 * 3);
    for (auto& v : src)
        v = static_cast<unsigned char>(random() & 0xFF);
    Bytes dst(25 * 19 * 3);
    Histogram counted;
    // The preset pixel shows that resampling adds to counts already there instead of clearing
    // them.
    counted.Set(1, 2, 3); // counts already there are kept
    image_resample_bilinear(src.data(), 40, 30, dst.data(), 25, 19, &counted);

    Histogram expected;
    expected.Set(1, 2, 3);
    for (std::size_t i = 0; i < dst.size(); i += 3)
        expected.Set(dst[i], dst[i + 1], dst[i + 2]);
    EXPECT_TRUE(SameCounts(counted, expected));

    Histogram whole;
    // image_count_histogram must also agree with Set for a whole buffer.
    image_count_histogram(src.data(), 40, 30, whole);
    Histogram bySet;
    for (std::size_t i = 0; i < src.size(); i += 3)
        bySet.Set(src[i], src[i + 1], src[i + 2]);
    EXPECT_TRUE(SameCounts(whole, bySet));

    // The ends of the mean's range: white, black and the sums next to them.
    const Bytes ends = {255, 255, 255, 0, 0, 0, 254, 255, 255, 1, 0, 0, 253, 254, 255};
    Histogram endsCounted;
    image_count_histogram(ends.data(), 5, 1, endsCounted);
    Histogram endsBySet;
    for (std::size_t i = 0; i < ends.size(); i += 3)
        endsBySet.Set(ends[i], ends[i + 1], ends[i + 2]);
    EXPECT_TRUE(SameCounts(endsCounted, endsBySet));
}

TEST(ImageResampleBilinear, ChannelsStaySeparate)
{
    const Bytes src = {255, 0, 10, 0, 255, 20};
    Bytes dst(3);
    image_resample_bilinear(src.data(), 2, 1, dst.data(), 1, 1, nullptr);
    // x = 1: the second pixel exactly.
    EXPECT_EQ(dst, (Bytes{0, 255, 20}));
}

// Which rows (or columns) of a w x h grey picture a movie guide halves.
struct GuideRow
{
    const char* name;
    int w, h;
    unsigned long mask;
    int band;       // rows at top and bottom, or columns at left and right
    bool columns;   // the band is columns
};

TEST(ImageApplyMovieGuide, Table)
{
    // Each band is half the difference between the picture and the guide's shape: 1920 wide at
    // 16:9 is 1080 high, leaving (1280 - 1080) / 2 = 100 rows; 100x48 at 4:3 is 64 wide, leaving
    // 18 columns each side; 192x109 leaves (109 - 108) / 2 = 0.
    const GuideRow rows[] = {
        {"1080 letterbox, 1920x1280", 1920, 1280, 0x00000001, 100, false},
        {"1080 letterbox, 192x128", 192, 128, 0x0C200000, 10, false},
        {"720 letterbox", 128, 80, 0x00010000, 4, false},
        {"480 pillarbox", 100, 48, 0x00020000, 18, true},
        {"480 crop pillarbox", 100, 48, 0x08020000, 18, true},
        {"no guide", 192, 128, 0, 0, false},
        {"unknown guide", 192, 128, 0x00030000, 0, false},
        {"picture already 16:9", 192, 108, 0x00000001, 0, false},
        {"band rounds to 0", 192, 109, 0x00000001, 0, false},
        {"picture wider than 16:9", 192, 90, 0x00000001, 0, false},
        {"picture narrower than 4:3", 60, 48, 0x00020000, 0, true},
    };
    for (const GuideRow& r : rows) {
        Bytes rgb = Grey(r.w, r.h, 201);
        image_apply_movie_guide(rgb.data(), r.w, r.h, r.mask);
        int wrong = 0;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                const int along = r.columns ? x : y;
                const int length = r.columns ? r.w : r.h;
                const bool shaded = along < r.band || along >= length - r.band;
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * r.w + x) * 3];
                // Shaded pixels drop from 201 to 100, half truncated; the rest must be untouched.
                const int want = shaded ? 100 : 201;
                if (p[0] != want || p[1] != want || p[2] != want)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << r.name;
    }
}

// The sharpening rule written out plainly: neighbours outside the picture take
// the centre's value.
Bytes ReferenceSharpen(const Bytes& src, int W, int H, int amount)
{
    static const int kernel[3][3] = {{-1, -2, -1}, {-2, 0, -2}, {-1, -2, -1}};
    // The kernel weights sum to -12 and the divisor is centre - 12, so a flat area keeps its
    // value; amount 100 gives centre 13 and divisor 1, amount 1 gives 62 and 50.
    const int centre = (100 - amount) / 2 + 13;
    const int divisor = centre - 12 == 0 ? 1 : centre - 12;
    Bytes out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const int own = src[(y * W + x) * 3 + c];
                int sum = centre * own;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        const bool inside = nx >= 0 && nx < W && ny >= 0 && ny < H;
                        // A neighbour outside the picture counts as the centre, so the edges
                        // behave like a flat surround.
                        sum += kernel[dy + 1][dx + 1] * (inside ? src[(ny * W + nx) * 3 + c] : own);
                    }
                // The integer division truncates, and the result is clamped to 0..255.
                out[(y * W + x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp(sum / divisor, 0, 255));
            }
    return out;
}

TEST(GaSharpenImage, Weights)
{
    struct Row
    {
        const char* name;
        int amount;
        std::vector<int> src; // 3 x 3
        std::vector<int> want;
    };
    const std::vector<int> spot = {90, 90, 90, 90, 100, 90, 90, 90, 90};
    // Amounts outside 1..100 are expected to leave the picture unchanged, as are pixels already at
    // 0 or 255 that would pass the range.
    const Row rows[] = {
        // Centre weight 13, divisor 1: 1300 - 12 * 90 = 220. A corner sees itself
        // for the five neighbours outside: 1170 - 720 - 370 = 80.
        {"amount 100", 100, spot, {80, 70, 80, 70, 220, 70, 80, 70, 80}},
        // Centre weight 62, divisor 50: 5120 / 50 = 102; corner 4490 / 50 = 89.
        {"amount 1", 1, spot, {89, 89, 89, 89, 102, 89, 89, 89, 89}},
        {"amount 0", 0, spot, spot},
        {"amount 101", 101, spot, spot},
        {"amount -20", -20, spot, spot},
        {"clamped high", 100, {0, 0, 0, 0, 255, 0, 0, 0, 0}, {0, 0, 0, 0, 255, 0, 0, 0, 0}},
        {"clamped low", 100, {255, 255, 255, 255, 0, 255, 255, 255, 255},
         {255, 255, 255, 255, 0, 255, 255, 255, 255}},
    };
    for (const Row& r : rows) {
        Bytes rgb = FromGrey(r.src);
        gaSharpenImage(rgb.data(), 3, 3, r.amount);
        EXPECT_EQ(RedChannel(rgb), r.want) << r.name;
    }
}

TEST(GaSharpenImage, FlatPictureStaysFlatAtEverySize)
{
    // Sizes go down to 1x1, where every neighbour lies outside the picture.
    for (int w : {1, 2, 3, 5})
        for (int h : {1, 2, 3, 4}) {
            Bytes rgb = Grey(w, h, 77);
            gaSharpenImage(rgb.data(), w, h, 40);
            EXPECT_EQ(rgb, Grey(w, h, 77)) << w << "x" << h;
        }
}

TEST(GaSharpenImage, MatchesTheRuleOnNoise)
{
    std::mt19937 random(7);
    const std::pair<int, int> sizes[] = {{37, 6}, {7, 5}, {1, 4}, {2, 2}, {9, 1}, {3, 3}};
    for (const auto& [w, h] : sizes) {
        Bytes src(static_cast<std::size_t>(w) * h * 3);
        for (auto& v : src)
            v = static_cast<unsigned char>(random() & 0xFF);
        // Every amount from 1 to 100 is checked, so the centre weight's integer halving is covered
        // for odd and even amounts.
        for (int amount = 1; amount <= 100; ++amount) {
            Bytes rgb = src;
            gaSharpenImage(rgb.data(), w, h, amount);
            EXPECT_EQ(rgb, ReferenceSharpen(src, w, h, amount))
                << w << "x" << h << " amount " << amount;
        }
    }
}

TEST(ImageGreyscale, AverageTruncated)
{
    Bytes rgb = {10, 20, 31, 255, 255, 254, 0, 0, 2};
    // Means truncate: 61 / 3 = 20, 764 / 3 = 254, 2 / 3 = 0.
    image_greyscale(rgb.data(), 3, 1);
    EXPECT_EQ(rgb, (Bytes{20, 20, 20, 254, 254, 254, 0, 0, 0}));
}

TEST(ImageRotate, Table)
{
    // A 3 x 2 picture whose pixel values are their index: rows {0 1 2} {3 4 5}.
    const Bytes src = FromGrey({0, 1, 2, 3, 4, 5});
    struct Row
    {
        int rotation;
        std::vector<int> want; // rows top to bottom
    };
    const Row rows[] = {
        {90, {3, 0, 4, 1, 5, 2}},  // 2 wide: the left column read upwards on top
        {270, {2, 5, 1, 4, 0, 3}}, // 2 wide: the right column read downwards on top
        {180, {5, 4, 3, 2, 1, 0}},
        {0, {0, 1, 2, 3, 4, 5}},
        {45, {0, 1, 2, 3, 4, 5}},
    };
    for (const Row& r : rows) {
        Bytes dst(src.size());
        // dst is the same size; at 90 and 270 it holds a picture 2 wide and 3 high, and 0 and 45
        // are expected to copy the source.
        image_rotate(src.data(), 3, 2, r.rotation, dst.data());
        EXPECT_EQ(RedChannel(dst), r.want) << r.rotation;
    }
}

TEST(ImageMirror, Table)
{
    struct Row
    {
        int w, h;
        std::vector<int> src, want;
    };
    const Row rows[] = {
        {3, 2, {0, 1, 2, 3, 4, 5}, {2, 1, 0, 5, 4, 3}},
        {4, 1, {0, 1, 2, 3}, {3, 2, 1, 0}},
        {1, 2, {7, 8}, {7, 8}},
    };
    for (const Row& r : rows) {
        Bytes rgb = FromGrey(r.src);
        image_mirror(rgb.data(), r.w, r.h);
        EXPECT_EQ(RedChannel(rgb), r.want) << r.w << "x" << r.h;
    }
    Bytes colours = {1, 2, 3, 4, 5, 6};
    // Pixels move as whole triples, with channel order kept.
    image_mirror(colours.data(), 2, 1);
    EXPECT_EQ(colours, (Bytes{4, 5, 6, 1, 2, 3}));
}

} // namespace
