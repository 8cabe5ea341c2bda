/*
 * Runs end-to-end playback scenarios on a stepped engine bench. Faders, buttons and globals are
 * assigned to cue lists, groups or stack lists and driven by level, flash, go, back, bundles,
 * banks, swaps and beat periods. Results are read back from dimmer channels and list states. Each
 * test, or table row, builds its own CPlaybackBench, patches named dimmers and advances time with
 * Ticks. Channel checks compare against Dmx of the expected level with a tolerance of one step.
 */
#include "engine/playback/Playback.h"

#include "engine/core/Options.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/Programmer.h"
#include "support/PlaybackTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The playbacks of a stepped engine drive factory dimmers: what a fader,
// flash or go does is read back as the dimmer's DMX level.
namespace
{
// Playing, or paused after its last cue: either way the list shows.
bool Runs(const CCueList* list)
{
    return list->GetState() < clsReleasing;
}

// 0.5 gives lround(127.5) = 128 and 0.4 gives lround(102) = 102. Rounding is why channel checks
// allow a difference of 1.
int Dmx(float level)
{
    return static_cast<int>(std::lround(level * 255.0f));
}
} // namespace

// With fader start on, levels 1 and 0.5 start the list within two ticks and 0 does not. The
// fader's reported state copies the list's state. Pulling the level back to 0 stops the list and
// darkens the dimmer within three ticks.
TEST(PlaybackScenario, FaderStartStartsAtTheLevelAndReleasesAtZero)
{
    const struct
    {
        float level;
        bool starts;
    } rows[] = {{1.0f, true}, {0.5f, true}, {0.0f, false}};
    for (const auto& row : rows)
    {
        CPlaybackBench bench;
        CFixture* dimmer = bench.Named("Dimmer", "D1");
        CCueList* list = bench.LevelList("Front", {"D1"});
        CPlayback* fader = CPlaybackBench::Assign(bench.Fader(0), pfCueList, "Front");
        fader->SetFaderStart(true);
        bench.Ticks(1);
        EXPECT_EQ(clsStopped, list->GetState());
        fader->SetLevel(row.level, false);
        bench.Ticks(2);
        EXPECT_EQ(row.starts, Runs(list)) << row.level;
        EXPECT_NEAR(Dmx(row.level), bench.Channel(dimmer), 1) << row.level;
        EXPECT_EQ(static_cast<uint32_t>(list->GetState()), fader->GetState()) << "the mirror follows";
        // Down to zero releases the list; the release time is 0.
        fader->SetLevel(0.0f, false);
        bench.Ticks(3);
        EXPECT_EQ(clsStopped, list->GetState()) << row.level;
        EXPECT_EQ(0, bench.Channel(dimmer)) << row.level;
    }
}

TEST(PlaybackScenario, WithoutFaderStartTheFaderOnlyScalesARunningList)
{
    CPlaybackBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    CCueList* list = bench.LevelList("Front", {"D1"});
    CPlayback* fader = CPlaybackBench::Assign(bench.Fader(3), pfCueList, "Front");
    fader->SetLevel(0.4f, false);
    bench.Ticks(2);
    EXPECT_EQ(clsStopped, list->GetState());
    bench.Go(fader);
    bench.Ticks(1);
    EXPECT_TRUE(Runs(list));
    EXPECT_NEAR(Dmx(0.4f), bench.Channel(dimmer), 1);
    fader->SetLevel(0.0f, false);
    bench.Ticks(1);
    EXPECT_TRUE(Runs(list)) << "no fader start: zero only darkens";
    EXPECT_EQ(0, bench.Channel(dimmer));
}

