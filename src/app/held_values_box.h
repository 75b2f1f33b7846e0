// The box that tells what a reader of the preferences or of a profile held
// or could not read. Its list can name every setting of a file, so the text
// scrolls inside a box that never outgrows the screen, and OK, Return and
// Escape close it.
#pragma once

#include <wx/gdicmn.h>
#include <wx/msgdlg.h>

// The size of the box's text for a text of `lines` lines of `lineHeight`
// pixels, at most `longestLine` pixels wide, on a display whose free area is
// `area`: as large as the text up to about two thirds of the area's height
// and four fifths of its width, never smaller than a few lines. Window-free.
wxSize HeldValuesTextSize(int lines, int lineHeight, int longestLine, const wxRect& area);

// A message box (a hook sees it as one, with its message) whose message is a
// read-only, wrapped, scrolled text. GUI thread.
class HeldValuesBox : public wxMessageDialogBase {
public:
    HeldValuesBox(wxWindow* parent, const wxString& message, const wxString& caption);
};

// Shows `message` in a HeldValuesBox over `parent` and waits for OK.
void ShowHeldValues(wxWindow* parent, const wxString& message, const wxString& caption);
