// The live-view frame stages on tiny buffers, and the whole run of stages
// against the stage functions called one after another.
#include "imaging/evf_stages.h"
#include "imaging/image_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Buffer = std::vector<unsigned char>;

// A grey picture from one value a pixel.
Buffer Grey(const std::vector<int>& values)
{
    // Each value becomes one pixel whose red, green and blue bytes are all equal, so a list of
    // three values gives nine bytes; Reds reverses this.
    Buffer rgb;
    for (int v : values) {
        rgb.push_back(static_cast<unsigned char>(v));
        rgb.push_back(static_cast<unsigned char>(v));
        rgb.push_back(static_cast<unsigned char>(v));
    }
    return rgb;
}

// Takes the first byte of every three-byte pixel. For a grey picture that byte is the whole pixel,
// so each table can give one number per pixel.
std::vector<int> Reds(const Buffer& rgb)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        values.push_back(rgb[i]);
    return values;
}

// A fixed seed makes the bytes the same on every run, so a failing case can be repeated. Only the
// low byte of each 32-bit draw is kept.
Buffer Random(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    Buffer rgb(bytes);
    for (unsigned char& b : rgb)
        b = static_cast<unsigned char>(random() & 0xff);
    return rgb;
}

// Each row gives the source size, one grey value per source pixel, the target size and the
// expected value of each target pixel, row by row.
TEST(EvfScale, BilinearTable)
{
    struct Row {
        const char* name;
        int w, h;
        std::vector<int> source;
        int nw, nh;
        std::vector<int> expected;
    };
    const Row rows[] = {
        // Shrinking samples at the middle of each target pixel in both
        // directions: x = 1.5 / 2 + i * 1.5, y likewise.
        {"shrink 3x3 to 2x2", 3, 3, {0, 16, 200, 32, 64, 100, 8, 8, 8}, 2, 2,
         // (0,0): 0*.25*.25 + 16*.75*.25 + 32*.25*.75 + 64*.75*.75 = 45.
         // (1,0): x = 2.25 in the last column, whose right neighbour is itself:
         //        200*.25 + 100*.75 = 125. (0,1) and (1,1) read the last row
         //        only, its lower neighbour being itself.
         {45, 125, 8, 8}},
        // Whole steps land on pixels: no mixing.
        {"shrink 4x2 to 2x1", 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, {6, 8}},
        // Enlarging: no half step across, a half step down; 67.5 truncates.
        {"enlarge 2x2 to 4x4", 2, 2, {0, 100, 200, 40}, 4, 4,
         {50, 67, 85, 85, 150, 102, 55, 55, 200, 120, 40, 40, 200, 120, 40, 40}},
        // The same height is a copy.
        {"equal height", 3, 2, {1, 2, 3, 4, 5, 6}, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Row& row : rows) {
        const Buffer src = Grey(row.source);
        // The target is filled with 0xee first, so any byte that EvfScale leaves unwritten shows
        // up as a wrong value in the comparison.
        Buffer dst(static_cast<std::size_t>(row.nw) * row.nh * 3, 0xee);
        EvfScale(src.data(), row.w, row.h, dst.data(), row.nw, row.nh);
        EXPECT_EQ(Reds(dst), row.expected) << row.name;
    }
}

// A 173x97 frame is shrunk to height 41, at the width that EvfScaledWidth gives. It is scaled once
// into a separate buffer and once onto itself, and the two results must match.
TEST(EvfScale, ShrinkingInPlaceGivesTheSameAsIntoAnotherBuffer)
{
    const int w = 173, h = 97, nh = 41;
    const int nw = EvfScaledWidth(w, h, nh);
    Buffer picture = Random(static_cast<std::size_t>(w) * h * 3, 1);
    Buffer apart(static_cast<std::size_t>(nw) * nh * 3);
    // The scale into the separate buffer has to run first, while picture still holds the unchanged
    // source.
    EvfScale(picture.data(), w, h, apart.data(), nw, nh);
    EvfScale(picture.data(), w, h, picture.data(), nw, nh);
    // The in-place result fills only the front of the larger buffer. Truncating to the separate
    // result's size drops the source bytes that are left over.
    picture.resize(apart.size());
    EXPECT_EQ(picture, apart);
}

// The width is truncated, not rounded: 1024 * 500 / 680 = 752.9 gives 752. A very tall frame
// scaled to height 1 is still given a width of 1.
TEST(EvfGeometry, SizesTable)
{
    // The camera's usual frame at the usual height.
    EXPECT_EQ(EvfScaledWidth(1024, 680, 500), 752);
    EXPECT_EQ(EvfScaledWidth(100, 10000, 1), 1);

    // side is the count cut from each end of a line of the given length. For 560, cutting 250 from
    // each end would leave 60, so the cut is lowered to 230, and 560 - 2 * 230 = 100 remain.
    struct Crop {
        int length, crop, side;
    };
    const Crop crops[] = {
        {1024, 250, 250},  // 524 remain
        {560, 250, 230},   // reduced so that 100 remain
        {1024, 0, 0},
        {1024, -3, 0},     // a negative setting counts as none
        {80, 10, -10},     // shorter than 100: nothing is cut
    };
    for (const Crop& c : crops)
        EXPECT_EQ(EvfCropSide(c.length, c.crop), c.side) << c.length << " crop " << c.crop;

    // Wanted heights below 50, including 0 and negatives, become 50. Heights above the client
    // height become the client height. A client of 60 wins over the floor of 50, and a client of 0
    // gives 1.
    struct Height {
        int wanted, client, shown;
    };
    const Height heights[] = {
        {500, 1024, 500}, {0, 1024, 50}, {-7, 1024, 50}, {99, 1024, 99}, {50, 1024, 50},
        {49, 1024, 50},
        {1000000, 1024, 1024}, {500, 60, 60}, {500, 0, 1},
    };
    for (const Height& c : heights)
        EXPECT_EQ(EvfShownHeight(c.wanted, c.client), c.shown) << c.wanted << " in " << c.client;

    // Both sides must be positive, and the table puts the limit at a ratio of 4 to 1 either way:
    // 400x100 is accepted and 401x100 is not.
    struct Shape {
        int w, h;
        bool accepted;
    };
    const Shape shapes[] = {
        {1024, 680, true}, {680, 1024, true}, {400, 100, true}, {401, 100, false},
        {100, 401, false}, {0, 10, false}, {65535, 2, false},
    };
    for (const Shape& s : shapes)
        EXPECT_EQ(EvfFrameShapeAcceptable(s.w, s.h), s.accepted) << s.w << "x" << s.h;
}

TEST(EvfCrop, ColumnsAndRowsAreCutEvenlyInPlace)
{
    // Column x holds x mod 256, so after cropping each pixel's value shows which source column it
    // came from.
    std::vector<int> columns(1024);
    for (int x = 0; x < 1024; ++x)
        columns[x] = x & 0xff;
    Buffer row = Grey(columns);
    int width = 1024;
    // EvfCropSide(1024, 250) is 250. That many columns go from each side, the 524 left move to the
    // front of the row, and the width is updated through its reference.
    EvfCropColumns(row.data(), width, 1, EvfCropSide(width, 250));
    ASSERT_EQ(width, 524);
    EXPECT_EQ(row[0], 250);
    // The last kept pixel is source column 250 + 523 = 773, whose value is 773 & 0xff = 5.
    EXPECT_EQ(row[523 * 3], (250 + 523) & 0xff);

    Buffer tall = Grey({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // 2 wide, 5 high
    int height = 5;
    // Cutting one row from the top and one from the bottom of the 2x5 picture keeps its rows 2 to
    // 4, values 3 to 8. They sit at the front, so the buffer is cut to 2 * 3 * 3 bytes before the
    // comparison.
    EvfCropRows(tall.data(), 2, height, 1);
    ASSERT_EQ(height, 3);
    tall.resize(2 * 3 * 3);
    EXPECT_EQ(Reds(tall), (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

TEST(EvfBlendOverlay, TableOfPixels)
{
    struct Row {
        int frame, overlay, alpha, result;
    };
    // (frame * (256 - a) + overlay * a) >> 8, and a = 0 leaves the frame.
    const Row rows[] = {
        {0, 255, 255, 254}, {100, 200, 128, 150}, {255, 0, 1, 254},
        {77, 255, 0, 77},   {200, 10, 64, 152},
    };
    // One pixel, with the red, green and blue overlay planes all pointing at the same byte and one
    // alpha byte, so the blend runs over a count of 1.
    for (const Row& row : rows) {
        Buffer rgb = {static_cast<unsigned char>(row.frame), static_cast<unsigned char>(row.frame),
                      static_cast<unsigned char>(row.frame)};
        const unsigned char o = static_cast<unsigned char>(row.overlay);
        const unsigned char a = static_cast<unsigned char>(row.alpha);
        EvfOverlayPlanes planes;
        planes.red = planes.green = planes.blue = &o;
        planes.alpha = &a;
        EvfBlendOverlay(rgb.data(), planes, 1);
        // For 0 under 255 at alpha 255, the formula gives (255 * 255) >> 8 = 254, so full alpha
        // stops one short of the overlay value. For 200 under 10 at 64, it gives (200 * 192 + 10 *
        // 64) >> 8 = 152.
        EXPECT_EQ(rgb[0], row.result) << row.frame << " under " << row.overlay << " at " << row.alpha;
        // Blue is checked as well as red, so both ends of the pixel must get the same blend.
        EXPECT_EQ(rgb[2], row.result);
    }
}

TEST(EvfRunStages, RotationGreyAndMirrorOnATinyFrame)
{
    // 3 wide, 2 high:  1 2 3
    //                  4 5 6
    const Buffer frame = Grey({1, 2, 3, 4, 5, 6});
    struct Row {
        const char* name;
        int rotation;
        bool mirror;
        int width, height;
        std::vector<int> expected;
    };
    const Row rows[] = {
        // Clockwise: the new top row is the old left column read upwards.
        {"90", 90, false, 2, 3, {4, 1, 5, 2, 6, 3}},
        {"270", 270, false, 2, 3, {3, 6, 2, 5, 1, 4}},
        {"180", 180, false, 3, 2, {6, 5, 4, 3, 2, 1}},
        {"mirror", 0, true, 3, 2, {3, 2, 1, 6, 5, 4}},
        {"90 then mirror", 90, true, 2, 3, {1, 4, 2, 5, 3, 6}},
    };
    for (const Row& row : rows) {
        Buffer work = frame;
        Buffer scratch;
        EvfStagesInput input;
        input.rotation = row.rotation;
        input.mirror = row.mirror;
        // EvfRunStages always ends by scaling to input.height. Setting it to the picture's own
        // height after rotation (3 after a quarter turn, otherwise 2) makes that scale a plain
        // copy, so only rotation and mirroring show.
        input.height = row.height == 3 ? 3 : 2;
        // The expected rows come from the 3x2 grid above: at 90 degrees the first row, 4 1, is the
        // left column read from the bottom up.
        const EvfPicture picture = EvfRunStages(work.data(), 3, 2, input, scratch);
        ASSERT_EQ(picture.width, row.width) << row.name;
        ASSERT_EQ(picture.height, row.height) << row.name;
        EXPECT_EQ(Reds(Buffer(picture.rgb, picture.rgb + row.width * row.height * 3)), row.expected)
            << row.name;
    }

    // Colour (10,20,31) must come out as 20 in every channel, and (255,255,254) as 254. These two
    // pixels pin down the grey stage's weighting.
    Buffer colour = {10, 20, 31, 255, 255, 254};
    Buffer scratch;
    EvfStagesInput grey;
    grey.grey = true;
    grey.height = 1;
    const EvfPicture picture = EvfRunStages(colour.data(), 2, 1, grey, scratch);
    EXPECT_EQ(Buffer(picture.rgb, picture.rgb + 6), (Buffer{20, 20, 20, 254, 254, 254}));
}

TEST(EvfRunStages, KeyingReplacesOnlyBackdropPixels)
{
    // Green backdrop, a red subject.
    Buffer frame = {0, 200, 0, 200, 30, 30};
    const Buffer background = {9, 8, 7, 6, 5, 4};
    Buffer scratch;
    EvfStagesInput input;
    input.background = background.data();
    // The first argument is the blueScreen flag, false here. Under this rule the green pixel
    // (0,200,0) takes the background's first pixel, and the red subject is kept.
    input.rule = MakeKeyRule(false, 70, 230, 179);
    input.height = 1;
    const EvfPicture picture = EvfRunStages(frame.data(), 2, 1, input, scratch);
    EXPECT_EQ(Buffer(picture.rgb, picture.rgb + 6), (Buffer{9, 8, 7, 200, 30, 30}));
}

TEST(EvfRunStages, KeysAsTheSharedRuleDoesForEveryRule)
{
    // 37 pixels wide: the wide steps and the pixel-by-pixel tail both run.
    const int w = 37, h = 5;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    Buffer frame = Random(pixels * 3, 21);
    // Half the pixels green or blue backdrop-like, so that every rule keys some.
    for (std::size_t i = 0; i < pixels; i += 2)
        frame[3 * i + 1 + (i % 4 == 0)] = 230;
    const Buffer background = Random(pixels * 3, 22);
    // Some rules have thresholds or levels out of the byte range (negative, 256, 300, 70000), so
    // the wide keying must treat out-of-range settings exactly as KeyRgb does.
    const KeyRule rules[] = {
        MakeKeyRule(false, 70, 230, 179), MakeKeyRule(true, 70, 230, 179),
        MakeKeyRule(false, -5, 70000, 70000), MakeKeyRule(false, 255, 230, 179),
        MakeKeyRule(true, 0, -3, 300), MakeKeyRule(false, 100, 256, 128),
    };
    for (const KeyRule& rule : rules) {
        Buffer expected = frame;
        KeyRgb(expected.data(), background.data(), pixels, rule);
        // The plain keying is KeyRgb itself; this checks the wide one.
        Buffer work = frame;
        Buffer scratch;
        EvfStagesInput input;
        input.background = background.data();
        input.rule = rule;
        input.height = h;
        const EvfPicture picture = EvfRunStages(work.data(), w, h, input, scratch);
        // The output height is h, so the final scale copies, and the keyed bytes can be compared
        // with KeyRgb's directly.
        EXPECT_TRUE(Buffer(picture.rgb, picture.rgb + expected.size()) == expected)
            << "blue " << rule.blueScreen << " threshold " << rule.threshold << " red "
            << rule.redLevel << " third " << rule.thirdLevel;
    }
}

// The stage functions one after another, as the frame pipeline describes them.
Buffer StageByStage(Buffer frame, int w, int h, const EvfStagesInput& in, int& outW, int& outH)
{
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    // Keying comes before the overlay blend, so overlay pixels are never replaced by the
    // background.
    if (in.background)
        KeyRgb(frame.data(), in.background, pixels, in.rule);
    if (in.overlay.Complete())
        EvfBlendOverlay(frame.data(), in.overlay, pixels);
    // image_rotate writes into a second buffer, which is then swapped in. A quarter turn also
    // swaps the width and the height.
    if (in.rotation) {
        Buffer turned(frame.size());
        image_rotate(frame.data(), w, h, in.rotation, turned.data());
        frame.swap(turned);
        if (in.rotation != 180)
            std::swap(w, h);
    }
    if (in.grey)
        image_greyscale(frame.data(), w, h);
    // After a quarter turn the frame's long side is vertical, so the crop cuts rows, measured on
    // the turned height, instead of columns.
    if (in.rotation == 90 || in.rotation == 270)
        EvfCropRows(frame.data(), w, h, EvfCropSide(h, in.crop));
    else
        EvfCropColumns(frame.data(), w, h, EvfCropSide(w, in.crop));
    if (in.mirror)
        image_mirror(frame.data(), w, h);
    // The output width follows from the cropped and turned shape and the wanted height, and that
    // width sizes the scaled buffer.
    outW = EvfScaledWidth(w, h, in.height);
    outH = in.height;
    Buffer scaled(static_cast<std::size_t>(outW) * outH * 3);
    EvfScale(frame.data(), w, h, scaled.data(), outW, outH);
    return scaled;
}

TEST(EvfRunStages, SameAsTheStagesOneAfterAnother)
{
    const int w = 1024, h = 680;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    const Buffer frame = Random(pixels * 3, 7);
    const Buffer background = Random(pixels * 3, 8);
    // Four random planes: red, green and blue for the overlay, then alpha. Alpha values below 200
    // are set to 0.
    Buffer planes[4];
    for (int p = 0; p < 4; ++p)
        planes[p] = Random(pixels, 10 + p);
    // Mostly transparent, as an overlay is.
    for (unsigned char& a : planes[3])
        a = a < 200 ? 0 : a;

    struct Row {
        int rotation;
        int crop;
        bool mirror;
        bool grey;
        int height;
    };
    // The rows cover every rotation, several crops, mirror and grey, and heights below, equal to
    // and above 680, so that the scale both shrinks and enlarges.
    const Row rows[] = {
        {0, 100, true, false, 500}, {0, 0, false, true, 680}, {0, 250, true, false, 900},
        {90, 40, true, false, 500}, {180, 10, false, true, 300}, {270, 0, true, false, 1200},
    };
    for (const Row& row : rows) {
        EvfStagesInput input;
        input.background = background.data();
        input.rule = MakeKeyRule(false, 40, 300, 250);
        input.overlay.red = planes[0].data();
        input.overlay.green = planes[1].data();
        input.overlay.blue = planes[2].data();
        input.overlay.alpha = planes[3].data();
        input.rotation = row.rotation;
        input.crop = row.crop;
        input.mirror = row.mirror;
        input.grey = row.grey;
        input.height = row.height;

        int expectedW = 0, expectedH = 0;
        const Buffer expected = StageByStage(frame, w, h, input, expectedW, expectedH);
        // With and without the wide instructions: the same bytes.
        for (bool wide : {true, false}) {
            EvfAllowWideInstructions(wide);
            Buffer work = frame;
            Buffer scratch;
            const EvfPicture picture = EvfRunStages(work.data(), w, h, input, scratch);
            ASSERT_EQ(picture.width, expectedW) << "rotation " << row.rotation;
            ASSERT_EQ(picture.height, expectedH) << "rotation " << row.rotation;
            EXPECT_TRUE(Buffer(picture.rgb, picture.rgb + expected.size()) == expected)
                << "rotation " << row.rotation << " crop " << row.crop << " height " << row.height
                << (wide ? " wide" : " plain");
        }
        // The loop last set wide instructions to false, so they are switched back on before the
        // next row and before later tests.
        EvfAllowWideInstructions(true);
    }
}

}  // namespace
