// The action table, the edge form, the hit test and what a touch sets off on
// the two touch-driven windows.
#include <gtest/gtest.h>

#include "touchscreen/touch_action.h"
#include "touchscreen/touch_area.h"
#include "touchscreen/touch_dispatch.h"
#include "touchscreen/touchscreen_settings.h"

#include <climits>
#include <set>
#include <vector>

namespace {

// Builds an area from an action code and an x, y, width, height rectangle, setting only m_action
// and m_rect and leaving the other members as default-constructed.
TouchArea Area(int action, int x, int y, int w, int h)
{
    TouchArea area;
    area.m_action = action;
    area.m_rect = wxRect(x, y, w, h);
    return area;
}

// The row is the item's position in the action choice and the code is the value stored for it.
// Rows 2 and 3 swap codes 3 and 2, rows 13 to 15 hold codes 21 to 23, and rows 16 to 23 hold codes
// 13 to 20. m_extra is checked exactly as listed.
TEST(TouchscreenSettingsTable, RowsAreInChoiceOrderNotCodeOrder)
{
    struct Row {
        int row;
        int code;
        const char* label;
        int extra;
    };
    const Row rows[] = {
        {0, 0, "No action", 0},
        {1, 1, "Start photobooth", 3},
        {2, 3, "Color photobooth start", 3},
        {3, 2, "B&W photobooth start", 3},
        {4, 4, "Select B&W mode", 1},
        {5, 5, "Select color mode", 1},
        {6, 6, "1 copy of prints", 9},
        {10, 10, "5 copies of prints", 9},
        {11, 11, "Increase num prints", 1},
        {12, 12, "Decrease num prints", 1},
        {13, 21, "Reprint photos", 1},
        {14, 22, "Confirm printing", 8},
        {15, 23, "Cancel printing", 8},
        {16, 13, "Select profile 1", 7},
        {22, 19, "Select profile 7", 7},
        {23, 20, "Select profile 8", 7},
    };
    for (const Row& r : rows) {
        const ValueTriples& t = TouchscreenSettings[r.row];
        EXPECT_EQ(t.m_value, r.code) << "row " << r.row;
        EXPECT_EQ(t.m_label, wxString(r.label)) << "row " << r.row;
        EXPECT_EQ(t.m_extra, r.extra) << "row " << r.row;
    }
    // The profile rows follow code = row - 3: row 16 holds code 13 and row 23 holds code 20.
    for (int row = 16; row <= 23; ++row)
        EXPECT_EQ(TouchscreenSettings[row].m_value, row - 3) << "row " << row;
}

// Twenty-four distinct codes with a minimum of 0 and a maximum of 23 means each code from 0 to 23
// occurs exactly once. The labels must be distinct too.
TEST(TouchscreenSettingsTable, EveryCodeOnceAndOnlyRowZeroDoesNothing)
{
    std::set<int> codes;
    std::set<wxString> labels;
    const ValueTriples* rows = TouchscreenSettings;
    for (int row = 0; row < TouchscreenSettingsTable::kCount; ++row) {
        codes.insert(rows[row].m_value);
        labels.insert(rows[row].m_label);
        // Only row 0 may hold TOUCH_NO_ACTION. The check fails if any other row holds it, or if
        // row 0 holds a different code.
        EXPECT_EQ(rows[row].m_value == TOUCH_NO_ACTION, row == 0) << "row " << row;
    }
    EXPECT_EQ(codes.size(), 24u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 23);
    EXPECT_EQ(labels.size(), 24u);
}

// ToEdges gives right = x + width and bottom = y + height, and FromEdges reverses this. Neither
// clamps the values, and neither swaps edges when right is less than left.
TEST(TouchAreaEdges, ConvertWithoutClampingOrOrdering)
{
    struct Case {
        wxRect rect;
        RectEdges edges;
    };
    // In the second case, x 300 plus width -200 gives right 100. That right edge lies left of the
    // left edge and is kept as it is.
    const Case cases[] = {
        {wxRect(100, 50, 200, 80), {100, 50, 300, 130}},
        {wxRect(300, 0, -200, 10), {300, 0, 100, 10}},
        {wxRect(0, 0, 0, 0), {0, 0, 0, 0}},
        {wxRect(-20, -30, 5, 6), {-20, -30, -15, -24}},
        // The sum leaves the int range; it wraps and still reads back.
        {wxRect(INT_MAX, 1, 2, INT_MAX), {INT_MAX, 1, INT_MIN + 1, INT_MIN}},
    };
    for (const Case& c : cases) {
        const RectEdges e = ToEdges(c.rect);
        EXPECT_EQ(e.left, c.edges.left) << c.rect.x;
        EXPECT_EQ(e.top, c.edges.top) << c.rect.x;
        EXPECT_EQ(e.right, c.edges.right) << c.rect.x;
        EXPECT_EQ(e.bottom, c.edges.bottom) << c.rect.x;
        // The round trip must give back the same rect even after the sum wraps, because the
        // wrapped subtraction undoes the wrapped addition.
        EXPECT_EQ(FromEdges(c.edges), c.rect) << c.rect.x;
    }
}

// A point hits when left <= x < right and top <= y < bottom. An area with zero or negative width
// or height contains no point.
TEST(TouchAreaHitTest, HalfOpenEdgesAndEmptyAreas)
{
    struct Case {
        TouchArea area;
        wxPoint point;
        bool hit;
    };
    // Under the half-open rule this box covers x from 100 to 299 and y from 50 to 129.
    const TouchArea box = Area(1, 100, 50, 200, 80);
    const Case cases[] = {
        {box, {100, 50}, true},   // left and top edge belong to it
        {box, {299, 129}, true},  // last pixel
        {box, {300, 60}, false},  // x = right
        {box, {150, 130}, false}, // y = bottom
        {box, {99, 60}, false},
        {box, {150, 49}, false},
        {Area(1, 100, 50, 0, 80), {100, 50}, false},
        {Area(1, 100, 50, 200, 0), {100, 50}, false},
        {Area(1, 0, 0, 0, 0), {0, 0}, false},
        // Left 300, right 100: width -200 holds no point on either side.
        {Area(1, FromEdges({300, 0, 100, 10}).x, 0, FromEdges({300, 0, 100, 10}).width, 10),
         {200, 5}, false},
        {Area(1, 300, 0, -200, 10), {300, 5}, false},
        {Area(1, 100, 50, -1, -1), {99, 49}, false},
        // Right edge beyond the int range does not overflow.
        {Area(1, INT_MAX - 1, 0, 10, 10), {INT_MAX, 0}, true},
        {Area(1, -10, -10, 20, 20), {-10, -10}, true},
    };
    // The cases have no names, so a failure reports the case index.
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(TouchAreaContains(c.area, c.point), c.hit) << "case " << i;
        ++i;
    }
}

