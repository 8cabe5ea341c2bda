/*
 * Plays whole cues on a CCueBench: fixtures are patched and labelled, list targets are bound to
 * them by label, and cues are edited through inbox messages or directly and then advanced tick by
 * tick. Each scenario checks output levels per channel, cue states and the replies the bench
 * collects for query messages. The scenarios also cover a global list whose parts notify and
 * answer under their own classes, and a fixture deleted and patched again while cues still drive
 * it.
 */
#include "engine/cues/Cue.h"

#include "support/CueTestSupport.h"
#include "support/CueValueCheck.h"

#include <memory>

// Whole cues on patched factory fixtures, edited through the engine's inbox
// as the interface edits them and played tick by tick.

namespace
{
// Builds the message that adds a change to cue 0 of list 0; the target is named by the label in
// the value, the kind travels in Index2 and the argument in the second value.
CMacro AddChange(const std::string& label, UnitType kind, const CValue& value)
{
    CMacro macro(TCmdClass::Cue, TCmdCommand::ccAddChange);
    macro.SetIndex0(0);
    macro.SetIndex1(0);
    macro.SetIndex2(static_cast<int32_t>(kind));
    macro.SetValue(CValue(label));
    macro.SetSecondValue(value);
    return macro;
}

// Builds a time message for list 0, with Index1 picking the cue and the value carrying the time in
// seconds.
CMacro CueTime(TCmdCommand command, int cue, double seconds)
{
    CMacro macro(TCmdClass::Cue, command);
    macro.SetIndex0(0);
    macro.SetIndex1(cue);
    macro.SetValue(CValue(Secs(seconds)));
    return macro;
}

const CColour16 kRed(CRgba(255, 0, 0, 255));
const CColour16 kBlue(CRgba(0, 0, 255, 255));
} // namespace

TEST(CueScenario, ACueBuiltByMessagesFadesADimmerAParAndASpot)
{
    CCueBench bench;
    CFixture* dimmer = bench.Patch("Dimmer");
    CFixture* par = bench.Patch("RGB PAR");
    CFixture* spot = bench.Patch("Spot", "Standard");
    ASSERT_TRUE(dimmer && par && spot);
    dimmer->SetLabel("D1", true);
    par->SetLabel("Par", true);
    par->SetVirtualDimmer(false, true);
    spot->SetLabel("Spot", true);
    for (const char* label : {"D1", "Par", "Spot"})
    {
        bench.list->AddTarget(label, true);
    }
    CCue* cue = bench.list->InsertCue(-1, false, true);
    bench.Send(CueTime(TCmdCommand::SetDelay, 0, 0));
    bench.Send(CueTime(TCmdCommand::SetFadeIn, 0, 2));
    // The labels sent differ in case from the targets' labels, yet each change lands in the
    // matching stream, so Spot's position is the one change of stream 2.
    bench.Send(AddChange("d1", utDimmer, CValue(1.0f)));
    bench.Send(AddChange("PAR", utColourRgb, CValue(kRed)));
    bench.Send(AddChange("Spot", utPosition, CValue(CCoordinate(0.5f, 0.5f))));
    ASSERT_EQ(1u, cue->GetStream(2)->GetCountChange());
    EXPECT_EQ(3u, bench.list->GetCountAttribute());

    // The tests read red on the PAR's first patched channel and blue two channels on.
    const uint32_t red = par->GetAddress().GetChannel();
    // 41 ticks end at 1 s when the first hands on 0 and each adds 0.025 s; 1 s of the 2 s fade-in
    // gives 255 / 2 ≈ 127 and moves the spot halfway from 0 to 0.5.
    bench.Run(cue, 41); // the last position handed on is 1 s: halfway
    EXPECT_NEAR(127, bench.Level(1), 1);
    EXPECT_NEAR(127, bench.Level(red), 1);
    EXPECT_EQ(0, bench.Level(red + 2));
    EXPECT_TRUE(ValuesNear(CValue(CCoordinate(0.25f, 0.25f)), spot->GetAttributeValue(utPosition)));
    EXPECT_EQ(csRunning, cue->GetState());
    bench.Run(cue, 40);
    EXPECT_EQ(csFinished, cue->GetState());
    EXPECT_EQ(255, bench.Level(1));
    EXPECT_EQ(255, bench.Level(red));
    EXPECT_EQ(0, bench.Level(red + 1));

    // The next cue: the dimmer falls over the fade-out, the colour crosses
    // to blue over the fade-in.
    CCue* next = bench.list->InsertCue(-1, false, true);
    next->SetDelay(Secs(0), true);
    next->SetFadeIn(Secs(1), true);
    next->SetFadeOut(Secs(4), true);
    next->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(0.0f));
    next->GetStream(1)->GetChange(utColourRgb, true)->SetArgument(CValue(kBlue));
    bench.Run(next, 21);                 // 0.5 s
    EXPECT_NEAR(223, bench.Level(1), 1); // 7/8 of the way up still
    EXPECT_NEAR(127, bench.Level(red), 1);
    EXPECT_NEAR(127, bench.Level(red + 2), 1);
    // 20 more ticks reach 1 s: the 1 s fade-in is over, so the colour is fully blue, while the 4 s
    // fade-out keeps the cue running.
    bench.Run(next, 20);
    EXPECT_EQ(0, bench.Level(red));
    EXPECT_EQ(255, bench.Level(red + 2));
    EXPECT_EQ(csRunning, next->GetState());
    // 120 more ticks make 160 in all, ending at 4 s, the end of the fade-out.
    bench.Run(next, 120);
    EXPECT_EQ(csFinished, next->GetState());
    EXPECT_EQ(0, bench.Level(1));

    // The interface reads back what it built.
    bench.Outgoing();
    // Index2 picks stream 1, the PAR's, which holds the one red change; the argument query adds
    // Index3 for the change.
    CMacro count(TCmdClass::CueStream, TCmdCommand::GetCount);
    count.SetIndex0(0);
    count.SetIndex1(0);
    count.SetIndex2(1);
    bench.Send(count);
    CMacro argument(TCmdClass::CueChange, TCmdCommand::GetArgument);
    argument.SetIndex0(0);
    argument.SetIndex1(0);
    argument.SetIndex2(1);
    argument.SetIndex3(0);
    bench.Send(argument);
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(CValue(1u), answers[0].GetValue());
    EXPECT_EQ(CValue(kRed), answers[1].GetValue());
}

