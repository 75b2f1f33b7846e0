// The camera's result and capture-error codes in words: the one table every
// window, sequence and status line takes them from.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/string.h>

// A shutter answered "busy" is pressed again this many times, a second
// apart, before the shot is given up.
constexpr int kBusyShutterRetries = 3;

// What a person reads for a camera code: the common codes in words, any
// other as "Camera error (0x0000abcd)". A code 0 (a capture error that named
// no cause) is told in words too, never as a number.
wxString CameraErrorText(EdsError code);

// What a person reads for a code a transfer from the camera met (not a shot):
// a lost connection in words, any other code as "Camera error (0x0000abcd)".
wxString TransferErrorText(EdsError code);

// The memory card is missing (as the camera reports it at the shot, 135, or
// as the release answers, 0x8D06) or full (42): a series cannot go on.
bool IsCardError(EdsError code);

// Answers of a camera that may have gone away. A moment's trouble on the
// cable gives the same answer, so they count as final only when the camera
// itself no longer answers (CameraGone).
bool IsGoneAnswer(EdsError code);

// Asks the camera for something it always has: a camera that cannot tell
// has gone, and asking it again cannot help.
bool CameraGone(EdsCameraRef camera);
