#include "engine/cues/CueList.h"

#include "support/CueListTestSupport.h"

#include <cmath>

// A cue list as a player, on a stepped engine with factory dimmers and an
// RGB PAR: the state machine, follow-on, release, speed, chase timing and
// the beat, holders, level and flash. Every count is in engine ticks of
// 25 ms; a fade of 0.5 s ends on its 21st tick (the cue hands its changes
// the position before each tick's step).

namespace
{
const float kEighthAt120Bpm = 0.0625f;

// Two dimmers D1 and D2 as targets 0 and 1 of the bench's list.
struct STwoDimmers
{
    STwoDimmers()
    {
        d1 = bench.Named("Dimmer", "D1");
        d2 = bench.Named("Dimmer", "D2");
        bench.list->AddTarget("D1", true);
        bench.list->AddTarget("D2", true);
        bench.list->SetReleaseTime(Secs(1), true);
    }
    CCueListBench bench;
    CFixture* d1 = nullptr;
    CFixture* d2 = nullptr;
};
} // namespace

TEST(CueListPlayback, HaltCuesPauseAfterEachAndTheLastReleasesThenStops)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    list->SetLoop(false);
    f.bench.LevelCue(1.0f, 0.5);
    f.bench.LevelCue(0.5f, 0.5);
    f.bench.LevelCue(0.25f, 0.5);
    EXPECT_EQ(-1, list->GetCurrentCue());

    list->Go();
    EXPECT_EQ(clsPlaying, list->GetState());
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    // Paused, the values stay.
    f.bench.Step(40);
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(255, f.bench.Channel(f.d1));

    list->Go();
    EXPECT_EQ(1, list->GetCurrentCue());
    EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    EXPECT_NEAR(128, f.bench.Channel(f.d1), 1);

    // The end of the last cue of a list that does not loop releases it.
    list->Go();
    EXPECT_EQ(2, list->GetCurrentCue());
    EXPECT_EQ(21, f.bench.StepUntil(clsReleasing));
    ASSERT_NE(nullptr, list->GetReleaseCue());
    EXPECT_NEAR(64, f.bench.Channel(f.d1), 1);
    f.bench.Step(21);
    EXPECT_NEAR(32, f.bench.Channel(f.d1), 2);
    EXPECT_EQ(clsReleasing, list->GetState());
    EXPECT_EQ(20, f.bench.StepUntil(clsStopped));
    EXPECT_EQ(0, f.bench.Channel(f.d1));
    EXPECT_EQ(nullptr, list->GetReleaseCue());
    EXPECT_EQ(0u, list->GetTarget(0)->GetCountStored());
    EXPECT_EQ(-1.0f, CCueListBench::HeldDimmer(f.d1, list->GetTarget(0)));
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(0u, list->GetCountRunning());
}

TEST(CueListPlayback, ALoopingListGoesFromTheLastCueToTheFirstAndBack)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.5);
    f.bench.LevelCue(0.5f, 0.5);
    f.bench.LevelCue(0.25f, 0.5);
    for (int cue = 0; cue < 3; ++cue)
    {
        list->Go();
        EXPECT_EQ(cue, list->GetCurrentCue());
        EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    }
    list->Go();
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(clsPlaying, list->GetState());
    EXPECT_EQ(nullptr, list->GetReleaseCue());
    f.bench.StepUntil(clsPaused);
    EXPECT_EQ(255, f.bench.Channel(f.d1));

    list->GoBack();
    EXPECT_EQ(2, list->GetCurrentCue());
    EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    EXPECT_NEAR(64, f.bench.Channel(f.d1), 1);
    list->GoBack();
    EXPECT_EQ(1, list->GetCurrentCue());
}

TEST(CueListPlayback, GoesThatDoNothing)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    // A list without cues.
    list->Go();
    list->GoBack();
    list->JumpTo(0);
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ(-1, list->GetCurrentCue());

    list->SetLoop(false);
    f.bench.LevelCue(1.0f, 0.0);
    f.bench.LevelCue(0.5f, 0.0);
    list->JumpTo(2);
    EXPECT_EQ(clsStopped, list->GetState());
    list->GoBack();
    EXPECT_EQ(clsStopped, list->GetState());

    list->Go();
    f.bench.StepUntil(clsPaused);
    // A go back from the first cue of a list that does not loop.
    list->GoBack();
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(0, list->GetCurrentCue());
    // A go past the last cue.
    list->JumpTo(1);
    list->Pause();
    list->Go();
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(1, list->GetCurrentCue());
}

