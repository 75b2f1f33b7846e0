// Entering and leaving photobooth mode (CalvexaWin::OnFullscreenPhotoboothModeClick)
// and the placeholder screens it generates.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <vector>

// Draws a placeholder screen on `bitmap` (dark blue, two white lines at the
// bottom left: the path with `description`, and the screen size) and saves
// it as a JPEG at `path`. The bitmap may be reused: it is cleared first.
// False when the file could not be written, with `error` (when given) saying
// which file and why; no partial file is left behind. GUI thread.
bool CreatePhotoboothScreenJPEG(wxBitmap& bitmap, const wxString& path, const wxString& description,
                                wxString* error = nullptr);

class CalvexaWin;

// The integer of the Full Screen Photobooth Mode command when the booth starts
// by itself (on connection): no operator may be there to answer a warning, so
// the kiosk's display says it instead.
constexpr int kBoothStartedByItself = 1;

// The size of the display the main window is on, which the kiosk covers.
wxSize BoothDisplaySize(CalvexaWin& window);

// The live view's height in the booth on the main window's display: the
// setting, kept clear of the ready screen's touch areas
// (LiveViewHeightClearOfAreas). GUI thread.
int ShownEvfMaxHeight(CalvexaWin& window);

// In the running booth, after a profile raised its number of photos to
// `shots`: the screens of `folder` it now needs that are missing are made as
// a booth that starts by itself makes them (nobody at the kiosk answers a
// question), and what that booth would say of them is given, each part
// whole. The unusable ones count as said for the kiosk's own refusals. GUI
// thread.
std::vector<wxString> PrepareBoothScreensLive(CalvexaWin& window, const wxString& folder, int shots);
