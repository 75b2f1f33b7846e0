// The text form of a font in a profile file.
#pragma once

#include "app/held_values.h"

#include <wx/font.h>
#include <wx/string.h>

// "0;size;family;style;weight;underlined;face name;encoding": point size and
// the toolkit's numbers for family, style, weight and encoding, underlined 0
// or 1. A font without a valid value gives an empty text. GUI thread.
wxString FontToProfileText(const wxFont& font);

// Reads that form (also with the older weight numbers 90 normal,
// 91 light, 92 bold) or the toolkit's own native description into font, its
// size held to the font pickers' range (recorded in `held` under `name`). An
// empty or unreadable text leaves font as it was and answers false.
bool FontFromProfileText(const wxString& text, wxFont& font, const wxString& name = wxString(),
                         HeldValues* held = nullptr);