TEST(CueListPlayback, AFollowCueStartsWhenTheCueBeforeHasFinished)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.5);
    f.bench.LevelCue(0.0f, 0.5, ccondFollow);
    f.bench.LevelCue(0.5f, 0.5);
    list->Go();
    f.bench.Step(20);
    EXPECT_EQ(0, list->GetCurrentCue());
    f.bench.Step();
    // Started, not yet advanced: the current index moved on by one.
    EXPECT_EQ(1, list->GetCurrentCue());
    EXPECT_EQ(std::vector<CCue*>{list->GetCue(1)}, f.bench.Running());
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    EXPECT_EQ(0, f.bench.Channel(f.d1));
    EXPECT_EQ(1, list->GetCurrentCue());
}

TEST(CueListPlayback, AWaitCueStartsOnTheTickAfterTheCueBeforeStarts)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.5);
    f.bench.LevelCue(1.0f, 0.5, ccondWait, 1);
    f.bench.LevelCue(0.0f, 0.5);
    list->Go();
    f.bench.Step();
    EXPECT_EQ((std::vector<CCue*>{list->GetCue(0), list->GetCue(1)}), f.bench.Running());
    EXPECT_EQ(csIdle, list->GetCue(1)->GetState());
    f.bench.Step();
    EXPECT_EQ(csStarted, list->GetCue(1)->GetState());
    // The Wait cue runs one tick behind and the current index stays.
    EXPECT_EQ(22, 2 + f.bench.StepUntil(clsPaused));
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    EXPECT_EQ(255, f.bench.Channel(f.d2));
}

TEST(CueListPlayback, FollowCuesWithWaitsLoopAtAFixedPeriod)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.5, ccondFollow)->SetWait(Secs(0.25));
    f.bench.LevelCue(0.0f, 0.5, ccondFollow)->SetWait(Secs(0.25));
    list->Go();
    // The cue gone to does not wait; the ones that follow wait 10 ticks.
    std::vector<int> changes;
    int current = list->GetCurrentCue();
    for (int tick = 1; tick <= 150; ++tick)
    {
        f.bench.Step();
        if (list->GetCurrentCue() != current)
        {
            current = list->GetCurrentCue();
            changes.push_back(tick);
        }
    }
    EXPECT_EQ((std::vector<int>{21, 52, 83, 114, 145}), changes);
    EXPECT_EQ(clsPlaying, list->GetState());
}

TEST(CueListPlayback, JumpingToAWaitCueStartsTheCueAfterItWrappingRound)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.5, ccondHalt, 1);
    f.bench.LevelCue(0.5f, 0.5, ccondWait);
    f.bench.LevelCue(0.5f, 0.5, ccondWait);
    list->JumpTo(1);
    EXPECT_EQ(1, list->GetCurrentCue());
    EXPECT_EQ((std::vector<CCue*>{list->GetCue(1), list->GetCue(2), list->GetCue(0)}), f.bench.Running());
    EXPECT_TRUE(list->IsFollowOnSuppressed());
}

TEST(CueListPlayback, AfterAGoBackTheCueAfterDoesNotFollowOn)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.5);
    f.bench.LevelCue(0.0f, 0.5, ccondFollow);
    list->Go();
    f.bench.StepUntil(clsPaused);
    EXPECT_EQ(1, list->GetCurrentCue());

    list->GoBack();
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_FALSE(list->IsFollowOnSuppressed());
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    // A jump behaves the same way.
    list->JumpTo(0);
    EXPECT_EQ(21, f.bench.StepUntil(clsPaused));
    EXPECT_EQ(0, list->GetCurrentCue());
    // A go lets the cues follow again.
    list->Go();
    EXPECT_EQ(1, list->GetCurrentCue());
}

