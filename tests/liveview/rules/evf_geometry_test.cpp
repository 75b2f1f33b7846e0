// What a live-view frame shows, as numbers: titles, the zoom frame, the
// grid, the level's scale, the navigator and the histogram bars.
#include "camera/camera.h"
#include "common/model_body.h"
#include "liveview/evf_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

// Each row builds one title input and reads the title for one body. The expected strings show zoom
// 0 and 1 both give "full frame" and 5 gives "zoomed", stills rows ignore the format value, and
// while recording the clock replaces the zoom word even at zoom 5.
TEST(EvfTitle, MovieFormatsRecordingAndZoom)
{
    // The row fields follow EvfTitleInput, with f holding the raw movie format value passed
    // through unchanged.
    const struct {
        const char* model;
        bool video;
        int f;
        bool recording;
        long seconds;
        uint32_t zoom;
        const char* title;
    } rows[] = {
        {"Canon EOS 5D Mark III", false, 0x00001E3C, false, 0, 1, "Live view: full frame"},
        {"Canon EOS 5D Mark III", false, 0, false, 0, 0, "Live view: full frame"},
        {"Canon EOS 5D Mark III", false, 0, false, 0, 5, "Live view: zoomed"},
        {"Canon EOS 5D Mark III", true, 0, false, 0, 1, "Live view (Video): full frame"},
        {"Canon EOS 5D Mark II", true, 0x00001E00, false, 0, 1, "Live view (Video 1920x1080): full frame"},
        {"Canon EOS 7D", true, 0x00001E00, false, 0, 1, "Live view (Video 1920x1080 @ 30fps): full frame"},
        {"Canon EOS 600D", true, 0x0C201E3C, false, 0, 1,
         "Live view (Video 1920x1080 @ 30fps digital zoom): full frame"},
        {"Canon EOS 5D Mark II", true, 0x0C201E3C, false, 0, 1, "Live view (Video 1920x1080): full frame"},
        {"Canon EOS-1D C", true, 0x00031811, false, 0, 1, "Live view (Video 4K @ 24fps): full frame"},
        {"Canon EOS 7D", true, 0x00013C3C, false, 0, 1, "Live view (Video 1280x720 @ 60fps): full frame"},
        {"Canon EOS 7D", true, 0x00021E41, false, 0, 1, "Live view (Video 640x480 @ 30fps): full frame"},
        {"Canon EOS 5D Mark II", true, 0x00021E41, false, 0, 1, "Live view (Video 640x480): full frame"},
        {"Canon EOS 600D", true, 0x08021900, false, 0, 1, "Live view (Video 640x480 Crop @ 25fps): full frame"},
        {"Canon EOS 7D", true, 0x00051E00, false, 0, 1, "Live view (Video @ 30fps): full frame"},
        {"Canon EOS 7D", true, 0x00001E00, true, 65, 5, "Live view (Video 1920x1080 @ 30fps): recording - 1:05"},
        {"Canon EOS 7D", true, 0x00001E00, true, 0, 1, "Live view (Video 1920x1080 @ 30fps): recording - 0:00"},
    };
    // The same format value gets a different label on different bodies, so every row names its
    // model; 65 seconds must read "1:05", minutes then two-digit seconds, and 0 reads "0:00".
    for (const auto& row : rows) {
        EvfTitleInput in;
        in.videoMode = row.video;
        in.movieFormat = row.f;
        in.recording = row.recording;
        in.recordingSeconds = row.seconds;
        in.zoom = row.zoom;
        // The model and the format in hex go into the failure message so a failing row can be told
        // from its neighbours.
        EXPECT_EQ(EvfTitle(in, ModelBody(row.model)), row.title) << row.model << std::hex << " 0x" << row.f;
    }
}

