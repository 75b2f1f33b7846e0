// The press-and-hold shutter button without the window: which shutter state
// a mouse event asks for, whether a state may be sent, and the button's label.
#pragma once

#include <wx/string.h>

// The camera's shutter-button states.
enum ShutterState : unsigned long {
    kShutterOff = 0,
    kShutterHalfway = 1,
    kShutterCompletely = 3,
    kShutterHalfwayNonAf = 0x10001,
    kShutterCompletelyNonAf = 0x10003,
};

// The mouse events of the button that matter.
enum class ShutterMouse {
    LeftDown,
    LeftUp,
    Motion,
    Other,
};

// What the button does with one mouse event.
struct ShutterMouseAction {
    bool send = false;  // send `state`
    unsigned long state = kShutterOff;
};

// Left button down presses fully, left button up goes back to half-pressed,
// motion with no button held half-presses; with remote manual focus the
// states without autofocus are used.
ShutterMouseAction ShutterMouseActionFor(ShutterMouse event, bool anyButtonHeld, bool remoteManualFocus);

// What becomes of a request to send a state.
enum class ShutterGate {
    Send,
    EndBulb,   // a full press while a computer-timed bulb runs ends it instead
    Refuse,    // no camera, or a shot is in progress
};
ShutterGate CheckShutter(unsigned long state, bool connected, bool bulbActive, bool busy);

// The button's label after `state` was sent; false for a state that leaves
// the label as it is.
bool ShutterButtonLabel(unsigned long state, wxString& label);
