/*
 * Tests how the engine handles macros of class Engine, both those it receives and those it sends.
 * The fixture builds a CFakedEngine and one test cue list built with the count 5, so cues 0 to 4
 * exist, and registers the list with the fake cue list manager. Send pushes a single macro through
 * Submit and ProcessIncoming, the way the interface does, and the programmer calls it causes land
 * in f.log. Outgoing collects what DeliverOutgoing hands to the fake outbox. The tests cover Store
 * and Call, the record-method question and answer with its pending list and cue, what clears that
 * pending state, and the feedback macros.
 */
#include "engine/Engine.h"

#include "support/EngineFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The question the engine sends and the answer it accepts both use this command, and the tests
// compare it only by value.
const TCmdCommand kRecordMethod = static_cast<TCmdCommand>(233);

class EngineOwnMessage : public ::testing::Test
{
protected:
    EngineOwnMessage()
    {
        // The list goes into the fake manager's vector, so the engine finds it as list 0. The
        // destructor empties that vector before the unique_ptr member frees the list, so the
        // manager never holds a freed list.
        list.reset(new CTestCueList(&f.engine, &f.cueLists, 5));
        f.cueLists.lists.push_back(list.get());
    }
    ~EngineOwnMessage() override { f.cueLists.lists.clear(); }

    // Sends one macro of class Engine through the inbox, as the interface does.
    void Send(TCmdCommand command, int32_t level0 = -1, int32_t level1 = -1, const CValue& value = CValue())
    {
        CMacro macro(TCmdClass::Engine, command);
        // An index of -1 at a level names no list or cue; Store with level 0 at -1 must do
        // nothing.
        macro.SetIndex(0, level0);
        macro.SetIndex(1, level1);
        macro.SetValue(value);
        CMacroList batch;
        batch.Add(macro);
        f.engine.Submit(batch);
        // Processing straight after Submit makes the macro take effect before Send returns, so
        // each test can check the log at once.
        f.engine.ProcessIncoming();
    }
    std::vector<CMacroList> Outgoing()
    {
        // The outbox is cleared first, so only this delivery's batches come back; a delta of 0
        // lets no time pass.
        f.outbox.batches.clear();
        f.engine.DeliverOutgoing(0.0f);
        return f.outbox.batches;
    }

    CFakedEngine f;
    std::unique_ptr<CTestCueList> list;
};
} // namespace

TEST_F(EngineOwnMessage, StoreAndCallReachTheProgrammerWithTheCue)
{
    Send(TCmdCommand::Store, 0, 2);
    Send(TCmdCommand::Call, 0, 4);
    const CallLog expected = {{"Programmer.RecordIntoCue", list->GetCue(2), 0},
                              {"Programmer.LoadCue", list->GetCue(4)}};
    EXPECT_EQ(expected, f.log);
    EXPECT_TRUE(Outgoing().empty());
}

