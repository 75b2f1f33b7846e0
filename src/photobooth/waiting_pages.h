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
// And the pages that may still print, followed until the server's record
// tells their end (PagesLeftToServer).
#pragma once

#include "printing/job_record.h"

#include <wx/string.h>

#include <chrono>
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
    // A page that ended as MayHavePrinted has since ended as `end` (Printed
    // or Kept): counted so where how the pages ended is still to be said.
    void EndKnown(Id page, PageEnd end);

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
    // The pages counted in m_mayHavePrinted.
    std::set<Id> m_mayHavePrintedPages;
    std::set<Id> m_laidOutUnread;
    std::vector<wxString> m_paperFound;
};

// The pages that may still print: each page's job is asked for again, a
// while apart, until the server's record tells how it ended, or until the
// page's cap (from when its end was said) has passed, when it stays "may
// still print". Window-free; GUI thread.
class PagesLeftToServer {
public:
    using Clock = std::chrono::steady_clock;
    using Key = std::uint64_t;

    struct Page {
        JobMade job;
        // Where its end said it is kept: its file, or its copy (`copy`).
        wxString keptAs;
        bool copy = false;
        // Among the pages that waited (WaitingPagesCount), 0 for none.
        WaitingPagesCount::Id waiting = 0;
    };

    // What the record of a page's job came to.
    struct Told {
        // The line to say, once; empty while the page may still print.
        wxString said;
        // Printed, or Kept (not printed), where `said` is not empty.
        PageEnd end = PageEnd::Kept;
        WaitingPagesCount::Id waiting = 0;
    };

    // Follows `page` from `now`, its first question a moment later, until
    // `capMs` have passed. A page without a job is not followed.
    void Follow(const Page& page, Clock::time_point now, unsigned capMs);
    // The pages whose job's record is to be asked now, each once until its
    // Answered; a page past its cap with no question under way leaves.
    std::vector<std::pair<Key, JobMade>> Due(Clock::time_point now);
    // The record of `key`'s job said `says`: what to say of the page, once;
    // while it may still print, asked again later, within its cap.
    Told Answered(Key key, JobRecordSays says, Clock::time_point now);
    // Pages still followed.
    int Following() const { return static_cast<int>(m_pages.size()); }

private:
    struct Followed {
        Page page;
        Clock::time_point nextAsk;
        Clock::time_point cap;
        std::chrono::milliseconds wait{0};
        bool asking = false;
    };
    std::map<Key, Followed> m_pages;
    Key m_next = 0;
};

// What is said once the record of the job of a page that may still print
// has told its end (`says`: Printed, Cancelled, Aborted or Part), the page
// named as its end named it: by its file `keptAs`, or its copy; empty for
// any other.
wxString PageLeftToServerEndedText(const wxString& keptAs, bool copy, JobRecordSays says);

// "3 pages wait for the print server: the booth goes on meanwhile."
wxString PagesWaitingText(int pages);
// How the pages that waited for the print server ended.
wxString PagesWaitedText(int printed, int kept, int lost = 0, int mayHavePrinted = 0);