// Every area that contains the point fires, in ascending index order, whatever order the areas
// were assigned in. Areas 8 and 9 cover the whole screen but hold TOUCH_NO_ACTION and -3, so they
// fire nothing. At 65,65, area 1 (50 to 149), area 4 (0 to 99) and area 7 (60 to 69) all contain
// the point, so they fire as 1, 4, 7.
TEST(TouchDispatch, OverlappingAreasFireInIndexOrderOnTheFullScreenWindow)
{
    TouchAreas areas;
    areas[4] = Area(TOUCH_COPIES_2, 0, 0, 100, 100);
    areas[1] = Area(TOUCH_SELECT_BW, 50, 50, 100, 100);
    areas[7] = Area(TOUCH_START_PHOTOBOOTH, 60, 60, 10, 10);
    areas[8] = Area(TOUCH_NO_ACTION, 0, 0, 1000, 1000);
    areas[9] = Area(-3, 0, 0, 1000, 1000);
    EXPECT_EQ(TouchActionsFired(TouchTarget::FullScreen, areas, {65, 65}),
              (std::vector<int>{TOUCH_SELECT_BW, TOUCH_COPIES_2, TOUCH_START_PHOTOBOOTH}));
    // At 10,10 only area 4 contains the point, because area 1 starts at 50 and area 7 starts at
    // 60.
    EXPECT_EQ(TouchActionsFired(TouchTarget::FullScreen, areas, {10, 10}),
              std::vector<int>{TOUCH_COPIES_2});
    // The point 500,500 lies only inside areas 8 and 9, and neither of them fires.
    EXPECT_TRUE(TouchActionsFired(TouchTarget::FullScreen, areas, {500, 500}).empty());
}

// The full-screen window acts on codes 1 to 21. The confirmation window acts on codes 6 to 10 and
// on 22 and 23. The codes -1, 0, 24 and 25 fire on neither window.
TEST(TouchDispatch, EachWindowActsOnlyOnItsOwnCodes)
{
    for (int code = -1; code <= 25; ++code) {
        TouchAreas areas;
        areas[0] = Area(code, 0, 0, 10, 10);
        const bool fullScreen = code >= 1 && code <= 21;
        const bool confirmation = (code >= 6 && code <= 10) || code == 22 || code == 23;
        EXPECT_EQ(TouchActionsFired(TouchTarget::FullScreen, areas, {1, 1}).size(),
                  fullScreen ? 1u : 0u)
            << "code " << code;
        EXPECT_EQ(TouchActionsFired(TouchTarget::PrintConfirmation, areas, {1, 1}).size(),
                  confirmation ? 1u : 0u)
            << "code " << code;
    }
}

// Index 0 is skipped because it holds a full-screen-only code. TouchActionsFired then ends the
// scan after TOUCH_COPIES_1 at index 2, so indexes 3 and 5 never fire.
TEST(TouchDispatch, PrintConfirmationStopsOnceAnActionHasEndedIt)
{
    TouchAreas areas;
    areas[0] = Area(TOUCH_REPRINT, 0, 0, 100, 100);  // not the confirmation's
    areas[2] = Area(TOUCH_COPIES_1, 0, 0, 100, 100);
    areas[3] = Area(TOUCH_CONFIRM_PRINTING, 0, 0, 100, 100);
    areas[5] = Area(TOUCH_CANCEL_PRINTING, 0, 0, 100, 100);
    EXPECT_EQ(TouchActionsFired(TouchTarget::PrintConfirmation, areas, {5, 5}),
              std::vector<int>{TOUCH_COPIES_1});

    // The window's own answer decides: while it has not ended, the scan goes on.
    std::vector<int> performed;
    // DispatchTouch passes each matching code to the handler in index order, and a true return
    // ends the scan. This handler returns true only for cancel, so all three confirmation codes
    // run up to index 5.
    DispatchTouch(TouchTarget::PrintConfirmation, areas, {5, 5}, [&](int code) {
        performed.push_back(code);
        return code == TOUCH_CANCEL_PRINTING;
    });
    EXPECT_EQ(performed,
              (std::vector<int>{TOUCH_COPIES_1, TOUCH_CONFIRM_PRINTING, TOUCH_CANCEL_PRINTING}));
}

}  // namespace
