// The booth's pages that wait for the print server past the processing
// screen's time, told to the operator, window-free: once as the first of them
// is left to go on in the background (how many pages then wait for the
// server), and once more when every page that waited with it has ended (how
// many went to the printer and how many were kept). A server that answers in
// time says nothing here.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>

// What to tell of the pages that wait: `said`, in place of what was said
// before of the same wait (`replaces`, empty the first time); `anew` when it
// is news for the operator's log too (a wait's start and its end), else only
// the count brought up to date. Nothing to tell when `said` is empty.
struct PagesTold {
    wxString said;
    wxString replaces;
    bool anew = false;
};

// One per main window. GUI thread.
class WaitingPages {
public:
    using Id = std::uint64_t;

    // A page that goes to the print server is on the print worker.
    void Queued(Id page);
    // The processing screen stopped waiting for the page while it is still
    // on the worker: how many pages wait (every page then on the worker),
    // new the first time since the last wait ended, else in place of what
    // was said; nothing for a page not on the worker.
    PagesTold LeftWaiting(Id page);
    // The page has ended: `printed`, it went to the printer, else it was
    // kept. How the pages that waited ended, once the last of them has;
    // nothing otherwise. Every page on the worker while pages wait, those
    // queued meanwhile too, waited.
    PagesTold Ended(Id page, bool printed);
    // Pages told waiting, not yet ended.
    int Waiting() const;

private:
    // The pages on the worker, each true once it waits with the others told.
    std::map<Id, bool> m_onWorker;
    // What was last said of the wait under way; empty while none is.
    wxString m_said;
    int m_printed = 0;
    int m_kept = 0;
};

// "3 pages wait for the print server: the booth goes on meanwhile."
wxString PagesWaitingText(int pages);
// How the pages that waited for the print server ended.
wxString PagesWaitedText(int printed, int kept);
