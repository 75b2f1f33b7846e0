// The preview's warning marks, grid and crop geometry, and the render of JPEG
// bytes into the plain picture and its warning copy.
#include "review/preview_render.h"

#include "imaging/histogram.h"

#include "jpeg_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A colour held as ints, so table values and wxImage channels compare without casts.
struct Rgb {
    int r, g, b;
};

// Formats a colour for failure messages.
std::string Describe(Rgb c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Black marks a clipped highlight and blue a shadow, as every table below expects.
const Rgb kBlack{0, 0, 0};
const Rgb kBlue{0, 0, 255};

// Method 0 judges the truncated luminosity, so one clipped channel such as {255, 0, 0} (luminosity
// 76) passes. Any other method, 1 or 7 here, judges each channel on its own. A highlight is a
// value at or above highlightThreshold and a shadow a value at or below shadowThreshold. Shadows
// count only when shadowBlink is on. The highlight test comes first: {255, 0, 0} under RGB turns
// black rather than blue, and with threshold 0 a black pixel turns black.
TEST(WarningMarks, Table)
{
    struct Row {
        const char* name;
        int method;
        int threshold;
        bool shadow;
        int shadowThreshold;
        Rgb in;
        Rgb out;
    };
    const Row rows[] = {
        {"white is clipped", 0, 250, true, 25, {255, 255, 255}, kBlack},
        {"deep shadow", 0, 250, true, 25, {10, 10, 10}, kBlue},
        // 0.299*26 + 0.587*26 + 0.114*26 is 25.999... in double: truncated to 25.
        {"26 grey truncates to the shadow threshold", 0, 250, true, 25, {26, 26, 26}, kBlue},
        {"27 grey is above it", 0, 250, true, 25, {27, 27, 27}, {27, 27, 27}},
        {"mid grey unchanged", 0, 250, true, 25, {200, 200, 200}, {200, 200, 200}},
        {"luminosity ignores one clipped channel", 0, 250, true, 25, {255, 0, 0}, {255, 0, 0}},
        {"shadow off leaves shadows", 0, 250, false, 25, {10, 10, 10}, {10, 10, 10}},
        {"white still marked at 255", 0, 255, true, 25, {255, 255, 255}, kBlack},
        {"threshold 0 marks everything black", 0, 0, true, 25, {0, 0, 0}, kBlack},
        {"RGB: one clipped channel", 1, 250, true, 25, {255, 0, 0}, kBlack},
        {"RGB: one channel in the shadows", 1, 250, true, 25, {0, 200, 200}, kBlue},
        {"RGB: shadow off", 1, 250, false, 25, {0, 200, 200}, {0, 200, 200}},
        {"RGB: exactly at the highlight threshold", 1, 250, false, 25, {100, 250, 100}, kBlack},
        // Each channel clips or sinks on its own, the others in the middle.
        {"RGB: only red clipped", 1, 250, true, 25, {255, 100, 100}, kBlack},
        {"RGB: only green clipped", 1, 250, true, 25, {100, 255, 100}, kBlack},
        {"RGB: only blue clipped", 1, 250, true, 25, {100, 100, 255}, kBlack},
        {"RGB: only blue at the threshold", 1, 200, false, 25, {100, 100, 200}, kBlack},
        {"RGB: only green in the shadows", 1, 250, true, 25, {100, 10, 100}, kBlue},
        {"RGB: exactly at the shadow threshold", 1, 250, true, 25, {100, 100, 25}, kBlue},
        {"RGB: just inside both", 1, 250, true, 25, {26, 249, 26}, {26, 249, 26}},
        {"any other method is RGB", 7, 250, true, 25, {255, 0, 0}, kBlack},
        {"highlight wins over shadow", 1, 250, true, 25, {255, 0, 0}, kBlack},
    };
    // Each row is run on a one-pixel buffer, which ApplyWarningMarks rewrites in place.
    for (const Row& row : rows) {
        WarningRule rule;
        rule.method = row.method;
        rule.highlightThreshold = row.threshold;
        rule.shadowBlink = row.shadow;
        rule.shadowThreshold = row.shadowThreshold;
        unsigned char px[3] = {static_cast<unsigned char>(row.in.r), static_cast<unsigned char>(row.in.g),
                               static_cast<unsigned char>(row.in.b)};
        ApplyWarningMarks(px, 1, 1, rule);
        const Rgb got{px[0], px[1], px[2]};
        EXPECT_TRUE(got.r == row.out.r && got.g == row.out.g && got.b == row.out.b)
            << row.name << ": " << Describe(row.in) << " became " << Describe(got) << ", expected "
            << Describe(row.out);
    }
}

// The weights 0.299, 0.587 and 0.114 are applied in double and the sum is truncated. For example,
// 0.114 * 255 = 29.07 gives 29, 0.587 * 255 = 149.685 gives 149, and 26 grey sums to 25.999... and
// gives 25.
TEST(WarningMarks, LuminosityIsTruncatedDouble)
{
    EXPECT_EQ(WarningLuminosity(255, 255, 255), 255);
    EXPECT_EQ(WarningLuminosity(26, 26, 26), 25);
    EXPECT_EQ(WarningLuminosity(0, 0, 0), 0);
    EXPECT_EQ(WarningLuminosity(0, 0, 255), 29);  // 29.07
    EXPECT_EQ(WarningLuminosity(0, 255, 0), 149);  // 149.685
}

// Only shadowBlink is set and the rest of the rule keeps its defaults. The buffer is two by two
// pixels in row order, and every one of the width times height pixels is marked in one pass.
TEST(WarningMarks, WholeBufferMarksEveryPixel)
{
    // A row of the table's inputs, marked in one pass.
    const std::vector<unsigned char> in = {255, 255, 255, 10, 10, 10, 200, 200, 200, 26, 26, 26};
    std::vector<unsigned char> buffer = in;
    WarningRule rule;
    rule.shadowBlink = true;
    ApplyWarningMarks(buffer.data(), 2, 2, rule);
    const std::vector<unsigned char> expected = {0, 0, 0, 0, 0, 255, 200, 200, 200, 0, 0, 255};
    EXPECT_EQ(buffer, expected);
}

// A line counts as vertical when its two x ends are equal.
std::vector<int> VerticalXs(const GridGeometry& g)
{
    std::vector<int> xs;
    for (const GridLine& l : g.lines)
        if (l.x1 == l.x2)
            xs.push_back(l.x1);
    return xs;
}

// A line counts as horizontal when its y ends are equal and its x ends differ, so a line of a
// single point is counted as vertical only.
std::vector<int> HorizontalYs(const GridGeometry& g)
{
    std::vector<int> ys;
    for (const GridLine& l : g.lines)
        if (l.y1 == l.y2 && l.x1 != l.x2)
            ys.push_back(l.y1);
    return ys;
}

// Division lines fall at size * k / divisions, truncated: 600 / 9 gives 66, 133, 200 and so on. A
// crop of 10:8 on 600 x 400 fits to the full height, giving a 500-wide frame centred at 50..550.
// Its division lines are spread over the frame, giving 300, and its edges are drawn after them. An
// 8:10 ratio is turned to match a landscape picture. A crop at the picture's own shape draws no
// edges. Divisions of 0 or less count as 1, and a crop side of 0 or less turns the crop off.
TEST(GridGeometry, Table)
{
    struct Row {
        const char* name;
        int width, height;
        GridSpec spec;
        int left, top, right, bottom;
        std::vector<int> xs;  // vertical lines in drawing order
        std::vector<int> ys;  // horizontal lines in drawing order
    };
    const Row rows[] = {
        {"9x9 without crop", 600, 400, {9, 9, false, 10, 8}, 0, 0, 600, 400,
         {66, 133, 200, 266, 333, 400, 466, 533},
         {44, 88, 133, 177, 222, 266, 311, 355}},
        {"10x8 crop on landscape", 600, 400, {2, 1, true, 10, 8}, 50, 0, 550, 400,
         {300, 50, 550}, {}},
        {"10x8 crop on portrait", 400, 600, {1, 2, true, 10, 8}, 0, 50, 400, 550,
         {}, {300, 50, 550}},
        {"8x10 is turned to the landscape picture", 600, 400, {1, 1, true, 8, 10}, 50, 0, 550, 400,
         {50, 550}, {}},
        {"crop at the picture's own ratio draws no frame", 600, 400, {1, 1, true, 3, 2}, 0, 0, 600,
         400, {}, {}},
        {"square crop on a square picture", 300, 300, {1, 1, true, 5, 5}, 0, 0, 300, 300, {}, {}},
        {"divisions of 1 draw nothing", 600, 400, {1, 1, false, 10, 8}, 0, 0, 600, 400, {}, {}},
        {"crop off ignores the ratio", 600, 400, {1, 1, false, 10, 8}, 0, 0, 600, 400, {}, {}},
        // Values only a damaged preferences file can hold.
        {"zero divisions count as 1", 600, 400, {0, -3, false, 10, 8}, 0, 0, 600, 400, {}, {}},
        {"crop width 0 is no crop", 600, 400, {2, 1, true, 0, 8}, 0, 0, 600, 400, {300}, {}},
        {"negative crop height is no crop", 600, 400, {1, 2, true, 10, -8}, 0, 0, 600, 400, {},
         {200}},
    };
    for (const Row& row : rows) {
        const GridGeometry g = ComputeGrid(row.width, row.height, row.spec);
        EXPECT_EQ(g.left, row.left) << row.name;
        EXPECT_EQ(g.top, row.top) << row.name;
        EXPECT_EQ(g.right, row.right) << row.name;
        EXPECT_EQ(g.bottom, row.bottom) << row.name;
        EXPECT_EQ(VerticalXs(g), row.xs) << row.name;
        EXPECT_EQ(HorizontalYs(g), row.ys) << row.name;
        // Every line spans the whole frame: verticals run from top to bottom and horizontals from
        // left to right.
        for (const GridLine& l : g.lines) {
            if (l.x1 == l.x2)
                EXPECT_TRUE(l.y1 == g.top && l.y2 == g.bottom) << row.name << " x=" << l.x1;
            else
                EXPECT_TRUE(l.x1 == g.left && l.x2 == g.right) << row.name << " y=" << l.y1;
        }
    }
}

// Both counts are limited to 50, giving 49 lines each way. The first vertical line is then at 1000
// / 50 = 20.
TEST(GridGeometry, DivisionsAreLimitedTo50)
{
    GridSpec spec;
    spec.horizontalDivisions = 100000;
    spec.verticalDivisions = 51;
    const GridGeometry g = ComputeGrid(1000, 1000, spec);
    EXPECT_EQ(VerticalXs(g).size(), 49u);
    EXPECT_EQ(HorizontalYs(g).size(), 49u);
    EXPECT_EQ(VerticalXs(g).front(), 20);
}

// With a 1 : 2147483647 ratio the frame width rounds towards nothing, and every line end must
// still stay within 0..600 and 0..400.
TEST(GridGeometry, HugeCropRatioStaysInsideThePicture)
{
    GridSpec spec;
    spec.displayCrop = true;
    spec.cropWidth = 1;
    spec.cropHeight = 2147483647;
    const GridGeometry g = ComputeGrid(600, 400, spec);
    for (const GridLine& l : g.lines) {
        for (int x : {l.x1, l.x2})
            EXPECT_TRUE(x >= 0 && x <= 600) << x;
        for (int y : {l.y1, l.y2})
            EXPECT_TRUE(y >= 0 && y <= 400) << y;
    }
}

// Each line is painted from its first point up to but not including its second, in either
// direction, and pixels outside the picture are skipped. So {7, 6, 7, 0} paints rows 6 down to 1,
// of which row 6 lies below the six-row picture.
TEST(GridLines, PaintedPixelsLeaveTheEndPointOut)
{
    const int w = 8, h = 6;
    std::vector<unsigned char> rgb(w * h * 3, 0);
    const std::vector<GridLine> lines = {
        {2, 1, 2, 4},    // column 2, rows 1..3
        {1, 5, 6, 5},    // row 5, columns 1..5
        {7, 6, 7, 0},    // upwards: column 7, rows 1..6 inside the picture
        {20, 0, 20, 6},  // outside: nothing
        {0, -3, 5, -3},  // outside: nothing
    };
    DrawGridLines(rgb.data(), w, h, lines, wxColour(1, 2, 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool painted = (x == 2 && y >= 1 && y <= 3) || (y == 5 && x >= 1 && x <= 5) ||
                                 (x == 7 && y >= 1);
            const unsigned char* p = &rgb[(y * w + x) * 3];
            EXPECT_EQ(p[0] == 1 && p[1] == 2 && p[2] == 3, painted) << "(" << x << "," << y << ")";
        }
}

// ----- render

class RenderTest : public ::testing::Test {
protected:
    // 600 x 400: the left half white, the right half grey 128, the bottom
    // quarter black; 4:4:4 at quality 100 so the colours come back closely.
    static jpegtest::Bytes Shot()
    {
        const int w = 600, h = 400;
        jpegtest::Bytes rgb(w * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char v = y >= 300 ? 0 : x < 300 ? 255 : 128;
                for (int c = 0; c < 3; ++c)
                    rgb[(y * w + x) * 3 + c] = v;
            }
        // Large flat areas at the highest quality come back close enough for the exact colours
        // RenderTest checks.
        return jpegtest::EncodeJpeg(rgb, w, h, jpegtest::EncodeOptions{100, 1, 1});
    }

    // The box equals the shot's size, so nothing is scaled. The grid spec keeps its defaults, and
    // the white lines checked below at x 66 and 333 and y 44 and 355 are those of the uncropped 9
    // by 9 row of the grid table.
    static PreviewOptions Options()
    {
        PreviewOptions o;
        o.maxWidth = 600;
        o.maxHeight = 400;
        o.makeWarning = true;
        o.warning.shadowBlink = true;
        o.drawGrid = true;
        o.gridColour = wxColour(255, 255, 255);
        return o;
    }

    static Rgb At(const wxImage& image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    static bool Is(const wxImage& image, int x, int y, Rgb c)
    {
        const Rgb p = At(image, x, y);
        return p.r == c.r && p.g == c.g && p.b == c.b;
    }
};

// RenderPreview counts every decoded pixel into the histogram (600 * 400). It marks the warning
// copy before drawing the grid, then draws the grid on both pictures. The white corner at (10, 10)
// therefore turns black only on the warning copy, while grid pixels stay white on both.
TEST_F(RenderTest, WarningCopyIsTakenBeforeTheGrid)
{
    const jpegtest::Bytes jpeg = Shot();
    Histogram histogram;
    const PreviewPictures out = RenderPreview(jpeg.data(), jpeg.size(), histogram, Options());
    ASSERT_TRUE(out.picture.IsOk());
    ASSERT_TRUE(out.warning.IsOk());
    EXPECT_EQ(out.picture.GetWidth(), 600);
    EXPECT_EQ(out.picture.GetHeight(), 400);
    EXPECT_EQ(out.warning.GetWidth(), 600);
    EXPECT_EQ(out.warning.GetHeight(), 400);
    EXPECT_EQ(histogram.m_pixelCount, 600 * 400);

    const Rgb white{255, 255, 255};
    struct Row {
        int x, y;
        Rgb picture, warning;
    };
    const Row rows[] = {
        {10, 10, white, kBlack},              // clipped highlight
        {450, 150, {128, 128, 128}, {128, 128, 128}},  // mid grey
        {450, 350, kBlack, kBlue},            // deep shadow
        // The white grid lies on both, over the marks: on the warning copy it
        // would have been marked black had it been drawn first.
        {66, 10, white, white},
        {333, 150, white, white},
        {450, 44, white, white},
        {450, 355, white, white},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(Is(out.picture, row.x, row.y, row.picture))
            << "picture at " << row.x << "," << row.y << " is " << Describe(At(out.picture, row.x, row.y));
        EXPECT_TRUE(Is(out.warning, row.x, row.y, row.warning))
            << "warning at " << row.x << "," << row.y << " is " << Describe(At(out.warning, row.x, row.y));
    }
}

// With makeWarning off the warning image is left invalid. With the grid off, (66, 10) is plain
// white picture and (333, 150) is the shot's grey.
TEST_F(RenderTest, NoWarningCopyUnlessAsked)
{
    const jpegtest::Bytes jpeg = Shot();
    Histogram histogram;
    PreviewOptions o = Options();
    o.makeWarning = false;
    o.drawGrid = false;
    const PreviewPictures out = RenderPreview(jpeg.data(), jpeg.size(), histogram, o);
    ASSERT_TRUE(out.picture.IsOk());
    EXPECT_FALSE(out.warning.IsOk());
    EXPECT_TRUE(Is(out.picture, 66, 10, {255, 255, 255}));
    EXPECT_TRUE(Is(out.picture, 333, 150, {128, 128, 128}));
}

// The shot is scaled down to fit the box and never enlarged. A rotation of 90 swaps its sides
// before fitting, so 400 x 600 in 300 x 300 gives 200 x 300. The box 10 x 1 would give 1.5 x 1 at
// scale 1/400, and each side is kept at no less than 1.
TEST_F(RenderTest, FittedToTheBox)
{
    const jpegtest::Bytes jpeg = Shot();
    struct Row {
        int boxW, boxH, rotation, w, h;
    };
    const Row rows[] = {
        {300, 300, 0, 300, 200},
        {1000, 1000, 0, 600, 400},  // never enlarged
        {300, 300, 90, 200, 300},
        {10, 1, 0, 1, 1},  // the fitted size never comes out 0
    };
    for (const Row& row : rows) {
        Histogram histogram;
        PreviewOptions o = Options();
        o.maxWidth = row.boxW;
        o.maxHeight = row.boxH;
        o.rotation = row.rotation;
        const PreviewPictures out = RenderPreview(jpeg.data(), jpeg.size(), histogram, o);
        const std::string name = std::to_string(row.boxW) + "x" + std::to_string(row.boxH) + " turned " +
                                 std::to_string(row.rotation);
        ASSERT_TRUE(out.picture.IsOk()) << name;
        EXPECT_EQ(out.picture.GetWidth(), row.w) << name;
        EXPECT_EQ(out.picture.GetHeight(), row.h) << name;
        EXPECT_EQ(out.warning.GetWidth(), row.w) << name;
        EXPECT_EQ(out.warning.GetHeight(), row.h) << name;
    }
}

// No bytes, a box side of 0 or less, or 50 bytes all give no pictures. Each case still clears the
// histogram's leftover count, so an earlier picture's counts are never shown with no picture.
TEST_F(RenderTest, NothingToShowGivesNoPictureAndAnEmptyHistogram)
{
    const jpegtest::Bytes jpeg = Shot();
    struct Row {
        const char* name;
        const unsigned char* data;
        unsigned long size;
        int boxW, boxH;
    };
    const Row rows[] = {
        {"no bytes", nullptr, 0, 600, 400},
        {"pane of height 0", jpeg.data(), (unsigned long)jpeg.size(), 600, 0},
        {"pane of width 0", jpeg.data(), (unsigned long)jpeg.size(), 0, 400},
        {"negative height", jpeg.data(), (unsigned long)jpeg.size(), 600, -5},
        {"too short to be a picture", jpeg.data(), 50, 600, 400},
    };
    for (const Row& row : rows) {
        Histogram histogram;
        histogram.Set(1, 2, 3);  // left over from an earlier picture
        PreviewOptions o = Options();
        o.maxWidth = row.boxW;
        o.maxHeight = row.boxH;
        const PreviewPictures out = RenderPreview(row.data, row.size, histogram, o);
        EXPECT_FALSE(out.picture.IsOk()) << row.name;
        EXPECT_FALSE(out.warning.IsOk()) << row.name;
        EXPECT_EQ(histogram.m_pixelCount, 0) << row.name;
    }
}

// The shot is cut before its picture data. RenderPreview throws the decoder's message as a
// wxString. The count and all 256 combined bins are left at 0.
TEST_F(RenderTest, DamagedDataThrowsItsMessageAndLeavesTheHistogramEmpty)
{
    const jpegtest::Bytes jpeg = jpegtest::CutBeforeScan(Shot());
    Histogram histogram;
    histogram.Set(1, 2, 3);
    bool threw = false;
    try {
        RenderPreview(jpeg.data(), jpeg.size(), histogram, Options());
    } catch (const wxString& message) {
        threw = true;
        EXPECT_FALSE(message.empty());
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(histogram.m_pixelCount, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(histogram.m_allBins[i], 0) << i;
}

// A shot cut off in its picture data gives the picture as far as it goes,
// and says so.
TEST_F(RenderTest, PictureCutShortIsShownWithTheDecodersNotice)
{
    // Three quarters of the shot keeps the header and part of the picture data.
    const jpegtest::Bytes whole = Shot();
    const jpegtest::Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 4));
    Histogram histogram;
    const PreviewPictures pictures = RenderPreview(cut.data(), cut.size(), histogram, Options());
    ASSERT_TRUE(pictures.picture.IsOk());
    EXPECT_EQ(pictures.cutShort, "Premature end of JPEG file");
    EXPECT_GT(histogram.m_pixelCount, 0);
    EXPECT_EQ(CutShortNotice(pictures.cutShort), "Error reading JPEG: Premature end of JPEG file");
    // A whole shot reports no notice, even when decoded into the same histogram right after a cut
    // one.
    EXPECT_EQ(RenderPreview(whole.data(), whole.size(), histogram, Options()).cutShort, "");
}

// The reason a picture is cut short comes before what the status line said
// of the picture, once, however often the picture is drawn.
TEST(CutShortStatus, TheReasonComesFirstAndOnce)
{
    // The notice goes first and is joined to the status by " - ". A status that already begins
    // with the notice does not get it twice, so redrawing a picture leaves the line unchanged.
    const wxString notice = "Error reading JPEG: Premature end of JPEG file";
    const struct {
        const char* status;
        wxString expected;
    } rows[] = {
        {"", notice},
        {"Image 1 of 1: /pics/IMG_0001.JPG", notice + " - Image 1 of 1: /pics/IMG_0001.JPG"},
        {"Error reading JPEG: Premature end of JPEG file - Image 1 of 1: /pics/IMG_0001.JPG",
         notice + " - Image 1 of 1: /pics/IMG_0001.JPG"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CutShortStatus(row.status, "Premature end of JPEG file"), row.expected) << row.status;
}

// Each channel is right-aligned in three places, so 7, 80, 200 reads "  7, 80,200". A point
// outside the picture, or an invalid image, gives "RGB:" alone.
TEST(ColourReadout, Table)
{
    wxImage picture(4, 3);
    picture.SetRGB(0, 0, 255, 0, 0);
    picture.SetRGB(3, 2, 7, 80, 200);
    struct Row {
        const wxImage* image;
        int x, y;
        const char* text;
    };
    const wxImage none;
    const Row rows[] = {
        {&picture, 0, 0, "RGB: 255,  0,  0"},
        {&picture, 3, 2, "RGB:   7, 80,200"},
        {&picture, 4, 0, "RGB:"},
        {&picture, 0, 3, "RGB:"},
        {&picture, -1, 0, "RGB:"},
        {&picture, 0, -1, "RGB:"},
        {&none, 0, 0, "RGB:"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColourReadout(*row.image, row.x, row.y), wxString(row.text))
            << "at " << row.x << "," << row.y;
}

// Matches needs the remembered address, the same byte count and the same content. Identical bytes
// at another address do not match, and neither do changed bytes at the remembered address. After
// Forget, and for a null pointer, nothing matches.
TEST(JpegFailureMemo, RecognisesTheSameBytesOnly)
{
    std::vector<unsigned char> bytes(1000, 7);
    JpegFailureMemo memo;
    EXPECT_FALSE(memo.Matches(bytes.data(), bytes.size()));
    memo.Remember(bytes.data(), bytes.size());
    EXPECT_TRUE(memo.Matches(bytes.data(), bytes.size()));
    EXPECT_FALSE(memo.Matches(bytes.data(), bytes.size() - 1)) << "other count";
    std::vector<unsigned char> copy = bytes;
    EXPECT_FALSE(memo.Matches(copy.data(), copy.size())) << "other address";
    // New bytes where the old ones were: not the failed picture.
    bytes[500] = 8;
    EXPECT_FALSE(memo.Matches(bytes.data(), bytes.size())) << "other content";
    bytes[500] = 7;
    memo.Forget();
    EXPECT_FALSE(memo.Matches(bytes.data(), bytes.size()));
    EXPECT_FALSE(memo.Matches(nullptr, 0));
}

}  // namespace
