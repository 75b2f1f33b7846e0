// The decisions the photobooth settings dialogs make, apart from their
// windows: which entry a stored value selects, which controls are live,
// how the green-screen values travel, how a profile path is completed.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxFontPickerCtrl;
class wxWindow;

// The entry a choice of `count` entries selects for a stored value: the value
// itself when it names an entry, else `fallback`, so a choice never shows
// nothing and never hands back -1.
int ChoiceIndexFor(int value, int count, int fallback = 0);

// The font a font picker shows for a setting: the font itself when it is
// valid, else the default 24-point font; its size held to the pickers' range,
// so that OK never stores a size the picker does not offer. GUI thread.
wxFont PickerFontFor(const wxFont& font);

// Gives a font picker the sizes the readers hold fonts to
// (BoothRange::kFontPointSize).
void HoldPickerRange(wxFontPickerCtrl* picker);

// The output dialog's rotation choice: 0 "None", 1 "90 degrees clockwise",
// 2 "90 degrees counterclockwise", 3 "180 degrees (inverted)". Degrees other
// than 90, 270 and 180 select "None"; an index outside 1..3 gives 0.
int PrintPreviewRotationIndex(int degrees);
int PrintPreviewRotationDegrees(int index);

// Which controls of the output dialog are live: the confirm check box while
// a page is composed (output 0..2), the seven preview controls only while it
// is also ticked.
struct OutputEnableState {
    bool confirm = false;
    bool preview = false;
};
OutputEnableState OutputEnableRules(int outputIndex, bool confirmTicked);

// Which controls of the settings dialog are live; every other control always is.
struct SettingsEnableState {
    // The custom layout's "Settings..." button.
    bool customLayoutButton = false;
    // Rows, columns, border, repeat, rotate and crop: the grid layout's controls.
    bool gridControls = true;
    // The captions' "Settings..." button.
    bool captionsButton = false;
    // The touchscreen areas' "Settings..." button.
    bool touchscreenButton = false;
};
SettingsEnableState SettingsEnableRules(bool customLayout, bool captions, int startOption);

// A green-screen level or threshold as it travels: the slider's position,
// at most 255 and at least 0.
int GreenscreenLevel(int sliderPosition);

// The integer of a green-screen settings event: the third level in bits 0-7,
// the threshold in 8-15, the red level in 16-23 (each capped as above), the
// enable flag in bit 24 and blue-screen mode in bit 25.
int PackGreenscreenSettings(int threshold, int redLevel, int thirdLevel, bool enable,
                            bool blueScreen);

// The green-screen dialog's title and row labels in one mode.
struct GreenscreenLabels {
    wxString title;
    wxString threshold;
    wxString red;
    wxString third;
};
GreenscreenLabels GreenscreenModeLabels(bool blueScreen);

// The path a profile is saved under: the chosen path with ".xml" appended
// unless its last four characters already spell it, in any case.
wxString ProfilePathWithExtension(const wxString& path);

// The size of a dialog's scrolled page of controls. `content` is what the
// controls need, `chrome` what the dialog adds around the page (frame, the
// buttons outside the page), `area` the display's free area. In each
// direction the page takes all of its content when the dialog then fits, else
// what is left of the area (at least `least`), and the scroll bar that the
// other direction then needs.
struct ScrolledPageFit {
    wxSize page;
    bool scrollX = false;
    bool scrollY = false;
};
ScrolledPageFit FitScrolledPage(const wxSize& content, const wxSize& chrome, const wxSize& area,
                                const wxSize& scrollBars, const wxSize& least);

// The free area of the display a dialog opens on (without panels). Tests set
// g_dialogDisplayArea to stand for a display of another size.
extern std::function<wxRect(const wxWindow*)> g_dialogDisplayArea;
wxRect DialogDisplayArea(const wxWindow* window);
