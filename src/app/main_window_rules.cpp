/*
 * Holds the main window's rules that need no window: the help book path, the placement of saved
 * windows, the status line's layout and size, the camera texts, the timer's pacing and a bounded
 * wait. Placement runs SavedPositionUsable, then picks the display that holds the top-left corner
 * and clamps the rectangle with PlaceOnDisplay. LayOutStatusLine leaves the wrapping to the
 * text-rows helpers and asks for a tooltip only when rows were cut. MainTimerSchedule keeps its
 * counters and the last reconnection time between ticks, so its pacing holds only when each
 * question is asked once per tick.
 */
#include "app/main_window_rules.h"

#include "imaging/text_rows.h"

#include <wx/intl.h>

#include <algorithm>
#include <utility>

std::function<void(bool saved)> g_preferencesWrittenObserver;

wxString HelpBookPath(const wxString& executablePath)
{
    return executablePath + _(".htb");
}

bool SavedPositionUsable(int left, int top, const std::vector<wxRect>& displays)
{
    if (left == -1 || top == -1)
        return false;
    const wxPoint corner(left, top);
    for (const wxRect& display : displays) {
        if (display.Contains(corner))
            return true;
    }
    return false;
}

wxRect PlaceOnDisplay(const wxRect& window, const wxRect& area)
{
    if (area.width <= 0 || area.height <= 0)
        return window;
    wxRect placed = window;
    placed.width = std::min(placed.width, area.width);
    placed.height = std::min(placed.height, area.height);
    // Example: area (0,0,1920,1040), window at x 1800 and 400 wide: x becomes max(0, min(1800,
    // 1920−400)) = 1520; the outer max pulls a window lying left of the area back to its edge.
    placed.x = std::max(area.x, std::min(placed.x, area.GetRight() + 1 - placed.width));
    placed.y = std::max(area.y, std::min(placed.y, area.GetBottom() + 1 - placed.height));
    return placed;
}

wxRect SavedWindowRect(const wxRect& saved, const wxRect& created,
                       const std::vector<wxRect>& displays, const std::vector<wxRect>& areas)
{
    const wxRect start = SavedPositionUsable(saved.x, saved.y, displays) ? saved : created;
    if (displays.empty() || areas.size() != displays.size())
        return start;
    // Stays 0 when no display holds the corner, which `created` can do, so the first work area is
    // used.
    size_t on = 0;
    for (size_t i = 0; i < displays.size(); ++i) {
        if (displays[i].Contains(start.GetTopLeft())) {
            on = i;
            break;
        }
    }
    return PlaceOnDisplay(start, areas[on]);
}

StatusLineLayout LayOutStatusLine(const wxString& text, int width, size_t maxRows,
                                  const PrefixWidthMeasure& measure, const ToolTipRoom& tip)
{
    const MeasuredLine line(text, measure);
    const std::vector<int> ellipsis = measure(RowEllipsis());
    // Each row shown is measured on its own as well: the line's prefix
    // widths do not always hold for its rows (FitRowsMeasured).
    const auto rowWidth = [&measure](const wxString& row) {
        const std::vector<int> widths = measure(row);
        return widths.empty() ? 0 : widths.back();
    };
    BoundedRows bounded = WrapLineWithin(line, width, maxRows, ellipsis.empty() ? 0 : ellipsis.back(), rowWidth);
    StatusLineLayout layout;
    layout.rows = std::move(bounded.rows);
    if (bounded.cut)
        layout.toolTip = ToolTipText(line, tip, rowWidth);
    return layout;
}

size_t StatusLineRowLimit(int windowHeight, int oneRowHeight, int rowHeight)
{
    constexpr size_t kMostRows = 3;
    if (rowHeight <= 0)
        return 1;
    // Example: height 800, one row 24, each further row 18: spare 56, so 1 + 3 = 4, cut to 3; at
    // height 400 the spare is 16, under one row, so 1.
    const int spare = windowHeight / 10 - oneRowHeight;
    if (spare < rowHeight)
        return 1;
    return std::min<size_t>(kMostRows, 1 + static_cast<size_t>(spare / rowHeight));
}

wxRect StatusGripRect(const wxSize& line, int oneRowHeight)
{
    // The toolkit's grip in a line of one row: two pixels in from the right
    // and the top, as wide as the line is high less two, and four less high.
    return wxRect(line.x - oneRowHeight - 2, line.y - oneRowHeight + 2, oneRowHeight - 2, oneRowHeight - 4);
}

wxString ConnectMenuLabel(bool connected)
{
    return connected ? _("Disconnect from Camera") : _("Connect to Camera");
}

wxString CameraShutdownMessage(int reason)
{
    wxString message = _("Camera shutdown: ");
    switch (reason) {
    case 137:
        message += _("CF card door opened");
        break;
    case 138:
        message += _("dial changed");
        break;
    default:
        message += _("connection lost");
        break;
    }
    return message;
}

ShutdownEventAction DecideShutdownEvent(long eventSession, long currentSession, bool connecting)
{
    if (eventSession != currentSession)
        return ShutdownEventAction::Ignore;
    return connecting ? ShutdownEventAction::Defer : ShutdownEventAction::Act;
}

bool MainTimerSchedule::KeepAliveDue()
{
    if (++m_refreshCounter > 600) {
        m_refreshCounter = 0;
        return true;
    }
    return false;
}

bool MainTimerSchedule::BlinkDue()
{
    if (++m_blinkCounter > 7) {
        m_blinkCounter = 0;
        return true;
    }
    return false;
}

bool MainTimerSchedule::ReconnectDue(bool connected, bool autoReconnect, bool connecting,
                                     std::time_t now)
{
    // With m_lastAttempt at 100, now 105 is refused and 106 is due; the initial 0 lets the first
    // tick that meets the other conditions through.
    if (connected || !autoReconnect || connecting || now <= m_lastAttempt + 5)
        return false;
    m_lastAttempt = now;
    return true;
}

bool WaitBounded(const std::function<bool()>& done, int steps, unsigned stepMs,
                 const std::function<void(unsigned ms)>& sleep)
{
    for (int i = 0; i < steps; ++i) {
        if (done())
            return true;
        sleep(stepMs);
    }
    // One last question after the final sleep, so work that ends during it still counts; with
    // steps 0 or less, `done` is asked only once.
    return done();
}