// StartFlagged starts only the background-flagged button and fader, the fader at its level of 1,
// while the plain button's list stays stopped. ReleaseAll later stops only the plain button's
// list.
TEST(PlaybackScenario, BackgroundButtonsAndFadersStartAfterTheBootAndSurviveReleaseAll)
{
    CPlaybackBench bench;
    CFixture* d1 = bench.Named("Dimmer", "D1");
    CFixture* d2 = bench.Named("Dimmer", "D2");
    CFixture* d3 = bench.Named("Dimmer", "D3");
    CCueList* a = bench.LevelList("A", {"D1"});
    CCueList* b = bench.LevelList("B", {"D2"});
    CCueList* c = bench.LevelList("C", {"D3"});
    CPlayback* button = CPlaybackBench::Assign(bench.Button(5), pfCueList, "A");
    button->SetBackground(true);
    CPlayback* fader = CPlaybackBench::Assign(bench.Fader(2), pfCueList, "B");
    fader->SetBackground(true);
    fader->SetLevel(1.0f, false);
    CPlayback* plain = CPlaybackBench::Assign(bench.Button(6), pfCueList, "C");
    bench.playbacks->StartFlagged();
    bench.Ticks(2);
    EXPECT_TRUE(Runs(a));
    EXPECT_TRUE(Runs(b));
    EXPECT_EQ(clsStopped, c->GetState());
    EXPECT_EQ(255, bench.Channel(d1));
    EXPECT_EQ(255, bench.Channel(d2));
    EXPECT_EQ(0, bench.Channel(d3));

    // A list that runs already is left as it is: no second go.
    a->GoBack();
    const int current = a->GetCurrentCue();
    // GoBack moved the current cue, so an unchanged cue after StartBackground shows that no second
    // go was sent to a running list.
    bench.playbacks->StartBackground();
    EXPECT_EQ(current, a->GetCurrentCue());

    bench.Go(plain);
    EXPECT_TRUE(Runs(c));
    bench.playbacks->ReleaseAll();
    bench.Ticks(2);
    EXPECT_TRUE(Runs(a));
    EXPECT_TRUE(Runs(b));
    EXPECT_EQ(clsStopped, c->GetState());
    EXPECT_EQ(0, bench.Channel(d3));
}

// A differently cased label still binds the group. A fader's level becomes the group's level; a
// button's level of 1 is not written to it.
TEST(PlaybackScenario, AFaderOnAGroupSetsItsLevelAndAButtonDoesNot)
{
    CPlaybackBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    CGroup* group = bench.Group("Wash", {"D1"});
    CPlayback* fader = CPlaybackBench::Assign(bench.Fader(1), pfGroup, "wash");
    EXPECT_EQ(group, fader->GetGroup());
    EXPECT_EQ("Wash", fader->GetLabel()) << "the group's own spelling";
    fader->SetLevel(0.5f, false);
    bench.Ticks(1);
    EXPECT_FLOAT_EQ(0.5f, group->GetLevel());
    EXPECT_NEAR(Dmx(0.5f), bench.Channel(dimmer), 1);

    CPlayback* button = CPlaybackBench::Assign(bench.Button(1), pfGroup, "Wash");
    button->SetLevel(1.0f, false);
    bench.Ticks(1);
    EXPECT_FLOAT_EQ(0.5f, group->GetLevel()) << "a button leaves the group's level alone";
    EXPECT_NEAR(Dmx(0.5f), bench.Channel(dimmer), 1);

    // A go on a group playback selects the group; a release deselects it.
    EXPECT_FALSE(button->IsTargetActive());
    bench.Go(button);
    EXPECT_TRUE(group->GetSelection());
    EXPECT_TRUE(button->IsTargetActive());
    EXPECT_EQ(CRgba(0, 0, 255, 255), button->GetColour());
    button->SetButtonRelease(true, false);
    button->SetButtonRelease(false, false);
    EXPECT_FALSE(group->GetSelection());
    EXPECT_EQ(CRgba(0, 0, 128, 255), fader->GetColour());
}

