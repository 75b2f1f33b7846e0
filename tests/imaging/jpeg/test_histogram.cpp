/*
 * Checks Histogram's counts and reads: Set adds each channel to its own bins and puts all three
 * values plus their mean into the combined bins. The getters return normalised values whether or
 * not Normalise was called, dividing combined bins by 4 and clipping every bin at the pixel count
 * over 50. Reset has to clear both the counts and the normalised flag so a later count starts
 * over.
 */
#include "imaging/histogram.h"

#include <gtest/gtest.h>

namespace {

TEST(Histogram, OnePureRedPixelNormalisesToNothing)
{
    Histogram h;
    h.Set(255, 0, 0);
    EXPECT_EQ(h.m_pixelCount, 1);
    EXPECT_EQ(h.m_redBins[255], 1);
    EXPECT_EQ(h.m_greenBins[0], 1);
    EXPECT_EQ(h.m_blueBins[0], 1);
    EXPECT_EQ(h.m_allBins[255], 1);
    EXPECT_EQ(h.m_allBins[0], 2); // green and blue
    // The mean bucket is 255 / 3 = 85.
    EXPECT_EQ(h.m_allBins[85], 1); // (255 + 0 + 0) / 3

    // Limit 1 / 50 = 0: every bucket and maximum ends at 0.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(h.GetAll(i), 0) << i;
        EXPECT_EQ(h.GetRed(i), 0) << i;
        EXPECT_EQ(h.GetGreen(i), 0) << i;
        EXPECT_EQ(h.GetBlue(i), 0) << i;
    }
    EXPECT_EQ(h.m_maxAll, 0);
    EXPECT_EQ(h.m_maxRed, 0);
    EXPECT_EQ(h.m_maxGreen, 0);
    EXPECT_EQ(h.m_maxBlue, 0);
}

// 40 pixels of (10, 20, 30) under a limit of 100 are neither clipped nor lost;
// 4960 grey pixels are clipped at the limit.
Histogram Mixed()
{
    Histogram h;
    for (int i = 0; i < 40; ++i)
        h.Set(10, 20, 30);
    for (int i = 0; i < 4960; ++i)
        h.Set(200, 200, 200);
    return h;
}

TEST(Histogram, CombinedBucketsAreDividedOnceHoweverOftenRead)
{
    Histogram h = Mixed();
    // The limit is 5000 / 50 = 100; bucket 20 holds 40 green values and 40 means of (10, 20, 30),
    // and 80 / 4 = 20 stays under it.
    EXPECT_EQ(h.GetAll(20), 20); // 40 green + 40 averages, divided by 4
    EXPECT_EQ(h.GetAll(20), 20);
    h.Normalise();
    EXPECT_EQ(h.GetAll(20), 20);
    EXPECT_EQ(h.GetAll(10), 10);
    EXPECT_EQ(h.GetAll(30), 10);
    EXPECT_EQ(h.GetRed(10), 40);
    EXPECT_EQ(h.GetGreen(20), 40);
    EXPECT_EQ(h.GetBlue(30), 40);
}

TEST(Histogram, BucketsAreClippedAtOneFiftiethOfThePixels)
{
    Histogram h = Mixed();
    // 4960 red values at 200 exceed the limit; combined bucket 200 gets 4 * 4960, which divided by
    // 4 is 4960 and is also clipped to 100.
    EXPECT_EQ(h.GetRed(200), 100);
    EXPECT_EQ(h.GetAll(200), 100);
    EXPECT_EQ(h.m_maxAll, 100);
    EXPECT_EQ(h.m_maxRed, 100);
    EXPECT_EQ(h.m_maxGreen, 100);
    EXPECT_EQ(h.m_maxBlue, 100);
}

TEST(Histogram, IndexOutsideTheBucketsReadsZero)
{
    Histogram h = Mixed();
    // -1 and 256 lie just outside 0..255.
    for (int i : {-1, 256, 100000}) {
        EXPECT_EQ(h.GetAll(i), 0) << i;
        EXPECT_EQ(h.GetRed(i), 0) << i;
        EXPECT_EQ(h.GetGreen(i), 0) << i;
        EXPECT_EQ(h.GetBlue(i), 0) << i;
    }
}

TEST(Histogram, ResetStartsAFreshCount)
{
    Histogram h = Mixed();
    h.Normalise();
    // Resetting after Normalise checks the flag is cleared too, so the recount below is normalised
    // afresh.
    h.Reset();
    EXPECT_FALSE(h.m_normalised);
    EXPECT_EQ(h.m_pixelCount, 0);
    EXPECT_EQ(h.m_maxAll, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(h.m_allBins[i] + h.m_redBins[i] + h.m_greenBins[i] + h.m_blueBins[i], 0);
    for (int i = 0; i < 40; ++i)
        h.Set(10, 20, 30);
    for (int i = 0; i < 4960; ++i)
        h.Set(200, 200, 200);
    EXPECT_EQ(h.GetAll(20), 20);
}

} // namespace
