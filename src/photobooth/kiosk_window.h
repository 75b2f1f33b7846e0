// What the kiosk's full-screen windows (the photobooth screen, the print
// confirmation and the touch-area preview) need from the toolkit beyond
// showing themselves full screen.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

// The creation style of a full-screen window. A window that may not be
// resized is pinned by the toolkit to its size at creation (its smallest and
// largest size both), and a window manager then cannot make it cover the
// display; the resize border itself is never seen, full-screen display hides
// every decoration.
long FullScreenWindowStyle(long style);

// Gives a window without controls a child that holds the keyboard focus. On
// GTK a top-level window never takes the focus itself, so without such a
// child no key reaches the window. The child lies outside the client area:
// it never paints and never takes a click, and keys reach the window's key
// hook and accelerator table as if the window had the focus itself.
void AddKeyboardFocusHolder(wxWindow& window);

// Raises a shown window and gives it the keyboard focus, with or without a
// window manager: a kiosk may run as the only program on its display, where
// nothing else would focus it and no key would reach it.
void TakeKeyboardFocus(wxTopLevelWindow& window);

// Shows the dialog full screen and puts it over the whole display it is on,
// again once it is shown: the toolkit's own full-screen placement without a
// window manager leaves it partly off the screen. Each time it is shown it
// takes the keyboard focus (TakeKeyboardFocus).
void CoverDisplay(wxDialog& dialog);

// The window's client area where the display server has put it (not where
// the program last asked for it), and the whole display the window is on.
wxRect ClientAreaOnScreen(wxWindow& window);
wxRect DisplayAreaOf(wxWindow& window);

// Where the kiosk's client area is as the tap rule (TapTaken) reads it:
// ClientAreaOnScreen, unless a test has said where the display server has the
// window (a window manager still making it full screen) with
// SetPlacementReader, so that the test sets that state instead of racing the
// server for it. An empty reader gives the server's answer again.
using PlacementReader = std::function<wxRect(wxWindow& window)>;
void SetPlacementReader(PlacementReader reader);
wxRect PlacedClientArea(wxWindow& window);
