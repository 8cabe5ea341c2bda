/*
 * Tests the mirror that keeps the interface's proxy tree equal to the engine. A CMirrorBench runs
 * both sides over stepped time and counts the messages sent each way. A CMirrorCheck fitted with
 * the adapters walks the proxies and compares each one with the engine, naming the first
 * difference. Starting fails with a report of what was spent when it goes over its budget. On top
 * of these, CMirrorRoundTrip checks that undo and redo give the show back, and CMirrorSoak runs
 * seeded random steps.
 */
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"
#include "support/MirrorSoak.h"

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "proxy/system/PrxFileBrowser.h"
#include "proxy/system/PrxFileManager.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// The 48-fixture idle show from the source tree, used wherever a test needs a realistic show.
boost::filesystem::path IdleShow()
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml";
}

class Mirror : public ::testing::Test
{
protected:
    // Each test gets a checker with the adapters already added; a bare CMirrorCheck reports the
    // first class it has no adapter for.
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
    // The counters are copied after start-up so that Since gives only what the ten stepped seconds
    // cost.
    const SMirrorCounters before = bench.counters;
    bench.Seconds(10.0f);
    // CountOutgoing runs before the difference is taken, so whatever it adds to the outgoing
    // counters falls inside the measured span.
    bench.CountOutgoing();
    const SMirrorCounters spent = bench.Since(before);
    // Rates are totals divided by the 10 s. For instance, 600 macros coming in would be 60 per
    // second, under the limit of 100.
    const double inPerSecond = static_cast<double>(spent.in.macros) / 10.0;
    const double batchesOutPerSecond = static_cast<double>(spent.out.batches) / 10.0;
    std::printf(
        "at rest: %.1f messages/s engine -> interface, %.1f request batches/s (%.1f messages/s) back\n",
        inPerSecond, batchesOutPerSecond, static_cast<double>(spent.out.macros) / 10.0);
    EXPECT_LE(inPerSecond, 100.0) << spent.Describe();
    EXPECT_LE(batchesOutPerSecond, 20.0) << spent.Describe();
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(Mirror, RequestAllTwiceLeavesTheMirrorEqualAndTheSecondCostsLittle)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    // The bench keeps the message count of each settle, so the first and second start-ups can be
    // compared.
    const uint64_t first = bench.lastSettleMessages;
    ASSERT_TRUE(bench.Start());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    const uint64_t second = bench.lastSettleMessages;
    std::printf("start-up refresh: %llu messages; again: %llu\n", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(second));
    // Digests match now: no universe is fetched again.
    EXPECT_LT(second, first);
}

TEST_F(Mirror, AShowLoadedThroughTheFileManagerEmptiesTheHistoryAndIsMirrored)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    // Something to undo before the load.
    CMacro rename(TCmdClass::Options, TCmdCommand::ccSetLanguage);
    // The undo macro carries no value; what matters is that the batch enters the history.
    rename.SetValue(CValue("Deutsch"));
    CMacroList step;
    step.Add(rename);
    step.AddUndo(CMacro(TCmdClass::Options, TCmdCommand::ccSetLanguage));
    bench.root.Send(step);
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(bench.root.CanUndo());

    const boost::filesystem::path show = bench.folders.Data() / "idle.xml";
    boost::filesystem::copy_file(IdleShow(), show);
    // Loading through the file manager must empty both undo and redo, set the path and bring all
    // 48 fixtures into the engine.
    bench.root.GetFileManager()->Load(show);
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_FALSE(bench.root.CanRedo());
    EXPECT_EQ(show.string(), bench.root.GetFileManager()->GetPath());
    EXPECT_EQ(48u, bench.engine.GetFixtureManager()->GetCountFixture());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // The browser lists the new file once asked to, and follows a click.
    bench.root.GetFileBrowser()->Refresh();
    ASSERT_TRUE(bench.Settle());
    // The upper-case lookup succeeds, so file names are matched without regard to case.
    ASSERT_NE(nullptr, bench.root.GetFileBrowser()->FindFile("IDLE.XML"));
    bench.root.GetFileBrowser()->Click(
        bench.root.GetFileBrowser()->IndexOfFile(bench.root.GetFileBrowser()->FindFile("idle.xml")));
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(show, bench.root.GetFileBrowser()->GetSelectedPath());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(Mirror, LiveChannelChangesArriveOneNoticeEach)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    CUniverse* universe = bench.engine.GetUniverseManager()->GetUniverse(0);
    const SMirrorCounters before = bench.counters;
    // Ten channels, 400 to 409, change directly in the engine; each should arrive as exactly one
    // notice.
    for (uint32_t channel = 400; channel < 410; ++channel)
    {
        universe->SetChannel(channel, static_cast<uint8_t>(channel));
    }
    // This is the one change made through the proxy. It is the only universe request sent out, and
    // its notice is the eleventh coming in. The level starts at 0, so it reads 7.
    bench.root.GetUniverseManager()->GetUniverse(0)->Increment(500, 7);
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_EQ(7, bench.root.GetUniverseManager()->GetUniverse(0)->GetLevel(500));
    const SMirrorCounters spent = bench.Since(before);
    EXPECT_EQ(11u, spent.in.Macros(TCmdClass::Universe)) << spent.Describe();
    EXPECT_EQ(1u, spent.out.Macros(TCmdClass::Universe)) << "the increment alone";
}

