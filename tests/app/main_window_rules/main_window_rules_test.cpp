// Decisions of the main window's start-up, connection and exit, taken without
// a window.
#include "app/main_window_rules.h"
#include "common/joined_glyphs.h"
#include "common/leftover_lines.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>

#include <algorithm>
#include <vector>

TEST(HelpBook, SitsBesideTheRunningProgram)
{
    EXPECT_EQ(HelpBookPath("/opt/calvexa/bin/calvexa"), "/opt/calvexa/bin/calvexa.htb");
    EXPECT_EQ(HelpBookPath("/home/ann/My Programs/calvexa"), "/home/ann/My Programs/calvexa.htb");
}

TEST(SavedPosition, UsedOnlyWhenSavedAndOnAConnectedDisplay)
{
    const std::vector<wxRect> one = {wxRect(0, 0, 1280, 1024)};
    // A second screen to the right of the first.
    const std::vector<wxRect> two = {wxRect(0, 0, 1280, 1024), wxRect(1280, 0, 1920, 1080)};
    struct Case {
        const char* name;
        int left, top;
        const std::vector<wxRect>* displays;
        bool usable;
    };
    const std::vector<wxRect> none;
    const Case cases[] = {
        {"nothing saved", -1, -1, &one, false},
        {"left not saved", -1, 30, &one, false},
        {"top not saved", 40, -1, &one, false},
        {"top-left corner of the screen", 0, 0, &one, true},
        {"inside", 200, 100, &one, true},
        {"last pixel", 1279, 1023, &one, true},
        {"just right of the screen", 1280, 0, &one, false},
        {"just below the screen", 0, 1024, &one, false},
        {"far away", 5000, 5000, &one, false},
        {"left of the screen", -300, 100, &one, false},
        {"on the second screen", 1500, 200, &two, true},
        {"second screen unplugged", 1500, 200, &one, false},
        {"no display known", 0, 0, &none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedPositionUsable(c.left, c.top, *c.displays), c.usable) << c.name;
}

TEST(PlaceOnDisplay, KeepsTheWholeWindowInsideTheWorkArea)
{
    // A 1366 x 768 screen with a 32-pixel panel at the top, and one at 1024 x 768
    // to the right of a 1920-pixel screen.
    const wxRect laptop(0, 32, 1366, 736);
    const wxRect second(1920, 0, 1024, 768);
    struct Case {
        const char* name;
        wxRect window;
        wxRect area;
        wxRect placed;
    };
    const Case cases[] = {
        {"centred, fits", wxRect(283, 75, 800, 650), laptop, wxRect(283, 75, 800, 650)},
        {"taller than the screen", wxRect(283, -14, 800, 861), laptop, wxRect(283, 32, 800, 736)},
        {"under the panel", wxRect(100, 0, 800, 650), laptop, wxRect(100, 32, 800, 650)},
        {"hangs off the bottom right", wxRect(900, 500, 800, 650), laptop,
         wxRect(566, 118, 800, 650)},
        {"larger both ways", wxRect(-50, -50, 2000, 1000), laptop, wxRect(0, 32, 1366, 736)},
        {"off the left", wxRect(-300, 100, 800, 650), laptop, wxRect(0, 100, 800, 650)},
        {"second screen, hangs off the right", wxRect(2400, 50, 800, 650), second,
         wxRect(2144, 50, 800, 650)},
        {"exactly the area", laptop, laptop, laptop},
        {"no area known", wxRect(-300, -300, 800, 650), wxRect(), wxRect(-300, -300, 800, 650)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnDisplay(c.window, c.area), c.placed) << c.name;
}

// A saved window rectangle (the main window's, the live-view window's) opens
// on a display, wholly inside its work area, however it was saved.
TEST(SavedWindowRect, OpensWhollyOnADisplay)
{
    // A 1280 x 1024 screen with a 30-pixel panel at the top, and a second one
    // of 1024 x 768 to its right.
    const std::vector<wxRect> one = {wxRect(0, 0, 1280, 1024)};
    const std::vector<wxRect> oneArea = {wxRect(0, 30, 1280, 994)};
    const std::vector<wxRect> two = {one[0], wxRect(1280, 0, 1024, 768)};
    const std::vector<wxRect> twoAreas = {oneArea[0], two[1]};
    const wxRect created(299, 244, 682, 535);
    struct Case {
        const char* name;
        wxRect saved;
        const std::vector<wxRect>* displays;
        const std::vector<wxRect>* areas;
        wxRect opened;
    };
    const Case cases[] = {
        {"saved on the display", wxRect(200, 100, 682, 535), &one, &oneArea, wxRect(200, 100, 682, 535)},
        // EvfDlgHeight=99999, as the toolkit holds it.
        {"saved far too high", wxRect(200, 100, 682, 32767), &one, &oneArea, wxRect(200, 30, 682, 994)},
        {"saved too wide and high", wxRect(10, 40, 5000, 5000), &one, &oneArea, wxRect(0, 30, 1280, 994)},
        {"hangs off the bottom right", wxRect(1000, 900, 682, 535), &one, &oneArea,
         wxRect(598, 489, 682, 535)},
        {"under the panel", wxRect(200, 0, 682, 535), &one, &oneArea, wxRect(200, 30, 682, 535)},
        // Saved on a larger display, or on one no longer connected: where the
        // toolkit put it.
        {"saved on a display no longer there", wxRect(1500, 200, 682, 535), &one, &oneArea, created},
        {"saved far off, larger than the display", wxRect(3000, 2000, 2560, 1600), &one, &oneArea,
         created},
        {"saved left of the display", wxRect(-700, 100, 682, 535), &one, &oneArea, created},
        {"on the second display", wxRect(1500, 200, 682, 535), &two, &twoAreas,
         wxRect(1500, 200, 682, 535)},
        {"on the second display, hangs off its bottom", wxRect(1500, 600, 682, 535), &two, &twoAreas,
         wxRect(1500, 233, 682, 535)},
        {"no display known", wxRect(200, 100, 682, 32767), nullptr, nullptr, created},
    };
    const std::vector<wxRect> none;
    for (const Case& c : cases) {
        EXPECT_EQ(SavedWindowRect(c.saved, created, c.displays ? *c.displays : none,
                                  c.areas ? *c.areas : none),
                  c.opened)
            << c.name;
    }
}

namespace {

// Ten pixels a character: a row of width w holds w / 10 characters.
std::vector<int> TenPixels(const wxString& text)
{
    std::vector<int> widths;
    for (size_t i = 0; i < text.length(); ++i)
        widths.push_back(10 * static_cast<int>(i + 1));
    return widths;
}

}  // namespace

// The status line shows a text whole on the rows it may take; a text that
// needs more shows what fits, ends with "…", and its tooltip holds it whole
// where the tooltip's room takes it on one row.
TEST(StatusLineLayout, RowsEllipsisAndTooltip)
{
    const wxString e = RowEllipsis();
    const wxString choose = "Choose a smaller paper with Page Setup.";
    const wxString word(wxS('W'), 4096);
    const struct {
        wxString text;
        int width;
        size_t maxRows;
        std::vector<wxString> rows;
        wxString toolTip;
    } cases[] = {
        {"", 200, 3, {}, ""},
        {"   ", 200, 3, {}, ""},
        {"Image saved", 200, 3, {"Image saved"}, ""},
        {"Image saved", 100, 3, {"Image", "saved"}, ""},
        {"  two   spaces  ", 200, 3, {"two spaces"}, ""},
        {choose, 200, 3, {"Choose a smaller", "paper with Page", "Setup."}, ""},
        // A path wider than the row breaks after a "/" where it can.
        {"Error writing file: /home/guest/pics/IMG_0001.JPG", 200, 3,
         {"Error writing file:", "/home/guest/pics/", "IMG_0001.JPG"}, ""},
        // More than the rows hold.
        {choose, 200, 2, {"Choose a smaller", "paper with Page" + e}, choose},
        {choose, 200, 0, {"Choose a smaller" + e}, choose},
        // A word as long as a text a setting takes.
        {word, 600, 3, {wxString(wxS('W'), 60), wxString(wxS('W'), 60), wxString(wxS('W'), 59) + e}, word},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.Left(60) << " in " << c.width << ", " << c.maxRows << " rows");
        const StatusLineLayout layout = LayOutStatusLine(c.text, c.width, c.maxRows, TenPixels, ToolTipRoom{100000, 40});
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.toolTip, c.toolTip);
    }
}

