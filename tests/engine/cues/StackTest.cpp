/*
 * Unit tests of stacks and their items on a CStackBench: how Advance counts a delay and fires, how
 * an item takes its cue, label and level from its cue list, which lists a stack releases, how
 * deleted or renamed lists reach the items naming them, the modified flag and digest, and the
 * interface messages for stacks and items. Stacks built directly with a null first argument belong
 * to no stack list. Those from bench.List belong to one and send notifications, which Codes reads
 * back by class.
 */
#include "engine/cues/Stack.h"

#include "support/StackTestSupport.h"

#include <cmath>
#include <limits>

// Stacks and their items: counting the delay, firing, the level each item
// gives its cue list, releasing, and the messages the interface sends.

namespace
{
typedef std::vector<std::string> Strings;

// How many calls of Advance, in steps of one engine tick, it takes the stack
// to fire.
int CallsToFire(CStack& stack, int limit)
{
    // Counts calls from 1 and returns the one on which the state becomes csFinished, or -1 when
    // limit calls pass without it.
    for (int call = 1; call <= limit; ++call)
    {
        stack.Advance(CStackBench::kTick);
        if (stack.GetState() == csFinished)
        {
            return call;
        }
    }
    return -1;
}
} // namespace

TEST(Stack, FiresOnTheCallAtWhichTheCountedPositionHasReachedTheDelay)
{
    struct Case
    {
        double delay;
        int call;
    };
    // The test comes before the step is added: positions 0, 0.025, 0.05 are
    // tested on the first three calls.
    const Case cases[] = {{0.0, 1}, {0.025, 2}, {0.05, 3}, {0.06, 4}, {2.0, 81}};
    for (const Case& c : cases)
    {
        // A fresh bench per case keeps each case's recorded calls apart.
        CStackBench bench;
        CRecordingCueList* a = bench.Fake("A");
        CStack stack(nullptr, bench.cueLists);
        stack.AddItem(a, true);
        stack.SetDelay(StackSeconds(c.delay));
        EXPECT_EQ(c.call, CallsToFire(stack, 200)) << "delay " << c.delay;
        EXPECT_EQ((Strings{"A.Go"}), bench.Calls()) << "delay " << c.delay;
    }
}

TEST(Stack, ANegativeDelayIsStoredAsZeroAndOnlyChangesAreAnnounced)
{
    CStackBench bench;
    CStack* stack = bench.List({{}})->GetStack(0);
    stack->SetModified(false);
    bench.Outgoing();
    // A negative delay is clamped to zero, which equals the current delay, so nothing is changed
    // or announced.
    stack->SetDelay(StackSeconds(-3.0));
    EXPECT_EQ(0.0, stack->GetDelay().GetSeconds());
    EXPECT_FALSE(stack->IsModified()) << "zero was the delay already";
    stack->SetDelay(StackSeconds(1.5));
    stack->SetDelay(StackSeconds(1.5));
    // The first 1.5 raises MODIFIED then DELAY; the repeat changes nothing and raises nothing.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED, NOTIFY_DELAY}), bench.Codes(TCmdClass::Stack));
    EXPECT_TRUE(stack->IsModified());
}

TEST(Stack, AnItemTakesItsCueAndLevelFromTheCueListAsItStands)
{
    CStackBench bench;
    CRecordingCueList* paused = bench.Fake("Paused");
    CRecordingCueList* playing = bench.Fake("Playing");
    CRecordingCueList* stopped = bench.Fake("Stopped");
    // A stop leaves a list at its first cue; paused there, it is started
    // again from that cue.
    paused->SetState(clsPaused);
    paused->Stop();
    paused->SetState(clsPaused);
    playing->SetState(clsPlaying);
    playing->AddHolder(0);
    playing->SetLevel(0.3f);
    stopped->SetLevel(0.7f);
    bench.Calls(true);

    CStack stack(nullptr, bench.cueLists);
    CStackItem* fromPaused = stack.AddItem(paused, false);
    CStackItem* fromPlaying = stack.AddItem(playing, false);
    CStackItem* fromStopped = stack.AddItem(stopped, false);
    // The item from the paused list takes cue 0, the cue it is paused at; -1 means no cue, so
    // Start sends Go instead of a jump.
    EXPECT_EQ(0, fromPaused->GetCue());
    EXPECT_EQ(-1, fromPlaying->GetCue());
    EXPECT_EQ(-1, fromStopped->GetCue());
    EXPECT_FLOAT_EQ(0.3f, fromPlaying->GetLevel()) << "the level of a list a fader holds";
    EXPECT_FLOAT_EQ(1.0f, fromStopped->GetLevel()) << "no fader holds it: it plays at full level";
    EXPECT_EQ("Playing", fromPlaying->GetLabel());

    stack.Start();
    // Calls come in the order the items were added.
    EXPECT_EQ((Strings{"Paused.Jump 0", "Playing.Go", "Stopped.Go"}), bench.Calls());

    // A cue read from the show file is jumped to.
    TiXmlElement element("item");
    // The cue attribute sets the item's cue while its label still follows the cue list.
    element.SetAttribute("cue", "3");
    fromStopped->ReadXml(&element);
    EXPECT_EQ("Stopped", fromStopped->GetLabel());
    fromStopped->Start();
    EXPECT_EQ((Strings{"Stopped.Jump 3"}), bench.Calls());
}

