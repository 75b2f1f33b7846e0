// Focus-point layouts, in-focus bits and the outlines for each rotation, at
// the size of a 2464 x 1648 picture.
#include "review/focus_points.h"

#include "imaging/exif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The picture the points are laid over.
const int kPictureW = 2464;
// 2464 / 2 = 1232 and 1648 / 2 = 824. These are the centre coordinates that recur in the
// expectations below.
const int kPictureH = 1648;

// Builds an `Exif` with only the model set. Layouts built from it mark a point in focus only where
// a test sets a bit itself.
Exif Camera(const char* model)
{
    Exif exif;
    exif.m_model = model;
    return exif;
}

struct Centre {
    int x, y;
};

// Returns the indices of in-focus points in layout order. The result is empty when none is marked,
// and `EXPECT_EQ` compares it with the expected list.
std::vector<int> InFocus(const FocusLayout& layout)
{
    std::vector<int> indices;
    for (size_t i = 0; i < layout.points.size(); ++i)
        if (layout.points[i].inFocus)
            indices.push_back(static_cast<int>(i));
    return indices;
}

// 61 points are laid out as a top row of 3 (indices 0–2), five rows of 11 starting at 3 + row × 11
// (3, 14, 25, 36, 47), and a bottom row of 3 (58–60): 3 + 55 + 3 = 61. Column 5 and the middle row
// sit on the picture's centre, 1232 by 824.
TEST(FocusPoints, SixtyOnePointBodies)
{
    for (const char* model : {"Canon EOS 5D Mark III", "Canon EOS-1D X", "Canon EOS-1D C"}) {
        SCOPED_TRACE(model);
        const FocusLayout layout = LayoutFocusPoints(Camera(model), kPictureW, kPictureH);
        ASSERT_EQ(layout.kind, FocusLayoutKind::Points61);
        ASSERT_EQ(layout.points.size(), 61u);
        // A radius of 0 means no circle is expected for this layout.
        EXPECT_EQ(layout.circleRadius, 0);
        for (const FocusPoint& p : layout.points) {
            EXPECT_EQ(p.width, 77);
            EXPECT_EQ(p.height, 77);
        }
        const int topX[3] = {1111, 1232, 1353};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(layout.points[i].x, topX[i]);
            EXPECT_EQ(layout.points[i].y, 546);
            EXPECT_EQ(layout.points[58 + i].x, topX[i]);
            EXPECT_EQ(layout.points[58 + i].y, 1102);
        }
        const int rowY[5] = {639, 732, 824, 916, 1009};
        for (int row = 0; row < 5; ++row) {
            const FocusPoint* first = &layout.points[3 + row * 11];
            EXPECT_EQ(first[0].x, 579) << "row " << row;
            EXPECT_EQ(first[5].x, 1232) << "row " << row;
            EXPECT_EQ(first[10].x, 1885) << "row " << row;
            for (int c = 0; c < 11; ++c)
                EXPECT_EQ(first[c].y, rowY[row]) << "row " << row << " column " << c;
        }
    }
}

// Row starts 0, 7, 17, 28 and 38 give rows of 7, 10, 11, 10 and 7 points, 45 in all. The middle
// row's ends, 596 and 1868, sum to 2464, so that row is symmetric about x = 1232.
TEST(FocusPoints, FortyFivePointBodies)
{
    const FocusLayout layout = LayoutFocusPoints(Camera("Canon EOS-1D Mark IV"), kPictureW, kPictureH);
    ASSERT_EQ(layout.kind, FocusLayoutKind::Points45);
    ASSERT_EQ(layout.points.size(), 45u);
    EXPECT_EQ(layout.circleRadius, 0);
    const int rowY[5] = {475, 652, 824, 996, 1173};
    const int rowStart[5] = {0, 7, 17, 28, 38};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(layout.points[rowStart[row]].y, rowY[row]) << "row " << row;
    for (const FocusPoint& p : layout.points) {
        EXPECT_EQ(p.width, 82);
        EXPECT_EQ(p.height, 116);
    }
    EXPECT_EQ(layout.points[0].x, 839);
    EXPECT_EQ(layout.points[17].x, 596);
    EXPECT_EQ(layout.points[27].x, 1868);

    // "Canon EOS-1Ds" bodies share the layout.
    EXPECT_EQ(LayoutFocusPoints(Camera("Canon EOS-1Ds Mark II"), kPictureW, kPictureH).kind,
              FocusLayoutKind::Points45);
}

