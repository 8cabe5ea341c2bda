/*
 * Tests the proxy mirrors of stack lists, stacks and stack items: which request each notice code
 * sends, how answers are stored and announced, and the do and undo batches their setters send.
 * Stacks builds two labelled stack lists, gives S0 three stacks, and gives the first stack two
 * items: A with level 0.5 and cue 2, and B with the defaults. It then clears the queued requests.
 * Removals are checked for their order and for undo batches that rebuild each removed object from
 * its restore. Calls with empty, null or unchanged input must send nothing and add no undo step.
 */
#include "proxy/cues/PrxStack.h"

#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "support/CueProxyTestSupport.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// Two stack lists, S0 and S1; S0 holds three stacks, the first with items
// of the lists A (level 0.5, cue 2) and B.
CPrxStackListManager* Stacks(Bench& bench)
{
    bench.Deliver(Bench::Macro(TCmdClass::StackListManager, TCmdCommand::GetCount, CValue(2u)));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetLabel, CValue("S0"), 0));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetLabel, CValue("S1"), 1));
    // S0's count creates three stacks. S1 stays empty.
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetCount, CValue(3u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::Stack, TCmdCommand::GetCount, CValue(2u), 0, 0));
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::GetLabel, CValue("A"), 0, 0, 0));
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::GetLevel, CValue(0.5f), 0, 0, 0));
    // The cue index arrives as a float, and 2.0 is stored as index 2.
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::ccGetIndex, CValue(2.0f), 0, 0, 0));
    // Item B gets only a label, so it keeps the defaults: level 1 and cue -1.
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::GetLabel, CValue("B"), 0, 0, 1));
    bench.Sent();
    bench.ForgetRequests();
    return bench.root.GetStackListManager();
}
} // namespace

TEST(PrxStackListManager, NoticesAskTheCountAndACountKeepsTheFirstLists)
{
    Bench bench;
    CPrxStackListManager* manager = Stacks(bench);
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Codes 0, 3 and 289 each ask for the count alone. Codes 4 and 6 ask for nothing, and of these
    // only 6 is announced.
    for (uint32_t code : {0u, 3u, 289u})
    {
        bench.Deliver(Bench::Notice(TCmdClass::StackListManager, code));
        EXPECT_EQ((std::vector<std::string>{"74 GetCount"}), SentText(bench.Sent())) << code;
        bench.ForgetRequests();
    }
    bench.Deliver(Bench::Notice(TCmdClass::StackListManager, 4));
    bench.Deliver(Bench::Notice(TCmdClass::StackListManager, 6));
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_EQ((std::vector<int>{6}), recorder.Take());
    CPrxStackList* first = manager->GetStackList(0);
    // Shrinking to one list keeps list 0's object and announces code 3. It also asks the remaining
    // list for its digest.
    bench.Deliver(Bench::Macro(TCmdClass::StackListManager, TCmdCommand::GetCount, CValue(1u)));
    EXPECT_EQ(first, manager->GetStackList(0)) << "a shrink trims from the back";
    EXPECT_EQ((std::vector<int>{3}), recorder.Take());
    EXPECT_EQ((std::vector<std::string>{"75 ccDigest @0"}), SentText(bench.Sent()));
}

TEST(PrxStackListManager, FindStackListIgnoresLetterCaseButNotLength)
{
    Bench bench;
    CPrxStackListManager* manager = Stacks(bench);
    // Lookup by label ignores letter case, so s1 finds S1, but the prefix s matches nothing.
    EXPECT_EQ(manager->GetStackList(1), manager->FindStackList("s1"));
    EXPECT_EQ(nullptr, manager->FindStackList("s"));
    EXPECT_EQ(nullptr, manager->GetStackList(2));
    // A null list has index -1, and an index past the two lists gives null.
    EXPECT_EQ(-1, manager->IndexOfStackList(nullptr));
}

