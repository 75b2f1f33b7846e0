// How long the booth's processing screen waits for the print server,
// window-free. Each part of a guest's page that waits on the server (the
// printer's paper read before the page is laid out, the page's way to the
// printer on the print worker) holds the processing screen, and with it the
// next guest's start, until the part ends or its time is up, whichever comes
// first: one bound after the minimum processing time. A part still under way
// then goes on in the background, and its end lets nothing go a second time.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct JobPrinter;

// One per main window. GUI thread.
class ProcessingWaits {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    // A part that holds the screen until `until` at the latest. `letGo` runs
    // once: at the part's End (false), or once its time is up (true).
    Id Hold(Clock::time_point until, std::function<void(bool timeUp)> letGo);
    // The part has ended: its letGo(false); false, and nothing runs, when its
    // time was up already (or the id is unknown).
    bool End(Id id);
    // Lets go of every part whose time is up at `now`, the earliest first;
    // then hands a page whose cap is over while it waits for a second read of
    // the paper the answer of its first (WaitForPaper).
    void Expire(Clock::time_point now);
    // The part still holds the screen.
    bool Holding(Id id) const;

    // What a read of the printer's paper came to.
    struct PaperAnswer {
        // Why the paper is still unknown, as the server's part of a
        // sentence; empty once it is known.
        wxString unread;
        // What the read learnt of the printer, for the pages that waited for
        // it (PrinterPaperRead::printer); may be null.
        std::shared_ptr<const JobPrinter> printer;
    };
    // The printer's paper is read once for every page that waits for it:
    // `waiting` (a hold) holds the screen for the read under way, and `read`
    // gets the read's answer when it comes, whether the hold's time was up
    // before or not (a page whose guest was let go waits on for it in the
    // background). `capEnd` is the end of the page's own cap on its wait: a
    // page that joined a read already under way, which then ends without the
    // paper, asks again until then. True when no read was under way: the
    // caller asks, and hands the answer to PaperRead.
    bool WaitForPaper(Id waiting, Clock::time_point capEnd, std::function<void(const PaperAnswer&)> read);
    // The paper's read has answered at `now`: ends every hold still waiting
    // for it (letGo(false)), then hands `answer` to each page that waited for
    // it, in the order they began to wait. A read that ended without the
    // paper is not the last word for a page that joined it once it was under
    // way (a server that answers again meanwhile is not asked by it): such
    // pages, within their caps, wait on for one new read, whose answer they
    // take, or the one they had at their cap (Expire), and their holds stay.
    // True when pages wait for that new read: the caller asks, and hands its
    // answer here.
    bool PaperRead(const PaperAnswer& answer, Clock::time_point now);
    // The pages waiting for the read under way, their guests let go or not.
    size_t PagesAwaitingPaper() const { return m_paperWaiting.size(); }

private:
    struct Part {
        Clock::time_point until;
        std::function<void(bool timeUp)> letGo;
    };
    Id m_next = 1;
    std::map<Id, Part> m_parts;
    bool m_paperAsked = false;
    struct PaperWait {
        Id hold;
        Clock::time_point capEnd;
        // A read was under way when the page began to wait: it was not asked
        // for the page.
        bool joinedLate = false;
        // What the read the page joined came to (the paper unread): the page
        // takes it at its cap should the new read not have answered by then.
        std::shared_ptr<const PaperAnswer> earlier;
        std::function<void(const PaperAnswer&)> read;
    };
    // Hands `answer` to `pages`, their holds ended first.
    void Answer(const std::vector<PaperWait>& pages, const PaperAnswer& answer);
    std::vector<PaperWait> m_paperWaiting;
};

// When the processing screen stops waiting for the print server: `bound`
// after the minimum processing time of `minSeconds` that began at `started`
// (whole seconds of the clock) is over, which is once the clock has passed
// its last whole second, as the page's composition counts it; given as a
// point of `steadyNow`, seen at `wallNowMs` (milliseconds since the epoch).
// Already past when that time lies behind.
ProcessingWaits::Clock::time_point ProcessingTimeUp(std::time_t started, int minSeconds,
                                                    std::chrono::milliseconds bound,
                                                    ProcessingWaits::Clock::time_point steadyNow, long long wallNowMs);
