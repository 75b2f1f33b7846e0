/*
 * Maps a camera's Model tag to an autofocus-point layout and turns that layout into outline shapes
 * for a preview. LayoutFocusPoints lowercases the model, FindFamily sorts consumer bodies into
 * families, and ChooseLayout picks one layout routine. That routine appends FocusPoint boxes sized
 * as fractions of the unrotated picture, setting inFocus from whichever Exif focus field the body
 * uses. FocusPointShapes swaps width and height for quarter turns and asks for the layout in the
 * unrotated frame. It then emits the metering circle followed by an outer and an inner box per
 * point, which DrawFocusPoint maps onto the turned bitmap.
 */
#include "review/focus_points.h"

#include "imaging/exif.h"

#include <wx/string.h>

namespace {

typedef FocusFamily Family;

// One row of kFamilies: up to three lowercase texts, unused slots null, any one of which names the
// family.
struct FamilyRow {
    const char* texts[3];
    Family family;
};

// Not CCamera::SetModelFlags's list, on purpose: the families read the image's
// Model tag and follow the layouts drawn for it.
// Tried in order, each row's texts in order; the order settles the names
// that contain each other ("x7i" and "x7", "t3i" and "t3", "kiss digital x"
// and "kiss digital").
const FamilyRow kFamilies[] = {
    {{"500d", "x3", "t1i"}, Family::E500D},
    {{"600d", "t3i", nullptr}, Family::E600D},
    {{"650d", "t4i", nullptr}, Family::E650D},
    {{"700d", "t5i", "x7i"}, Family::E700D},
    {{"100d", "sl1", "x7"}, Family::E100D},
    {{"1100d", "x50", "t3"}, Family::E1100D},
    {{"x5", nullptr, nullptr}, Family::E600D},
    {{"x6", nullptr, nullptr}, Family::E650D},
    {{"550d", "x4", "t2i"}, Family::E550D},
    {{"450d", "kiss digital x2", "xsi"}, Family::E450D},
    {{"1000d", "kiss digital f", "xs"}, Family::E1000D},
    {{"400d", "kiss digital x", "xti"}, Family::E400D},
    {{"350d", "kiss digital n", "xt"}, Family::E350D},
    {{"300d", "kiss digital", "rebel"}, Family::E300D},
};

// Plain substring search; the name must already be lowercase, as every text matched in this file
// is.
bool Contains(const wxString& name, const char* text)
{
    return name.find(text) != wxString::npos;
}

// Camera names begin with the maker's name, so a model text that is part of
// the name never stands at its very start.
bool ContainsPastStart(const wxString& name, const char* text)
{
    return name.find(text, 1) != wxString::npos;
}

// The first row with any matching text wins. So "canon eos kiss x50" is E1100D through "x50"
// before the later "x5" row can claim it for E600D. A name containing "rebel" that no earlier row
// matches falls to E300D.
Family FindFamily(const wxString& name)
{
    for (const FamilyRow& row : kFamilies) {
        for (const char* text : row.texts) {
            if (text && Contains(name, text))
                return row.family;
        }
    }
    // For any body no row names; ChooseLayout then decides by the name alone.
    return Family::None;
}

// Which layout routine runs. The three P7 orders share one geometry and differ only in which bit
// belongs to each point. P9Eos5D reads a different Exif field from P9.
enum class Choice {
    None,
    P61,
    P45,
    P11,
    P7OrderA,
    P7OrderB,
    P7OrderC,
    P3,
    P19,
    P9,
    P9Eos5D,
};

// Tests run in a fixed order and the first hit wins. "5d mark iii" is caught here before the later
// "eos 5d mark ii" and "eos 5d" tests, both of which it also contains, and "1d x" before the
// general "eos-1d". The family only decides where no name test above it matched.
Choice ChooseLayout(const wxString& name, Family family)
{
    if (ContainsPastStart(name, "5d mark iii") || ContainsPastStart(name, "1d x") ||
        ContainsPastStart(name, "1d c"))
        return Choice::P61;
    if (ContainsPastStart(name, "eos-1d"))  // also every "eos-1ds"
        return Choice::P45;
    if (ContainsPastStart(name, "eos 6d"))
        return Choice::P11;
    if (family == Family::E350D)
        return Choice::P7OrderA;
    if (Contains(name, "eos 10d") || family == Family::E300D)
        return Choice::P7OrderB;
    if (family == Family::E1000D)
        return Choice::P7OrderC;
    if (Contains(name, "eos d30") || Contains(name, "eos d60"))
        return Choice::P3;
    if (Contains(name, "eos 7d") || Contains(name, "eos 70d"))
        return Choice::P19;
    for (const char* text :
         {"eos 20d", "eos 30d", "eos 40d", "eos 50d", "eos 60d", "eos 5d mark ii"}) {
        if (Contains(name, text))
            return Choice::P9;
    }
    // The remaining consumer families share the nine-point geometry; E350D, E300D and E1000D have
    // already returned above.
    switch (family) {
    case Family::E400D:
    case Family::E450D:
    case Family::E500D:
    case Family::E550D:
    case Family::E600D:
    case Family::E650D:
    case Family::E700D:
    case Family::E100D:
    case Family::E1100D:
        return Choice::P9;
    default:
        break;
    }
    // Last, so only a 5D that no earlier test matched reaches it.
    if (Contains(name, "eos 5d"))
        return Choice::P9Eos5D;
    return Choice::None;
}

// True when bit n (0 = least significant) is set. Shifting the unsigned value keeps bit 31 from
// bringing in the sign; n must be 0 to 31.
bool Bit(int32_t bits, int n)
{
    return (static_cast<uint32_t>(bits) >> n) & 1u;
}

// The sizes of the 45-, 7- and 3-point boxes, rounded to the nearest pixel.
int SmallBoxWidth(int W)
{
    // A 2464-pixel-wide picture gives (2464*82+41)/2464 = 82, and SmallBoxHeight of a
    // 1648-pixel-high one gives 116.
    return (W * 82 + 41) / 2464;
}

int SmallBoxHeight(int H)
{
    return (H * 116 + 58) / 1648;
}

// Sixty-one square boxes of side s: three above, five rows of eleven, three below. Columns are
// offsets from the centre in 1/1516 of the width, rows in 1/71 of the height. So for H = 710, e(4)
// is 40 and the middle rows sit 40 and 80 pixels either side of the centre.
void Layout61(const Exif& exif, int W, int H, FocusLayout& layout)
{
    const int cx = W / 2;
    const int cy = H / 2;
    const int s = (W * 48) / 1536;
    auto d = [W](int k) { return (W * k) / 1516; };
    auto e = [H](int j) { return (H * j) / 71; };
    const int columns[11] = {cx - d(402), cx - d(324), cx - d(248), cx - d(168), cx - d(75), cx,
                             cx + d(75),  cx + d(168), cx + d(248), cx + d(324), cx + d(402)};
    const int middleRows[5] = {cy - e(8), cy - e(4), cy, cy + e(4), cy + e(8)};

    auto add = [&](int x, int y) {
        const int k = static_cast<int>(layout.points.size());
        // Point k, counted in drawing order, reads bit 63-k of the 61-point field: the first box
        // reads bit 63, the last (k = 60) bit 3.
        const bool inFocus = (exif.m_afPointsInFocus61 >> (63 - k)) & 1u;
        layout.points.push_back({x, y, s, s, inFocus});
    };
    for (int c = 4; c <= 6; ++c)
        add(columns[c], cy - e(12));
    for (int y : middleRows)
        for (int x : columns)
            add(x, y);
    for (int c = 4; c <= 6; ++c)
        add(columns[c], cy + e(12));
}

// x positions in 1/2464 of the picture's width.
const int kRow1[7] = {839, 975, 1110, 1232, 1354, 1489, 1625};
const int kRow2[10] = {660, 789, 917, 1046, 1175, 1289, 1418, 1547, 1675, 1804};
const int kMiddleRow[11] = {596, 724, 853, 982, 1110, 1232, 1354, 1482, 1611, 1740, 1868};

// Forty-five boxes in rows of 7, 10, 11, 10 and 7, the outer rows reusing kRow1 and kRow2. Row
// offsets are in 1/1648 of the height.
void Layout45(const Exif& exif, const wxString& name, int W, int H, FocusLayout& layout)
{
    const int cy = H / 2;
    const int w = SmallBoxWidth(W);
    const int h = SmallBoxHeight(H);
    struct Row {
        int y;
        const int* columns;
        int count;
        int firstBit;
    };
    const Row rows[5] = {
        {cy - (H * 349) / 1648, kRow1, 7, 10},       {cy - (H * 172) / 1648, kRow2, 10, 19},
        {cy, kMiddleRow, 11, 29},                    {cy + (H * 172) / 1648, kRow2, 10, 40},
        {cy + (H * 349) / 1648, kRow1, 7, 52},
    };
    // The Mark III bodies number their points in drawing order.
    const bool drawingOrder = ContainsPastStart(name, "mark iii");
    for (const Row& row : rows) {
        for (int i = 0; i < row.count; ++i) {
            // Outside drawing order each row numbers its points from its own firstBit, e.g. the
            // middle row's sixth point is bit 29+5 = 34.
            const int bit = drawingOrder ? static_cast<int>(layout.points.size()) : row.firstBit + i;
            // Bits are packed eight to a byte, least significant first: bit 34 is bit 2 of byte 4.
            const bool inFocus = (exif.m_afPointsInFocus45[bit / 8] >> (bit % 8)) & 1u;
            // At W = 2464 the x is the table value itself, and the middle row's 1232 is the
            // centre.
            layout.points.push_back({(W * row.columns[i]) / 2464, row.y, w, h, inFocus});
        }
    }
}

// Eleven points plus a metering circle. Every size and offset, vertical ones too, scales with the
// width in 1/1516 steps. Right and lower points mirror left and upper ones through W - x and H -
// y. In-focus bits are 0-7 and 13-15 of m_afPointsInFocus.
void Layout11(const Exif& exif, int W, int H, FocusLayout& layout)
{
    const int cx = W / 2;
    const int cy = H / 2;
    auto f = [W](int k) { return (W * k) / 1516; };
    layout.circleRadius = f(110);
    struct Row {
        int x, y, w, h, bit;
    };
    const Row rows[11] = {
        {cx, f(370), f(28), f(21), 7},
        {f(606), f(408), f(23), f(28), 6},
        {W - f(606), f(408), f(23), f(28), 5},
        {f(440), cy, f(23), f(28), 4},
        {f(606), cy, f(23), f(28), 3},
        {cx, cy, f(34), f(36), 2},
        {W - f(606), cy, f(23), f(28), 1},
        {W - f(440), cy, f(23), f(28), 0},
        {f(606), H - f(408), f(23), f(28), 15},
        {W - f(606), H - f(408), f(23), f(28), 14},
        {cx, H - f(370), f(28), f(21), 13},
    };
    for (const Row& r : rows)
        layout.points.push_back({r.x, r.y, r.w, r.h, Bit(exif.m_afPointsInFocus, r.bit)});
}

// Seven points in a cross: five along the centre line, one above and one below. The centre box is
// h x h, and the upper and lower ones swap w and h so they stand upright.
void Layout7(const Exif& exif, const wxString& name, Choice choice, int W, int H,
             FocusLayout& layout)
{
    const int cx = W / 2;
    const int cy = H / 2;
    const int w = SmallBoxWidth(W);
    const int h = SmallBoxHeight(H);
    // Bit of each point, per body generation.
    const int orderA[7] = {1, 2, 3, 4, 5, 6, 0};
    const int orderB[7] = {6, 5, 3, 1, 0, 4, 2};
    const int orderC[7] = {5, 3, 0, 4, 6, 1, 2};
    // bits[i] is the bit for rows[i]; with orderB the leftmost point reads bit 6 and the centre
    // one bit 3.
    const int* bits = choice == Choice::P7OrderA ? orderA
                      : choice == Choice::P7OrderB ? orderB
                                                   : orderC;
    struct Row {
        int x, y, w, h;
    };
    const Row rows[7] = {
        {W / 6, cy, w, h},      {cx - W / 5, cy, w, h},    {cx, cy, h, h},
        {W / 5 + cx, cy, w, h}, {(W * 5) / 6, cy, w, h},   {cx, H / 4, h, w},
        {cx, (H * 3) / 4, h, w},
    };
    // Of the seven-point bodies only the 10D gets a metering circle.
    if (choice == Choice::P7OrderB && Contains(name, "eos 10d"))
        layout.circleRadius = (W * 11) / 100;
    for (int i = 0; i < 7; ++i) {
        const Row& r = rows[i];
        layout.points.push_back({r.x, r.y, r.w, r.h, Bit(exif.m_afPointsInFocus7, bits[i])});
    }
}

// Three points on the centre line at thirds of the width. Whether each is in focus comes from
// m_shotInfo14, not from a point bit mask.
void Layout3(const Exif& exif, int W, int H, FocusLayout& layout)
{
    const int cy = H / 2;
    const int w = SmallBoxWidth(W);
    const int h = SmallBoxHeight(H);
    layout.circleRadius = (W * 10) / 75;
    const int info = exif.m_shotInfo14;
    const int v = info & 0xF000;
    bool left = false;
    bool middle = false;
    bool right = false;
    // Top nibble 0x1000 lights the middle point alone. 0x3000 reads the low three bits as left,
    // middle and right, so 0x3005 gives left and right. Any other value marks none.
    if (v == 0x1000) {
        middle = true;
    } else if (v == 0x3000) {
        left = (info & 4) != 0;
        middle = (info & 2) != 0;
        right = (info & 1) != 0;
    }
    layout.points.push_back({W / 3, cy, w, h, left});
    layout.points.push_back({W / 2, cy, w, h, middle});
    layout.points.push_back({(W * 2) / 3, cy, w, h, right});
}

// Nineteen equal boxes: one at the top, rows of five, seven and five, one at the bottom. All are
// sized and placed in 1/1474 steps of the width, with mirror positions taken as W - x and H - y.
void Layout19(const Exif& exif, int W, int H, FocusLayout& layout)
{
    const int cx = W / 2;
    const int cy = H / 2;
    auto g = [W](int k) { return (W * k) / 1474; };
    const int w = g(62);
    const int h = g(75);
    const int a = g(484);
    const int b = g(624);
    const int e = g(347);
    const int ya = g(379);
    const int yt = g(281);
    struct Row {
        int x, y, bit;
    };
    const Row rows[19] = {
        {cx, yt, 14},
        {a, ya, 10},      {b, ya, 2},      {cx, ya, 6},      {W - b, ya, 1},  {W - a, ya, 9},
        {e, cy, 22},      {a, cy, 12},     {b, cy, 4},       {cx, cy, 7},     {W - b, cy, 3},
        {W - a, cy, 11},  {W - e, cy, 21},
        {a, H - ya, 8},   {b, H - ya, 0},  {cx, H - ya, 5},  {W - b, H - ya, 15},
        {W - a, H - ya, 23},
        {cx, H - yt, 13},
    };
    for (const Row& r : rows)
        layout.points.push_back({r.x, r.y, w, h, Bit(exif.m_afPointsInFocus, r.bit)});
}

// Nine points: a centre, left and right on the centre line, top and bottom, and four diagonals.
// wide picks the other set of fractions, used for the 5D and 5D Mark II. Side boxes are q wide by
// p tall, top and bottom ones p by q; at W = 1000, p is 21 and q is 14.
void Layout9(const Exif& exif, const wxString& name, Family family, Choice choice, int W, int H,
             FocusLayout& layout)
{
    const int cx = W / 2;
    const int cy = H / 2;
    const int p = (W * 21) / 1000;
    const int q = (W * 14) / 1000;
    const bool eos5d = choice == Choice::P9Eos5D;
    const bool wide = eos5d || Contains(name, "eos 5d mark ii");
    const int xL = wide ? (W * 97) / 336 : (W * 62) / 267;
    const int xI = wide ? (W * 134) / 336 : (W * 89) / 267;
    const int yT = wide ? (W * 81) / 336 : (W * 50) / 267;
    const int yI = wide ? (W * 95) / 336 : (W * 69) / 267;

    // The 20D's radius takes precedence over the wide one. A 400D gets 0, which FocusPointShapes
    // reads as no circle.
    if (Contains(name, "eos 20d"))
        layout.circleRadius = (W * 23) / 200;
    else if (wide)
        layout.circleRadius = (W * 73) / 1000;
    else if (family == Family::E400D)
        layout.circleRadius = 0;
    else
        layout.circleRadius = (W * 23) / 275;

    struct Row {
        int x, y, w, h, bit, bit5D;
    };
    const Row rows[9] = {
        {xL, cy, q, p, 3, 0},          {cx, cy, p, p, 4, 8},          {W - xL, cy, q, p, 5, 4},
        {cx, yT, p, q, 0, 2},          {cx, H - yT, p, q, 8, 6},      {xI, yI, q, p, 1, 1},
        {W - xI, yI, q, p, 2, 3},      {xI, H - yI, q, p, 6, 7},      {W - xI, H - yI, q, p, 7, 5},
    };
    // The plain 5D's points read bit5D of m_afPointsInFocus5D; every other body here reads bit of
    // m_afPointsInFocus.
    for (const Row& r : rows) {
        const bool inFocus = eos5d ? Bit(exif.m_afPointsInFocus5D, r.bit5D)
                                   : Bit(exif.m_afPointsInFocus, r.bit);
        layout.points.push_back({r.x, r.y, r.w, r.h, inFocus});
    }
}

// An idle point is a black box round a grey one; an in-focus point is two shades of red.
const FocusColour kIdleOuter = {0, 0, 0};
const FocusColour kIdleInner = {80, 80, 80};
const FocusColour kInFocusOuter = {180, 0, 0};
const FocusColour kInFocusInner = {255, 0, 0};
const FocusColour kCircle = {80, 80, 80};

// A closed outline drawn as four lines going round from (x1, y1): across, down, back and up.
void AddBox(std::vector<FocusShape>& shapes, int x1, int y1, int x2, int y2, FocusColour colour)
{
    shapes.push_back({FocusShapeKind::Line, x1, y1, x2, y1, colour});
    shapes.push_back({FocusShapeKind::Line, x2, y1, x2, y2, colour});
    shapes.push_back({FocusShapeKind::Line, x2, y2, x1, y2, colour});
    shapes.push_back({FocusShapeKind::Line, x1, y2, x1, y1, colour});
}

// One point, centre (x, y) and size w x h in the unrotated W x H frame, mapped
// onto the turned bitmap.
void DrawFocusPoint(std::vector<FocusShape>& shapes, int W, int H, int rotation,
                    const FocusPoint& point, FocusColour outer, FocusColour inner)
{
    const int x = point.x;
    const int y = point.y;
    const int w = point.width;
    const int h = point.height;
    int X1 = 0;
    int Y1 = 0;
    int boxWidth = 0;   // along the bitmap's x axis
    int boxHeight = 0;  // along its y axis
    // Quarter turns move the centre clockwise, (x, y) to (H - y, x) at 90 and to (y, W - x) at
    // 270, with width and height swapped. For x = 100, y = 50, w = 10, h = 20 in a 400-high frame,
    // 90 gives a 20 x 10 box from (340, 95).
    switch (rotation) {
    case 0:
        // Unturned boxes are rectangles, the inner one inset by a pixel on each side.
        shapes.push_back({FocusShapeKind::Rectangle, x - w / 2, y - h / 2, w, h, outer});
        shapes.push_back({FocusShapeKind::Rectangle, x - w / 2 + 1, y - h / 2 + 1, w - 2, h - 2, inner});
        return;
    case 90:
        X1 = H - y - h / 2;
        Y1 = x - w / 2;
        boxWidth = h;
        boxHeight = w;
        break;
    case 180:
        X1 = W - x - w / 2;
        Y1 = H - y - h / 2;
        boxWidth = w;
        boxHeight = h;
        break;
    case 270:
        X1 = y - h / 2;
        Y1 = W - x - w / 2;
        boxWidth = h;
        boxHeight = w;
        break;
    default:
        // Other angles add nothing; FocusPointShapes already returns early for them.
        return;
    }
    AddBox(shapes, X1, Y1, X1 + boxWidth, Y1 + boxHeight, outer);
    AddBox(shapes, X1 + 1, Y1 + 1, X1 + boxWidth - 1, Y1 + boxHeight - 1, inner);
}

} // namespace

