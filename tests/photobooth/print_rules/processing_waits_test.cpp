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
    const Clock::time_point cap = start + milliseconds(60000);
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
    EXPECT_TRUE(waits.WaitForPaper(first.first, cap, first.second));
    const auto second = page("second", 2000);
    EXPECT_FALSE(waits.WaitForPaper(second.first, cap, second.second));
    EXPECT_EQ(waits.PagesAwaitingPaper(), 2u);
    // The first page's time is up before the answer; the second waits on.
    waits.Expire(start + milliseconds(1500));
    EXPECT_EQ(events, (std::vector<std::string>{"first let go at its time"}));
    EXPECT_EQ(waits.PagesAwaitingPaper(), 2u);
    EXPECT_FALSE(waits.PaperRead({"", nullptr}, start + milliseconds(1600)));
    EXPECT_EQ(events, (std::vector<std::string>{"first let go at its time", "second let go", "first laid out: ",
                                                "second laid out: "}));
    EXPECT_EQ(waits.PagesAwaitingPaper(), 0u);
    // The next page asks again, and its answer serves it alone.
    events.clear();
    const auto third = page("third", 3000);
    EXPECT_TRUE(waits.WaitForPaper(third.first, cap, third.second));
    EXPECT_FALSE(waits.PaperRead({"unread", nullptr}, start + milliseconds(2000)));
    waits.Expire(start + milliseconds(5000));
    EXPECT_EQ(events, (std::vector<std::string>{"third let go", "third laid out: unread"}));
}

// A read that ends without the paper is the last word only for the pages it
// was asked for: a page that joined it once it was under way (the server may
// have answered again since it began) asks once more, in one new read for
// all such pages, within the page's own cap of 10 s from when it began to
// wait; past that cap it takes the answer it had.
TEST(ProcessingWaitsTest, APageThatJoinedAReadUnderWayAsksAgainWithinItsCap)
{
    // Steps, at a time in ms from the start: "<t> wait <page>" (the page
    // begins to wait; a read is asked when none is under way), "<t> read
    // <answer>" (the read under way answers, "-" the paper found, else why it
    // is unread), "<t> tick". What happened, in order: "ask" (a read is
    // asked for), "<page> <answer>" (the page is laid out on the answer).
    struct Row {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> happened;
        size_t stillWaiting;
    };
    const Row rows[] = {
        {"the read it joined ends without the paper; the next finds it",
         {"0 wait A", "3000 wait B", "5000 wait C", "9000 read silent", "9500 read -"},
         {"ask", "A silent", "ask", "B -", "C -"},
         0},
        {"the next ends without it too: no third read",
         {"0 wait A", "3000 wait B", "9000 read silent", "9500 read closed"},
         {"ask", "A silent", "ask", "B closed"},
         0},
        {"the read it joined found the paper", {"0 wait A", "3000 wait B", "9000 read -"}, {"ask", "A -", "B -"}, 0},
        {"its cap is over when the read it joined ends",
         {"0 wait A", "1000 wait B", "11000 read silent"},
         {"ask", "A silent", "B silent"},
         0},
        {"its cap comes while the next read is under way: it takes the answer it had",
         {"0 wait A", "3000 wait B", "8000 wait C", "9000 read silent", "12999 tick", "13000 tick", "14000 read -"},
         {"ask", "A silent", "ask", "B silent", "C -"},
         0},
        {"a page that joins the next read late asks again after it",
         {"0 wait A", "3000 wait B", "9000 read silent", "9200 wait C", "9500 read closed", "9800 read -"},
         {"ask", "A silent", "ask", "B closed", "ask", "C -"},
         0},
        {"still waiting for the next read", {"0 wait A", "3000 wait B", "9000 read silent", "12000 tick"},
         {"ask", "A silent", "ask"}, 1},
    };
    const Clock::time_point start = Clock::now();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProcessingWaits waits;
        std::vector<std::string> happened;
        for (const std::string& step : row.steps) {
            const size_t space = step.find(' ');
            const Clock::time_point at = start + milliseconds(std::stoi(step.substr(0, space)));
            const std::string what = step.substr(space + 1);
            if (what.rfind("wait ", 0) == 0) {
                const std::string name = what.substr(5);
                // Guests are let go long before the caps.
                const ProcessingWaits::Id hold = waits.Hold(at + milliseconds(100), [](bool) {});
                auto laidOut = [&happened, name](const ProcessingWaits::PaperAnswer& answer) {
                    happened.push_back(name + " " + (answer.unread.empty() ? "-" : answer.unread.ToStdString()));
                };
                if (waits.WaitForPaper(hold, at + milliseconds(10000), laidOut))
                    happened.push_back("ask");
            } else if (what.rfind("read ", 0) == 0) {
                const std::string answer = what.substr(5);
                if (waits.PaperRead({answer == "-" ? wxString() : wxString(answer), nullptr}, at))
                    happened.push_back("ask");
            }
            waits.Expire(at);
        }
        EXPECT_EQ(happened, row.happened);
        EXPECT_EQ(waits.PagesAwaitingPaper(), row.stillWaiting);
    }
}

// A page that asks again holds its guest's screen on until its own time or
// the next read's answer, whichever comes first.
TEST(ProcessingWaitsTest, APageThatAsksAgainHoldsItsScreenOn)
{
    const Clock::time_point start = Clock::now();
    ProcessingWaits waits;
    std::vector<std::string> events;
    const ProcessingWaits::Id first = waits.Hold(start + milliseconds(5000), [](bool) {});
    ASSERT_TRUE(waits.WaitForPaper(first, start + milliseconds(60000), [](const ProcessingWaits::PaperAnswer&) {}));
    const ProcessingWaits::Id second = waits.Hold(start + milliseconds(5000), [&events](bool timeUp) {
        events.push_back(timeUp ? "let go at its time" : "let go");
    });
    waits.WaitForPaper(second, start + milliseconds(60000), [&events](const ProcessingWaits::PaperAnswer&) {
        events.push_back("laid out");
    });
    EXPECT_TRUE(waits.PaperRead({"unread", nullptr}, start + milliseconds(1000)));
    EXPECT_FALSE(waits.Holding(first));
    EXPECT_TRUE(waits.Holding(second));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(waits.PaperRead({"", nullptr}, start + milliseconds(2000)));
    EXPECT_EQ(events, (std::vector<std::string>{"let go", "laid out"}));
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