// Fader 9 holds the inner list so the stack list can start it. While flash is held, both outputs
// sit at full even though the faders move to 0.6. Letting go applies 0.6, and the stack list's own
// level is 0.6 too.
TEST(PlaybackScenario, MovingAFaderDuringAFlashKeepsItsRealLevelForAfterwards)
{
    CPlaybackBench bench;
    CFixture* d1 = bench.Named("Dimmer", "D1");
    CFixture* d2 = bench.Named("Dimmer", "D2");
    bench.Group("Wash", {"D1"});
    CCueList* list = bench.LevelList("Inner", {"D2"});
    CStackList* stacks = bench.Stacks("Show", {list});
    // The stack starts the list; a fader that holds it runs it and lets the
    // stack list scale it.
    CPlaybackBench::Assign(bench.Fader(9), pfCueList, "Inner");
    CPlayback* group = CPlaybackBench::Assign(bench.Fader(0), pfGroup, "Wash");
    CPlayback* stack = CPlaybackBench::Assign(bench.Fader(1), pfStackList, "Show");
    ASSERT_EQ(stacks, stack->GetStackList());
    group->SetLevel(0.2f, false);
    stack->SetLevel(0.2f, false);
    bench.Go(stack);
    bench.Ticks(2);
    EXPECT_NEAR(Dmx(0.2f), bench.Channel(d1), 1);
    EXPECT_NEAR(Dmx(0.2f), bench.Channel(d2), 1);
    for (CPlayback* playback : {group, stack})
    {
        playback->SetFlash(true, false);
        playback->SetLevel(0.6f, false);
    }
    bench.Ticks(2);
    EXPECT_EQ(255, bench.Channel(d1)) << "full while the flash is held";
    EXPECT_EQ(255, bench.Channel(d2));
    for (CPlayback* playback : {group, stack})
    {
        playback->SetFlash(false, false);
    }
    bench.Ticks(2);
    EXPECT_NEAR(Dmx(0.6f), bench.Channel(d1), 1) << "the level the fader was moved to";
    EXPECT_NEAR(Dmx(0.6f), bench.Channel(d2), 1);
    EXPECT_FLOAT_EQ(0.6f, stacks->GetLevel());
}

// Per fixture the higher output wins. First 0.8 beats 0.25, then the list's 0.25 beats the group's
// 0.1, then the group's 0.1 shows once the list's fader is at 0.
TEST(PlaybackScenario, AGroupAndACueListOnOneFixtureTheHighestWins)
{
    CPlaybackBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    bench.LevelList("Look", {"D1"});
    bench.Group("All", {"D1"});
    CPlayback* look = CPlaybackBench::Assign(bench.Fader(0), pfCueList, "Look");
    CPlayback* all = CPlaybackBench::Assign(bench.Fader(1), pfGroup, "All");
    look->SetLevel(0.25f, false);
    bench.Go(look);
    all->SetLevel(0.8f, false);
    bench.Ticks(2);
    EXPECT_NEAR(Dmx(0.8f), bench.Channel(dimmer), 1);
    all->SetLevel(0.1f, false);
    bench.Ticks(1);
    EXPECT_NEAR(Dmx(0.25f), bench.Channel(dimmer), 1);
    look->SetLevel(0.0f, false);
    bench.Ticks(1);
    EXPECT_NEAR(Dmx(0.1f), bench.Channel(dimmer), 1);
}