TEST(CueListPlayback, SpeedScalesTheTimeOfAnOrdinaryList)
{
    struct SCase
    {
        float speed;
        double seconds; // the cue's position after 8 ticks
    };
    const SCase cases[] = {{1.0f, 2.0}, {0.75f, 1.1}, {0.5f, 0.2}, {0.25f, 0.1}, {0.0f, 0.0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        STwoDimmers f;
        CCue* cue = f.bench.LevelCue(1.0f, 2.0);
        f.bench.list->SetSpeed(c.speed);
        f.bench.list->Go();
        f.bench.Step(8);
        EXPECT_NEAR(c.seconds, cue->GetPosition().GetSeconds(), 0.01);
    }
    // Ten times as fast: the 2 s fade is done on the 9th tick; at speed 0
    // the list stands, Playing.
    STwoDimmers fast;
    fast.bench.LevelCue(1.0f, 2.0);
    fast.bench.list->SetSpeed(1.0f);
    fast.bench.list->Go();
    EXPECT_EQ(9, fast.bench.StepUntil(clsPaused));
    STwoDimmers still;
    still.bench.LevelCue(1.0f, 2.0);
    still.bench.list->SetSpeed(0.0f);
    still.bench.list->Go();
    still.bench.Step(200);
    EXPECT_EQ(clsPlaying, still.bench.list->GetState());
    EXPECT_EQ(0, still.bench.Channel(still.d1));
}

TEST(CueListPlayback, TheSpeedPicksTheTempoDivider)
{
    const std::pair<float, uint32_t> cases[] = {
        {0.95f, 0u}, {0.9f, 1u}, {0.8f, 1u}, {0.75f, 2u}, {0.6f, 3u}, {0.5f, 3u}, {0.4f, 3u}, {0.39f, 4u},
        {0.25f, 4u}, {0.2f, 5u}, {0.1f, 5u}, {0.05f, 6u}, {0.0f, 6u}, {7.0f, 0u}, {-1.0f, 6u}};
    for (const auto& c : cases)
    {
        CCueList list(nullptr, nullptr);
        list.SetSpeed(c.first);
        EXPECT_EQ(c.second, list.GetTempoDivider()) << c.first;
        EXPECT_LE(list.GetSpeed(), 1.0f);
        EXPECT_GE(list.GetSpeed(), 0.0f);
    }
    // Not finite: ignored.
    CCueList list(nullptr, nullptr);
    list.SetSpeed(0.8f);
    list.SetSpeed(std::nanf(""));
    list.SetSpeed(INFINITY);
    EXPECT_FLOAT_EQ(0.8f, list.GetSpeed());
    EXPECT_EQ(1u, list.GetTempoDivider());
}

TEST(CueListPlayback, SpeedChangesAreNotifiedAndMarkTheListModified)
{
    CCueListBench bench;
    bench.list->SetModified(false);
    bench.Outgoing();
    bench.list->SetSpeed(0.8f);
    EXPECT_EQ((std::vector<uint32_t>{116, NOTIFY_SPEED, NOTIFY_MODIFIED}), bench.ListCodes());
    EXPECT_TRUE(bench.list->IsModified());
    bench.list->SetSpeed(0.8f);
    // Within one band the divider stays.
    bench.list->SetSpeed(0.85f);
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_SPEED}), bench.ListCodes());
}

namespace
{
// A chase of two cues over D1 and D2 at 120 BPM: one on, the other off.
struct SChase : STwoDimmers
{
    explicit SChase(float attack)
    {
        CCueList* list = bench.list;
        CCue* first = bench.LevelCue(1.0f, 0.0);
        first->GetStream(1)->GetChange(utDimmer, true)->SetArgument(CValue(0.0f));
        CCue* second = bench.LevelCue(0.0f, 0.0);
        second->GetStream(1)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
        list->SetChase(true);
        list->SetAttack(attack);
        list->SetBeatPeriod(kEighthAt120Bpm);
    }
};
} // namespace