// Lowercases once, so FindFamily's lowercase texts match names written in any case.
FocusFamily FocusFamilyOf(const wxString& model)
{
    return FindFamily(model.Lower());
}

FocusLayout LayoutFocusPoints(const Exif& exif, int width, int height)
{
    FocusLayout layout;
    const wxString name = exif.m_model.Lower();
    const Family family = FindFamily(name);
    const Choice choice = ChooseLayout(name, family);
    switch (choice) {
    // The layout keeps kind None and no points, so nothing is drawn.
    case Choice::None:
        break;
    case Choice::P61:
        layout.kind = FocusLayoutKind::Points61;
        Layout61(exif, width, height, layout);
        break;
    case Choice::P45:
        layout.kind = FocusLayoutKind::Points45;
        Layout45(exif, name, width, height, layout);
        break;
    case Choice::P11:
        layout.kind = FocusLayoutKind::Points11;
        Layout11(exif, width, height, layout);
        break;
    case Choice::P7OrderA:
    case Choice::P7OrderB:
    case Choice::P7OrderC:
        layout.kind = FocusLayoutKind::Points7;
        Layout7(exif, name, choice, width, height, layout);
        break;
    case Choice::P3:
        layout.kind = FocusLayoutKind::Points3;
        Layout3(exif, width, height, layout);
        break;
    case Choice::P19:
        layout.kind = FocusLayoutKind::Points19;
        Layout19(exif, width, height, layout);
        break;
    case Choice::P9:
    case Choice::P9Eos5D:
        layout.kind = FocusLayoutKind::Points9;
        Layout9(exif, name, family, choice, width, height, layout);
        break;
    }
    return layout;
}

