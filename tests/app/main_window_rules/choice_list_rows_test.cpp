// The height of a choice dialog's list (Printer Setup's printers), taken
// without a window.
#include "app/choice_list_rows.h"

#include <gtest/gtest.h>

TEST(ChoiceListRows, EveryItemWholeUpToTenWithinTheRoomAndNeverBelowTheToolkitsLeast)
{
    // GTK's Adwaita on a 96 dpi display: rows of 23 pixels, a frame of 1
    // pixel above and below, and 88 pixels for the scroll bars' parts before
    // the list is first on screen.
    const ChoiceListMetrics gtk{23, 2, 88};
    struct Row {
        const char* what;
        int items;
        ChoiceListMetrics metrics;
        int room;
        int rows;    // shown whole
        int height;
    };
    const Row rows[] = {
        {"one printer: the toolkit's least, with room for more", 1, gtk, 900, 1, 88},
        {"three printers: the toolkit's least still", 3, gtk, 900, 3, 88},
        {"four printers: their rows and the frame", 4, gtk, 900, 4, 94},
        {"ten printers", 10, gtk, 900, 10, 232},
        {"eleven printers: ten rows, the rest scrolls", 11, gtk, 900, 10, 232},
        {"thirty printers", 30, gtk, 900, 10, 232},
        {"thirty on a display that holds seven rows", 30, gtk, 7 * 23 + 2, 7, 163},
        {"thirty on a display that holds less than eight", 30, gtk, 8 * 23 + 1, 7, 163},
        {"thirty where the room is less than the least: the least", 30, gtk, 40, 3, 88},
        {"no room at all: the least", 30, gtk, -50, 3, 88},
        {"an empty list: one row's room", 0, {23, 2, 0}, 900, 0, 25},
        {"a toolkit without a least", 2, {30, 4, 0}, 900, 2, 64},
        {"a row height not known: nothing fitted", 3, {0, 2, 88}, 900, 0, 0},
    };
    for (const Row& row : rows) {
        const ChoiceListFit fit = FitChoiceList(row.items, row.metrics, row.room);
        EXPECT_EQ(fit.rows, row.rows) << row.what;
        EXPECT_EQ(fit.height, row.height) << row.what;
    }
}
