/*
 * Tests the timing, messages and stream handling of a single cue in a cue list. CBareList gives a
 * list with one target and one cue whose stream 0 fades Dimmer to 1.0 with a 1 s delay and 1 s
 * fades. Stepping Advance in 0.025 s calls can therefore be traced against the target's stored
 * value. The CCueBench tests send CMacro messages and read back notifications, answers, log lines
 * and the engine options, whose times become the defaults of newly inserted cues. Follow and Wait
 * cues start at minus their wait, while a Halt cue starts at zero.
 */
#include "engine/cues/Cue.h"

#include "engine/core/Options.h"
#include "support/CueTestSupport.h"
#include "support/CueValueCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Builds a Cue message with Index0 fixed at 0 and the cue index in Index1. Questions carry the
// empty default CValue.
CMacro CueMacro(TCmdCommand command, int cue, const CValue& value = CValue())
{
    CMacro macro(TCmdClass::Cue, command);
    macro.SetIndex0(0);
    macro.SetIndex1(cue);
    macro.SetValue(value);
    return macro;
}

// A list built without a bench, so Advance is the only clock and the target's stored value is the
// only output to check.
struct CBareList
{
    CBareList()
    {
        target = list.AddTarget("A", true);
        cue = list.InsertCue(-1, false, true);
        // With the delay and both fades at 1 s, a change waits 1 s and then rises by 0.025 per
        // 0.025 s step.
        cue->SetDelay(Secs(1), true);
        cue->SetFadeIn(Secs(1), true);
        cue->SetFadeOut(Secs(1), true);
        cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    }
    CCueList list{nullptr, nullptr};
    CCueTarget* target = nullptr;
    CCue* cue = nullptr;
};
} // namespace

TEST(Cue, AHaltCueStartsAtOnceWhateverItsWait)
{
    CBareList bare;
    bare.cue->SetDelay(Secs(0), true);
    // A Halt cue, the default condition, ignores its wait, so the position is 0 and not -5.
    bare.cue->SetWait(Secs(5));
    EXPECT_EQ(Secs(0), bare.cue->GetPosition());
    bare.cue->Advance(0.025f);
    EXPECT_EQ(csStarted, bare.cue->GetState());
    EXPECT_EQ(vtFloat, bare.target->GetValue(utDimmer).GetType());
}

TEST(Cue, AFollowCueWaitsThenEachChangeWaitsItsDelay)
{
    CBareList bare;
    bare.cue->SetCondition(ccondFollow);
    bare.cue->SetWait(Secs(2));
    EXPECT_EQ(Secs(-2), bare.cue->GetPosition());
    // Eighty steps of 0.025 s cover exactly the 2 s wait, and the cue stays idle throughout.
    for (int call = 1; call <= 80; ++call)
    {
        bare.cue->Advance(0.025f);
        ASSERT_EQ(csIdle, bare.cue->GetState()) << call;
    }
    EXPECT_EQ(Secs(0), bare.cue->GetPosition());
    bare.cue->Advance(0.025f); // the 81st call starts the streams
    EXPECT_EQ(csStarted, bare.cue->GetState());
    bare.cue->Advance(0.025f);
    EXPECT_EQ(csRunning, bare.cue->GetState());
    for (int call = 83; call <= 120; ++call)
    {
        bare.cue->Advance(0.025f);
    }
    // Until the position reaches 1 s, the change's delay, the target has no Dimmer value.
    EXPECT_EQ(vtUnknown, bare.target->GetValue(utDimmer).GetType());
    bare.cue->Advance(0.025f); // position 1 s: the delay is over
    EXPECT_TRUE(ValuesNear(CValue(0.0f), bare.target->GetValue(utDimmer)));
    // Fading from 0 to 1 over the 1 s fade-in, one 0.025 s step adds 0.025.
    bare.cue->Advance(0.025f);
    EXPECT_TRUE(ValuesNear(CValue(0.025f), bare.target->GetValue(utDimmer)));
}

