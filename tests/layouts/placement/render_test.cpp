// Drawing one placement: exact turns pixel for pixel, white beyond the photo,
// black corners of other angles, clipping at the page's edges.
#include "layouts/layout_test_pages.h"
#include "layouts/placement_render.h"

#include "imaging/image_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A photo whose every pixel differs: (x, y) is (x * 10, y * 10, 77).
wxImage Numbered(int w, int h)
{
    // The image is made without clearing because the loops set every pixel. The photo's pixel (3,
    // 2), for example, reads "30,20,77". Past x or y of 25 the channel wraps, since 260 becomes 4
    // as an unsigned char.
    wxImage image(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 10),
                         static_cast<unsigned char>(y * 10), 77);
    return image;
}

// Reads one pixel as "r,g,b", so a failed check prints a readable triple.
std::string Pixel(const wxImage& image, int x, int y)
{
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + ","
           + std::to_string(image.GetBlue(x, y));
}

// The target takes its size from TurnedSize. A 7 x 4 source at 900 gives 4 x 7, and 400 x 400 at
// 450 gives 566 x 566.
PhotoPlacement Placement(const wxRect& source, int rotation, const wxPoint& at)
{
    PhotoPlacement p;
    p.source = source;
    p.rotation = rotation;
    p.target = wxRect(at, TurnedSize(source.GetSize(), rotation));
    return p;
}

// Each exact turn is checked against image_rotate over the whole page, inside and outside the
// target.
TEST(DrawPlacement, ExactTurnsMatchTheDecoderTurns)
{
    // Tenths of a degree clockwise against the decoder's clockwise degrees.
    const int turns[][2] = {{0, 0}, {900, 90}, {1800, 180}, {2700, 270}, {-900, 270}};
    // A photo that is not square shows any swap of width and height.
    const wxImage photo = Numbered(7, 4);
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn[0]);
        // The buffer holds 7 * 4 * 3 bytes, the same count whichever way the photo is turned.
        std::vector<unsigned char> expected(7 * 4 * 3);
        image_rotate(photo.GetData(), 7, 4, turn[1], expected.data());
        const bool quarter = turn[1] == 90 || turn[1] == 270;
        const int ew = quarter ? 4 : 7;
        const int eh = quarter ? 7 : 4;

        wxImage page = WhitePage(20, 20);
        // Placed at (3, 5) on a 20 x 20 page, even the 4 x 7 turn ends at (7, 12), well inside the
        // page.
        const PhotoPlacement p = Placement(wxRect(0, 0, 7, 4), turn[0], wxPoint(3, 5));
        ASSERT_EQ(p.target.GetSize(), wxSize(ew, eh));
        DrawPlacement(page, photo, p);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= 3 && x < 3 + ew && y >= 5 && y < 5 + eh;
                std::string want = "255,255,255";
                if (inside) {
                    // This is the offset in the turned image, which is ew pixels wide with 3 bytes
                    // each. For ew 4, page pixel (4, 6) reads from ((1 * 4) + 1) * 3 = 15.
                    const unsigned char* e = &expected[((y - 5) * ew + (x - 3)) * 3];
                    want = std::to_string(e[0]) + "," + std::to_string(e[1]) + ","
                           + std::to_string(e[2]);
                }
                // ASSERT stops at the first wrong pixel instead of reporting up to 400 of them.
                ASSERT_EQ(Pixel(page, x, y), want) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(DrawPlacement, SourceCropAndWhiteBeyondThePhoto)
{
    const wxImage photo = Numbered(6, 4);
    wxImage page(10, 10, false);
    // The page is filled with 9s so that pixels left untouched differ from the white that
    // DrawPlacement writes.
    std::memset(page.GetData(), 9, 10 * 10 * 3);
    // A part 8 wide and 2 high from (-1, 1): a white column each side.
    DrawPlacement(page, photo, Placement(wxRect(-1, 1, 8, 2), 0, wxPoint(1, 1)));
    // Page (1, 1) maps to source (-1, 1), which lies left of the photo, so it is white.
    EXPECT_EQ(Pixel(page, 1, 1), "255,255,255");
    // Page (2, 1) maps to source (0, 1).
    EXPECT_EQ(Pixel(page, 2, 1), "0,10,77");
    // Page (7, 2) maps to source (5, 2), the photo's last column.
    EXPECT_EQ(Pixel(page, 7, 2), "50,20,77");
    // Page (8, 2) maps to source column 6, which lies past the photo's width of 6.
    EXPECT_EQ(Pixel(page, 8, 2), "255,255,255");
    // Pixels around the 8 x 2 target at (1, 1) keep their 9s. This includes (2, 3), just below its
    // two rows.
    EXPECT_EQ(Pixel(page, 0, 0), "9,9,9");
    EXPECT_EQ(Pixel(page, 9, 3), "9,9,9");
    EXPECT_EQ(Pixel(page, 2, 3), "9,9,9");
}

