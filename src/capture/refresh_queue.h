// The settings refresh read a few properties at a time between the window's
// events, so that a camera slow to answer never holds the window: what is
// still to read, in which order, and what waits until the booth's kiosk no
// longer covers the window. Window-free; the main window runs the steps
// (capture/settings_refresh.cpp).
#pragma once

#include "capture/settings_refresh_rules.h"

// How long one slice of a refresh may read before the window's events have
// their turn, in milliseconds; a main window takes this value when it is
// made. A camera that answers at once is read in one slice.
inline int g_refreshSliceMs = 30;

// One part of a refresh to read: the title or one group.
struct RefreshStep {
    RefreshParts part = 0;
    // The refresh id the part was last asked with (a group reads a little
    // differently when asked by its own property).
    int id = kRefreshAll;
    // The part was begun by an earlier step and goes on from where it was
    // (the custom functions are read a few at a time).
    bool resumed = false;
};

// A refresh is read in passes, each in the order the refresh has always had:
// the title, then the groups as RefreshGroup numbers them (the exposure mode
// before the lists it enables). A part asked while a pass runs joins that
// pass when the pass has not come to it yet, and the next pass otherwise, so
// that every part is read after it was asked for, and asks that keep coming
// (a shot every second) cannot keep a pass from ending. A part asked by its
// own property while it is being read in pieces starts again: the camera
// says that what was read of it may be old.
class RefreshQueue {
public:
    // A refresh for `id` (normalised). While `kioskCovers`, the parts the
    // booth does not read wait for AskLater.
    void Ask(int id, bool kioskCovers);
    // The parts that waited while the kiosk covered the window, now.
    void AskLater();
    // The next part to read; false when nothing is left to read now. While
    // `kioskCovers`, parts the booth does not read move to later first.
    bool Next(bool kioskCovers, RefreshStep& step);
    // The part Next gave has been read to its end.
    void Done(const RefreshStep& step);
    // Forgets everything (the camera went; a new one refreshes everything).
    void Clear();

    // Something is left to read now.
    bool Pending() const { return (m_current | m_next) != 0; }
    // What waits until the kiosk no longer covers the window.
    RefreshParts Later() const { return m_later; }

private:
    void Add(RefreshParts parts, int id);
    // The pass after the current one becomes the current one, read from its
    // first part.
    void StartNextPass();

    RefreshParts m_current = 0;  // this pass, from m_cursor on
    RefreshParts m_next = 0;     // the pass after it
    RefreshParts m_later = 0;
    int m_currentIds[kRefreshGroupCount + 1] = {};
    int m_nextIds[kRefreshGroupCount + 1] = {};
    // The order of the part the pass last gave; -1 before its first.
    int m_cursor = -1;
    // The part at the cursor was asked again by its own property.
    bool m_restart = false;
};