TEST(Cue, TheTimeStepMovesThePositionOnlyWhenItIsPositive)
{
    CBareList bare;
    // Zero, negative, NaN and infinite steps are each ignored, so the position stays at 0.
    for (float step : {0.0f, -0.5f, std::nanf(""), std::numeric_limits<float>::infinity()})
    {
        bare.cue->Advance(step);
        EXPECT_EQ(Secs(0), bare.cue->GetPosition()) << step;
    }
    bare.cue->Advance(0.5f);
    EXPECT_EQ(Secs(0.5), bare.cue->GetPosition());
}

TEST(Cue, SettingTheWaitResetsACueThatIsNotRunning)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    // AddCue takes the delay, fade-in and fade-out in seconds, as the answers in
    // MessagesAnswerWithTheirTypes show for (1, 2, 3).
    CCue* cue = bench.AddCue(0, 10, 10);
    cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    cue->SetCondition(ccondFollow);
    bench.Outgoing();

    // On an idle Follow cue the message resets the cue. State and position codes come before the
    // wait's own code, the position becomes -3 and the wait becomes the options default.
    bench.Send(CueMacro(TCmdCommand::SetWait, 0, CValue(Secs(3))));
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_STATE, NOTIFY_POSITION, 91}),
              CCueBench::Codes(bench.Notifications(TCmdClass::Cue)));
    EXPECT_EQ(Secs(-3), cue->GetPosition());
    EXPECT_EQ(Secs(3), bench.engine.GetOptions()->GetWait());

    // The same wait again: nothing announced, still the settings' default.
    bench.engine.GetOptions()->SetWait(Secs(7));
    bench.Send(CueMacro(TCmdCommand::SetWait, 0, CValue(Secs(3))));
    EXPECT_TRUE(bench.Notifications(TCmdClass::Cue).empty());
    EXPECT_EQ(Secs(3), bench.engine.GetOptions()->GetWait());

    // A running cue only stores its new wait.
    cue->SetPosition(Secs(0));
    bench.Run(cue, 3);
    ASSERT_EQ(csRunning, cue->GetState());
    const CTimeValue position = cue->GetPosition();
    bench.Outgoing();
    // Only the wait's code is announced, and the position is left where the run put it.
    cue->SetWait(Secs(4));
    EXPECT_EQ((std::vector<uint32_t>{91}), CCueBench::Codes(bench.Notifications(TCmdClass::Cue)));
    EXPECT_EQ(position, cue->GetPosition());
    EXPECT_EQ(Secs(4), cue->GetWait());
    // A negative wait is none.
    cue->SetWait(Secs(-1));
    EXPECT_EQ(Secs(0), cue->GetWait());
}

