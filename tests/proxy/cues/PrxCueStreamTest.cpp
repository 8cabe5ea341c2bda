/*
 * Tests the proxy mirror of a cue's streams, their changes and the list's targets. A bench records
 * the requests the mirror sends and lets each test deliver engine answers. Every test builds the
 * same list through Cue, which answers the counts, the labels and the first change, then drops the
 * queued requests so each test sees only what its own steps send. The checks cover the defaults of
 * fresh streams, target labels by index, value setters that send without undo steps, notices that
 * ask for exactly one property, and digest requests after a count.
 */
#include "proxy/cues/PrxCueStream.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "support/CueProxyTestSupport.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// List 0 with three targets (only the first two labelled) and one cue of
// four streams, the first holding Dimmer 0.5.
CPrxCue* Cue(Bench& bench)
{
    // Answers arrive from the top down. The manager's count creates list 0 before its cue and
    // target counts can land on it, and the cue's stream count comes before any stream or change
    // answer.
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(3u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueTarget, TCmdCommand::GetLabel, CValue("Front"), 0, 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueTarget, TCmdCommand::GetLabel, CValue("Back"), 0, 1));
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCount, CValue(4u), 0, 0));
    // Stream 0 gets one change. Streams 1 to 3 keep a count of zero.
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(1u), 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetAttribute, CValue(3u), 0, 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument, CValue(0.5f), 0, 0, 0, 0));
    // Sent drains what the answers made the mirror ask for, and ForgetRequests clears the rest, so
    // the test starts quiet.
    bench.Sent();
    bench.ForgetRequests();
    return bench.root.GetCueListManager()->GetCueList(0)->GetCue(0);
}
} // namespace

TEST(PrxCueStream, FreshStreamsAndChangesHoldNothing)
{
    Bench bench;
    CPrxCue* cue = Cue(bench);
    const CPrxCueStream* stream = cue->GetStream(1);
    EXPECT_EQ(0u, stream->GetCountChange());
    // A stream with no changes still answers GetAttribute(0), with the same default 60 that a
    // fresh change reports.
    EXPECT_EQ(60u, stream->GetAttribute(0));
    // A count of one on stream 1 creates a change that no answer has filled yet. It therefore
    // shows the defaults: an unknown argument and zero times.
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(1u), 0, 0, 1));
    const CPrxCueChange* change = stream->GetChange(0);
    EXPECT_EQ(60u, change->GetAttribute());
    EXPECT_EQ(vtUnknown, change->GetArgument().GetType());
    EXPECT_EQ("00-00-00-00", change->GetFadeOut().GetStorageText());
}

TEST(PrxCueStream, TheTargetLabelIsTheListsTargetOfTheSameIndex)
{
    Bench bench;
    CPrxCue* cue = Cue(bench);
    EXPECT_EQ("Front", cue->GetStream(0)->GetTargetLabel());
    EXPECT_EQ("Back", cue->GetStream(1)->GetTargetLabel());
    // Target 2 exists because the list counted three, but no label arrived for it, so its label is
    // empty. Stream 3 lies past the three targets and gets the text unknown instead.
    EXPECT_EQ("", cue->GetStream(2)->GetTargetLabel()) << "a target not yet answered";
    EXPECT_EQ("unknown", cue->GetStream(3)->GetTargetLabel()) << "three targets, stream 3";
}

TEST(PrxCueStream, SettingAValueTakesTheChangeOrAddsOneAndIsNoUndoStep)
{
    Bench bench;
    CPrxCue* cue = Cue(bench);
    CPrxCueStream* stream = cue->GetStream(0);
    // Stream 0 already holds Dimmer 0.5, so an equal value sends nothing.
    stream->SetChange(utDimmer, CValue(0.5f));
    EXPECT_TRUE(bench.Sent().empty()) << "equal";
    // A kind the stream holds has its argument set in place with ccSetArgument on that change. A
    // kind the stream lacks goes as an Add on the stream, carrying the kind number (6 for utIris)
    // and the value.
    stream->SetChange(utDimmer, CValue(0.75f));
    stream->SetChange(utIris, CValue(0.25f));
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"50 ccSetArgument @0,0,0,0 = Float 0.75"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"49 Add @0,0,0 = Unsigned 6 | Float 0.25"}), DoText(sent[1]));
    // Neither send is an undo step, and the history stays empty.
    EXPECT_FALSE(sent[0].IsUndoable());
    EXPECT_FALSE(sent[1].IsUndoable());
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_EQ(stream->GetChange(0), stream->FindChange(utDimmer));
    // The setter leaves the mirror alone. Iris appears only once the engine's stream count grows
    // and the new change is filled.
    EXPECT_EQ(nullptr, stream->FindChange(utIris)) << "until the engine's count";
}

