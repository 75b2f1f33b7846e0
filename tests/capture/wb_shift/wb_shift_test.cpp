// The white-balance shift grid without a window: pixel to step, cross-hair
// and marker positions, the texts and the plain grid picture; and the camera
// settings dialog's text limit and clock conversion.
#include "capture/camera_settings_text.h"
#include "capture/wb_shift.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

const int kCentre = 105;

struct Rgb {
    int r, g, b;
};

// Reads one pixel of the image as its three channels, so a whole colour can be compared at once.
Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Axes and ticks are drawn pure black, so any channel above zero means the pixel shows the
// coloured field instead.
bool IsBlack(const wxImage& image, int x, int y)
{
    const Rgb c = At(image, x, y);
    return c.r == 0 && c.g == 0 && c.b == 0;
}

}  // namespace

TEST(WbShiftGrid, CentreOfTheView)
{
    EXPECT_EQ(WbShiftCentre(kWbShiftViewSize), kCentre);
    EXPECT_EQ(WbShiftCentre(10), 5);
    EXPECT_EQ(WbShiftCentre(1), 1);
}

// One step is 11 pixels wide. Step 0 owns columns 100 to 110, which is 105 ± 5. Column 0 falls
// into step -10, whose tick at -5 lies outside the view; the last band stops at 208 because the
// view ends there.
TEST(WbShiftGrid, ColumnBandsGiveAmberSteps)
{
    struct Band {
        int first, last;  // pixel columns, inclusive
        int amber;
    };
    const Band bands[] = {
        {0, 0, -10}, {1, 11, -9}, {12, 22, -8}, {89, 99, -1}, {100, 110, 0},
        {111, 121, 1}, {122, 132, 2}, {188, 198, 8}, {199, 208, 9},
    };
    for (const Band& band : bands)
        for (int x = band.first; x <= band.last; ++x)
            EXPECT_EQ(WbShiftAmberAt(kCentre, x), band.amber) << "column " << x;
}

// Rows run the other way from columns: row 0 is green +10, so green grows upward while amber grows
// to the right.
TEST(WbShiftGrid, RowsMirrorColumns)
{
    EXPECT_EQ(WbShiftGreenAt(kCentre, 0), 10);
    EXPECT_EQ(WbShiftGreenAt(kCentre, 1), 9);
    EXPECT_EQ(WbShiftGreenAt(kCentre, 11), 9);
    EXPECT_EQ(WbShiftGreenAt(kCentre, 100), 0);
    EXPECT_EQ(WbShiftGreenAt(kCentre, 110), 0);
    EXPECT_EQ(WbShiftGreenAt(kCentre, 199), -9);
    EXPECT_EQ(WbShiftGreenAt(kCentre, 208), -9);
    for (int p = 0; p < kWbShiftViewSize; ++p)
        EXPECT_EQ(WbShiftGreenAt(kCentre, p), -WbShiftAmberAt(kCentre, p)) << "pixel " << p;
}

// Each pixel lies within 5 of its step's tick. For example, pixel 111 is step 1, whose tick is 105
// + 11 = 116, which is 5 away.
TEST(WbShiftGrid, EveryStepOwnsElevenPixelsAroundItsTick)
{
    for (int p = 0; p < kWbShiftViewSize; ++p) {
        const int step = WbShiftAmberAt(kCentre, p);
        const int tick = kCentre + step * kWbShiftStepPixels;
        EXPECT_LE(std::abs(p - tick), 5) << "pixel " << p;
        // The cross-hair snaps to that same tick.
        EXPECT_EQ(WbShiftSnap(kCentre, p), tick) << "pixel " << p;
    }
}

