#include "printing/print_server.h"

#include "printing/print_exchange.h"

#include <wx/intl.h>
#include <wx/thread.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often the asker looks at `cancelled` while it waits.
constexpr std::chrono::milliseconds kCancelPoll(50);
// How often it looks at how much of a request the server has taken.
constexpr std::chrono::milliseconds kUploadLook(250);
// A server that goes on sending a reply without ever finishing it would hold
// its asker for good: an exchange ends within its cap in all
// (PrintServerWaits::capMs), however its reply is cut. The GUI thread, which
// answers no event while it waits, also gives one step of it (from its start
// or its last Answered) no more than this many bounds.
constexpr unsigned kGuiThreadStepBounds = 5;


std::atomic<unsigned> g_windowMs{PrintServerWaits().windowMs};
std::atomic<unsigned> g_workerMs{PrintServerWaits().workerMs};
std::atomic<unsigned> g_capMs{PrintServerWaits().capMs};

// Said since the server last answered a question in time.
std::atomic<bool> g_silenceSaid{false};

// -1: by thread; else a PrintServerWait.
thread_local int t_waitFor = -1;
thread_local const std::atomic<bool>* t_cancelled = nullptr;
// This thread's PrintServerDeadline: none by default; and the time it gave
// the whole question, to say when a reply did not finish within it.
thread_local Clock::time_point t_deadline = Clock::time_point::max();
thread_local unsigned t_deadlineGivenMs = 0;
// The server sent a byte of an answer to an exchange of that question.
thread_local bool t_questionHeard = false;
// What ended this thread's last question.
thread_local PrintServerUnanswered t_lastUnanswered;

// The exchanges under way, those left alone included. Never freed: one left
// alone may end while the process ends.
struct Running {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

Running& TheRunning()
{
    static Running* running = new Running;
    return *running;
}

void Count(int change)
{
    Running& running = TheRunning();
    std::lock_guard<std::mutex> lock(running.mutex);
    running.count += change;
    running.changed.notify_all();
}

}  // namespace

PrintServerWaits CurrentPrintServerWaits()
{
    PrintServerWaits waits;
    waits.windowMs = g_windowMs;
    waits.workerMs = g_workerMs;
    waits.capMs = g_capMs;
    return waits;
}

void SetPrintServerWaits(const PrintServerWaits& waits)
{
    g_windowMs = waits.windowMs;
    g_workerMs = waits.workerMs;
    g_capMs = waits.capMs;
}

unsigned PrintServerWaitMs(PrintServerWait wait)
{
    return wait == PrintServerWait::Window ? g_windowMs : g_workerMs;
}

PrintServerWait DefaultPrintServerWait()
{
    if (t_waitFor >= 0)
        return static_cast<PrintServerWait>(t_waitFor);
    return wxThread::IsMain() ? PrintServerWait::Window : PrintServerWait::Worker;
}

PrintServerAsking::PrintServerAsking(PrintServerWait wait, const std::atomic<bool>* cancelled)
    : m_waitBefore(t_waitFor), m_cancelledBefore(t_cancelled)
{
    t_waitFor = static_cast<int>(wait);
    t_cancelled = cancelled;
}

PrintServerAsking::~PrintServerAsking()
{
    t_waitFor = m_waitBefore;
    t_cancelled = m_cancelledBefore;
}

PrintServerDeadline::PrintServerDeadline(std::chrono::steady_clock::time_point until)
    : m_before(t_deadline), m_givenBefore(t_deadlineGivenMs), m_heardBefore(t_questionHeard)
{
    if (until < t_deadline) {
        // A question of its own: what this thread asked before it (another
        // question it waited behind) is not what ends it.
        t_deadline = until;
        t_deadlineGivenMs = PrintServerWaitMs(PrintServerWait::Window);
        t_questionHeard = false;
        t_lastUnanswered = PrintServerUnanswered();
    }
}

PrintServerDeadline::~PrintServerDeadline()
{
    t_deadline = m_before;
    t_deadlineGivenMs = m_givenBefore;
    // What an inner question heard, the outer one heard too.
    t_questionHeard = m_heardBefore || t_questionHeard;
}

std::chrono::steady_clock::time_point PrintServerDeadline::WindowBoundFromNow()
{
    return Clock::now() + std::chrono::milliseconds(PrintServerWaitMs(PrintServerWait::Window));
}

