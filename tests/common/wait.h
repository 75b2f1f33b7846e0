// Waiting for a state in a test: the wait ends when the state is reached, and
// only a broken program meets the bound, however busy the machine is.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// The bound of every wait for a state: far beyond what any step takes on a
// loaded machine running two suites at once.
constexpr std::chrono::seconds kStateWaitBound{60};

// When a wait that starts now gives up.
inline std::chrono::steady_clock::time_point StateWaitDeadline()
{
    return std::chrono::steady_clock::now() + kStateWaitBound;
}

inline bool StateWaitOver(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

// Polls `done` until it holds (true) or the bound has passed (false), with a
// short sleep between polls. For waits on other threads' work; a window test
// runs its event loop between polls instead (see the window fixtures).
inline bool PollUntil(const std::function<bool()>& done)
{
    const auto deadline = StateWaitDeadline();
    while (!done()) {
        if (StateWaitOver(deadline))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