TEST(CueScenario, GlobalListsAnnounceTheirPartsUnderTheirOwnClasses)
{
    CCueBench bench;
    // The test owns this list; declared after the bench, it is destroyed before the engine it is
    // given.
    std::unique_ptr<CCueList> fog(new CCueList(&bench.engine, bench.engine.GetCueListManager(),
                                               bench.engine.GetFixtureManager(), bench.engine.GetOptions(),
                                               "__global_fog__", TCmdClass::CueListGlobal));
    CCueTarget* target = fog->AddTarget("Fogger", true);
    CCue* cue = fog->InsertCue(-1, false, true);
    bench.Outgoing();
    cue->SetLabel("Puff");
    CCueChange* change = cue->GetStream(0)->GetChange(utFog, false);
    change->SetArgument(CValue(1.0f));
    target->SetLabel("Machine", false);
    std::vector<int> classes;
    for (const CMacro& macro : bench.Outgoing())
    {
        if (macro.GetCommand() == TCmdCommand::Notify)
        {
            classes.push_back(static_cast<int>(macro.GetClassId()));
        }
    }
    // The parts' notifications must carry every class of the first set and none of the second.
    for (int expected : {52, 53, 54, 55})
    {
        EXPECT_NE(classes.end(), std::find(classes.begin(), classes.end(), expected)) << expected;
    }
    for (int ordinary : {47, 48, 49, 50})
    {
        EXPECT_EQ(classes.end(), std::find(classes.begin(), classes.end(), ordinary)) << ordinary;
    }

    // Messages of the global classes reach the parts too.
    CMacro label(TCmdClass::CueGlobal, TCmdCommand::GetLabel);
    // The messages go to the list directly; Index1 picks the cue, Index2 the stream and Index3 the
    // change, and the bench still collects each reply.
    label.SetIndex1(0);
    fog->HandleMacro(label);
    CMacro value(TCmdClass::CueChangeGlobal, TCmdCommand::GetArgument);
    value.SetIndex1(0);
    value.SetIndex2(0);
    value.SetIndex3(0);
    fog->HandleMacro(value);
    CMacro name(TCmdClass::CueTargetGlobal, TCmdCommand::GetLabel);
    name.SetIndex1(0);
    fog->HandleMacro(name);
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(3u, answers.size());
    EXPECT_EQ(CValue("Puff"), answers[0].GetValue());
    EXPECT_EQ(CValue(1.0f), answers[1].GetValue());
    EXPECT_EQ(CValue("Machine"), answers[2].GetValue());
}

TEST(CueScenario, DeletingFixturesAndListsWhileCuesRunLeavesNothingBehind)
{
    CCueBench bench;
    CFixture* dimmer = bench.Patch("Dimmer");
    dimmer->SetLabel("D1", true);
    CCueList* second = bench.engine.GetCueListManager()->AddCueList("Second", -1, true);
    for (CCueList* list : {bench.list, second})
    {
        list->AddTarget("D1", true);
        CCue* cue = list->InsertCue(-1, false, true);
        cue->SetFadeIn(Secs(2), true);
        cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    }
    CCue* cue = bench.list->GetCue(0);
    bench.Run(cue, 10);
    // The second list's cue is advanced directly, half a second a call, apart from the bench's
    // ticks.
    second->GetCue(0)->Advance(0.5f);
    // The fixture goes while both lists drive it; the cues run on unbound.
    bench.patch->DeleteFixture(dimmer);
    bench.Run(cue, 10);
    second->GetCue(0)->Advance(0.5f);
    EXPECT_EQ(nullptr, bench.list->GetTarget(0)->GetFixtureSub());
    // A new fixture of the name takes over what the lists hold.
    CFixture* again = bench.Patch("Dimmer");
    again->SetLabel("D1", false);
    // 80 more ticks make 100, past the 81 that the 2 s fade-in needs, so the new fixture, labelled
    // D1, ends at full.
    bench.Run(cue, 80);
    EXPECT_EQ(csFinished, cue->GetState());
    EXPECT_EQ(255, bench.Level(again->GetAddress().GetChannel()));
    // The engine's teardown deletes the lists after the fixtures.
}
