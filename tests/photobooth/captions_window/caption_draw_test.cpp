// Captions drawn into a memory bitmap and read back from it: where the ink
// lands, compared with the same text drawn at a known place.
#include "photobooth/caption_draw.h"
#include "photobooth/print_compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

constexpr int kSide = 400;

struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const Ink& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Ink& ink)
{
    return out << "(" << ink.left << "," << ink.top << ")-(" << ink.right << "," << ink.bottom
               << ")";
}

std::string Text(const wxRect& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

class CaptionDraw : public ::testing::Test
{
protected:
    wxFont Font() const
    {
        return wxFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS));
    }

    // Draws on a white bitmap in black and gives back the picture.
    template <typename F>
    wxImage Draw(F draw) const
    {
        wxBitmap bitmap(kSide, kSide, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(Font());
            dc.SetTextForeground(*wxBLACK);
            draw(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The bounding box of the dark pixels.
    static Ink InkOf(const wxImage& image)
    {
        Ink ink;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) > 128)
                    continue;
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                if (ink.right < 0 || x > ink.right)
                    ink.right = x;
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
            }
        return ink;
    }

    static Ink Moved(Ink ink, int dx, int dy)
    {
        ink.left += dx;
        ink.right += dx;
        ink.top += dy;
        ink.bottom += dy;
        return ink;
    }

    int LineHeight() const
    {
        int h = 0;
        Draw([&](wxDC& dc) { h = dc.GetTextExtent("QWHypjq").GetHeight(); });
        return h;
    }

    static Ink TextInk(const CaptionDraw& t, const wxString& text, int x, int y, bool centre,
                       int angle)
    {
        return InkOf(t.Draw([&](wxDC& dc) { FormattedTextOut(dc, x, y, text, centre, angle); }));
    }
};

