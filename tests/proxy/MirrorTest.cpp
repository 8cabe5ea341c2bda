#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"
#include "support/MirrorSoak.h"

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
boost::filesystem::path IdleShow()
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml";
}

class Mirror : public ::testing::Test
{
protected:
    Mirror() { AddMirrorAdapters(check); }
    CMirrorCheck check;
};
} // namespace

// The cost of the mirror at rest on the 48-fixture show, counted over 10 s
// of stepped time after the start-up has settled.
TEST_F(Mirror, AtRestTheMirrorCostsLittle)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    const SMirrorCounters before = bench.counters;
    bench.Seconds(10.0f);
    bench.CountOutgoing();
    const SMirrorCounters spent = bench.Since(before);
    const double inPerSecond = static_cast<double>(spent.in.macros) / 10.0;
    const double batchesOutPerSecond = static_cast<double>(spent.out.batches) / 10.0;
    std::printf(
        "at rest: %.1f messages/s engine -> interface, %.1f request batches/s (%.1f messages/s) back\n",
        inPerSecond, batchesOutPerSecond, static_cast<double>(spent.out.macros) / 10.0);
    EXPECT_LE(inPerSecond, 100.0) << spent.Describe();
    EXPECT_LE(batchesOutPerSecond, 20.0) << spent.Describe();
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}
