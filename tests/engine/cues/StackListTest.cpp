/*
 * Plays stack lists through the bench, tick by tick. Each test builds stacks of recording fake cue
 * lists with bench.List and drives the list with Go, GoBack, JumpTo, Pause, Release, holder
 * changes or interface messages, in which index0 is the list and index1 the stack. bench.Tick
 * advances the engine and the list. The tests then check the calls the fakes recorded, in order,
 * together with the current stack, the list state and the number of running stacks. A stack firing
 * releases the cue lists of the other stacks in the list, so most expected sequences pair one Go
 * with releases.
 */
#include "engine/cues/StackList.h"

#include "support/StackTestSupport.h"

#include <cmath>

// A stack list played tick by tick: go, go back, jumps, Follow chains, the
// ends of looping and non-looping lists, speed, holders, level and flash,
// releasing, and the interface's commands.

namespace
{
typedef std::vector<std::string> Strings;
typedef CStackBench B;

// Sets the condition of stack i from entry i. The vector must not be longer than the list, since
// GetStack would go past the last stack.
void SetConditions(CStackList* list, const std::vector<CueCondition>& conditions)
{
    for (size_t i = 0; i < conditions.size(); ++i)
    {
        list->GetStack(static_cast<int>(i))->SetCondition(conditions[i]);
    }
}
} // namespace

TEST(StackList, SpeedScalesTheStepFromStandingStillToTenTimesRealTime)
{
    struct Case
    {
        float speed;
        float step;
    };
    const Case cases[] = {{0.5f, 0.025f},
                          {1.0f, 0.25f},
                          {0.25f, 0.0125f},
                          {0.0f, 0.0f},
                          {0.75f, 0.1375f},
                          // A speed read from a file is not clamped.
                          {2.0f, 0.7f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.step, CStackList::ScaleStep(B::kTick, c.speed), 1e-6f) << "speed " << c.speed;
    }
}

// Stack 0 has no delay, so Go fires it even at speed 0. Stack 1 follows with a 0.05 s delay but
// gains 0 per tick, so it never fires in 200 ticks.
TEST(StackList, AtSpeedZeroOnlyAStackWithoutDelayFires)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a}, {b}});
    SetConditions(list, {ccondHalt, ccondFollow});
    list->GetStack(1)->SetDelay(StackSeconds(0.05));
    list->SetSpeed(0.0f);
    list->Go();
    bench.Tick(list, 200);
    EXPECT_EQ((Strings{"A.Go", "B.Release"}), bench.Calls());
    EXPECT_EQ(1, list->GetCurrentStack());
    EXPECT_EQ(clsPlaying, list->GetState()) << "the Follow stack still counts, standing still";
}

// Four ticks give 0.1 s, which is 4 × 0.025. The second Advance in each tick adds nothing.
TEST(StackList, AListAdvancesOncePerTickHoweverManyPlaybacksHoldIt)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStackList* list = bench.List({{a}});
    list->GetStack(0)->SetDelay(StackSeconds(1.0));
    list->JumpTo(0);
    for (int tick = 0; tick < 4; ++tick)
    {
        bench.engine.Tick();
        list->Advance(B::kTick);
        list->Advance(B::kTick);
    }
    EXPECT_NEAR(0.1, list->GetStack(0)->GetPosition().GetSeconds(), 1e-9);
}

// The first tick fires Halt stack 0, and Follow stack 1 becomes current. The next tick fires B and
// stops at Halt stack 2, where the list waits paused until the next Go.
TEST(StackList, AGoChainsIntoFollowStacksAndTheListWaitsAtTheNextHalt)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CRecordingCueList* c = bench.Fake("C");
    CStackList* list = bench.List({{a}, {b}, {c}});
    SetConditions(list, {ccondHalt, ccondFollow, ccondHalt});
    list->Go();
    EXPECT_EQ(0, list->GetCurrentStack());
    bench.Tick(list);
    EXPECT_EQ((Strings{"A.Go", "B.Release", "C.Release"}), bench.Calls());
    EXPECT_EQ(1, list->GetCurrentStack()) << "the Follow stack is current while it counts";
    bench.Tick(list);
    EXPECT_EQ((Strings{"B.Go", "A.Release", "C.Release"}), bench.Calls());
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(1, list->GetCurrentStack());
    bench.Tick(list, 10);
    EXPECT_TRUE(bench.Calls().empty());
    list->Go();
    bench.Tick(list);
    EXPECT_EQ((Strings{"C.Go", "A.Release", "B.Release"}), bench.Calls());

    // A jump starts its stack alone: nothing follows on.
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::ccJump, CValue(0u), 0));
    bench.Calls(true);
    bench.Tick(list, 3);
    EXPECT_EQ((Strings{"A.Go", "B.Release", "C.Release"}), bench.Calls());
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(0, list->GetCurrentStack());
}

