// The right-click menus of the image view and of the histogram: which items
// they hold for a state, as rows of data, and the one place that builds a
// menu from rows and pops it up. The item ids are those of the menu bar and
// the channel buttons, so an item runs the same handler.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxMenu;
class wxWindow;

struct PopupMenuRow {
    // wxID_SEPARATOR for a separator.
    int id;
    // Used as written, without the translation lookup; the part after a tab
    // is the shortcut shown beside the label.
    const char* label;
    wxItemKind kind;
    bool checked;
};

// What the image view's menu depends on.
struct ImageViewMenuState {
    bool focusPoints = false;
    bool bwMode = false;
    bool displayGrid = false;
    bool highlightBlink = false;
    bool sharpen = false;
    // The displayed picture is an entry of the session list.
    bool listEntry = false;
    // That entry is a movie thumbnail, and whether its movie file is on the
    // computer.
    bool movieThumbnail = false;
    bool movieFileExists = false;
    bool cameraConnected = false;
    bool cameraRecording = false;
};

// The image view's menu: the five view options, a separator, the movie item
// or the two view items, and rename and delete for a list entry.
std::vector<PopupMenuRow> ImageViewMenuRows(const ImageViewMenuState& state);

// The histogram's menu: its four channels.
std::vector<PopupMenuRow> HistogramMenuRows(bool red, bool green, bool blue, bool intensity);

// A new menu holding the rows, owned by the caller.
wxMenu* BuildPopupMenu(const std::vector<PopupMenuRow>& rows);

// Pops the menu up at the mouse position over `owner` and returns when it
// has closed. Tests replace it (and put nullptr back) to look at the menu
// instead of showing it.
using PopupMenuShower = std::function<void(wxWindow& owner, wxMenu& menu)>;
extern PopupMenuShower g_popupMenuShower;
void ShowPopupMenu(wxWindow& owner, wxMenu& menu);
