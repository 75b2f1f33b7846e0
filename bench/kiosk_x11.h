// A kiosk window as a guest and a window manager see it through the X
// server: whether it is up and covers the display, a tap on it, and the
// window manager's ping. Plain Xlib on a connection of the caller's own, so
// that a benchmark learns nothing from inside the program it watches.
#pragma once

#include <csignal>

#include <sys/types.h>

class KioskDisplay {
public:
    // Opens the display named by DISPLAY.
    KioskDisplay();
    ~KioskDisplay();
    KioskDisplay(const KioskDisplay&) = delete;
    KioskDisplay& operator=(const KioskDisplay&) = delete;

    bool Ok() const { return m_display != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The top-level window of process `pid` that is topmost at the middle of
    // the display, mapped, and covers the whole display (the window manager's
    // frame, if any, looked through); 0 when there is none.
    unsigned long CoveringWindowOf(pid_t pid);
    // The topmost mapped top-level window of process `pid`, whatever its
    // size or place (the main window, a dialog over it); 0 when there is none.
    unsigned long TopWindowOf(pid_t pid);

    // A left click at (x, y) on the display through XTest, as a finger on a
    // touch screen gives one; false when the server has no XTest.
    bool Tap(int x, int y);

    // Sends the window manager's ping (_NET_WM_PING) to `window` and waits at
    // most `timeoutMs` for its answer: the milliseconds it took, -1 when none
    // came, or -2 when `stop` (looked at every 20 ms) ended the wait first.
    double Ping(unsigned long window, int timeoutMs, const volatile std::sig_atomic_t* stop = nullptr);

private:
    void* m_display = nullptr;
    int m_width = 0;
    int m_height = 0;
    unsigned long m_serial = 0;
};
