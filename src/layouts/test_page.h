// The layout test page: the paper in printer pixels with every used layout box
// as a coloured, numbered rectangle at its place (turned when it has a turn),
// and a ruled centre cross; printed at once or shown in the print layout
// preview. The geometry is window-free; drawing and printing are GUI thread.
#pragma once

#include "layouts/custom_layout_slot.h"
#include "layouts/page_geometry.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <vector>

class wxWindow;

// One box as the test page draws it.
struct TestPageBox {
    int image = 0;
    // Top-left corner on the page and the box's size before turning.
    wxRect rect;
    // Tenths of a degree, clockwise.
    int rotation = 0;
};

// The boxes to draw, in slot order: slots without a photo or without a size
// are left out; a side of 0 or less is derived from the other as the printed
// page derives it (3:2, rounded up); sides are bounded to the page.
std::vector<TestPageBox> TestPageBoxes(const CustomLayoutSlots& slots, const wxSize& page);

// The fill of a photo number's boxes: twelve colours, photo 13 on taking the
// colours of 1 onwards again.
wxColour TestPageColour(int image);

struct RulerTick {
    int position = 0;  // pixels along the ruler
    int length = 0;    // pixels across it
    bool labelled = false;
};

// A ruler `extent` pixels long: a tick every 10 pixels up to extent + 99, one
// millimetre long (at `ppi`), two at multiples of 50, three at multiples of
// 100 and at the labelled multiples of `labelEvery`.
std::vector<RulerTick> TestPageRuler(int extent, int ppi, int labelEvery);

// Where the preview shows a page of `page` in a client area of `client`: as
// large as fits with its shape kept, centred. Empty when it would be under a
// pixel wide or high.
wxRect FitPageInPreview(const wxSize& client, const wxSize& page);

// A text of the test page: black on white, laid with its top-left corner
// at `at` by darkening what lies under it.
struct TestPageText {
    wxPoint at;
    wxImage image;
};

// The test page as ComposeTestPage makes it: everything but the texts is
// plain geometry; the texts, which need the toolkit's fonts, are drawn
// already.
struct TestPageDrawing {
    wxSize size;  // empty: no page can be made
    std::vector<TestPageBox> boxes;
    std::vector<wxImage> boxLabels;  // one per box
    std::vector<RulerTick> down;     // the ruler down the middle
    std::vector<RulerTick> across;   // the ruler across the middle
    std::vector<TestPageText> rulerLabels;
};

// The test page of `slots` on a page.widthPx x page.heightPx page, its texts
// drawn; no page (an empty size) when the page is beyond kPageMaxPixels.
// GUI thread.
TestPageDrawing PrepareTestPage(const CustomLayoutSlots& slots, const PageGeometry& page);

// The page itself; an invalid image when it cannot be made. Any thread, for
// a drawing no other thread touches.
wxImage ComposeTestPage(const TestPageDrawing& drawing);

// Draws the test page, page.widthPx x page.heightPx; an invalid bitmap when
// the page cannot be made. GUI thread.
wxBitmap DrawTestPage(const CustomLayoutSlots& slots, const PageGeometry& page);

// What the custom layout editor's "Print test Page" (print) and "Preview"
// buttons do once the editor's values are in `slots`: the page on the paper of
// the shared print data, made and printed without a dialog on the print
// worker (g_pagePrintQueue) or shown in the print layout preview over
// `editor`. A print that fails, or waits in a stopped queue, is said in a
// message box over `editor` once its end is back (over the main window when
// the editor has closed by then). GUI thread.
void ShowOrPrintTestPage(wxWindow* editor, const CustomLayoutSlots& slots, bool print);