TEST(DrawPlacement, ClippedAtThePageEdges)
{
    const wxImage photo = Numbered(8, 8);
    // The points cover a box that is partly off the top left, one partly off the bottom right, one
    // wholly left, one wholly below, and one whose x lies near the lowest int.
    const wxPoint corners[] = {{-3, -2}, {6, 7}, {-100, 0}, {0, 100}, {-2147483000, 5}};
    for (const wxPoint& at : corners) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
        // The angles are no turn, a quarter turn, and 45 degrees, which takes the path for angles
        // that are not exact turns. Most cases check only that drawing stays within the page.
        for (int rotation : {0, 2700, 450}) {
            wxImage page = WhitePage(10, 10);
            DrawPlacement(page, photo, Placement(wxRect(0, 0, 8, 8), rotation, at));
            if (at == wxPoint(-3, -2) && rotation == 0) {
                // Page (0, 0) takes photo (3, 2), because the box starts at (-3, -2).
                EXPECT_EQ(Pixel(page, 0, 0), "30,20,77");
                // Page (4, 5) takes photo (7, 7), the photo's last pixel.
                EXPECT_EQ(Pixel(page, 4, 5), "70,70,77");
                // The photo ends at -3 + 8 = 5, so page x 5 stays white.
                EXPECT_EQ(Pixel(page, 5, 5), "255,255,255");
            }
        }
    }
}

TEST(DrawPlacement, OtherAnglesFillTheBoundingBoxCornersBlack)
{
    wxImage photo(400, 400, false);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            photo.SetRGB(x, y, 200, 30, 30);
    wxImage page = WhitePage(700, 700);
    // 450 is 45 degrees. The bounding box is 400 * sqrt(2) = 565.7, which gives 566.
    const PhotoPlacement p = Placement(wxRect(0, 0, 400, 400), 450, wxPoint(10, 20));
    ASSERT_EQ(p.target, wxRect(10, 20, 566, 566));
    DrawPlacement(page, photo, p);
    // The box spans x 10 to 575 and y 20 to 585. Its four corners fall outside the diamond.
    EXPECT_EQ(Pixel(page, 10, 20), "0,0,0");
    EXPECT_EQ(Pixel(page, 575, 20), "0,0,0");
    EXPECT_EQ(Pixel(page, 10, 585), "0,0,0");
    EXPECT_EQ(Pixel(page, 575, 585), "0,0,0");
    // The centre is (10 + 283, 20 + 283).
    EXPECT_EQ(Pixel(page, 293, 303), "200,30,30");
    // The diamond's points touch the box's sides in their middles.
    EXPECT_EQ(Pixel(page, 293, 22), "200,30,30");
    EXPECT_EQ(Pixel(page, 12, 303), "200,30,30");
    // Outside the target the page is untouched.
    EXPECT_EQ(Pixel(page, 9, 20), "255,255,255");
    EXPECT_EQ(Pixel(page, 576, 300), "255,255,255");
}

// Nothing is drawn for an empty photo, a source of zero width, or a target wholly past the right
// edge (x 4 on a page 4 wide). An empty page must also be left alone.
TEST(DrawPlacement, NothingToDraw)
{
    wxImage page = WhitePage(4, 4);
    DrawPlacement(page, wxImage(), Placement(wxRect(0, 0, 2, 2), 0, wxPoint(0, 0)));
    DrawPlacement(page, Numbered(2, 2), Placement(wxRect(0, 0, 0, 2), 0, wxPoint(0, 0)));
    DrawPlacement(page, Numbered(2, 2), Placement(wxRect(0, 0, 2, 2), 0, wxPoint(4, 0)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(page, x, y), "255,255,255");
    wxImage none;
    DrawPlacement(none, Numbered(2, 2), Placement(wxRect(0, 0, 2, 2), 0, wxPoint(0, 0)));
}

} // namespace

namespace {

// The copy shares photo 0 with a. b overlaps a's right column and the copy's left column. missing
// decodes to an empty image.
TEST(DrawPlacements, RepeatedCopiesShareOneDecodeAndLaterOnesDrawOver)
{
    PhotoPlacement a = Placement(wxRect(0, 0, 2, 2), 0, wxPoint(0, 0));
    a.photo = 0;
    a.decodeSize = wxSize(2, 2);
    PhotoPlacement copy = a;
    copy.target.x = 2;
    PhotoPlacement b = Placement(wxRect(0, 0, 2, 2), 0, wxPoint(1, 0));
    b.photo = 1;
    b.decodeSize = wxSize(2, 2);
    PhotoPlacement missing = b;
    missing.photo = 2;
    missing.target.x = 4;

    // This records each decoder call, so a repeated decode would show.
    std::vector<int> decoded;
    wxImage page = WhitePage(6, 2);
    DrawPlacements(page, {a, copy, b, missing}, [&](const PhotoPlacement& p) {
        decoded.push_back(p.photo);
        if (p.photo == 2)
            return wxImage();
        wxImage photo(2, 2, false);
        // Photo 0 fills with 10 and photo 1 with 20, so each pixel shows which placement drew it
        // last.
        std::memset(photo.GetData(), p.photo == 0 ? 10 : 20, 2 * 2 * 3);
        return photo;
    });
    // There is one decode per photo, in order of first use. The copy causes no second decode of
    // photo 0.
    EXPECT_EQ(decoded, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Pixel(page, 0, 0), "10,10,10");
    EXPECT_EQ(Pixel(page, 1, 1), "20,20,20"); // b over a
    EXPECT_EQ(Pixel(page, 2, 0), "20,20,20"); // b over the copy
    // Pixel (3, 1) is covered only by the copy, which spans x 2 to 3.
    EXPECT_EQ(Pixel(page, 3, 1), "10,10,10");
    EXPECT_EQ(Pixel(page, 4, 0), "255,255,255"); // nothing decoded: left as it was
}

} // namespace