// Without a loop, the Go that reaches the last stack fires B and leaves it showing. The next Go
// stops the list, sets the current stack to -1 and releases every cue list. A Go after that starts
// again from stack 0.
TEST(StackList, TheLastStackOfANonLoopingListStaysUntilTheNextGoReleasesTheList)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a}, {b}});
    list->SetLoop(false);
    list->AddHolder(1);
    list->Go();
    bench.Tick(list);
    list->Go();
    bench.Calls(true);
    bench.Tick(list);
    EXPECT_EQ((Strings{"B.Go", "A.Release"}), bench.Calls())
        << "B shows: it is not released with its own start";
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(1, list->GetCurrentStack());
    bench.Tick(list, 5);
    EXPECT_TRUE(bench.Calls().empty());

    list->Go();
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ(-1, list->GetCurrentStack());
    EXPECT_EQ((Strings{"A.Release", "B.Release"}), bench.Calls());
    list->Go();
    bench.Tick(list);
    EXPECT_EQ((Strings{"A.Go", "B.Release"}), bench.Calls()) << "a stopped list starts from the top";
}

// After the jump to stack 1 and a tick, the Go wraps to stack 0 of the looping list. The next Go
// fires B. The list then waits at B if stack 0 is Halt, or starts counting stack 0's one-second
// delay if it follows.
TEST(StackList, ALoopingListGoesOnWithTheFirstStackWhenItFollows)
{
    struct Case
    {
        CueCondition first;
        CueListState state;
        int current;
    };
    // After a go, Halt first: the list waits with the last stack current;
    // Follow first: the first stack starts counting at once.
    const Case cases[] = {{ccondHalt, clsPaused, 1}, {ccondFollow, clsPlaying, 0}};
    for (const Case& c : cases)
    {
        CStackBench bench;
        CRecordingCueList* a = bench.Fake("A");
        CRecordingCueList* b = bench.Fake("B");
        CStackList* list = bench.List({{a}, {b}});
        list->GetStack(0)->SetCondition(c.first);
        list->GetStack(0)->SetDelay(StackSeconds(1.0));
        list->JumpTo(1);
        bench.Tick(list);
        EXPECT_EQ(clsPaused, list->GetState()) << "a jump suppresses the chain; condition " << c.first;
        EXPECT_EQ(1, list->GetCurrentStack()) << c.first;
        list->Go();
        EXPECT_EQ(0, list->GetCurrentStack());
        bench.Tick(list);
        list->Go();
        bench.Calls(true);
        bench.Tick(list);
        EXPECT_EQ((Strings{"B.Go", "A.Release"}), bench.Calls());
        EXPECT_EQ(c.state, list->GetState()) << c.first;
        EXPECT_EQ(c.current, list->GetCurrentStack()) << c.first;
    }
}

TEST(StackList, GoBackStepsBackAndWrapsOnlyWhenTheListLoops)
{
    struct Case
    {
        bool loop;
        int from; // -1: from a stopped list
        int current;
        CueListState state;
    };
    // A stopped looping list goes back to its last stack (2), while a stopped non-looping list
    // stays stopped. Going back from 0 wraps to 2 only when the list loops. From 2 the list steps
    // to 1.
    const Case cases[] = {{true, -1, 2, clsPlaying},
                          {false, -1, -1, clsStopped},
                          {false, 0, 0, clsPlaying},
                          {true, 0, 2, clsPlaying},
                          {false, 2, 1, clsPlaying}};
    for (const Case& c : cases)
    {
        CStackBench bench;
        CStackList* list = bench.List({{}, {}, {}});
        list->SetLoop(c.loop);
        if (c.from >= 0)
        {
            list->JumpTo(static_cast<uint32_t>(c.from));
        }
        list->GoBack();
        EXPECT_EQ(c.current, list->GetCurrentStack()) << c.loop << " from " << c.from;
        EXPECT_EQ(c.state, list->GetState()) << c.loop << " from " << c.from;
    }
}

