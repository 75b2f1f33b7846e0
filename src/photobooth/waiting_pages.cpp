/*
 * Counts the booth's pages that wait for the print server and writes the lines that tell the
 * operator about them, and follows pages that may still print by asking about their jobs again
 * with growing pauses. WaitingPagesCount maps each page on its way to a flag that is set once the
 * page waits with the others. LeftWaiting starts a wait and says its first line, Queued and Ended
 * bring the count up to date through Recount, and the Ended of the last waited page says how they
 * all ended and clears the totals. PaperFound holds lines back until every page laid out unread
 * has passed through Ended, and TakePaperFound then hands them over. PagesLeftToServer is driven
 * by Follow, then Due to pick the questions to ask, then Answered with each reply.
 */
#include "photobooth/waiting_pages.h"

#include <wx/intl.h>

#include <algorithm>
#include <utility>

PagesTold WaitingPagesCount::Queued(Id page)
{
    // A page already on its way keeps its flag, so queueing it twice neither adds it again nor
    // changes the count.
    if (m_onWorker.count(page) != 0)
        return PagesTold();
    // A page queued while a wait is already told (m_said not empty) joins that wait at once. A
    // page queued with no wait under way stays unflagged until LeftWaiting flags it.
    m_onWorker[page] = !m_said.empty();
    return Recount();
}

PagesTold WaitingPagesCount::LeftWaiting(Id page)
{
    if (m_onWorker.count(page) == 0)
        return PagesTold();
    // Every page on its way joins the wait, not only this one, so pages queued before the screen
    // let go are counted too.
    for (auto& onWorker : m_onWorker)
        onWorker.second = true;
    // Once a wait is told, only the count changes: with two pages waiting and a third joining, the
    // "3 pages wait" line replaces the "2 pages wait" line.
    if (!m_said.empty())
        return Recount();
    // This is the first line of a new wait, so it replaces nothing and is marked anew so it
    // reaches the log.
    m_said = PagesWaitingText(static_cast<int>(m_onWorker.size()));
    return PagesTold{m_said, wxString(), true};
}

PagesTold WaitingPagesCount::Ended(Id page, PageEnd end)
{
    // The page is erased before the lookup, so a page laid out unread stops holding back
    // PaperFound lines even if it never waited.
    m_laidOutUnread.erase(page);
    const auto found = m_onWorker.find(page);
    if (found == m_onWorker.end())
        return PagesTold();
    const bool waited = found->second;
    m_onWorker.erase(found);
    // A page that never waited ends unseen by the operator: nothing is told and nothing is
    // counted.
    if (!waited)
        return PagesTold();
    // Withdrawn matches no branch, so the page leaves the count without entering any total.
    if (end == PageEnd::Printed)
        ++m_printed;
    else if (end == PageEnd::Kept)
        ++m_kept;
    else if (end == PageEnd::Lost)
        ++m_lost;
    else if (end == PageEnd::MayHavePrinted)
        ++m_mayHavePrinted;
    // The page is remembered so that EndKnown can later move it to Printed or Kept while this wait
    // is still open.
    if (end == PageEnd::MayHavePrinted)
        m_mayHavePrintedPages.insert(page);
    if (Waiting() > 0)
        return Recount();
    // If every waited page was Withdrawn, told is false: said stays empty and replaces holds the
    // last count, which takes the line down without a log entry. With 2 printed and 1 lost, the
    // text is "Of the 3 pages that waited for the print server, 2 went to the printer and 1 was
    // lost."
    const bool told = m_printed + m_kept + m_lost + m_mayHavePrinted > 0;
    PagesTold ended{told ? PagesWaitedText(m_printed, m_kept, m_lost, m_mayHavePrinted) : wxString(), m_said, told};
    // The reset lets the next LeftWaiting start with fresh totals; after it, EndKnown for a page
    // of this wait finds nothing.
    m_said.clear();
    m_printed = m_kept = m_lost = m_mayHavePrinted = 0;
    m_mayHavePrintedPages.clear();
    return ended;
}