// One row per layout and bit numbering: the focus field and, in drawing
// order, the bit that marks each point in focus.
struct BitCase {
    const char* model;
    // Writes a single bit into the body's focus field. `bits[i]` is the bit that must light point
    // i.
    std::function<void(Exif&, int bit)> set;
    std::vector<int> bits;
};

// Inclusive at both ends: `Range(0, 44)` has 45 values. It returns empty when `from > to`.
std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const std::vector<int>& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Point 0 of the 61-point layout uses the top bit of the 64-bit mask.
void Set61(Exif& e, int bit) { e.m_afPointsInFocus61 = uint64_t(1) << bit; }
// The 45-point field is a byte array. For example, bit 19 goes to byte 2 with mask 0x08. Only that
// byte is assigned, and the test relies on the other bytes having no bits set.
void Set45(Exif& e, int bit) { e.m_afPointsInFocus45[bit / 8] = static_cast<unsigned char>(1u << (bit % 8)); }
void SetMain(Exif& e, int bit) { e.m_afPointsInFocus = int32_t(1) << bit; }
void Set5D(Exif& e, int bit) { e.m_afPointsInFocus5D = int32_t(1) << bit; }
void Set7(Exif& e, int bit) { e.m_afPointsInFocus7 = int32_t(1) << bit; }

TEST(FocusPoints, EachPointHasItsOwnInFocusBit)
{
    // Point k uses bit 63 − k, so points 0 to 60 take bits 63 down to 3.
    std::vector<int> bits61;
    for (int k = 0; k < 61; ++k)
        bits61.push_back(63 - k);
    const std::vector<BitCase> cases = {
        {"Canon EOS 5D Mark III", Set61, bits61},
        {"Canon EOS-1D Mark III", Set45, Range(0, 44)},
        {"Canon EOS-1Ds Mark III", Set45, Range(0, 44)},
        {"Canon EOS-1D Mark IV", Set45,
         Concat({Range(10, 16), Range(19, 28), Range(29, 39), Range(40, 49), Range(52, 58)})},
        {"Canon EOS 6D", SetMain, {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13}},
        {"Canon EOS 350D DIGITAL", Set7, {1, 2, 3, 4, 5, 6, 0}},
        {"Canon EOS 10D", Set7, {6, 5, 3, 1, 0, 4, 2}},
        {"Canon EOS 300D DIGITAL", Set7, {6, 5, 3, 1, 0, 4, 2}},
        {"Canon EOS 1000D", Set7, {5, 3, 0, 4, 6, 1, 2}},
        {"Canon EOS 7D", SetMain,
         {14, 10, 2, 6, 1, 9, 22, 12, 4, 7, 3, 11, 21, 8, 0, 5, 15, 23, 13}},
        {"Canon EOS 70D", SetMain,
         {14, 10, 2, 6, 1, 9, 22, 12, 4, 7, 3, 11, 21, 8, 0, 5, 15, 23, 13}},
        {"Canon EOS 40D", SetMain, {3, 4, 5, 0, 8, 1, 2, 6, 7}},
        {"Canon EOS 5D Mark II", SetMain, {3, 4, 5, 0, 8, 1, 2, 6, 7}},
        {"Canon EOS 550D", SetMain, {3, 4, 5, 0, 8, 1, 2, 6, 7}},
        {"Canon EOS 5D", Set5D, {0, 8, 4, 2, 6, 1, 3, 7, 5}},
    };
    for (const BitCase& c : cases) {
        // The point count must match the bit list first, so every point is covered. Then, for each
        // point, only its bit is set and exactly that index must come back. This shows the bits
        // map one-to-one onto points.
        ASSERT_EQ(LayoutFocusPoints(Camera(c.model), kPictureW, kPictureH).points.size(), c.bits.size()) << c.model;
        for (size_t i = 0; i < c.bits.size(); ++i) {
            Exif exif = Camera(c.model);
            c.set(exif, c.bits[i]);
            EXPECT_EQ(InFocus(LayoutFocusPoints(exif, kPictureW, kPictureH)), std::vector<int>{int(i)})
                << c.model << ", bit " << c.bits[i];
        }
    }
    // The 5D's points are read from their own field only.
    Exif fiveD = Camera("Canon EOS 5D");
    // All 32 bits of the main field are set here, yet none of the 5D's points may light up.
    fiveD.m_afPointsInFocus = -1;
    EXPECT_TRUE(InFocus(LayoutFocusPoints(fiveD, kPictureW, kPictureH)).empty());
}

