/*
 * Scenario tests run stack lists on a CStackBench in the order a playback or the stack mode would:
 * holders, Go, levels and flash are set, the engine is ticked, and the recorded calls, states,
 * levels and notifications are checked after each step. As these tests use them, each read of
 * Calls() returns only the calls on recording fakes since the previous read, and Outgoing() drains
 * the messages meant for the interface. Cue lists made with AddCueList are not recorded, so their
 * effect is read from their level.
 */
#include "engine/cues/StackListManager.h"

#include "support/StackTestSupport.h"

// Stack lists on a stepped engine, driven as a playback and the operator's
// stack mode drive them: whole runs tick by tick, levels reaching cue lists
// that faders hold, and cue lists going while stacks still name them.

namespace
{
typedef std::vector<std::string> Strings;
typedef CStackBench B;

// Builds the Programmer message carrying the stack button's pressed flag; the scenarios send a
// press and a release to enter stack mode, and a single press to leave it.
CMacro StackButton(bool pressed)
{
    return B::Message(TCmdClass::Programmer, static_cast<TCmdCommand>(364), CValue(pressed));
}
} // namespace

TEST(StackScenario, AFollowStackWithATwoSecondDelayFiresAfterEightyTicksAndReleasesTheFirstList)
{
    CStackBench bench;
    CRecordingCueList* intro = bench.Fake("Intro");
    CRecordingCueList* verse = bench.Fake("Verse");
    CStackList* list = bench.List({{intro}, {verse}}, "Show");
    CStack* follow = list->GetStack(1);
    follow->SetCondition(ccondFollow);
    follow->SetDelay(StackSeconds(2.0));

    // A fader playback takes the list, goes and pushes its level.
    list->AddHolder(0);
    list->Go();
    list->SetLevel(1.0f);
    // The first tick fires stack 0: Intro goes, and Verse, which stack 0 does not start, is
    // released.
    bench.Tick(list);
    EXPECT_EQ((Strings{"Intro.Go", "Verse.Release"}), bench.Calls());
    EXPECT_EQ(1, list->GetCurrentStack());
    bench.Outgoing();

    // Each tick steps 0.025 s, so 80 ticks bring the position to 2.0 s; the delay is tested before
    // the step is added, so the stack fires only on the 81st tick.
    bench.Tick(list, 80);
    EXPECT_TRUE(bench.Calls().empty()) << "80 ticks count the two seconds";
    EXPECT_EQ(csRunning, follow->GetState());
    EXPECT_NEAR(2.0, follow->GetPosition().GetSeconds(), 1e-9);
    bench.Tick(list);
    EXPECT_EQ((Strings{"Verse.Go", "Intro.Release"}), bench.Calls());
    EXPECT_EQ(csIdle, follow->GetState()) << "reset in the tick it fired";
    EXPECT_EQ(0.0, follow->GetPosition().GetSeconds());
    // With no stack after the follow, the list pauses on stack 1 instead of moving on.
    EXPECT_EQ(clsPaused, list->GetState());
    EXPECT_EQ(1, list->GetCurrentStack());

    // The interface saw the stack count and fire, under the list's index.
    std::vector<uint32_t> stackCodes;
    for (const CMacro& macro : bench.Outgoing())
    {
        if (macro.GetClassId() == TCmdClass::Stack && macro.GetCommand() == TCmdCommand::Notify)
        {
            EXPECT_EQ(0, macro.GetIndex0());
            EXPECT_EQ(1, macro.GetIndex1());
            stackCodes.push_back(macro.GetValue().GetUnsigned());
        }
    }
    ASSERT_FALSE(stackCodes.empty());
    // The 81 ticks since Outgoing was drained (80 counting, one firing) plus the reset give 82
    // position codes.
    EXPECT_EQ(81,
              std::count(stackCodes.begin(), stackCodes.end(), static_cast<uint32_t>(NOTIFY_POSITION)) - 1)
        << "one position per tick, and the reset";
    EXPECT_NE(stackCodes.end(),
              std::find(stackCodes.begin(), stackCodes.end(), static_cast<uint32_t>(NOTIFY_STATE)));
}

TEST(StackScenario, AnItemsLevelReachesACueListAFaderHolds)
{
    CStackBench bench;
    CCueList* wash = bench.cueLists->AddCueList("Wash", -1, true);
    wash->AddHolder(0);
    CStackList* list = bench.stacks->AddStackList("Looks", -1, false);
    // Messages address by index: list 0, then stack 0, then item 0 of that stack; the label "wash"
    // finds Wash without regard to case.
    bench.Send(B::Message(TCmdClass::StackList, TCmdCommand::Add, CValue(), 0));
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::Add, CValue("wash"), 0, 0));
    bench.Send(B::Message(TCmdClass::StackItem, TCmdCommand::SetLevel, CValue(0.8f), 0, 0, 0));
    ASSERT_EQ(wash, list->GetStack(0)->GetItem(0)->GetCueList());

    list->AddHolder(0);
    list->Go();
    list->SetLevel(0.5f);
    bench.Tick(list);
    // The item's 0.8 times the fader's 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(0.4f, wash->GetLevel());
    list->SetLevel(0.75f);
    // 0.8 times 0.75 is 0.6, applied at once without a tick.
    EXPECT_FLOAT_EQ(0.6f, wash->GetLevel()) << "the fader moves the lists of every stack";
    list->SetFlash(true);
    // Flash drops the fader's share, leaving the item's own 0.8.
    EXPECT_FLOAT_EQ(0.8f, wash->GetLevel());
    list->SetFlash(false);
    list->Release();
    EXPECT_FLOAT_EQ(1.0f, wash->GetLevel()) << "a stopped list hands its lists back at full level";
}

