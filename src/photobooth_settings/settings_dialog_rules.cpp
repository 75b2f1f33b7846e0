/*
 * Implements the settings dialogs' decisions as standalone functions that own no windows. These
 * cover clamping stored values to choice entries, mapping rotations, deciding which controls are
 * live, packing green-screen values, completing profile paths and fitting a scrolled page to the
 * display. Only the font helpers and DialogDisplayArea touch wx objects, and the last one defers
 * to g_dialogDisplayArea when a test sets it.
 */
#include "photobooth_settings/settings_dialog_rules.h"

#include "app/held_values.h"
#include "app/settings.h"

#include <wx/display.h>
#include <wx/fontpicker.h>
#include <wx/intl.h>

#include <algorithm>

int ChoiceIndexFor(int value, int count, int fallback)
{
    // Out-of-range values go to fallback: with count 4, both -1 and 4 give fallback, while 3 stays
    // 3.
    return value >= 0 && value < count ? value : fallback;
}

wxFont PickerFontFor(const wxFont& font)
{
    wxFont shown = font.IsOk() ? font : DefaultSettingsFont();
    HoldFontSize(shown, wxString(), nullptr);
    return shown;
}

void HoldPickerRange(wxFontPickerCtrl* picker)
{
    picker->SetMinPointSize(BoothRange::kFontPointSize.min);
    picker->SetMaxPointSize(BoothRange::kFontPointSize.max);
}

int PrintPreviewRotationIndex(int degrees)
{
    // The inverse of PrintPreviewRotationDegrees, so 270 goes to index 2 and back to 270.
    switch (degrees) {
    case 180:
        return 3;
    case 270:
        return 2;
    case 90:
        return 1;
    default:
        return 0;
    }
}

int PrintPreviewRotationDegrees(int index)
{
    switch (index) {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return 180;
    default:
        return 0;
    }
}

OutputEnableState OutputEnableRules(int outputIndex, bool confirmTicked)
{
    OutputEnableState state;
    // Every output but "None" composes a page; a choice showing nothing counts as "None".
    state.confirm = outputIndex >= 0 && outputIndex <= 2;
    // Preview depends on confirm, so an output of "None" disables both, whatever the tick.
    state.preview = state.confirm && confirmTicked;
    return state;
}

SettingsEnableState SettingsEnableRules(bool customLayout, bool captions, int startOption)
{
    SettingsEnableState state;
    state.customLayoutButton = customLayout;
    state.gridControls = !customLayout;
    state.captionsButton = captions;
    state.touchscreenButton = startOption == 5;
    return state;
}

int GreenscreenLevel(int sliderPosition)
{
    return BoothRange::kGreenscreenLevel.Clamp(sliderPosition);
}

int PackGreenscreenSettings(int threshold, int redLevel, int thirdLevel, bool enable,
                            bool blueScreen)
{
    // Each level is clamped before shifting. For example, threshold 100, red 50, third 30 and
    // enable gives 30 | 25600 | 3276800 | 16777216 = 20079646.
    return GreenscreenLevel(thirdLevel) | GreenscreenLevel(threshold) << 8
           | GreenscreenLevel(redLevel) << 16 | (enable ? 1 : 0) << 24 | (blueScreen ? 1 : 0) << 25;
}

GreenscreenLabels GreenscreenModeLabels(bool blueScreen)
{
    if (blueScreen)
        return {_("Greenscreen Settings (blue screen mode)"), _("Blue threshold:"), _("Red level:"),
                _("Green level:")};
    return {_("Greenscreen Settings (green screen mode)"), _("Green threshold:"), _("Red level:"),
            _("Blue level:")};
}

wxString ProfilePathWithExtension(const wxString& path)
{
    // "photo.XML" and ".xml" are kept as they are, while "photo" becomes "photo.xml".
    if (path.length() >= 4 && path.Right(4).Lower() == wxS(".xml"))
        return path;
    return path + wxS(".xml");
}

ScrolledPageFit FitScrolledPage(const wxSize& content, const wxSize& chrome, const wxSize& area,
                                const wxSize& scrollBars, const wxSize& least)
{
    ScrolledPageFit fit;
    fit.page = content;
    const int roomX = std::max(area.x - chrome.x, least.x);
    const int roomY = std::max(area.y - chrome.y, least.y);
    // Height is decided first because a vertical bar widens the page and may then force a
    // horizontal one. For example, content 500x900, chrome 20x100, area 800x700 and bars 15x15
    // gives a page of 515x600 with only scrollY.
    if (fit.page.y > roomY) {
        fit.scrollY = true;
        fit.page.y = roomY;
        fit.page.x += scrollBars.x;
    }
    if (fit.page.x > roomX) {
        fit.scrollX = true;
        fit.page.x = roomX;
        // A horizontal bar adds height only when no vertical bar already capped it, and that
        // height is then checked again.
        if (!fit.scrollY) {
            fit.page.y += scrollBars.y;
            if (fit.page.y > roomY) {
                fit.scrollY = true;
                fit.page.y = roomY;
            }
        }
    }
    return fit;
}

std::function<wxRect(const wxWindow*)> g_dialogDisplayArea;

wxRect DialogDisplayArea(const wxWindow* window)
{
    if (g_dialogDisplayArea)
        return g_dialogDisplayArea(window);
    const int display = wxDisplay::GetFromWindow(window);
    // A window on no known display falls back to display 0.
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
}
