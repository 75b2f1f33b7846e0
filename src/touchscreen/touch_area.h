// One touchscreen area of the full-screen window, and the edge form in which
// areas and layout boxes are stored and edited.
#pragma once

#include <wx/gdicmn.h>

#include <array>

struct TouchArea {
    // TouchAction code; 0 = the area does nothing.
    int m_action = 0;
    // Client pixels of the full-screen windows, which cover the display;
    // origin top left, y growing downwards.
    wxRect m_rect;
};

// The ten areas every holder keeps; index 0 is area 1 of the user interface.
using TouchAreas = std::array<TouchArea, 10>;

// A rectangle as files and edit fields hold it: right = x + width,
// bottom = y + height. Neither direction clamps, orders or validates: a right
// edge left of the left edge is a negative width. The sums wrap around in 32
// bits instead of overflowing, so every rectangle round-trips exactly.
struct RectEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

RectEdges ToEdges(const wxRect& rect);
wxRect FromEdges(const RectEdges& edges);

// Whether the point lies in the area's rectangle: left and top edges inside,
// right and bottom edges outside; a width or height of 0 or less holds no
// point. The action code is not looked at.
bool TouchAreaContains(const TouchArea& area, const wxPoint& point);