TEST(PrxCueStream, AChangeMirrorsItsKindValueAndTimes)
{
    Bench bench;
    CPrxCue* cue = Cue(bench);
    CPrxCueChange* change = cue->GetStream(0)->GetChange(0);
    CCodeRecorder recorder;
    recorder.Observe(change);
    // Each row delivers a change notice by code and lists the requests it must send. Rows with an
    // empty list ask for nothing, and code 0 asks for all five properties in turn.
    const struct
    {
        uint32_t code;
        std::vector<std::string> requests;
    } rows[] = {
        {56, {"50 GetArgument @0,0,0,0"}},
        {54, {"50 GetDelay @0,0,0,0"}},
        {26, {"50 GetFadeIn @0,0,0,0"}},
        {27, {"50 GetFadeOut @0,0,0,0"}},
        {4, {}},
        {6, {}},
        {500, {}},
        {0,
         {"50 GetAttribute @0,0,0,0", "50 GetArgument @0,0,0,0", "50 GetDelay @0,0,0,0",
          "50 GetFadeIn @0,0,0,0", "50 GetFadeOut @0,0,0,0"}},
    };
    for (const auto& row : rows)
    {
        bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::Notify, CValue(row.code), 0, 0, 0, 0));
        EXPECT_EQ(row.requests, SentText(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
    CTimeValue time;
    time.SetSeconds(2.0);
    // Delay, fade-in and fade-out move from zero to two seconds, and each announces its own code.
    // Kind 3 and 0.5 equal what the mirror already holds, so they announce nothing.
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetDelay, CValue(time), 0, 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetFadeIn, CValue(time), 0, 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetFadeOut, CValue(time), 0, 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetAttribute, CValue(3u), 0, 0, 0, 0));
    bench.Deliver(CueAnswer(TCmdClass::CueChange, TCmdCommand::GetArgument, CValue(0.5f), 0, 0, 0, 0));
    EXPECT_EQ((std::vector<int>{54, 26, 27}), recorder.Take()) << "kind and value as they were";
    EXPECT_EQ(2.0, change->GetFadeOut().GetSeconds());
    // The times stay outside the digest, as in the engine.
    CDigestBuilder builder;
    // The expected digest is the kind added as an int, then the argument. This order must match
    // the change's own digest.
    builder.AddInt(3);
    builder.AddValue(CValue(0.5f));
    EXPECT_EQ(builder.GetDigest().ToText(), change->GetDigest().ToText());
}

TEST(PrxCueStream, AChangeCountAsksEveryChangesDigest)
{
    Bench bench;
    CPrxCue* cue = Cue(bench);
    CCodeRecorder recorder;
    recorder.Observe(cue->GetStream(0));
    // A count equal to what the stream holds still asks each change for its digest, so a change
    // that differs would be caught. Since the count itself stays the same, nothing is announced.
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(1u), 0, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"50 ccDigest @0,0,0,0"}), SentText(bench.Sent()));
    EXPECT_TRUE(recorder.Take().empty());
    bench.ForgetRequests();
    // Notice code 3 on a stream asks for its count again.
    bench.Deliver(CueAnswer(TCmdClass::CueStream, TCmdCommand::Notify, CValue(3u), 0, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"49 GetCount @0,0,0"}), SentText(bench.Sent()));
}

TEST(PrxCueTarget, ALabelIsAlwaysSentWithItsUndo)
{
    Bench bench;
    Cue(bench);
    CPrxCueTarget* target = bench.root.GetCueListManager()->GetCueList(0)->GetTarget(0);
    // The label equals what the target holds. Unlike the stream setters, it is still sent, with an
    // undo that sets the same text back.
    target->SetLabel("Front");
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<std::string>{"48 SetLabel @0,0 = String Front"}), DoText(sent[0]));
    EXPECT_EQ((std::vector<std::string>{"48 SetLabel @0,0 = String Front"}), UndoText(sent[0]));
    // Code 289 on target 0 asks for its label, and code 4 on target 1 asks for nothing.
    bench.Deliver(Bench::Notice(TCmdClass::CueTarget, 289, 0, 0));
    bench.Deliver(Bench::Notice(TCmdClass::CueTarget, 4, 0, 1));
    EXPECT_EQ((std::vector<std::string>{"48 GetLabel @0,0"}), SentText(bench.Sent()));
    CMacroList restore;
    // The target's own restore adds no undo commands.
    target->AppendRestore(restore);
    EXPECT_TRUE(UndoText(restore).empty()) << "the list adds a target with its label";
}