// Ten ticks count stack 0 only to 0.25 of its 1 s delay. The Go fires B and drops stack 0, which
// leaves the running count at 0 while the stack still reports csRunning.
TEST(StackList, AGoWhileAStackCountsDropsItUnfired)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a}, {b}});
    list->GetStack(0)->SetDelay(StackSeconds(1.0));
    list->Go();
    bench.Tick(list, 10);
    list->Go();
    bench.Tick(list);
    EXPECT_EQ((Strings{"B.Go", "A.Release"}), bench.Calls());
    EXPECT_EQ(csRunning, list->GetStack(0)->GetState()) << "a dropped stack keeps its state until a reset";
    EXPECT_EQ(0u, list->GetCountRunning());
}

// The level is pushed to 1.00 for A, B and C in stack order first. Then only A and C are released,
// because "other" is running with B.
TEST(StackList, ReleasingPushesFullLevelThenReleasesWhatNoOtherRunningListShows)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CRecordingCueList* c = bench.Fake("C");
    CStackList* list = bench.List({{a, b}, {c}});
    CStackList* other = bench.List({{b}});
    list->AddHolder(0);
    list->SetLevel(0.5f);
    list->Go();
    other->Go();
    bench.Tick(list);
    bench.Tick(other);
    bench.Calls(true);

    list->Release();
    EXPECT_EQ((Strings{"A.Level 1.00", "B.Level 1.00", "C.Level 1.00", "A.Release", "C.Release"}),
              bench.Calls(true));
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ(-1, list->GetCurrentStack());
    EXPECT_EQ(0u, list->GetCountRunning());
    list->Release();
    EXPECT_TRUE(bench.Calls(true).empty()) << "a stopped list releases nothing";

    // Once the other list stops, B goes with a release of either.
    other->Release();
    EXPECT_EQ((Strings{"B.Release"}), bench.Calls());
}

// Without a holder the level is 1. Holder kind 0 makes a fresh list's level 0, and that level is
// pushed before each Go.
TEST(StackList, HoldersDecideWhetherTheLevelCountsAndTheLastOneReleases)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStackList* list = bench.List({{a}});
    EXPECT_FLOAT_EQ(1.0f, list->GetLevel());
    list->AddHolder(1);
    list->AddHolder(0);
    EXPECT_FLOAT_EQ(0.0f, list->GetLevel()) << "a fresh list held by a fader is at 0";
    list->JumpTo(0);
    bench.Calls(true);
    bench.Tick(list);
    EXPECT_EQ((Strings{"A.Level 0.00", "A.Go"}), bench.Calls(true));

    // A flash pushes 1.00, and ending it pushes 0.60 again. A level above 1 is clamped, and NaN
    // leaves the level at 1.0.
    list->SetLevel(0.6f);
    list->SetFlash(true);
    list->SetFlash(false);
    EXPECT_EQ((Strings{"A.Level 0.60", "A.Level 1.00", "A.Level 0.60"}), bench.Levels());
    list->SetLevel(7.0f);
    EXPECT_FLOAT_EQ(1.0f, list->GetLevel()) << "clamped";
    list->SetLevel(std::nanf(""));
    EXPECT_FLOAT_EQ(1.0f, list->GetLevel());

    // After kind 0 is removed, the level is 1.0 and level changes push nothing. Removing kind 1,
    // the last holder, stops and releases the list.
    list->RemoveHolder(0);
    EXPECT_FLOAT_EQ(1.0f, list->GetLevel());
    bench.Calls(true);
    list->SetLevel(0.2f);
    EXPECT_TRUE(bench.Levels().empty()) << "without a fader a level change reaches no cue list";
    list->RemoveHolder(0);
    EXPECT_EQ(clsPaused, list->GetState()) << "a kind that does not hold it changes nothing";
    list->RemoveHolder(1);
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ((Strings{"A.Release"}), bench.Calls());
}