TEST(CueListPlayback, AChaseStepsOnTheBeatAndTheAttackSplitsDelayAndFade)
{
    struct SSample
    {
        int tick;
        int d1;
        int d2;
    };
    struct SCase
    {
        float attack;
        std::vector<SSample> samples;
    };
    // One step is one beat, 0.5 s. The cue gone to starts at its delay; the
    // next takes over where that step ended and waits its delay first, so
    // every later step lasts its 20 ticks exactly.
    const SCase cases[] = {
        {0.0f, {{1, 0, 0}, {11, 128, 0}, {21, 255, 0}, {31, 128, 128}, {41, 0, 255}, {51, 128, 128}}},
        {0.5f, {{6, 128, 0}, {11, 255, 0}, {21, 255, 0}, {26, 128, 128}, {31, 0, 255}, {41, 0, 255}}},
        {1.0f, {{1, 255, 0}, {20, 255, 0}, {21, 0, 255}, {40, 0, 255}, {41, 255, 0}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.attack);
        SChase f(c.attack);
        EXPECT_FLOAT_EQ(0.5f, f.bench.list->GetStepTime());
        f.bench.list->Go();
        int tick = 0;
        for (const SSample& sample : c.samples)
        {
            f.bench.Step(sample.tick - tick);
            tick = sample.tick;
            EXPECT_NEAR(sample.d1, f.bench.Channel(f.d1), 2) << "tick " << tick;
            EXPECT_NEAR(sample.d2, f.bench.Channel(f.d2), 2) << "tick " << tick;
        }
        EXPECT_EQ(clsPlaying, f.bench.list->GetState());
    }
}

TEST(CueListPlayback, AChaseWrapsWhateverTheLoopFlagAndIgnoresTheSpeed)
{
    SChase f(0.0f);
    CCueList* list = f.bench.list;
    list->SetLoop(false);
    list->SetSpeed(0.45f); // divider stays "1/1"
    list->Go();
    f.bench.Step(41);
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(clsPlaying, list->GetState());
    // Started again where the second step ended, one tick in.
    EXPECT_NEAR(0.025, list->GetCue(0)->GetPosition().GetSeconds(), 1e-9);
    f.bench.Step(10);
    EXPECT_NEAR(0.275, list->GetCue(0)->GetPosition().GetSeconds(), 1e-6);
}

TEST(CueListPlayback, TheBeatPutsTheCurrentChaseCueOnTheStepBoundary)
{
    SChase f(0.0f);
    CCueList* list = f.bench.list;
    list->Go();
    CCue* cue = list->GetCue(0);
    f.bench.Step(4); // position 0.1
    // Not a step boundary with "1/1": only the step time follows.
    list->OnBeat(0.05f, 3);
    EXPECT_FLOAT_EQ(0.4f, list->GetStepTime());
    EXPECT_NEAR(0.1, cue->GetPosition().GetSeconds(), 1e-6);
    // In the first half of its step the step started early: it starts again
    // from the beat.
    list->OnBeat(kEighthAt120Bpm, 8);
    EXPECT_NEAR(0.0, cue->GetPosition().GetSeconds(), 1e-9);
    // In the second half the step ends on the beat: the cue is taken to its
    // end, and a second playback holding the list passes the same boundary
    // on without moving it further.
    f.bench.Step(12); // position 0.3
    list->OnBeat(kEighthAt120Bpm, 16);
    EXPECT_NEAR(0.5, cue->GetPosition().GetSeconds(), 1e-9);
    list->OnBeat(kEighthAt120Bpm, 16);
    EXPECT_NEAR(0.5, cue->GetPosition().GetSeconds(), 1e-9);
    // It finishes on this tick; the next cue starts from the boundary.
    f.bench.Step(1);
    EXPECT_EQ(1, list->GetCurrentCue());
    EXPECT_NEAR(0.025, list->GetCue(1)->GetPosition().GetSeconds(), 1e-9);
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    EXPECT_EQ(0, f.bench.Channel(f.d2));

    // With "8/1" every counter value is a boundary of a 0.0625 s step.
    list->SetSpeed(0.95f);
    list->OnBeat(kEighthAt120Bpm, 5);
    EXPECT_FLOAT_EQ(0.0625f, list->GetStepTime());

    // Only a Playing list follows the beat; a period that is not finite is
    // ignored.
    list->Pause();
    list->OnBeat(0.1f, 0);
    EXPECT_FLOAT_EQ(0.0625f, list->GetStepTime());
    list->Go();
    list->OnBeat(std::nanf(""), 0);
    list->SetBeatPeriod(INFINITY);
    EXPECT_FLOAT_EQ(0.0625f, list->GetStepTime());
}

TEST(CueListPlayback, DuringABreakAChaseStandsWhileAnOrdinaryListRuns)
{
    SChase chase(0.0f);
    chase.bench.list->Go();
    chase.bench.Step(4);
    const double before = chase.bench.list->GetCue(0)->GetPosition().GetSeconds();
    chase.bench.Step(10, {}, true);
    EXPECT_NEAR(before, chase.bench.list->GetCue(0)->GetPosition().GetSeconds(), 1e-9);
    // A release runs on through a break.
    chase.bench.list->Release();
    chase.bench.Step(41, {}, true);
    EXPECT_EQ(clsStopped, chase.bench.list->GetState());

    STwoDimmers plain;
    CCue* cue = plain.bench.LevelCue(1.0f, 1.0);
    plain.bench.list->Go();
    plain.bench.Step(10, {}, true);
    EXPECT_NEAR(0.25, cue->GetPosition().GetSeconds(), 1e-6);
}

TEST(CueListPlayback, RestartChaseStartsTheFirstCueAgainKeepingTheValues)
{
    SChase f(0.0f);
    CCueList* list = f.bench.list;
    list->Go();
    f.bench.Step(31);
    ASSERT_EQ(1, list->GetCurrentCue());
    f.bench.Outgoing();
    list->RestartChase();
    EXPECT_EQ(clsPlaying, list->GetState());
    EXPECT_EQ(0, list->GetCurrentCue());
    EXPECT_EQ(std::vector<CCue*>{list->GetCue(0)}, f.bench.Running());
    const std::vector<uint32_t> codes = f.bench.ListCodes();
    EXPECT_EQ(2u, CCueListBench::Count(codes, NOTIFY_STATE));
    f.bench.engine.Tick();
    EXPECT_NEAR(128, f.bench.Channel(f.d1), 2);
    EXPECT_NEAR(128, f.bench.Channel(f.d2), 2);

    // Only a chase restarts.
    f.bench.Step(5);
    list->SetChase(false);
    list->RestartChase();
    EXPECT_EQ(std::vector<CCue*>{list->GetCue(0)}, f.bench.Running());
    EXPECT_NEAR(0.125, list->GetCue(0)->GetPosition().GetSeconds(), 1e-6);
}

TEST(CueListPlayback, AReleaseFadesEveryAttributeToItsDefaultOverTheReleaseTime)
{
    CCueListBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    CFixture* par = bench.Named("RGB PAR", "Par");
    par->SetVirtualDimmer(false, true);
    bench.list->AddTarget("D1", true);
    bench.list->AddTarget("Par", true);
    bench.list->SetReleaseTime(Secs(1), true);
    CCue* cue = bench.LevelCue(1.0f, 0.0);
    cue->GetStream(1)->GetChange(utColourRgb, true)->SetArgument(CValue(CRgba(255, 0, 0, 255)));
    // Releasing a Stopped list does nothing.
    bench.Outgoing();
    bench.list->Release();
    EXPECT_EQ(clsStopped, bench.list->GetState());
    EXPECT_EQ(nullptr, bench.list->GetReleaseCue());
    EXPECT_TRUE(bench.ListCodes().empty());

    bench.list->Go();
    bench.StepUntil(clsPaused);
    const uint32_t red = par->GetAddress().GetChannel();
    EXPECT_EQ(255, bench.Level(red));
    // Releasing a Paused list fades its held values out.
    bench.list->Release();
    EXPECT_EQ(clsReleasing, bench.list->GetState());
    CCue* release = bench.list->GetReleaseCue();
    ASSERT_NE(nullptr, release);
    EXPECT_EQ(-1, release->GetIndex());
    EXPECT_EQ(1u, bench.list->GetCountCue());
    EXPECT_EQ(2u, release->GetCountStream());
    EXPECT_EQ(2u, release->GetStream(0)->GetCountChange());
    bench.Step(21);
    EXPECT_NEAR(128, bench.Channel(dimmer), 2);
    EXPECT_NEAR(128, bench.Level(red), 2);
    EXPECT_EQ(0, bench.Level(red + 1));
    EXPECT_EQ(20, bench.StepUntil(clsStopped));
    EXPECT_EQ(0, bench.Channel(dimmer));
    EXPECT_EQ(0, bench.Level(red));
    EXPECT_EQ(0u, bench.list->GetTarget(1)->GetCountStored());
}

TEST(CueListPlayback, AGoDuringAReleaseThenTheLastCueFadesOutInsteadOfSnapping)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    list->SetLoop(false);
    f.bench.LevelCue(1.0f, 0.0);
    f.bench.LevelCue(0.5f, 0.0);
    list->Go();
    f.bench.StepUntil(clsPaused);
    list->Release();
    f.bench.Step(10);
    CCue* earlier = list->GetReleaseCue();
    // The go takes the list back to Playing; the release cue stays until
    // the next release or stop.
    list->Go();
    EXPECT_EQ(clsPlaying, list->GetState());
    EXPECT_EQ(earlier, list->GetReleaseCue());
    EXPECT_EQ(1, list->GetCurrentCue());
    f.bench.Step();
    EXPECT_NEAR(128, f.bench.Channel(f.d1), 1);
    // The last cue has ended: the list fades out.
    EXPECT_EQ(clsReleasing, list->GetState());
    EXPECT_NE(nullptr, list->GetReleaseCue());
    f.bench.Step(21);
    EXPECT_NEAR(64, f.bench.Channel(f.d1), 2);
    EXPECT_EQ(20, f.bench.StepUntil(clsStopped));
    EXPECT_EQ(0, f.bench.Channel(f.d1));
}

