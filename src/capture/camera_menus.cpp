/*
 * Holds the Camera menu's rules as plain functions that the window handlers call: the save-to
 * choice with its fallback, the message texts and box styles, when format and mirror lock-up are
 * available, and the LCD switch, which reads and writes one live-view property through the camera
 * SDK.
 */
#include "capture/camera_menus.h"

#include "camera/camera.h"
#include "sdk/camera_sdk.h"

#include <wx/defs.h>
#include <wx/intl.h>

namespace {

// Bit 0 of the live-view output device sends the picture to the camera's LCD.
const EdsUInt32 kOutputToCameraLcd = 1;

}  // namespace

SaveToOutcome DecideSaveTo(int requested, bool connected, const std::function<bool()>& hasCard)
{
    SaveToOutcome outcome;
    outcome.mode = requested;
    // E.g. a card mode (2) with a camera that reports no card becomes 1, with noCard set; mode 1
    // is kept without asking about the card.
    if (connected && requested != kStoreOnPcOnly && !hasCard()) {
        outcome.mode = kStoreOnPcOnly;
        outcome.noCard = true;
    }
    return outcome;
}

wxString MenuMessageText(MenuMessage message)
{
    switch (message) {
    case MenuMessage::NoMemoryCard:
        return _("ERROR: camera does not have a memory card\nImages will be saved to the PC only");
    case MenuMessage::FormatQuestion:
        return _("Formatting the camera's memory card will delete\nall images and movies on the card.\n\nDo you "
                 "wish to continue?\n");
    case MenuMessage::FormatDone:
        return _("Memory card formatted");
    case MenuMessage::FormatFailed:
        return _("Error formatting memory card");
    }
    // Reached only for a value outside the four listed enumerators, which gets an empty text.
    return wxString();
}

long MenuMessageStyle(MenuMessage message)
{
    switch (message) {
    case MenuMessage::NoMemoryCard:
    case MenuMessage::FormatFailed:
        return wxOK | wxICON_ERROR;
    case MenuMessage::FormatQuestion:
        return wxYES_NO | wxICON_WARNING;
    case MenuMessage::FormatDone:
        return wxOK | wxICON_NONE;
    }
    return wxOK;
}

bool FormatOffered(bool connected, bool recording, bool busy)
{
    return connected && !recording && !busy;
}

MenuItemState MirrorLockupItemState(bool connected, bool settable, const std::function<bool()>& mirrorLockupOn)
{
    MenuItemState state;
    if (!connected)
        return state;
    state.enable = settable;
    state.check = mirrorLockupOn();
    return state;
}

void ToggleMirrorLockup(CCamera* camera)
{
    if (!camera || !camera->MLUSettable())
        return;
    camera->MLU(!camera->MLU());
}

bool ToggleCameraLcd(CCamera* camera)
{
    if (!camera || !camera->m_cameraRef || !camera->PressShutterSupported())
        return false;
    EdsUInt32 output = 0;
    // A failed read returns before any write, so the property is never set from a value that was
    // not read.
    if (EdsGetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof output, &output) != EDS_ERR_OK)
        return false;
    // XOR flips only bit 0 and keeps the other output bits: e.g. 3 becomes 2, and 2 becomes 3.
    output ^= kOutputToCameraLcd;
    return EdsSetPropertyData(camera->m_cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof output, &output) ==
           EDS_ERR_OK;
}
