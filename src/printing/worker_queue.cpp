#include "printing/worker_queue.h"

#include <chrono>
#include <optional>

WorkerQueue::WorkerQueue(PrintServerWait wait) : m_wait(wait) {}

WorkerQueue::~WorkerQueue()
{
    FinishOrCancel(0, 2000);
}

void WorkerQueue::Expect()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_expected;
}

void WorkerQueue::Unexpect()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_expected > 0)
            --m_expected;
        else if (m_expectedGivenUp > 0)
            --m_expectedGivenUp;
    }
    m_changed.notify_all();
}

void WorkerQueue::Start(Work work, bool expected)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (expected && m_expected > 0) {
        --m_expected;
    } else if (expected && m_expectedGivenUp > 0) {
        // Its window has gone: a worker started now would run after the
        // program's end began. The page waits on disk, where the next start
        // tells it.
        --m_expectedGivenUp;
        return;
    }
    m_work.push_back(std::move(work));
    if (m_running)
        return;
    // A worker that found the queue empty has ended, or is about to.
    if (m_thread.joinable())
        m_thread.join();
    m_cancelled = false;
    {
        std::lock_guard<std::mutex> deliver(m_deliverMutex);
        m_abandoned = false;
    }
    try {
        m_thread = std::thread(&WorkerQueue::Run, this);
        m_running = true;
    } catch (const std::system_error&) {
        // No thread: the work is told it is cancelled at once, so that it
        // still reports its end.
        Work now = std::move(m_work.back());
        m_work.pop_back();
        const std::atomic<bool> cancelled{true};
        now(cancelled);
    }
}

void WorkerQueue::Run()
{
    const PrintServerAsking asking(m_wait, &m_cancelled);
    for (;;) {
        Work work;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_work.empty()) {
                m_running = false;
                m_changed.notify_all();
                return;
            }
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        // A window's question ends within a window's bound in all, so that
        // the next one, which an operator may wait for, is not held behind it.
        std::optional<PrintServerDeadline> within;
        if (m_wait == PrintServerWait::Window)
            within.emplace(PrintServerDeadline::WindowBoundFromNow());
        work(m_cancelled);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_ended;
        }
        m_changed.notify_all();
    }
}

bool WorkerQueue::WaitIdle(unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return !m_running && m_expected == 0; });
}

bool WorkerQueue::FinishOrCancel(unsigned finishMs, unsigned cancelMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto idle = [this] { return !m_running && m_expected == 0; };
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(finishMs), idle)) {
        m_cancelled = true;
        // Each piece of work gets its own time to end once cancelled, so
        // that pages queued behind one another are each kept.
        for (;;) {
            const unsigned long long ended = m_ended;
            const bool moved = m_changed.wait_for(lock, std::chrono::milliseconds(cancelMs),
                                                  [this, ended] { return !m_running || m_ended != ended; });
            if (!moved || !m_running)
                break;
        }
    }
    // Work still announced (a page another thread is still writing) is
    // given up: when it comes, it is not started.
    m_expectedGivenUp += m_expected;
    m_expected = 0;
    if (!m_running) {
        if (m_thread.joinable())
            m_thread.join();
        return true;
    }
    {
        std::lock_guard<std::mutex> deliver(m_deliverMutex);
        m_abandoned = true;
    }
    // The process is ending; a print still being sent must not take it down.
    m_thread.detach();
    return false;
}

void WorkerQueue::Deliver(const std::function<void()>& deliver)
{
    std::lock_guard<std::mutex> lock(m_deliverMutex);
    if (!m_abandoned)
        deliver();
}