TEST(Cue, TimesSetByMessageBecomeTheDefaultsOfNewCues)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    CCue* cue = bench.AddCue(0, 1, 1);
    COptions* options = bench.engine.GetOptions();
    // Each row holds the setter message, its notification code, the cue getter and the options
    // getter, so one loop checks delay, fade-in and fade-out through member pointers.
    const struct
    {
        TCmdCommand set;
        uint32_t code;
        CTimeValue (CCue::*get)() const;
        CTimeValue (COptions::*defaults)() const;
    } times[] = {{TCmdCommand::SetDelay, NOTIFY_DELAY, &CCue::GetDelay, &COptions::GetDelay},
                 {TCmdCommand::SetFadeIn, NOTIFY_FADE_IN, &CCue::GetFadeIn, &COptions::GetFadeIn},
                 {TCmdCommand::SetFadeOut, NOTIFY_FADE_OUT, &CCue::GetFadeOut, &COptions::GetFadeOut}};
    for (const auto& item : times)
    {
        // Draining output here means each pass sees only its own notification.
        bench.Outgoing();
        bench.Send(CueMacro(item.set, 0, CValue(Secs(3))));
        EXPECT_EQ(Secs(3), (cue->*item.get)());
        EXPECT_EQ(Secs(3), (options->*item.defaults)());
        EXPECT_EQ((std::vector<uint32_t>{item.code}), CCueBench::Codes(bench.Notifications(TCmdClass::Cue)));
        // A cue inserted after the message starts with the new 3 s default.
        CCue* fresh = bench.list->InsertCue(-1, false, true);
        EXPECT_EQ(Secs(3), (fresh->*item.get)());
        // Negative is nothing; a broken time is refused.
        bench.Send(CueMacro(item.set, 0, CValue(Secs(-2))));
        EXPECT_EQ(Secs(0), (cue->*item.get)());
        CTimeValue broken = Secs(1);
        // A whole-seconds field of 60 makes the time invalid. The message is refused, and the 0
        // left by the negative send stays.
        broken.SetWholeSeconds(60);
        bench.Send(CueMacro(item.set, 0, CValue(broken)));
        EXPECT_EQ(Secs(0), (cue->*item.get)());
    }
    // A silent edit (a reader's or a generator's) leaves the defaults alone.
    cue->SetDelay(Secs(9), true);
    EXPECT_EQ(Secs(0), options->GetDelay());
}

TEST(Cue, TimesFromMessagesThatAreNoDurationLeaveEveryTimeAlone)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    // All nine times start distinct (cue 1, 2, 3 and 4 s, position 0.5 s, change 5, 6 and 7 s,
    // release 8 s), so a change to any one of them shows in the vector comparison.
    CCue* cue = bench.AddCue(1, 2, 3);
    cue->SetWait(Secs(4));
    cue->SetPosition(Secs(0.5));
    CCueChange* change = cue->GetStream(0)->GetChange(utDimmer, true);
    change->SetDelay(Secs(5));
    change->SetFadeIn(Secs(6));
    change->SetFadeOut(Secs(7));
    bench.list->SetReleaseTime(Secs(8), true);
    // Gathers the nine times in a fixed order, so before and after can be compared as whole
    // vectors.
    const auto times = [&]()
    {
        return std::vector<CTimeValue>{
            cue->GetWait(),      cue->GetDelay(),      cue->GetFadeIn(),
            cue->GetFadeOut(),   cue->GetPosition(),   change->GetDelay(),
            change->GetFadeIn(), change->GetFadeOut(), bench.list->GetReleaseTime()};
    };
    const std::vector<CTimeValue> before = times();
    const float infinity = std::numeric_limits<float>::infinity();
    // Times travel as Time values; a number of another kind, finite or not,
    // is no duration.
    const CValue values[] = {CValue(std::nanf("")), CValue(infinity), CValue(-infinity), CValue(1.5f)};
    CMacro messages[] = {CueMacro(TCmdCommand::SetWait, 0),
                         CueMacro(TCmdCommand::SetDelay, 0),
                         CueMacro(TCmdCommand::SetFadeIn, 0),
                         CueMacro(TCmdCommand::SetFadeOut, 0),
                         CueMacro(TCmdCommand::ccSetPosition, 0),
                         CMacro(TCmdClass::CueChange, TCmdCommand::SetDelay),
                         CMacro(TCmdClass::CueChange, TCmdCommand::SetFadeIn),
                         CMacro(TCmdClass::CueChange, TCmdCommand::SetFadeOut),
                         CMacro(TCmdClass::CueList, TCmdCommand::ccSetReleaseTime)};
    // Every message addresses list 0. The CueChange messages also get zero for their other three
    // indices, which addresses the one change made above.
    for (CMacro& message : messages)
    {
        message.SetIndex0(0);
        if (message.GetClassId() == TCmdClass::CueChange)
        {
            message.SetIndex1(0);
            message.SetIndex2(0);
            message.SetIndex3(0);
        }
    }
    bench.Outgoing();
    for (const CValue& value : values)
    {
        // Each message is copied on every pass, so the value set on it stays within that pass.
        for (CMacro message : messages)
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(message.GetClassId())) + "/" +
                         std::to_string(static_cast<int>(message.GetCommand())) + " " +
                         std::to_string(value.GetFloat()));
            message.SetValue(value);
            bench.Send(message);
            EXPECT_EQ(before, times());
            EXPECT_TRUE(bench.Notifications(message.GetClassId()).empty());
        }
    }
    const std::vector<std::string> lines = bench.log.Texts();
    // Four values times nine times gives 36 refusals, each of which must leave one matching log
    // line.
    EXPECT_EQ(static_cast<std::ptrdiff_t>(sizeof(values) / sizeof(values[0]) * before.size()),
              std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            {
                                return line.find("a time that is not a duration") != std::string::npos ||
                                       line.find("a release time that is not a duration") !=
                                           std::string::npos;
                            }))
        << "every refusal is logged";
    // The same messages with real times do reach every one of them.
    for (CMacro message : messages)
    {
        // A quarter second is a valid time for all nine, the position included, so every time
        // reads 0.25 s afterwards.
        message.SetValue(CValue(Secs(0.25)));
        bench.Send(message);
    }
    EXPECT_EQ(std::vector<CTimeValue>(before.size(), Secs(0.25)), times());
}