// Faders 0 and 7 and button 0 share bundle 2; button 1 is in bundle 0. A go on any bundle member
// stops the other running members across faders and buttons, and bundle 0 releases nothing.
TEST(PlaybackScenario, PlaybacksOfABundleReleaseEachOther)
{
    CPlaybackBench bench;
    for (const char* name : {"D1", "D2", "D3", "D4"})
    {
        bench.Named("Dimmer", name);
    }
    CCueList* a = bench.LevelList("A", {"D1"});
    CCueList* b = bench.LevelList("B", {"D2"});
    CCueList* c = bench.LevelList("C", {"D3"});
    CCueList* d = bench.LevelList("D", {"D4"});
    CPlayback* faderA = CPlaybackBench::Assign(bench.Fader(0), pfCueList, "A");
    CPlayback* faderB = CPlaybackBench::Assign(bench.Fader(7), pfCueList, "B");
    CPlayback* buttonC = CPlaybackBench::Assign(bench.Button(0), pfCueList, "C");
    CPlayback* buttonD = CPlaybackBench::Assign(bench.Button(1), pfCueList, "D");
    for (CPlayback* playback : {faderA, faderB, buttonC})
    {
        playback->SetBundle(2);
    }
    bench.Go(faderA);
    bench.Go(faderB);
    EXPECT_EQ(clsStopped, a->GetState()) << "B's go released A";
    EXPECT_TRUE(Runs(b));
    bench.Go(buttonD);
    EXPECT_TRUE(Runs(b)) << "bundle 0 releases nobody";
    EXPECT_TRUE(Runs(d));
    bench.Go(buttonC);
    EXPECT_EQ(clsStopped, b->GetState());
    EXPECT_TRUE(Runs(c));
    EXPECT_TRUE(Runs(d));
    // Going back counts as well.
    faderA->SetButtonBack(true, false);
    faderA->SetButtonBack(false, false);
    bench.Ticks(1);
    EXPECT_EQ(clsStopped, c->GetState());
}

// The list already runs at full when go is pressed and held. Thirty-nine ticks of holding keep it
// running and the fortieth releases it. With the release at 1.0 s, each tick is 25 ms of engine
// time.
TEST(PlaybackScenario, HoldingGoForASecondReleasesWhileStillHeld)
{
    CPlaybackBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    CCueList* list = bench.LevelList("A", {"D1"});
    CPlayback* button = CPlaybackBench::Assign(bench.Button(4), pfCueList, "A");
    bench.Go(button);
    EXPECT_EQ(255, bench.Channel(dimmer));
    button->SetButtonGo(true, false);
    bench.Ticks(39);
    EXPECT_TRUE(Runs(list));
    bench.Ticks(1);
    EXPECT_EQ(clsStopped, list->GetState()) << "released at 1.0 s of engine time";
    EXPECT_EQ(0, bench.Channel(dimmer));
    button->SetButtonGo(false, false);
    bench.Ticks(1);
    EXPECT_EQ(clsStopped, list->GetState()) << "the let-go after the hold does nothing";
}

// Stepping folds banks into 0 to 7 and wraps: 0 back to 7 and 7 on to 0, each written to the
// options. SetBank keeps banks modulo 64. So 70 becomes 6, 12 shows buttons from 32 like bank 4
// and steps on to 5, and 0xFFFFFFFF becomes 63, showing buttons 56 to 63.
TEST(PlaybackScenario, BanksStepWithinEightAndTheReleaseModeReleasesABank)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    CPlaybackManager* manager = bench.playbacks;
    COptions* options = bench.engine.GetOptions();
    manager->PreviousBank(0);
    EXPECT_EQ(7, manager->GetBank(0));
    EXPECT_EQ(7u, options->GetBankFader());
    manager->NextBank(0);
    EXPECT_EQ(0, manager->GetBank(0));
    manager->SetBank(1, 70);
    EXPECT_EQ(6, manager->GetBank(1));
    manager->SetBank(1, 12);
    EXPECT_EQ(bench.Button(32), manager->GetPlaybackInBank(1, 0)) << "bank 12 shows what bank 4 shows";
    manager->NextBank(1);
    EXPECT_EQ(5, manager->GetBank(1));
    EXPECT_EQ(5u, options->GetBankButton());
    manager->SetBank(1, 0xFFFFFFFFu);
    EXPECT_EQ(63, manager->GetBank(1)) << "kept modulo 64, never negative";
    EXPECT_EQ(bench.Button(56), manager->GetPlaybackInBank(1, 0));
    EXPECT_EQ(bench.Button(63), manager->GetPlaybackInBank(1, 7));

    // Ten buttons from the bank's first are released; background ones stay.
    manager->SetBank(1, 2);
    std::vector<CCueList*> lists;
    for (int i = 0; i < 12; ++i)
    {
        const std::string label = "L" + std::to_string(i);
        lists.push_back(bench.LevelList(label, {"D1"}));
        CPlayback* button = CPlaybackBench::Assign(bench.Button(16 + i), pfCueList, label);
        bench.Go(button);
    }
    bench.Button(17)->SetBackground(true);
    CProgrammer* programmer = bench.engine.GetProgrammer();
    programmer->SetReleaseMode(true);
    // In release mode, NextBank releases buttons 16 to 25 instead of stepping and clears the mode.
    // Background button 17 and buttons 26 and 27 keep running.
    manager->NextBank(1);
    EXPECT_EQ(2, manager->GetBank(1)) << "the bank stays";
    EXPECT_FALSE(programmer->IsReleaseMode());
    for (int i = 0; i < 12; ++i)
    {
        const bool released = i < 10 && i != 1;
        EXPECT_EQ(!released, Runs(lists[static_cast<size_t>(i)])) << i;
    }
}

