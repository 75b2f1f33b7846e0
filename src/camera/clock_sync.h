// Setting a camera's clock from the computer's at the beginning of one of the
// computer clock's seconds, without waiting on the thread that asks for it.
#pragma once

#include <ctime>
#include <functional>

// The milliseconds from `nowMs` (since the epoch) until its next whole second.
unsigned MsToNextWholeSecond(long long nowMs);

// Waits for the next whole second of the computer's clock on a one-shot timer
// and then writes that second to the camera once. A camera clock counts whole
// seconds from the moment it is written, so the write is as late as the timer:
// a wake that comes more than kOnTimeMs into its second waits for the next
// one, for at most kMostWakes wakes in all (a clock that stands still or a
// thread that never answers in time cannot hold the write back for ever).
// Used on one thread (the GUI thread in the program).
class ClockSync {
public:
    static constexpr unsigned kOnTimeMs = 50;
    static constexpr int kMostWakes = 12;

    struct Env {
        // The computer's clock, in milliseconds since the epoch.
        std::function<long long()> nowMs;
        // A one-shot timer: the owner calls Wake once, `ms` from now, from
        // its event loop (never from within this call); a start replaces the
        // one before.
        std::function<void(unsigned ms)> wakeAfter;
        // Writes the computer's `second` (its local time, no milliseconds)
        // to the camera.
        std::function<void(time_t second)> write;
    };

    explicit ClockSync(Env env);

    // Begins a wait for the next whole second; a wait under way goes on.
    void Start();
    // The one-shot timer has fired.
    void Wake();
    // A write is still to come.
    bool Pending() const { return m_pending; }

private:
    void WaitFor(long long nowMs);

    Env m_env;
    bool m_pending = false;
    // The second the wait began in: the write is of a later one.
    long long m_startSecond = 0;
    int m_wakes = 0;
};