bool AskPrintServer(PrintServerWait wait, std::function<void(PrintServerExchange&)> exchange,
                    const std::atomic<bool>* cancelled)
{
    if (!cancelled)
        cancelled = t_cancelled;
    const auto bound = std::chrono::milliseconds(PrintServerWaitMs(wait));
    // Past its asker's deadline, a question is not asked: the question it
    // is part of did not finish in its time (or the server said nothing to
    // it), unless an exchange of it was left unanswered, which says what
    // happened.
    const Clock::time_point deadlineOfAll = t_deadline;
    if (Clock::now() >= deadlineOfAll) {
        if (t_lastUnanswered.why == PrintServerGiveUp::None)
            t_lastUnanswered = {t_questionHeard ? PrintServerGiveUp::Unfinished : PrintServerGiveUp::Silence,
                                t_deadlineGivenMs};
        return false;
    }
    auto state = std::make_shared<PrintServerExchange::State>();
    state->boundMs = PrintServerWaitMs(wait);
    const unsigned capMs = g_capMs;
    const Clock::time_point capAt = Clock::now() + std::chrono::milliseconds(capMs);
    Count(+1);
    try {
        std::thread([state, work = std::move(exchange)]() mutable {
            {
                PrintServerExchange asked(state);
                work(asked);
                // What it holds goes here, on its own thread, whoever waits.
                work = nullptr;
            }
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->done = true;
                state->Wake();
            }
            Count(-1);
        }).detach();
    } catch (const std::system_error&) {
        Count(-1);
        t_lastUnanswered = {PrintServerGiveUp::Silence, PrintServerWaitMs(wait)};
        return false;
    }
    // The GUI thread's step; elsewhere only the cap.
    const auto stepMost = wxThread::IsMain() ? kGuiThreadStepBounds * bound : std::chrono::milliseconds(capMs);
    PrintServerUnanswered unanswered;
    // Where the exchange's time (a step's, the cap, or the whole question's)
    // ran out before the server fell silent: that time, said with what the
    // server was doing then; 0 otherwise.
    unsigned givenMs = 0;
    std::unique_lock<std::mutex> lock(state->mutex);
    // When the asker last looked at what the server did: its reports, the
    // relays, what each socket still holds.
    Clock::time_point lookedAt = Clock::now();
    // Waits up to `ms` for a report of the server's, then takes every sign
    // of it that came meanwhile.
    const auto look = [&](long long ms, bool now) {
        state->Look(lock, ms, now);
        lookedAt = Clock::now();
    };
    while (!state->done) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point deadline =
            std::min({state->lastAnswer + bound, state->stepStart + stepMost, capAt, deadlineOfAll});
        if (cancelled && *cancelled) {
            unanswered.why = PrintServerGiveUp::Cancelled;
            break;
        }
        // An asker that wakes late (a busy machine) takes what the server did
        // meanwhile before it decides that it did nothing.
        if (now >= deadline && lookedAt < deadline && state->watch >= 0) {
            look(0, true);
            continue;
        }
        if (now >= deadline) {
            // Said by what ended it first, however late the asker woke. A
            // bound without a byte is a silence, whatever the step's time.
            // The whole question's time: said with the time it was given, as
            // a reply that did not finish once the server sent a byte of an
            // answer to the question, else as a silence. The step's time:
            // a reply still coming, or a request taken and never answered.
            // The cap: the server went on, taking the request or sending its
            // reply, and the exchange did not finish within it.
            const Clock::time_point silentAt = state->lastAnswer + bound;
            const Clock::time_point stepAt = state->stepStart + stepMost;
            const unsigned stepMs =
                static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(stepMost).count());
            const bool silentFirst = silentAt <= deadlineOfAll && silentAt <= stepAt && silentAt <= capAt;
            // A server whose answer waits untaken has not fallen silent: its
            // answer did not finish in the time the step has had.
            if (silentFirst && state->AnswerUntaken()) {
                unanswered = {PrintServerGiveUp::Unfinished,
                              static_cast<unsigned>(
                                  std::chrono::duration_cast<std::chrono::milliseconds>(now - state->stepStart).count())};
            } else if (silentFirst) {
                unanswered = {PrintServerGiveUp::Silence, PrintServerWaitMs(wait)};
            } else if (capAt < deadlineOfAll && capAt <= stepAt) {
                givenMs = capMs;
                unanswered = {PrintServerGiveUp::Unfinished, capMs};
            } else if (deadlineOfAll <= stepAt) {
                givenMs = t_deadlineGivenMs;
                unanswered = {state->heard || t_questionHeard ? PrintServerGiveUp::Unfinished
                                                              : PrintServerGiveUp::Silence,
                              t_deadlineGivenMs};
            } else {
                givenMs = stepMs;
                unanswered = state->heard ? PrintServerUnanswered{PrintServerGiveUp::Unfinished, stepMs}
                                          : PrintServerUnanswered{PrintServerGiveUp::Silence, PrintServerWaitMs(wait)};
            }
            break;
        }
        // Also while no connection is watched yet: one made meanwhile is
        // looked at within kUploadLook, whether or not its first report
        // woke the wait.
        const Clock::time_point until = std::min(cancelled ? std::min(deadline, now + kCancelPoll) : deadline,
                                                 now + kUploadLook);
        if (state->watch < 0) {
            state->changed.wait_until(lock, until);
            continue;
        }
        look(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1, false);
    }
    if (state->heard)
        t_questionHeard = true;
    if (state->done) {
        g_silenceSaid = false;
        t_lastUnanswered = PrintServerUnanswered();
        return true;
    }
    state->GiveUp();
    // A request the server was still taking, its last sign, when the time ran
    // out: no answer was due yet, and none was silent.
    if (givenMs != 0 && state->takingLast && !state->requestTaken)
        unanswered = {PrintServerGiveUp::Taking, givenMs};
    t_lastUnanswered = unanswered;
    return false;
}

