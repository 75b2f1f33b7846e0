#include "photobooth/kiosk_window.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <utility>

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

namespace {
void PlaceOnDisplay(wxTopLevelWindow& window)
{
    const int display = wxDisplay::GetFromWindow(&window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetGeometry();
    window.SetSize(area.x, area.y, area.width, area.height, wxSIZE_FORCE);
}
}  // namespace

void TakeKeyboardFocus(wxTopLevelWindow& window)
{
    if (!window.IsShown())
        return;
    // The toolkit presents the window: through the window manager when one
    // runs, else by raising it and setting the X input focus itself.
    window.Raise();
    window.SetFocus();
}

void CoverDisplay(wxDialog& window)
{
    window.ShowFullScreen(true, wxFULLSCREEN_ALL);
    PlaceOnDisplay(window);
    // Once the dialog is shown and the toolkit has placed it; a call queued on
    // the window itself goes with it if the window is destroyed first. Forced:
    // the toolkit may still take the window to be where it was put before.
    window.Bind(wxEVT_INIT_DIALOG, [&window](wxInitDialogEvent& event) {
        event.Skip();
        window.CallAfter([&window] {
            PlaceOnDisplay(window);
            TakeKeyboardFocus(window);
        });
    });
    // Shown again later (the viewer, a window shown without its dialog run).
    window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            window.CallAfter([&window] { TakeKeyboardFocus(window); });
    });
}

wxRect ClientAreaOnScreen(wxWindow& window)
{
    // The origin is asked of the display server; the size is the toolkit's,
    // which it takes from the server once the window is shown.
    return wxRect(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
}

wxRect DisplayAreaOf(wxWindow& window)
{
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetGeometry();
}

namespace {
PlacementReader& Reader()
{
    static PlacementReader reader;
    return reader;
}
}  // namespace

void SetPlacementReader(PlacementReader reader)
{
    Reader() = std::move(reader);
}

wxRect PlacedClientArea(wxWindow& window)
{
    return Reader() ? Reader()(window) : ClientAreaOnScreen(window);
}
