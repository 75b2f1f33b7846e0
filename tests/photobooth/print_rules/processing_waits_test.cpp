// How long the processing screen waits for the print server, without a
// display: each part that holds it is let go exactly once, by its end or by
// its time, whichever comes first; the printer's paper is read once for every
// page waiting for it; the time counts one bound from the end of the minimum
// processing time.
#include "photobooth/processing_waits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = ProcessingWaits::Clock;
using std::chrono::milliseconds;

TEST(ProcessingWaitsTest, EachPartIsLetGoOnceByItsEndOrItsTime)
{
    // What happens to one part held until 1 s, in order: "end" (the part
    // ends), or a number (the tick at that many ms looks at the times).
    struct Row {
        const char* what;
        std::vector<std::string> steps;
        // How its letGo ran: "end", "time", in order.
        std::vector<std::string> letGo;
        bool stillHolding;
    };
    const Row rows[] = {
        {"it ends in time", {"500", "end", "1500"}, {"end"}, false},
        {"its time comes first, then its end", {"999", "1000", "end"}, {"time"}, false},
        {"its time comes late: ticks after it", {"2500", "3000", "end"}, {"time"}, false},
        {"it ends twice", {"end", "end"}, {"end"}, false},
        {"neither yet", {"0", "999"}, {}, true},
    };
    const Clock::time_point start = Clock::now();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProcessingWaits waits;
        std::vector<std::string> letGo;
        const ProcessingWaits::Id id = waits.Hold(start + milliseconds(1000), [&letGo](bool timeUp) {
            letGo.push_back(timeUp ? "time" : "end");
        });
        for (const std::string& step : row.steps) {
            if (step == "end")
                waits.End(id);
            else
                waits.Expire(start + milliseconds(std::stoi(step)));
        }
        EXPECT_EQ(letGo, row.letGo);
        EXPECT_EQ(waits.Holding(id), row.stillHolding);
    }
}

// Parts whose time is up together are let go the earliest first, and one let
// go from within another's letGo is not let go again.
TEST(ProcessingWaitsTest, PartsWhoseTimeIsUpAreLetGoTheEarliestFirst)
{
    const Clock::time_point start = Clock::now();
    ProcessingWaits waits;
    std::vector<int> order;
    ProcessingWaits::Id third = 0;
    waits.Hold(start + milliseconds(300), [&](bool) {
        order.push_back(3);
        waits.End(third);
    });
    third = waits.Hold(start + milliseconds(400), [&](bool timeUp) { order.push_back(timeUp ? 40 : 4); });
    waits.Hold(start + milliseconds(100), [&](bool) { order.push_back(1); });
    waits.Hold(start + milliseconds(900), [&](bool) { order.push_back(9); });
    waits.Expire(start + milliseconds(500));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 40}));
    waits.Expire(start + milliseconds(900));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 40, 9}));
}

// The printer's paper is asked for once while a read is under way: each page
// laid out meanwhile holds the screen until that read's answer or its own
// time, and gets the answer whenever it comes: a page whose guest was let go
// waits on for it.
TEST(ProcessingWaitsTest, OneReadOfThePaperServesEveryPageWaitingForIt)
{
    const Clock::time_point start = Clock::now();
    ProcessingWaits waits;
    std::vector<std::string> events;
    auto page = [&](const std::string& name, int untilMs) {
        const ProcessingWaits::Id hold = waits.Hold(start + milliseconds(untilMs), [&events, name](bool timeUp) {
            events.push_back(name + (timeUp ? " let go at its time" : " let go"));
        });
        return std::make_pair(hold, [&events, name](const ProcessingWaits::PaperAnswer& answer) {
            events.push_back(name + " laid out: " + answer.unread.ToStdString());
        });
    };
    const auto first = page("first", 1000);
    EXPECT_TRUE(waits.WaitForPaper(first.first, first.second));
    const auto second = page("second", 2000);
    EXPECT_FALSE(waits.WaitForPaper(second.first, second.second));
    EXPECT_EQ(waits.PagesAwaitingPaper(), 2u);
    // The first page's time is up before the answer; the second waits on.
    waits.Expire(start + milliseconds(1500));
    EXPECT_EQ(events, (std::vector<std::string>{"first let go at its time"}));
    EXPECT_EQ(waits.PagesAwaitingPaper(), 2u);
    waits.PaperRead({"unread", nullptr});
    EXPECT_EQ(events, (std::vector<std::string>{"first let go at its time", "second let go", "first laid out: unread",
                                                "second laid out: unread"}));
    EXPECT_EQ(waits.PagesAwaitingPaper(), 0u);
    // The next page asks again, and its answer serves it alone.
    events.clear();
    const auto third = page("third", 3000);
    EXPECT_TRUE(waits.WaitForPaper(third.first, third.second));
    waits.PaperRead({"", nullptr});
    waits.Expire(start + milliseconds(5000));
    EXPECT_EQ(events, (std::vector<std::string>{"third let go", "third laid out: "}));
}

// One bound after the minimum processing time, which is over once the clock
// has passed its last whole second, as the page's composition counts it.
TEST(ProcessingWaitsTest, TheTimeIsABoundAfterTheMinimumProcessingTime)
{
    struct Row {
        const char* what;
        std::time_t started;
        int minSeconds;
        long long wallNowMs;
        long long expectedFromNowMs;
    };
    const Row rows[] = {
        {"no minimum, at its start", 1000, 0, 1000000, 1000 + 10000},
        {"no minimum, late in its second", 1000, 0, 1000900, 100 + 10000},
        {"five seconds, two of them gone", 1000, 5, 1002000, 4000 + 10000},
        {"long over: already past", 1000, 1, 1030000, -28000 + 10000},
        {"a negative minimum counts as none", 1000, -3, 1000000, 1000 + 10000},
    };
    const Clock::time_point now = Clock::now();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Clock::time_point up = ProcessingTimeUp(row.started, row.minSeconds, milliseconds(10000), now, row.wallNowMs);
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(up - now).count(), row.expectedFromNowMs);
    }
}

}  // namespace