void WaitingPagesCount::EndKnown(Id page, PageEnd end)
{
    // Only a page counted as MayHavePrinted in the open wait moves; any other call, or a second
    // call for the same page, is ignored.
    if (m_mayHavePrintedPages.erase(page) == 0)
        return;
    --m_mayHavePrinted;
    // Any end other than Printed is counted as kept.
    if (end == PageEnd::Printed)
        ++m_printed;
    else
        ++m_kept;
}

int WaitingPagesCount::Waiting() const
{
    // Only flagged pages are counted; pages queued while no wait was told stay out.
    return static_cast<int>(
        std::count_if(m_onWorker.begin(), m_onWorker.end(), [](const auto& onWorker) { return onWorker.second; }));
}

PagesTold WaitingPagesCount::Recount()
{
    if (m_said.empty())
        return PagesTold();
    const wxString now = PagesWaitingText(Waiting());
    // Equal text means the count is unchanged, so nothing is told.
    if (now == m_said)
        return PagesTold();
    // anew is false because this only updates the operator's line and adds no log entry.
    PagesTold told{now, m_said, false};
    m_said = now;
    return told;
}

void WaitingPagesCount::LaidOutUnread(Id page)
{
    m_laidOutUnread.insert(page);
}

wxString WaitingPagesCount::PaperFound(const wxString& said)
{
    // When no page laid out unread is pending, the line is returned to be said at once.
    if (m_laidOutUnread.empty())
        return said;
    m_paperFound.push_back(said);
    return wxString();
}

std::vector<wxString> WaitingPagesCount::TakePaperFound()
{
    // While any page laid out unread remains, the held lines stay; otherwise they are all returned
    // and the store is left empty.
    if (!m_laidOutUnread.empty())
        return {};
    return std::exchange(m_paperFound, {});
}

namespace {

// The first question comes a moment after the page's end was said (the
// server mostly finishes such a job within a second or two); each later one
// waits twice as long as the one before, up to kLongestAskWait.
constexpr std::chrono::milliseconds kFirstAskWait{1000};
constexpr std::chrono::milliseconds kLongestAskWait{8000};

}  // namespace

void PagesLeftToServer::Follow(const Page& page, Clock::time_point now, unsigned capMs)
{
    // A page whose job id is not positive has nothing to ask about, so it is not followed.
    if (page.job.id <= 0)
        return;
    Followed followed;
    followed.page = page;
    followed.wait = kFirstAskWait;
    followed.nextAsk = now + followed.wait;
    // The cap counts from now, however long the pauses between questions grow.
    followed.cap = now + std::chrono::milliseconds(capMs);
    // The pre-increment makes keys start at 1 and never repeat within this object.
    m_pages[++m_next] = followed;
}

std::vector<std::pair<PagesLeftToServer::Key, JobMade>> PagesLeftToServer::Due(Clock::time_point now)
{
    std::vector<std::pair<Key, JobMade>> due;
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        Followed& followed = it->second;
        // A page with a question under way is not dropped even past its cap; it can leave on a
        // later Due, once Answered has cleared asking.
        if (!followed.asking && now >= followed.cap) {
            it = m_pages.erase(it);
            continue;
        }
        if (!followed.asking && now >= followed.nextAsk) {
            // Setting asking stops the next Due from returning the page again, or from dropping
            // it, until Answered.
            followed.asking = true;
            due.emplace_back(it->first, followed.page.job);
        }
        ++it;
    }
    return due;
}

PagesLeftToServer::Told PagesLeftToServer::Answered(Key key, JobRecordSays says, Clock::time_point now)
{
    Told told;
    const auto found = m_pages.find(key);
    // An unknown key (a page already answered or dropped past its cap) gives an empty Told.
    if (found == m_pages.end())
        return told;
    Followed& followed = found->second;
    told.said = PageLeftToServerEndedText(followed.page.keptAs, followed.page.copy, says);
    // Empty text means the record said Nothing or MayStillPrint, so the page is asked about again.
    // The wait doubles up to kLongestAskWait: 1000, 2000, 4000, 8000, then 8000 ms.
    if (told.said.empty()) {
        followed.asking = false;
        followed.wait = std::min(2 * followed.wait, kLongestAskWait);
        followed.nextAsk = now + followed.wait;
        return told;
    }
    // Cancelled, Aborted and Part all end the page as Kept, that is, not printed.
    told.end = says == JobRecordSays::Printed ? PageEnd::Printed : PageEnd::Kept;
    told.waiting = followed.page.waiting;
    m_pages.erase(found);
    return told;
}