TEST_F(Mirror, TheCheckerNamesTheFirstDifferenceAndAClassWithoutAdapter)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    // Changed behind the mirror's back: nothing is delivered yet.
    bench.engine.GetUniverseManager()->GetUniverse(0)->SetChannel(17, 255);
    const ::testing::AssertionResult result = check.Check(bench.root, bench.engine);
    EXPECT_FALSE(result);
    EXPECT_EQ("UniverseManager/Universe[0]: level 17 is 0, engine 255", std::string(result.message()));
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // A checker without adapters fails on the first class it meets, here reported as class 0.
    CMirrorCheck empty;
    const ::testing::AssertionResult missing = empty.Check(bench.root, bench.engine);
    EXPECT_FALSE(missing);
    EXPECT_EQ("no adapter for class 0", std::string(missing.message()));
}

TEST_F(Mirror, SettleFailsOverItsBudgetAndSaysWhatWasSpent)
{
    CMirrorBench bench(IdleShow());
    // The second argument is the message budget, echoed in the report; the idle show's start-up
    // costs more than 10.
    const ::testing::AssertionResult result = bench.Start(400, 10);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, std::string(result.message()).find("above the budget of 10"));
    EXPECT_NE(std::string::npos, std::string(result.message()).find("engine -> interface: "));
}

namespace
{
// A fixture relabelled by a raw undoable batch: the proxies of the patch
// come with their branch; the runner works on any undoable batch.
void Relabel(CMirrorBench& bench, int index, const std::string& label)
{
    CMacro forward(TCmdClass::Fixture, TCmdCommand::SetLabel);
    forward.SetIndex0(index);
    forward.SetValue(CValue(label));
    CMacro back(forward);
    // The undo label is read from the engine before sending, so undo restores the fixture's
    // current name.
    back.SetValue(CValue(bench.engine.GetFixtureManager()->GetFixture(index)->GetName()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    bench.root.Send(list);
}
} // namespace

TEST_F(Mirror, RoundTripsGiveBackTheShowOnUndoAndRedo)
{
    CMirrorRoundTrip runner(check);
    // The first label holds angle brackets, quotes and an ampersand. The second row also gives a
    // further step in its third field, a universe increment, where the first row leaves that field
    // null.
    const std::vector<SMirrorRoundTripCase> rows = {
        {"relabel the first fixture", [](CMirrorBench& bench) { Relabel(bench, 0, "Front <\"&'> wash"); },
         nullptr},
        {"relabel the last fixture", [](CMirrorBench& bench) { Relabel(bench, 47, "Back"); },
         [](CMirrorBench& bench) { bench.root.GetUniverseManager()->GetUniverse(0)->Increment(300, 3); }},
    };
    for (const SMirrorRoundTripCase& row : rows)
    {
        CMirrorBench bench(IdleShow());
        ASSERT_TRUE(bench.Start());
        EXPECT_TRUE(runner.Run(bench, row)) << row;
    }
}

TEST_F(Mirror, TheRoundTripRunnerCatchesAnUndoThatRestoresTheWrongValue)
{
    CMirrorRoundTrip runner(check);
    // The undo names B instead of the label the fixture had, so the runner's comparison after undo
    // fails.
    const SMirrorRoundTripCase broken{"undo names another label",
                                      [](CMirrorBench& bench)
                                      {
                                          CMacro forward(TCmdClass::Fixture, TCmdCommand::SetLabel);
                                          forward.SetIndex0(0);
                                          forward.SetValue(CValue("A"));
                                          CMacro back(forward);
                                          back.SetValue(CValue("B"));
                                          CMacroList list;
                                          list.Add(forward);
                                          list.AddUndo(back);
                                          bench.root.Send(list);
                                      },
                                      nullptr};
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    const ::testing::AssertionResult result = runner.Run(bench, broken);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, std::string(result.message()).find("undo gave"));
}

TEST_F(Mirror, SoakOfRandomStepsKeepsTheMirrorEqual)
{
    CMirrorSoak soak;
    AddMirrorSoakSteps(soak);
    // Each seed gets its own bench and a fresh start, and 60 random steps are run against it.
    for (uint32_t seed : {CMirrorSoak::Seed(1u), CMirrorSoak::Seed(2u)})
    {
        CMirrorBench bench(IdleShow());
        ASSERT_TRUE(bench.Start());
        EXPECT_TRUE(soak.Run(bench, check, 60, seed));
    }
}

TEST_F(Mirror, AUniverseWhoseDigestDiffersIsFetchedWhole)
{
    CMirrorBench bench(IdleShow());
    // Levels set before the mirror knows the universe: their notices find
    // no proxy, and the digest comparison brings them.
    bench.engine.GetUniverseManager()->GetUniverse(0)->SetChannel(5, 99);
    bench.engine.GetUniverseManager()->GetUniverse(0)->SetChannel(511, 1);
    // Start finds that the universe's digest differs and fetches it whole: one value request goes
    // out, and 512 channel answers come in, one per channel from 0 to 511.
    ASSERT_TRUE(bench.Start());
    EXPECT_EQ(99, bench.root.GetUniverseManager()->GetUniverse(0)->GetLevel(5));
    EXPECT_EQ(1, bench.root.GetUniverseManager()->GetUniverse(0)->GetLevel(511));
    EXPECT_EQ(512u, bench.counters.in.Macros(TCmdClass::Universe, TCmdCommand::GetChannelOut));
    EXPECT_EQ(1u, bench.counters.out.Macros(TCmdClass::Universe, TCmdCommand::GetValue));
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}
