// Setting the camera clock at a whole second of the computer's, on a one-shot
// timer instead of a wait on the calling thread.
#include "camera/clock_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fake clock and timer: each wake runs at the time the row gives (or, once
// the row has run out, exactly when the timer was asked for).
struct FakeClock {
    long long now = 0;
    std::vector<unsigned> asked;  // the timer's milliseconds, in order
    std::vector<time_t> written;
};

TEST(ClockSync, WritesTheSecondThatBeganOnlyWhenTheWakeIsOnTime)
{
    const long long t0 = 1'765'000'000'000LL;  // a whole second
    struct Row {
        const char* what;
        long long start;                  // when Start is called
        std::vector<long long> wakes;     // when each wake runs
        std::vector<unsigned> asked;      // the timer asked for
        time_t written;                   // -1: nothing written
    };
    const Row rows[] = {
        {"on the boundary", t0 + 400, {t0 + 1000}, {600}, t0 / 1000 + 1},
        {"a little late", t0 + 400, {t0 + 1000 + 30}, {600}, t0 / 1000 + 1},
        {"exactly the bound late", t0 + 400, {t0 + 1000 + ClockSync::kOnTimeMs}, {600}, t0 / 1000 + 1},
        {"early, then on time", t0 + 400, {t0 + 998, t0 + 1001}, {600, 2}, t0 / 1000 + 1},
        {"too late: the next second", t0 + 400, {t0 + 1300, t0 + 2004}, {600, 700}, t0 / 1000 + 2},
        {"started on a boundary waits a whole second", t0, {t0 + 1000}, {1000}, t0 / 1000 + 1},
        {"started a millisecond before one", t0 + 999, {t0 + 1000}, {1}, t0 / 1000 + 1},
        {"no wake yet", t0 + 400, {}, {600}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeClock run;
        ClockSync sync({[&run] { return run.now; }, [&run](unsigned ms) { run.asked.push_back(ms); },
                        [&run](time_t second) { run.written.push_back(second); }});
        run.now = row.start;
        sync.Start();
        EXPECT_TRUE(run.written.empty()) << "nothing is written before the wake";
        for (long long wake : row.wakes) {
            run.now = wake;
            sync.Wake();
        }
        EXPECT_EQ(run.asked, row.asked);
        if (row.written < 0) {
            EXPECT_TRUE(run.written.empty());
            EXPECT_TRUE(sync.Pending());
        } else {
            EXPECT_EQ(run.written, std::vector<time_t>{row.written});
            EXPECT_FALSE(sync.Pending());
        }
    }
}

// A second Start while one waits, a wake after the write and a clock that
// never comes on time each write once, and a clock that stands still cannot
// hold the write back for ever.
TEST(ClockSync, WritesOnceWhateverTheWakes)
{
    const long long t0 = 1'765'000'000'000LL;
    struct Row {
        const char* what;
        long long intoEachSecond;  // where each wake lands in the next second; -1: the clock stands still
        size_t wakesUntilWritten;
    };
    const Row rows[] = {
        {"on time", 0, 1},
        {"always 400 ms late", 400, ClockSync::kMostWakes},
        {"the clock stands still", -1, ClockSync::kMostWakes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeClock run;
        ClockSync sync({[&run] { return run.now; }, [&run](unsigned ms) { run.asked.push_back(ms); },
                        [&run](time_t second) { run.written.push_back(second); }});
        run.now = t0 + 200;
        sync.Start();
        sync.Start();
        EXPECT_EQ(run.asked.size(), 1u) << "a second start changes nothing";
        size_t wakes = 0;
        while (sync.Pending() && wakes < 100) {
            if (row.intoEachSecond >= 0)
                run.now = (run.now / 1000 + 1) * 1000 + row.intoEachSecond;
            sync.Wake();
            ++wakes;
        }
        EXPECT_EQ(wakes, row.wakesUntilWritten);
        ASSERT_EQ(run.written.size(), 1u);
        EXPECT_EQ(run.written[0], static_cast<time_t>(run.now / 1000));
        sync.Wake();
        EXPECT_EQ(run.written.size(), 1u) << "a late wake writes nothing more";
        // Asked again: a new wait and a new write.
        sync.Start();
        EXPECT_TRUE(sync.Pending());
    }
}

TEST(ClockSync, MillisecondsToTheNextWholeSecond)
{
    EXPECT_EQ(MsToNextWholeSecond(1'765'000'000'000LL), 1000u);
    EXPECT_EQ(MsToNextWholeSecond(1'765'000'000'001LL), 999u);
    EXPECT_EQ(MsToNextWholeSecond(1'765'000'000'999LL), 1u);
    EXPECT_EQ(MsToNextWholeSecond(-1), 1u);
}

}  // namespace
