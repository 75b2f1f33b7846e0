// Keys as the GTK toolkit delivers them: only to the window that holds the
// keyboard focus, never to a top-level window itself (GTK lets no top-level
// window take the focus), first as a key hook that travels up to the
// top-level window, then through the accelerator tables from the focus up to
// its top-level window, and last as key-down to the focus.
#pragma once

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace focuskeys {

// The window inside `top` that takes the keyboard focus when `top` is
// activated, as a window manager activates it; null when none can, so no key
// would ever reach `top`.
inline wxWindow* FocusOnActivation(wxTopLevelWindow& top)
{
    top.SetFocus();
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || focus == &top || wxGetTopLevelParent(focus) != &top)
        return nullptr;
    return focus;
}

// One key press delivered to `focus`.
inline void Press(wxWindow& focus, int key, int modifiers = wxMOD_NONE)
{
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = key;
    hook.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    hook.m_altDown = (modifiers & wxMOD_ALT) != 0;
    hook.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    hook.SetEventObject(&focus);
    if (focus.GetEventHandler()->ProcessEvent(hook))
        return;
    wxKeyEvent down(hook);
    down.SetEventType(wxEVT_KEY_DOWN);
    for (wxWindow* window = &focus; window; window = window->GetParent()) {
        const int command = window->GetAcceleratorTable()->GetCommand(down);
        if (command != -1) {
            wxCommandEvent menu(wxEVT_MENU, command);
            menu.SetEventObject(window);
            window->HandleWindowEvent(menu);
            return;
        }
        if (window->IsTopLevel())
            break;
    }
    focus.GetEventHandler()->ProcessEvent(down);
}

}  // namespace focuskeys