TEST(CueListPlayback, StateAndCurrentCueAreNotifiedOnlyWhenTheyChange)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.0);
    f.bench.LevelCue(1.0f, 0.0);
    f.bench.Outgoing();
    list->Go();
    EXPECT_EQ((std::vector<uint32_t>{92, NOTIFY_STATE}), f.bench.ListCodes());
    list->JumpTo(0);
    EXPECT_TRUE(f.bench.ListCodes().empty());
    list->Pause();
    list->Pause();
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_STATE}), f.bench.ListCodes());
    list->JumpTo(1);
    f.bench.ListCodes();
    // A stop sets the current cue without telling.
    list->Stop();
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_STATE}), f.bench.ListCodes());
    EXPECT_EQ(0, list->GetCurrentCue());
    list->Stop();
    EXPECT_TRUE(f.bench.ListCodes().empty());
}

TEST(CueListPlayback, HoldersAdvanceTheListOncePerTickAndTheLastToLeaveStopsIt)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    CCue* cue = f.bench.LevelCue(1.0f, 1.0);
    list->AddHolder(kHeldByButton);
    list->AddHolder(kHeldByGlobal);
    list->Go();
    f.bench.Step(4, {list, list, list});
    EXPECT_NEAR(0.1, cue->GetPosition().GetSeconds(), 1e-6);
    EXPECT_NE(0, f.bench.Channel(f.d1));

    list->RemoveHolder(kHeldByFader); // not held: nothing
    list->RemoveHolder(kHeldByButton);
    EXPECT_EQ(clsPlaying, list->GetState());
    EXPECT_EQ(1u, list->GetCountHolder());
    list->RemoveHolder(kHeldByGlobal);
    EXPECT_EQ(clsStopped, list->GetState());
    f.bench.engine.Tick();
    EXPECT_EQ(0, f.bench.Channel(f.d1));
}

