// The booth's pages that wait for the print server past the processing
// screen's time, told to the operator, window-free: once as the first of them
// is left to go on in the background (how many pages then wait for the
// server), the count brought up to date on the operator's line as it changes,
// and once more when every page that waited with it has ended (how many went
// to the printer, how many were kept and how many were lost). A page waits
// for the server from when it waits for a read of the printer's paper, or
// from when it is on the print worker. A server that answers in time says
// nothing here. And what a read of the printer's paper found, said only
// after the pages laid out before it on the paper there was, which are kept.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// What to tell of the pages that wait: `said`, in place of what was said
// before of the same wait (`replaces`, empty the first time); `anew` when it
// is news for the operator's log too (a wait's start and its end), else only
// the count brought up to date. Nothing to tell when `said` and `replaces`
// are empty; `said` alone empty takes `replaces` down.
struct PagesTold {
    wxString said;
    wxString replaces;
    bool anew = false;
};

// How a page that went to the print server ended.
enum class PageEnd {
    Printed,  // the server took it
    Kept,     // not printed, on disk (a copy, or in the rescue folder)
    // On disk as a kept page is, its whole document with the print server,
    // whose word on it did not come: it may still print.
    MayHavePrinted,
    Lost,     // not printed, and on disk nowhere (or never made)
    // No longer for the printer (the guest cancelled it, the output no
    // longer prints): it leaves the count and is not told with the rest.
    Withdrawn,
};

// One per main window. GUI thread.
class WaitingPagesCount {
public:
    using Id = std::uint64_t;

    // A page is on its way to the print server: it waits for its paper's
    // read, or is on the print worker. While pages wait it waits with them,
    // and the count says so; nothing for a page already on its way.
    PagesTold Queued(Id page);
    // The processing screen stopped waiting for the page while it is still
    // on its way: how many pages wait (every page then on its way), new the
    // first time since the last wait ended, else in place of what was said
    // when the count changed; nothing for a page not on its way.
    PagesTold LeftWaiting(Id page);
    // The page has ended as `end` says. How the pages that waited ended, once
    // the last of them has; the count brought up to date while others wait;
    // nothing otherwise. Every page on its way while pages wait, those queued
    // meanwhile too, waited.
    PagesTold Ended(Id page, PageEnd end);
    // Pages told waiting, not yet ended.
    int Waiting() const;

    // The page was laid out on the paper there was while the printer's own
    // could not be read: it is kept, not sent.
    void LaidOutUnread(Id page);
    // What a read of the printer's paper found (`said`): returned to be said
    // now, or empty while pages laid out unread before it are still to be
    // told (Ended), so that what became of them comes first.
    wxString PaperFound(const wxString& said);
    // What PaperFound held, to be said now that the pages laid out unread
    // have ended; empty while one has not.
    std::vector<wxString> TakePaperFound();

private:
    // A count to say in place of the last while a wait is under way; nothing
    // when it is what was said.
    PagesTold Recount();

    // The pages on their way, each true once it waits with the others told.
    std::map<Id, bool> m_onWorker;
    // What was last said of the wait under way; empty while none is.
    wxString m_said;
    int m_printed = 0;
    int m_kept = 0;
    int m_lost = 0;
    int m_mayHavePrinted = 0;
    std::set<Id> m_laidOutUnread;
    std::vector<wxString> m_paperFound;
};

// "3 pages wait for the print server: the booth goes on meanwhile."
wxString PagesWaitingText(int pages);
// How the pages that waited for the print server ended.
wxString PagesWaitedText(int printed, int kept, int lost = 0, int mayHavePrinted = 0);
