// The decisions of a release or preview that need no window: whether a shot
// may be taken now and which message refuses it, the size/quality entry and
// retries of a preview taken as a small JPEG, the external-flash shutter
// speed kept for restoring, and the selections of a bracketing shot.
#pragma once

#include "capture/main_hooks.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class CCamera;

// Every message box of a release or preview.
enum class ShotMessage {
    Reconnect,                 // Yes/No: no camera is connected
    ConnectFailed,             // the reconnection failed
    SilentDrive,
    Bulb,
    MirrorLockupPressShutter,  // bodies with the press-and-hold shutter button
    MirrorLockupFromCamera,
    LockFailed,                // the camera's user-interface lock was refused
    SmallJpegFailed,
};

// The translated text and the message-box style of a message.
wxString ShotMessageText(ShotMessage message);
long ShotMessageStyle(ShotMessage message);

// Why a shot is not taken now, in the order the checks run.
enum class ShotRefusal {
    None,
    Busy,            // a shot is in progress (a click may only end a bulb exposure)
    NotConnected,    // offer to reconnect
    Downloading,     // silently
    SettingsUnread,  // silently: a camera just connected is still being read; the shot waits for it
    Recording,       // silently: Release and Preview are disabled meanwhile
    SilentDrive,
    Bulb,
    MirrorLockupPressShutter,
    MirrorLockupFromCamera,
};

// The message of a refusal that shows one; false for None, Busy,
// NotConnected (which asks its own question), Downloading and Recording.
bool RefusalMessage(ShotRefusal refusal, ShotMessage& message);

// The checks before a release switches the shutter speed for an external
// flash: busy, no camera, recording, downloading, silent drive mode.
struct ShotStartInput {
    bool busy = false;
    bool connected = false;
    bool downloading = false;
    // The drive-mode choice has a selection whose label matches "*Silent*".
    bool silentDriveSelected = false;
    // The body shoots in silent drive mode when released from the computer.
    bool silentDriveShoots = false;
    // The camera records a movie: a still would interrupt it.
    bool recording = false;
    // A camera just connected whose settings the refresh has not read to
    // the end: the lists a shot reads (drive, shutter speed, bracketing)
    // are still empty.
    bool settingsUnread = false;
};
ShotRefusal CheckShotStart(const ShotStartInput& in);

// The checks after it: bulb without computer-timed bulb, mirror lock-up.
struct ShotSettingsInput {
    bool bulbSelected = false;        // the shutter-speed selection is a bulb code
    bool liveViewBody = false;        // EvfSupported
    bool mirrorLockupRefuses = false; // a body whose mirror lock-up refuses the release
    bool pressShutterBody = false;    // PressShutterSupported
    // Asked only when the body refuses with mirror lock-up on; reads the camera.
    std::function<bool()> mirrorLockupOn;
};
ShotRefusal CheckShotSettings(const ShotSettingsInput& in);

// Shutter-speed codes of the "bulb" entries.
bool IsBulbShutterSpeed(int code);
// A drive-mode label that stands for a silent drive mode.
bool IsSilentDriveLabel(const wxString& label);
// The 5D Mark III, 1D X, 6D and 1D C shoot in silent drive mode.
bool SilentDriveShoots(const CCamera& camera);
// Mirror lock-up refuses the release on every recognised body except the
// 10D, 300D, EOS-1D and EOS-1Ds.
bool MirrorLockupRefuses(const CCamera& camera);

// ----- preview as a small JPEG

// Image quality and size halves for SetImageFormatAttribute.
struct ImageFormat {
    uint32_t quality = 0;
    uint32_t size = 0;
};

// The entry of the size/quality list (its composite codes, in list order)
// used for a preview: the last entry that is not small 3 (size half 16),
// never the first unless it is the only one; -1 for an empty list.
int SmallJpegEntry(const std::vector<uint32_t>& codes);
// The halves of that entry; 0 and 0 for an empty list.
ImageFormat SmallJpegFormat(const std::vector<uint32_t>& codes);
// Previews are small JPEGs when the preference asks for it, and always on
// the EOS-1D and EOS-1Ds.
bool PreviewAsSmallJpeg(bool preference, const CCamera& camera);
// Bodies that must be set to large fine JPEG first and then take the fine
// quality: EOS-1D, 1Ds, 1D Mark II, 1D Mark II N, 1Ds Mark II.
bool SmallJpegNeedsFineLarge(const CCamera& camera);
// Tries `attempt` up to three times, calling `sleep` with 250 and then 500 ms
// between the tries; true once an attempt succeeds.
bool TryWithRetries(const std::function<bool()>& attempt, const std::function<void(unsigned ms)>& sleep);

// ----- external-flash shutter speed

// The entry labelled "1/200", else "1/180" (case ignored); -1 for neither.
int FlashShutterSpeedEntry(const wxArrayString& labels);
// Keeps the speed to restore (a shutter-speed code, -1 for none) unless a
// kept speed is still waiting to be restored, so that the flash speed is never
// taken for the user's own.
void RememberFlashShutterSpeed(int& savedTv, bool& applied, bool hasSelection, int selectedTv);
// The kept speed, if one waits and is a code; forgets it either way.
bool TakeFlashShutterSpeed(int& savedTv, bool& applied, int& tv);

// ----- bracketing

// List positions to select for a bracketing shot, -1 for none.
struct BracketSelections {
    int tv = -1;
    int av = -1;
    int expComp = -1;
};
// The selections of shot `index` of `table`; false when the index lies outside
// the table's shot entries (the run ends). A position beyond its list (of
// the given item count) is left out.
bool BracketShotSelections(const AutoBracketEntry* table, int tableSize, int index, int tvCount,
                           int avCount, int expCompCount, BracketSelections& out);
