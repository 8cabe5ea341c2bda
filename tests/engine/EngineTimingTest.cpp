/*
 * Checks CEngineTiming's tick bookkeeping for a 25 ms period against a simulated clock. Start
 * fixes the origin, and BeginTick and EndTick bracket each tick's work. EndTick returns the sleep
 * to take plus flags for an emergency and a dropped surplus. The tests record when each tick
 * starts, to show where the loop lands on the 25 ms grid after light, long and oversleeping ticks.
 */
#include "engine/EngineTiming.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SimulatedRun
{
    std::vector<int64_t> starts;
    int emergencies = 0;
    int surplusResets = 0;
};

// Runs the bookkeeping against a simulated clock: each tick's work takes the
// given time, and every sleep lasts `oversleep` ms longer than asked.
SimulatedRun Simulate(const std::vector<int>& work, int oversleep = 0)
{
    SimulatedRun run;
    CEngineTiming timing(25);
    int64_t now = 0;
    timing.Start(now);
    for (int duration : work)
    {
        run.starts.push_back(now);
        timing.BeginTick(now);
        now += duration;
        const CEngineTimingStep step = timing.EndTick(now);
        run.emergencies += step.emergency ? 1 : 0;
        run.surplusResets += step.surplusReset ? 1 : 0;
        // A sleep of zero adds no oversleep, so after an overrun the next tick starts exactly
        // where the last one ended.
        if (step.sleepMs > 0)
        {
            now += step.sleepMs + oversleep;
        }
    }
    return run;
}

std::vector<int> Repeat(int value, int count)
{
    return std::vector<int>(static_cast<size_t>(count), value);
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST(EngineTiming, LightTicksStayOnTheGrid)
{
    // Each 5 ms tick is followed by a 20 ms sleep, so starts fall every 25 ms.
    const SimulatedRun run = Simulate(Repeat(5, 6));
    EXPECT_EQ((std::vector<int64_t> {0, 25, 50, 75, 100, 125}), run.starts);
    EXPECT_EQ(0, run.emergencies);
}

TEST(EngineTiming, OverrunsFallBackOntoTheGrid)
{
    struct Case
    {
        const char* name;
        std::vector<int> work;
        std::vector<int64_t> starts;
    } cases[] = {
        {"40 ms tick gives up one period", {5, 40, 5, 5, 5}, {0, 25, 65, 100, 125}},
        {"100 ms tick", {5, 100, 5, 5, 5, 5}, {0, 25, 125, 130, 150, 175}},
    };
    // First case: the 40 ms tick from 25 ends at 65, the next starts there without sleeping, and
    // the one after waits until 100, skipping 75. Second case: the 100 ms tick ends at 125, and
    // the next ticks start at 130, 150 and 175.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.starts, Simulate(c.work).starts) << c.name;
    }
}

TEST(EngineTiming, LongOverloadSleepsAtMostAHundredMilliseconds)
{
    const SimulatedRun run = Simulate(Join(Repeat(30, 10), Repeat(5, 4)));
    for (int i = 0; i < 10; ++i)
    {
        // Ticks of 30 ms start every 30 ms, so no sleep is given while the loop is behind.
        EXPECT_EQ(30 * i, run.starts[static_cast<size_t>(i)]) << "overloaded tick " << i;
    }
    EXPECT_EQ(2, run.emergencies);
    // After two capped sleeps the loop is back on a 25 ms grid.
    EXPECT_EQ(405, run.starts[11]);
    EXPECT_EQ(510, run.starts[12]);
    EXPECT_EQ(575, run.starts[13]);
}

TEST(EngineTiming, SurplusFallsByTheOverrunPerTick)
{
    CEngineTiming timing(25);
    timing.Start(0);
    int64_t now = 0;
    std::vector<int32_t> surplus;
    for (int i = 0; i < 4; ++i)
    {
        timing.BeginTick(now);
        now += 30;
        timing.EndTick(now);
        surplus.push_back(timing.GetSurplus());
    }
    // Each expected value is 20 below the one before.
    EXPECT_EQ((std::vector<int32_t> {5, -15, -35, -55}), surplus);
}

TEST(EngineTiming, OversleepingIsCompensatedAfterTheFirstGap)
{
    const SimulatedRun run = Simulate(Repeat(5, 5), 2);
    // Only the first gap shows the 2 ms oversleep; from 27 on, the steps are 25 ms again.
    EXPECT_EQ((std::vector<int64_t> {0, 27, 52, 77, 102}), run.starts);
}

TEST(EngineTiming, HugeSurplusIsDropped)
{
    CEngineTiming timing(25);
    timing.Start(0);
    timing.BeginTick(0);
    // A single tick lasting 6000 ms drops the surplus with no sleep, while one of 4000 ms does
    // not, so the reset point lies between them.
    const CEngineTimingStep step = timing.EndTick(6000);
    EXPECT_TRUE(step.surplusReset);
    EXPECT_EQ(0, step.sleepMs);
    EXPECT_EQ(0, timing.GetSurplus());

    CEngineTiming moderate(25);
    moderate.Start(0);
    moderate.BeginTick(0);
    EXPECT_FALSE(moderate.EndTick(4000).surplusReset);
}
