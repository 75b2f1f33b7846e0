// A shot is never lost: a file that cannot be written where its name says
// goes under the same name into the rescue folder, and the user is told both.
#pragma once

#include <wx/string.h>

#include <cstddef>

// "$XDG_DATA_HOME/Calvexa/rescue/" ("~/.local/share" when the variable is
// unset, empty or relative), ending in "/". Not created here.
wxString RescueFolder();

// Where a shot's bytes went.
struct ShotSave {
    // The file written (at the chosen path or in the rescue folder); empty
    // when the bytes are nowhere but in memory.
    wxString path;
    // Empty when the file went where it was meant to; otherwise "Error
    // writing file: <path>" and where the picture went instead, or that it
    // could not be kept at all.
    wxString errorText;
};

// Writes a new file at `path` (never replacing one, see WriteNewFile); when
// that fails, a new file of the same name in the rescue folder, which is
// made on demand. Each "Error writing file" carries the system's reason in
// brackets; the caller says the failure (once).
ShotSave SaveShot(const wxString& path, const void* data, size_t size,
                  const wxString& reservedExt = wxString());