TEST(Cue, MessagesAnswerWithTheirTypes)
{
    CCueBench bench;
    bench.list->AddTarget("A", true);
    bench.list->AddTarget("B", true);
    CCue* cue = bench.AddCue(1, 2, 3);
    cue->SetLabel("Opening");
    cue->SetCondition(ccondWait);
    cue->SetWait(Secs(4));
    bench.Outgoing();
    // Ten questions are sent, and each expects exactly one answer, in this order.
    const TCmdCommand questions[] = {
        TCmdCommand::GetCount,    TCmdCommand::GetLabel, TCmdCommand::GetState, TCmdCommand::GetCondition,
        TCmdCommand::GetPosition, TCmdCommand::GetWait,  TCmdCommand::GetDelay, TCmdCommand::GetFadeIn,
        TCmdCommand::GetFadeOut,  TCmdCommand::ccDigest};
    for (TCmdCommand question : questions)
    {
        bench.Send(CueMacro(question, 0));
    }
    // Cues that do not exist get no answer, so twelve messages yield ten answers.
    bench.Send(CueMacro(TCmdCommand::GetLabel, 1));  // no such cue
    bench.Send(CueMacro(TCmdCommand::GetLabel, -1)); // nor this
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(10u, answers.size());
    EXPECT_EQ(CValue(2u), answers[0].GetValue());
    EXPECT_EQ(CValue("Opening"), answers[1].GetValue());
    // The state answer carries the cue-state type, not a plain number.
    EXPECT_EQ(CValue(csIdle), answers[2].GetValue());
    EXPECT_EQ(vtCueState, answers[2].GetValue().GetType());
    EXPECT_EQ(CValue(ccondWait), answers[3].GetValue());
    // A Wait cue with a 4 s wait sits at -4 s before it runs.
    EXPECT_EQ(CValue(Secs(-4)), answers[4].GetValue());
    EXPECT_EQ(CValue(Secs(4)), answers[5].GetValue());
    EXPECT_EQ(CValue(Secs(1)), answers[6].GetValue());
    EXPECT_EQ(CValue(Secs(2)), answers[7].GetValue());
    EXPECT_EQ(CValue(Secs(3)), answers[8].GetValue());
    EXPECT_EQ(CValue(cue->GetDigest()), answers[9].GetValue());
    for (const CMacro& answer : answers)
    {
        EXPECT_EQ(TCmdClass::Cue, answer.GetClassId());
        EXPECT_EQ(0, answer.GetIndex1());
        EXPECT_EQ(CValue(), answer.GetSecondValue());
    }

    // Setters answer nothing; a condition the list cannot play is refused.
    bench.Send(CueMacro(TCmdCommand::SetCondition, 0, CValue(ccondFollow)));
    EXPECT_EQ(ccondFollow, cue->GetCondition());
    // FromText puts a raw number outside the known conditions into a condition-typed value. Each
    // such value is refused, and Follow stays.
    for (uint32_t condition : {3u, 7u, 0xFFFFFFFFu})
    {
        CValue value(ccondHalt);
        value.FromText(std::to_string(condition));
        bench.Send(CueMacro(TCmdCommand::SetCondition, 0, value));
        EXPECT_EQ(ccondFollow, cue->GetCondition()) << condition;
    }
    bench.Send(CueMacro(TCmdCommand::SetLabel, 0, CValue("Finale")));
    EXPECT_EQ("Finale", cue->GetLabel());
    // A negative position is accepted by message, unlike a negative wait or fade, which becomes
    // zero.
    bench.Send(CueMacro(TCmdCommand::ccSetPosition, 0, CValue(Secs(-1.5))));
    EXPECT_EQ(Secs(-1.5), cue->GetPosition());
    EXPECT_TRUE(bench.Answers().empty());
}