TEST(CueListPlayback, TheLevelCountsOnlyWhileAFaderHoldsTheList)
{
    STwoDimmers f;
    CCueList* list = f.bench.list;
    f.bench.LevelCue(1.0f, 0.0);
    list->AddHolder(kHeldByButton);
    list->SetLevel(0.5f);
    EXPECT_FLOAT_EQ(1.0f, list->GetLevel());
    list->Go();
    f.bench.StepUntil(clsPaused);
    EXPECT_EQ(255, f.bench.Channel(f.d1));

    // Bound to a fader the stored level applies from the next output.
    list->AddHolder(kHeldByFader);
    EXPECT_FLOAT_EQ(0.5f, list->GetLevel());
    f.bench.engine.Tick();
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    f.bench.Outgoing();
    list->SetLevel(0.4f);
    EXPECT_EQ((std::vector<uint32_t>{300}), f.bench.ListCodes());
    f.bench.engine.Tick();
    EXPECT_EQ(102, f.bench.Channel(f.d1));
    list->SetLevel(-3.0f);
    f.bench.engine.Tick();
    EXPECT_EQ(0, f.bench.Channel(f.d1));
    list->SetFlash(true);
    f.bench.engine.Tick();
    EXPECT_EQ(255, f.bench.Channel(f.d1));
    list->SetFlash(false);
    list->SetLevel(std::nanf(""));
    EXPECT_FLOAT_EQ(0.0f, list->GetLevel());
    // The level is run data: it does not mark the list modified.
    list->SetModified(false);
    list->SetLevel(1.0f);
    EXPECT_FALSE(list->IsModified());
}