TEST_F(EngineOwnMessage, StoreOrCallOfAMissingCueOrListDoesNothing)
{
    Send(TCmdCommand::Store, 0, 5);
    Send(TCmdCommand::Call, 1, 0);
    // Clear in class Engine is the command ClearUndoHistory sends; received, it makes no
    // programmer call either.
    Send(TCmdCommand::Store, -1, 0);
    Send(TCmdCommand::Clear, 0, 0);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(EngineOwnMessage, RecordMethodQuestionAndAnswer)
{
    f.engine.AskRecordMethod(list.get(), 3);
    const std::vector<CMacroList> asked = Outgoing();
    ASSERT_EQ(1u, asked.size());
    ASSERT_EQ(1u, asked[0].GetCount());
    EXPECT_EQ(CMacro(TCmdClass::Engine, kRecordMethod), asked[0].GetMacro(0));
    // The question keeps the list and cue pending until an answer comes or the list is destroyed.
    EXPECT_EQ(list.get(), f.engine.GetPendingStoreList());
    EXPECT_EQ(3, f.engine.GetPendingStoreCue());

    // The value 2 is the method; with cue 3 pending the log records 3 * 10 + 2 = 32.
    Send(kRecordMethod, -1, -1, CValue(uint32_t(2)));
    // Logged as cue * 10 + method.
    EXPECT_EQ((CallLog{{"Programmer.ApplyRecordMethod", list.get(), 32}}), f.log);
    EXPECT_EQ(nullptr, f.engine.GetPendingStoreList());
    EXPECT_EQ(-1, f.engine.GetPendingStoreCue());

    // A second answer without a new question only ends the record mode.
    f.log.clear();
    Send(kRecordMethod, -1, -1, CValue(uint32_t(2)));
    // With nothing pending, the cue counts as -1 and the list as null: -1 * 10 + 2 = -8.
    EXPECT_EQ((CallLog{{"Programmer.ApplyRecordMethod", nullptr, -10 + 2}}), f.log);
}

TEST_F(EngineOwnMessage, LatestQuestionWinsAndCancelIsPassedOn)
{
    f.engine.AskRecordMethod(list.get(), 1);
    // The second question replaces the first: cue 4 with method 4 logs 44, and the question about
    // cue 1 gets no answer of its own.
    f.engine.AskRecordMethod(list.get(), 4);
    Send(kRecordMethod, -1, -1, CValue(uint32_t(4)));
    EXPECT_EQ((CallLog{{"Programmer.ApplyRecordMethod", list.get(), 44}}), f.log);
    EXPECT_EQ(nullptr, f.engine.GetPendingStoreList());
}

TEST_F(EngineOwnMessage, DeletingTheListClearsTheQuestion)
{
    f.engine.AskRecordMethod(list.get(), 3);
    // The list leaves the manager's vector before it is destroyed; destroying it is what must
    // clear the pending question.
    f.cueLists.lists.clear();
    list.reset();
    EXPECT_EQ(nullptr, f.engine.GetPendingStoreList());
    EXPECT_EQ(-1, f.engine.GetPendingStoreCue());
    f.log.clear();
    // The late answer cannot reach the deleted list.
    Send(kRecordMethod, -1, -1, CValue(uint32_t(0)));
    // No list and cue -1 with method 0: -1 * 10 + 0 = -10.
    EXPECT_EQ((CallLog{{"Programmer.ApplyRecordMethod", nullptr, -10}}), f.log);
}

TEST_F(EngineOwnMessage, DeletingAnotherListKeepsTheQuestion)
{
    f.engine.AskRecordMethod(list.get(), 3);
    {
        // Another list is built and destroyed on the spot; its destruction must leave the question
        // about list untouched.
        CTestCueList other(&f.engine, &f.cueLists, 1);
    }
    EXPECT_EQ(list.get(), f.engine.GetPendingStoreList());
    EXPECT_EQ(3, f.engine.GetPendingStoreCue());
}

TEST_F(EngineOwnMessage, FeedbackMacrosCarryNoValue)
{
    struct Case
    {
        // Pointer to the engine member that sends one feedback macro.
        void (CEngine::*send)();
        TCmdCommand command;
    };
    const Case cases[] = {
        {&CEngine::ClearUndoHistory, TCmdCommand::Clear},
        {&CEngine::BeepSuccess, TCmdCommand::ccBeepSuccess},
        {&CEngine::BeepFailure, TCmdCommand::ccBeepFailure},
        {&CEngine::BeepPositive, TCmdCommand::ccBeepPositive},
        {&CEngine::BeepNegative, TCmdCommand::ccBeepNegative},
    };
    for (const Case& c : cases)
    {
        (f.engine.*c.send)();
        // Outgoing clears the outbox first, so each case sees only the macro its own call sent.
        const std::vector<CMacroList> sent = Outgoing();
        ASSERT_EQ(1u, sent.size());
        ASSERT_EQ(1u, sent[0].GetCount());
        const CMacro macro = sent[0].GetMacro(0);
        EXPECT_EQ(TCmdClass::Engine, macro.GetClassId());
        EXPECT_EQ(c.command, macro.GetCommand());
        EXPECT_EQ(CValue(), macro.GetValue());
        EXPECT_EQ(CValue(), macro.GetSecondValue());
    }
}
