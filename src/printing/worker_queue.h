// Work done one piece after another on a worker thread of the queue's own,
// each piece cancellable and waited for: the print worker's pages, the
// booth's page writer, a window's questions to the print server.
#pragma once

#include "printing/print_server.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// GUI thread, but for Start and Deliver.
class WorkerQueue {
public:
    // Runs on the worker; `cancelled` turns true when the queue is cancelled.
    using Work = std::function<void(const std::atomic<bool>& cancelled)>;

    // The worker's questions to the print server wait as `wait` says and end
    // when the queue is cancelled.
    explicit WorkerQueue(PrintServerWait wait);
    ~WorkerQueue();

    // Queues `work` behind what is queued already; `expected`: the work
    // Expect announced. Any thread but this queue's worker.
    void Start(Work work, bool expected = false);
    // Announces work that another thread is to Start (a page still being
    // written): until it does, or Unexpect, the queue is not idle. GUI
    // thread.
    void Expect();
    void Unexpect();
    // True once nothing is queued, running or expected, within `timeoutMs`.
    bool WaitIdle(unsigned timeoutMs);
    // Lets queued work finish for up to `finishMs`, then cancels what is left
    // and waits up to `cancelMs` more for each piece of it to end (the pages
    // of several guests queued behind a silent server are each kept); true
    // when all has ended. Work that has not ended by then delivers nothing
    // any more; work announced and not started by then never starts.
    bool FinishOrCancel(unsigned finishMs, unsigned cancelMs);
    // Runs `deliver` (which queues a result for the GUI thread) unless the
    // queue has given up waiting for the work: a result then reaches no one.
    // Worker thread.
    void Deliver(const std::function<void()>& deliver);

private:
    void Run();

    const PrintServerWait m_wait;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Work> m_work;
    bool m_running = false;
    // Work announced (Expect) and not started yet.
    unsigned m_expected = 0;
    // Work announced and given up by FinishOrCancel: dropped when it comes.
    unsigned m_expectedGivenUp = 0;
    // Pieces of work ended so far.
    unsigned long long m_ended = 0;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_deliverMutex;
    bool m_abandoned = false;
};

