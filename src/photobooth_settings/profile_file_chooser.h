// How the photobooth settings dialogs ask for a profile file: through one
// chooser that shows the toolkit's file dialog and that tests replace.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// The wildcard of every profile file dialog, used as it stands (not translated).
extern const wxString kProfileFileWildcard;

struct FileChoice {
    wxWindow* parent = nullptr;
    // Used as it stands (not translated).
    wxString title;
    wxString wildcard;
    // wxFD_OPEN or wxFD_SAVE with their flags.
    long style = 0;
};

// Runs a modal file dialog with an empty default folder and file name; true
// and the full path when the user confirmed a file. GUI thread.
using FileChooser = std::function<bool(const FileChoice& choice, wxString& path)>;

// The toolkit's file dialog.
bool ShowFileDialog(const FileChoice& choice, wxString& path);

// What the dialogs call; ShowFileDialog unless a test put its own here.
extern FileChooser g_profileFileChooser;

bool ChooseProfileFile(wxWindow* parent, const wxString& title, long style, wxString& path);