TEST(StackScenario, ReleasingAListKeepsWhatAnotherRunningStackListShows)
{
    CStackBench bench;
    CRecordingCueList* wash = bench.Fake("Wash");
    CRecordingCueList* spots = bench.Fake("Spots");
    CRecordingCueList* haze = bench.Fake("Haze");
    CStackList* songs = bench.List({{wash, spots}}, "Songs");
    CStackList* room = bench.List({{haze}, {wash, haze}}, "Room");
    songs->AddHolder(1);
    room->AddHolder(1);
    songs->Go();
    // Room jumps straight to stack 1, which shows both Wash and Haze.
    room->JumpTo(1);
    bench.Tick(songs);
    bench.Tick(room);
    bench.Calls(true);

    // The button playback of the songs lets go: its last holder.
    songs->RemoveHolder(1);
    // Songs loses its last holder and stops; of its lists only Spots is released, since Wash is in
    // Room's current stack.
    EXPECT_EQ((Strings{"Spots.Release"}), bench.Calls()) << "Room shows the wash";
    EXPECT_EQ(clsStopped, songs->GetState());

    // Room moves on to a stack without the wash: now it goes.
    room->Go();
    // Go from the last stack comes back round to stack 0, which holds only Haze.
    bench.Tick(room);
    EXPECT_EQ((Strings{"Haze.Go", "Wash.Release"}), bench.Calls());
}

TEST(StackScenario, TheStackModeGathersCueListsAndStartsThemTogether)
{
    CStackBench bench;
    CRecordingCueList* strobe = bench.Fake("Strobe");
    CCueList* wash = bench.cueLists->AddCueList("Wash", -1, true);
    wash->AddHolder(0);
    wash->SetLevel(0.3f);

    // A press and a release of the stack button enter stack mode.
    bench.Send(StackButton(true));
    bench.Send(StackButton(false));
    // In stack mode this message adds an item to the stack buffer by label: "WASH" finds Wash
    // regardless of case, and "Nothing" names no list yet still adds an item, which with Strobe
    // makes three.
    bench.Send(B::Message(TCmdClass::StackListManager, static_cast<TCmdCommand>(313), CValue("WASH")));
    bench.stacks->AddToStackBuffer(strobe);
    bench.Send(B::Message(TCmdClass::StackListManager, static_cast<TCmdCommand>(313), CValue("Nothing")));
    EXPECT_EQ(3u, bench.stacks->GetStackBuffer().GetCountItem());
    bench.Calls(true);

    // Leaving stack mode fires the buffer.
    bench.Send(StackButton(true));
    // Leaving stack mode fires the buffer: Strobe gets full level and goes, the unresolved item
    // starts nothing, and Wash, fired from a buffer that belongs to no list, is lifted from 0.3 to
    // full level.
    EXPECT_EQ((Strings{"Strobe.Level 1.00", "Strobe.Go"}), bench.Calls(true));
    EXPECT_FLOAT_EQ(1.0f, wash->GetLevel());
    EXPECT_TRUE(bench.stacks->IsStackBufferEmpty());
    EXPECT_EQ(0u, bench.stacks->GetCountStackList());
}

TEST(StackScenario, ACueListDeletedWhileStacksAndTheBufferNameItIsDroppedEverywhere)
{
    CStackBench bench;
    CRecordingCueList* keep = bench.Fake("Keep");
    CCueList* intro = bench.cueLists->AddCueList("Intro", -1, true);
    CCueList* verse = bench.cueLists->AddCueList("Verse", -1, true);
    // Intro is named by stacks 0 and 2, Verse by stacks 1 and 2 and, next, by the buffer; Keep, a
    // recording fake, outlives the Clear below.
    CStackList* list = bench.List({{intro, keep}, {verse}, {intro, verse}}, "Show");
    bench.Send(B::Message(TCmdClass::StackListManager, static_cast<TCmdCommand>(313), CValue("Verse")));
    bench.stacks->AddToStackBuffer(keep);
    // Clearing the flag first lets the check below show that the removals set it.
    list->SetModified(false);
    bench.Outgoing();

    // A new show clears the cue lists while the stacks still name them.
    bench.cueLists->Clear();
    EXPECT_EQ(1u, list->GetStack(0)->GetCountItem());
    EXPECT_EQ(0u, list->GetStack(1)->GetCountItem());
    EXPECT_EQ(0u, list->GetStack(2)->GetCountItem());
    EXPECT_TRUE(list->IsModified());
    EXPECT_EQ(1u, bench.stacks->GetStackBuffer().GetCountItem());
    const std::vector<uint32_t> codes = bench.Codes(TCmdClass::Stack);
    // Intro from stack 0, Verse from stack 1, and both from stack 2 make four; the buffer's Verse
    // raises nothing.
    EXPECT_EQ(4, std::count(codes.begin(), codes.end(), static_cast<uint32_t>(NOTIFY_LIST)))
        << "one for each item removed from a stack of a list";

    // Firing what is left reaches only the lists that still exist.
    bench.stacks->FireStackBuffer();
    list->Go();
    bench.Tick(list);
    // One Go comes from the buffer's Keep, the other from stack 0's Keep.
    EXPECT_EQ((Strings{"Keep.Go", "Keep.Go"}), bench.Calls());
    const std::string written = WriteStackLists(*bench.stacks);
    EXPECT_EQ(std::string::npos, written.find("Intro"));
    EXPECT_EQ(std::string::npos, written.find("Verse"));
    EXPECT_NE(std::string::npos, written.find(">Keep</item>"));
}
