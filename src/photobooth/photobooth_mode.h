// Entering and leaving photobooth mode (CalvexaWin::OnFullscreenPhotoboothModeClick)
// and the placeholder screens it generates.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

// Draws a placeholder screen on `bitmap` (dark blue, two white lines at the
// bottom left: the path with `description`, and the screen size) and saves
// it as a JPEG at `path`. The bitmap may be reused: it is cleared first.
// False when the file could not be written; no partial file is left behind.
// GUI thread.
bool CreatePhotoboothScreenJPEG(wxBitmap& bitmap, const wxString& path, const wxString& description);
