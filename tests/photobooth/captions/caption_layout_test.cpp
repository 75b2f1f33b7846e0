/*
 * Table-driven tests of how caption text is split into lines, how those lines are placed when
 * turned and optionally centred, and how page pixels become whole pixels per millimetre. Each
 * table row holds its inputs and expected results. A loop checks every row and names it in any
 * failure. Line placement is checked by line index, so rows can show which lines get no place.
 */
#include "photobooth/caption_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Lines = std::vector<wxString>;

// A trailing break adds no empty line but a leading one does; CR LF counts as one break, and a
// lone CR or LF as one each.
TEST(CaptionLines, EveryKindOfLineBreakEndsALine)
{
    struct Row {
        const char* text;
        Lines lines;
    };
    const Row rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"\na", {"", "a"}},
        {"\n", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        // Profiles store a caption's line breaks as CR alone.
        {"a\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\ra", {"", "a"}},
        // LF CR is two breaks, not one.
        {"a\n\rb", {"a", "", "b"}},
        {"one two\nthree", {"one two", "three"}},
    };
    for (const Row& r : rows) {
        wxString shown(r.text);
        // Breaks are shown escaped so a failing row's text prints on one readable line.
        shown.Replace("\r", "\\r");
        shown.Replace("\n", "\\n");
        EXPECT_EQ(CaptionLines(wxString(r.text)), r.lines) << "text \"" << shown << "\"";
    }
}

TEST(CaptionLines, KeepsTextBeyondAscii)
{
    // Letters beyond ASCII, built from UTF-8, come through a split on a lone CR unchanged.
    const wxString text = wxString::FromUTF8("Grüße\rÖl");
    EXPECT_EQ(CaptionLines(text), (Lines{wxString::FromUTF8("Grüße"), wxString::FromUTF8("Öl")}));
}

