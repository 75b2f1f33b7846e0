// The bulb timer's texts and when it ends a computer-timed exposure.
#include "capture/bulb_timer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Below an hour the text is minutes and seconds, two digits each; from 3600 an hours field with no
// padding is put in front. For example, 3725 s is 1 h, 2 min and 5 s, giving "1:02:05". The hours
// are not capped at two digits: 360000 gives "100:00:00".
TEST(FormatSecs2HHMMSS, MinutesAndSecondsUnderAnHourThenHours)
{
    struct Case {
        int secs;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},      {5, "00:05"},       {59, "00:59"},         {60, "01:00"},
        {75, "01:15"},     {600, "10:00"},     {3599, "59:59"},       {3600, "1:00:00"},
        {3725, "1:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSecs2HHMMSS(c.secs), c.text) << c.secs << " s";
}

// An exposureSecs of 0 is the untimed form. Under 60 s it reads "N secs", and from 60 s it uses
// FormatSecs2HHMMSS. A nonzero length switches to the "of" form with both values formatted, so 45
// of 90 reads "00:45 of 01:30" even under a minute.
TEST(BulbStatusText, SecondsThenMinutesOrTheTimedLength)
{
    struct Case {
        int secs;
        int exposureSecs;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, "Bulb exposure: 1 secs"},
        {59, 0, "Bulb exposure: 59 secs"},
        {60, 0, "Bulb exposure: 01:00"},
        {3725, 0, "Bulb exposure: 1:02:05"},
        {45, 90, "Bulb exp: 00:45 of 01:30"},
        {1, 3600, "Bulb exp: 00:01 of 1:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BulbStatusText(c.secs, c.exposureSecs), c.text) << c.secs << " of " << c.exposureSecs;
}

// Feeds events to one timer. The release happened at time 1000.
class BulbTimerTest : public ::testing::Test {
protected:
    static constexpr time_t kRelease = 1000;

    // With clockSecs left at -1 the computer's clock matches the camera's count, so now is 1000 +
    // secs. A value of 0 or more puts the clock elsewhere: Tick(120, 90, true, 200) sets now to
    // 1200.
    BulbTimer::Step Tick(int secs, int exposureSecs = 0, bool bulbActive = true, int clockSecs = -1)
    {
        BulbTimer::Input in;
        in.secs = secs;
        in.exposureSecs = exposureSecs;
        in.bulbActive = bulbActive;
        in.releaseTime = kRelease;
        in.now = kRelease + (clockSecs < 0 ? secs : clockSecs);
        return timer.Tick(in);
    }

    // The timer keeps its state across Tick calls within one test. Tests that need a fresh
    // sequence assign a new BulbTimer.
    BulbTimer timer;
};

// Hidden events still become the previous count. After the hidden restart at 1, a 2 is shown
// because it is one above that 1, not one above 40.
TEST_F(BulbTimerTest, OnlyAnEventOneAboveThePreviousIsShown)
{
    struct Case {
        int secs;
        bool shown;
    };
    // First exposure 1, 1 (repeat), 2, 5 (jump), 6, then a second exposure
    // that starts again at 1 after ending at 40.
    const Case cases[] = {{1, true}, {1, false}, {2, true}, {5, false}, {6, true},
                          {40, false}, {1, false}, {2, true}, {3, true}};
    int row = 0;
    for (const Case& c : cases) {
        const BulbTimer::Step step = Tick(c.secs);
        EXPECT_EQ(step.show, c.shown) << "row " << row << ", " << c.secs << " s";
        if (step.show) {
            EXPECT_EQ(step.text, wxString::Format("Bulb exposure: %d secs", c.secs)) << "row " << row;
        }
        // No timed length is given here, so no event may end the exposure.
        EXPECT_FALSE(step.endExposure) << "row " << row;
        ++row;
    }
}

TEST_F(BulbTimerTest, SixtySecondsAfterFiftyNineReadsAsMinutes)
{
    // Feeding 1 to 59 first makes 60 the next number in sequence, so the only thing tested is the
    // switch to the minutes form.
    for (int secs = 1; secs < 60; ++secs)
        Tick(secs);
    const BulbTimer::Step step = Tick(60);
    EXPECT_TRUE(step.show);
    EXPECT_EQ(step.text, "Bulb exposure: 01:00");
}

// Both the camera's count and the clock must reach 90. When the clock lags by 3, now reaches 1090
// only at count 93. When it runs 5 ahead, the clock passes 90 at count 85, but the count still has
// to reach 90.
TEST_F(BulbTimerTest, TimedExposureEndsOnlyWhenCountAndClockHaveBothReachedItsLength)
{
    struct Case {
        const char* name;
        int clockLag;       // the computer's clock behind (+) or ahead (-) of the camera's count
        int firstEnd;       // the count at which the exposure ends
    };
    const Case cases[] = {
        {"clock in step", 0, 90},
        {"clock three seconds behind", 3, 93},
        {"clock five seconds ahead", -5, 90},
    };
    for (const Case& c : cases) {
        // A fresh timer per case, so the previous case's last count and ended exposure do not
        // carry over.
        timer = BulbTimer();
        int ended = -1;
        // The loop stops at the first end. The bound of 100 keeps a case that never ends finite,
        // with ended left at -1.
        for (int secs = 1; secs <= 100 && ended < 0; ++secs) {
            const BulbTimer::Step step = Tick(secs, 90, true, secs - c.clockLag);
            if (secs == 45) {
                EXPECT_EQ(step.text, "Bulb exp: 00:45 of 01:30") << c.name;
            }
            if (step.endExposure)
                ended = secs;
        }
        EXPECT_EQ(ended, c.firstEnd) << c.name;
    }
}

// When bulbActive is false, a length that is reached by both count and clock still ends nothing.
TEST_F(BulbTimerTest, NothingEndsWithoutAnOpenComputerTimedBulbOrOutOfSequence)
{
    for (int secs = 1; secs <= 100; ++secs)
        EXPECT_FALSE(Tick(secs, 90, false).endExposure) << secs;
    // A count that jumps past the length is not in sequence.
    timer = BulbTimer();
    // The clock at 200 is also past the 90 s length, so only the sequence rule keeps this exposure
    // open.
    EXPECT_FALSE(Tick(120, 90, true, 200).endExposure);
    // An exposure ended by the user only.
    for (int secs = 121; secs <= 400; ++secs)
        EXPECT_FALSE(Tick(secs, 0).endExposure) << secs;
}

TEST_F(BulbTimerTest, ClearingTheTimedLengthDuringTheExposureEndsIt)
{
    for (int secs = 1; secs <= 10; ++secs)
        ASSERT_FALSE(Tick(secs, 90).endExposure) << secs;
    // Count 11 follows 10, so it is shown. With the length now 0 it takes the untimed text, and
    // this same step asks for the exposure to end.
    const BulbTimer::Step step = Tick(11, 0);
    EXPECT_TRUE(step.show);
    EXPECT_EQ(step.text, "Bulb exposure: 11 secs");
    EXPECT_TRUE(step.endExposure);
    // Cleared once: the next exposure is ended by the user again.
    EXPECT_FALSE(Tick(12, 0).endExposure);
}

// INT32_MAX is not one above the fresh timer's previous count. INT32_MIN right after it is the
// case where previous + 1 would wrap in int arithmetic, and it must stay hidden. INT32_MIN + 1 is
// then the next number and is shown.
TEST_F(BulbTimerTest, AnyCountFromTheCameraIsTakenWithoutOverflow)
{
    EXPECT_FALSE(Tick(INT32_MAX).show);
    EXPECT_FALSE(Tick(INT32_MIN).show);
    EXPECT_TRUE(Tick(INT32_MIN + 1).show);
}

}  // namespace
