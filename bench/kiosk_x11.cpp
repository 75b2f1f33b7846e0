/*
 * Implements KioskDisplay on its own Xlib connection: the constructor opens the display, installs
 * an error handler that ignores every error, and records the default screen's size.
 * CoveringWindowOf and TopWindowOf walk the root's children from the top of the stacking order
 * down and use ClientOf to look through a frame to the window that carries _NET_WM_PID, which is
 * compared with the wanted process. Ping sends _NET_WM_PING with a rising serial and waits,
 * polling the connection, for the matching reply on the root. Tap fakes a pointer move and a left
 * click through XTest. When the display did not open, each call returns 0, false or -1.
 */
#include "kiosk_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>

#include <poll.h>

// libXtst without its development header: the three calls used here.
extern "C" {
// With no header to check them, these prototypes have to match the library's; extern "C" lets the
// linker find the C symbols.
Bool XTestQueryExtension(Display* display, int* eventBase, int* errorBase, int* major, int* minor);
int XTestFakeMotionEvent(Display* display, int screen, int x, int y, unsigned long delay);
int XTestFakeButtonEvent(Display* display, unsigned int button, Bool press, unsigned long delay);
}

namespace {

// Windows come and go while they are looked at; a request about one that has
// gone is no fault of the benchmark.
int IgnoreErrors(Display*, XErrorEvent*)
{
    // Returning 0 lets Xlib go on after the error. The handler is set for the whole process, so it
    // covers every connection the process has.
    return 0;
}

// m_display is kept as void* so that the header needs no Xlib; this casts it back.
Display* D(void* display)
{
    return static_cast<Display*>(display);
}

// The process id a top-level window carries; 0 for none.
long WindowPid(Display* display, Window window)
{
    // Interned once, on the first call, and reused for every later call.
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // Asks for one 32-bit CARDINAL item; Xlib hands format-32 data back as an array of long, so
    // the value is read as a long even where long is 64 bits.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // A property of another format or length leaves pid at 0, as if there were none.
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// The window under `frame` (itself included, two levels down at most: a
// window manager's frame holds the client) that carries a process id.
Window ClientOf(Display* display, Window frame, int depth, long& pid)
{
    // `depth` is the number of levels still allowed: called with 2, it checks the frame, its
    // children and their children.
    pid = WindowPid(display, frame);
    if (pid != 0 || depth == 0)
        return frame;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, frame, &root, &parent, &children, &count))
        return frame;
    Window found = frame;
    // XQueryTree lists children lowest first, so counting down tries the topmost child first and
    // stops at the first one with a pid.
    for (unsigned i = count; i-- > 0;) {
        long childPid = 0;
        const Window client = ClientOf(display, children[i], depth - 1, childPid);
        if (childPid != 0) {
            found = client;
            pid = childPid;
            break;
        }
    }
    // When no child carries a pid, `frame` is returned with pid still 0 from its own lookup.
    if (children)
        XFree(children);
    return found;
}

}  // namespace

KioskDisplay::KioskDisplay() : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    // Set before any query, so that a window vanishing mid-search does not end the process through
    // Xlib's default handler.
    XSetErrorHandler(IgnoreErrors);
    Display* display = D(m_display);
    m_width = DisplayWidth(display, DefaultScreen(display));
    m_height = DisplayHeight(display, DefaultScreen(display));
}

KioskDisplay::~KioskDisplay()
{
    if (m_display)
        XCloseDisplay(D(m_display));
}

unsigned long KioskDisplay::CoveringWindowOf(pid_t pid)
{
    Display* display = D(m_display);
    if (!display)
        return 0;
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    // The middle of the display, e.g. (960, 540) on 1920x1080.
    const int cx = m_width / 2, cy = m_height / 2;
    Window top = 0;
    // Stacking order, the lowest first: the first from the end that is
    // viewable at the middle is what a guest sees there.
    for (unsigned i = count; i-- > 0 && !top;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
            continue;
        // Half-open bounds: a window at x=0 that is 960 wide does not contain cx=960.
        if (a.x <= cx && cx < a.x + a.width && a.y <= cy && cy < a.y + a.height)
            top = children[i];
    }
    if (children)
        XFree(children);
    if (!top)
        return 0;
    long owner = 0;
    // Only the topmost viewable window at the middle counts: if another process owns it, the
    // result is 0 and no lower window is tried.
    const Window client = ClientOf(display, top, 2, owner);
    if (owner != pid)
        return 0;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, client, &a) || a.map_state != IsViewable)
        return 0;
    int x = 0, y = 0;
    Window child = 0;
    // A reparented client's own x and y are relative to its frame, so its origin is translated to
    // root coordinates.
    if (!XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child))
        return 0;
    // The client must reach from (0,0) or beyond to the far edges: on 1920x1080 a 1920x1080 client
    // at (0,0) passes, and the same client at (0,24) fails.
    if (x > 0 || y > 0 || x + a.width < m_width || y + a.height < m_height)
        return 0;
    return client;
}

unsigned long KioskDisplay::TopWindowOf(pid_t pid)
{
    Display* display = D(m_display);
    if (!display)
        return 0;
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Stacking order, the lowest first: the first of the process's windows
    // from the end is the one on top.
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
            continue;
        long owner = 0;
        const Window client = ClientOf(display, children[i], 2, owner);
        // The frame being mapped is not enough; the client found inside it must be viewable too.
        if (owner == pid && XGetWindowAttributes(display, client, &a) && a.map_state == IsViewable)
            found = client;
    }
    if (children)
        XFree(children);
    return found;
}

bool KioskDisplay::Tap(int x, int y)
{
    Display* display = D(m_display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest, no events are sent and the result is false.
    if (!display || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return false;
    // A screen of -1 is the current screen; a delay of CurrentTime (0) sends the event at once.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Flushed so that the click leaves now rather than with the next request.
    XFlush(display);
    return true;
}

double KioskDisplay::Ping(unsigned long window, int timeoutMs, const volatile std::sig_atomic_t* stop)
{
    using Clock = std::chrono::steady_clock;
    Display* display = D(m_display);
    if (!display || !window)
        return -1;
    // Statics, so they are set once per process and shared by every KioskDisplay.
    static const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    static const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, as to a window manager.
    static const bool listening = (XSelectInput(display, root, SubstructureNotifyMask), true);
    (void)listening;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    // Incremented before use, so the first ping carries 1. A late answer to an earlier, timed-out
    // ping has an older serial and is passed over.
    event.xclient.data.l[1] = static_cast<long>(++m_serial);
    event.xclient.data.l[2] = static_cast<long>(window);
    const Clock::time_point sent = Clock::now();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    const Clock::time_point bound = sent + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Every queued event is taken off; those that are not the awaited answer are dropped.
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
                static_cast<unsigned long>(answer.xclient.data.l[1]) == m_serial)
                return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        }
        const Clock::time_point now = Clock::now();
        // An answer that is already queued is taken before either the timeout or the stop is
        // checked.
        if (now >= bound)
            return -1;
        if (stop && *stop)
            return -2;
        // Waits on the connection's socket for at most 20 ms, so the stop flag is looked at that
        // often. The +1 covers the milliseconds lost to truncation, e.g. 7.6 ms left becomes 7 and
        // then 8.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(bound - now).count();
        ::poll(&fd, 1, static_cast<int>(std::min<long long>(left + 1, 20)));
    }
}
