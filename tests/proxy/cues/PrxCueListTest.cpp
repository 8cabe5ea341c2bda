/*
 * Tests the proxy of one cue list: which request each notice causes, how answers are stored and
 * announced, and the batches its setters and editing calls send, with their undo parts. OneList
 * mirrors a list with a chosen number of cues and targets, gives every cue one stream per target
 * and then drops the pending requests. GiveChanges fills one stream with changes of given kinds.
 * Other tests check digest requests against full requests after a list asked for everything, the
 * undo content that brings back removed targets and cues, and the attribute sets, which are
 * rebuilt only once the bench's Sent ends the frame.
 */
#include "proxy/cues/PrxCueList.h"

#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"
#include "support/CueProxyTestSupport.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// One list "L" with the cues and targets (T0, T1, ...) given; every cue has
// one stream per target. Nothing outstanding afterwards.
CPrxCueList* OneList(Bench& bench, uint32_t cues, uint32_t targets)
{
    // Order matters here: the manager count creates list 0 before its own answers arrive, and each
    // cue's count answer gives it one stream per target.
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("L"), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(cues), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(targets), 0));
    for (uint32_t t = 0; t < targets; ++t)
    {
        bench.Deliver(Bench::Macro(TCmdClass::CueTarget, TCmdCommand::GetLabel,
                                   CValue("T" + std::to_string(t)), 0, static_cast<int>(t)));
    }
    for (uint32_t c = 0; c < cues; ++c)
    {
        bench.Deliver(
            Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCount, CValue(targets), 0, static_cast<int>(c)));
    }
    bench.Sent();
    bench.ForgetRequests();
    return bench.root.GetCueListManager()->GetCueList(0);
}

// Gives stream s of cue c the changes of the kinds, valued 0.1, 0.2, ...
void GiveChanges(Bench& bench, int cue, int stream, const std::vector<uint32_t>& kinds)
{
    // The count comes first so that the change proxies exist before their kind and value answers
    // arrive. Change k gets 0.1 × (k + 1), so two changes get 0.1 and 0.2.
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount,
                            CValue(static_cast<uint32_t>(kinds.size())), 0, cue, stream));
    for (size_t k = 0; k < kinds.size(); ++k)
    {
        const int index = static_cast<int>(k);
        bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetAttribute, CValue(kinds[k]), 0, cue,
                                stream, index));
        bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument,
                                CValue(0.1f * static_cast<float>(k + 1)), 0, cue, stream, index));
    }
}

// Delivers a notice with the given code to list 0 and returns only the requests it caused, leaving
// nothing outstanding for the next row.
std::vector<std::string> AskedFor(Bench& bench, uint32_t code)
{
    bench.Deliver(Bench::Notice(TCmdClass::CueList, code, 0));
    const std::vector<std::string> sent = SentText(bench.Sent());
    bench.ForgetRequests();
    return sent;
}
} // namespace

TEST(PrxCueList, ANewListHoldsItsDefaults)
{
    Bench bench;
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(1u)));
    const CPrxCueList* list = bench.root.GetCueListManager()->GetCueList(0);
    EXPECT_EQ("", list->GetLabel());
    EXPECT_EQ(0u, list->GetCurrentCue()) << "until the first answer";
    EXPECT_TRUE(list->GetLoop());
    EXPECT_FALSE(list->GetChase());
    EXPECT_EQ(3u, list->GetState());
    EXPECT_EQ(3u, list->GetTempoDivider());
    EXPECT_EQ("00-00-00-00", list->GetReleaseTime().GetStorageText());
    // With no attributes every index is out of range, and GetAttribute then gives 60. The
    // attribute test below sees the same value past the end of its set.
    EXPECT_EQ(60u, list->GetAttribute(0));
    EXPECT_EQ(0, list->GetIndex());
    EXPECT_EQ(nullptr, list->GetCue(0));
    EXPECT_EQ(nullptr, list->GetTarget(0));
}

