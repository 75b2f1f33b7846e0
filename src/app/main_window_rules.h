// Decisions of the main window's life that need no window: where the help
// book is, whether a saved window position may be used, the pacing of the
// main timer's duties, what a camera shutdown event may do, the texts of the
// connection, and a bounded wait for workers at exit.
#pragma once

#include "imaging/text_rows.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ctime>
#include <functional>
#include <vector>

// "<executable>.htb": the help book beside the running program. The path is
// the executable's absolute path, so a program started through PATH or from
// another folder still finds its book.
wxString HelpBookPath(const wxString& executablePath);

// A saved main-window position is used only when left and top were saved
// (neither is -1) and the top-left corner lies on one of the connected
// displays (their screen rectangles); otherwise the window keeps the size it
// was created with, centred. Width and height are not looked at.
bool SavedPositionUsable(int left, int top, const std::vector<wxRect>& displays);

// The window rectangle moved and, when it is larger, cut down so that it lies
// wholly inside the display's work area: its title, menu and status bars stay
// reachable. A rectangle already inside is returned as it is; an empty area
// changes nothing.
wxRect PlaceOnDisplay(const wxRect& window, const wxRect& area);

// Where a window whose rectangle was saved (the main window, the live-view
// window) opens: at its saved place where SavedPositionUsable allows it, else
// at `created`, the place the toolkit gave it; either is then kept wholly
// inside the work area of the display that its top-left corner lies on (the
// first display where it lies on none) by PlaceOnDisplay, however large the
// saved size or however far off a display it was saved. `displays` are the
// connected displays' screen rectangles and `areas` their work areas, in the
// same order; without any display the rectangle is returned as it is.
wxRect SavedWindowRect(const wxRect& saved, const wxRect& created,
                       const std::vector<wxRect>& displays, const std::vector<wxRect>& areas);

// How the status line shows a text: its rows, and what its tooltip says.
struct StatusLineLayout {
    std::vector<wxString> rows;
    // The text on rows of the tooltip's room where the rows cannot hold it
    // (their last then ends with "…"); empty where they show it all.
    wxString toolTip;
};

// The status line's rows for `text` in a field `width` pixels wide, `measure`
// giving the widths of a text's prefixes in the line's font: as many words
// as fit on each row, broken at spaces; a word wider than the field (a path)
// is broken after a "/" where it can be, else where the row ends. At most
// `maxRows` rows (one at least): a text that needs more shows what fits and
// ends with "…", and the tooltip holds it on rows that keep to `tip`
// (ToolTipText: the first rows and "… and N more lines" where it is longer).
// Spaces at the ends of rows are dropped; an empty text has no row. The
// time-lapse window's line follows the same rule.
StatusLineLayout LayOutStatusLine(const wxString& text, int width, size_t maxRows,
                                  const PrefixWidthMeasure& measure, const ToolTipRoom& tip);

// The rows the status line may take in a window whose client area is
// `windowHeight` high, the line being `oneRowHeight` high with one row and
// growing by `rowHeight` for each row more: three at most, and never more
// than a tenth of the window; one at least, however low the window.
size_t StatusLineRowLimit(int windowHeight, int oneRowHeight, int rowHeight);

// The status line's size grip in a line of `line` (its client size) whose
// height with one row is `oneRowHeight`: where the toolkit puts it in a line
// of one row, at the bottom right, and as large however many rows the line
// has.
wxRect StatusGripRect(const wxSize& line, int oneRowHeight);

// "Connect to Camera" / "Disconnect from Camera", for the Camera menu.
wxString ConnectMenuLabel(bool connected);

// "Camera shutdown: " followed by why: "CF card door opened" (137), "dial
// changed" (138) or "connection lost" (any other reason).
wxString CameraShutdownMessage(int reason);

// What a camera shutdown event may do, given the session it was posted in
// and the session now current. Sessions are numbered by the main window;
// every connection attempt and every end of a session starts a new number.
enum class ShutdownEventAction {
    Act,     // tear the session down now
    Defer,   // a connection attempt is running: act once it has finished
    Ignore,  // posted in an earlier session: changes nothing
};
ShutdownEventAction DecideShutdownEvent(long eventSession, long currentSession, bool connecting);

// The pacing of the main timer's duties. One instance per main window; each
// question is asked once per tick, in the order below.
class MainTimerSchedule {
public:
    // The camera's keep-alive: due on every 601st tick.
    bool KeepAliveDue();
    // A swap of the flashing preview: due on every 8th tick.
    bool BlinkDue();
    // An automatic reconnection: without a camera, with auto-reconnect on,
    // no attempt under way, and more than five whole seconds since the last
    // attempt (the first attempt comes on the first tick that finds the
    // other conditions). A due attempt counts as made at `now`.
    bool ReconnectDue(bool connected, bool autoReconnect, bool connecting, std::time_t now);

private:
    int m_refreshCounter = 0;
    int m_blinkCounter = 0;
    std::time_t m_lastAttempt = 0;
};

// Asks `done` until it answers true, calling `sleep` with `stepMs` between
// questions, at most `steps` times. True when `done` answered true.
bool WaitBounded(const std::function<bool()>& done, int steps, unsigned stepMs,
                 const std::function<void(unsigned ms)>& sleep);

// Test seam: when set, the main window's exit path calls it right after it
// has written the preferences file, before it takes anything down. The
// argument says whether the file was saved. GUI thread.
extern std::function<void(bool saved)> g_preferencesWrittenObserver;
