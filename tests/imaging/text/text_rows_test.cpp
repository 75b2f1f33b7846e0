// Breaking a line into rows, with a measurer of ten pixels a character: a
// row of width w holds w / 10 characters.
#include "imaging/text_rows.h"

#include "common/joined_glyphs.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <string>
#include <vector>

namespace {

std::vector<int> TenPixels(const wxString& text)
{
    std::vector<int> widths;
    for (size_t i = 0; i < text.length(); ++i)
        widths.push_back(10 * static_cast<int>(i + 1));
    return widths;
}

std::string Shown(const std::vector<wxString>& rows)
{
    std::string shown;
    for (const wxString& row : rows)
        shown += "[" + row.utf8_string() + "]";
    return shown;
}

const wxString kChoose = "Choose a smaller paper with Page Setup.";

}  // namespace

TEST(WrapLine, EveryRowFitsAndTheTextIsWhole)
{
    const struct {
        wxString text;
        int room;
        size_t maxRows;
        std::vector<wxString> rows;
    } cases[] = {
        {"", 200, SIZE_MAX, {}},
        {"   ", 200, SIZE_MAX, {}},
        {"Image saved", 200, SIZE_MAX, {"Image saved"}},
        {"Image saved", 110, SIZE_MAX, {"Image saved"}},
        {"Image saved", 100, SIZE_MAX, {"Image", "saved"}},
        {kChoose, 200, SIZE_MAX, {"Choose a smaller", "paper with Page", "Setup."}},
        {"  two \t spaces \n ", 200, SIZE_MAX, {"two spaces"}},
        // A path wider than the row breaks after a "/" where it can...
        {"Error writing file: /home/guest/pics/IMG_0001.JPG", 200, SIZE_MAX,
         {"Error writing file:", "/home/guest/pics/", "IMG_0001.JPG"}},
        {"/abc/defgh", 50, SIZE_MAX, {"/abc/", "defgh"}},
        // ...not at a slash that starts it...
        {"/abcdefgh", 40, SIZE_MAX, {"/abc", "defg", "h"}},
        // ...else where the row ends; what is left of it goes on with the
        // words after it.
        {"abcdefghij", 40, SIZE_MAX, {"abcd", "efgh", "ij"}},
        {"abcdefgh ij", 50, SIZE_MAX, {"abcde", "fgh", "ij"}},
        {"abcdefgh ij", 60, SIZE_MAX, {"abcdef", "gh ij"}},
        // A row narrower than a character, or than nothing, still ends.
        {"abc", 5, SIZE_MAX, {"a", "b", "c"}},
        {"abc", 0, SIZE_MAX, {"a", "b", "c"}},
        {"ab cd", -10, SIZE_MAX, {"a", "b", "c", "d"}},
        // No more rows than asked for.
        {kChoose, 200, 2, {"Choose a smaller", "paper with Page"}},
        {"abcdefghij", 40, 2, {"abcd", "efgh"}},
        {kChoose, 200, 0, {}},
    };
    for (const auto& c : cases) {
        const MeasuredLine line(c.text, TenPixels);
        const std::vector<wxString> rows = RowTexts(line, WrapLine(line, c.room, c.maxRows));
        EXPECT_EQ(Shown(rows), Shown(c.rows)) << c.text << " in " << c.room << ", " << c.maxRows << " rows";
    }
}

// Where the rows cannot hold the line, the last row shows what fits beside
// "…": whole words where the first fits, else the characters that do.
TEST(WrapLineWithin, TheLastRowEndsWithAnEllipsisWhereTheTextDoesNotFit)
{
    const wxString e = RowEllipsis();
    const struct {
        wxString text;
        int room;
        size_t maxRows;
        int ellipsis;
        std::vector<wxString> rows;
        bool cut;
    } cases[] = {
        {"", 200, 3, 10, {}, false},
        {"Image saved", 200, 1, 10, {"Image saved"}, false},
        {kChoose, 200, 3, 10, {"Choose a smaller", "paper with Page", "Setup."}, false},
        {kChoose, 200, 2, 10, {"Choose a smaller", "paper with Page" + e}, true},
        // Whole words give way to the ellipsis.
        {kChoose, 160, 2, 30, {"Choose a smaller", "paper with" + e}, true},
        {kChoose, 200, 1, 10, {"Choose a smaller" + e}, true},
        // Inside a long word, and where the last row starts in one.
        {"abcdefghij", 40, 2, 10, {"abcd", "efg" + e}, true},
        {"Choose abcdefghijklmnop", 100, 2, 20, {"Choose", "abcdefgh" + e}, true},
        // One character at least, however wide the ellipsis.
        {"abcdefghij", 40, 1, 50, {"a" + e}, true},
        // One row at least.
        {"abcdefghij", 40, 0, 10, {"abc" + e}, true},
    };
    for (const auto& c : cases) {
        const MeasuredLine line(c.text, TenPixels);
        const BoundedRows bounded = WrapLineWithin(line, c.room, c.maxRows, c.ellipsis);
        EXPECT_EQ(Shown(bounded.rows), Shown(c.rows))
            << c.text << " in " << c.room << ", " << c.maxRows << " rows";
        EXPECT_EQ(bounded.cut, c.cut) << c.text;
    }
}

