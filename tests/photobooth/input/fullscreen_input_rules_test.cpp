// The full-screen window's input decisions as tables: which command a key
// raises, what a left click does in each trigger mode, the touch codes, the
// copies arithmetic and the viewer's menu.
#include "photobooth/fullscreen_input_rules.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <set>

namespace {

TEST(FullScreenAccelerators, FortyEightEntriesFirstMatchWins)
{
    EXPECT_EQ(48u, FullScreenAccelerators().size());
    // Modifier flags are bits, so a row asks for several at once by or-ing them, and none is the
    // empty set.
    const int none = 0, ctrl = wxMOD_CONTROL, alt = wxMOD_ALT, shift = wxMOD_SHIFT;
    struct Row {
        int key;
        int modifiers;
        int command;
    };
    // A command of -1 is what FullScreenAcceleratorCommand gives when no entry matches, as for '9'
    // under Ctrl+Alt, one past the eight profile keys. The two '5' rows show that adding Shift to
    // Ctrl+Alt+5 raises a shot rather than the fifth profile.
    const Row rows[] = {
        {WXK_F2, none, FS_BW_START},
        {WXK_F3, none, FS_COLOUR_START},
        {WXK_F4, none, FS_SHOT},
        {'5', alt | ctrl | shift, FS_SHOT},
        {'5', alt | ctrl, FS_PROFILE_1 + 4},
        {WXK_F8, none, FS_RELEASE},
        {WXK_SPACE, none, FS_RELEASE},
        {WXK_LEFT, none, FS_PREV_IMAGE},
        {WXK_RIGHT, none, FS_NEXT_IMAGE},
        {WXK_DELETE, none, FS_DELETE_IMAGE},
        {WXK_F9, none, FS_PREVIEW},
        {'P', none, FS_PREVIEW},
        {'p', none, FS_PREVIEW},
        {'B', ctrl, FS_BW},
        {'F', ctrl, FS_FOCUS_POINTS},
        {'G', ctrl, FS_DISPLAY_GRID},
        {'1', ctrl, FS_COPIES_1},
        {'9', ctrl, FS_COPIES_1 + 8},
        {'1', ctrl | alt, FS_PROFILE_1},
        {'8', ctrl | alt, FS_PROFILE_1 + 7},
        {'9', ctrl | alt, -1},
        {'C', ctrl, FS_COLOUR},
        {'K', ctrl, FS_COLOUR},
        {'R', ctrl, FS_REPRINT},
        {WXK_UP, none, FS_MORE_COPIES},
        {WXK_DOWN, none, FS_FEWER_COPIES},
        {'S', none, FS_NEXT_PICT_STYLE},
        {WXK_F1, ctrl, FS_PICT_STYLE_1},
        {WXK_F2, ctrl, FS_PICT_STYLE_1 + 1},
        {WXK_F3, ctrl, FS_PICT_STYLE_1 + 2},
        {WXK_UP, ctrl, FS_LIGHTER},
        {WXK_DOWN, ctrl, FS_DARKER},
        {WXK_RIGHT, shift, FS_CROP_MORE},
        {WXK_LEFT, shift, FS_CROP_LESS},
        {WXK_F5, none, FS_SHOT},
        {WXK_PAGEDOWN, none, FS_LIGHTER},
        {WXK_PAGEUP, none, FS_DARKER},
        {'B', none, FS_CYCLE_COPIES},
        {'B', shift, -1},
        {'1', none, -1},
        {WXK_F1, none, -1},
        // Modifiers the table does not use are not looked at.
        {WXK_F4, wxMOD_META, FS_SHOT},
    };
    // Each row is checked on its own and names its key and modifiers, so one wrong binding does
    // not hide the others.
    for (const Row& row : rows)
        EXPECT_EQ(row.command, FullScreenAcceleratorCommand(row.key, row.modifiers))
            << "key " << row.key << " modifiers " << row.modifiers;
    // The live-view lighter and darker and the second black-and-white command
    // have no key.
    std::set<int> commands;
    // The commands go into a set, so each count below is 0 or 1 however many keys share a command.
    for (const FullScreenAccelerator& entry : FullScreenAccelerators())
        commands.insert(entry.command);
    EXPECT_EQ(0u, commands.count(10234));
    EXPECT_EQ(0u, commands.count(10235));
    EXPECT_EQ(0u, commands.count(FS_BW_2));
}

// The operator is told the keys that the table binds, and they raise the
// profile they name.
TEST(FullScreenAccelerators, ProfileShortcutsNameTheBoundKeys)
{
    // The text and the binding are checked with the same n, so the shortcut shown and the key the
    // table binds cannot drift apart; '0' + n is the digit character the table is keyed on.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const wxString text = FullScreenProfileShortcut(n);
        EXPECT_EQ(text, wxString::Format("Ctrl+Alt+%d", n));
        EXPECT_EQ(FullScreenAcceleratorCommand('0' + n, wxMOD_CONTROL | wxMOD_ALT),
                  FS_PROFILE_1 + n - 1);
    }
    // Numbers outside 1 to 8 give an empty text rather than a shortcut that no key raises.
    EXPECT_EQ(FullScreenProfileShortcut(0), wxString());
    EXPECT_EQ(FullScreenProfileShortcut(9), wxString());
}

