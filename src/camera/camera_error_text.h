// The camera's result and capture-error codes in words: the one table every
// window, sequence and status line takes them from.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/string.h>

// A shutter answered "busy" is pressed again this many times, a second
// apart, before the shot is given up.
constexpr int kBusyShutterRetries = 3;

// What a person reads for a code a shot met (its release, or the camera's
// capture error): every code the SDK declares, and the card codes the camera
// reports at the shot, in words; a code 0 (a capture error that named no
// cause) too. Only a code nobody declared is said as "Camera error
// (0x0000abcd)". An answer of a camera pulled off its cable (IsGoneAnswer)
// is said as a release the camera did not answer: a camera that has gone is
// told by its shutdown instead.
wxString CameraErrorText(EdsError code);

// What a person reads for a code a transfer from the camera met (not a shot):
// every declared code in words that do not speak of a picture not taken;
// one nobody declared as "Camera error (0x0000abcd)". An answer of a camera
// pulled off its cable is said as a camera that did not answer.
wxString TransferErrorText(EdsError code);

// What a person reads for a code any other call met: the transfer's words,
// which speak of no picture.
wxString CallErrorText(EdsError code);

// "The connection to the camera was lost": the words of a call that found
// the camera gone (CameraGone), for a picture or a movie lost with it.
wxString CameraLostText();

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
