// How tall the booth's live view may be on the ready screen: the window-free
// geometry that keeps the picture clear of the touch areas guests tap there
// (the wizard's generated Start, Colour and B&W buttons among them), whatever
// height the settings ask for.
#pragma once

#include "touchscreen/touch_area.h"

#include <wx/gdicmn.h>

// The largest live-view height, at most evfMaxHeight and at least 1, at which
// the picture (centred across `display`, from the top, at most 3:2 wide) lies
// clear of every touch area that acts on the ready screen (any action but
// confirming or cancelling a print). Touch areas count only when guests start
// by them (trigger 5, Touchscreen); an area without width or height never.
int LiveViewHeightClearOfAreas(const wxSize& display, int evfMaxHeight, int trigger,
                               const TouchAreas& areas);
