/*
 * Turns mouse events on the press-and-hold button into shutter states, decides whether a requested
 * state may be sent, and gives the button's label once a state was sent. The window's path runs
 * ShutterMouseActionFor, then CheckShutter, and sets the label only after the camera took the
 * state.
 */
#include "capture/shutter_button.h"

#include <wx/intl.h>

ShutterMouseAction ShutterMouseActionFor(ShutterMouse event, bool anyButtonHeld, bool remoteManualFocus)
{
    const unsigned long full = remoteManualFocus ? kShutterCompletelyNonAf : kShutterCompletely;
    const unsigned long half = remoteManualFocus ? kShutterHalfwayNonAf : kShutterHalfway;
    ShutterMouseAction action;
    switch (event) {
    case ShutterMouse::LeftDown:
        action.send = true;
        action.state = full;
        break;
    case ShutterMouse::LeftUp:
        action.send = true;
        action.state = half;
        break;
    case ShutterMouse::Motion:
        // Motion while any button is held sends nothing, so a drag after a left press keeps the
        // full press until the left-button-up.
        if (!anyButtonHeld) {
            action.send = true;
            action.state = half;
        }
        break;
    case ShutterMouse::Other:
        break;
    }
    return action;
}

ShutterGate CheckShutter(unsigned long state, bool connected, bool bulbActive, bool busy)
{
    if (!connected)
        return ShutterGate::Refuse;
    // Checked before busy, so a full press ends a computer-timed bulb even while a shot is in
    // progress.
    if (state == kShutterCompletely && bulbActive)
        return ShutterGate::EndBulb;
    if (busy)
        return ShutterGate::Refuse;
    return ShutterGate::Send;
}

bool ShutterButtonLabel(unsigned long state, wxString& label)
{
    switch (state) {
    case kShutterOff:
        label = _("Shutter Release: OFF");
        return true;
    case kShutterHalfway:
        label = _("Shutter Release: Half-Pressed");
        return true;
    case kShutterCompletely:
        label = _("Shutter Release: Pressed");
        return true;
    case kShutterHalfwayNonAf:
        label = _("Shutter: Half-Pressed (non-AF)");
        return true;
    case kShutterCompletelyNonAf:
        label = _("Shutter: Pressed (non-AF)");
        return true;
    default:
        return false;
    }
}
