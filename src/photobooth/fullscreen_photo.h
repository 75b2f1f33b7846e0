// The full-screen window's photo display and its camera adjustments, the
// parts that need no window: how the green-screen preview of a photo is
// fitted, how the settings dialog's events unpack, and how the adjustment
// commands step through a choice list.
#pragma once

#include <wx/gdicmn.h>

// The size a photo of iw x ih is scaled to for a window of w x h before it is
// turned by `rotation` degrees: for 0 and 180 the window's width (or height,
// when that is too tall) with the aspect kept; for 90 and 270 the same with
// the window's sides swapped, since the picture is turned a quarter
// afterwards. Integer arithmetic, as image_fit_size: neither side comes out
// below 1; (0, 0) when a side of the picture or the window is 0 or less.
wxSize GreenscreenPreviewSize(int w, int h, int iw, int ih, int rotation);

// One WM_GS_SETTINGS event's integer, unpacked.
struct GreenscreenSettingsValues {
    int thirdLevel = 0;  // bits 0-7: blue, or green when keying blue
    int threshold = 0;   // bits 8-15
    int redLevel = 0;    // bits 16-23
    bool enable = false; // bit 24
    bool blueScreen = false; // bit 25
};
GreenscreenSettingsValues UnpackGreenscreenSettings(int packed);

// Where an adjustment command moves a list with `count` entries and the
// selection `selected` (-1 = none); -1 = the command does nothing (not even
// re-sending the value or showing it).
// Lighter and Darker: one entry on or back, staying put at either end (the
// value is then sent again); nothing without a selection.
int LighterSelection(int selected, int count);
int DarkerSelection(int selected, int count);
// The shutter-speed steps: one entry back or on, nothing at either end or
// without a selection.
int EvfLighterSelection(int selected, int count);
int EvfDarkerSelection(int selected, int count);
// The next picture style, wrapping to the first (no selection counts as
// before the first); nothing for a list of fewer than two entries.
int NextStyleSelection(int selected, int count);

// The camera's exposure mode value for manual exposure: Lighter and Darker
// step the ISO there and the exposure compensation in every other mode.
constexpr unsigned kManualExposureMode = 3;
