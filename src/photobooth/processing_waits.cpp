#include "photobooth/processing_waits.h"

#include <algorithm>
#include <utility>

ProcessingWaits::Id ProcessingWaits::Hold(Clock::time_point until, std::function<void(bool timeUp)> letGo)
{
    const Id id = m_next++;
    m_parts.emplace(id, Part{until, std::move(letGo)});
    return id;
}

bool ProcessingWaits::End(Id id)
{
    const auto found = m_parts.find(id);
    if (found == m_parts.end())
        return false;
    // Out of the list before it runs: what it runs may hold or end others.
    std::function<void(bool)> letGo = std::move(found->second.letGo);
    m_parts.erase(found);
    if (letGo)
        letGo(false);
    return true;
}

void ProcessingWaits::Expire(Clock::time_point now)
{
    std::vector<Part> due;
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        if (it->second.until <= now) {
            due.push_back(std::move(it->second));
            it = m_parts.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Part& a, const Part& b) { return a.until < b.until; });
    for (Part& part : due)
        if (part.letGo)
            part.letGo(true);
}

bool ProcessingWaits::Holding(Id id) const
{
    return m_parts.count(id) != 0;
}

bool ProcessingWaits::WaitForPaper(Id waiting, std::function<void(const PaperAnswer&)> read)
{
    m_paperWaiting.push_back({waiting, std::move(read)});
    return !std::exchange(m_paperAsked, true);
}

void ProcessingWaits::PaperRead(const PaperAnswer& answer)
{
    m_paperAsked = false;
    const std::vector<PaperWait> waiting = std::exchange(m_paperWaiting, {});
    for (const PaperWait& page : waiting)
        End(page.hold);
    for (const PaperWait& page : waiting)
        if (page.read)
            page.read(answer);
}

ProcessingWaits::Clock::time_point ProcessingTimeUp(std::time_t started, int minSeconds,
                                                    std::chrono::milliseconds bound,
                                                    ProcessingWaits::Clock::time_point steadyNow, long long wallNowMs)
{
    const long long minEndMs = (static_cast<long long>(started) + std::max(minSeconds, 0) + 1) * 1000;
    return steadyNow + std::chrono::milliseconds(minEndMs - wallNowMs) + bound;
}
