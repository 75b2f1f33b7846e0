/*
 * The window-free rules behind the full-screen window's input. The accelerator table is built once
 * and shared by the window's installer, the profile-shortcut text and the key lookup. The
 * remaining functions turn a click position, a touch action code or a copies step into a decision
 * or a command, and list the viewer's menu items. None of them keep state besides that table.
 */
#include "photobooth/fullscreen_input_rules.h"

#include "touchscreen/touch_action.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/intl.h>

namespace {

// Upper bound for copies: it sizes the nine Ctrl+digit copies accelerators and is the top of the
// SetCopies clamp.
const int kMaxCopies = 9;
// Only these modifiers take part in the lookup; any other bit of a key event's modifiers is masked
// off before comparing.
const int kModifierMask = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

// wxACCEL_* flags as the key event's wxMOD_* modifiers.
int AcceleratorModifiers(int flags)
{
    int modifiers = 0;
    if (flags & wxACCEL_ALT)
        modifiers |= wxMOD_ALT;
    // Raw Control counts as Control too, so the Alt+RawCtrl+Shift+'5' entry matches the modifiers
    // Alt, Control and Shift together.
    if (flags & (wxACCEL_CTRL | wxACCEL_RAW_CTRL))
        modifiers |= wxMOD_CONTROL;
    if (flags & wxACCEL_SHIFT)
        modifiers |= wxMOD_SHIFT;
    return modifiers;
}

// Table order matters, because FullScreenAcceleratorCommand returns the first match. The count is
// 14 fixed entries, 9 copies, 8 profiles and 17 more, making 48.
std::vector<FullScreenAccelerator> MakeAccelerators()
{
    // Command is Control on this platform; "Command and Control" takes Alt
    // for the second key, so that the profiles do not fall on the copies.
    const int cmd = wxACCEL_CTRL;
    // Ctrl+Alt+digit applies a profile while plain Ctrl+digit sets copies, so the same digit
    // serves both without a clash.
    const int cmdCtrl = wxACCEL_CTRL | wxACCEL_ALT;
    std::vector<FullScreenAccelerator> table = {
        {wxACCEL_NORMAL, WXK_F2, FS_BW_START},
        {wxACCEL_NORMAL, WXK_F3, FS_COLOUR_START},
        {wxACCEL_NORMAL, WXK_F4, FS_SHOT},
        {wxACCEL_ALT | wxACCEL_RAW_CTRL | wxACCEL_SHIFT, '5', FS_SHOT},
        {wxACCEL_NORMAL, WXK_F8, FS_RELEASE},
        {wxACCEL_NORMAL, WXK_SPACE, FS_RELEASE},
        {wxACCEL_NORMAL, WXK_LEFT, FS_PREV_IMAGE},
        {wxACCEL_NORMAL, WXK_RIGHT, FS_NEXT_IMAGE},
        {wxACCEL_NORMAL, WXK_DELETE, FS_DELETE_IMAGE},
        {wxACCEL_NORMAL, WXK_F9, FS_PREVIEW},
        {wxACCEL_NORMAL, 'P', FS_PREVIEW},
        {cmd, 'B', FS_BW},
        {cmd, 'F', FS_FOCUS_POINTS},
        {cmd, 'G', FS_DISPLAY_GRID},
    };
    // n from 0 to 8 gives keys '1' to '9' and commands FS_COPIES_1 to FS_COPIES_1 + 8.
    for (int n = 0; n < kMaxCopies; ++n)
        table.push_back({cmd, '1' + n, FS_COPIES_1 + n});
    for (int n = 0; n < 8; ++n)
        table.push_back({cmdCtrl, '1' + n, FS_PROFILE_1 + n});
    const std::vector<FullScreenAccelerator> rest = {
        {cmd, 'C', FS_COLOUR},
        {cmd, 'K', FS_COLOUR},
        {cmd, 'R', FS_REPRINT},
        {wxACCEL_NORMAL, WXK_UP, FS_MORE_COPIES},
        {wxACCEL_NORMAL, WXK_DOWN, FS_FEWER_COPIES},
        {wxACCEL_NORMAL, 'S', FS_NEXT_PICT_STYLE},
        {cmd, WXK_F1, FS_PICT_STYLE_1},
        {cmd, WXK_F2, FS_PICT_STYLE_1 + 1},
        {cmd, WXK_F3, FS_PICT_STYLE_1 + 2},
        {cmd, WXK_UP, FS_LIGHTER},
        {cmd, WXK_DOWN, FS_DARKER},
        {wxACCEL_SHIFT, WXK_RIGHT, FS_CROP_MORE},
        {wxACCEL_SHIFT, WXK_LEFT, FS_CROP_LESS},
        {wxACCEL_NORMAL, WXK_F5, FS_SHOT},
        {wxACCEL_NORMAL, WXK_PAGEDOWN, FS_LIGHTER},
        {wxACCEL_NORMAL, WXK_PAGEUP, FS_DARKER},
        {wxACCEL_NORMAL, 'B', FS_CYCLE_COPIES},
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

}  // namespace

const std::vector<FullScreenAccelerator>& FullScreenAccelerators()
{
    // Built on the first call only; later calls return the same vector.
    static const std::vector<FullScreenAccelerator> table = MakeAccelerators();
    return table;
}

wxString FullScreenProfileShortcut(int n)
{
    for (const FullScreenAccelerator& entry : FullScreenAccelerators()) {
        // For n outside 1 to 8 no entry matches, and the result is an empty string. For n = 3 the
        // entry is Ctrl|Alt with '3', giving "Ctrl+Alt+3".
        if (entry.command != FS_PROFILE_1 + n - 1 || n < 1 || n > 8)
            continue;
        wxString text;
        if (entry.flags & (wxACCEL_CTRL | wxACCEL_RAW_CTRL))
            text += _("Ctrl+");
        if (entry.flags & wxACCEL_ALT)
            text += _("Alt+");
        if (entry.flags & wxACCEL_SHIFT)
            text += _("Shift+");
        // The key code is a digit character here, so it is appended as that character.
        return text + wxUniChar(entry.keyCode);
    }
    return wxString();
}

int FullScreenAcceleratorCommand(int keyCode, int modifiers)
{
    // Letters in the table are upper case, so 'b' is folded to 'B' before comparing.
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode -= 'a' - 'A';
    modifiers &= kModifierMask;
    for (const FullScreenAccelerator& entry : FullScreenAccelerators()) {
        // Modifiers must match exactly: Ctrl+Shift+B matches neither the Ctrl+B nor the plain B
        // entry.
        if (entry.keyCode == keyCode && AcceleratorModifiers(entry.flags) == modifiers)
            return entry.command;
    }
    return -1;
}

LeftClick LeftClickAction(int trigger, int x, int y, int width, int height)
{
    // Integer fifths: for a 1000 x 500 client area, left is 400, top is 200 and bottom is 300.
    const int left = (2 * width) / 5;
    const int top = (2 * height) / 5;
    const int bottom = (3 * height) / 5;
    switch (trigger) {
    case TRIGGER_CLICK_ANYWHERE:
    case TRIGGER_CLICK_RIGHT_BW:
        return LeftClick::Start;
    case TRIGGER_CLICK_TOP_LEFT:
        return x < left && y < top ? LeftClick::Start : LeftClick::Nothing;
    case TRIGGER_TOP_LEFT_COLOR_BOTTOM_BW:
        // With those numbers, a click at x < 400 starts in colour when y < 200 and in black and
        // white when y > 300; the band from 200 to 300 does nothing.
        if (x >= left)
            return LeftClick::Nothing;
        if (y < top)
            return LeftClick::ColourStart;
        if (y > bottom)
            return LeftClick::BwStart;
        return LeftClick::Nothing;
    case TRIGGER_TOUCHSCREEN:
        return LeftClick::TouchAreas;
    default:
        return LeftClick::Nothing;
    }
}

bool TapTaken(bool shown, const wxRect& clientOnScreen, const wxRect& display)
{
    // Contains(rect) holds only when the whole display lies inside the client rectangle.
    return !shown || clientOnScreen.Contains(display);
}

int TouchCommand(int code)
{
    switch (code) {
    case TOUCH_START_PHOTOBOOTH:
        return FS_SHOT;
    case TOUCH_BW_START:
        return FS_BW_START;
    case TOUCH_COLOR_START:
        return FS_COLOUR_START;
    case TOUCH_SELECT_BW:
        return FS_BW;
    case TOUCH_SELECT_COLOR:
        return FS_COLOUR;
    case TOUCH_INCREASE_PRINTS:
        return FS_MORE_COPIES;
    case TOUCH_DECREASE_PRINTS:
        return FS_FEWER_COPIES;
    case TOUCH_REPRINT:
        return FS_REPRINT;
    default:
        break;
    }
    // The offset from the first code picks the command, so the third copies code raises
    // FS_COPIES_1 + 2. Touch reaches only copies 1 to 5.
    if (code >= TOUCH_COPIES_1 && code <= TOUCH_COPIES_5)
        return FS_COPIES_1 + (code - TOUCH_COPIES_1);
    if (code >= TOUCH_SELECT_PROFILE_1 && code <= TOUCH_SELECT_PROFILE_8)
        return FS_PROFILE_1 + (code - TOUCH_SELECT_PROFILE_1);
    return -1;
}

bool RightClickTogglesBw(int trigger)
{
    return trigger == TRIGGER_CLICK_RIGHT_BW;
}

int SetCopies(int copies)
{
    // Clamp: 0 gives 1 and 12 gives 9.
    return copies < 1 ? 1 : copies > kMaxCopies ? kMaxCopies : copies;
}

int StepCopies(int copies, CopiesStep step)
{
    // A count from outside the range (an edited profile) is first taken
    // into it, so that every step lands on 1 to 9.
    const int current = SetCopies(copies);
    switch (step) {
    case CopiesStep::More:
        return current < kMaxCopies ? current + 1 : kMaxCopies;
    case CopiesStep::Fewer:
        return current > 1 ? current - 1 : 1;
    case CopiesStep::Cycle:
        // Cycle wraps after 9: 4 gives 5 and 9 gives 1. An out-of-range input restarts at 1, since
        // copies differs from its clamped value (0 or 12 both give 1).
        return current < kMaxCopies && copies == current ? current + 1 : 1;
    }
    // Reached only for a step outside the three enumerators; it returns the clamped count.
    return current;
}

std::vector<ViewerMenuItem> ViewerMenuItems(bool focusPoints, bool bwMode, bool grid, int current, int count)
{
    // The labels are used as they stand, without translation.
    std::vector<ViewerMenuItem> items = {
        {FS_FOCUS_POINTS, wxS("Focus points"), true, focusPoints, true},
        {FS_BW, wxS("B&&W mode"), true, bwMode, true},
        {FS_DISPLAY_GRID, wxS("Display grid"), true, grid, true},
    };
    // A default item has id 0 and serves as a separator. With count 3 and current 2, Previous is
    // enabled and Next is disabled.
    if (current >= 0 && current < count) {
        items.push_back(ViewerMenuItem());
        items.push_back({FS_PREV_IMAGE, wxS("Previous image\tLeft"), false, false, current > 0});
        items.push_back({FS_NEXT_IMAGE, wxS("Next image\tRight"), false, false, current < count - 1});
        items.push_back(ViewerMenuItem());
        items.push_back({FS_DELETE_IMAGE, wxS("Delete image"), false, false, true});
    }
    return items;
}
