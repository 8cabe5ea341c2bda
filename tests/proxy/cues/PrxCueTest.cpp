/*
 * Tests the proxy mirror of a single cue: its defaults, which request each notice code sends, how
 * answers update the stored fields and announce codes, and how setters build do and undo batches.
 * OneCue builds list 0 with three labelled targets and one cue of three streams holding known
 * changes, then clears the queued requests. Several tests check undo batches that rebuild what the
 * streams held, through ccAddChange by target label, RemoveAttribute or per-stream Add. An empty
 * or no-op call must leave both the sent batches and the history untouched. Stream and change
 * answers reach their objects through the cue by index path.
 */
#include "proxy/cues/PrxCue.h"

#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"
#include "support/CueProxyTestSupport.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// List 0 with one cue of three streams over targets A, B, C; stream 0 holds
// Dimmer 0.5 and Iris 0.25, stream 2 Dimmer 1; stream 1 nothing.
CPrxCue* OneCue(Bench& bench)
{
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 0));
    // The target labels matter because the cue's restore and undo name a stream by its target's
    // label, such as String A for stream 0.
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(3u), 0));
    const char* labels[] = {"A", "B", "C"};
    for (int t = 0; t < 3; ++t)
    {
        // Target t gets label t of A, B and C. Stream 0 therefore pairs with A and stream 2 with
        // C.
        bench.Deliver(Bench::Macro(TCmdClass::CueTarget, TCmdCommand::GetLabel, CValue(labels[t]), 0, t));
    }
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCount, CValue(3u), 0, 0));
    const struct
    {
        int stream;
        uint32_t kind;
        float value;
    } changes[] = {{0, utDimmer, 0.5f}, {0, utIris, 0.25f}, {2, utDimmer, 1.0f}};
    // The stream counts create the change slots before the attribute and argument answers fill
    // them. Stream 1 stays at zero changes.
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(2u), 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(1u), 0, 0, 2));
    int index[3] = {0, 0, 0};
    for (const auto& change : changes)
    {
        // k numbers the changes within their own stream. Stream 0 gets 0 for Dimmer and 1 for
        // Iris, and stream 2 gets 0 for Dimmer.
        const int k = index[change.stream]++;
        bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetAttribute, CValue(change.kind), 0, 0,
                                change.stream, k));
        bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument, CValue(change.value), 0, 0,
                                change.stream, k));
    }
    bench.Sent();
    bench.ForgetRequests();
    return bench.root.GetCueListManager()->GetCueList(0)->GetCue(0);
}

// Builds a time from seconds for the answers and setters below.
CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}
} // namespace

TEST(PrxCue, ANewCueHoldsItsDefaults)
{
    Bench bench;
    // Only the manager and list counts arrive, so cue 0 exists but has received no answers of its
    // own.
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 0));
    const CPrxCue* cue = bench.root.GetCueListManager()->GetCueList(0)->GetCue(0);
    // Condition 3 and state 4 are what a fresh cue reports before any answer.
    EXPECT_EQ(3u, cue->GetCondition());
    EXPECT_EQ(4u, cue->GetState());
    for (const CTimeValue& time :
         {cue->GetPosition(), cue->GetWait(), cue->GetDelay(), cue->GetFadeIn(), cue->GetFadeOut()})
    {
        EXPECT_EQ("00-00-00-00", time.GetStorageText());
    }
    EXPECT_EQ("", cue->GetLabel());
    EXPECT_EQ(0u, cue->GetCountStream());
    // With no streams, the first attribute still reads the default 60, just as a stream does.
    EXPECT_EQ(60u, cue->GetAttribute(0));
    EXPECT_EQ(0, cue->GetIndex());
}