// What the rows cannot hold goes to the tooltip on rows that keep to the
// display: the text of a start after a power cut that left a thousand
// files, laid out for a display of 640 x 480, 1024 x 768 and 1920 x 1080 in
// a font of 7 by 17 pixels, gives a tooltip of no more rows than half the
// display holds, each no wider than its room, the last saying how many rows
// are left out, and the first row begins the text.
TEST(StatusLineLayout, TheTooltipKeepsToTheDisplay)
{
    const auto sevenPixels = [](const wxString& text) {
        std::vector<int> widths;
        for (size_t i = 0; i < text.length(); ++i)
            widths.push_back(7 * static_cast<int>(i + 1));
        return widths;
    };
    wxString thousand, thirty;
    for (int i = 1; i <= 1000; ++i) {
        const wxString line = wxString::Format(
            "A download interrupted when the program last stopped was whole and is kept as "
            "/home/operator/Pictures/Calvexa/2026-12-13/IMG_%04d.JPG", i);
        thousand += (thousand.empty() ? "" : " - ") + line;
        if (i <= 30)
            thirty += (thirty.empty() ? "" : " - ") + line;
    }
    for (const wxSize display : {wxSize(640, 480), wxSize(1024, 768), wxSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << display.x << " x " << display.y);
        const ToolTipRoom tip = ToolTipRoomOn(display, 7, 17);
        for (const wxString& text : {thousand, thirty}) {
            const StatusLineLayout layout = LayOutStatusLine(text, 560, 3, sevenPixels, tip);
            ASSERT_FALSE(layout.toolTip.empty());
            const wxArrayString rows = wxSplit(layout.toolTip, '\n', '\0');
            EXPECT_LE(rows.size(), tip.rows);
            EXPECT_LE(static_cast<int>(rows.size()) * 17, display.y / 2);
            for (const wxString& row : rows)
                EXPECT_LE(static_cast<int>(row.length()) * 7, std::min(tip.width, display.x)) << row;
            EXPECT_TRUE(rows.back().StartsWith(RowEllipsis() + " and ")) << rows.back();
            EXPECT_TRUE(rows.back().EndsWith(" more lines")) << rows.back();
            EXPECT_TRUE(text.StartsWith(rows[0])) << rows[0];
        }
    }
}