TEST(LayoutCaption, PlacesLinesTurnedAndCentred)
{
    struct Place {
        std::size_t line;
        int x;
        int y;
    };
    // Widths are only given for centred rows. Each next line steps one line height along (-sin,
    // cos) of the angle, truncated: at 45 degrees and height 20, 20·0.707 is 14.14, giving x
    // 100-14 = 85 (truncated from 85.86) and y 114. Rows expect rotation plus angle to be a
    // multiple of 360. An empty line gets no place but still takes its height.
    struct Row {
        const char* name;
        int x, y;
        Lines lines;
        std::vector<int> widths;
        int lineHeight;
        bool centre;
        int angle;
        int rotation;
        std::vector<Place> places;
    };
    // Centring moves a shorter line half the difference along its own direction: (100-40)/2 = 30,
    // and (101-40)/2 truncates to 30. In the empty-line row, only widths 50 and 20 count, so the
    // shift is 15 and x is 25.
    const Row rows[] = {
        {"one line", 10, 20, {"a"}, {}, 30, false, 0, 360, {{0, 10, 20}}},
        {"no line", 10, 20, {}, {}, 30, false, 0, 360, {}},
        {"two lines, second below", 10, 20, {"a", "b"}, {}, 30, false, 0, 360,
         {{0, 10, 20}, {1, 10, 50}}},
        {"angle 360 is plain", 10, 20, {"a", "b"}, {}, 30, false, 360, 0,
         {{0, 10, 20}, {1, 10, 50}}},
        {"empty middle line takes its height", 10, 20, {"a", "", "b"}, {}, 30, false, 0, 360,
         {{0, 10, 20}, {2, 10, 80}}},
        {"empty first line", 10, 20, {"", "a"}, {}, 30, false, 0, 360, {{1, 10, 50}}},
        {"angle 90: next line one height left", 100, 20, {"a", "b"}, {}, 30, false, 90, 270,
         {{0, 100, 20}, {1, 70, 20}}},
        {"angle 90 from the left edge", 0, 1, {"a", "b"}, {}, 30, false, 90, 270,
         {{0, 0, 1}, {1, -30, 1}}},
        {"angle 180: next line above", 100, 100, {"a", "b"}, {}, 30, false, 180, 180,
         {{0, 100, 100}, {1, 100, 70}}},
        {"angle 270: next line right", 100, 100, {"a", "b"}, {}, 30, false, 270, 90,
         {{0, 100, 100}, {1, 130, 100}}},
        {"angle -90 turns like 270", 100, 100, {"a", "b"}, {}, 30, false, -90, 450,
         {{0, 100, 100}, {1, 130, 100}}},
        {"angle 45 truncates", 100, 100, {"a", "b"}, {}, 20, false, 45, 315,
         {{0, 100, 100}, {1, 85, 114}}},
        {"centred: short line moves half the difference", 10, 20, {"long", "ab"}, {100, 40}, 30,
         true, 360, 0, {{0, 10, 20}, {1, 40, 50}}},
        {"centred through the turned path at angle 0", 10, 20, {"long", "ab"}, {100, 40}, 30,
         true, 0, 360, {{0, 10, 20}, {1, 40, 50}}},
        {"centred: odd difference truncates", 10, 20, {"long", "ab"}, {101, 40}, 30, true, 360, 0,
         {{0, 10, 20}, {1, 40, 50}}},
        {"centred: an empty line does not count", 10, 20, {"ab", "", "c"}, {50, 999, 20}, 30,
         true, 360, 0, {{0, 10, 20}, {2, 25, 80}}},
        {"centred at angle 90: moves down the text", 100, 20, {"long", "ab"}, {100, 40}, 30, true,
         90, 270, {{0, 100, 20}, {1, 70, 50}}},
        {"centred single line stays", 10, 20, {"ab"}, {40}, 30, true, 0, 360, {{0, 10, 20}}},
    };
    for (const Row& r : rows) {
        const CaptionLayout layout =
            LayoutCaption(r.x, r.y, r.lines, r.widths, r.lineHeight, r.centre, r.angle);
        EXPECT_EQ(layout.rotation, r.rotation) << r.name;
        // ASSERT stops this row before the loop below indexes past the shorter list.
        ASSERT_EQ(layout.lines.size(), r.places.size()) << r.name;
        for (std::size_t i = 0; i < r.places.size(); ++i) {
            EXPECT_EQ(layout.lines[i].line, r.places[i].line) << r.name << ", place " << i;
            EXPECT_EQ(layout.lines[i].x, r.places[i].x) << r.name << ", place " << i;
            EXPECT_EQ(layout.lines[i].y, r.places[i].y) << r.name << ", place " << i;
        }
    }
}

TEST(LayoutCaption, AnyAngleTurnsTheSameWayWithoutOverflow)
{
    // Extreme angles check that the turn is reduced without int overflow; the sum is taken in long
    // long so the check itself cannot overflow.
    for (int angle : {INT_MIN, INT_MIN + 1, -3601, 3601, 7290, INT_MAX}) {
        const CaptionLayout layout = LayoutCaption(10, 20, {"a", "b"}, {}, 30, false, angle);
        EXPECT_EQ((static_cast<long long>(layout.rotation) + angle) % 360, 0) << angle;
    }
    // 7290 degrees is 90 turned 20 times more: the next line one height left.
    const CaptionLayout turned = LayoutCaption(100, 20, {"a", "b"}, {}, 30, false, 7290);
    ASSERT_EQ(turned.lines.size(), 2u);
    EXPECT_EQ(turned.lines[1].x, 70);
    EXPECT_EQ(turned.lines[1].y, 20);
}

TEST(PixelsPerMillimetre, WholePixelsOnly)
{
    struct Row {
        int pixels, millimetres, expected;
    };
    // The quotient truncates: 2480/209 is 11.87, giving 11. Zero or negative millimetres give 0,
    // as does a quotient below 1.
    const Row rows[] = {
        {2480, 209, 11}, {3508, 297, 11}, {1200, 100, 12}, {99, 100, 0}, {2480, 0, 0}, {2480, -5, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PixelsPerMillimetre(r.pixels, r.millimetres), r.expected)
            << r.pixels << " px over " << r.millimetres << " mm";
    // Offsets of 10 mm at 11 pixels a millimetre land at 110 pixels.
    EXPECT_EQ(10 * PixelsPerMillimetre(2480, 209), 110);
}

} // namespace
