/*
 * Tests that a proxy playback bound to a cue list or a stack list mirrors the engine: its target
 * flag, function, colour, count, state, current index and label follow assignment, goes, renaming
 * and deletion from either side. Each test builds lists in the engine, starts a CMirrorBench made
 * from the idle cue show, acts on the proxy root, calls Settle so the traffic between proxy and
 * engine finishes, and then asks CMirrorCheck whether root and engine agree. One test runs a table
 * of undo and redo round trips. Two tests count messages by command class, over a fader drag and
 * over a running chase, and bound them per step or per second.
 */
#include "support/CueMirrorSupport.h"
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"
#include "support/ProxyTestSupport.h"

#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "util/Colour16.h"
#include "util/TimeValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
class PlaybackCueList : public ::testing::Test
{
protected:
    // The checker gets its adapters before any Check call. The bench is built but not started, so
    // each test can build engine lists first and then call Start.
    PlaybackCueList() : bench(CueMirrorIdleShow()) { AddMirrorAdapters(check); }

    CPrxPlayback* Playback(int kind, uint32_t index)
    {
        return bench.root.GetPlaybackManager()->GetPlayback(kind, index);
    }
    // Tests pass labels in a different case than the lists were built with ("song" for "Song",
    // "SET" for "Set") and expect them to be found.
    CPrxCueList* CueList(const std::string& label)
    {
        return bench.root.GetCueListManager()->FindCueList(label);
    }
    CPrxStackList* StackList(const std::string& label)
    {
        return bench.root.GetStackListManager()->FindStackList(label);
    }
    // A go: press and release within one frame.
    void Go(CPrxPlayback* playback)
    {
        playback->SetButtonSec(true);
        playback->SetButtonSec(false);
    }

    CMirrorBench bench;
    CMirrorCheck check;
};

// Messages of the cue and playback protocol.
uint64_t CueAndPlaybackMessages(const SMirrorCounters& spent)
{
    uint64_t total = 0;
    for (int classId : {45, 46, 47, 48, 49, 50, 59, 61, 62, 63, 74, 75, 76, 77})
    {
        total += spent.in.Macros(static_cast<TCmdClass>(classId)) +
                 spent.out.Macros(static_cast<TCmdClass>(classId));
    }
    return total;
}
} // namespace

