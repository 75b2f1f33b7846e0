// Drawing the print page's captions on a drawing context. Contexts and fonts
// belong to the GUI thread, so these run there, on the page's memory context.
#pragma once

#include "camera/substitution_tags.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

// Draws a multi-line text with its first line's top-left corner at (x, y),
// turned by angle degrees clockwise and, with centre set, each line centred on
// the widest one (see LayoutCaption). Uses the context's current font and text
// colour and leaves them as they are.
void FormattedTextOut(wxDC& dc, int x, int y, wxString text, bool centre, int angle);

// One caption of the page: the text with the page's tags replaced, in the
// caption's font (its point size as it is) and colour, with no background box,
// at leftMM x topMM millimetres from the page's top-left corner, where a
// millimetre is pixelsPerMMX x pixelsPerMMY pixels (see PixelsPerMillimetre).
// An empty text draws nothing. The caller decides whether the caption is on.
void DrawCaption(wxDC& dc, const wxString& text, const wxColour& colour, const wxFont& font,
                 int leftMM, int topMM, bool centre, int angle, int pixelsPerMMX,
                 int pixelsPerMMY, const MyStringMap& tags);