// Stack 1 has a 0.5 s delay. Four ticks count it to 0.1 s, so it is still running when the pause
// comes.
TEST(StackList, APauseFreezesTheListKeepsWhatItShowsAndTheNextGoGoesOn)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CRecordingCueList* c = bench.Fake("C");
    CStackList* list = bench.List({{a}, {b}, {c}});
    list->GetStack(1)->SetDelay(StackSeconds(0.5));
    list->AddHolder(0);
    list->SetLevel(0.6f);
    list->Go();
    bench.Tick(list);
    list->Go();
    bench.Tick(list, 4);
    ASSERT_EQ((Strings{"A.Go", "B.Release", "C.Release"}), bench.Calls());
    ASSERT_EQ(1u, list->GetCountRunning());
    bench.Outgoing();

    // A pause sends only the state notice. It keeps the current stack, the running stack and the
    // level.
    list->Pause();
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_STATE}), bench.Codes(TCmdClass::StackList));
    EXPECT_TRUE(bench.Calls(true).empty()) << "a pause releases nothing and pushes no level";
    EXPECT_EQ(1, list->GetCurrentStack());
    EXPECT_EQ(1u, list->GetCountRunning());
    EXPECT_FLOAT_EQ(0.6f, list->GetLevel());

    // A second pause changes nothing; time stands still for the counting stack.
    list->Pause();
    EXPECT_TRUE(bench.Codes(TCmdClass::StackList).empty());
    bench.Tick(list, 40);
    EXPECT_TRUE(bench.Calls(true).empty());
    EXPECT_NEAR(0.1, list->GetStack(1)->GetPosition().GetSeconds(), 1e-9);
    EXPECT_EQ(clsPaused, list->GetState());

    // The fader still reaches the cue lists of a paused list.
    list->SetLevel(0.3f);
    EXPECT_EQ((Strings{"A.Level 0.30", "B.Level 0.30", "C.Level 0.30"}), bench.Levels());

    // The next go starts the stack after the current one; the one that was
    // counting is dropped unfired.
    list->Go();
    EXPECT_EQ(clsPlaying, list->GetState());
    EXPECT_EQ(2, list->GetCurrentStack());
    bench.Calls(true);
    bench.Tick(list);
    EXPECT_EQ((Strings{"C.Go", "A.Release", "B.Release"}), bench.Calls());
    EXPECT_EQ(clsPaused, list->GetState()) << "the first stack is Halt: the list waits";
}

// A's onGo releases the list while stack 0 is firing. Follow stack 1 never starts, and ticks
// afterwards leave it idle.
TEST(StackList, AReleaseWhileAStackFiresEndsTheWalk)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a}, {b}});
    SetConditions(list, {ccondHalt, ccondFollow});
    a->onGo = [list]() { list->Release(); };
    list->Go();
    bench.Tick(list);
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ(-1, list->GetCurrentStack());
    EXPECT_EQ(0u, list->GetCountRunning()) << "the released list follows on with nothing";
    bench.Tick(list, 3);
    EXPECT_EQ(csIdle, list->GetStack(1)->GetState());
}

// After two ticks, X and A have fired, and two Follow stacks are counting. The third tick fires B,
// whose release ends the walk with exactly this sequence of releases. Later ticks start nothing.
TEST(StackList, AReleaseDuringAWalkOverTwoCountingStacksStartsNothingMore)
{
    CStackBench bench;
    CRecordingCueList* x = bench.Fake("X");
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{x}, {a}, {b}, {}});
    SetConditions(list, {ccondHalt, ccondFollow, ccondFollow, ccondHalt});
    // Starting A sends the list to its last stack and on round to the
    // first, while the stack after A follows on: two stacks count at once.
    a->onGo = [list]()
    {
        list->JumpTo(3);
        list->Go();
    };
    // Starting B releases the list in the middle of the walk.
    b->onGo = [list]() { list->Release(); };
    list->Go();
    bench.Tick(list, 2);
    ASSERT_EQ(2u, list->GetCountRunning());
    bench.Calls(true);
    bench.Tick(list);
    EXPECT_EQ((Strings{"B.Go", "X.Release", "A.Release", "B.Release", "X.Release", "A.Release"}),
              bench.Calls());
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ(0u, list->GetCountRunning());
    bench.Tick(list, 3);
    EXPECT_TRUE(bench.Calls().empty()) << "the first stack was not started by the released list";
}

