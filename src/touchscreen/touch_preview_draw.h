// What the touch-area preview paints: a 100-pixel coordinate grid with its
// labels and each area that does something as a grey box with diagonals and
// its caption. Draws into any device context of the given size, so a test
// renders it into a memory bitmap.
#pragma once

#include "touchscreen/touch_area.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxDC;

// The ids of one row of the touchscreen areas dialog (row 1 to 10): row 1
// lies outside the sequence that rows 2 to 10 follow (10000 upwards, each
// column 9 further on).
struct TouchRowIds {
    int action;
    int left;
    int top;
    int right;
    int bottom;
};
TouchRowIds TouchRowControlIds(int row);

// Positions 0, 100, 200, ... up to and including `extent`; none below 0.
std::vector<int> TouchPreviewGridLines(int extent);

// Whether the preview draws the area: a position above 0 and a positive size.
bool TouchPreviewDraws(const TouchArea& area);

// "3:Select B&W mode": the area's number (1 to 10) and the label at the
// area's row position, "<undefined>" beyond the labels.
wxString TouchPreviewCaption(int number, int position, const wxArrayString& labels);

// Paints the grid and the areas, whose m_action holds row positions of the
// action list (not codes), over what `dc` holds. `labels` are the action
// list's labels in row order.
void DrawTouchPreview(wxDC& dc, const wxSize& client, const TouchAreas& areas,
                      const wxArrayString& labels);