TEST_F(PlaybackCueList, ColourAndTargetFollowACueListItsStateAndItsDeletion)
{
    // The playback later reports a count of 2 for this list.
    BuildCueList(bench.engine, "Song", 4, 2);
    ASSERT_TRUE(bench.Start());
    CPrxPlayback* fader = Playback(0, 2);
    // Assigning nothing to a playback that holds nothing records no history step, as the next line
    // checks.
    fader->AssignCueList(nullptr);
    EXPECT_FALSE(bench.root.CanUndo());
    fader->AssignCueList(CueList("song"));
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(fader->HasTarget());
    EXPECT_EQ(0u, fader->GetFunction());
    EXPECT_EQ(CRgba(255, 0, 0, 255), fader->GetColour()) << "a stopped list is red";
    EXPECT_EQ(2u, fader->GetCount());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // The first cue runs at once (no times) and the list waits on the
    // second's halt: paused, yellow.
    Go(fader);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(1u, fader->GetState());
    EXPECT_EQ(CRgba(255, 255, 0, 255), fader->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    Go(fader);
    ASSERT_TRUE(bench.Settle());
    // The second go moves the list on to its second cue, index 1.
    EXPECT_EQ(1u, fader->GetCurrentIndex());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // Renamed: the engine renames the playback's label with it.
    CueList("Song")->SetLabel("Tune");
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ("Tune", fader->GetLabel());
    EXPECT_TRUE(fader->HasTarget());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // Deleted: the playback holds no pointer to it and has no target.
    bench.root.GetCueListManager()->RemoveCueLists({CueList("Tune")});
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(fader->HasTarget());
    // Deletion leaves the same function value and grey colour that an engine-side unassignment
    // gives.
    EXPECT_EQ(3u, fader->GetFunction());
    EXPECT_EQ(CRgba(128, 128, 128, 255), fader->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // Deleted by the engine behind the history's back, while bound.
    BuildCueList(bench.engine, "Other", 2, 1);
    ASSERT_TRUE(bench.Settle());
    fader->AssignCueList(CueList("Other"));
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(fader->HasTarget());
    // The removal goes straight to the engine manager, so the proxy learns of it only through the
    // mirror's notices, not through its own history.
    bench.engine.GetCueListManager()->RemoveCueList(bench.engine.GetCueListManager()->FindByLabel("Other"));
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(fader->HasTarget());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(PlaybackCueList, ColourAndTargetFollowAStackList)
{
    BuildCueList(bench.engine, "Intro", 2, 2);
    BuildStackList(bench.engine, "Set", {{"Intro"}, {"Intro"}});
    ASSERT_TRUE(bench.Start());
    CPrxPlayback* button = Playback(1, 4);
    // If the cue list "Intro" is not mirrored, nothing is assigned and the HasTarget check below
    // fails.
    button->AssignStackList(CueList("Intro") ? StackList("SET") : nullptr);
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(button->HasTarget());
    EXPECT_EQ(2u, button->GetFunction());
    EXPECT_EQ(2u, button->GetCount());
    EXPECT_EQ(CRgba(255, 0, 115, 255), button->GetColour()) << "a stopped stack list";
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    Go(button);
    ASSERT_TRUE(bench.Settle());
    EXPECT_NE(3u, button->GetState());
    // Once running, the colour is whatever the state colour table gives for function 2 in the
    // current state, and it no longer equals the stopped colour.
    EXPECT_EQ(GetPlaybackStateColour(2, button->GetState(), false), button->GetColour());
    EXPECT_NE(CRgba(255, 0, 115, 255), button->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    bench.root.GetStackListManager()->RemoveStackLists({StackList("Set")});
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(button->HasTarget());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// A list made under the label a playback waits for: once its label is
// mirrored, the playback holds it.
TEST_F(PlaybackCueList, AListMadeLaterIsFoundByItsLabel)
{
    ASSERT_TRUE(bench.Start());
    CPrxPlayback* fader = Playback(0, 9);
    // Function 0 first, so the label set next names a cue list to wait for, not some other kind of
    // target.
    fader->SetFunction(0);
    ASSERT_TRUE(bench.Settle());
    fader->SetLabel("Encore");
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(fader->HasTarget());
    // The lower-case label still matches the playback's "Encore".
    bench.root.GetCueListManager()->AddCueList("encore");
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(fader->HasTarget());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(PlaybackCueList, RoundTripsOfCueListPlaybacks)
{
    BuildCueList(bench.engine, "Song", 4, 2);
    BuildCueList(bench.engine, "Chorus", 4, 2);
    BuildStackList(bench.engine, "Set", {{"Song"}, {"Chorus"}});
    ASSERT_TRUE(bench.Start());
    // Clearing the history after the setup keeps it out of the undo and redo that the round trip
    // exercises.
    const auto assign = [this](int kind, uint32_t index, const std::string& list)
    {
        Playback(kind, index)->AssignCueList(CueList(list));
        ASSERT_TRUE(bench.Settle());
        bench.root.ClearHistory();
    };
    // A playback keeps the state of the list it drove once it drives none
    // (nothing sets it back, and an unassigned playback shows grey whatever
    // it is): the playbacks a row assigns afresh have driven a list before.
    const auto used = [this, assign](int kind, uint32_t index)
    {
        assign(kind, index, "Song");
        // Clearing the target leaves the playback with the state it took from driving "Song", so
        // the row's undo must give back that state too.
        Playback(kind, index)->ClearTarget();
        ASSERT_TRUE(bench.Settle());
        bench.root.ClearHistory();
    };
    // Each row holds a name, the operation under test, and an optional setup run before it. An
    // empty setup means none.
    const SMirrorRoundTripCase rows[] = {
        {"assign a cue list", [this](CMirrorBench&) { Playback(0, 1)->AssignCueList(CueList("Chorus")); },
         [used](CMirrorBench&) { used(0, 1); }},
        {"assign a stack list", [this](CMirrorBench&) { Playback(1, 7)->AssignStackList(StackList("set")); },
         [used](CMirrorBench&) { used(1, 7); }},
        {"give a cue-list fader another list",
         [this](CMirrorBench&) { Playback(0, 1)->AssignCueList(CueList("Song")); },
         {}},
        {"swap cue-list faders",
         [this](CMirrorBench& b)
         { b.root.GetPlaybackManager()->SwapPlaybacks(false, Playback(0, 1), Playback(0, 6)); },
         [assign](CMirrorBench&) { assign(0, 6, "Chorus"); }},
        {"clear a cue-list fader", [this](CMirrorBench&) { Playback(0, 6)->ClearTarget(); }, {}},
        {"a cue-list fader's function", [this](CMirrorBench&) { Playback(0, 1)->SetFunction(3); }, {}},
    };
    // All rows share one bench, so each row starts from the show the earlier rows left.
    for (const SMirrorRoundTripCase& row : rows)
    {
        EXPECT_TRUE(CMirrorRoundTrip(check).Run(bench, row));
    }
}

// A fader drag on a cue-list playback: the set, the playback's notice, its
// request and its answer; the list's own level notice comes beside them and
// asks for nothing.
TEST_F(PlaybackCueList, AFaderDragCostsFourMessagesOfPlaybackProtocolPerStep)
{
    BuildCueList(bench.engine, "Song", 8, 2);
    ASSERT_TRUE(bench.Start());
    CPrxPlayback* fader = Playback(0, 0);
    fader->AssignCueList(CueList("Song"));
    ASSERT_TRUE(bench.Settle());
    // A first move before counting, so one-off traffic is not charged to the drag.
    fader->SetLevelPri(0.51f);
    ASSERT_TRUE(bench.Settle());
    const SMirrorCounters before = bench.counters;
    const int steps = 20;
    for (int step = 0; step < steps; ++step)
    {
        // Levels run 0, 0.05, up to 0.95 over the 20 steps.
        fader->SetLevelPri(0.05f * static_cast<float>(step));
        ASSERT_TRUE(bench.Settle());
    }
    const SMirrorCounters spent = bench.Since(before);
    uint64_t playback = 0;
    for (int classId : {59, 61, 62, 63})
    {
        playback += spent.in.Macros(static_cast<TCmdClass>(classId)) +
                    spent.out.Macros(static_cast<TCmdClass>(classId));
    }
    // For example, 80 playback-class messages over 20 steps give 4.0, the most allowed. The list's
    // own level notice may add one more per step to the wider count.
    const double perStep = static_cast<double>(playback) / steps;
    const double cueAndPlayback = static_cast<double>(CueAndPlaybackMessages(spent)) / steps;
    std::printf(
        "fader drag on a cue-list playback: %.2f playback messages, %.2f cue and playback messages per "
        "level change\n",
        perStep, cueAndPlayback);
    EXPECT_LE(perStep, 4.0) << spent.Describe();
    EXPECT_LE(cueAndPlayback, 5.0) << spent.Describe();
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// A 4-step chase over the 48 fixtures, every cue crossfading dimmer and
// colour, run for 10 s of ticks: the cue and playback protocol it costs.
TEST_F(PlaybackCueList, AChaseOn48FixturesStaysWithinItsBudget)
{
    CCueList* chase = BuildCueList(bench.engine, "Chase", 48, 4);
    const CRgba colours[] = {CRgba(255, 0, 0, 255), CRgba(0, 255, 0, 255), CRgba(0, 0, 255, 255),
                             CRgba(255, 255, 255, 255)};
    // Cue c gives fixture t colour (c + t) % 4. For example, in cue 1 fixture 0 is green and
    // fixture 3 is red, so every fixture changes colour at every step.
    for (uint32_t c = 0; c < chase->GetCountCue(); ++c)
    {
        CCue* cue = chase->GetCue(static_cast<int>(c));
        CTimeValue fade;
        fade.SetSeconds(0.4);
        cue->SetFadeIn(fade, true);
        cue->SetFadeOut(fade, true);
        for (int t = 0; t < 48; ++t)
        {
            cue->GetStream(t)
                ->GetChange(utColourRgb, false)
                ->SetArgument(CValue(CColour16(colours[(c + t) % 4])));
        }
    }
    // Chase and loop together keep the list stepping for the whole measurement.
    chase->SetChase(true);
    chase->SetLoop(true);
    ASSERT_TRUE(bench.Start());
    CPrxPlayback* fader = Playback(0, 0);
    fader->AssignCueList(CueList("Chase"));
    ASSERT_TRUE(bench.Settle());
    fader->SetLevelPri(1.0f);
    Go(fader);
    // A running chase never settles: a second of it first, then 10 counted.
    bench.Seconds(1.0f);
    ASSERT_EQ(0u, fader->GetState()) << "the chase runs";

    const SMirrorCounters before = bench.counters;
    const uint32_t firstCue = fader->GetCurrentIndex();
    bench.Seconds(10.0f);
    // Outgoing traffic is counted before the difference is taken, so requests still queued are
    // included.
    bench.CountOutgoing();
    const SMirrorCounters spent = bench.Since(before);
    const double perSecond = static_cast<double>(CueAndPlaybackMessages(spent)) / 10.0;
    std::printf("4-step chase on 48 fixtures: %.1f cue and playback messages/s (%.1f in all, DMX-driven "
                "included)\n",
                perSecond, static_cast<double>(spent.Total()) / 10.0);
    EXPECT_LE(perSecond, 500.0) << spent.Describe();
    // Inbound index notices on the fader class show that the current cue changed during the
    // counted ten seconds.
    EXPECT_GT(spent.in.Macros(TCmdClass::PlaybackFader, TCmdCommand::ccGetIndex), 0u)
        << "the chase stepped: " << firstCue;
    // Released, it stops and the mirror settles equal.
    fader->SetButtonQua(true);
    fader->SetButtonQua(false);
    // More rounds than the default are allowed, for the fades still running when the chase stops.
    ASSERT_TRUE(bench.Settle(400));
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}