TEST(FocusPoints, ThreePointBodiesReadTheShotInformation)
{
    struct Case {
        int shotInfo14;
        std::vector<int> inFocus;
    };
    const Case cases[] = {
        {0x3002, {1}}, {0x1000, {1}}, {0x1007, {1}}, {0x3007, {0, 1, 2}},
        {0x3004, {0}}, {0x3001, {2}}, {0x2007, {}},  {0x0000, {}},
    };
    for (const char* model : {"Canon EOS D30", "Canon EOS D60"}) {
        // Each row gives a value for `m_shotInfo14` and the indices it must mark. Both bodies must
        // give the same answer.
        for (const Case& c : cases) {
            Exif exif = Camera(model);
            exif.m_shotInfo14 = c.shotInfo14;
            const FocusLayout layout = LayoutFocusPoints(exif, kPictureW, kPictureH);
            ASSERT_EQ(layout.kind, FocusLayoutKind::Points3) << model;
            EXPECT_EQ(InFocus(layout), c.inFocus) << model << std::hex << ", 0x" << c.shotInfo14;
        }
    }
}

// Circle and point positions of the smaller layouts.
struct LayoutCase {
    const char* model;
    FocusLayoutKind kind;
    int circleRadius;
    std::vector<Centre> centres;  // empty: not checked here
    int width, height;            // of the first point; 0: not checked
};

