// The full-screen window's input decisions that need no window: its
// accelerator table, what a left click does in each trigger mode, the copies
// arithmetic and the viewer's right-click menu.
#pragma once

#include "photobooth_settings/photobooth_choices.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// Menu commands of the full-screen window, raised by its accelerators, its
// touch areas and the viewer's menu.
enum FullScreenCommand {
    FS_RELEASE = 10001,
    FS_PREVIEW = 10002,
    FS_PREV_IMAGE = 10023,
    FS_NEXT_IMAGE = 10024,
    FS_BW = 10026,
    FS_DISPLAY_GRID = 10040,
    FS_FOCUS_POINTS = 10043,
    FS_DELETE_IMAGE = 10145,
    FS_SHOT = 10195,
    FS_COPIES_1 = 10201,  // to FS_COPIES_1 + 8 for nine copies
    FS_BW_2 = 10210,
    FS_COLOUR = 10211,
    FS_REPRINT = 10212,
    FS_MORE_COPIES = 10213,
    FS_FEWER_COPIES = 10214,
    FS_NEXT_PICT_STYLE = 10215,
    FS_PICT_STYLE_1 = 10216,  // to 10218 for User 3
    FS_BW_START = 10219,
    FS_COLOUR_START = 10220,
    FS_LIGHTER = 10221,
    FS_DARKER = 10222,
    FS_CYCLE_COPIES = 10223,
    FS_PROFILE_1 = 10224,  // to FS_PROFILE_1 + 7 for profile 8
    FS_CROP_LESS = 10232,
    FS_CROP_MORE = 10233,
};

// One accelerator: wxACCEL_* flags, a key code (letters upper case) and the
// command it raises.
struct FullScreenAccelerator {
    int flags;
    int keyCode;
    int command;
};

// The 48 accelerators in table order. On this platform "Command" is Control
// and "Command and Control", which share that one key here, is Control with Alt.
const std::vector<FullScreenAccelerator>& FullScreenAccelerators();

// The keys that apply profile n (1 to 8) in the full-screen window, as the
// operator types them ("Ctrl+Alt+1"), taken from the accelerator table.
wxString FullScreenProfileShortcut(int n);

// The command of the first accelerator whose key and modifiers (wxMOD_ALT,
// wxMOD_CONTROL, wxMOD_SHIFT; others ignored) match exactly; -1 for none.
int FullScreenAcceleratorCommand(int keyCode, int modifiers);

// What an idle left click does in the photobooth role.
enum class LeftClick {
    Nothing,
    Start,        // a sequence, black and white left as it is
    ColourStart,  // black and white off, then a sequence
    BwStart,      // black and white on, then a sequence
    TouchAreas,   // the touch areas decide
};

// For a click at (x, y) in a client area of width x height, with the
// PhotoboothTrigger setting `trigger`. The fifths are
// integer fifths truncated toward zero; every comparison is strict. Trigger
// values outside 1 to 5 act like 0.
LeftClick LeftClickAction(int trigger, int x, int y, int width, int height);

// A tap (a left click) is taken only once the kiosk's client area, where the
// display server has put it, covers its whole display: before that (a window
// manager still making it full screen) a tap lands on a window of another
// place or size and would be read against the wrong layout. A window that is
// not shown takes only what the program itself sends it.
bool TapTaken(bool shown, const wxRect& clientOnScreen, const wxRect& display);

// The command a touch area's action code raises on the full-screen window;
// -1 for codes that do nothing there (0, the print confirmation's 22 and 23,
// unknown codes).
int TouchCommand(int code);

// A right click toggles black and white only in this trigger mode.
bool RightClickTogglesBw(int trigger);

// The number of copies after each command, always within 1 to 9.
enum class CopiesStep { More, Fewer, Cycle };
int StepCopies(int copies, CopiesStep step);
// Copies 1 to 9 set directly; any other value is brought into that range.
int SetCopies(int copies);

// One item of the viewer's right-click menu; id 0 is a separator.
struct ViewerMenuItem {
    int id = 0;
    wxString label;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
};

// The viewer's menu: the three display options with their check marks and,
// when `current` is a position in a list of `count` images, browsing and
// delete.
std::vector<ViewerMenuItem> ViewerMenuItems(bool focusPoints, bool bwMode, bool grid, int current, int count);