TEST(PrxCue, EachNoticeAsksForItsOnePropertyAndTheStateComesWithEverything)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    CCodeRecorder recorder;
    recorder.Observe(cue);
    struct SRow
    {
        uint32_t code;
        std::vector<std::string> requests;
    };
    // Code 3 asks for the stream count, and most other codes ask for one property each. Codes 4, 6
    // and 56 ask for nothing. Code 0 asks for all nine, with the state last.
    const SRow rows[] = {
        {3, {"47 GetCount @0,0"}},
        {4, {}},
        {6, {}},
        {7, {"47 GetState @0,0"}},
        {26, {"47 GetFadeIn @0,0"}},
        {27, {"47 GetFadeOut @0,0"}},
        {54, {"47 GetDelay @0,0"}},
        {90, {"47 GetCondition @0,0"}},
        {91, {"47 GetWait @0,0"}},
        {289, {"47 GetLabel @0,0"}},
        {500, {"47 GetPosition @0,0"}},
        {56, {}},
        {0,
         {"47 GetCount @0,0", "47 GetPosition @0,0", "47 GetCondition @0,0", "47 GetWait @0,0",
          "47 GetDelay @0,0", "47 GetFadeIn @0,0", "47 GetFadeOut @0,0", "47 GetLabel @0,0",
          "47 GetState @0,0"}},
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::Cue, row.code, 0, 0));
        EXPECT_EQ(row.requests, SentText(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
    // None of the notices is passed on to observers.
    EXPECT_TRUE(recorder.Take().empty()) << "the engine cue's end is not passed on";
}

TEST(PrxCue, AnswersAreStoredWhenTheyDifferWithTheirCodes)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    CCodeRecorder recorder;
    recorder.Observe(cue);
    // The duplicates check that only a differing value is stored and announced. The second Running
    // and the second four-second fade-out are both dropped.
    const CMacro answers[] = {
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetState, CValue(csRunning), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetState, CValue(csRunning), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetState, CValue(csIdle), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCondition, CValue(ccondFollow), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetPosition, CValue(Seconds(1.5)), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetWait, CValue(Seconds(2.0)), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetDelay, CValue(Seconds(0.5)), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetFadeIn, CValue(Seconds(3.0)), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetFadeOut, CValue(Seconds(4.0)), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetFadeOut, CValue(Seconds(4.0)), 0, 0),
        Bench::Macro(TCmdClass::Cue, TCmdCommand::GetLabel, CValue("Intro"), 0, 0),
    };
    for (const CMacro& answer : answers)
    {
        bench.Deliver(answer);
    }
    // State announces 7 twice: first for Running over the default, then for Idle over Running.
    // Every other field announces its notice code once, in delivery order.
    EXPECT_EQ((std::vector<int>{7, 7, 90, 500, 91, 54, 26, 27, 289}), recorder.Take());
    EXPECT_EQ(0u, cue->GetState()) << "idle, as the engine sends it";
    // Follow is stored as 1.
    EXPECT_EQ(1u, cue->GetCondition());
    EXPECT_EQ(2.0, cue->GetWait().GetSeconds());
    EXPECT_EQ("Intro", cue->GetLabel());
}

TEST(PrxCue, DelayAndConditionGoOnlyWhenTheyDifferTheRestAlways)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    // The engine first reports Halt, so the condition setter below has nothing to change.
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCondition, CValue(ccondHalt), 0, 0));
    // A zero delay and Halt both equal the mirror, so neither is sent and no undo step appears.
    cue->SetDelay(CTimeValue());
    cue->SetCondition(ccondHalt);
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_FALSE(bench.root.CanUndo());
    // Fade-in, fade-out and label are sent even when equal, each as its own undo step. That gives
    // three batches and three steps, and the fade-in's undo sets the old zero back.
    cue->SetFadeIn(CTimeValue());
    cue->SetFadeOut(CTimeValue());
    cue->SetLabel("");
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(3u, bench.root.GetCountUndo());
    EXPECT_EQ((std::vector<std::string>{"47 SetFadeIn @0,0 = Time 00-00-00-00"}), UndoText(sent[0]));
    // Wait goes as condition 2, with an undo back to 0, which is the Halt the mirror stored.
    cue->SetCondition(ccondWait);
    // A one-second delay differs from zero, so it goes as time 00-00-01-00.
    cue->SetDelay(Seconds(1.0));
    sent = bench.Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"47 SetCondition @0,0 = Cue Condition 2"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"47 SetCondition @0,0 = Cue Condition 0"}), UndoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"47 SetDelay @0,0 = Time 00-00-01-00"}), DoText(sent[1]));
    // The setters leave the mirror alone until the engine answers.
    EXPECT_EQ(0u, cue->GetCondition());
}

TEST(PrxCue, ARestoreHoldsTheTimesLabelAndOneChangePerChange)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    CMacroList batch;
    // The restore lists condition, wait, delay, both fades and label, leaving out position and
    // state. It then adds one ccAddChange per change, naming the stream by its target's label and
    // carrying kind and value. Stream 1, which holds nothing, adds no command.
    cue->AppendRestore(batch);
    EXPECT_EQ(
        (std::vector<std::string>{
            "47 SetCondition @0,0 = Cue Condition 3", "47 SetWait @0,0 = Time 00-00-00-00",
            "47 SetDelay @0,0 = Time 00-00-00-00", "47 SetFadeIn @0,0 = Time 00-00-00-00",
            "47 SetFadeOut @0,0 = Time 00-00-00-00", "47 SetLabel @0,0 = String ",
            "47 ccAddChange @0,0,3 = String A | Float 0.5", "47 ccAddChange @0,0,6 = String A | Float 0.25",
            "47 ccAddChange @0,0,3 = String C | Float 1"}),
        UndoText(batch));
}

