#include "liveview/normal_rect_memory.h"

namespace {

// Far more rectangles than one maximising makes; a drag makes many more,
// and only the last of them counts.
constexpr size_t kKeptSightings = 64;

}  // namespace

void NormalRectMemory::Seen(const wxRect& rect, bool normal, int64_t ms)
{
    if (!normal || m_hidden || rect == m_seen.back().rect)
        return;
    if (m_seen.size() >= kKeptSightings)
        m_seen.erase(m_seen.begin());
    m_seen.push_back({rect, ms});
}

void NormalRectMemory::Maximised(int64_t ms)
{
    while (m_seen.size() > 1 && m_seen.back().ms > ms - kTakenBackMs)
        m_seen.pop_back();
}