// With a 5184 by 3456 sensor shown at 600 by 400, the zoom point 1036,691 lands at 1036 × 600 ÷
// 5184 = 119.9 and 691 × 400 ÷ 3456 = 79.97, both truncated to 119,79; the box is 120 by 80 in
// every row, so turning and mirroring only move it.
TEST(EvfZoomFrame, PerRotationAndMirror)
{
    const wxSize sensor(5184, 3456);
    const wxPoint zoom(1036, 691);
    // Rotation 90 flips x (600 − 119 − 120 = 361), 270 flips y (400 − 79 − 80 = 241), and 180
    // flips both; mirroring flips x once more, so mirrored at 0 gives 361 and mirrored at 90 comes
    // back to 119.
    const struct {
        int rotation;
        bool mirror;
        wxRect frame;
    } rows[] = {
        {0, false, wxRect(119, 79, 120, 80)},   {270, false, wxRect(119, 241, 120, 80)},
        {90, false, wxRect(361, 79, 120, 80)},  {180, false, wxRect(361, 241, 120, 80)},
        {0, true, wxRect(361, 79, 120, 80)},    {90, true, wxRect(119, 79, 120, 80)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EvfZoomFrame(600, 400, zoom, sensor, row.rotation, row.mirror), row.frame)
            << row.rotation << (row.mirror ? " mirrored" : "");
    // An empty sensor size gives an empty rectangle rather than a frame.
    EXPECT_EQ(EvfZoomFrame(600, 400, zoom, wxSize(0, 0), 0, false), wxRect());
}

// Lines match by EvfLine equality on all four ends, so a vertical given bottom to top, or one
// pixel off, is not found; the order of the vector does not matter.
bool HasVertical(const std::vector<EvfLine>& lines, int x, int top, int bottom)
{
    return std::find(lines.begin(), lines.end(), EvfLine{x, top, x, bottom}) != lines.end();
}

TEST(EvfGrid, CropTenByEightOnSixHundredByFourHundred)
{
    // A 10:8 crop on a 400-high frame is 400 × 10 ÷ 8 = 500 wide, centred at (600 − 500) ÷ 2 = 50.
    EXPECT_EQ(EvfGridArea(600, 400, true, 10, 8), wxRect(50, 0, 500, 400));
    // A one-by-one grid has no inner lines, so only the crop's two side edges remain.
    const std::vector<EvfLine> lines = EvfGridLines(600, 400, 1, 1, true, 10, 8);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(HasVertical(lines, 50, 0, 400));
    EXPECT_TRUE(HasVertical(lines, 550, 0, 400));

    // Three columns inside the crop, and the crop's own edges.
    const std::vector<EvfLine> thirds = EvfGridLines(600, 400, 3, 1, true, 10, 8);
    // Thirds of the 500-wide crop fall at 50 + 500 ÷ 3 = 216.7 and 50 + 1000 ÷ 3 = 383.3,
    // truncated to 216 and 383, alongside the two crop edges.
    ASSERT_EQ(thirds.size(), 4u);
    EXPECT_TRUE(HasVertical(thirds, 216, 0, 400));
    EXPECT_TRUE(HasVertical(thirds, 383, 0, 400));
}

TEST(EvfGrid, UprightFrameTurnsTheCrop)
{
    // On an upright frame the crop turns: 500 high from y = 50, across the full width.
    EXPECT_EQ(EvfGridArea(400, 600, true, 10, 8), wxRect(0, 50, 400, 500));
    const std::vector<EvfLine> lines = EvfGridLines(400, 600, 1, 1, true, 10, 8);
    ASSERT_EQ(lines.size(), 2u);
    // Indexed checks fix the order as well: the top edge comes before the bottom one, each a
    // horizontal line across the whole 400 width.
    EXPECT_EQ(lines[0], (EvfLine{0, 50, 400, 50}));
    EXPECT_EQ(lines[1], (EvfLine{0, 550, 400, 550}));
}

// A square frame counts as upright: the crop stands on its narrow side
// whichever way round its sides are given.
TEST(EvfGrid, SquareFrameTakesTheCropUpright)
{
    // For a 500 square, either order of 10:8 gives 500 × 8 ÷ 10 = 400 wide at x = 50, and 3:2 on
    // 600 gives 400 wide at x = 100; 7:7 fills the square.
    const struct {
        int side, cropWidth, cropHeight;
        wxRect area;
    } rows[] = {
        {500, 10, 8, wxRect(50, 0, 400, 500)},
        {500, 8, 10, wxRect(50, 0, 400, 500)},
        {600, 3, 2, wxRect(100, 0, 400, 600)},
        {600, 2, 3, wxRect(100, 0, 400, 600)},
        {500, 7, 7, wxRect(0, 0, 500, 500)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.side << " " << row.cropWidth << ":" << row.cropHeight);
        EXPECT_EQ(EvfGridArea(row.side, row.side, true, row.cropWidth, row.cropHeight), row.area);
        const std::vector<EvfLine> lines =
            EvfGridLines(row.side, row.side, 1, 1, true, row.cropWidth, row.cropHeight);
        // When the crop fills the frame, a one-by-one grid yields no lines at all, not even the
        // frame's own edges.
        if (row.area.width == row.side) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(HasVertical(lines, row.area.x, 0, row.side));
        EXPECT_TRUE(HasVertical(lines, row.area.x + row.area.width, 0, row.side));
    }
}

TEST(EvfGrid, CropOfZeroOrLessGivesTheFullFrameGrid)
{
    // A zero or negative value on either side of the crop turns the crop off: the area is the
    // whole frame and the lines equal those of the uncropped grid.
    for (auto crop : {std::pair<int, int>{0, 8}, {10, 0}, {-10, 8}, {10, -8}, {0, 0}}) {
        EXPECT_EQ(EvfGridArea(600, 400, true, crop.first, crop.second), wxRect(0, 0, 600, 400));
        const std::vector<EvfLine> lines = EvfGridLines(600, 400, 3, 3, true, crop.first, crop.second);
        EXPECT_EQ(lines, EvfGridLines(600, 400, 3, 3, false, 10, 8));
    }
    // A nine-by-nine uncropped grid has eight inner verticals and eight inner horizontals, 16
    // lines with no frame edges; the first vertical is at 600 ÷ 9 = 66.7, truncated to 66.
    const std::vector<EvfLine> nine = EvfGridLines(600, 400, 9, 9, false, 10, 8);
    EXPECT_EQ(nine.size(), 16u);
    EXPECT_TRUE(HasVertical(nine, 66, 0, 400));
}

TEST(EvfLevel, PitchScale)
{
    // The input comes out as a hundredth, truncated toward zero (−550 gives −5); 18100 gives 181,
    // which wraps to −179, while 18000 stays at 180.
    EXPECT_EQ(EvfPitchDegrees(18100), -179);
    EXPECT_EQ(EvfPitchDegrees(18000), 180);
    EXPECT_EQ(EvfPitchDegrees(-550), -5);
    // The expected heights fit centre − degrees × centre ÷ 90, truncated: 45 gives 200 − 100 =
    // 100, and −179 gives 200 + 397.8 = 597.8, truncated to 597.
    EXPECT_EQ(EvfPitchY(200, 0), 200);
    EXPECT_EQ(EvfPitchY(200, 45), 100);
    EXPECT_EQ(EvfPitchY(200, -179), 597);
    // The font is a twentieth of the size, truncated (399 gives 19), and never more than 20
    // points.
    EXPECT_EQ(EvfLevelFontPoints(300), 15);
    EXPECT_EQ(EvfLevelFontPoints(399), 19);
    EXPECT_EQ(EvfLevelFontPoints(400), 20);
    EXPECT_EQ(EvfLevelFontPoints(1000), 20);
}

TEST(EvfNavigator, OutlineBoxMirrorAndTurn)
{
    const wxSize sensor(5184, 3456);
    // 100 x 100 view: the sensor is 66 high, starting 17 down.
    EvfNavigatorGeometry g = EvfNavigator(100, 100, sensor, wxPoint(2592, 1728), false, 0);
    // The outline height is 100 × 3456 ÷ 5184 = 66.7, truncated to 66, and (100 − 66) ÷ 2 = 17
    // centres it.
    EXPECT_EQ(g.outline, wxRect(0, 17, 100, 66));
    // The box's top-left sits where the zoom point falls in the outline: the sensor centre
    // 2592,1728 lands on 50, 17 + 33 = 50, so the box is not centred on the point.
    EXPECT_EQ(g.box, wxRect(50, 50, 21, 14));
    // Mirrored, the origin maps to the right edge, so the 21-wide box starts at 100 − 21 = 79.
    g = EvfNavigator(100, 100, sensor, wxPoint(0, 0), true, 0);
    EXPECT_EQ(g.box, wxRect(79, 17, 21, 14));
    // With turn value 2 and mirroring, the same origin lands at the outline's bottom-left corner,
    // y = 17 + 66 − 14.
    g = EvfNavigator(100, 100, sensor, wxPoint(0, 0), true, 2);
    EXPECT_EQ(g.box, wxRect(0, 17 + 66 - 14, 21, 14));
    EXPECT_EQ(EvfNavigatorTurn(1), -1);
    EXPECT_EQ(EvfNavigatorTurn(2), 1);
    EXPECT_EQ(EvfNavigatorTurn(3), 2);
    EXPECT_EQ(EvfNavigatorTurn(4), 0);
}

TEST(EvfHistogram, BarsStayInsideTheView)
{
    // The bar's top is the view height less its scaled share: 4096 of 8192 in 100 gives 50, and
    // any value at or past full scale, even the largest unsigned one, gives 0, so the bar never
    // leaves the view.
    EXPECT_EQ(EvfHistogramTop(100, 0, 8192), 100);
    EXPECT_EQ(EvfHistogramTop(100, 4096, 8192), 50);
    EXPECT_EQ(EvfHistogramTop(100, 8192, 8192), 0);
    EXPECT_EQ(EvfHistogramTop(100, 0xFFFFFFFFu, 8192), 0);
}

// The sensor size and the histogram full scale are both looked up from the body alone, and several
// bodies share a scale while differing in sensor.
TEST(EvfModels, SensorAndFullScale)
{
    const struct {
        const char* model;
        wxSize sensor;
        uint32_t scale;
    } rows[] = {
        {"Canon EOS 450D", {4272, 2848}, 3328},       {"Canon EOS 600D", {5184, 3456}, 6656},
        {"Canon EOS 5D Mark III", {5760, 3840}, 8192}, {"Canon EOS-1Ds Mark III", {5616, 3744}, 36864},
        {"Canon EOS 40D", {3888, 2592}, 36864},       {"Canon EOS 70D", {5472, 3648}, 8192},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(EvfSensorSize(ModelBody(row.model)), row.sensor) << row.model;
        EXPECT_EQ(EvfHistogramFullScale(ModelBody(row.model)), row.scale) << row.model;
    }
}

TEST(EvfUnavailable, SixteenByNine)
{
    // This is the largest 16:9 box inside the view: 600 wide allows 600 × 9 ÷ 16 = 337.5 high,
    // truncated to 337, and 300 high allows 300 × 16 ÷ 9 = 533.3 wide, truncated to 533; a zero
    // view stays zero.
    EXPECT_EQ(EvfUnavailableSize(600, 400), wxSize(600, 337));
    EXPECT_EQ(EvfUnavailableSize(600, 300), wxSize(533, 300));
    EXPECT_EQ(EvfUnavailableSize(0, 0), wxSize(0, 0));
}

}  // namespace