// In a font that draws "fi" and "fl" as one glyph the toolkit's widths of a
// line's prefixes fall behind its characters: each row shown is measured on
// its own as well, and none is wider than the field, "…" included.
TEST(StatusLineLayout, EveryRowAsDrawnFitsTheField)
{
    const wxString e = RowEllipsis();
    const wxString words = WordsWithJoinedGlyphs(300);
    const auto joined = [](const wxString& text) { return JoinedGlyphPrefixes(text, 10); };
    const struct {
        wxString text;
        int width;
        size_t maxRows;
        std::vector<wxString> rows;  // none: every row within the width
        bool cut;
    } cases[] = {
        {"fifi fifi abc", 60, 3, {"fifi", "fifi", "abc"}, false},
        {"fifi fifi abc", 60, 2, {"fifi", "fifi" + e}, true},
        {words, 560, 3, {}, true},
        {words, 2000, 3, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.Left(40) << " in " << c.width << ", " << c.maxRows << " rows");
        const StatusLineLayout layout = LayOutStatusLine(c.text, c.width, c.maxRows, joined, ToolTipRoom{2000, 100});
        if (!c.rows.empty()) {
            EXPECT_EQ(layout.rows, c.rows);
        }
        EXPECT_LE(layout.rows.size(), c.maxRows);
        for (const wxString& row : layout.rows)
            EXPECT_LE(JoinedGlyphWidth(row, 10), c.width) << row;
        EXPECT_EQ(layout.toolTip.empty(), !c.cut);
    }
}

