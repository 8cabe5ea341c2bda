/*
 * Tests the proxy universe manager and its universes through the proxy root bench. A count answer
 * builds the universe list and makes each universe ask its digest; a universe notice either asks a
 * full transfer or carries one channel level in its second value. Levels are kept for channels 0
 * to 511, stored as a byte and notified as 1000 plus the channel. A universe's digest is the
 * decimal text of all its levels, and the manager's digest is built from its universes' digests.
 */
#include "proxy/system/PrxUniverse.h"

#include "engine/core/Digest.h"
#include "proxy/system/PrxUniverseManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PrxUniverse : public ::testing::Test
{
protected:
    PrxUniverse() : manager(bench.root.GetUniverseManager()) {}
    // Makes one universe and drains the requests its creation sent, so each test starts with
    // nothing pending.
    CPrxUniverse* WithOne()
    {
        bench.Deliver(CProxyRootBench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(1u)));
        bench.Sent();
        bench.ForgetRequests();
        return manager->GetUniverse(0);
    }
    // A channel notice carries the level in its second value rather than in an answer.
    CMacro ChannelNotice(int channel, uint32_t level)
    {
        CMacro notice = CProxyRootBench::Notice(TCmdClass::Universe, CPrxUniverse::kCodeChannel, 0, channel);
        notice.SetSecondValue(CValue(level));
        return notice;
    }

    CProxyRootBench bench;
    CPrxUniverseManager* manager;
};
} // namespace

TEST_F(PrxUniverse, ACountAnswerMakesTheUniversesAndAsksTheirDigests)
{
    CCodeRecorder recorder;
    recorder.Observe(manager);
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_EQ(2u, manager->GetCountUniverse());
    // The list size change notifies 3.
    EXPECT_EQ(std::vector<int>{3}, recorder.Take());
    std::vector<CMacro> sent = CProxyRootBench::Macros(bench.Sent());
    ASSERT_EQ(2u, sent.size());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(TCmdClass::Universe, sent[i].GetClassId());
        EXPECT_EQ(TCmdCommand::ccDigest, sent[i].GetCommand());
        EXPECT_EQ(i, sent[i].GetIndex0());
    }
    bench.ForgetRequests();
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::UniverseManager, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_TRUE(recorder.Take().empty());
    // An equal count still makes both universes ask their digests again.
    EXPECT_EQ(2u, CProxyRootBench::Macros(bench.Sent()).size());
    EXPECT_EQ(nullptr, manager->GetUniverse(2));
    EXPECT_EQ(1, manager->IndexOfUniverse(manager->GetUniverse(1)));
    recorder.UnobserveAll();
}

TEST_F(PrxUniverse, EveryManagerNoticeThatNamesItsStateAsksTheCount)
{
    for (uint32_t code : {0u, 3u})
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::UniverseManager, code));
        EXPECT_EQ(std::vector<int>{1}, CProxyRootBench::Commands(bench.Sent())) << code;
        bench.ForgetRequests();
    }
    // Its end and unknown codes name nothing it mirrors.
    for (uint32_t code : {4u, 6u, 41u})
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::UniverseManager, code));
        EXPECT_TRUE(bench.Sent().empty()) << code;
    }
}

TEST_F(PrxUniverse, AChannelNoticeStoresItsLowByteWithoutAskingBack)
{
    CPrxUniverse* universe = WithOne();
    CCodeRecorder recorder;
    recorder.Observe(universe);
    // 300 does not fit a byte; its low byte, 300 - 256 = 44, is stored.
    bench.Deliver(ChannelNotice(511, 300));
    EXPECT_EQ(44, universe->GetLevel(511));
    EXPECT_EQ(std::vector<int>{1511}, recorder.Take());
    // Channels outside 0 to 511 are dropped without notifying.
    for (int channel : {512, -1, -40})
    {
        bench.Deliver(ChannelNotice(channel, 9));
        EXPECT_TRUE(recorder.Take().empty()) << channel;
    }
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_EQ(0, universe->GetLevel(512));
    recorder.UnobserveAll();
}

TEST_F(PrxUniverse, AFullTransferNotifiesEveryChannelEvenUnchanged)
{
    CPrxUniverse* universe = WithOne();
    // Code 0 asks one GetValue for universe 0; code 5 asks nothing.
    bench.Deliver(CProxyRootBench::Notice(TCmdClass::Universe, 0, 0));
    std::vector<CMacro> sent = CProxyRootBench::Macros(bench.Sent());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::GetValue, sent[0].GetCommand());
    EXPECT_EQ(0, sent[0].GetIndex0());
    bench.Deliver(CProxyRootBench::Notice(TCmdClass::Universe, 5, 0));
    EXPECT_TRUE(bench.Sent().empty());

    CCodeRecorder recorder;
    recorder.Observe(universe);
    // An answer equal to the stored 0 still notifies 1017 for channel 17.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::Universe, TCmdCommand::GetChannelOut, CValue(0u), 0, 17));
    EXPECT_EQ(std::vector<int>{1017}, recorder.Take());
    recorder.UnobserveAll();
}

TEST_F(PrxUniverse, IncrementSendsAFloatStepAndLeavesTheMirror)
{
    CPrxUniverse* universe = WithOne();
    // A zero step sends nothing.
    universe->Increment(9, 0);
    EXPECT_TRUE(bench.Sent().empty());
    universe->Increment(9, -1);
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    // The step is not undoable, and the stored level stays 0 after it.
    EXPECT_FALSE(sent[0].IsUndoable());
    const CMacro step = sent[0].GetMacro(0);
    EXPECT_EQ(TCmdCommand::Increment, step.GetCommand());
    EXPECT_EQ(0, step.GetIndex0());
    EXPECT_EQ(9, step.GetIndex1());
    EXPECT_FLOAT_EQ(-1.0f, step.GetValue().GetFloat());
    EXPECT_EQ(0, universe->GetLevel(9));
    EXPECT_FALSE(bench.root.CanUndo());
}

TEST_F(PrxUniverse, TheDigestIsTheLevelsAsDecimalText)
{
    CPrxUniverse* universe = WithOne();
    CDigestBuilder zeros;
    // 512 levels at 0 give 512 "0" characters with no separators.
    zeros.AddString(std::string(512, '0'));
    EXPECT_EQ(zeros.GetDigest(), universe->GetDigest());
    bench.Deliver(ChannelNotice(0, 255));
    CDigestBuilder first;
    // Channel 0 at 255 prefixes "255", so levels are written without a fixed width.
    first.AddString("255" + std::string(511, '0'));
    EXPECT_EQ(first.GetDigest(), universe->GetDigest());
    CDigestBuilder manager;
    // The manager's digest feeds in each universe's digest; with one universe, just that one.
    manager.AddDigest(first.GetDigest());
    EXPECT_EQ(manager.GetDigest(), this->manager->GetDigest());
}