TEST(PrxStackListManager, SendersAndTheirUndo)
{
    Bench bench;
    CPrxStackListManager* manager = Stacks(bench);
    // Adding a list with an empty label is undone by removing index 2, the new last of three
    // lists.
    manager->AddStackList("");
    // Moving list 0 to index 0 is still sent, with the same move as its undo.
    manager->MoveStackList(manager->GetStackList(0), 0);
    // Lists are removed by label in the given order, S1 then S0. The undo adds them back by index
    // in ascending order, S0 at 0 and then S1 at 1, each followed by its own restore commands such
    // as SetLabel.
    manager->RemoveStackLists({manager->GetStackList(1), manager->GetStackList(0)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"74 Add = String "}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"74 Remove = Unsigned 2"}), UndoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"74 Move @0 = Float 0"}), DoText(sent[1]));
    EXPECT_EQ((std::vector<std::string>{"74 Move @0 = Float 0"}), UndoText(sent[1]));
    EXPECT_EQ((std::vector<std::string>{"74 Remove = String S1", "74 Remove = String S0"}), DoText(sent[2]));
    const std::vector<std::string> undo = UndoText(sent[2]);
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ("74 Add @0 = String S0", undo[0]);
    EXPECT_EQ("75 SetLabel @0 = String S0", undo[1]);
    // S1's Add sits three from the end, so the two commands after it are S1's restore.
    EXPECT_EQ("74 Add @1 = String S1", undo[undo.size() - 3]);
    // An empty removal and a null move send nothing.
    manager->RemoveStackLists({});
    manager->MoveStackList(nullptr, 1);
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxStackListManager, ClearingIsUndoneListByListAndWithoutListsIsNoStep)
{
    Bench bench;
    CPrxStackListManager* manager = Stacks(bench);
    // Clearing the two lists is undone by adding each back at its index, followed by its restore.
    manager->ClearStackLists();
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    const std::vector<std::string> undo = UndoText(sent[0]);
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ("74 Add @0", undo[0]);
    EXPECT_EQ("74 Add @1", undo[undo.size() - 3]);
    // With no lists left, a clear is still sent, but as a batch without undo.
    bench.Deliver(Bench::Macro(TCmdClass::StackListManager, TCmdCommand::GetCount, CValue(0u)));
    bench.Sent();
    manager->ClearStackLists();
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"74 Clear"}), DoText(sent[0]));
    EXPECT_FALSE(sent[0].IsUndoable());
}

TEST(PrxStackList, DefaultsNoticesAndAnswers)
{
    Bench bench;
    CPrxStackList* list = Stacks(bench)->GetStackList(1);
    // An unanswered stack list has no current stack (-1), loops, and holds no stacks.
    EXPECT_EQ(-1, list->GetCurrentStack());
    EXPECT_TRUE(list->GetLoop());
    EXPECT_EQ(0u, list->GetCountStack());
    struct SRow
    {
        uint32_t code;
        std::vector<std::string> requests;
    };
    // Code 0 asks for label, count, index and loop, but not state or speed. Codes 300 and 151 ask
    // for nothing.
    const SRow rows[] = {
        {3, {"75 GetCount @1"}},
        {4, {}},
        {6, {}},
        {7, {"75 GetState @1"}},
        {11, {"75 ccGetLoop @1"}},
        {13, {"75 GetSpeed @1"}},
        {92, {"75 ccGetIndex @1"}},
        {289, {"75 GetLabel @1"}},
        {300, {}},
        {151, {}},
        {0, {"75 GetLabel @1", "75 GetCount @1", "75 ccGetIndex @1", "75 ccGetLoop @1"}},
    };
    CCodeRecorder recorder;
    recorder.Observe(list);
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::StackList, row.code, 1));
        EXPECT_EQ(row.requests, SentText(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
    EXPECT_EQ((std::vector<int>{6}), recorder.Take());
    // State and speed answers are accepted but not stored, so nothing is announced.
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetState, CValue(clsPlaying), 1));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetSpeed, CValue(0.9f), 1));
    EXPECT_TRUE(recorder.Take().empty()) << "state and speed are not mirrored";
    // Index 2 and then 4294967295 each announce 92. The second is stored as -1, meaning no current
    // stack.
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::ccGetIndex, CValue(2u), 1));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::ccGetIndex, CValue(4294967295u), 1));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetLabel, CValue("s1"), 1));
    EXPECT_EQ((std::vector<int>{92, 92, 289}), recorder.Take());
    EXPECT_EQ(-1, list->GetCurrentStack());
    EXPECT_EQ("s1", list->GetLabel());
}

