/*
 * Tests the beat-synthesiser proxy, which mirrors the engine's beat state on the interface side.
 * Notify codes from the engine become batches of non-undoable get requests. Answers update the
 * mirrored fields and notify observers only when a value changes. The bpm and break setters send
 * set commands only when the value differs, and the mirror changes only once the engine answers.
 * The fixture builds a stepped engine and a root proxy over it, takes this proxy from the root and
 * records every code the proxy notifies.
 */
#include "proxy/core/PrxBeatSynthesiser.h"

#include "engine/Engine.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/Observer.h"
#include "proxy/ProxyTavrik.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps every notify code in arrival order, so a test can compare the exact sequence the proxy
// raised.
class CCodeRecorder : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class PrxBeatSynthesiserTest : public ::testing::Test
{
protected:
    // The recorder observes from construction, so the first step of each test already counts. The
    // destructor body unobserves before any member, the root included, is destroyed.
    PrxBeatSynthesiserTest() : root(&engine), proxy(root.GetBeatSynthesiser()) { recorder.Observe(proxy); }
    ~PrxBeatSynthesiserTest() override { recorder.UnobserveAll(); }

    // The batches the proxy sent to the engine since the last call.
    std::vector<CMacroList> Sent()
    {
        std::vector<CMacroList> sent;
        // Pops until the queue is empty, so each call returns only what arrived since the previous
        // one. Tests call it once up front to discard whatever is already queued.
        while (!engine.IsIncomingEmpty())
        {
            sent.push_back(engine.PopIncoming());
        }
        return sent;
    }
    static std::vector<TCmdCommand> Commands(const CMacroList& list)
    {
        std::vector<TCmdCommand> commands;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            commands.push_back(list.GetMacro(i).GetCommand());
        }
        return commands;
    }
    // Builds a macro as if the engine had sent it. The value carries the notify code for Notify,
    // or the answered property for any other command.
    static CMacro FromEngine(TCmdCommand command, const CValue& value)
    {
        CMacro macro(TCmdClass::BeatSynthesiser, command);
        macro.SetValue(value);
        return macro;
    }
    void Deliver(const CMacro& macro)
    {
        CMacroList list;
        list.Add(macro);
        // Going through the root rather than the proxy also exercises the root's dispatch by
        // class.
        root.Dispatch(list);
    }

    // The engine is driven by hand through ProcessIncoming and DeliverOutgoing, so its queues can
    // be inspected between steps.
    CEngine engine{CEngine::Stepped()};
    CProxyTavrik root;
    CPrxBeatSynthesiser* proxy;
    CCodeRecorder recorder;
};

// The order of a full request. Codes missing from the notice mapping, such as 0, 183 and 250, ask
// for all five in one batch.
const std::vector<TCmdCommand> kAll = {TCmdCommand::GetState, TCmdCommand::GetBpm, TCmdCommand::ccGetIndex,
                                       TCmdCommand::ccGetBreak, TCmdCommand::GetMode};
} // namespace

TEST_F(PrxBeatSynthesiserTest, StartsEmpty)
{
    EXPECT_FALSE(proxy->IsBeatLit());
    EXPECT_FALSE(proxy->IsBreak());
    EXPECT_FALSE(proxy->IsMidiClockSync());
    EXPECT_EQ(0u, proxy->GetBpm());
    EXPECT_EQ(0u, proxy->GetStep());
}

