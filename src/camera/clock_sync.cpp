/*
 * Start records the current second and arms the timer for the next; each Wake rearms unless it
 * fell in a later second within kOnTimeMs of its start, and the kMostWakes-th wake writes
 * regardless.
 */
#include "camera/clock_sync.h"

#include <algorithm>
#include <utility>

namespace {

long long SecondOf(long long ms)
{
    // Floor division: -1 gives -1, -1001 gives -2.
    return ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
}

}  // namespace

unsigned MsToNextWholeSecond(long long nowMs)
{
    // An exact second waits a full 1000 ms: 12000 gives 1000, 12345 gives 655.
    return static_cast<unsigned>(1000 - (nowMs - SecondOf(nowMs) * 1000));
}

ClockSync::ClockSync(Env env) : m_env(std::move(env)) {}

void ClockSync::Start()
{
    if (m_pending)
        return;
    m_pending = true;
    m_wakes = 0;
    WaitFor(m_env.nowMs());
}

void ClockSync::WaitFor(long long nowMs)
{
    m_startSecond = SecondOf(nowMs);
    m_env.wakeAfter(std::max(1u, MsToNextWholeSecond(nowMs)));
}

void ClockSync::Wake()
{
    if (!m_pending)
        return;
    const long long now = m_env.nowMs();
    const long long second = SecondOf(now);
    const bool last = ++m_wakes >= kMostWakes;
    if (!last) {
        // Come before the second began, or too late into it: the next one.
        if (second == m_startSecond || now - second * 1000 > static_cast<long long>(kOnTimeMs)) {
            WaitFor(now);
            return;
        }
    }
    m_pending = false;
    m_env.write(static_cast<time_t>(second));
}