TEST(PlaybackScenario, SwappingMovesTargetsAndBundlesButLevelsStayWithThePositions)
{
    CPlaybackBench bench;
    CFixture* d1 = bench.Named("Dimmer", "D1");
    CFixture* d2 = bench.Named("Dimmer", "D2");
    CCueList* a = bench.LevelList("A", {"D1"});
    CGroup* b = bench.Group("B", {"D2"});
    CPlayback* first = CPlaybackBench::Assign(bench.Fader(0), pfCueList, "A");
    CPlayback* second = CPlaybackBench::Assign(bench.Fader(5), pfGroup, "B");
    first->SetBundle(1);
    first->SetLevel(0.7f, false);
    bench.Go(first);
    EXPECT_NEAR(Dmx(0.7f), bench.Channel(d1), 1);

    // Message 307 with indices 0 and 5 swaps these two faders. Targets, labels and bundles change
    // places while each position keeps its level. The group now under 0.7 lights D2, and the list
    // moves to level 0, so D1 goes dark.
    CMacro swap(TCmdClass::PlaybackManager, static_cast<TCmdCommand>(307));
    swap.SetIndex(0, 0);
    swap.SetIndex(1, 5);
    bench.Send(swap);
    EXPECT_EQ(b, first->GetGroup());
    EXPECT_EQ("B", first->GetLabel());
    EXPECT_EQ(0u, first->GetBundle());
    EXPECT_FLOAT_EQ(0.7f, first->GetLevel());
    EXPECT_EQ(a, second->GetCueList());
    EXPECT_EQ(1u, second->GetBundle());
    EXPECT_FLOAT_EQ(0.0f, second->GetLevel());
    bench.Ticks(1);
    EXPECT_FLOAT_EQ(0.7f, b->GetLevel()) << "the group follows the fader it now sits on";
    EXPECT_NEAR(Dmx(0.7f), bench.Channel(d2), 1);
    EXPECT_EQ(0, bench.Channel(d1));
    // The same swap again is its own undo.
    bench.Send(swap);
    EXPECT_EQ(a, first->GetCueList());
    EXPECT_EQ(b, second->GetGroup());
}

TEST(PlaybackScenario, AGlobalPlaybackGoesAndGoesBackWithoutTheProgrammer)
{
    CPlaybackBench bench;
    bench.Named("Fog Machine", "Fog");
    // Global 0 is bound to the fog list as soon as a fog machine is patched.
    CPlayback* fog = bench.Global(0);
    CCueList* list = bench.Manager()->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(list, fog->GetCueList()) << "bound as soon as the list is built";
    CProgrammer* programmer = bench.engine.GetProgrammer();
    programmer->SetReleaseMode(true);
    // Go on a global is momentary: the list runs while go is held. A back press leaves the
    // programmer's release mode set.
    fog->SetButtonGo(true, false);
    bench.Ticks(1);
    EXPECT_TRUE(Runs(list));
    fog->SetButtonBack(true, false);
    fog->SetButtonBack(false, false);
    EXPECT_TRUE(programmer->IsReleaseMode()) << "a global's back is never offered to the programmer";
    EXPECT_LT(list->GetState(), clsReleasing);
    fog->SetButtonGo(false, false);
    bench.Ticks(1);
    EXPECT_EQ(clsStopped, list->GetState()) << "momentary: the let-go releases";
}

