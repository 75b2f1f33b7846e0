// The colour swatch of the settings dialogs: a static text "Color" painted
// in one colour, and the colour chooser behind its "..." button.
#pragma once

#include <wx/colour.h>
#include <wx/defs.h>

class wxButton;
class wxStaticText;
class wxWindow;

// The "..." button beside a swatch, at the toolkit's normal button size: fitted
// to its three dots it would be too small to hit.
wxButton* NewColourButton(wxWindow* parent, wxWindowID id);

// Background and text in the colour, so the swatch shows as a plain patch;
// a colour that is not set gives the swatch its default look.
void PaintSwatch(wxStaticText* swatch, const wxColour& colour);

// Runs the toolkit's colour dialog with the full chooser on a copy of
// `colour` (custom colours start afresh every time). On OK the chosen colour
// is in `colour` and the answer is true; otherwise `colour` is unchanged.
bool ChooseSwatchColour(wxWindow* parent, wxColour& colour);

// The toolkit's colour dialog as above; the chooser ChooseSwatchColour runs
// unless a test put its own in its place.
bool ShowColourDialog(wxWindow* parent, wxColour& colour);
using SwatchColourChooser = bool (*)(wxWindow* parent, wxColour& colour);
extern SwatchColourChooser g_swatchColourChooser;
