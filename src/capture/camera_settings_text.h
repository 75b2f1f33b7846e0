// What the camera settings dialog shows and sends, without a window: the
// limit of the camera's texts and the clock readings.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/string.h>

#include <cstddef>
#include <ctime>
#include <vector>

// The camera keeps each text in 32 bytes with a terminating zero.
const size_t kCameraTextMaxChars = 31;

// The text as the camera may take it: at most its first 31 characters.
wxString CameraTextField(const wxString& text);
// One of the camera's texts as the dialog has it on OK.
struct CameraTextEntry {
    wxString label;  // the field's label without its colon, e.g. "Artist"
    wxString typed;
    wxString stored;  // as the camera will keep it
};

// The box shown on OK when the camera would keep a text other than typed:
// each such field with its stored form, and that OK again stores them so.
// Empty when every text is kept as typed.
wxString StoredFormMessage(const std::vector<CameraTextEntry>& entries);

// The box shown when the camera refused texts on OK, naming the fields
// (labels as above); empty for none.
wxString RefusedTextsMessage(const std::vector<wxString>& labels);

// A clock reading as shown in the dialog: the C library's "%c" (translated)
// for the local time `when`.
wxString FormatClockTime(const std::tm& when);
// The camera's clock record as a local calendar time, normalised by the C
// library (daylight saving decided by it); false when the record names no
// time the C library can represent.
bool CameraClockToLocalTime(const EdsTime& time, std::tm& local);