std::vector<FocusShape> FocusPointShapes(const Exif& exif, int bitmapWidth, int bitmapHeight,
                                         int rotation)
{
    std::vector<FocusShape> shapes;
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        return shapes;
    // Layouts are built for the unrotated picture, so a quarter-turned bitmap's sides are swapped
    // back first: a 400 x 600 bitmap at 90 gives W = 600 and H = 400.
    const bool turned = rotation == 90 || rotation == 270;
    const int W = turned ? bitmapHeight : bitmapWidth;
    const int H = turned ? bitmapWidth : bitmapHeight;
    const FocusLayout layout = LayoutFocusPoints(exif, W, H);

    // The circle goes first so the boxes paint over it.
    if (layout.circleRadius > 0) {
        const int r = layout.circleRadius;
        const int cx = W / 2;
        const int cy = H / 2;
        // Centred on the bitmap whichever way it is turned.
        const int left = turned ? cy - r : cx - r;
        const int top = turned ? cx - r : cy - r;
        shapes.push_back({FocusShapeKind::Ellipse, left, top, 2 * r, 2 * r, kCircle});
    }
    for (const FocusPoint& point : layout.points) {
        DrawFocusPoint(shapes, W, H, rotation, point,
                       point.inFocus ? kInFocusOuter : kIdleOuter,
                       point.inFocus ? kInFocusInner : kIdleInner);
    }
    return shapes;
}