wxString PrintServerFailureText(const PrintServerFailure& failure)
{
    switch (failure.fault) {
    case PrintServerFault::None:
        break;
    case PrintServerFault::NotReached:
        return _("the print server could not be reached");
    case PrintServerFault::Closed:
        return _("the print server closed the connection");
    case PrintServerFault::NotRead:
        return _("the print server's answer could not be read");
    case PrintServerFault::Said: {
        // Its words end in a full stop or none; the sentence they go into
        // has its own.
        std::string said = failure.said;
        while (!said.empty() && (said.back() == '.' || std::isspace(static_cast<unsigned char>(said.back()))))
            said.pop_back();
        if (said.empty())
            return _("the print server's answer could not be read");
        return wxString::Format(_("the print server said \"%s\""), wxString::FromUTF8(said));
    }
    }
    return wxString();
}

wxString PrintServerFailureSentence(const PrintServerFailure& failure)
{
    wxString text = PrintServerFailureText(failure);
    if (!text.empty())
        text[0] = wxToupper(text[0]);
    return text;
}

wxString PrintServerNotToldText(bool answered, const PrintServerFailure& failure, PrintServerWait wait)
{
    return answered ? PrintServerFailureSentence(failure) : PrintServerSilentText(wait);
}

bool FirstToSayPrintServerSilent()
{
    return !g_silenceSaid.exchange(true);
}

PrintServerUnanswered LastPrintServerUnanswered()
{
    return t_lastUnanswered;
}

wxString PrintServerSilentText(PrintServerWait wait)
{
    return PrintServerUnansweredText(t_lastUnanswered, wait);
}

wxString PrintServerUnansweredText(const PrintServerUnanswered& unanswered, PrintServerWait wait)
{
    switch (unanswered.why) {
    case PrintServerGiveUp::Silence:
        return PrintServerSilentTextAfter(unanswered.ms);
    case PrintServerGiveUp::Unfinished:
        return wxString::Format(_("The print server's answer did not finish within %u s"),
                                (unanswered.ms + 999) / 1000);
    case PrintServerGiveUp::Taking:
        return wxString::Format(_("The print server was still taking the request after %u s"),
                                (unanswered.ms + 999) / 1000);
    case PrintServerGiveUp::Cancelled:
        // The program (or the window that asked) ended the wait, not the
        // server's silence.
        return _("The program ended before the print server answered");
    case PrintServerGiveUp::None:
        break;
    }
    return PrintServerSilentTextAfter(PrintServerWaitMs(wait));
}

wxString PrintServerSilentTextAfter(unsigned ms)
{
    return wxString::Format(_("The print server did not answer within %u s"), (ms + 999) / 1000);
}

bool WaitForPrintServerExchanges(unsigned timeoutMs)
{
    Running& running = TheRunning();
    std::unique_lock<std::mutex> lock(running.mutex);
    return running.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&running] { return running.count == 0; });
}