// In `nine`, index 1 is the centre (1232, 824), and the left and right points, 572 and 1892, sum
// to 2464. `seven` puts its centre at index 2.
TEST(FocusPoints, LayoutsOfTheSmallerBodies)
{
    const std::vector<Centre> nine = {{572, 824},  {1232, 824}, {1892, 824},
                                      {1232, 461}, {1232, 1187}, {821, 636},
                                      {1643, 636}, {821, 1012},  {1643, 1012}};
    const std::vector<Centre> seven = {{410, 824},  {740, 824},  {1232, 824}, {1724, 824},
                                       {2053, 824}, {1232, 412}, {1232, 1236}};
    const std::vector<LayoutCase> cases = {
        {"Canon EOS 40D", FocusLayoutKind::Points9, 206, nine, 34, 51},
        {"Canon EOS 20D", FocusLayoutKind::Points9, 283, nine, 34, 51},
        {"Canon EOS 400D DIGITAL", FocusLayoutKind::Points9, 0, nine, 34, 51},
        {"Canon EOS 5D",
         FocusLayoutKind::Points9,
         179,
         {{711, 824}, {1232, 824}, {1753, 824}, {1232, 594}, {1232, 1054},
          {982, 696}, {1482, 696}, {982, 952}, {1482, 952}},
         34,
         51},
        {"Canon EOS 5D Mark II", FocusLayoutKind::Points9, 179, {{711, 824}}, 34, 51},
        {"Canon EOS 6D", FocusLayoutKind::Points11, 178, {{1232, 601}}, 45, 34},
        {"Canon EOS 7D", FocusLayoutKind::Points19, 0, {{1232, 469}}, 103, 125},
        {"Canon EOS 70D", FocusLayoutKind::Points19, 0, {{1232, 469}}, 103, 125},
        {"Canon EOS 10D", FocusLayoutKind::Points7, 271, seven, 82, 116},
        {"Canon EOS 300D DIGITAL", FocusLayoutKind::Points7, 0, seven, 82, 116},
        {"Canon EOS 350D DIGITAL", FocusLayoutKind::Points7, 0, seven, 82, 116},
        {"Canon EOS 1000D", FocusLayoutKind::Points7, 0, seven, 82, 116},
        {"Canon EOS D30", FocusLayoutKind::Points3, 328, {{821, 824}, {1232, 824}, {1642, 824}}, 82, 116},
        {"Canon EOS Kiss X5", FocusLayoutKind::Points9, 206, nine, 34, 51},
        {"Canon EOS REBEL T3", FocusLayoutKind::Points9, 206, nine, 34, 51},
        {"Canon EOS 1100D", FocusLayoutKind::Points9, 206, nine, 34, 51},
        {"Canon PowerShot G12", FocusLayoutKind::None, 0, {}, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.model);
        const FocusLayout layout = LayoutFocusPoints(Camera(c.model), kPictureW, kPictureH);
        ASSERT_EQ(layout.kind, c.kind);
        EXPECT_EQ(layout.circleRadius, c.circleRadius);
        if (c.kind == FocusLayoutKind::None) {
            EXPECT_TRUE(layout.points.empty());
            continue;
        }
        // `centres` may be shorter than the layout, so only its first entries are checked. For
        // example, the 5D Mark II checks only point 0.
        ASSERT_GE(layout.points.size(), c.centres.size());
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_EQ(layout.points[i].x, c.centres[i].x) << "point " << i;
            EXPECT_EQ(layout.points[i].y, c.centres[i].y) << "point " << i;
        }
        // Every body except the pointless one has its first point's size checked. Later points can
        // differ, as the checks below show.
        EXPECT_EQ(layout.points[0].width, c.width);
        EXPECT_EQ(layout.points[0].height, c.height);
    }
    // The 6D's centre point and the 7-point bodies' centre and upright points.
    const FocusLayout sixD = LayoutFocusPoints(Camera("Canon EOS 6D"), kPictureW, kPictureH);
    // On the 6D, centre point 5 is 55 by 58, while the first point is 45 by 34.
    EXPECT_EQ(sixD.points[5].width, 55);
    EXPECT_EQ(sixD.points[5].height, 58);
    const FocusLayout tenD = LayoutFocusPoints(Camera("Canon EOS 10D"), kPictureW, kPictureH);
    // On the 10D, the centre point 2 is 116 wide where the first point is 82. The upright point 5
    // is the first point's 82 by 116 turned to 116 by 82.
    EXPECT_EQ(tenD.points[2].width, 116);
    EXPECT_EQ(tenD.points[5].width, 116);
    EXPECT_EQ(tenD.points[5].height, 82);
}