TEST(PrxStackList, SendersAndTheirUndo)
{
    Bench bench;
    CPrxStackList* list = Stacks(bench)->GetStackList(0);
    // Loop already holds true, so nothing is sent.
    list->SetLoop(true);
    EXPECT_TRUE(bench.Sent().empty());
    list->SetLabel("S0");
    // A jump is sent with no undo step.
    list->Jump(1);
    // AddStack appends at index 3, behind the three stacks, and is undone by removing 3.
    // InsertStack(0) goes as an Add at 0 and is undone by removing 0. Both carry the false
    // argument as Bool Off.
    list->AddStack(false);
    list->InsertStack(0);
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"75 SetLabel @0 = String S0"}), UndoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"75 ccJump @0 = Unsigned 1"}), DoText(sent[1]));
    EXPECT_FALSE(sent[1].IsUndoable());
    EXPECT_EQ((std::vector<std::string>{"75 Add @0,3 = Bool Off"}), DoText(sent[2]));
    EXPECT_EQ((std::vector<std::string>{"75 Remove @0,3 = Unsigned 3"}), UndoText(sent[2]));
    EXPECT_EQ((std::vector<std::string>{"75 Add @0,0 = Bool Off"}), DoText(sent[3]));
    EXPECT_EQ((std::vector<std::string>{"75 Remove @0,0 = Unsigned 0"}), UndoText(sent[3]));
}

// Stacks 1 and 2 selected: 2 goes first, so 1 is still stack 1 when it goes
// (removing 1 first would take the stack behind it next).
TEST(PrxStackList, RemovingStacksGoesFromTheLastDown)
{
    Bench bench;
    CPrxStackList* list = Stacks(bench)->GetStackList(0);
    list->RemoveStacks({list->GetStack(1), list->GetStack(2)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"75 Remove @0 = Unsigned 2", "75 Remove @0 = Unsigned 1"}),
              DoText(sent[0]));
    const std::vector<std::string> undo = UndoText(sent[0]);
    // Each removed stack gives four undo commands: an Add at its old index plus three restore
    // commands. Stack 1 comes first, so that stack 2 re-enters at index 2.
    ASSERT_EQ(8u, undo.size());
    EXPECT_EQ("75 Add @0,1", undo[0]);
    EXPECT_EQ("76 SetCondition @0,1 = Cue Condition 3", undo[1]);
    EXPECT_EQ("75 Add @0,2", undo[4]);
    // A null stack and a null move send nothing.
    list->RemoveStacks({nullptr});
    list->MoveStack(nullptr, 1);
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxStack, DefaultsNoticesAndAnswers)
{
    Bench bench;
    CPrxStack* stack = Stacks(bench)->GetStackList(0)->GetStack(2);
    // A fresh stack's condition 3, state 4 and zero delay match a fresh cue's defaults.
    EXPECT_EQ(3u, stack->GetCondition());
    EXPECT_EQ(4u, stack->GetState());
    EXPECT_EQ("00-00-00-00", stack->GetDelay().GetStorageText());
    EXPECT_EQ(0u, stack->GetCountItem());
    const struct
    {
        uint32_t code;
        std::vector<std::string> requests;
    } rows[] = {
        {3, {"76 GetCount @0,2"}},
        {4, {}},
        {6, {}},
        {7, {"76 GetState @0,2"}},
        {54, {"76 GetDelay @0,2"}},
        {90, {"76 GetCondition @0,2"}},
        {289, {"76 GetLabel @0,2"}},
        {500, {"76 GetPosition @0,2"}},
        {0,
         {"76 GetCount @0,2", "76 GetPosition @0,2", "76 GetCondition @0,2", "76 GetDelay @0,2",
          "76 GetLabel @0,2", "76 GetState @0,2"}},
    };
    for (const auto& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::Stack, row.code, 0, 2));
        EXPECT_EQ(row.requests, SentText(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
}

TEST(PrxStack, SendersAndTheirUndo)
{
    Bench bench;
    // Cue lists b and C are set up so that AddCueList can name them by label.
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(2u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("b"), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("C"), 1));
    CPrxStack* stack = Stacks(bench)->GetStackList(0)->GetStack(0);
    // The engine reports Halt, so SetCondition(Halt) and a zero delay have nothing to change.
    // AddCueList(nullptr) sends nothing, and list b is already started by item B.
    bench.Deliver(Bench::Macro(TCmdClass::Stack, TCmdCommand::GetCondition, CValue(ccondHalt), 0, 0));
    stack->SetCondition(ccondHalt);
    stack->SetDelay(CTimeValue());
    stack->AddCueList(nullptr);
    stack->AddCueList(bench.root.GetCueListManager()->GetCueList(0));
    EXPECT_TRUE(bench.Sent().empty()) << "B is started already, whatever the letter case";
    // The label is sent even when equal, with its undo.
    stack->SetLabel("");
    // List C goes as an Add by label, undone by removing the new item at index 2.
    stack->AddCueList(bench.root.GetCueListManager()->GetCueList(1));
    // Clearing the items is sent without undo and empties the history as well.
    stack->ClearItems();
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"76 SetLabel @0,0 = String "}), UndoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"76 Add @0,0 = String C"}), DoText(sent[1]));
    EXPECT_EQ((std::vector<std::string>{"76 Remove @0,0 = Unsigned 2"}), UndoText(sent[1]));
    EXPECT_EQ((std::vector<std::string>{"76 Clear @0,0"}), DoText(sent[2]));
    EXPECT_FALSE(sent[2].IsUndoable());
    EXPECT_FALSE(bench.root.CanUndo()) << "clearing the items forgets the history";
}