TEST(Cue, AddAndRemoveAttributeInEveryStream)
{
    CCueBench bench;
    CFixture* dimmer = bench.Patch("Dimmer");
    dimmer->SetLabel("D1", true);
    CCueTarget* target = bench.list->AddTarget("D1", true);
    // With a second target each cue has a second stream, so AddAttribute must reach both streams.
    bench.list->AddTarget("Elsewhere", true);
    CCue* first = bench.AddCue(0, 0, 0);
    CCue* second = bench.AddCue(0, 0, 0);

    // The attribute kind travels as an unsigned value, and each change it adds has an empty
    // argument.
    bench.Send(CueMacro(TCmdCommand::AddAttribute, 0, CValue(static_cast<uint32_t>(utDimmer))));
    bench.Send(CueMacro(TCmdCommand::AddAttribute, 1, CValue(static_cast<uint32_t>(utDimmer))));
    for (CCue* cue : {first, second})
    {
        for (int stream = 0; stream < 2; ++stream)
        {
            ASSERT_TRUE(cue->HasChange(utDimmer, stream));
            EXPECT_EQ(CValue(), cue->GetStream(stream)->FindChange(utDimmer)->GetArgument());
        }
    }
    EXPECT_TRUE(bench.list->HasAttribute(utDimmer));
    first->GetStream(0)->FindChange(utDimmer)->SetArgument(CValue(0.6f));
    // Running the first cue gives the target its 0.6 before any removal.
    bench.Run(first, 2);
    ASSERT_TRUE(ValuesNear(CValue(0.6f), CCueBench::SourceValue(dimmer, utDimmer, target)));

    // Kinds that are no attribute are refused: 60 would mean every kind.
    for (uint32_t kind : {60u, 61u, 0xFFFFFFFFu})
    {
        bench.Send(CueMacro(TCmdCommand::RemoveAttribute, 0, CValue(kind)));
        bench.Send(CueMacro(TCmdCommand::AddAttribute, 0, CValue(kind)));
    }
    EXPECT_EQ(1u, first->GetStream(0)->GetCountChange());
    EXPECT_TRUE(ValuesNear(CValue(0.6f), CCueBench::SourceValue(dimmer, utDimmer, target)));

    // While the other cue still drives Dimmer on the target, nothing goes.
    bench.Send(CueMacro(TCmdCommand::RemoveAttribute, 0, CValue(static_cast<uint32_t>(utDimmer))));
    // The change leaves the first cue, yet the second cue's Dimmer change still keeps the target's
    // source at 0.6.
    EXPECT_FALSE(first->HasChange(utDimmer, 0));
    EXPECT_TRUE(ValuesNear(CValue(0.6f), CCueBench::SourceValue(dimmer, utDimmer, target)));
    // Once the last Dimmer change is gone, the target's stored value, its source on the fixture
    // and the list's attribute all go.
    bench.Send(CueMacro(TCmdCommand::RemoveAttribute, 1, CValue(static_cast<uint32_t>(utDimmer))));
    EXPECT_EQ(vtUnknown, CCueBench::SourceValue(dimmer, utDimmer, target).GetType());
    EXPECT_EQ(0u, target->GetCountStored());
    EXPECT_FALSE(bench.list->HasAttribute(utDimmer));
}

