#include "app/print_server.h"

#include <cups/cups.h>
#include <wx/intl.h>
#include <wx/thread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often a connection's wait asks whether the asker still waits.
constexpr double kConnectionPollSeconds = 0.1;
// How often the asker looks at `cancelled` while it waits.
constexpr std::chrono::milliseconds kCancelPoll(50);

std::atomic<unsigned> g_windowMs{PrintServerWaits().windowMs};
std::atomic<unsigned> g_workerMs{PrintServerWaits().workerMs};

// Said since the server last answered a question in time: the silence, and
// a page it cost.
std::atomic<bool> g_silenceSaid{false};
std::atomic<bool> g_pageLossSaid{false};

// -1: by thread; else a PrintServerWait.
thread_local int t_waitFor = -1;
thread_local const std::atomic<bool>* t_cancelled = nullptr;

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

struct PrintServerExchange::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    Clock::time_point lastAnswer = Clock::now();
    std::atomic<bool> givenUp{false};
    unsigned connectMs = 0;
};

namespace {

// A connection's wait goes on only while someone waits for its answer.
int KeepWaiting(http_t* /*http*/, void* data)
{
    return static_cast<PrintServerExchange::State*>(data)->givenUp ? 0 : 1;
}

}  // namespace

PrintServerWaits CurrentPrintServerWaits()
{
    PrintServerWaits waits;
    waits.windowMs = g_windowMs;
    waits.workerMs = g_workerMs;
    return waits;
}

void SetPrintServerWaits(const PrintServerWaits& waits)
{
    g_windowMs = waits.windowMs;
    g_workerMs = waits.workerMs;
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

PrintServerExchange::PrintServerExchange(std::shared_ptr<State> state) : m_state(std::move(state)) {}

PrintServerExchange::~PrintServerExchange()
{
    for (http_t* http : m_connections)
        httpClose(http);
}

http_t* PrintServerExchange::Connect()
{
    if (GivenUp())
        return nullptr;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                static_cast<int>(m_state->connectMs), nullptr);
    if (!http)
        return nullptr;
    httpSetTimeout(http, kConnectionPollSeconds, &KeepWaiting, m_state.get());
    m_connections.push_back(http);
    return http;
}

bool PrintServerExchange::GivenUp() const
{
    return m_state->givenUp;
}

void PrintServerExchange::Answered()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->lastAnswer = Clock::now();
    m_state->changed.notify_all();
}

bool AskPrintServer(PrintServerWait wait, std::function<void(PrintServerExchange&)> exchange,
                    const std::atomic<bool>* cancelled)
{
    if (!cancelled)
        cancelled = t_cancelled;
    const auto bound = std::chrono::milliseconds(PrintServerWaitMs(wait));
    auto state = std::make_shared<PrintServerExchange::State>();
    state->connectMs = PrintServerWaitMs(wait);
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
                state->changed.notify_all();
            }
            Count(-1);
        }).detach();
    } catch (const std::system_error&) {
        Count(-1);
        return false;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    while (!state->done) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point deadline = state->lastAnswer + bound;
        if ((cancelled && *cancelled) || now >= deadline)
            break;
        state->changed.wait_until(lock, cancelled ? std::min(deadline, now + kCancelPoll) : deadline);
    }
    if (state->done) {
        g_silenceSaid = false;
        g_pageLossSaid = false;
        return true;
    }
    state->givenUp = true;
    return false;
}

bool FirstToSayPrintServerSilent()
{
    return !g_silenceSaid.exchange(true);
}

bool FirstPageLostToPrintServerSilence()
{
    return !g_pageLossSaid.exchange(true);
}

wxString PrintServerSilentText(PrintServerWait wait)
{
    return wxString::Format(_("The print server did not answer within %u s"),
                            (PrintServerWaitMs(wait) + 999) / 1000);
}

bool WaitForPrintServerExchanges(unsigned timeoutMs)
{
    Running& running = TheRunning();
    std::unique_lock<std::mutex> lock(running.mutex);
    return running.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&running] { return running.count == 0; });
}