TEST(PrxCueList, EachNoticeAsksForItsOneProperty)
{
    Bench bench;
    OneList(bench, 0, 0);
    struct SRow
    {
        uint32_t code;
        std::vector<std::string> requests;
    };
    // Each row pairs a notice code with the exact requests it must cause, in order. Code 0 asks
    // for all nine properties.
    const SRow rows[] = {
        {3, {"46 GetCount @0"}},
        {4, {}},
        {6, {}},
        {7, {"46 GetState @0"}},
        {11, {"46 ccGetLoop @0"}},
        {29, {"46 GetCountTarget @0"}},
        {92, {"46 ccGetIndex @0"}},
        {109, {"46 ccGetChase @0"}},
        {116, {"46 ccGetTempoDivider @0"}},
        {196, {"46 ccGetReleaseTime @0"}},
        {289, {"46 GetLabel @0"}},
        // A fader's level, speed, attack and flash: nothing.
        {300, {}},
        {13, {}},
        {66, {}},
        {151, {}},
        // Codes the list does not know.
        {55, {}},
        {0,
         {"46 GetLabel @0", "46 GetCount @0", "46 GetCountTarget @0", "46 ccGetReleaseTime @0",
          "46 ccGetIndex @0", "46 ccGetLoop @0", "46 ccGetChase @0", "46 GetState @0",
          "46 ccGetTempoDivider @0"}},
    };
    for (const SRow& row : rows)
    {
        // AskedFor drops the requests after each row, so no row sees another row's requests.
        EXPECT_EQ(row.requests, AskedFor(bench, row.code)) << row.code;
    }
}

TEST(PrxCueList, AnswersAreStoredAndAnnouncedOnlyWhenTheyDiffer)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 0, 0);
    CCodeRecorder recorder;
    recorder.Observe(list);
    CTimeValue release;
    release.SetSeconds(2.5);
    // The index, release time and label answers each come twice in a row, and each pair must be
    // announced only once.
    const CMacro answers[] = {
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetIndex, CValue(4294967295u), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetIndex, CValue(4294967295u), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetReleaseTime, CValue(release), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetReleaseTime, CValue(release), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::GetState, CValue(clsPlaying), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetLoop, CValue(false), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetChase, CValue(true), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::ccGetTempoDivider, CValue(tdQuarter), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("l"), 0),
        Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("l"), 0),
    };
    for (const CMacro& answer : answers)
    {
        bench.Deliver(answer);
    }
    // Ten answers hold seven differing values, so seven codes are heard, in arrival order.
    EXPECT_EQ((std::vector<int>{92, 196, 7, 11, 109, 116, 289}), recorder.Take());
    // 4294967295 is the largest uint32_t value, and the list reads it back as kNoCue.
    EXPECT_EQ(CPrxCueList::kNoCue, list->GetCurrentCue());
    EXPECT_EQ(2.5, list->GetReleaseTime().GetSeconds());
    EXPECT_EQ(static_cast<uint32_t>(clsPlaying), list->GetState());
    EXPECT_FALSE(list->GetLoop());
    EXPECT_TRUE(list->GetChase());
    EXPECT_EQ(static_cast<uint32_t>(tdQuarter), list->GetTempoDivider());
    EXPECT_EQ("l", list->GetLabel());
    EXPECT_TRUE(bench.Sent().empty()) << "answers ask for nothing";
}

// A list that asked for everything may now mirror another list: its cues and
// targets ask for everything too, digests or not. A plain count compares
// digests.
TEST(PrxCueList, AfterAskingEverythingItsChildrenAskEverythingToo)
{
    Bench bench;
    OneList(bench, 1, 1);
    // The list-wide notice asks for the count. The unchanged count of one cue then asks only for
    // that cue's digest.
    bench.Deliver(Bench::Notice(TCmdClass::CueList, NOTIFY_LIST, 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 0));
    EXPECT_EQ((std::vector<std::string>{"46 GetCount @0", "47 ccDigest @0,0"}), SentText(bench.Sent()));
    bench.ForgetRequests();

    // Notice 0 asks for every property, as the code 0 row showed, and those requests are drained
    // here.
    bench.Deliver(Bench::Notice(TCmdClass::CueList, 0, 0));
    bench.Sent();
    bench.ForgetRequests();
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(1u), 0));
    const std::vector<std::string> asked = SentText(bench.Sent());
    // The count answer makes cue 0 ask for all its properties, and the target count makes target 0
    // ask for its label, with no digest in between.
    EXPECT_EQ((std::vector<std::string>{"47 GetCount @0,0", "47 GetPosition @0,0", "47 GetCondition @0,0",
                                        "47 GetWait @0,0", "47 GetDelay @0,0", "47 GetFadeIn @0,0",
                                        "47 GetFadeOut @0,0", "47 GetLabel @0,0", "47 GetState @0,0",
                                        "48 GetLabel @0,0"}),
              asked);
    bench.ForgetRequests();
    // Once: the next count compares digests again.
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 0));
    EXPECT_EQ((std::vector<std::string>{"47 ccDigest @0,0"}), SentText(bench.Sent()));
}