TEST_F(PrxBeatSynthesiserTest, NotificationsAskForWhatChanged)
{
    struct Case
    {
        uint32_t code;
        std::vector<TCmdCommand> requests;
    };
    // Codes 4, 6 and 205 ask nothing, and each listed code asks exactly one property. Every other
    // code falls back to kAll, always in one non-undoable batch whose macros carry this class and
    // an empty value.
    const Case cases[] = {
        {4, {}},
        {6, {}},
        {205, {}},
        {7, {TCmdCommand::GetState}},
        {92, {TCmdCommand::ccGetIndex}},
        {121, {TCmdCommand::GetMode}},
        {128, {TCmdCommand::GetBpm}},
        {129, {TCmdCommand::ccGetBreak}},
        {0, kAll},
        {183, kAll},
        {250, kAll},
    };
    Sent();
    for (const Case& c : cases)
    {
        Deliver(FromEngine(TCmdCommand::Notify, CValue(c.code)));
        const std::vector<CMacroList> sent = Sent();
        if (c.requests.empty())
        {
            EXPECT_TRUE(sent.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(1u, sent.size()) << c.code;
        EXPECT_EQ(c.requests, Commands(sent[0])) << c.code;
        EXPECT_FALSE(sent[0].IsUndoable());
        for (unsigned int i = 0; i < sent[0].GetCount(); ++i)
        {
            EXPECT_EQ(TCmdClass::BeatSynthesiser, sent[0].GetMacro(i).GetClassId());
            EXPECT_EQ(CValue(), sent[0].GetMacro(i).GetValue());
        }
    }
}

TEST_F(PrxBeatSynthesiserTest, AnswersUpdateTheMirrorAndNotifyOnlyOnChange)
{
    struct Case
    {
        TCmdCommand command;
        CValue value;
        int code;
    };
    const Case cases[] = {
        {TCmdCommand::GetMode, CValue(true), 121},          {TCmdCommand::GetState, CValue(true), 7},
        {TCmdCommand::GetBpm, CValue(uint32_t(128)), 128},  {TCmdCommand::ccGetBreak, CValue(true), 129},
        {TCmdCommand::ccGetIndex, CValue(uint32_t(9)), 92},
    };
    for (const Case& c : cases)
    {
        recorder.codes.clear();
        Deliver(FromEngine(c.command, c.value));
        // The first answer differs from the start value, so it notifies once. Repeating it leaves
        // the mirror unchanged, which the second check proves by finding no new code.
        EXPECT_EQ(std::vector<int>{c.code}, recorder.codes);
        Deliver(FromEngine(c.command, c.value));
        EXPECT_EQ(std::vector<int>{c.code}, recorder.codes) << "the same answer again";
    }
    // GetMode true reads back as MIDI clock sync and GetState true as the lit beat.
    EXPECT_TRUE(proxy->IsMidiClockSync());
    EXPECT_TRUE(proxy->IsBeatLit());
    EXPECT_EQ(128u, proxy->GetBpm());
    EXPECT_TRUE(proxy->IsBreak());
    EXPECT_EQ(9u, proxy->GetStep());
    // Answers only store values; they never trigger a new request.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PrxBeatSynthesiserTest, SettersSendOnlyChanges)
{
    Sent();
    // The mirror starts at 0 bpm and no break, so these calls match it and send nothing.
    proxy->SetBpm(0);
    proxy->SetBreak(false);
    EXPECT_TRUE(Sent().empty());
    proxy->SetBpm(140);
    proxy->SetBreak(true);
    // The tap button is sent on every call, press then release, each as ccSetButtonPri.
    proxy->SetTapButton(true);
    proxy->SetTapButton(false);
    const std::vector<CMacroList> sent = Sent();
    // Each setter call leaves as its own single-macro batch, not merged with the others.
    ASSERT_EQ(4u, sent.size());
    const CMacro expected[] = {FromEngine(TCmdCommand::ccSetBpm, CValue(uint32_t(140))),
                               FromEngine(TCmdCommand::ccSetBreak, CValue(true)),
                               FromEngine(TCmdCommand::ccSetButtonPri, CValue(true)),
                               FromEngine(TCmdCommand::ccSetButtonPri, CValue(false))};
    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_EQ(1u, sent[i].GetCount());
        EXPECT_EQ(expected[i], sent[i].GetMacro(0));
        EXPECT_FALSE(sent[i].IsUndoable());
    }
    // The mirror waits for the engine.
    EXPECT_EQ(0u, proxy->GetBpm());
    EXPECT_FALSE(proxy->IsBreak());
}

TEST_F(PrxBeatSynthesiserTest, FollowsTheEngineThroughTheQueues)
{
    // Linking the engine to the root lets answers come back through DeliverOutgoing. Three rounds
    // give the requests, the set and their answers time to cross both queues.
    engine.SetProxy(&root);
    root.RequestAll();
    proxy->SetBpm(90);
    for (int round = 0; round < 3; ++round)
    {
        engine.ProcessIncoming();
        engine.DeliverOutgoing(0.0f);
    }
    EXPECT_EQ(90u, proxy->GetBpm());
    EXPECT_FALSE(proxy->IsBreak());
    proxy->SetBreak(true);
    for (int round = 0; round < 3; ++round)
    {
        engine.ProcessIncoming();
        engine.DeliverOutgoing(0.0f);
    }
    EXPECT_TRUE(proxy->IsBreak());
    // Unlinks before the fixture destroys the root, so the engine keeps no pointer to it.
    engine.SetProxy(nullptr);
}