TEST(Stack, EachItemGivesItsCueListTheLevelOfItsStackList)
{
    struct Case
    {
        const char* what;
        bool running;
        bool fader;
        bool flash;
        const char* level;
    };
    // With the item at 0.8 and the list's level at 0.5: a stopped list gives 1.0, a running list
    // with a fader gives 0.4, flash gives 0.8, and a list whose holder is not a fader gives 0.8.
    const Case cases[] = {
        {"a stopped list plays its lists at full level", false, true, false, "A.Level 1.00"},
        {"the item's level times the fader's", true, true, false, "A.Level 0.40"},
        {"flash leaves the item's level alone", true, true, true, "A.Level 0.80"},
        {"without a fader the list's level is full", true, false, false, "A.Level 0.80"},
    };
    for (const Case& c : cases)
    {
        CStackBench bench;
        CRecordingCueList* a = bench.Fake("A");
        CStackList* list = bench.List({{a}});
        CStackItem* item = list->GetStack(0)->GetItem(0);
        item->SetLevel(0.8f, true);
        // Holder 0 counts as a fader and holder 1 does not, as the cases' texts say.
        list->AddHolder(c.fader ? 0 : 1);
        list->SetLevel(0.5f);
        list->SetFlash(c.flash);
        if (c.running)
        {
            // Jumping to stack 0 makes the list running.
            list->JumpTo(0);
        }
        bench.Calls(true);
        item->ApplyLevel();
        EXPECT_EQ((Strings{c.level}), bench.Levels()) << c.what;
    }

    // The stack buffer belongs to no list: full level.
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStack buffer(nullptr, bench.cueLists);
    buffer.AddItem(a, true)->SetLevel(0.2f, true);
    buffer.ApplyLevels();
    EXPECT_EQ((Strings{"A.Level 1.00"}), bench.Levels());
}

TEST(Stack, AListIsAddedOnceAndANameThatNamesNoListGivesAnUnresolvedItem)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStack* stack = bench.List({{a}})->GetStack(0);
    bench.Outgoing();
    // Adding a list the stack already starts returns nullptr.
    EXPECT_EQ(nullptr, stack->AddItem(a, false));
    EXPECT_TRUE(bench.Codes(TCmdClass::Stack).empty()) << "adding nothing raises nothing";

    // From the interface: an unknown label adds an item that starts nothing.
    bench.Send(CStackBench::Message(TCmdClass::Stack, TCmdCommand::Add, CValue("Nowhere"), 0, 0));
    ASSERT_EQ(2u, stack->GetCountItem());
    EXPECT_EQ("", stack->GetItem(1)->GetLabel());
    EXPECT_EQ(nullptr, stack->GetItem(1)->GetCueList());
    EXPECT_EQ(1, stack->IndexOfCueList(nullptr)) << "none matches the first unresolved item";
    bench.Calls(true);
    // Start skips the unresolved item.
    stack->Start();
    EXPECT_EQ((Strings{"A.Go"}), bench.Calls());
}

TEST(Stack, ItemsFindTheirCueListWithoutRegardToCaseAndTakeItsSpelling)
{
    CStackBench bench;
    CCueList* intro = bench.cueLists->AddCueList("Intro", -1, true);
    CStack* stack = bench.List({{}})->GetStack(0);
    // The lookup ignores case, and the item then takes the list's own spelling.
    bench.Send(CStackBench::Message(TCmdClass::Stack, TCmdCommand::Add, CValue("INTRO"), 0, 0));
    ASSERT_EQ(1u, stack->GetCountItem());
    CStackItem* item = stack->GetItem(0);
    EXPECT_EQ(intro, item->GetCueList());
    EXPECT_EQ("Intro", item->GetLabel());

    // A renamed list is still started, and written under its new name.
    intro->SetLabel("Opening");
    EXPECT_EQ(intro, item->GetCueList());
    EXPECT_EQ("Opening", item->GetLabel());
    TiXmlElement element("item");
    item->WriteXml(&element);
    ASSERT_NE(nullptr, element.GetText());
    EXPECT_EQ(std::string("Opening"), element.GetText());

    // A label set by the interface looks the list up again.
    bench.Send(CStackBench::Message(TCmdClass::StackItem, TCmdCommand::SetLabel, CValue("gone"), 0, 0, 0));
    EXPECT_EQ(nullptr, item->GetCueList());
    EXPECT_EQ("gone", item->GetLabel());
    bench.Send(CStackBench::Message(TCmdClass::StackItem, TCmdCommand::SetLabel, CValue("opening"), 0, 0, 0));
    EXPECT_EQ(intro, item->GetCueList());
    EXPECT_EQ("Opening", item->GetLabel());
}

