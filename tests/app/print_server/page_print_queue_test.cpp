// The print worker's queue at the program's end: the work it could not finish
// in time is cancelled, and each piece of it still gets its time to end, so
// that the pages of several guests queued behind a silent server are each
// kept.
#include "app/page_printing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(PagePrintQueueTest, EachPieceOfWorkLeftAtTheEndGetsItsTimeOnceCancelled)
{
    PagePrintQueue queue(PrintServerWait::Worker);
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

}  // namespace