// By index from the last down (two items may start one list, and a removal
// by label takes the first of them); the engine appends what it adds, so the
// undo takes the items behind the first removed one away too and appends
// them all again in order, each as an item of no list that its restore
// points at its list.
TEST(PrxStack, RemovedItemsComeBackInTheirOrderWithListLevelAndCue)
{
    Bench bench;
    CPrxStack* stack = Stacks(bench)->GetStackList(0)->GetStack(0);
    stack->RemoveItems({stack->GetItem(0)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"76 Remove @0,0 = Unsigned 0"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"76 Remove @0,0 = Unsigned 0", "76 Add @0,0 = String ",
                                        "77 SetLabel @0,0,0 = String A", "77 SetLevel @0,0,0 = Float 0.5",
                                        "77 375 @0,0,0 = Unsigned 2", "76 Add @0,0 = String ",
                                        "77 SetLabel @0,0,1 = String B", "77 SetLevel @0,0,1 = Float 1",
                                        "77 375 @0,0,1 = Unsigned 4294967295"}),
              UndoText(sent[0]));
    // Items 1 and 0 are removed by index from 1 down. With nothing behind them, the undo is two
    // Adds, each followed by three restore commands.
    stack->RemoveItems({stack->GetItem(1), stack->GetItem(0)});
    const std::vector<CMacroList> both = bench.Sent();
    ASSERT_EQ(1u, both.size());
    EXPECT_EQ((std::vector<std::string>{"76 Remove @0,0 = Unsigned 1", "76 Remove @0,0 = Unsigned 0"}),
              DoText(both[0]));
    EXPECT_EQ(8u, UndoText(both[0]).size()) << "nothing behind them to take away";
    // An empty removal sends nothing.
    stack->RemoveItems({});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxStack, ARestoreGivesTheStackItsFieldsAndItems)
{
    Bench bench;
    CPrxStack* stack = Stacks(bench)->GetStackList(0)->GetStack(0);
    CMacroList batch;
    // The stack's restore is its condition, delay and label, then each item as an Add of no list
    // followed by that item's label, level and cue. That makes 3 plus 2 times 4, or eleven
    // commands.
    stack->AppendRestore(batch);
    const std::vector<std::string> undo = UndoText(batch);
    ASSERT_EQ(11u, undo.size());
    EXPECT_EQ("76 SetCondition @0,0 = Cue Condition 3", undo[0]);
    EXPECT_EQ("76 SetDelay @0,0 = Time 00-00-00-00", undo[1]);
    EXPECT_EQ("76 SetLabel @0,0 = String ", undo[2]);
    EXPECT_EQ("76 Add @0,0 = String ", undo[3]);
    EXPECT_EQ("77 SetLabel @0,0,0 = String A", undo[4]);
}