TEST(PrxCueList, SettersSendOnlyWhatTheirRulesSay)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 0, 0);
    list->SetLabel("L");
    // Loop on, chase off and a zero release time are the values already held, so these three
    // setters send nothing.
    list->SetLoop(true);
    list->SetChase(false);
    list->SetReleaseTime(CTimeValue());
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size()) << "only the label goes, unchanged as it is";
    EXPECT_EQ((std::vector<std::string>{"46 SetLabel @0 = String L"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 SetLabel @0 = String L"}), UndoText(sent[0]));

    CTimeValue time;
    time.SetSeconds(1.0);
    list->SetLoop(false);
    list->SetChase(true);
    list->SetReleaseTime(time);
    sent = bench.Sent();
    ASSERT_EQ(3u, sent.size());
    // Each changed setter sends a batch of its own, whose undo holds the former value.
    EXPECT_EQ((std::vector<std::string>{"46 ccSetLoop @0 = Bool Off"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 ccSetLoop @0 = Bool On"}), UndoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 ccSetChase @0 = Bool Off"}), UndoText(sent[1]));
    EXPECT_EQ((std::vector<std::string>{"46 ccSetReleaseTime @0 = Time 00-00-01-00"}), DoText(sent[2]));

    const size_t undo = bench.root.GetCountUndo();
    // A jump is sent but is no undo step, so the undo count stays as it was.
    list->Jump(3);
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"46 ccJump @0 = Unsigned 3"}), DoText(sent[0]));
    EXPECT_FALSE(sent[0].IsUndoable());
    EXPECT_EQ(undo, bench.root.GetCountUndo());
}

TEST(PrxCueList, ATargetOfALabelTheListHasIsNotAddedAgain)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 0, 2);
    // Label comparison ignores case, so t1 matches the existing T1.
    list->AddTarget("t1");
    EXPECT_TRUE(bench.Sent().empty()) << "its undo would remove the existing target";
    EXPECT_FALSE(bench.root.CanUndo());
    list->AddTarget("T2");
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"46 AddTarget @0 = String T2"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 RemoveTarget @0 = String T2"}), UndoText(sent[0]));
}

TEST(PrxCueList, RemovedTargetsComeBackWithTheirValuesInEveryCue)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 2, 3);
    // Cue 0's stream 1, for T1, gets kinds 3 and 6; cue 1's stream 1 gets kind 6, and its stream
    // 2, for T2, gets kind 5.
    GiveChanges(bench, 0, 1, {3, 6});
    GiveChanges(bench, 1, 1, {6});
    GiveChanges(bench, 1, 2, {5});
    bench.Sent();
    // The undo re-adds T1 first, then its changes in every cue, then T2 and its change. Each
    // change is addressed by list, cue and kind and carries the value GiveChanges gave, so the
    // second change of cue 0's stream 1 holds 0.2.
    list->RemoveTargets({list->GetTarget(2), list->GetTarget(1)});
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"46 RemoveTarget @0 = String T2", "46 RemoveTarget @0 = String T1"}),
              DoText(sent[0]));
    EXPECT_EQ(
        (std::vector<std::string>{
            "46 AddTarget @0 = String T1", "47 ccAddChange @0,0,3 = String T1 | Float 0.1",
            "47 ccAddChange @0,0,6 = String T1 | Float 0.2", "47 ccAddChange @0,1,6 = String T1 | Float 0.1",
            "46 AddTarget @0 = String T2", "47 ccAddChange @0,1,5 = String T2 | Float 0.1"}),
        UndoText(sent[0]));
    // ClearTarget sends a plain request.
    list->ClearTarget();
    EXPECT_EQ((std::vector<std::string>{"46 ClearTarget @0"}), SentText(bench.Sent()));
    EXPECT_FALSE(bench.root.CanUndo()) << "clearing the targets is no step and forgets the others";
}