// RemoveStack refuses null. Removing a stack or clearing all stacks stops a running list and
// releases A. A list with no stacks does not start on Go.
TEST(StackList, RemovingOrClearingStacksReleasesTheList)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStackList* list = bench.List({{a}, {}});
    list->Go();
    bench.Tick(list);
    bench.Calls(true);
    EXPECT_FALSE(list->RemoveStack(nullptr));
    EXPECT_TRUE(list->RemoveStack(list->GetStack(1)));
    EXPECT_EQ(clsStopped, list->GetState());
    EXPECT_EQ((Strings{"A.Release"}), bench.Calls());
    list->Go();
    bench.Tick(list);
    bench.Calls(true);
    list->ClearStacks();
    EXPECT_EQ(0u, list->GetCountStack());
    EXPECT_EQ((Strings{"A.Release"}), bench.Calls());
    list->Go();
    EXPECT_EQ(clsStopped, list->GetState()) << "an empty list does not start";
}

// With two stacks, positions 0 to 2 insert the new, unlabelled stack at that index, while -1 and 9
// append it.
TEST(StackList, AddingAtAPositionInsertsBeforeTheStackThereOtherwiseAtTheEnd)
{
    struct Case
    {
        int position;
        int index;
    };
    // 0 puts it first, so undoing the removal of the first stack puts it
    // back where it was.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {9, 2}};
    for (const Case& c : cases)
    {
        CStackBench bench;
        CStackList* list = bench.List({{}, {}});
        list->GetStack(0)->SetLabel("old 0");
        list->GetStack(1)->SetLabel("old 1");
        bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Add, CValue(), 0, c.position));
        ASSERT_EQ(3u, list->GetCountStack());
        std::vector<std::string> labels;
        for (int i = 0; i < 3; ++i)
        {
            labels.push_back(list->GetStack(i)->GetLabel());
        }
        Strings expected = {"old 0", "old 1"};
        expected.insert(expected.begin() + c.index, "");
        EXPECT_EQ(expected, labels) << "position " << c.position;
    }
}