TEST(Cue, AddChangeFindsTheTargetByLabelInAnyCase)
{
    CCueBench bench;
    bench.list->AddTarget("Front", true);
    bench.list->AddTarget("Back", true);
    CCue* cue = bench.AddCue();
    // The value names the target, Index2 holds the attribute kind and the second value holds the
    // argument. "BACK" finds "Back", whose stream is 1 because it was the second target added.
    CMacro add = CueMacro(TCmdCommand::ccAddChange, 0, CValue("BACK"));
    add.SetIndex2(static_cast<int32_t>(utZoom));
    add.SetSecondValue(CValue(0.25f));
    bench.Send(add);
    ASSERT_TRUE(cue->HasChange(utZoom, 1));
    EXPECT_EQ(CValue(0.25f), cue->GetStream(1)->FindChange(utZoom)->GetArgument());
    EXPECT_FALSE(cue->HasChange(utZoom, 0));
    // Again: the same change takes the new value.
    add.SetSecondValue(CValue(0.75f));
    bench.Send(add);
    EXPECT_EQ(1u, cue->GetStream(1)->GetCountChange());
    EXPECT_EQ(CValue(0.75f), cue->GetStream(1)->FindChange(utZoom)->GetArgument());
    // An unknown label, or a kind that is no attribute, does nothing.
    add.SetValue(CValue("Side"));
    bench.Send(add);
    add.SetValue(CValue("Front"));
    // None of these kinds, nor the unknown label before them, adds a change to stream 0.
    for (int32_t kind : {60, 61, -1})
    {
        add.SetIndex2(kind);
        bench.Send(add);
    }
    EXPECT_EQ(0u, cue->GetStream(0)->GetCountChange());
}

TEST(Cue, ACueReadFromTheFileWaitsBeforeItsFirstRun)
{
    // Condition names are read in any case, as "wait" shows.
    for (const char* condition : {"Follow", "wait", "Halt"})
    {
        CBareList bare;
        TiXmlDocument document;
        const std::string text =
            std::string("<cue condition=\"") + condition +
            "\" wait=\"00-00-02-00\" delay=\"00-00-00-00\">"
            "<stream><change attribute=\"Dimmer\"><argument type=\"Float\">1</argument></change>"
            "</stream></cue>";
        // The file's zero delay lets the first Advance after the wait output Dimmer at once.
        bare.cue->ReadXml(ParseRoot(document, text));
        const bool waits = std::string(condition) != "Halt";
        EXPECT_EQ(waits ? Secs(-2) : Secs(0), bare.cue->GetPosition()) << condition;
        // Follow and Wait cues need 80 steps of 0.025 s to cover the 2 s wait, while a Halt cue
        // needs none.
        const int idleCalls = waits ? 80 : 0;
        for (int call = 0; call < idleCalls; ++call)
        {
            bare.cue->Advance(0.025f);
        }
        EXPECT_EQ(vtUnknown, bare.target->GetValue(utDimmer).GetType()) << condition;
        bare.cue->Advance(0.025f);
        EXPECT_EQ(vtFloat, bare.target->GetValue(utDimmer).GetType()) << condition;
    }
}