TEST_F(CaptionDraw, LinesStepByTheLineHeight)
{
    const int h = LineHeight();
    ASSERT_GT(h, 0);
    const Ink one = TextInk(*this, "W", 150, 100, false, 0);
    ASSERT_GE(one.left, 0);
    struct Row {
        const char* name;
        const char* text;
        int angle;
        int dx, dy;  // where the last line's ink lies against one line's, in line heights
    };
    const Row rows[] = {
        {"line feed first", "\nW", 0, 0, 1},
        {"carriage return first, as profiles store it", "\rW", 0, 0, 1},
        {"CR LF first", "\r\nW", 0, 0, 1},
        {"two breaks", "\n\nW", 0, 0, 2},
        {"angle 360", "\nW", 360, 0, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TextInk(*this, r.text, 150, 100, false, r.angle), Moved(one, r.dx * h, r.dy * h))
            << r.name;
    EXPECT_EQ(TextInk(*this, "W\n", 150, 100, false, 0), one) << "a word and a line feed";
}

TEST_F(CaptionDraw, QuarterTurnPutsTheNextLineOneHeightLeft)
{
    const int h = LineHeight();
    const Ink one = TextInk(*this, "W", 200, 100, false, 90);
    ASSERT_GE(one.left, 0);
    EXPECT_EQ(TextInk(*this, "\nW", 200, 100, false, 90), Moved(one, -h, 0));
    // Turned clockwise, the text runs down the page: taller than wide.
    const Ink word = TextInk(*this, "WWWW", 200, 100, false, 90);
    EXPECT_GT(word.bottom - word.top, word.right - word.left);
}

TEST_F(CaptionDraw, CentredLineMovesHalfTheDifference)
{
    const int h = LineHeight();
    int wide = 0, narrow = 0;
    Draw([&](wxDC& dc) {
        wide = dc.GetTextExtent("WWWWWW").GetWidth();
        narrow = dc.GetTextExtent("WW").GetWidth();
    });
    const Ink alone = TextInk(*this, "WW", 50, 100, false, 360);
    const Ink centred = TextInk(*this, "\nWW", 50, 100, false, 360);
    ASSERT_EQ(centred, Moved(alone, 0, h));
    // The last line's ink alone: what lies below the first two line heights.
    const wxImage both =
        Draw([&](wxDC& dc) { FormattedTextOut(dc, 50, 100, "WWWWWW\n\nWW", true, 360); });
    const Ink lower = InkOf(both.GetSubImage(wxRect(0, 100 + 2 * h, kSide, kSide - 100 - 2 * h)));
    const Ink expected = Moved(alone, (wide - narrow) / 2, 0);
    EXPECT_EQ(lower.left, expected.left);
    EXPECT_EQ(lower.right, expected.right);
}

// The routine the page's captions take: each caption in its own font and
// colour at its page pixels.
TEST_F(CaptionDraw, PageCaptionInItsFontAndColourAtItsPixels)
{
    PageCaption caption;
    caption.text = "W\n{x}";
    caption.font = Font().GetNativeFontInfoDesc();
    caption.x = 110;
    caption.y = 60;
    const Ink expected = TextInk(*this, "W\n{x}", 110, 60, false, 0);
    EXPECT_EQ(InkOf(Draw([&](wxDC& dc) { DrawCaption(dc, caption); })), expected);

    caption.red = 255;
    const wxImage red = Draw([&](wxDC& dc) { DrawCaption(dc, caption); });
    int redPixels = 0;
    for (int y = expected.top; y <= expected.bottom; ++y)
        for (int x = expected.left; x <= expected.right; ++x)
            redPixels += red.GetRed(x, y) > 200 && red.GetGreen(x, y) < 60 ? 1 : 0;
    EXPECT_GT(redPixels, 10);

    struct Row {
        const char* what;
        wxString text;
        int x, y, angle;
    };
    const Row nothing[] = {
        {"empty text", "", 10, 5, 0},
        // Offsets from a damaged profile put the caption off the page.
        {"far off the page", "W\nW", INT_MAX, INT_MIN, INT_MIN},
    };
    for (const Row& row : nothing) {
        PageCaption off = caption;
        off.text = row.text;
        off.x = row.x;
        off.y = row.y;
        off.angle = row.angle;
        off.centre = true;
        EXPECT_EQ(InkOf(Draw([&](wxDC& dc) { DrawCaption(dc, off); })).left, -1) << row.what;
    }
}

// The page's captions are drawn on the part of the page they cover only; the
// page comes out pixel for pixel as when the whole page is drawn on: several
// captions, lines centred, at the page's edges and partly beyond, turned.
TEST_F(CaptionDraw, PageCaptionsDrawnOnTheirPartAreTheWholePagesPixels)
{
    const wxSize size(300, 200);
    wxImage background(size.x, size.y, false);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            background.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y), 90);
    PageCaption a;
    a.text = "Anna & Ben\n12 December";
    a.font = Font().GetNativeFontInfoDesc();
    a.x = 20;
    a.y = 30;
    a.centre = true;
    PageCaption b = a;
    b.text = "20261212_120000.jpg";
    b.red = 200;
    b.x = 250;  // beyond the right edge
    b.y = 185;  // and the bottom
    PageCaption turned = a;
    turned.angle = 90;
    turned.x = 150;
    turned.y = 150;
    const std::vector<std::vector<PageCaption>> cases = {{a}, {a, b}, {b}, {a, turned}};
    for (std::size_t c = 0; c < cases.size(); ++c) {
        PrintedPage printed;
        printed.page = background.Copy();
        printed.captions = cases[c];
        DrawPageCaptions(printed);
        EXPECT_TRUE(printed.captions.empty());

        wxBitmap whole(background, 24);
        {
            wxMemoryDC dc(whole);
            for (const PageCaption& caption : cases[c])
                DrawCaption(dc, caption);
            dc.SelectObject(wxNullBitmap);
        }
        const wxImage expected = whole.ConvertToImage();
        ASSERT_EQ(printed.page.GetSize(), expected.GetSize());
        EXPECT_EQ(std::memcmp(printed.page.GetData(), expected.GetData(), static_cast<std::size_t>(size.x) * size.y * 3), 0)
            << "case " << c;
        EXPECT_NE(std::memcmp(printed.page.GetData(), background.GetData(), static_cast<std::size_t>(size.x) * size.y * 3), 0)
            << "case " << c << " drew something";
    }
}