// A stopped list answers its current stack as the Unsigned 4294967295.
TEST(StackList, CommandsAndAnswers)
{
    CStackBench bench;
    CStackList* list = bench.List({{}, {}, {}}, "Show");
    CStackList* other = bench.List({}, "Other");
    CStack* first = list->GetStack(0);

    std::vector<CMacro> answers =
        bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::ccGetIndex, CValue(), 0));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(4294967295u), answers[0].GetValue()) << "none travels as -1";

    // Stack 0 moved by 1.9 truncates to one place. From index 1, -600 and 1e30 are past 511 places
    // and NaN is not a number, so none of them moves. -5 stops at index 0.
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Move, CValue(1.9f), 0, 0));
    EXPECT_EQ(1, list->IndexOfStack(first)) << "truncated toward zero";
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Move, CValue(-600.0f), 0, 1));
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Move, CValue(1e30f), 0, 1));
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Move, CValue(std::nanf("")), 0, 1));
    EXPECT_EQ(1, list->IndexOfStack(first)) << "beyond 511 places nothing moves";
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Move, CValue(-5.0f), 0, 1));
    EXPECT_EQ(0, list->IndexOfStack(first));

    // Jumping to stack 3 of three is out of range and leaves stack 2 current.
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::SetSpeed, CValue(0.8f), 0));
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::ccSetLoop, CValue(false), 0));
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::ccJump, CValue(2u), 0));
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::ccJump, CValue(3u), 0));
    EXPECT_EQ(2, list->GetCurrentStack());

    // Labels from the interface never repeat another list's.
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::SetLabel, CValue("OTHER"), 0));
    EXPECT_EQ("OTHER - Copy", list->GetLabel());
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::SetLabel, CValue("other"), 1));
    EXPECT_EQ("other", other->GetLabel()) << "a list may change the case of its own label";

    // Each request answers once. The count, state and current index come as Unsigned or state
    // values, the speed as a Float, and the loop flag as a Bool.
    const CMacro requests[] = {B::Message(TCmdClass::StackList, TCmdCommand::GetCount, CValue(), 0),
                               B::Message(TCmdClass::StackList, TCmdCommand::GetLabel, CValue(), 0),
                               B::Message(TCmdClass::StackList, TCmdCommand::GetState, CValue(), 0),
                               B::Message(TCmdClass::StackList, TCmdCommand::GetSpeed, CValue(), 0),
                               B::Message(TCmdClass::StackList, TCmdCommand::ccGetIndex, CValue(), 0),
                               B::Message(TCmdClass::StackList, TCmdCommand::ccGetLoop, CValue(), 0)};
    const CValue expected[] = {CValue(3u), CValue("OTHER - Copy"), CValue(clsPlaying), CValue(0.8f),
                               CValue(2u), CValue(false)};
    for (size_t i = 0; i < sizeof(requests) / sizeof(requests[0]); ++i)
    {
        answers = bench.Send(requests[i]);
        ASSERT_EQ(1u, answers.size()) << i;
        EXPECT_EQ(expected[i], answers[0].GetValue()) << i;
    }
    answers = bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::ccDigest, CValue(), 0));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(list->GetDigest()), answers[0].GetValue());

    // Index 3 is out of range and "x" removes nothing. Removing stack 0 also stops the list, which
    // was playing after the jump.
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Remove, CValue(3u), 0));
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Remove, CValue("x"), 0));
    EXPECT_EQ(3u, list->GetCountStack());
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Remove, CValue(0u), 0));
    EXPECT_EQ(2u, list->GetCountStack());
    EXPECT_EQ(clsStopped, list->GetState());
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Clear, CValue(), 0));
    EXPECT_EQ(0u, list->GetCountStack());
}

// The empty list takes index 0, so every notice here must carry index0 1. Loop true, speed 0.5 and
// the same label are already current, so they send nothing.
TEST(StackList, NotificationsCarryTheListsIndexAndOnlyRealChanges)
{
    CStackBench bench;
    bench.List({});
    CStackList* list = bench.List({{}, {}});
    list->SetModified(false);
    bench.Outgoing();
    list->SetLoop(true);
    list->SetSpeed(0.5f);
    list->SetLabel(list->GetLabel());
    EXPECT_TRUE(bench.Codes(TCmdClass::StackList).empty());

    // Go and a rename produce these codes in this order. Speed 3.0 is clamped to 1.0 and still
    // notifies.
    list->Go();
    list->SetSpeed(3.0f);
    list->SetLabel("Finale");
    const std::vector<CMacro> sent = bench.Outgoing();
    std::vector<uint32_t> codes;
    for (const CMacro& macro : sent)
    {
        if (macro.GetClassId() == TCmdClass::StackList)
        {
            EXPECT_EQ(1, macro.GetIndex0());
            codes.push_back(macro.GetValue().GetUnsigned());
        }
    }
    EXPECT_EQ((std::vector<uint32_t>{92, NOTIFY_STATE, NOTIFY_SPEED, NOTIFY_MODIFIED, NOTIFY_LABEL}), codes);
    EXPECT_FLOAT_EQ(1.0f, list->GetSpeed());
}

// The digest takes the label, the current stack (-1 while stopped), the loop flag as 1, and then
// each stack's digest. Speed and level are left out, and a jump changes the current stack and so
// the digest.
TEST(StackList, TheDigestFollowsLabelCurrentStackLoopAndStacks)
{
    CStackBench bench;
    CStackList* list = bench.List({{}}, "Digest");
    CDigestBuilder builder;
    builder.AddString("Digest");
    builder.AddInt(-1);
    builder.AddInt(1);
    builder.AddDigest(list->GetStack(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), list->GetDigest());
    const CDigest before = list->GetDigest();
    list->SetSpeed(0.9f);
    list->SetLevel(0.3f);
    EXPECT_EQ(before, list->GetDigest()) << "speed and level are not in the digest";
    list->JumpTo(0);
    EXPECT_NE(before, list->GetDigest());
}
