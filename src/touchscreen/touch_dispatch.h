// What a touch on one of the two touch-driven windows sets off. The windows
// call DispatchTouch from their mouse handlers and perform the codes it hands
// them; which codes those are is decided here, without a window.
#pragma once

#include "touchscreen/touch_area.h"

#include <functional>
#include <vector>

enum class TouchTarget {
    // The full-screen photobooth window: codes 1 to 21.
    FullScreen,
    // The print confirmation screen: codes 6 to 10, 22 and 23.
    PrintConfirmation,
};

// Whether the window does anything for the code.
bool TouchActionActsOn(TouchTarget target, int code);

// Whether performing the code ends the print confirmation: the copy counts
// and "Confirm printing" confirm, "Cancel printing" cancels.
bool TouchActionEndsPrintConfirmation(int code);

// Scans the areas in index order (area 1 first) and, for every area whose code
// is above 0, that the target acts on and whose rectangle holds the point,
// calls perform with the code. Overlapping areas all fire, lower index first,
// until perform answers true: the window has ended, and the areas after that
// one are not looked at (so a print confirmation that has confirmed does not
// also cancel).
void DispatchTouch(TouchTarget target, const TouchAreas& areas, const wxPoint& point,
                   const std::function<bool(int code)>& perform);

// The codes a touch sets off, in order, with the print confirmation ending at
// its first ending code and the full-screen window never ending.
std::vector<int> TouchActionsFired(TouchTarget target, const TouchAreas& areas,
                                   const wxPoint& point);