TEST(Stack, ReleasingSparesTheListsTheOtherStackStartsAndThoseAnotherRunningListShows)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CRecordingCueList* c = bench.Fake("C");
    CStackList* list = bench.List({{a, b, c}, {b}});
    CStack* first = list->GetStack(0);
    CStack* second = list->GetStack(1);

    // B is spared because the second stack starts it.
    first->ReleaseItemsNotIn(second);
    EXPECT_EQ((Strings{"A.Release", "C.Release"}), bench.Calls());
    // With no other stack given, every item is released.
    first->ReleaseItemsNotIn(nullptr);
    EXPECT_EQ((Strings{"A.Release", "B.Release", "C.Release"}), bench.Calls());

    // Another list, running with C in its current stack, keeps C.
    CStackList* other = bench.List({{c}});
    // Other now runs on stack 0, which holds C.
    other->JumpTo(0);
    bench.Calls(true);
    first->ReleaseItemsNotIn(nullptr);
    EXPECT_EQ((Strings{"A.Release", "B.Release"}), bench.Calls());
}

TEST(Stack, ADeletedCueListLeavesEveryStackThatStartedIt)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a, b}, {b}, {a}});
    list->SetModified(false);
    bench.Outgoing();
    // Erasing A from the bench's fakes deletes it; stacks 0 and 2 named it and each raise LIST
    // then MODIFIED, while stack 1, holding only B, raises nothing.
    bench.fakes.erase(bench.fakes.begin());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST, NOTIFY_MODIFIED, NOTIFY_LIST, NOTIFY_MODIFIED}),
              bench.Codes(TCmdClass::Stack));
    EXPECT_EQ(1u, list->GetStack(0)->GetCountItem());
    EXPECT_EQ(b, list->GetStack(0)->GetItem(0)->GetCueList());
    EXPECT_EQ(0u, list->GetStack(2)->GetCountItem());
    EXPECT_TRUE(list->IsModified());
    list->GetStack(0)->Start();
    EXPECT_EQ((Strings{"B.Go"}), bench.Calls());
}

TEST(Stack, ClearingTheModifiedFlagClearsEveryItemAndAnItemMarksItsStack)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CStack* stack = bench.List({{a}})->GetStack(0);
    CStackItem* item = stack->GetItem(0);
    item->SetModified(true);
    // Clearing the stack's flag also clears its item's.
    stack->SetModified(false);
    EXPECT_FALSE(stack->IsModified());
    EXPECT_FALSE(item->IsModified());
    bench.Outgoing();
    // An item change sets its stack's flag and raises one MODIFIED for the stack.
    item->SetLevel(0.5f, false);
    EXPECT_TRUE(stack->IsModified());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}), bench.Codes(TCmdClass::Stack));
}

TEST(Stack, TheDigestOfAFreshStackIsItsZeroTimesStateConditionAndEmptyLabel)
{
    // A stack with no stack list and no cue lists.
    CStack stack(nullptr, nullptr);
    CDigestBuilder builder;
    // The builder adds the fields in the order the digest uses: two zero times, state and
    // condition as zero, then the empty label.
    builder.AddTime(CTimeValue());
    builder.AddTime(CTimeValue());
    builder.AddInt(0);
    builder.AddInt(0);
    builder.AddString("");
    EXPECT_EQ(builder.GetDigest(), stack.GetDigest());
    stack.SetLabel("Verse");
    EXPECT_NE(builder.GetDigest(), stack.GetDigest()) << "a change makes the digest stale";
}

TEST(Stack, ADelayFromAMessageThatIsNoTimeIsRefused)
{
    CStackBench bench;
    CStackList* list = bench.List({{}});
    CStack* stack = list->GetStack(0);
    stack->SetDelay(StackSeconds(2.5));
    bench.Outgoing();
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN and both infinities are refused, and so is a plain Float of 1.5: the delay must arrive
    // as a time value, as the 0.75 s message below shows.
    for (const CValue& value : {CValue(std::nanf("")), CValue(infinity), CValue(-infinity), CValue(1.5f)})
    {
        bench.Send(CStackBench::Message(TCmdClass::Stack, TCmdCommand::SetDelay, value, 0, 0));
        EXPECT_EQ(2.5, stack->GetDelay().GetSeconds()) << value.GetFloat();
        EXPECT_TRUE(bench.Codes(TCmdClass::Stack).empty()) << value.GetFloat();
    }
    bench.Send(
        CStackBench::Message(TCmdClass::Stack, TCmdCommand::SetDelay, CValue(StackSeconds(0.75)), 0, 0));
    EXPECT_EQ(0.75, stack->GetDelay().GetSeconds());
}