// The line is measured once, as its words joined by single spaces; widths the
// measurer leaves out or that go back count as the widest before them.
TEST(MeasuredLine, MeasuredOnceWithWidthsThatNeverGoBack)
{
    std::vector<wxString> asked;
    const MeasuredLine line("  ab \t c\nd  ", [&asked](const wxString& text) {
        asked.push_back(text);
        return std::vector<int>{10, 5, 30};
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "ab c d");
    EXPECT_EQ(line.Text(), "ab c d");
    const struct {
        size_t from, to;
        int width;
    } widths[] = {{0, 1, 10}, {0, 2, 10}, {0, 3, 30}, {0, 6, 30}, {3, 6, 0}, {1, 3, 20}};
    for (const auto& w : widths)
        EXPECT_EQ(line.Width(w.from, w.to), w.width) << w.from << ".." << w.to;
    ASSERT_EQ(line.Words().size(), 3u);
    EXPECT_EQ(line.Words()[1].begin, 3u);
    EXPECT_EQ(line.Words()[1].end, 4u);

    int calls = 0;
    const MeasuredLine empty(" \t ", [&calls](const wxString&) {
        ++calls;
        return std::vector<int>{};
    });
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(calls, 0) << "nothing to measure";
}

// A tooltip keeps to the room its display gives: its rows no wider than the
// room, at most its rows, the last of them saying how many were left out.
TEST(ToolTipText, RowsWithinTheRoomAndTheRestCounted)
{
    const wxString e = RowEllipsis();
    const wxString word(wxS('W'), 45);
    const struct {
        wxString text;
        ToolTipRoom room;
        wxString tip;
    } cases[] = {
        {"", {200, 5}, ""},
        {kChoose, {1000, 5}, kChoose},
        {kChoose, {200, 5}, "Choose a smaller\npaper with Page\nSetup."},
        {kChoose, {200, 3}, "Choose a smaller\npaper with Page\nSetup."},
        {kChoose, {200, 2}, "Choose a smaller\n" + e + " and 2 more lines"},
        {kChoose, {100, 3}, "Choose a\nsmaller\n" + e + " and 3 more lines"},
        {word, {100, 9}, "WWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW\nWWWWW"},
        {word, {100, 4}, "WWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW\n" + e + " and 2 more lines"},
        // Never fewer than one row and the count.
        {kChoose, {200, 0}, "Choose a smaller\n" + e + " and 2 more lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.utf8_string() + " in " + std::to_string(c.room.width) + " x " +
                     std::to_string(c.room.rows));
        EXPECT_EQ(ToolTipText(MeasuredLine(c.text, TenPixels), c.room), c.tip);
    }
}

// The room on the displays of a small laptop, an old projector and a
// television, in a font of 7 by 17 pixels: half the display high less the
// frame, and no wider than the display nor than kToolTipChars characters.
TEST(ToolTipRoomOn, HalfTheDisplayHighAndAFewWordsWide)
{
    const struct {
        wxSize display;
        int charWidth, rowHeight;
        int width;
        size_t rows;
    } cases[] = {
        {{640, 480}, 7, 17, 420, 12},
        {{1024, 768}, 7, 17, 420, 20},
        {{1920, 1080}, 7, 17, 420, 29},
        {{300, 200}, 7, 17, 268, 4},
        {{100, 40}, 7, 17, 68, 2},
        {{0, 0}, 7, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.x << " x " << c.display.y);
        const ToolTipRoom room = ToolTipRoomOn(c.display, c.charWidth, c.rowHeight);
        EXPECT_EQ(room.width, c.width);
        EXPECT_EQ(room.rows, c.rows);
        if (c.rowHeight > 0 && c.display.y > 100) {
            EXPECT_LE(static_cast<int>(room.rows) * c.rowHeight + 32, c.display.y / 2);
        }
    }
}

namespace {

std::vector<int> JoinedTen(const wxString& text)
{
    return JoinedGlyphPrefixes(text, 10);
}

int OwnTen(const wxString& row)
{
    return JoinedGlyphWidth(row, 10);
}

wxString Repeated(const wxString& piece, size_t length)
{
    wxString text;
    while (text.length() < length)
        text += piece;
    text.Truncate(length);
    return text;
}

wxString Squeezed(wxString text)
{
    text.Replace(" ", "");
    return text;
}

}  // namespace

// A line's prefix widths do not hold for its rows where a font joins letters
// ("fi", "fl"): each row is measured on its own, and one wider than the room
// is broken again, whole words on each row where the first fits, else its
// characters; rows that fit stay as they are. No row is then wider than the
// room, and the text is whole.
TEST(FitRowsMeasured, EveryRowAsDrawnFitsTheRoom)
{
    const struct {
        const char* what;
        wxString text;
        int room;
        // The rows, where the case names them.
        std::vector<wxString> rows;
    } cases[] = {
        // The line's widths end 40 short: its last row would be 70 wide.
        {"the last row", "fifi fifi abc", 60, {"fifi", "fifi", "abc"}},
        {"a long countdown of words", WordsWithJoinedGlyphs(4096), 1260, {}},
        {"a short one", WordsWithJoinedGlyphs(200), 300, {}},
        {"one word of joined letters", Repeated("fiflx", 300), 200, {}},
        {"a path", "/home/office/fifty/flowers/field/final.jpg", 100, {}},
        {"no letters joined", "Smile and say cheese for the camera please", 120,
         {"Smile and", "say cheese", "for the", "camera", "please"}},
        {"narrower than a character", "fifi fl", 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MeasuredLine line(c.text, JoinedTen);
        std::vector<int> widths;
        const std::vector<RowSpan> rows = FitRowsMeasured(line, WrapLine(line, c.room), c.room, OwnTen, &widths);
        const std::vector<wxString> texts = RowTexts(line, rows);
        if (!c.rows.empty()) {
            EXPECT_EQ(Shown(texts), Shown(c.rows));
        }
        ASSERT_EQ(widths.size(), texts.size());
        wxString all;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(widths[i], OwnTen(texts[i])) << texts[i];
            if (texts[i].length() > 1) {
                EXPECT_LE(widths[i], c.room) << texts[i];
            }
            EXPECT_FALSE(texts[i].empty());
            EXPECT_EQ(texts[i], wxString(texts[i]).Trim().Trim(false));
            all += texts[i];
        }
        EXPECT_EQ(Squeezed(all), Squeezed(line.Text()));
    }
}

// A tooltip's rows are measured on their own too: where a font joins letters
// the line's widths make the last rows of a text narrower than they are
// drawn, and the toolkit would wrap such a row again, on a row the count of
// rows left out does not hold. Each row shown keeps to the room, and the
// rows it takes are counted.
TEST(ToolTipText, RowsAsDrawnKeepToTheRoom)
{
    const wxString e = RowEllipsis();
    const struct {
        const char* what;
        wxString text;
        ToolTipRoom room;
        wxString tip;  // where the case names it
    } cases[] = {
        // The line's widths put "fifi abc" (70 wide) on one row of 60.
        {"the last row", "fifi fifi abc", {60, 3}, "fifi\nfifi\nabc"},
        {"the last row, no room for it", "fifi fifi abc", {60, 2}, "fifi\n" + e + " and 2 more lines"},
        {"no letters joined", kChoose, {200, 3}, "Choose a smaller\npaper with Page\nSetup."},
        {"a short text", WordsWithJoinedGlyphs(300), {300, 20}, ""},
        {"its end on the last row", WordsWithJoinedGlyphs(420), {420, 12}, ""},
        {"a long countdown of words", WordsWithJoinedGlyphs(4096), {420, 12}, ""},
        {"one word of joined letters", Repeated("fiflx", 300), {200, 20}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString tip = ToolTipText(MeasuredLine(c.text, JoinedTen), c.room, OwnTen);
        if (!c.tip.empty()) {
            EXPECT_EQ(tip.utf8_string(), c.tip.utf8_string());
        }
        const wxArrayString rows = wxSplit(tip, '\n', '\0');
        EXPECT_LE(rows.size(), c.room.rows);
        for (const wxString& row : rows) {
            if (!row.StartsWith(e)) {
                EXPECT_LE(OwnTen(row), c.room.width) << row;
            }
        }
    }
}

// The status line's rows, measured on their own too: its last row, "…"
// included, stays within the room.
TEST(WrapLineWithin, RowsMeasuredOnTheirOwnFitWithTheirEllipsis)
{
    const wxString e = RowEllipsis();
    const struct {
        wxString text;
        int room;
        size_t maxRows;
        std::vector<wxString> rows;
        bool cut;
    } cases[] = {
        {"fifi fifi abc", 60, 3, {"fifi", "fifi", "abc"}, false},
        {"fifi fifi abc", 60, 2, {"fifi", "fifi" + e}, true},
        {"fifi fifififi", 55, 2, {"fifi", "fififi" + e}, true},
        {kChoose, 200, 2, {"Choose a smaller", "paper with Page" + e}, true},
    };
    for (const auto& c : cases) {
        const MeasuredLine line(c.text, JoinedTen);
        const BoundedRows bounded = WrapLineWithin(line, c.room, c.maxRows, 10, OwnTen);
        EXPECT_EQ(Shown(bounded.rows), Shown(c.rows)) << c.text << " in " << c.room << ", " << c.maxRows << " rows";
        EXPECT_EQ(bounded.cut, c.cut) << c.text;
        for (const wxString& row : bounded.rows)
            EXPECT_LE(OwnTen(row), c.room) << row;
    }
}