// Each caption goes through a bitmap of its own bounds only, never of a box
// around them all: a caption at the top and a centred one lower down would
// otherwise take most of the page (most of an A0 page is 1.6 GB of bitmaps on
// the GUI thread). The bounds are every line's box (as wide as the line, at
// least a line height, and a line height high) turned either way about its
// corner, a line height to spare on every side, cut at the page's edges. The
// expected areas are worked out here from the lines' measured widths W and
// the line height H, not asked of the code that draws.
TEST_F(CaptionDraw, EachCaptionIsDrawnOnItsOwnBoundsOnly)
{
    const wxSize size(600, 900);
    PageCaption top;
    top.text = "Anna & Ben\n12 December";
    top.font = Font().GetNativeFontInfoDesc();
    top.x = 40;
    top.y = 30;
    PageCaption centred = top;
    centred.text = "Thank you\nfor coming";
    centred.centre = true;
    centred.x = 260;
    centred.y = 600;
    PageCaption turned = centred;
    turned.angle = 90;
    turned.x = 520;
    turned.y = 450;
    PageCaption beyond = top;
    beyond.x = 560;  // past the right edge
    beyond.y = 880;  // and the bottom
    PageCaption off = top;
    off.x = 5000;
    PageCaption empty = top;
    empty.text = "";

    int H = 0;
    int topW = 0;      // the widest of "Anna & Ben" and "12 December"
    int centredW = 0;  // the widest of "Thank you" and "for coming"
    Draw([&](wxDC& dc) {
        H = dc.GetTextExtent("QWHypjq").GetHeight();
        topW = std::max(dc.GetTextExtent("Anna & Ben").GetWidth(), dc.GetTextExtent("12 December").GetWidth());
        centredW = std::max(dc.GetTextExtent("Thank you").GetWidth(), dc.GetTextExtent("for coming").GetWidth());
    });
    // Every line is wider than it is high, so the widest line sets the width;
    // the top caption's spare reaches above the page.
    ASSERT_GT(H, 30);
    ASSERT_GT(topW, H);
    ASSERT_GT(centredW, H);
    // Two lines across: from a line height before the first line's corner to
    // one after the widest line's end, and down two lines and a height to
    // spare either side. Centred lines keep the widest at the corner.
    // The top caption's spare reaches above the page: cut at row 0.
    const wxRect topArea(40 - H, 0, topW + 2 * H, 4 * H - (H - 30));
    const wxRect centredArea(260 - H, 600 - H, centredW + 2 * H, 4 * H);
    // Turned a quarter clockwise the lines run down the page, the second a
    // line height left of the first; turned either way each line's box
    // reaches a width up and down and a height left and right of its corner.
    const wxRect turnedArea(520 - 3 * H, 450 - centredW - H, 5 * H, 2 * centredW + 2 * H);
    // Cut at the right edge (600) and the bottom (900).
    const wxRect beyondArea(560 - H, 880 - H, 600 - (560 - H), 900 - (880 - H));

    struct Row {
        const char* what;
        std::vector<PageCaption> captions;
        std::vector<wxRect> areas;
    };
    const Row rows[] = {
        {"top and centred lower down", {top, centred}, {topArea, centredArea}},
        {"top and turned lower down", {top, turned}, {topArea, turnedArea}},
        {"partly beyond the page", {beyond, top}, {beyondArea, topArea}},
        {"off the page, empty", {off, empty, centred}, {centredArea}},
    };
    for (const Row& row : rows) {
        PrintedPage printed;
        printed.page = wxImage(size.x, size.y);
        printed.captions = row.captions;
        const std::vector<wxRect> drawn = DrawPageCaptions(printed);
        ASSERT_EQ(drawn.size(), row.areas.size()) << row.what;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i], row.areas[i])
                << row.what << ", caption " << i << ": drawn " << Text(drawn[i]) << ", expected "
                << Text(row.areas[i]) << " (H " << H << ", widths " << topW << ", " << centredW << ")";
    }
}

} // namespace
