// Drawing the print page's captions on a drawing context. Contexts and fonts
// belong to the GUI thread, so these run there, on the page's memory context.
#pragma once

#include "photobooth/print_slot.h"

#include <wx/dc.h>
#include <wx/string.h>

// Draws a multi-line text with its first line's top-left corner at (x, y),
// turned by angle degrees clockwise and, with centre set, each line centred on
// the widest one (see LayoutCaption). Uses the context's current font and text
// colour and leaves them as they are.
void FormattedTextOut(wxDC& dc, int x, int y, wxString text, bool centre, int angle);

// One caption of the page as the print job placed it (print_slot.h): its
// text in its font (the captions' default, the default font at 24 points, when
// the description is empty or unknown) and colour, with no background box,
// the first line's top-left corner at (x, y) page pixels. Positions beyond
// 2^24 pixels are taken as 2^24 (off any page). An empty text draws nothing.
// The one way a caption reaches a page.
void DrawCaption(wxDC& dc, const PageCaption& caption);

// The page pixels a caption may touch (every turn of its lines, with a line's
// height to spare); empty for an empty text. Uses the context only to measure.
wxRect CaptionBounds(wxDC& dc, const PageCaption& caption);