TEST(FullScreenClicks, TriggerModes)
{
    using C = LeftClick;
    // One click: the trigger mode, the click position, and the action expected on a 1280 x 800
    // client.
    struct Row {
        int trigger;
        int x, y;
        C expected;
    };
    // 1280 x 800: the fifths are x 512, y 320 and 480.
    const Row rows[] = {
        {0, 10, 10, C::Nothing},
        {1, 1279, 799, C::Start},
        {2, 640, 400, C::Start},
        {3, 511, 319, C::Start},
        {3, 512, 10, C::Nothing},
        {3, 10, 320, C::Nothing},
        {4, 511, 319, C::ColourStart},
        {4, 0, 0, C::ColourStart},
        {4, 511, 481, C::BwStart},
        {4, 511, 799, C::BwStart},
        {4, 512, 10, C::Nothing},
        {4, 512, 700, C::Nothing},
        {4, 100, 320, C::Nothing},
        {4, 100, 400, C::Nothing},
        {4, 100, 480, C::Nothing},
        {5, 10, 10, C::TouchAreas},
        {6, 10, 10, C::Nothing},
        {-1, 10, 10, C::Nothing},
    };
    // Read from the rows: modes 1 and 2 start anywhere, and mode 3 starts only in the top-left box
    // with x below 512 and y below 320. Mode 4 gives colour in that box and black and white where
    // x is below 512 and y above 480. Mode 5 hands the click to the touch areas, and modes 0, 6
    // and -1 do nothing.
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, LeftClickAction(row.trigger, row.x, row.y, 1280, 800))
            << "trigger " << row.trigger << " at " << row.x << "," << row.y;
    // x = 512 with every y in [320, 480] does nothing in mode 4.
    for (int y = 320; y <= 480; ++y) {
        // The column just right of the boxes and the middle band from 320 to 480, both bounds
        // included, belong to neither box.
        EXPECT_EQ(C::Nothing, LeftClickAction(4, 512, y, 1280, 800)) << y;
        EXPECT_EQ(C::Nothing, LeftClickAction(4, 100, y, 1280, 800)) << y;
    }
    // Fifths truncate toward zero: 2 x 1279 / 5 = 511.
    EXPECT_EQ(C::Start, LeftClickAction(3, 510, 0, 1279, 799));
    // With the width one smaller, x 511 is already on the boundary and does nothing, where on a
    // width of 1280 it starts.
    EXPECT_EQ(C::Nothing, LeftClickAction(3, 511, 0, 1279, 799));

    // Only mode 2 lets a right click toggle black and white; every other mode, in range or not,
    // leaves it alone.
    for (int trigger = -1; trigger <= 6; ++trigger)
        EXPECT_EQ(trigger == 2, RightClickTogglesBw(trigger)) << trigger;
}

TEST(FullScreenClicks, TouchCodes)
{
    struct Row {
        int code;
        int command;
    };
    // The ends of each run pin its offset: codes 6 to 10 give the first five copies commands and
    // 13 to 20 the eight profiles. Code 0, every code past 21 and negative codes give -1.
    const Row rows[] = {
        {0, -1},
        {1, FS_SHOT},
        {2, FS_BW_START},
        {3, FS_COLOUR_START},
        {4, FS_BW},
        {5, FS_COLOUR},
        {6, FS_COPIES_1},
        {10, FS_COPIES_1 + 4},
        {11, FS_MORE_COPIES},
        {12, FS_FEWER_COPIES},
        {13, FS_PROFILE_1},
        {20, FS_PROFILE_1 + 7},
        {21, FS_REPRINT},
        {22, -1},
        {23, -1},
        {24, -1},
        {-3, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.command, TouchCommand(row.code)) << "code " << row.code;
}

TEST(FullScreenCopies, StepsStayWithinOneToNine)
{
    using S = CopiesStep;
    struct Row {
        int copies;
        S step;
        int expected;
    };
    // More stops at 9, Fewer stops at 1, and Cycle wraps 9 back to 1.
    const Row rows[] = {
        {1, S::More, 2},   {8, S::More, 9},    {9, S::More, 9},   {2, S::Fewer, 1},  {1, S::Fewer, 1},
        {9, S::Cycle, 1},  {1, S::Cycle, 2},   {8, S::Cycle, 9},
        // Counts from outside the range (an edited profile).
        {0, S::More, 2},   {15, S::More, 9},   {0, S::Fewer, 1},  {15, S::Fewer, 8}, {0, S::Cycle, 1},
        {-5, S::Cycle, 1}, {15, S::Cycle, 1},
    };
    // Out of range, More and Fewer act as if the count were first pulled into 1 to 9 (0 More gives
    // 2, 15 Fewer gives 8), while Cycle sends any count outside 1 to 8 to 1. The step is printed
    // as its number because the enum class has no stream operator.
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, StepCopies(row.copies, row.step))
            << row.copies << " step " << static_cast<int>(row.step);
    // SetCopies pulls a count into 1 to 9 without stepping it.
    EXPECT_EQ(1, SetCopies(0));
    EXPECT_EQ(5, SetCopies(5));
    EXPECT_EQ(9, SetCopies(12));
}

