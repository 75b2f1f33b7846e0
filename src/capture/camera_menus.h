// The decisions of the Camera menu without the window: the save-to modes
// with the fallback for a camera without a card, the message boxes, when
// formatting and mirror lock-up are offered, and the camera's LCD toggle.
#pragma once

#include <wx/string.h>

#include <functional>

class CCamera;

// The main window's save-to modes (m_storeImage).
enum StoreImageMode {
    kStoreOnPcOnly = 1,
    kStoreOnCameraOnly = 2,
    kStoreOnCameraAndPc = 3,
};

// What a save-to command leaves: the mode, and whether the camera had no
// card for it (the mode then falls back to the computer only).
struct SaveToOutcome {
    int mode = kStoreOnPcOnly;
    bool noCard = false;
};
// `hasCard` is asked only when a card mode is chosen with a camera connected;
// without a camera the chosen mode stays and waits for the next connection.
SaveToOutcome DecideSaveTo(int requested, bool connected, const std::function<bool()>& hasCard);

// Every message box of the Camera menu.
enum class MenuMessage {
    NoMemoryCard,
    FormatQuestion,  // Yes/No
    FormatDone,
    FormatFailed,
};
// The translated text and the message-box style of a message.
wxString MenuMessageText(MenuMessage message);
long MenuMessageStyle(MenuMessage message);

// Formatting is offered with a camera connected that neither records a movie
// nor is in the middle of a shot.
bool FormatOffered(bool connected, bool recording, bool busy);

struct MenuItemState {
    bool enable = false;
    bool check = false;
};
// The mirror lock-up item: off and disabled without a camera; with one,
// enabled on the bodies that can switch it and checked while it is on.
// `mirrorLockupOn` is asked only with a camera.
MenuItemState MirrorLockupItemState(bool connected, bool settable, const std::function<bool()>& mirrorLockupOn);

// Switches the camera's mirror lock-up to the opposite of what it reports,
// on the bodies that can switch it; nothing otherwise or without a camera.
void ToggleMirrorLockup(CCamera* camera);

// On the bodies with the press-and-hold shutter button, flips the camera's
// own LCD (bit 0) in the live-view output-device property and writes the
// value back. Nothing on other bodies, without a camera or when the read
// fails; true when the value was written.
bool ToggleCameraLcd(CCamera* camera);