TEST(PlaybackScenario, PlaybacksFollowRenamesAndDeletionsOfTheirTargets)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    CCueList* list = bench.LevelList("Intro", {"D1"});
    // Labels match case-insensitively and take the list's spelling, so both playbacks count as
    // holders and follow the rename below.
    CPlayback* fader = CPlaybackBench::Assign(bench.Fader(0), pfCueList, "intro");
    CPlayback* button = CPlaybackBench::Assign(bench.Button(0), pfCueList, "INTRO");
    EXPECT_EQ("Intro", fader->GetLabel());
    EXPECT_EQ(2u, list->GetCountHolder());
    list->SetLabel("Outro");
    EXPECT_EQ("Outro", fader->GetLabel());
    EXPECT_EQ("Outro", button->GetLabel());
    // A level taken over from the list goes through fader start too.
    fader->SetLevel(0.3f, false);
    EXPECT_FLOAT_EQ(0.3f, list->GetLevel());

    // Removing the list clears the fader's function and label and unbinds the button.
    bench.Manager()->RemoveCueList(list);
    EXPECT_EQ(static_cast<uint32_t>(pfNone), fader->GetFunction());
    EXPECT_EQ("", fader->GetLabel());
    EXPECT_EQ(nullptr, button->GetCueList());
    EXPECT_EQ(CRgba(128, 128, 128, 255), button->GetColour());

    // An unbound label binds as soon as its list exists.
    CPlayback* waiting = CPlaybackBench::Assign(bench.Fader(9), pfCueList, "Later");
    EXPECT_EQ(nullptr, waiting->GetCueList());
    EXPECT_TRUE(waiting->IsTargetIdle());
    CCueList* later = bench.Manager()->AddCueList("Later", -1, false);
    EXPECT_EQ(later, waiting->GetCueList());
    EXPECT_EQ(CRgba(255, 0, 0, 255), waiting->GetColour()) << "a stopped cue list shows red";
}

TEST(PlaybackScenario, AGlobalPlaybackKeepsItsLabelWhileItsListIsBuiltAgain)
{
    CPlaybackBench bench;
    CFixture* fog = bench.Named("Fog Machine", "Fog");
    // Deleting the fog machine removes the global list. Global 0 keeps its reserved label and
    // cue-list function with state unknown, so patching another fog machine binds it again.
    CPlayback* global = bench.Global(0);
    ASSERT_NE(nullptr, global->GetCueList());
    bench.patch->DeleteFixture(fog);
    EXPECT_EQ(nullptr, bench.Manager()->GetGlobalList(glkFog));
    EXPECT_EQ(nullptr, global->GetCueList());
    EXPECT_EQ("__global_fog__", global->GetLabel());
    EXPECT_EQ(static_cast<uint32_t>(pfCueList), global->GetFunction());
    EXPECT_EQ(static_cast<uint32_t>(clsUnknown), global->GetState());
    bench.Named("Fog Machine", "Fog 2");
    EXPECT_EQ(bench.Manager()->GetGlobalList(glkFog), global->GetCueList());
}

TEST(PlaybackScenario, AListBoundBeforeAnyTempoChangeStepsOnTheStartingBeat)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    CCueList* list = bench.LevelList("Chase", {"D1"});
    CPlaybackBench::Assign(bench.Button(0), pfCueList, "Chase");
    // 120 BPM, "1/1": one step a beat, not eight.
    EXPECT_FLOAT_EQ(0.0625f, bench.playbacks->GetBeatPeriod());
    EXPECT_FLOAT_EQ(0.5f, list->GetStepTime());
}