TEST(Stack, AnswersAndCommandsOfStacksAndItems)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    CRecordingCueList* b = bench.Fake("B");
    CStackList* list = bench.List({{a, b}});
    CStack* stack = list->GetStack(0);
    CStackItem* item = stack->GetItem(1);
    typedef CStackBench B;

    // Item 1's cue is -1, as no list was paused, and the answer carries the item's index in
    // Index2.
    std::vector<CMacro> answers =
        bench.Send(B::Message(TCmdClass::StackItem, TCmdCommand::ccGetIndex, CValue(), 0, 0, 1));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(-1.0f), answers[0].GetValue()) << "the cue travels as a Float";
    EXPECT_EQ(1, answers[0].GetIndex2());

    bench.Send(B::Message(TCmdClass::StackItem, TCmdCommand::SetLevel, CValue(0.25f), 0, 0, 1));
    bench.Send(B::Message(TCmdClass::StackItem, TCmdCommand::SetLevel, CValue(std::nanf("")), 0, 0, 1));
    EXPECT_FLOAT_EQ(0.25f, item->GetLevel()) << "nan is no level";

    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::SetCondition, CValue(ccondFollow), 0, 0));
    // A condition of 7 is refused, leaving Follow.
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::SetCondition, CValue(7u), 0, 0));
    EXPECT_EQ(ccondFollow, stack->GetCondition());
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::SetDelay, CValue(StackSeconds(1.25)), 0, 0));
    EXPECT_EQ(1.25, stack->GetDelay().GetSeconds());
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::SetLabel, CValue("Chorus"), 0, 0));

    const CMacro requests[] = {
        B::Message(TCmdClass::Stack, TCmdCommand::GetCount, CValue(), 0, 0),
        B::Message(TCmdClass::Stack, TCmdCommand::GetLabel, CValue(), 0, 0),
        B::Message(TCmdClass::Stack, TCmdCommand::GetCondition, CValue(), 0, 0),
        B::Message(TCmdClass::Stack, TCmdCommand::GetState, CValue(), 0, 0),
        B::Message(TCmdClass::Stack, TCmdCommand::GetDelay, CValue(), 0, 0),
        B::Message(TCmdClass::StackItem, TCmdCommand::GetLabel, CValue(), 0, 0, 1),
        B::Message(TCmdClass::StackItem, TCmdCommand::GetLevel, CValue(), 0, 0, 1),
    };
    // The count is of items: the stack holds A and B.
    const CValue expected[] = {CValue(2u),     CValue("Chorus"),           CValue(ccondFollow),
                               CValue(csIdle), CValue(StackSeconds(1.25)), CValue("B"),
                               CValue(0.25f)};
    for (size_t i = 0; i < sizeof(requests) / sizeof(requests[0]); ++i)
    {
        answers = bench.Send(requests[i]);
        ASSERT_EQ(1u, answers.size()) << i;
        EXPECT_EQ(expected[i], answers[0].GetValue()) << i;
    }
    answers = bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::ccDigest, CValue(), 0, 0));
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(stack->GetDigest()), answers[0].GetValue());

    // Items out of range, removal by label, by a Float (ignored), by index.
    EXPECT_TRUE(
        bench.Send(B::Message(TCmdClass::StackItem, TCmdCommand::GetLabel, CValue(), 0, 0, 2)).empty());
    // Item 2 is past the end of two items and gets no answer; then a Float is ignored, the label
    // "b" removes B regardless of case, and index 0 removes A.
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::Remove, CValue(1.0f), 0, 0));
    EXPECT_EQ(2u, stack->GetCountItem());
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::Remove, CValue("b"), 0, 0));
    EXPECT_EQ(1u, stack->GetCountItem());
    bench.Send(B::Message(TCmdClass::Stack, TCmdCommand::Remove, CValue(0u), 0, 0));
    EXPECT_EQ(0u, stack->GetCountItem());
}

TEST(Stack, TheStackBufferAndItsItemsRaiseNothing)
{
    CStackBench bench;
    CRecordingCueList* a = bench.Fake("A");
    bench.Outgoing();
    // Buffer items belong to no stack list, so adding, setting a level and firing send no Stack or
    // StackItem messages.
    CStackItem* item = bench.stacks->AddToStackBuffer(a);
    item->SetLevel(0.5f, false);
    bench.stacks->FireStackBuffer();
    for (const CMacro& macro : bench.Outgoing())
    {
        EXPECT_NE(TCmdClass::Stack, macro.GetClassId());
        EXPECT_NE(TCmdClass::StackItem, macro.GetClassId());
    }
}
