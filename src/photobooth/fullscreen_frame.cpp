#include "photobooth/fullscreen_frame.h"

#include <wx/toplevel.h>
#include <wx/window.h>

long FullScreenWindowStyle(long style)
{
    return style | wxRESIZE_BORDER;
}

void AddKeyboardFocusHolder(wxWindow& window)
{
    // Not in the window's sizer: nothing moves it into view. (-1, -1) would be
    // the default position, the top-left corner.
    new wxWindow(&window, wxID_ANY, wxPoint(-10, -10), wxSize(1, 1), wxWANTS_CHARS | wxBORDER_NONE);
}
