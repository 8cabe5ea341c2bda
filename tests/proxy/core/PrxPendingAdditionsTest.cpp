#include "proxy/core/PrxPendingAdditions.h"

#include "proxy/core/PrxChildList.h"
#include "proxy/system/PrxUniverseManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CProxyRootBench;

const CPrxChildListBase& Universes(Bench& bench)
{
    return *bench.root.GetUniverseManager()->FindChildList(TCmdClass::Universe);
}
} // namespace

TEST(PrxPendingAdditions, AdditionsOnTheirWayCountUntilTheMirrorHasThem)
{
    Bench bench;
    bench.Deliver(Bench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(2u)));
    CPrxPendingAdditions& pending = Universes(bench).GetPending();
    EXPECT_EQ(2u, pending.GetNextIndex());
    pending.Record(1);
    pending.Record(2);
    EXPECT_EQ(5u, pending.GetNextIndex());
    EXPECT_EQ(2u, pending.GetCountPending());
    const SPrxCountExpectation expected = pending.Expect(-1);
    EXPECT_EQ(5u, expected.before);
    EXPECT_EQ(4u, expected.after);
    EXPECT_EQ(TCmdClass::Universe, expected.childClass);
    EXPECT_EQ(TCmdClass::UniverseManager, expected.container.GetClassId());
    // A count from before the additions landed changes nothing; one that
    // covers the first leaves the second.
    bench.Deliver(Bench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_EQ(5u, pending.GetNextIndex());
    bench.Deliver(Bench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(3u)));
    EXPECT_EQ(1u, pending.GetCountPending());
    EXPECT_EQ(5u, pending.GetNextIndex());
    bench.Deliver(Bench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(5u)));
    EXPECT_EQ(0u, pending.GetCountPending());
    EXPECT_EQ(5u, pending.GetNextIndex());
    // The node's own expectations count them too.
    pending.Record(1);
    const SPrxCountExpectation node = bench.root.GetUniverseManager()->ExpectCount(Universes(bench), 0);
    EXPECT_EQ(6u, node.before);
    EXPECT_EQ(6u, node.after);
}

// An addition the engine refused (or one lost to another change) stops
// counting after a second of interface time, so it shifts nothing for ever.
TEST(PrxPendingAdditions, AnAdditionWithoutAnswerIsForgottenAfterASecond)
{
    Bench bench;
    CPrxPendingAdditions& pending = Universes(bench).GetPending();
    pending.Record(1);
    for (int frame = 0; frame < 19; ++frame)
    {
        bench.Sent();
    }
    EXPECT_EQ(1u, pending.GetNextIndex());
    bench.Sent();
    EXPECT_EQ(0u, pending.GetNextIndex());
    pending.Record(0);
    EXPECT_EQ(0u, pending.GetCountPending());
}
