#include "photobooth/waiting_pages.h"

#include <wx/intl.h>

#include <algorithm>

void WaitingPages::Queued(Id page)
{
    m_onWorker[page] = !m_said.empty();
}

PagesTold WaitingPages::LeftWaiting(Id page)
{
    if (m_onWorker.count(page) == 0)
        return PagesTold();
    for (auto& onWorker : m_onWorker)
        onWorker.second = true;
    PagesTold told{PagesWaitingText(static_cast<int>(m_onWorker.size())), m_said, m_said.empty()};
    m_said = told.said;
    return told;
}

PagesTold WaitingPages::Ended(Id page, bool printed)
{
    const auto found = m_onWorker.find(page);
    if (found == m_onWorker.end())
        return PagesTold();
    const bool waited = found->second;
    m_onWorker.erase(found);
    if (!waited)
        return PagesTold();
    ++(printed ? m_printed : m_kept);
    if (Waiting() > 0)
        return PagesTold();
    PagesTold told{PagesWaitedText(m_printed, m_kept), m_said, true};
    m_said.clear();
    m_printed = m_kept = 0;
    return told;
}

int WaitingPages::Waiting() const
{
    return static_cast<int>(
        std::count_if(m_onWorker.begin(), m_onWorker.end(), [](const auto& onWorker) { return onWorker.second; }));
}

wxString PagesWaitingText(int pages)
{
    return wxString::Format(wxPLURAL("%d page waits for the print server: the booth goes on meanwhile.",
                                     "%d pages wait for the print server: the booth goes on meanwhile.", pages),
                            pages);
}

wxString PagesWaitedText(int printed, int kept)
{
    const int pages = printed + kept;
    if (pages == 1)
        return printed == 1 ? wxString(_("The page that waited for the print server went to the printer."))
                            : wxString(_("The page that waited for the print server was kept."));
    if (kept == 0)
        return wxString::Format(_("The %d pages that waited for the print server went to the printer."), pages);
    if (printed == 0)
        return wxString::Format(_("The %d pages that waited for the print server were kept."), pages);
    return wxString::Format(_("Of the %d pages that waited for the print server, %d went to the printer and %s."),
                            pages, printed,
                            wxString::Format(wxPLURAL("%d was kept", "%d were kept", kept), kept));
}