TEST(PrxCueList, CuesGoInAndOutByIndex)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 6, 0);
    // InsertCue(0) adds at index 0 with the Bool off, and its undo removes index 0.
    list->InsertCue(0);
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"46 Add @0,0 = Bool Off"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 Remove @0 = Unsigned 0"}), UndoText(sent[0]));
    bench.ForgetRequests();
    // Its count answer: now there are seven.
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(7u), 0));
    bench.Sent();
    // After the answer of seven, AddCue appends at index 7 and sends its flag as the Bool.
    list->AddCue(true);
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"46 Add @0,7 = Bool On"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 Remove @0 = Unsigned 7"}), UndoText(sent[0]));
    // Cues 2 and 5, given either way: 5 goes first, 2 comes back first.
    for (const std::vector<uint32_t>& order : {std::vector<uint32_t>{2, 5}, std::vector<uint32_t>{5, 2}})
    {
        list->RemoveCues({list->GetCue(order[0]), list->GetCue(order[1])});
        sent = bench.Sent();
        ASSERT_EQ(1u, sent.size());
        // Removals go from the highest index down, so cue 2's index is still valid when it goes.
        EXPECT_EQ((std::vector<std::string>{"46 Remove @0 = Unsigned 5", "46 Remove @0 = Unsigned 2"}),
                  DoText(sent[0]));
        const std::vector<std::string> undo = UndoText(sent[0]);
        // Each cue takes seven undo entries: its Add, then its condition and the other properties,
        // ending with its label. Cue 2's group comes first.
        ASSERT_EQ(14u, undo.size());
        EXPECT_EQ("46 Add @0,2 = Bool Off", undo[0]);
        EXPECT_EQ("47 SetCondition @0,2 = Cue Condition 3", undo[1]);
        EXPECT_EQ("46 Add @0,5 = Bool Off", undo[7]);
        EXPECT_EQ("47 SetLabel @0,5 = String ", undo[13]);
    }
    // From index 1, a step of -3 would pass the front, so it is held to -1, and the undo moves the
    // cue from 0 forward by 1.
    list->MoveCue(list->GetCue(1), -3);
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"46 Move @0,1 = Float -1"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"46 Move @0,0 = Float 1"}), UndoText(sent[0]));
    list->MoveCue(nullptr, 1);
    list->RemoveCues({});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxCueList, ARestoredListGetsItsPropertiesTargetsAndCuesInOrder)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 1, 1);
    GiveChanges(bench, 0, 0, {3});
    bench.Sent();
    CMacroList batch;
    // AppendRestore adds to the batch's undo part the steps that rebuild the list: its properties,
    // its targets, then each cue with its properties and changes.
    list->AppendRestore(batch);
    EXPECT_EQ((std::vector<std::string>{
                  "46 SetLabel @0 = String L", "46 ccSetLoop @0 = Bool On", "46 ccSetChase @0 = Bool Off",
                  "46 ccSetReleaseTime @0 = Time 00-00-00-00", "46 AddTarget @0 = String T0",
                  "46 Add @0 = Bool Off", "47 SetCondition @0,0 = Cue Condition 3",
                  "47 SetWait @0,0 = Time 00-00-00-00", "47 SetDelay @0,0 = Time 00-00-00-00",
                  "47 SetFadeIn @0,0 = Time 00-00-00-00", "47 SetFadeOut @0,0 = Time 00-00-00-00",
                  "47 SetLabel @0,0 = String ", "47 ccAddChange @0,0,3 = String T0 | Float 0.1"}),
              UndoText(batch));
    EXPECT_EQ(0u, batch.GetCount()) << "the undo part only";
}

// The attribute sets of streams, cues and the list are rebuilt at the end of
// the frame, once each however many kinds came in.
TEST(PrxCueList, AttributeSetsAreRebuiltOncePerFrame)
{
    Bench bench;
    CPrxCueList* list = OneList(bench, 2, 2);
    CCodeRecorder listCodes;
    listCodes.Observe(list);
    CCodeRecorder streamCodes;
    streamCodes.Observe(list->GetCue(1)->GetStream(0));
    // Cue 0's stream 0 gets kind 5 twice and kind 60. Cue 1 gets 6 and 3 in stream 0 and 14 in
    // stream 1.
    GiveChanges(bench, 0, 0, {5, 60, 3, 5});
    GiveChanges(bench, 1, 0, {6, 3});
    GiveChanges(bench, 1, 1, {14});
    // The kinds are stored, but the sets wait for the end of the frame, which Sent brings.
    EXPECT_EQ(0u, list->GetCountAttribute()) << "not before the frame's end";
    bench.Sent();
    // A repeated kind appears once and 60 is left out, in order of first arrival.
    EXPECT_EQ((std::vector<uint32_t>{5, 3}), list->GetCue(0)->GetStream(0)->GetAttributes());
    EXPECT_EQ((std::vector<uint32_t>{6, 3, 14}), list->GetCue(1)->GetAttributes());
    // The list joins its cues' sets in index order: cue 0's 5 and 3, then cue 1's new kinds 6 and
    // 14.
    EXPECT_EQ((std::vector<uint32_t>{5, 3, 6, 14}), list->GetAttributes());
    // Index 4 is past the four kinds, so the default 60 comes back.
    EXPECT_EQ(60u, list->GetAttribute(4));
    // The list announces a single code, however many changes came in.
    EXPECT_EQ((std::vector<int>{500}), listCodes.Take());
    std::vector<int> streamHeard = streamCodes.Take();
    // The stream also hears other codes from its changes, so only the rebuild code is counted.
    EXPECT_EQ(1, std::count(streamHeard.begin(), streamHeard.end(), 500));
    // The same kinds again: nothing to announce.
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetAttribute, CValue(3u), 0, 1, 0, 1));
    bench.Sent();
    EXPECT_TRUE(listCodes.Take().empty());
}