// `FocusFamilyOf` takes the first matching row, without regard to case. "1100D" falls into `E100D`
// because it contains "100d". "Kiss X7i" and "REBEL T3i" must match before the names without "i".
// An empty name gives `None`.
TEST(FocusPoints, FamilyNamesAreMatchedInOrder)
{
    struct Case {
        const char* model;
        FocusFamily family;
    };
    const Case cases[] = {
        {"Canon EOS Kiss X7i", FocusFamily::E700D},
        {"Canon EOS Kiss X7", FocusFamily::E100D},
        {"Canon EOS REBEL T3i", FocusFamily::E600D},
        {"Canon EOS REBEL T3", FocusFamily::E1100D},
        {"Canon EOS Kiss X50", FocusFamily::E1100D},
        {"Canon EOS Kiss X5", FocusFamily::E600D},
        {"Canon EOS Kiss X6i", FocusFamily::E650D},
        {"Canon EOS 1100D", FocusFamily::E100D},  // contains "100d", one row earlier
        {"Canon EOS 100D", FocusFamily::E100D},
        {"Canon EOS REBEL SL1", FocusFamily::E100D},
        {"Canon EOS Kiss X3", FocusFamily::E500D},
        {"Canon EOS REBEL T1i", FocusFamily::E500D},
        {"Canon EOS 550D", FocusFamily::E550D},
        {"Canon EOS Kiss X4", FocusFamily::E550D},
        {"Canon EOS DIGITAL REBEL XSi", FocusFamily::E450D},
        {"Canon EOS Kiss Digital X2", FocusFamily::E450D},
        {"Canon EOS DIGITAL REBEL XS", FocusFamily::E1000D},
        {"Canon EOS Kiss Digital F", FocusFamily::E1000D},
        {"Canon EOS DIGITAL REBEL XTi", FocusFamily::E400D},
        {"Canon EOS Kiss Digital X", FocusFamily::E400D},
        {"Canon EOS DIGITAL REBEL XT", FocusFamily::E350D},
        {"Canon EOS Kiss Digital N", FocusFamily::E350D},
        {"Canon EOS Kiss Digital", FocusFamily::E300D},
        {"Canon EOS DIGITAL REBEL", FocusFamily::E300D},
        {"CANON EOS 400D DIGITAL", FocusFamily::E400D},
        {"Canon EOS 40D", FocusFamily::None},
        {"Canon EOS 5D Mark III", FocusFamily::None},
        {"Canon PowerShot G12", FocusFamily::None},
        {"", FocusFamily::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusFamilyOf(c.model), c.family) << c.model;

    // Where the families differ in what is drawn.
    EXPECT_EQ(LayoutFocusPoints(Camera("Canon EOS DIGITAL REBEL XS"), kPictureW, kPictureH).kind,
              FocusLayoutKind::Points7);
    EXPECT_EQ(LayoutFocusPoints(Camera("Canon EOS DIGITAL REBEL XSi"), kPictureW, kPictureH).kind,
              FocusLayoutKind::Points9);
    EXPECT_EQ(LayoutFocusPoints(Camera("Canon EOS Kiss Digital X"), kPictureW, kPictureH).circleRadius, 0);
}

TEST(FocusPoints, ModelTextsAtTheVeryStartDoNotCount)
{
    // The large layouts look for their text after the first character only.
    EXPECT_EQ(LayoutFocusPoints(Camera("eos-1d mark iv"), kPictureW, kPictureH).kind, FocusLayoutKind::None);
    // The name begins with the text itself, so no large layout is found. The next line finds one
    // once a leading space is added.
    EXPECT_EQ(LayoutFocusPoints(Camera("5d mark iii"), kPictureW, kPictureH).kind, FocusLayoutKind::None);
    EXPECT_EQ(LayoutFocusPoints(Camera(" eos-1d mark iv"), kPictureW, kPictureH).kind, FocusLayoutKind::Points45);
    // Letter case does not matter.
    EXPECT_EQ(LayoutFocusPoints(Camera("CANON EOS 7D"), kPictureW, kPictureH).kind, FocusLayoutKind::Points19);
}

// ----- outlines on the turned bitmap

struct Box {
    // Both ends are painted pixels, so a box from 555 to 588 is 34 pixels wide.
    int left, top, right, bottom;  // painted pixels, inclusive
    bool operator==(const Box& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Lets gtest print boxes in failure messages.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "[" << b.left << ".." << b.right << "] x [" << b.top << ".." << b.bottom << "]";
}

// The pixels a rectangle covers, or the closed box four lines enclose.
Box Covered(const std::vector<FocusShape>& shapes, size_t first)
{
    // For a rectangle, `x2` and `y2` are its width and height, so the last pixel is at `x1 + x2 −
    // 1`. Example: the 40D outer box is 572 − 17 = 555 to 555 + 34 − 1 = 588.
    const FocusShape& s = shapes[first];
    if (s.kind == FocusShapeKind::Rectangle)
        return {s.x1, s.y1, s.x1 + s.x2 - 1, s.y1 + s.y2 - 1};
    // The box starts at the first line's start point and grows with each endpoint of the four
    // lines.
    Box box = {s.x1, s.y1, s.x1, s.y1};
    for (size_t i = first; i < first + 4; ++i) {
        EXPECT_EQ(shapes[i].kind, FocusShapeKind::Line);
        // Each line starts where the one before ended, so the four close.
        EXPECT_EQ(shapes[i].x2, shapes[(i - first + 1) % 4 + first].x1);
        EXPECT_EQ(shapes[i].y2, shapes[(i - first + 1) % 4 + first].y1);
        box.left = std::min({box.left, shapes[i].x1, shapes[i].x2});
        box.right = std::max({box.right, shapes[i].x1, shapes[i].x2});
        box.top = std::min({box.top, shapes[i].y1, shapes[i].y2});
        box.bottom = std::max({box.bottom, shapes[i].y1, shapes[i].y2});
    }
    return box;
}

bool SameColour(const FocusColour& a, int r, int g, int b)
{
    return a.red == r && a.green == g && a.blue == b;
}

TEST(FocusPoints, OutlinesForEachRotation)
{
    // The 40D's left point: centre (572, 824), 34 by 51, in focus.
    struct Case {
        int rotation;
        int bitmapWidth, bitmapHeight;
        Box circle;  // left, top, width, height
        Box outer, inner;
    };
    // The circle is the 40D radius of 206 around the centre: 1232 − 206 = 1026, 824 − 206 = 618,
    // 412 across. For 90 and 270 the bitmap's sides swap, and so do those values. The turned
    // outlines are one pixel larger, as in `TurnedBoxesAreOnePixelLarger`.
    const Case cases[] = {
        {0, kPictureW, kPictureH, {1026, 618, 412, 412}, {555, 799, 588, 849}, {556, 800, 587, 848}},
        {90, kPictureH, kPictureW, {618, 1026, 412, 412}, {799, 555, 850, 589}, {800, 556, 849, 588}},
        {180, kPictureW, kPictureH, {1026, 618, 412, 412}, {1875, 799, 1909, 850}, {1876, 800, 1908, 849}},
        {270, kPictureH, kPictureW, {618, 1026, 412, 412}, {799, 1875, 850, 1909}, {800, 1876, 849, 1908}},
    };
    Exif exif = Camera("Canon EOS 40D");
    // Bit 3 is point 0 in the 40D's bit list, which is the left point at (572, 824).
    exif.m_afPointsInFocus = 1 << 3;
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        const std::vector<FocusShape> shapes =
            FocusPointShapes(exif, c.bitmapWidth, c.bitmapHeight, c.rotation);
        // Upright, each point is two rectangles, an outer and an inner one. Turned, it is two
        // four-line outlines, 8 shapes. After the ellipse at index 0 come 9 points.
        const size_t perPoint = c.rotation == 0 ? 2 : 8;
        ASSERT_EQ(shapes.size(), 1 + 9 * perPoint);
        ASSERT_EQ(shapes[0].kind, FocusShapeKind::Ellipse);
        EXPECT_EQ((Box{shapes[0].x1, shapes[0].y1, shapes[0].x2, shapes[0].y2}), c.circle);
        EXPECT_TRUE(SameColour(shapes[0].colour, 80, 80, 80));

        EXPECT_EQ(Covered(shapes, 1), c.outer);
        // The inner outline starts halfway through the point's shapes.
        EXPECT_EQ(Covered(shapes, 1 + perPoint / 2), c.inner);
        EXPECT_TRUE(SameColour(shapes[1].colour, 180, 0, 0));
        EXPECT_TRUE(SameColour(shapes[1 + perPoint / 2].colour, 255, 0, 0));
        // The next point is idle.
        EXPECT_TRUE(SameColour(shapes[1 + perPoint].colour, 0, 0, 0));
        EXPECT_TRUE(SameColour(shapes[1 + perPoint + perPoint / 2].colour, 80, 80, 80));
    }
}

TEST(FocusPoints, TurnedBoxesAreOnePixelLarger)
{
    // The 7D has no circle, so point p starts at shape p × 2 upright and p × 8 turned. There are
    // 19 × 8 shapes in all.
    const Exif exif = Camera("Canon EOS 7D");
    const std::vector<FocusShape> upright = FocusPointShapes(exif, kPictureW, kPictureH, 0);
    for (int rotation : {90, 180, 270}) {
        const bool swap = rotation != 180;
        const std::vector<FocusShape> turned =
            FocusPointShapes(exif, swap ? kPictureH : kPictureW, swap ? kPictureW : kPictureH, rotation);
        ASSERT_EQ(turned.size(), 19u * 8) << rotation;
        for (size_t p = 0; p < 19; ++p) {
            const Box a = Covered(upright, p * 2);
            const Box b = Covered(turned, p * 8);
            const int width = a.right - a.left + 1;
            const int height = a.bottom - a.top + 1;
            // For 90 and 270 the width and height swap. In every turn, each side is one pixel
            // longer than upright.
            EXPECT_EQ(b.right - b.left + 1, (swap ? height : width) + 1) << rotation << " point " << p;
            EXPECT_EQ(b.bottom - b.top + 1, (swap ? width : height) + 1) << rotation << " point " << p;
        }
    }
}

TEST(FocusPoints, CircleStaysCentredOnTurnedPictures)
{
    for (int rotation : {90, 270}) {
        const std::vector<FocusShape> shapes = FocusPointShapes(Camera("Canon EOS 6D"), kPictureH, kPictureW, rotation);
        ASSERT_FALSE(shapes.empty());
        ASSERT_EQ(shapes[0].kind, FocusShapeKind::Ellipse);
        // `x2` and `y2` hold the circle's diameter. With the 6D radius of 178 at 90 degrees, `x1`
        // = 824 − 178 = 646, and 646 + 178 = 824.
        EXPECT_EQ(shapes[0].x1 + shapes[0].x2 / 2, kPictureH / 2) << rotation;
        EXPECT_EQ(shapes[0].y1 + shapes[0].y2 / 2, kPictureW / 2) << rotation;
    }
}

TEST(FocusPoints, NothingForUnknownBodiesOrRotations)
{
    // An unknown body gets no shapes at any rotation. A known body gets none at angles other than
    // 0, 90, 180 and 270.
    for (int rotation : {0, 90, 180, 270})
        EXPECT_TRUE(FocusPointShapes(Camera("Canon PowerShot G12"), kPictureW, kPictureH, rotation).empty()) << rotation;
    for (int rotation : {-90, 45, 360})
        EXPECT_TRUE(FocusPointShapes(Camera("Canon EOS 40D"), kPictureW, kPictureH, rotation).empty()) << rotation;
    // The 400D has its nine points but no circle.
    const std::vector<FocusShape> shapes = FocusPointShapes(Camera("Canon EOS 400D DIGITAL"), kPictureW, kPictureH, 0);
    // The 400D has 9 points of two rectangles each, 18 shapes, and no ellipse since its radius is
    // 0.
    ASSERT_EQ(shapes.size(), 18u);
    for (const FocusShape& s : shapes)
        EXPECT_EQ(s.kind, FocusShapeKind::Rectangle);
}

}  // namespace
