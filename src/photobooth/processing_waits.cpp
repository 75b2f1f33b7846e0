/*
 * Tracks, on the GUI thread, the parts that hold the processing screen and the printer-paper read
 * that pages share. Hold files a part under a rising id, and End or Expire removes it from m_parts
 * before its letGo runs, so each letGo runs at most once. WaitForPaper queues pages behind one
 * read in flight. PaperRead answers the queue but keeps late joiners with an unread answer for one
 * more read, and Expire gives those their earlier answer once their cap passes.
 */
#include "photobooth/processing_waits.h"

#include <algorithm>
#include <utility>

ProcessingWaits::Id ProcessingWaits::Hold(Clock::time_point until, std::function<void(bool timeUp)> letGo)
{
    // Ids start at 1 and are never reused, so ending a part already let go finds nothing and
    // returns false.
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
    // Ties keep the map's id order, so parts due together are let go in the order they were held.
    std::stable_sort(due.begin(), due.end(), [](const Part& a, const Part& b) { return a.until < b.until; });
    for (Part& part : due)
        if (part.letGo)
            part.letGo(true);
    // A page waits for a second read only within its own cap.
    std::vector<PaperWait> capped;
    for (auto it = m_paperWaiting.begin(); it != m_paperWaiting.end();) {
        if (it->earlier && it->capEnd <= now) {
            capped.push_back(std::move(*it));
            it = m_paperWaiting.erase(it);
        } else {
            ++it;
        }
    }
    for (const PaperWait& page : capped)
        Answer({page}, *page.earlier);
}

bool ProcessingWaits::Holding(Id id) const
{
    return m_parts.count(id) != 0;
}

bool ProcessingWaits::WaitForPaper(Id waiting, Clock::time_point capEnd, std::function<void(const PaperAnswer&)> read)
{
    PaperWait page;
    page.hold = waiting;
    page.capEnd = capEnd;
    page.joinedLate = m_paperAsked;
    page.read = std::move(read);
    m_paperWaiting.push_back(std::move(page));
    // Only the first page to wait while no read is asked gets true and asks.
    return !std::exchange(m_paperAsked, true);
}

bool ProcessingWaits::PaperRead(const PaperAnswer& answer, Clock::time_point now)
{
    m_paperAsked = false;
    std::vector<PaperWait> answered;
    std::vector<PaperWait> again;
    auto earlier = std::make_shared<const PaperAnswer>(answer);
    for (PaperWait& page : std::exchange(m_paperWaiting, {})) {
        // A page that asked for this read takes it as it is, even when unread.
        if (!answer.unread.empty() && page.joinedLate && now < page.capEnd) {
            // The next read is asked for it: what that one says is its answer.
            page.joinedLate = false;
            page.earlier = earlier;
            again.push_back(std::move(page));
        } else {
            answered.push_back(std::move(page));
        }
    }
    // Before the answers run: a page laid out now that joins the new read
    // joins it late.
    m_paperWaiting = std::move(again);
    m_paperAsked = !m_paperWaiting.empty();
    Answer(answered, answer);
    return m_paperAsked;
}

void ProcessingWaits::Answer(const std::vector<PaperWait>& pages, const PaperAnswer& answer)
{
    // All holds of the batch end before any read callback runs.
    for (const PaperWait& page : pages)
        End(page.hold);
    for (const PaperWait& page : pages)
        if (page.read)
            page.read(answer);
}

ProcessingWaits::Clock::time_point ProcessingTimeUp(std::time_t started, int minSeconds,
                                                    std::chrono::milliseconds bound,
                                                    ProcessingWaits::Clock::time_point steadyNow, long long wallNowMs)
{
    // Started 100 with minSeconds 5 gives 106000 ms, so at wallNowMs 104500 the result is
    // steadyNow plus 1500 ms plus bound.
    const long long minEndMs = (static_cast<long long>(started) + std::max(minSeconds, 0) + 1) * 1000;
    return steadyNow + std::chrono::milliseconds(minEndMs - wallNowMs) + bound;
}
