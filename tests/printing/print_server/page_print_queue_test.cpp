// The print worker's queue: at the program's end the work it could not
// finish in time is cancelled, and each piece of it still gets its time to
// end, so that the pages of several guests queued behind a silent server are
// each kept; work another thread is still preparing counts as queued.
#include "printing/page_printing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(WorkerQueueTest, EachPieceOfWorkLeftAtTheEndGetsItsTimeOnceCancelled)
{
    WorkerQueue queue(PrintServerWait::Worker);
    // The first piece waits for a server that never answers, until it is
    // cancelled; then each piece takes a while to keep its page, together
    // longer than one piece's time to end.
    constexpr int kPieces = 6;
    static constexpr auto kKeeping = std::chrono::milliseconds(200);
    constexpr unsigned kCancelMs = 1000;
    std::atomic<int> kept{0};
    std::atomic<int> sawCancel{0};
    for (int piece = 0; piece < kPieces; ++piece)
        queue.Start([&kept, &sawCancel, piece](const std::atomic<bool>& cancelled) {
            while (piece == 0 && !cancelled)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sawCancel += cancelled ? 1 : 0;
            std::this_thread::sleep_for(kKeeping);
            ++kept;
        });

    EXPECT_TRUE(queue.FinishOrCancel(100, kCancelMs));
    EXPECT_EQ(kept.load(), kPieces);
    EXPECT_EQ(sawCancel.load(), kPieces);
    EXPECT_TRUE(queue.WaitIdle(0));
}

// A page still being written elsewhere (announced with Expect) keeps the
// queue from being idle until it is started there, or given up; whoever
// waits for the print worker waits for it too.
TEST(WorkerQueueTest, WorkAnnouncedKeepsTheQueueBusyUntilItIsStarted)
{
    WorkerQueue queue(PrintServerWait::Worker);
    std::atomic<int> ran{0};
    queue.Expect();
    EXPECT_FALSE(queue.WaitIdle(0));
    std::thread writer([&queue, &ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        queue.Start([&ran](const std::atomic<bool>&) { ++ran; }, true);
    });
    EXPECT_TRUE(queue.WaitIdle(60000));
    EXPECT_EQ(ran.load(), 1);
    writer.join();

    queue.Expect();
    EXPECT_FALSE(queue.WaitIdle(0));
    queue.Unexpect();
    EXPECT_TRUE(queue.WaitIdle(0));
}

// At the program's end a page still being written elsewhere past the
// queue's time is given up: when it comes at last it starts no worker (its
// window has gone), and it leaves the queue idle. The next page announced is
// the queue's as before.
TEST(WorkerQueueTest, WorkAnnouncedAndGivenUpAtTheEndNeverStarts)
{
    WorkerQueue queue(PrintServerWait::Worker);
    std::atomic<int> ran{0};
    const auto work = [&ran](const std::atomic<bool>&) { ++ran; };
    queue.Expect();
    EXPECT_TRUE(queue.FinishOrCancel(50, 50));
    std::thread writer([&queue, &work] { queue.Start(work, true); });
    writer.join();
    EXPECT_TRUE(queue.WaitIdle(0));
    EXPECT_EQ(ran.load(), 0);

    // Given up, then told that it goes nowhere: the same.
    queue.Expect();
    EXPECT_TRUE(queue.FinishOrCancel(0, 50));
    queue.Unexpect();
    queue.Expect();
    queue.Start(work, true);
    EXPECT_TRUE(queue.WaitIdle(60000));
    EXPECT_EQ(ran.load(), 1);
}

}  // namespace