wxString PageLeftToServerEndedText(const wxString& keptAs, bool copy, JobRecordSays says)
{
    // copy chooses whether the page is named by its copy or by its own file.
    const wxString page = copy ? wxString::Format(_("The page whose copy is kept as %s"), keptAs)
                               : wxString::Format(_("The page kept as %s"), keptAs);
    switch (says) {
    case JobRecordSays::Printed:
        return wxString::Format(_("%s was printed after all."), page);
    case JobRecordSays::Cancelled:
        return wxString::Format(_("%s was not printed: its job was cancelled."), page);
    case JobRecordSays::Aborted:
        return wxString::Format(_("%s was not printed: the print server aborted its job."), page);
    case JobRecordSays::Part:
        return wxString::Format(_("%s was not printed: the print server had only part of it."), page);
    // These two tell no end yet; the empty text tells Answered to ask again.
    case JobRecordSays::Nothing:
    case JobRecordSays::MayStillPrint:
        break;
    }
    return wxString();
}

wxString PagesWaitingText(int pages)
{
    // wxPLURAL picks the singular or plural form for the count in the current language.
    return wxString::Format(wxPLURAL("%d page waits for the print server: the booth goes on meanwhile.",
                                     "%d pages wait for the print server: the booth goes on meanwhile.", pages),
                            pages);
}

wxString PagesWaitedText(int printed, int kept, int lost, int mayHavePrinted)
{
    const int pages = printed + kept + lost + mayHavePrinted;
    // For a single page exactly one counter is 1; when it is neither printed nor mayHavePrinted,
    // kept decides between "kept" and "lost".
    if (pages == 1) {
        if (printed == 1)
            return _("The page that waited for the print server went to the printer.");
        if (mayHavePrinted == 1)
            return _("The page that waited for the print server was kept, and may still print.");
        return kept == 1 ? wxString(_("The page that waited for the print server was kept."))
                         : wxString(_("The page that waited for the print server was lost."));
    }
    // When all pages share one end, a single sentence names it.
    if (printed == pages)
        return wxString::Format(_("The %d pages that waited for the print server went to the printer."), pages);
    if (kept == pages)
        return wxString::Format(_("The %d pages that waited for the print server were kept."), pages);
    if (lost == pages)
        return wxString::Format(_("The %d pages that waited for the print server were lost."), pages);
    if (mayHavePrinted == pages)
        return wxString::Format(_("The %d pages that waited for the print server were kept, and may still print."),
                                pages);
    // For mixed ends, parts are built in the order printed, kept, may still print, lost, each with
    // its own plural.
    std::vector<wxString> parts;
    if (printed > 0)
        parts.push_back(wxString::Format(_("%d went to the printer"), printed));
    if (kept > 0)
        parts.push_back(wxString::Format(wxPLURAL("%d was kept", "%d were kept", kept), kept));
    if (mayHavePrinted > 0)
        parts.push_back(wxString::Format(
            wxPLURAL("%d was kept and may still print", "%d were kept and may still print", mayHavePrinted),
            mayHavePrinted));
    if (lost > 0)
        parts.push_back(wxString::Format(wxPLURAL("%d was lost", "%d were lost", lost), lost));
    wxString ends = parts.front();
    // Parts are joined by commas, with " and " before the last: 2 printed, 1 kept and 1 lost give
    // "Of the 4 pages that waited for the print server, 2 went to the printer, 1 was kept and 1
    // was lost."
    for (size_t i = 1; i < parts.size(); ++i)
        ends += (i + 1 == parts.size() ? _(" and ") : wxString(wxS(", "))) + parts[i];
    return wxString::Format(_("Of the %d pages that waited for the print server, %s."), pages, ends);
}
