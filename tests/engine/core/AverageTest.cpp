/*
 * Tests CAverage, a fixed-size set of samples read through GetMean. Once the set is full, each new
 * sample replaces the smallest sample when it is above the current mean. Otherwise it replaces the
 * largest. When extremes are equal, the first one gives way and the replacement takes its place.
 */
#include "engine/core/Average.h"

#include <gtest/gtest.h>

TEST(Average, NewAverageIsZero)
{
    CAverage average(20);
    EXPECT_FLOAT_EQ(0.0f, average.GetMean());
    EXPECT_EQ(0u, average.GetCount());
}

TEST(Average, FullSetDropsTheOppositeExtreme)
{
    CAverage average(3);
    average.Add(10);
    average.Add(20);
    average.Add(30);
    EXPECT_FLOAT_EQ(20.0f, average.GetMean());
    average.Add(40); // above the mean: 10 gives way
    EXPECT_FLOAT_EQ(30.0f, average.GetMean());
    average.Add(5); // not above 30: 40 gives way, leaving 5, 20, 30
    // 5 + 20 + 30 = 55 over three samples.
    EXPECT_NEAR(55.0f / 3.0f, average.GetMean(), 1e-4);
    EXPECT_EQ(3u, average.GetCount());
}

TEST(Average, SampleEqualToMeanReplacesLargest)
{
    CAverage average(3);
    average.Add(10);
    average.Add(20);
    average.Add(30);
    average.Add(20); // equal to the mean: 30 gives way, leaving 10, 20, 20
    EXPECT_NEAR(50.0f / 3.0f, average.GetMean(), 1e-4);
}

TEST(Average, ReplacesFirstOfEqualExtremes)
{
    CAverage average(3);
    average.Add(5);
    average.Add(5);
    average.Add(8);
    average.Add(100); // replaces one 5, leaving 5, 100, 8
    // The mean was 6, so 100 is above it; 5 + 100 + 8 = 113.
    EXPECT_NEAR(113.0f / 3.0f, average.GetMean(), 1e-4);
    EXPECT_EQ(3u, average.GetCount());
}
