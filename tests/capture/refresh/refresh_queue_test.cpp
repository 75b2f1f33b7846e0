// The order in which a refresh read in slices reads its parts: passes in the
// refresh's order, asks during a pass, a part read in pieces, the kiosk.
#include <gtest/gtest.h>

#include "capture/refresh_queue.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// "T" for the title, the group's number otherwise; "+" after a part that
// went on from an earlier step; "@id" in hexadecimal when not everything.
std::string Name(const RefreshStep& step)
{
    std::string name;
    if (step.part == kRefreshTitle) {
        name = "T";
    } else {
        for (int g = 0; g < kRefreshGroupCount; ++g)
            if (step.part == RefreshPart(static_cast<RefreshGroup>(g)))
                name = std::to_string(g);
    }
    if (step.resumed)
        name += "+";
    if (step.id != kRefreshAll) {
        char id[16];
        std::snprintf(id, sizeof id, "@%x", step.id);
        name += id;
    }
    return name;
}

const std::string kEverything = "T 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17";

// Reads the queue to its end: `before` runs before the n-th step (from 0)
// and may ask; `pieces` says how many steps the custom functions take.
std::string Drain(RefreshQueue& queue, bool kiosk, const std::function<void(int)>& before = nullptr,
                  int pieces = 1)
{
    std::string order;
    RefreshStep step;
    int piecesLeft = pieces;
    for (int n = 0; n < 500; ++n) {
        if (before)
            before(n);
        if (!queue.Next(kiosk, step))
            return order;
        order += (order.empty() ? "" : " ") + Name(step);
        if (step.part == RefreshPart(kGroupCustomFunctions) && !step.resumed)
            piecesLeft = pieces;
        if (step.part != RefreshPart(kGroupCustomFunctions) || --piecesLeft == 0)
            queue.Done(step);
    }
    return order + " ...";
}

TEST(RefreshQueue, PassesReadEachPartOnceAfterItWasAsked)
{
    struct Row {
        const char* what;
        std::function<void(RefreshQueue&, int)> asks;
        std::string order;
    };
    const Row rows[] = {
        {"everything, in the refresh's order", nullptr, kEverything},
        {"a part not reached yet joins the pass once",
         [](RefreshQueue& q, int n) {
             if (n == 3)
                 q.Ask(kEdsPropID_WhiteBalance, false);
         },
         "T 0 1 2 3 4 5 6 7 8@106 9 10 11 12 13 14 15 16 17 T@106"},
        {"a part already read is read again after the pass",
         [](RefreshQueue& q, int n) {
             if (n == 5)
                 q.Ask(kEdsPropID_AEMode, false);
         },
         "T 0 1 2 3 4@400 5 6 7 8@400 9 10 11@400 12@400 13 14 15 16 17 T@400 2@400 3@400"},
        {"asks of everything after every step cannot hold a pass back",
         [](RefreshQueue& q, int n) {
             if (n > 0 && n < 20)
                 q.Ask(kRefreshAll, false);
         },
         kEverything + " " + kEverything},
        {"the last ask gives the id a group is read with",
         [](RefreshQueue& q, int n) {
             if (n == 1) {
                 q.Ask(kEdsPropID_Tv, false);
                 q.Ask(kEdsPropID_Av, false);
                 q.Ask(kRefreshAll, false);
             }
         },
         kEverything + " T"},
        {"an event's own id after everything",
         [](RefreshQueue& q, int n) {
             if (n == 1)
                 q.Ask(kEdsPropID_Tv, false);
         },
         "T 0 1 2 3@406 4 5 6 7 8 9 10 11 12 13 14 15 16 17 T@406"},
    };
    for (const Row& row : rows) {
        RefreshQueue queue;
        queue.Ask(kRefreshAll, false);
        const auto asks = row.asks;
        const std::string order = Drain(queue, false, asks ? [&](int n) { asks(queue, n); } : std::function<void(int)>());
        EXPECT_EQ(row.order, order) << row.what;
        EXPECT_FALSE(queue.Pending()) << row.what;
    }
}

// The custom functions are read in pieces: the pass stays on them until they
// are done, an ask of everything meanwhile reads them again after the pass,
// and the camera saying that they changed starts them over at once.
TEST(RefreshQueue, APartReadInPiecesGoesOnOrStartsOver)
{
    struct Row {
        const char* what;
        int askAt;
        int id;
        std::string order;
    };
    const Row rows[] = {
        {"left alone", -1, 0, "T 0 0+ 0+ 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"},
        {"everything asked in the middle", 2, kRefreshAll,
         "T 0 0+ 0+ 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 T 0 0+ 0+"},
        {"the custom functions changed in the middle", 2, kEdsPropID_CFn,
         "T 0 0@9 0+@9 0+@9 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 T@9"},
        {"a list changed in the middle", 2, kEdsPropID_DriveMode,
         "T 0 0+ 0+ 1 2 3 4 5 6 7 8 9 10 11 12@401 13 14 15 16 17 T@401"},
    };
    for (const Row& row : rows) {
        RefreshQueue queue;
        queue.Ask(kRefreshAll, false);
        const std::string order = Drain(
            queue, false,
            [&](int n) {
                if (n == row.askAt)
                    queue.Ask(row.id, false);
            },
            3);
        EXPECT_EQ(row.order, order) << row.what;
    }
}

// Under the kiosk only what the booth reads is read; the rest waits until
// the window is seen again, also what was asked before the kiosk came up.
TEST(RefreshQueue, TheKioskHoldsBackWhatTheBoothDoesNotRead)
{
    const std::string booth = "2 3 5 6 12 14 15";
    RefreshQueue queue;
    queue.Ask(kRefreshAll, true);
    EXPECT_EQ(booth, Drain(queue, true));
    EXPECT_EQ(kAllRefreshParts & ~kBoothReadParts, queue.Later());

    // A pass begun in the main window, then covered by the kiosk.
    RefreshQueue covered;
    covered.Ask(kRefreshAll, false);
    RefreshStep step;
    ASSERT_TRUE(covered.Next(false, step));
    covered.Done(step);
    EXPECT_EQ(booth, Drain(covered, true));
    EXPECT_EQ(kAllRefreshParts & ~kBoothReadParts & ~kRefreshTitle, covered.Later());
    covered.AskLater();
    EXPECT_EQ(0u, covered.Later());
    EXPECT_EQ("0 1 4 7 8 9 10 11 13 16 17", Drain(covered, false));

    // What a pass reads now is no longer left for later.
    queue.Ask(kEdsPropID_WhiteBalance, false);
    EXPECT_EQ("T@106 8@106", Drain(queue, false));
    EXPECT_EQ(kAllRefreshParts & ~kBoothReadParts & ~RefreshPart(kGroupWhiteBalance) & ~kRefreshTitle,
              queue.Later());
}

TEST(RefreshQueue, ClearForgetsEverything)
{
    RefreshQueue queue;
    queue.Ask(kRefreshAll, true);
    queue.Ask(kRefreshAll, false);
    RefreshStep step;
    ASSERT_TRUE(queue.Next(false, step));
    queue.Clear();
    EXPECT_FALSE(queue.Pending());
    EXPECT_EQ(0u, queue.Later());
    EXPECT_FALSE(queue.Next(false, step));
    queue.Ask(kRefreshAll, false);
    EXPECT_EQ(kEverything, Drain(queue, false));
}

}  // namespace