TEST(PlaybackScenario, TheBeatReachesTheCueListsOfFadersAndButtonsOnly)
{
    CPlaybackBench bench;
    bench.Named("Dimmer", "D1");
    bench.Named("Fog Machine", "Fog");
    CCueList* list = bench.LevelList("Chase", {"D1"});
    CPlaybackBench::Assign(bench.Button(2), pfCueList, "Chase");
    CCueList* fog = bench.Manager()->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, fog);
    // Doubling the period from 0.0625 to 0.125 doubles the step time of a list held by a button.
    // The fog list keeps its step time. A list bound after that takes 0.125 at binding and matches
    // the first list.
    const float fogStep = fog->GetStepTime();
    // The period given is already that of an eighth beat.
    bench.playbacks->SetBeatPeriod(0.0625f);
    const float step = list->GetStepTime();
    bench.playbacks->SetBeatPeriod(0.125f);
    EXPECT_FLOAT_EQ(0.125f, bench.playbacks->GetBeatPeriod());
    EXPECT_FLOAT_EQ(2.0f * step, list->GetStepTime());
    EXPECT_FLOAT_EQ(fogStep, fog->GetStepTime()) << "no beat feed for the globals";
    // A list bound later takes the stored period at once.
    CCueList* other = bench.LevelList("Other", {"D1"});
    CPlaybackBench::Assign(bench.Fader(2), pfCueList, "Other");
    EXPECT_FLOAT_EQ(list->GetStepTime(), other->GetStepTime());
}

// Ticks at rest pass over playbacks with nothing bound; one bound later, at
// any place in the lists, runs its list from the next tick: assigned to a
// list that exists, or waiting under the label of a list made later.
TEST(PlaybackScenario, APlaybackBoundAfterTicksAtRestRunsFromTheNextTick)
{
    // A button plays at full whatever its level.
    const struct
    {
        // kind is the section passed to GetPlayback, 0 for faders and 1 for buttons. half and
        // quarter are the expected outputs at levels 0.5 and 0.25; a button plays at full, so both
        // are 1 in its rows.
        int kind;
        int index;
        bool listFirst;
        float half;
        float quarter;
    } rows[] = {{0, 0, true, 0.5f, 0.25f},
                {0, 37, true, 0.5f, 0.25f},
                {1, 63, true, 1.0f, 1.0f},
                {0, 12, false, 0.5f, 0.25f},
                {1, 5, false, 1.0f, 1.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.kind) + " " + std::to_string(row.index) + (row.listFirst ? "" : " waiting"));
        CPlaybackBench bench;
        CFixture* dimmer = bench.Named("Dimmer", "D1");
        CPlayback* playback = bench.playbacks->GetPlayback(row.kind, row.index);
        // listFirst rows create the list before the ticks and assign after them. The other rows
        // assign to a label with no list, then create the list after the ticks and call
        // BindTargets.
        CCueList* list = row.listFirst ? bench.LevelList("Front", {"D1"}) : nullptr;
        if (!row.listFirst)
        {
            CPlaybackBench::Assign(playback, pfCueList, "Front");
        }
        bench.Ticks(5);
        EXPECT_EQ(0, bench.Channel(dimmer));
        if (row.listFirst)
        {
            CPlaybackBench::Assign(playback, pfCueList, "Front");
        }
        else
        {
            list = bench.LevelList("Front", {"D1"});
            bench.playbacks->BindTargets();
        }
        // A fader starts its list by its level, a button by Go.
        playback->SetFaderStart(true);
        playback->SetLevel(0.5f, false);
        if (row.kind == 1)
        {
            bench.Go(playback);
        }
        bench.Ticks(2);
        EXPECT_TRUE(Runs(list));
        EXPECT_NEAR(Dmx(row.half), bench.Channel(dimmer), 1);
        playback->SetLevel(0.25f, false);
        bench.Ticks(2);
        EXPECT_NEAR(Dmx(row.quarter), bench.Channel(dimmer), 1);
    }
}
