// The white-balance shift grid without a window: which shift step a pixel of
// the grid view picks, where the cross-hair snaps, where the marker sits, how
// a shift is spelt out and what the plain grid looks like.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

// Pixels between the ticks of two neighbouring shift steps.
const int kWbShiftStepPixels = 11;
// Width and height of the grid view as created.
const int kWbShiftViewSize = 209;

// The grid's centre on an axis `extent` pixels long: (extent + 1) / 2, so 105
// for the 209-pixel view.
int WbShiftCentre(int extent);

// The number of steps from the tick nearest to `pixel` back to `centre`:
// positive when that tick lies before the centre (left or above), 0 for the
// 11-pixel band centred on the centre.
int WbShiftStepsBefore(int centre, int pixel);

// The shift a click at `pixel` (view coordinates) asks for: amber positive to
// the right of the centre, green positive above it.
int WbShiftAmberAt(int cx, int mx);
int WbShiftGreenAt(int cy, int my);

// The pixel of the tick line nearest to `pixel` on the same axis; the
// cross-hair is drawn there.
int WbShiftSnap(int centre, int pixel);

// Centre of the marker for a shift the camera reports. Values far outside
// the grid stay far outside the view without overflowing.
wxPoint WbShiftMarkerCentre(int cx, int cy, int amber, int green);

// "WB Shift: none", "WB Shift: amber+3", "WB Shift: blue+2, green+4",
// "WB Shift: magenta+5"; every piece translated.
wxString WbShiftText(int amber, int green);

// The plain grid of `width` by `height` pixels: the colour field in 2 by 2
// squares, the black axes through the centre and 19 ticks on each axis.
wxImage RenderWbShiftGrid(int width, int height);
