#include "photobooth_settings/page_wheel.h"

#include <wx/scrolwin.h>

#include <algorithm>
#include <memory>

namespace {

struct WheelState {
    // The control the user clicked last, while it keeps the focus.
    wxWindow* clicked = nullptr;
    // What is left of the wheel's turn below one notch (smooth scrolling).
    int rotation = 0;
};

void ScrollBy(wxScrolledWindow* page, WheelState& state, const wxMouseEvent& event)
{
    const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    int unitX = 0;
    int unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    if ((horizontal ? unitX : unitY) == 0)
        return;
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    state.rotation += event.GetWheelRotation();
    const int notches = state.rotation / delta;
    state.rotation -= notches * delta;
    const int units = notches * std::max(event.GetLinesPerAction(), 1);
    if (units == 0)
        return;
    int x = 0;
    int y = 0;
    page->GetViewStart(&x, &y);
    // A turn away from the user moves up the page, a tilt to the right moves
    // right; Scroll holds the position inside the page.
    if (horizontal)
        page->Scroll(std::max(x + units, 0), -1);
    else
        page->Scroll(-1, std::max(y - units, 0));
}

void Route(wxScrolledWindow* page, wxWindow* control, const std::shared_ptr<WheelState>& state)
{
    control->Bind(wxEVT_LEFT_DOWN, [state, control](wxMouseEvent& event) {
        state->clicked = control;
        event.Skip();
    });
    // The toolkit's lists take the press themselves; picking an entry is
    // their click.
    control->Bind(wxEVT_CHOICE, [state, control](wxCommandEvent& event) {
        state->clicked = control;
        event.Skip();
    });
    control->Bind(wxEVT_KILL_FOCUS, [state, control](wxFocusEvent& event) {
        if (state->clicked == control)
            state->clicked = nullptr;
        event.Skip();
    });
    control->Bind(wxEVT_MOUSEWHEEL, [page, state, control](wxMouseEvent& event) {
        if (state->clicked == control) {
            event.Skip();
            return;
        }
        // Handled here, the event never reaches the control's own handling.
        ScrollBy(page, *state, event);
    });
    for (wxWindow* child : control->GetChildren())
        Route(page, child, state);
}

}  // namespace

void ScrollPageByWheel(wxScrolledWindow* page)
{
    const auto state = std::make_shared<WheelState>();
    // A click beside the controls leaves none of them clicked.
    page->Bind(wxEVT_LEFT_DOWN, [state](wxMouseEvent& event) {
        state->clicked = nullptr;
        event.Skip();
    });
    for (wxWindow* control : page->GetChildren())
        Route(page, control, state);
}