TEST(PrxStackItem, DefaultsAndTheCueAsAFloat)
{
    Bench bench;
    CPrxStackItem* item = Stacks(bench)->GetStackList(0)->GetStack(0)->GetItem(1);
    EXPECT_EQ(-1, item->GetCueIndex());
    EXPECT_FLOAT_EQ(1.0f, item->GetLevel());
    CCodeRecorder recorder;
    recorder.Observe(item);
    // Cue indexes arrive as floats. Whole parts are kept, so 2.7 gives 2, while negative, NaN,
    // infinite or too large values give -1.
    const struct
    {
        float value;
        int stored;
    } rows[] = {{2.0f, 2},
                {2.7f, 2},
                {-1.0f, -1},
                {std::nanf(""), -1},
                {std::numeric_limits<float>::infinity(), -1},
                {1e12f, -1},
                {0.0f, 0}};
    for (const auto& row : rows)
    {
        bench.Deliver(
            Bench::Macro(TCmdClass::StackItem, TCmdCommand::ccGetIndex, CValue(row.value), 0, 0, 1));
        EXPECT_EQ(row.stored, item->GetCueIndex()) << row.value;
    }
    EXPECT_EQ((std::vector<int>{92, 92, 92}), recorder.Take()) << "only the changes: 2, -1, 0";
    // A level of 1 equals B's default, so only the label answer is announced.
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::GetLevel, CValue(1.0f), 0, 0, 1));
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::GetLabel, CValue("b"), 0, 0, 1));
    EXPECT_EQ((std::vector<int>{289}), recorder.Take());
    // An item built with no stack has index -1.
    CPrxStackItem alone(nullptr);
    EXPECT_EQ(-1, alone.GetIndex());
}

TEST(PrxStackItem, NoticesDigestAndRestore)
{
    Bench bench;
    CPrxStack* stack = Stacks(bench)->GetStackList(0)->GetStack(0);
    CPrxStackItem* item = stack->GetItem(0);
    const struct
    {
        uint32_t code;
        std::vector<std::string> requests;
    } rows[] = {
        {4, {}},
        {6, {}},
        {92, {"77 ccGetIndex @0,0,0"}},
        {289, {"77 GetLabel @0,0,0"}},
        {300, {"77 GetLevel @0,0,0"}},
        {0, {"77 GetLabel @0,0,0", "77 ccGetIndex @0,0,0", "77 GetLevel @0,0,0"}},
    };
    for (const auto& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::StackItem, row.code, 0, 0, 0));
        EXPECT_EQ(row.requests, SentText(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
    // The engine's order: label, cue, level.
    CDigestBuilder builder;
    builder.AddString("A");
    builder.AddInt(2);
    builder.AddFloat(0.5f);
    EXPECT_EQ(builder.GetDigest().ToText(), item->GetDigest().ToText());
    // A change of the item reaches its stack's digest.
    const CDigest before = stack->GetDigest();
    // A new level alters the item's digest, and with it the stack's.
    bench.Deliver(Bench::Macro(TCmdClass::StackItem, TCmdCommand::GetLevel, CValue(0.25f), 0, 0, 0));
    EXPECT_NE(before.ToText(), stack->GetDigest().ToText());
    CMacroList batch;
    // The item's restore is label, level and cue, with the cue sent as command 375 carrying the
    // stored index.
    item->AppendRestore(batch);
    EXPECT_EQ((std::vector<std::string>{"77 SetLabel @0,0,0 = String A", "77 SetLevel @0,0,0 = Float 0.25",
                                        "77 375 @0,0,0 = Unsigned 2"}),
              UndoText(batch));
}