// Its tooltip's rows too: the line's widths would put the end of a text of
// such words on rows wider than the tooltip's room, which the toolkit wraps
// again on rows that "… and N more lines" does not count.
TEST(StatusLineLayout, EveryTooltipRowAsDrawnFitsItsRoom)
{
    const auto joined = [](const wxString& text) { return JoinedGlyphPrefixes(text, 10); };
    const struct {
        wxString text;
        ToolTipRoom tip;
    } cases[] = {
        {"fifi fifi abc", {60, 3}},
        {"fifi fifi abc", {60, 2}},
        {WordsWithJoinedGlyphs(300), {300, 20}},
        {WordsWithJoinedGlyphs(420), {420, 12}},
        {WordsWithJoinedGlyphs(4096), {420, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.length() << " characters in " << c.tip.width << " x " << c.tip.rows);
        const StatusLineLayout layout = LayOutStatusLine(c.text, 50, 1, joined, c.tip);
        ASSERT_FALSE(layout.toolTip.empty());
        const wxArrayString rows = wxSplit(layout.toolTip, '\n', '\0');
        EXPECT_LE(rows.size(), c.tip.rows);
        for (const wxString& row : rows) {
            if (!row.StartsWith(RowEllipsis())) {
                EXPECT_LE(JoinedGlyphWidth(row, 10), c.tip.width) << row;
            }
        }
    }
}

// However long the text (sixteen leftovers said at a start, a word of 4,096
// characters), it is measured once, and the ellipsis once, and each row
// shown once more on its own: never a row tried at a time, nor each prefix of
// a long word.
TEST(StatusLineLayout, ALongTextIsMeasuredOnce)
{
    const wxString word(wxS('W'), 4096);
    for (const wxString& text : {SixteenLeftoversSaid(), word, SixteenLeftoversSaid() + " " + word}) {
        long calls = 0;
        long characters = 0;
        const StatusLineLayout layout = LayOutStatusLine(
            text, 560, 3,
            [&](const wxString& part) {
                ++calls;
                characters += static_cast<long>(part.length());
                return TenPixels(part);
            },
            ToolTipRoom{600, 30});
        SCOPED_TRACE(testing::Message() << text.length() << " characters");
        EXPECT_EQ(layout.rows.size(), 3u);
        EXPECT_FALSE(layout.toolTip.empty());
        // The text, the ellipsis, the rows shown and the last again beside
        // its "…", and the tooltip's rows but its count.
        const long rowsShown = static_cast<long>(layout.rows.size());
        const long tipRows = static_cast<long>(wxSplit(layout.toolTip, '\n', '\0').size()) - 1;
        EXPECT_LE(calls, 2 + rowsShown + 1 + tipRows);
        EXPECT_LE(characters,
                  static_cast<long>(text.length()) + 1 + (rowsShown + 1) * (560 / 10) + tipRows * (600 / 10));
    }
}

// A few rows, and never more than a tenth of the window; one however low it
// is.
TEST(StatusLineRowLimit, AFewRowsAndASmallPartOfTheWindow)
{
    const struct {
        int window;
        int oneRow;
        int rowHeight;
        size_t rows;
    } cases[] = {
        {620, 22, 17, 3},   // the default window's client area
        {2000, 22, 17, 3},  // three at most
        {450, 22, 17, 2},
        {390, 22, 17, 2},
        {380, 22, 17, 1},
        {620, 30, 20, 2},
        {100, 22, 17, 1},
        {0, 22, 17, 1},
        {-5, 22, 17, 1},
        {620, 22, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " high, rows of " << c.rowHeight);
        const size_t rows = StatusLineRowLimit(c.window, c.oneRow, c.rowHeight);
        EXPECT_EQ(rows, c.rows);
        if (rows > 1) {
            EXPECT_LE(c.oneRow + static_cast<int>(rows - 1) * c.rowHeight, c.window / 10);
        }
    }
}

// Where the toolkit puts its grip in a line of one row; as large, at the
// bottom right, in a line of more.
TEST(StatusGripRect, AsLargeAsWithOneRow)
{
    const struct {
        wxSize line;
        int oneRow;
        wxRect grip;
    } cases[] = {
        {wxSize(800, 22), 22, wxRect(776, 2, 20, 18)},
        {wxSize(800, 56), 22, wxRect(776, 36, 20, 18)},
        {wxSize(1024, 72), 26, wxRect(996, 48, 24, 22)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusGripRect(c.line, c.oneRow), c.grip) << c.line.x << "x" << c.line.y;
}

TEST(ConnectionTexts, MenuLabelAndShutdownReasons)
{
    EXPECT_EQ(ConnectMenuLabel(false), "Connect to Camera");
    EXPECT_EQ(ConnectMenuLabel(true), "Disconnect from Camera");
    struct Case {
        int reason;
        const char* message;
    };
    const Case cases[] = {
        {137, "Camera shutdown: CF card door opened"},
        {138, "Camera shutdown: dial changed"},
        {0, "Camera shutdown: connection lost"},
        {139, "Camera shutdown: connection lost"},
        {-1, "Camera shutdown: connection lost"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraShutdownMessage(c.reason), c.message) << "reason " << c.reason;
}

TEST(ShutdownEvent, ActsOnlyOnTheCurrentSessionAndWaitsForAConnection)
{
    struct Case {
        long eventSession, currentSession;
        bool connecting;
        ShutdownEventAction action;
    };
    const Case cases[] = {
        {4, 4, false, ShutdownEventAction::Act},
        {4, 4, true, ShutdownEventAction::Defer},
        {3, 4, false, ShutdownEventAction::Ignore},
        {3, 4, true, ShutdownEventAction::Ignore},
        {5, 4, false, ShutdownEventAction::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideShutdownEvent(c.eventSession, c.currentSession, c.connecting), c.action)
            << "event " << c.eventSession << ", current " << c.currentSession << ", connecting "
            << c.connecting;
}

TEST(MainTimerSchedule, KeepAliveOnEvery601stTickAndBlinkOnEvery8th)
{
    MainTimerSchedule schedule;
    std::vector<int> keepAlive, blink;
    for (int tick = 1; tick <= 1300; ++tick) {
        if (schedule.KeepAliveDue())
            keepAlive.push_back(tick);
        if (schedule.BlinkDue())
            blink.push_back(tick);
    }
    EXPECT_EQ(keepAlive, (std::vector<int>{601, 1202}));
    ASSERT_GE(blink.size(), 3u);
    EXPECT_EQ(blink[0], 8);
    EXPECT_EQ(blink[1], 16);
    EXPECT_EQ(blink[2], 24);
    EXPECT_EQ(blink.size(), 1300u / 8);
}

TEST(MainTimerSchedule, ReconnectionNeedsAllConditionsAndFiveWholeSecondsBetweenAttempts)
{
    // Conditions other than time: the first attempt comes as soon as they hold.
    struct Gate {
        bool connected, autoReconnect, connecting, due;
    };
    const Gate gates[] = {
        {false, true, false, true},
        {true, true, false, false},
        {false, false, false, false},
        {false, true, true, false},
    };
    for (const Gate& g : gates) {
        MainTimerSchedule schedule;
        EXPECT_EQ(schedule.ReconnectDue(g.connected, g.autoReconnect, g.connecting, 1000), g.due)
            << "connected " << g.connected << ", auto " << g.autoReconnect << ", connecting "
            << g.connecting;
    }

    // Spacing: an attempt at 1000, the next only once now > 1005.
    MainTimerSchedule schedule;
    struct Step {
        std::time_t now;
        bool due;
    };
    const Step steps[] = {{1000, true}, {1000, false}, {1004, false}, {1005, false},
                          {1006, true}, {1011, false}, {1012, true}};
    for (const Step& s : steps)
        EXPECT_EQ(schedule.ReconnectDue(false, true, false, s.now), s.due) << "at " << s.now;
}

TEST(MainTimerSchedule, RefusedReconnectionDoesNotCountAsAnAttempt)
{
    MainTimerSchedule schedule;
    EXPECT_TRUE(schedule.ReconnectDue(false, true, false, 1000));
    // While connected nothing is attempted, so the spacing still runs from 1000.
    EXPECT_FALSE(schedule.ReconnectDue(true, true, false, 1010));
    EXPECT_TRUE(schedule.ReconnectDue(false, true, false, 1011));
}

TEST(WaitBounded, StopsWhenDoneOrWhenTheBoundIsReached)
{
    struct Case {
        const char* name;
        int doneAfter;  // questions answered false before the first true; -1 never
        int steps;
        bool result;
        int sleeps;
    };
    const Case cases[] = {
        {"done at once", 0, 10, true, 0},
        {"done after three pauses", 3, 10, true, 3},
        {"done on the last question", 10, 10, true, 10},
        {"never done", -1, 10, false, 10},
        {"no steps allowed", 2, 0, false, 0},
    };
    for (const Case& c : cases) {
        int asked = 0;
        int sleeps = 0;
        unsigned slept = 0;
        const bool result = WaitBounded(
            [&] { return c.doneAfter >= 0 && asked++ >= c.doneAfter; }, c.steps, 20,
            [&](unsigned ms) {
                ++sleeps;
                slept += ms;
            });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(sleeps, c.sleeps) << c.name;
        EXPECT_EQ(slept, 20u * c.sleeps) << c.name;
    }
}