TEST(Cue, ResetRunsEveryChangeFromTheBeginning)
{
    CBareList bare;
    // With no delay the fade starts on the first call. Each of the following 20 steps adds 0.025,
    // reaching 0.5.
    bare.cue->SetDelay(Secs(0), true);
    for (int call = 0; call < 21; ++call) // up to position 0.5 s
    {
        bare.cue->Advance(0.025f);
    }
    ASSERT_TRUE(ValuesNear(CValue(0.5f), bare.target->GetValue(utDimmer)));
    // Reset returns the cue to idle at position 0 and makes every change pending again.
    bare.cue->Reset();
    EXPECT_EQ(csIdle, bare.cue->GetState());
    EXPECT_EQ(Secs(0), bare.cue->GetPosition());
    EXPECT_TRUE(bare.cue->GetStream(0)->FindChange(utDimmer)->IsPending());
    // It starts again from where the target is now.
    bare.target->SetValue(utDimmer, CValue(0.0f));
    // The fade restarts from the target's current 0, so ten steps after the starting call give
    // 0.25.
    for (int call = 0; call < 11; ++call) // up to position 0.25 s
    {
        bare.cue->Advance(0.025f);
    }
    EXPECT_TRUE(ValuesNear(CValue(0.25f), bare.target->GetValue(utDimmer)));
}

TEST(Cue, DigestFeedsPositionTimesConditionLabelAndStreams)
{
    CBareList bare;
    bare.cue->SetLabel("Intro");
    bare.cue->SetCondition(ccondWait);
    bare.cue->SetWait(Secs(2));
    // The expected digest is fed the position (-2 from the wait), the wait, the delay, the
    // fade-in, the fade-out, the condition as its integer, the label and then each stream's
    // digest, in that order. Any other order would not match.
    CDigestBuilder builder;
    builder.AddTime(Secs(-2));
    builder.AddTime(Secs(2));
    builder.AddTime(Secs(1));
    builder.AddTime(Secs(1));
    builder.AddTime(Secs(1));
    builder.AddInt(2);
    builder.AddString("Intro");
    builder.AddDigest(bare.cue->GetStream(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), bare.cue->GetDigest());
    // The running position is part of it; the run state is not.
    const CDigest before = bare.cue->GetDigest();
    // One step moves the position, and the digest with it.
    bare.cue->Advance(0.025f);
    EXPECT_NE(before, bare.cue->GetDigest());
    // So is a change made silently, as a reader makes it.
    const CDigest loaded = bare.cue->GetDigest();
    // This change is added with no notification, yet it alters the stream's digest and so the
    // cue's.
    bare.cue->GetStream(0)->GetChange(utZoom, true);
    EXPECT_NE(loaded, bare.cue->GetDigest());
}

TEST(Cue, RemovingAStreamRebuildsTheAttributes)
{
    CBareList bare;
    bare.list.AddTarget("B", true);
    // A Zoom change in the second stream gives the cue two attributes and puts Zoom into the list.
    bare.cue->GetStream(1)->GetChange(utZoom, true);
    EXPECT_EQ(2u, bare.cue->GetCountAttribute());
    // Removing stream 1 rebuilds the attributes from what remains, so Zoom leaves the list too.
    bare.cue->RemoveStreamAt(1);
    EXPECT_EQ(1u, bare.cue->GetCountAttribute());
    EXPECT_FALSE(bare.list.HasAttribute(utZoom));
    // An index past the end and a null stream are both ignored, so one stream remains.
    bare.cue->RemoveStreamAt(5);
    bare.cue->RemoveStream(nullptr);
    EXPECT_EQ(1u, bare.cue->GetCountStream());
    // With every stream gone, no attribute is left on the cue or on the list.
    bare.cue->ClearStreams(true);
    EXPECT_EQ(0u, bare.cue->GetCountAttribute());
    EXPECT_FALSE(bare.list.HasAttribute(utDimmer));
}