// The marker sits 11 pixels per step from the centre. Amber moves it right and green moves it up,
// so {0, 1} gives y = 105 - 11 = 94. The centre is not clamped to the view: {20, -30} gives 105 +
// 220 = 325 and 105 + 330 = 435.
TEST(WbShiftGrid, MarkerCentre)
{
    struct Case {
        int amber, green;
        wxPoint centre;
    };
    const Case cases[] = {
        {0, 0, wxPoint(105, 105)},
        {1, 0, wxPoint(116, 105)},
        {0, 1, wxPoint(105, 94)},
        {-9, -9, wxPoint(6, 204)},
        {20, -30, wxPoint(325, 435)},
        // Nonsense from a camera stays far off the view, without overflow.
        {INT_MAX, INT_MIN, wxPoint(100000, 100000)},
        {INT_MIN, INT_MAX, wxPoint(-100000, -100000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WbShiftMarkerCentre(kCentre, kCentre, c.amber, c.green), c.centre)
            << "shift " << c.amber << ", " << c.green;
}

// A negative amber value reads as blue and a negative green value reads as magenta, each printed
// as a positive count. Amber comes first, and zero parts are left out. INT_MIN's magnitude,
// 2147483648, is printed whole.
TEST(WbShiftGrid, Texts)
{
    struct Case {
        int amber, green;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "WB Shift: none"},
        {3, 0, "WB Shift: amber+3"},
        {-2, 4, "WB Shift: blue+2, green+4"},
        {0, -5, "WB Shift: magenta+5"},
        {0, 7, "WB Shift: green+7"},
        {9, -9, "WB Shift: amber+9, magenta+9"},
        {-1, 0, "WB Shift: blue+1"},
        {INT_MIN, INT_MIN, "WB Shift: blue+2147483648, magenta+2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WbShiftText(c.amber, c.green), c.text) << "shift " << c.amber << ", " << c.green;
}

TEST(WbShiftGrid, PlainGridPicture)
{
    const wxImage grid = RenderWbShiftGrid(kWbShiftViewSize, kWbShiftViewSize);
    ASSERT_EQ(grid.GetWidth(), kWbShiftViewSize);
    ASSERT_EQ(grid.GetHeight(), kWbShiftViewSize);

    struct Pixel {
        int x, y;
        Rgb colour;
        const char* what;
    };
    // The colours change only once every 2 × 2 pixels. Pixels (0,0) and (1,1) match, and (2,2)
    // moves each channel by one.
    const Pixel pixels[] = {
        {0, 0, {150, 254, 254}, "top left, light cyan"},
        {1, 1, {150, 254, 254}, "same 2x2 square"},
        {2, 2, {151, 253, 253}, "next square"},
        {208, 0, {202, 254, 150}, "top right, yellow-green"},
        {0, 208, {202, 150, 254}, "bottom left, lilac"},
        {208, 208, {254, 150, 150}, "bottom right, pink"},
        {50, 20, {167, 244, 229}, "inside the field"},
    };
    for (const Pixel& p : pixels) {
        const Rgb c = At(grid, p.x, p.y);
        EXPECT_EQ(c.r, p.colour.r) << p.what;
        EXPECT_EQ(c.g, p.colour.g) << p.what;
        EXPECT_EQ(c.b, p.colour.b) << p.what;
    }

    // Axes through the centre, edge to edge.
    for (int i = 0; i < kWbShiftViewSize; ++i) {
        EXPECT_TRUE(IsBlack(grid, i, kCentre)) << "horizontal axis at " << i;
        EXPECT_TRUE(IsBlack(grid, kCentre, i)) << "vertical axis at " << i;
    }
    // Ticks: five pixels across the axis at every step from -9 to +9.
    for (int step = -9; step <= 9; ++step) {
        const int at = kCentre + step * kWbShiftStepPixels;
        for (int k = -2; k <= 2; ++k) {
            EXPECT_TRUE(IsBlack(grid, at, kCentre + k)) << "tick " << step << " on the horizontal axis";
            EXPECT_TRUE(IsBlack(grid, kCentre + k, at)) << "tick " << step << " on the vertical axis";
        }
        // At step 0 the rows 3 pixels above and below lie on the vertical axis, which is black, so
        // tick length is checked on the other steps only.
        if (step != 0) {
            EXPECT_FALSE(IsBlack(grid, at, kCentre - 3)) << "tick " << step << " too long";
            EXPECT_FALSE(IsBlack(grid, at, kCentre + 3)) << "tick " << step << " too long";
        }
    }
    // Between the ticks the field shows.
    EXPECT_FALSE(IsBlack(grid, kCentre + 5, kCentre - 2));
    // No tick beyond the ninth step.
    EXPECT_FALSE(IsBlack(grid, 0, kCentre - 2));
}

// The limit counts characters, not UTF-8 bytes. Forty é characters are cut to 31, and names with
// umlauts pass through unchanged.
TEST(CameraTexts, AtMostThirtyOneCharacters)
{
    struct Case {
        wxString text;
        wxString stored;
    };
    const wxString full31 = wxString('a', 31);
    const Case cases[] = {
        {"", ""},
        {"Jane Doe", "Jane Doe"},
        {full31, full31},
        {full31 + "bc", full31},
        {wxString::FromUTF8("J\xC3\xBCrgen M\xC3\xBCller"), wxString::FromUTF8("J\xC3\xBCrgen M\xC3\xBCller")},
        {wxString(wxUniChar(0x00E9), 40), wxString(wxUniChar(0x00E9), 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraTextField(c.text), c.stored) << c.text;
}

// The camera's year and month are converted to std::tm's counts, year - 1900 and month - 1, so
// 2013 and 7 become 113 and 6.
TEST(CameraClock, RecordToLocalTime)
{
    EdsTime t{2013, 7, 14, 9, 5, 30, 250};
    std::tm local{};
    ASSERT_TRUE(CameraClockToLocalTime(t, local));
    EXPECT_EQ(local.tm_year, 113);
    EXPECT_EQ(local.tm_mon, 6);
    EXPECT_EQ(local.tm_mday, 14);
    EXPECT_EQ(local.tm_hour, 9);
    EXPECT_EQ(local.tm_min, 5);
    EXPECT_EQ(local.tm_sec, 30);
    // Normalised: the weekday is filled in (14 July 2013 was a Sunday).
    EXPECT_EQ(local.tm_wday, 0);

    // Out-of-range fields are normalised, not trusted.
    EdsTime overflow{2013, 12, 31, 23, 59, 60, 0};
    // Second 60 on 31 December at 23:59 rolls the date over into 1 January 2014.
    ASSERT_TRUE(CameraClockToLocalTime(overflow, local));
    EXPECT_EQ(local.tm_year, 114);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);

    // Any 32-bit field from a camera is taken without overflow.
    EdsTime garbage{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0};
    // The result is not checked here. The call only has to return without overflowing on any field
    // value.
    CameraClockToLocalTime(garbage, local);
}

// The weekday is set by hand, because the formatter prints tm_wday as given and does not work it
// out from the date.
TEST(CameraClock, FormattedWithTheLocalesDateAndTime)
{
    std::tm t{};
    t.tm_year = 113;
    t.tm_mon = 6;
    t.tm_mday = 14;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 30;
    t.tm_wday = 0;
    // The C locale's "%c".
    EXPECT_EQ(FormatClockTime(t), "Sun Jul 14 09:05:30 2013");
}
