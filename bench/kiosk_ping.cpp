// bench_kiosk_ping --pid=P [--every_ms=50] [--timeout_ms=3000] [--any_window=1]
//                  [--report_ms=600]:
// a window manager's ping from outside the program. While the window of
// process P covers the display (CoveringWindowOf; with --any_window=1 its
// topmost window of any size, such as the main window, TopWindowOf), it is
// sent _NET_WM_PING, one at a time, every --every_ms after the last answer;
// an answer goes only through the program's event loop, so its delay is how
// long the window did not answer. On SIGTERM or SIGINT it prints one line and
// ends:
//   pings=N max_ms=M over_600=K unanswered=U
// (M the longest answer; K the answers slower than 600 ms; U pings left
// without an answer for --timeout_ms, counted in M as that time). Each answer
// slower than --report_ms is also said on stderr with its time.
#include "kiosk_x11.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

int Flag(int argc, char** argv, const char* name, int fallback)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return std::atoi(argv[i] + length + 1);
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    const pid_t pid = Flag(argc, argv, "--pid", 0);
    const int every = std::max(1, Flag(argc, argv, "--every_ms", 50));
    const int timeout = std::max(1, Flag(argc, argv, "--timeout_ms", 3000));
    const bool anyWindow = Flag(argc, argv, "--any_window", 0) != 0;
    const int report = Flag(argc, argv, "--report_ms", 600);
    if (pid <= 0) {
        std::fprintf(stderr,
                     "usage: bench_kiosk_ping --pid=P [--every_ms=50] [--timeout_ms=3000] [--any_window=1] "
                     "[--report_ms=600]\n");
        return 2;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    KioskDisplay display;
    if (!display.Ok()) {
        std::fprintf(stderr, "bench_kiosk_ping: no display\n");
        return 2;
    }
    int pings = 0, over = 0, unanswered = 0;
    double longest = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!g_stop) {
        const unsigned long window = anyWindow ? display.TopWindowOf(pid) : display.CoveringWindowOf(pid);
        if (window) {
            const double ms = display.Ping(window, timeout, &g_stop);
            // A ping cut short by the stop is not counted.
            if (ms == -2)
                break;
            ++pings;
            if (ms < 0) {
                ++unanswered;
                longest = std::max(longest, static_cast<double>(timeout));
            } else {
                longest = std::max(longest, ms);
                over += ms > 600 ? 1 : 0;
            }
            if (ms < 0 || ms > report) {
                const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::fprintf(stderr, "bench_kiosk_ping: %s at %.1f s\n",
                             ms < 0 ? "no answer" : (std::to_string(static_cast<int>(ms)) + " ms").c_str(), at);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(every));
    }
    std::printf("pings=%d max_ms=%.1f over_600=%d unanswered=%d\n", pings, longest, over, unanswered);
    return 0;
}
