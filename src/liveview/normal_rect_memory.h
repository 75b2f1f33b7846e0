// The place and size a window had when it was last neither maximised nor
// iconised, kept while a window manager maximises it. Window-free: the
// window reports what it sees, with the time it saw it, and asks for the
// answer.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

// A window manager maximises a window in several steps: the new frame, the
// toolkit fitting the window to it, the new geometry and the notice of the
// new state, in an order of its own. Until the notice the window looks
// normal, so the steps' rectangles are seen as normal ones; the notice takes
// back every rectangle seen just before it. A user does not resize a window
// and maximise it within that time.
class NormalRectMemory {
public:
    // How long before the notice a rectangle belongs to the maximising.
    static constexpr int64_t kTakenBackMs = 400;

    explicit NormalRectMemory(const wxRect& start) : m_seen{{start, INT64_MIN}} {}

    // The window's rectangle at `ms` (a monotonic clock) once the events of a
    // change are in; `normal` is whether the window then says it is neither
    // maximised, iconised nor full screen.
    void Seen(const wxRect& rect, bool normal, int64_t ms);
    // The window's notice at `ms` that it is now maximised (or full screen).
    void Maximised(int64_t ms);
    // The window is hidden, or shown again. A hidden window's rectangle is
    // not a normal one even where it says it is: the window manager lets go
    // of a hidden window's state, so a maximised one then looks normal at
    // its maximised size. What was kept stays until the window is shown.
    // Before it is first shown, the rectangles the program gives it count.
    void Hidden() { m_hidden = true; }
    void Shown() { m_hidden = false; }
    wxRect Normal() const { return m_seen.back().rect; }

private:
    struct Sighting {
        wxRect rect;
        int64_t ms;
    };
    // The rectangles seen lately, oldest first; never empty.
    std::vector<Sighting> m_seen;
    bool m_hidden = false;
};
