// How tall the list of a choice dialog is (Printer Setup's printers): its
// rows whole, up to a few, within the display, and never less than the
// toolkit lays such a list out in. Window-free.
#pragma once

// What the toolkit says of a list, in pixels.
struct ChoiceListMetrics {
    int rowHeight = 0;  // one row, as the list draws it
    int frame = 0;      // the list's frame above and below its rows, together
    // The least height the toolkit lays the list out in. Until a list is
    // first on screen its scroll bars take room of their own beside and below
    // the rows (later they only overlay them), and a list given less than
    // they need is laid out with the scroll bar's parts below their size.
    int least = 0;
};

// The most rows a choice list shows at once; the others scroll.
constexpr int kChoiceListMostRows = 10;

struct ChoiceListFit {
    int rows = 0;    // how many of the items the list shows whole
    int height = 0;  // the list's height
};

// The list of `items` items (at least one row's room) with `room` pixels of
// height to take on its display: as many rows as there are items, up to
// kChoiceListMostRows and as many as the room holds (at least one), and at
// least `metrics.least` high, which stands even where the room is smaller.
// Nothing is fitted (height 0) for a row height that is not known.
ChoiceListFit FitChoiceList(int items, const ChoiceListMetrics& metrics, int room);
