// Keeps a live-view timer from starving the window.
#pragma once

#include <wx/timer.h>

#include <chrono>

// A continuous timer is due again as soon as its handler returns when the
// handler took longer than the interval (a slow camera, a busy machine): the
// event loop then never runs dry, paints and clicks wait behind frame after
// frame, and anything that yields until the loop is quiet never returns.
// Held for the length of a tick, this starts such a timer afresh at the
// tick's end, so one whole interval is left for the rest of the window.
// A timer the tick stopped, or one that kept up, is left as it is.
class EvfTimerPace {
public:
    explicit EvfTimerPace(wxTimer& timer)
        : m_timer(timer), m_start(std::chrono::steady_clock::now())
    {
    }
    ~EvfTimerPace()
    {
        if (!m_timer.IsRunning() || m_timer.IsOneShot())
            return;
        const int interval = m_timer.GetInterval();
        if (std::chrono::steady_clock::now() - m_start >= std::chrono::milliseconds(interval))
            m_timer.Start(interval, wxTIMER_CONTINUOUS);
    }
    EvfTimerPace(const EvfTimerPace&) = delete;
    EvfTimerPace& operator=(const EvfTimerPace&) = delete;

private:
    wxTimer& m_timer;
    std::chrono::steady_clock::time_point m_start;
};
