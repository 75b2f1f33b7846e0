// What the preset layouts dialog shows, apart from its window: the title and
// unit texts, where the page preview goes, and the preview's drawing.
#pragma once

#include "layouts/preset_layouts_geometry.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

// "Preset Layouts - Page size: W x H pixels (… inches x … inches / … mm x …
// mm) @ ppi DPI". A resolution of 0 or less gives 0 for the inch and
// millimetre figures.
wxString PresetLayoutsTitle(int paperWidth, int paperHeight, const wxSize& ppi);

// A margin or spacing in pixels as inches and millimetres, both by the
// horizontal resolution: (0.17" or 4.2 mm) for 50 pixels at 300 ppi.
wxString PresetUnitLabel(int pixels, int ppiX);

// Where the preview goes in a client area: the white area to the right of
// the margins box, and the page scaled into it.
struct PresetPreviewPlacement {
    // The white area: from `left` to the client's right edge, full height.
    int left = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    // The page on screen.
    wxRect page;
};
// `boxX` and `boxWidth` are the margins box's x position and width in the
// client area; the page keeps the paper's shape.
PresetPreviewPlacement PlacePresetPreview(const wxSize& client, int boxX, int boxWidth,
                                          int paperWidth, int paperHeight);

// Which band of the page the focused field marks in red.
enum class PresetFocus { None, Top, Bottom, Left, Right, Spacing };

// Draws the page, its margin lines, the focus band and the boxes of the
// current preset. Nothing is drawn for a paper size below 1.
void DrawPresetPreview(wxDC& dc, const PresetLayoutsGeometry& layout,
                       const PresetPreviewPlacement& placement, PresetFocus focus);