// Taking a kind out keeps each stream's value for the undo, and adding one
// gives back the values the streams held: an empty change in every stream
// would be all an undo by the opposite command brings.
TEST(PrxCue, KindsAddedOrRemovedComeBackWithTheValuesTheStreamsHeld)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    // Removing Dimmer sends one command. Its undo re-adds Dimmer by target to each stream that
    // held it, A at 0.5 and C at 1, and skips stream 1.
    cue->RemoveAttribute(utDimmer);
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"47 RemoveAttribute @0,0 = Unsigned 3"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"47 ccAddChange @0,0,3 = String A | Float 0.5",
                                        "47 ccAddChange @0,0,3 = String C | Float 1"}),
              UndoText(sent[0]));
    // Adding Iris is undone by removing it and then re-adding the one Iris value stream A held.
    // Without that second step, A would be left with no Iris at all, not its 0.25.
    cue->AddAttribute(utIris);
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"47 AddAttribute @0,0 = Unsigned 6"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"47 RemoveAttribute @0,0 = Unsigned 6",
                                        "47 ccAddChange @0,0,6 = String A | Float 0.25"}),
              UndoText(sent[0]));
    // A kind no stream holds: its removal is nothing to undo.
    cue->RemoveAttribute(utShutter);
    // The removal is still sent, but as a batch that is no undo step.
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_FALSE(sent[0].IsUndoable());
}

// One value over many rows is one step: each stream that held the kind
// gets its value back, each that held none is emptied again.
TEST(PrxCue, OneValueOverManyStreamsIsOneUndoableBatch)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    // Index 7 lies past the three streams and is dropped. Each remaining stream gets an Add of
    // kind 3 with 0.75, all in one batch and one undo step.
    cue->SetChanges({0, 1, 2, 7}, utDimmer, CValue(0.75f));
    std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1u, bench.root.GetCountUndo());
    EXPECT_EQ((std::vector<std::string>{"49 Add @0,0,0 = Unsigned 3 | Float 0.75",
                                        "49 Add @0,0,1 = Unsigned 3 | Float 0.75",
                                        "49 Add @0,0,2 = Unsigned 3 | Float 0.75"}),
              DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"49 Add @0,0,0 = Unsigned 3 | Float 0.5",
                                        "49 RemoveAttribute @0,0,1 = Unsigned 3",
                                        "49 Add @0,0,2 = Unsigned 3 | Float 1"}),
              UndoText(sent[0]));
    // Streams that hold the value already are left out; when none is left,
    // nothing goes and the history is untouched.
    cue->SetChanges({2}, utDimmer, CValue(1.0f));
    // An empty selection has no stream to send to.
    cue->SetChanges({}, utDimmer, CValue(1.0f));
    // A Parked value on stream 0 sends nothing either, although stream 0 holds no Parked change.
    cue->SetChanges({0}, utParked, CValue(1.0f));
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_EQ(1u, bench.root.GetCountUndo());
    // Stream 0 already holds Iris 0.25, so only stream 2 gets an Add. Stream 2 held no Iris, so
    // its undo is a RemoveAttribute.
    cue->SetChanges({0, 2}, utIris, CValue(0.25f));
    sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"49 Add @0,0,2 = Unsigned 6 | Float 0.25"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"49 RemoveAttribute @0,0,2 = Unsigned 6"}), UndoText(sent[0]));
}

TEST(PrxCue, StreamsAndChangesAreReachedThroughTheirCue)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    // The path is list 0, cue 0, stream 2, change 0, matching the indexes OneCue used. The answer
    // lands in stream 2's only change.
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument, CValue(0.75f), 0, 0, 2, 0));
    EXPECT_EQ(CValue(0.75f), cue->GetStream(2)->GetChange(0)->GetArgument());
    // Paths leading nowhere drop.
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument, CValue(0.1f), 0, 0, 3, 0));
    // Stream 3 doesn't exist, stream 2 has no change 1, and stream -1 is out of range. None of
    // these alters a count or sends a request.
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument, CValue(0.1f), 0, 0, 2, 1));
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(5u), 0, 0, -1));
    EXPECT_EQ(1u, cue->GetStream(2)->GetCountChange());
    EXPECT_TRUE(bench.Sent().empty());
}

TEST(PrxCue, AStreamCountAsksEveryStreamsDigestAndAnnouncesOnlyAChange)
{
    Bench bench;
    CPrxCue* cue = OneCue(bench);
    CCodeRecorder recorder;
    recorder.Observe(cue);
    // A count equal to the three streams asks each stream for its digest and announces nothing.
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCount, CValue(3u), 0, 0));
    EXPECT_EQ((std::vector<std::string>{"49 ccDigest @0,0,0", "49 ccDigest @0,0,1", "49 ccDigest @0,0,2"}),
              SentText(bench.Sent()));
    EXPECT_TRUE(recorder.Take().empty());
    bench.ForgetRequests();
    // A digest equal to the mirror's asks for nothing.
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::ccDigest, CValue(cue->GetDigest()), 0, 0));
    EXPECT_TRUE(bench.Sent().empty());
}