TEST(FullScreenViewerMenu, OptionsAndBrowsing)
{
    // A preview shot on display: the three options only.
    std::vector<ViewerMenuItem> items = ViewerMenuItems(true, false, true, -1, 3);
    // With the second flag false, only the three option items come back.
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(FS_FOCUS_POINTS, items[0].id);
    EXPECT_EQ("Focus points", items[0].label);
    // The first and third flags come back as the check marks of the first and third items.
    EXPECT_TRUE(items[0].checked);
    // In a wx menu label a single & marks the mnemonic, so && stands for a literal ampersand.
    EXPECT_EQ("B&&W mode", items[1].label);
    EXPECT_FALSE(items[1].checked);
    EXPECT_EQ("Display grid", items[2].label);
    EXPECT_TRUE(items[2].checked);
    // Even with a current index and a count given, the second flag false leaves the browsing items
    // out.
    EXPECT_EQ(3u, ViewerMenuItems(false, false, false, 3, 3).size());

    struct Row {
        int current, count;
        bool previous, next;
    };
    // Previous is enabled only when current is above 0, and Next only when current is below count
    // - 1; a single image enables neither.
    const Row rows[] = {{0, 3, false, true}, {1, 3, true, true}, {2, 3, true, false}, {0, 1, false, false}};
    for (const Row& row : rows) {
        items = ViewerMenuItems(false, true, false, row.current, row.count);
        // Eight items: the three options, an entry of id 0, Previous and Next, another entry of id
        // 0, and Delete.
        ASSERT_EQ(8u, items.size());
        EXPECT_EQ(0, items[3].id);
        // The text after the tab is the key wx shows beside the item, matching the Left and Right
        // bindings.
        EXPECT_EQ("Previous image\tLeft", items[4].label);
        EXPECT_EQ(row.previous, items[4].enabled) << row.current;
        EXPECT_FALSE(items[4].checkable);
        EXPECT_EQ("Next image\tRight", items[5].label);
        EXPECT_EQ(row.next, items[5].enabled) << row.current;
        EXPECT_EQ(0, items[6].id);
        EXPECT_EQ(FS_DELETE_IMAGE, items[7].id);
        EXPECT_EQ("Delete image", items[7].label);
    }
}

}  // namespace

// A tap counts only once the kiosk covers its display where the display
// server has put it; a window manager still placing it (decorations, its
// first size) gets no tap read against the wrong layout.
TEST(TapTaken, OnlyOnceTheKioskCoversItsDisplay)
{
    const wxRect display(0, 0, 1024, 768);
    struct Row {
        const char* what;
        bool shown;
        wxRect client;
        bool taken;
    };
    // When shown, a tap is taken only where the client rectangle contains the whole display.
    // Moving it 24 down leaves the top rows bare, while one pixel of overhang on every side still
    // covers it. A window that is not shown takes every tap.
    const Row rows[] = {
        {"covering", true, wxRect(0, 0, 1024, 768), true},
        {"first size, centred", true, wxRect(312, 234, 400, 300), false},
        {"below a title bar", true, wxRect(0, 24, 1024, 768), false},
        {"its size at the top left", true, wxRect(0, 0, 400, 300), false},
        {"larger than the display", true, wxRect(-1, -1, 1026, 770), true},
        {"not shown: only the program's own events", false, wxRect(312, 234, 400, 300), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TapTaken(row.shown, row.client, display), row.taken) << row.what;
    // A second display to the right.
    EXPECT_TRUE(TapTaken(true, wxRect(1024, 0, 1280, 1024), wxRect(1024, 0, 1280, 1024)));
    // A window that covers the first display does not count for the second: the check is against
    // the display's position, not only its size.
    EXPECT_FALSE(TapTaken(true, wxRect(0, 0, 1024, 768), wxRect(1024, 0, 1280, 1024)));
}
