/*
 * Tests a cue list both as a container of cues and targets and as an engine part that takes class
 * CueList macros through the bench's inbox. Each test builds its own bench, so no state carries
 * over between tests. Tests call Outgoing just before the step under test. After that, ListCodes
 * and Answers show only what that step emitted: notification codes in the order the list sent
 * them, and answers to questions. Direct calls such as InsertCue and AddTarget set up the state,
 * and the macro under test then checks cue order, stream alignment, notifications, the digest and
 * the modified flag.
 */
#include "engine/cues/CueList.h"

#include "engine/core/Options.h"
#include "engine/cues/CueRecorder.h"
#include "engine/cues/FixtureSelectionView.h"
#include "engine/cues/GroupDirectory.h"
#include "support/CueListTestSupport.h"
#include "support/EngineFakes.h"

#include <cmath>

// A cue list as a container and an engine part: its cues and targets, the
// messages of class 46 as the interface sends them through the engine's
// inbox, its notifications, digest and modified flag.

namespace
{
// Index0 picks the list among the manager's lists; 0 is the bench's own list, and the tests use 1
// and -1 for lists that do not exist. Index1 carries a cue position or cue index. The value
// carries the argument. Without arguments the macro has an empty value and an index1 of -1.
CMacro ListMacro(TCmdCommand command, const CValue& value = CValue(), int level1 = -1, int list = 0)
{
    CMacro macro(TCmdClass::CueList, command);
    macro.SetIndex0(list);
    macro.SetIndex1(level1);
    macro.SetValue(value);
    return macro;
}

// Labels the cues 0, 1, 2 ... so a test can read their order.
void AddLabelledCues(CCueListBench& bench, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // An InsertCue position of -1 appends, so after five calls the labels read 0 to 4 in list
        // order.
        bench.list->InsertCue(-1, false, true)->SetLabel(std::to_string(i));
    }
}

// Reads labels in list order so that a whole reordering can be compared with one vector.
std::vector<std::string> CueLabels(const CCueList* list)
{
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < list->GetCountCue(); ++i)
    {
        labels.push_back(list->GetCue(static_cast<int>(i))->GetLabel());
    }
    return labels;
}
} // namespace

TEST(CueList, AddInsertsBeforeThePositionAndAppendsPastTheEnd)
{
    struct SCase
    {
        int position;
        std::vector<std::string> order;
    };
    // The position is the index the new unlabelled cue takes, pushing the old cue there one place
    // on. Any position that is not inside 0..4, that is 5, 99, -1 or -7, appends to the end.
    const SCase cases[] = {
        {2, {"0", "1", "", "2", "3", "4"}},  {0, {"", "0", "1", "2", "3", "4"}},
        {4, {"0", "1", "2", "3", "", "4"}},  {5, {"0", "1", "2", "3", "4", ""}},
        {99, {"0", "1", "2", "3", "4", ""}}, {-1, {"0", "1", "2", "3", "4", ""}},
        {-7, {"0", "1", "2", "3", "4", ""}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.position);
        CCueListBench bench;
        bench.list->AddTarget("A", true);
        AddLabelledCues(bench, 5);
        bench.Outgoing();
        // The value false asks for a plain cue with no recording into it.
        bench.Send(ListMacro(TCmdCommand::Add, CValue(false), c.position));
        EXPECT_EQ(c.order, CueLabels(bench.list));
        const std::vector<uint32_t> codes = bench.ListCodes();
        EXPECT_EQ(1u, CCueListBench::Count(codes, NOTIFY_LIST));
        EXPECT_TRUE(bench.list->IsModified());
        // Every new cue has one stream per target.
        EXPECT_EQ(1u,
                  bench.list->GetCue(c.position >= 0 && c.position < 5 ? c.position : 5)->GetCountStream());
    }
}

// A true value on Add hands the new cue to the engine's programmer; a false value does not.
TEST(CueList, AddWithRecordingLetsTheProgrammerRecordIntoTheNewCue)
{
    CFakedEngine f;
    CCueListManager manager(&f.engine);
    manager.Bind();
    CCueList* list = manager.AddCueList("Rec", -1, true);
    list->HandleMacro(ListMacro(TCmdCommand::Add, CValue(true)));
    list->HandleMacro(ListMacro(TCmdCommand::Add, CValue(false)));
    ASSERT_EQ(2u, list->GetCountCue());
    // Only the first Add recorded, so the log holds one call, for cue 0.
    EXPECT_EQ((CallLog{{"Programmer.RecordIntoCue", list->GetCue(0), 0}}), f.log);
    manager.Unbind();
    // Without a programmer nothing is recorded and nothing breaks.
    CCueList loose(nullptr, nullptr);
    loose.HandleMacro(ListMacro(TCmdCommand::Add, CValue(true)));
    EXPECT_EQ(1u, loose.GetCountCue());
}

// The fake engine hands out the same objects through its generic getters and its cue-specific
// getters. Casting each generic pointer must give back the typed object.
TEST(CueList, TheEnginesListsRecordThroughTheEnginesProgrammer)
{
    CCueListBench bench;
    EXPECT_EQ(static_cast<CCueRecorder*>(bench.engine.GetProgrammer()), bench.engine.GetCueRecorder());
    EXPECT_EQ(static_cast<CGroupDirectory*>(bench.engine.GetGroupManager()),
              bench.engine.GetGroupDirectory());
    EXPECT_EQ(static_cast<CFixtureSelectionView*>(bench.engine.GetSelectionFixture()),
              bench.engine.GetSelectionView());
}

TEST(CueList, RemovingACueStopsARunningListFirst)
{
    CCueListBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    bench.list->AddTarget("D1", true);
    bench.LevelCue(1.0f, 0.0);
    // Only the middle cue carries a colour change, so colour is in the list's attribute set only
    // while that cue exists.
    bench.LevelCue(0.5f, 0.0)->GetStream(0)->GetChange(utColourRgb, true);
    bench.LevelCue(0.2f, 0.0);
    bench.list->Go();
    bench.Step();
    // A level of 1.0 drives the dimmer channel to its full 255 once the running list has stepped.
    ASSERT_EQ(255, bench.Channel(dimmer));
    EXPECT_TRUE(bench.list->HasAttribute(utColourRgb));

    bench.Outgoing();
    // Remove takes the cue index as an Unsigned. Removing cue 1 of three stops the list, drops the
    // output to 0 and emits one state and one list notification.
    bench.Send(ListMacro(TCmdCommand::Remove, CValue(1u)));
    EXPECT_EQ(clsStopped, bench.list->GetState());
    EXPECT_EQ(0, bench.Channel(dimmer));
    EXPECT_EQ(2u, bench.list->GetCountCue());
    // The removed cue's kinds leave the attribute set with it.
    EXPECT_FALSE(bench.list->HasAttribute(utColourRgb));
    const std::vector<uint32_t> codes = bench.ListCodes();
    EXPECT_EQ(1u, CCueListBench::Count(codes, NOTIFY_STATE));
    EXPECT_EQ(1u, CCueListBench::Count(codes, NOTIFY_LIST));

    // With two cues left, index 2 is already past the end, as are 99 and the largest Unsigned.
    // None of them removes anything or emits a code.
    for (const CValue& value : {CValue(2u), CValue(99u), CValue(0xFFFFFFFFu)})
    {
        bench.Send(ListMacro(TCmdCommand::Remove, value));
    }
    EXPECT_EQ(2u, bench.list->GetCountCue());
    EXPECT_TRUE(bench.ListCodes().empty());
}

TEST(CueList, MoveStepsACueAndStopsAtEitherEnd)
{
    struct SCase
    {
        int cue;
        CValue places;
        std::vector<std::string> order;
        size_t notified;
    };
    // The value is a float count of places, and the macro's index1 is the cue to move. From the
    // table: fractions go toward zero, so 0.7 moves nothing and -1.9 moves one place. A step past
    // an end stops there, so cue 3 moved by 3 ends up last. The values 600, -512, NaN and
    // infinity, and a cue index past the end, leave the order untouched. A move that changes
    // nothing also emits no notification and leaves the flag clear.
    const SCase cases[] = {
        {3, CValue(3.0f), {"0", "1", "2", "4", "3"}, 1},
        {1, CValue(-1.9f), {"1", "0", "2", "3", "4"}, 1},
        {0, CValue(-1.0f), {"0", "1", "2", "3", "4"}, 0},
        {2, CValue(0.7f), {"0", "1", "2", "3", "4"}, 0},
        {2, CValue(600.0f), {"0", "1", "2", "3", "4"}, 0},
        {2, CValue(-512.0f), {"0", "1", "2", "3", "4"}, 0},
        {2, CValue(std::nanf("")), {"0", "1", "2", "3", "4"}, 0},
        {2, CValue(INFINITY), {"0", "1", "2", "3", "4"}, 0},
        {7, CValue(1.0f), {"0", "1", "2", "3", "4"}, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.cue);
        CCueListBench bench;
        AddLabelledCues(bench, 5);
        // Clearing the flag first makes IsModified report only the move.
        bench.list->SetModified(false);
        bench.Outgoing();
        bench.Send(ListMacro(TCmdCommand::Move, c.places, c.cue));
        EXPECT_EQ(c.order, CueLabels(bench.list));
        EXPECT_EQ(c.notified, CCueListBench::Count(bench.ListCodes(), NOTIFY_LIST));
        EXPECT_EQ(c.notified > 0, bench.list->IsModified());
    }
}

TEST(CueList, ClearingCuesStopsTheListAndAnEmptyListStaysQuiet)
{
    CCueListBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    bench.list->AddTarget("D1", true);
    bench.Outgoing();
    // Clearing a list that already has no cues emits no code at all.
    bench.Send(ListMacro(TCmdCommand::Clear));
    EXPECT_TRUE(bench.ListCodes().empty());

    bench.LevelCue(1.0f, 0.0);
    bench.list->Go();
    bench.Step();
    ASSERT_EQ(255, bench.Channel(dimmer));
    // Clearing a running list stops it, drops the dimmer to 0, empties the attribute set and emits
    // one list notification.
    bench.Send(ListMacro(TCmdCommand::Clear));
    EXPECT_EQ(0u, bench.list->GetCountCue());
    EXPECT_EQ(clsStopped, bench.list->GetState());
    EXPECT_EQ(0, bench.Channel(dimmer));
    EXPECT_EQ(0u, bench.list->GetCountAttribute());
    EXPECT_EQ(1u, CCueListBench::Count(bench.ListCodes(), NOTIFY_LIST));
}

TEST(CueList, TargetsByMessageKeepOneStreamPerTargetInEveryCue)
{
    CCueListBench bench;
    CCueList* list = bench.list;
    for (const char* label : {"D1", "D2", "D3"})
    {
        bench.Send(ListMacro(TCmdCommand::AddTarget, CValue(label)));
    }
    // The same name in other letters adds nothing.
    bench.Send(ListMacro(TCmdCommand::AddTarget, CValue("d2")));
    ASSERT_EQ(3u, list->GetCountTarget());
    CCue* cue = list->InsertCue(-1, false, true);
    list->SetModified(false);
    for (int i = 0; i < 3; ++i)
    {
        // Streams 0, 1 and 2 get dimmer values 0.1, 0.2 and 0.3. After a removal, the surviving
        // value shows which target's stream was kept at each index.
        cue->GetStream(i)->GetChange(utDimmer, true)->SetArgument(CValue(0.1f * static_cast<float>(i + 1)));
    }
    bench.Outgoing();
    // By label, in any letters.
    bench.Send(ListMacro(TCmdCommand::RemoveTarget, CValue("d2")));
    ASSERT_EQ(2u, list->GetCountTarget());
    EXPECT_EQ("D3", list->GetTarget(1)->GetLabel());
    ASSERT_EQ(2u, cue->GetCountStream());
    EXPECT_FLOAT_EQ(0.3f, cue->GetStream(1)->FindChange(utDimmer)->GetArgument().GetFloat());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_TARGET}), bench.ListCodes());
    EXPECT_TRUE(list->IsModified());
    // By index; out of range and unknown names do nothing.
    bench.Send(ListMacro(TCmdCommand::RemoveTarget, CValue(0u)));
    bench.Send(ListMacro(TCmdCommand::RemoveTarget, CValue(5u)));
    bench.Send(ListMacro(TCmdCommand::RemoveTarget, CValue("nobody")));
    ASSERT_EQ(1u, list->GetCountTarget());
    EXPECT_EQ("D3", list->GetTarget(0)->GetLabel());
    EXPECT_FLOAT_EQ(0.3f, cue->GetStream(0)->FindChange(utDimmer)->GetArgument().GetFloat());

    bench.Send(ListMacro(TCmdCommand::GetCountTarget));
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(1u), answers[0].GetValue());

    // ClearTarget removes every stream from every cue along with the targets. It emits a target
    // notification only when there was something to clear.
    bench.Send(ListMacro(TCmdCommand::ClearTarget));
    EXPECT_EQ(0u, list->GetCountTarget());
    EXPECT_EQ(0u, cue->GetCountStream());
    EXPECT_EQ(0u, list->GetCountAttribute());
    EXPECT_EQ(1u, CCueListBench::Count(bench.ListCodes(), NOTIFY_TARGET));
    bench.Send(ListMacro(TCmdCommand::ClearTarget));
    EXPECT_TRUE(bench.ListCodes().empty());
}

TEST(CueList, BindingDropsRepeatedTargetNamesWithTheirStreams)
{
    CCueListBench bench;
    CCueList* list = bench.list;
    list->AddTarget("A", true);
    list->AddTarget("B", true);
    CCue* cue = list->InsertCue(-1, false, true);
    cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(0.1f));
    cue->GetStream(1)->GetChange(utDimmer, true)->SetArgument(CValue(0.2f));
    // A target renamed behind the list's back, as a reader may leave it.
    list->GetTarget(0)->SetLabel("B", true);
    // Of the two "B" targets, the earlier one is dropped together with its stream. The later
    // target's stream, holding 0.2, is the one that stays.
    list->BindTargets(nullptr, true);
    ASSERT_EQ(1u, list->GetCountTarget());
    ASSERT_EQ(1u, cue->GetCountStream());
    EXPECT_FLOAT_EQ(0.2f, cue->GetStream(0)->FindChange(utDimmer)->GetArgument().GetFloat());
}

TEST(CueList, MessagesAnswerWithTheirTypes)
{
    CCueListBench bench;
    CCueList* list = bench.list;
    list->SetLabel("Show");
    list->AddTarget("A", true);
    list->InsertCue(-1, false, true);
    list->InsertCue(-1, false, true);
    list->SetReleaseTime(Secs(2.5), true);
    list->SetChase(true);
    list->SetAttack(0.25f);
    list->SetSpeed(0.7f);
    bench.Outgoing();
    // Answers come back in the order of these twelve questions, one answer for each.
    const TCmdCommand questions[] = {
        TCmdCommand::GetCount,       TCmdCommand::GetLabel,          TCmdCommand::ccGetReleaseTime,
        TCmdCommand::GetState,       TCmdCommand::GetSpeed,          TCmdCommand::GetAttack,
        TCmdCommand::GetCountTarget, TCmdCommand::ccGetIndex,        TCmdCommand::ccGetLoop,
        TCmdCommand::ccGetChase,     TCmdCommand::ccGetTempoDivider, TCmdCommand::ccDigest};
    for (TCmdCommand question : questions)
    {
        bench.Send(ListMacro(question));
    }
    // Lists that do not exist, and a command a list does not know.
    bench.Send(ListMacro(TCmdCommand::GetLabel, CValue(), -1, 1));
    bench.Send(ListMacro(TCmdCommand::GetLabel, CValue(), -1, -1));
    bench.Send(ListMacro(TCmdCommand::GetWait));
    const std::vector<CMacro> answers = bench.Answers();
    ASSERT_EQ(12u, answers.size());
    EXPECT_EQ(CValue(2u), answers[0].GetValue());
    EXPECT_EQ(CValue("Show"), answers[1].GetValue());
    EXPECT_EQ(CValue(Secs(2.5)), answers[2].GetValue());
    EXPECT_EQ(CValue(clsStopped), answers[3].GetValue());
    // The play state answers with its own value type rather than a plain number.
    EXPECT_EQ(vtPlayState, answers[3].GetValue().GetType());
    EXPECT_EQ(CValue(0.7f), answers[4].GetValue());
    EXPECT_EQ(CValue(0.25f), answers[5].GetValue());
    EXPECT_EQ(CValue(1u), answers[6].GetValue());
    // Before the first jump the current cue is -1.
    EXPECT_EQ(CValue(4294967295u), answers[7].GetValue());
    // A new list loops by default, and its tempo divider starts at two per beat.
    EXPECT_EQ(CValue(true), answers[8].GetValue());
    EXPECT_EQ(CValue(true), answers[9].GetValue());
    EXPECT_EQ(CValue(tdTwoPerBeat), answers[10].GetValue());
    EXPECT_EQ(vtTempoDivider, answers[10].GetValue().GetType());
    EXPECT_EQ(CValue(list->GetDigest()), answers[11].GetValue());
    // Every answer names the CueList class and the asking list's index 0, and has no second value.
    for (const CMacro& answer : answers)
    {
        EXPECT_EQ(TCmdClass::CueList, answer.GetClassId());
        EXPECT_EQ(0, answer.GetIndex0());
        EXPECT_EQ(CValue(), answer.GetSecondValue());
    }
}

TEST(CueList, SettersByMessageNotifyTheirCodes)
{
    CCueListBench bench;
    CCueList* list = bench.list;
    COptions* options = bench.engine.GetOptions();
    list->InsertCue(-1, false, true);
    list->InsertCue(-1, false, true);
    list->SetModified(false);
    bench.Outgoing();
    struct SCase
    {
        CMacro macro;
        std::vector<uint32_t> codes;
    };
    // Each row lists the exact codes its macro emits. The first change to loop emits
    // NOTIFY_MODIFIED as well; later changes do not, because the flag is already set. Setting a
    // value equal to the current one emits nothing. A NaN attack is refused. A divider is accepted
    // only as a divider value or an Unsigned from 0 to 7. Jump to index 2 is ignored because the
    // list holds only cues 0 and 1.
    const SCase cases[] = {
        {ListMacro(TCmdCommand::ccSetLoop, CValue(false)), {NOTIFY_LOOP, NOTIFY_MODIFIED}},
        {ListMacro(TCmdCommand::ccSetLoop, CValue(false)), {}},
        {ListMacro(TCmdCommand::ccSetChase, CValue(true)), {109}},
        {ListMacro(TCmdCommand::ccSetReleaseTime, CValue(Secs(3))), {196}},
        {ListMacro(TCmdCommand::SetAttack, CValue(0.5f)), {66}},
        {ListMacro(TCmdCommand::SetAttack, CValue(std::nanf(""))), {}},
        {ListMacro(TCmdCommand::SetSpeed, CValue(0.3f)), {116, NOTIFY_SPEED}},
        // A pasted list sets its divider: dividers 0 to 7, as a divider or
        // an Unsigned; anything else is ignored.
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(1u)), {116}},
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(8u)), {}},
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(4294967295u)), {}},
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(std::string("2"))), {}},
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(2.0f)), {}},
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(tdEighth)), {116}},
        {ListMacro(TCmdCommand::ccSetTempoDivider, CValue(tdEighth)), {}},
        {ListMacro(TCmdCommand::ccJump, CValue(1u)), {92, NOTIFY_STATE}},
        {ListMacro(TCmdCommand::ccJump, CValue(2u)), {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.macro.GetCommand()));
        bench.Send(c.macro);
        EXPECT_EQ(c.codes, bench.ListCodes());
        // Setters never answer, even when they emit notifications.
        EXPECT_TRUE(bench.Answers().empty());
    }
    EXPECT_FALSE(list->GetLoop());
    EXPECT_TRUE(list->GetChase());
    EXPECT_FLOAT_EQ(0.5f, list->GetAttack());
    EXPECT_EQ(tdEighth, list->GetTempoDivider());
    EXPECT_EQ(1, list->GetCurrentCue());
    // The operator's release time becomes the default of lists made later.
    EXPECT_EQ(Secs(3), list->GetReleaseTime());
    EXPECT_EQ(Secs(3), options->GetRelease());
    // A list made after the change takes its release time from the options, so it also starts at 3
    // s.
    EXPECT_EQ(Secs(3), bench.Manager()->AddCueList("Later", -1, true)->GetReleaseTime());
    // A release time that is no duration is refused.
    CTimeValue broken = Secs(1);
    broken.SetWholeSeconds(75);
    bench.Send(ListMacro(TCmdCommand::ccSetReleaseTime, CValue(broken)));
    EXPECT_EQ(Secs(3), list->GetReleaseTime());
}

TEST(CueList, TheReleaseTimeIsNeverNegativeAndASilentOneChangesNoDefault)
{
    CCueListBench bench;
    COptions* options = bench.engine.GetOptions();
    const CTimeValue before = options->GetRelease();
    bench.list->SetModified(false);
    bench.Outgoing();
    // With true as the second argument, the list stores the value but leaves the options' default,
    // the modified flag and the notifications untouched.
    bench.list->SetReleaseTime(Secs(7), true);
    EXPECT_EQ(Secs(7), bench.list->GetReleaseTime());
    EXPECT_EQ(before, options->GetRelease());
    EXPECT_FALSE(bench.list->IsModified());
    EXPECT_TRUE(bench.ListCodes().empty());
    // With false as the second argument, -2 s is clamped to 0 and the list is marked modified.
    bench.list->SetReleaseTime(Secs(-2), false);
    EXPECT_EQ(Secs(0), bench.list->GetReleaseTime());
    EXPECT_TRUE(bench.list->IsModified());
}

TEST(CueList, ALabelSetByMessageIsMadeUniqueAmongTheOtherLists)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    manager->AddCueList("Other", -1, true);
    struct SCase
    {
        std::string wanted;
        std::string label;
    };
    // Label clashes are found without regard to letter case. "other" clashes with the list "Other"
    // and gains the suffix " - Copy". The list's own current label never counts as a clash. An
    // empty value gets a generated name. A single non-UTF-8 byte is stored as its two-byte UTF-8
    // form.
    const SCase cases[] = {
        {"Intro", "Intro"},
        {"other", "other - Copy"},
        // Its own name in other letters is free.
        {"OTHER - COPY", "OTHER - COPY"},
        {"", "CueList01"},
        {"Caf\xe9", "Caf\xc3\xa9"},
    };
    for (const SCase& c : cases)
    {
        bench.Outgoing();
        bench.Send(ListMacro(TCmdCommand::SetLabel, CValue(c.wanted)));
        EXPECT_EQ(c.label, bench.list->GetLabel()) << c.wanted;
        // Each accepted label emits exactly one label notification, even when the stored label
        // differs from the one asked for.
        EXPECT_EQ(1u, CCueListBench::Count(bench.ListCodes(), NOTIFY_LABEL));
    }
    // Asking for the label the list already has emits no label notification.
    bench.Send(ListMacro(TCmdCommand::SetLabel, CValue("Caf\xc3\xa9")));
    EXPECT_EQ(0u, CCueListBench::Count(bench.ListCodes(), NOTIFY_LABEL));
}

TEST(CueList, TheDigestCoversItsOwnFieldsCuesAndTargetsButNoRunData)
{
    CCueListBench bench;
    CCueList* list = bench.list;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    (void)dimmer;
    list->AddTarget("D1", true);
    CCue* cue = bench.LevelCue(1.0f, 1.0);
    CDigest digest = list->GetDigest();
    auto changed = [&]()
    {
        const CDigest now = list->GetDigest();
        const bool differs = now != digest;
        digest = now;
        return differs;
    };
    // Speed, attack, holders, level and flash are run data. Changing all of them leaves the digest
    // as it was.
    list->SetSpeed(0.9f);
    list->SetAttack(0.3f);
    list->AddHolder(kHeldByFader);
    list->SetLevel(0.5f);
    list->SetFlash(true);
    EXPECT_FALSE(changed());
    list->SetLabel("X");
    EXPECT_TRUE(changed());
    list->SetReleaseTime(Secs(4), true);
    EXPECT_TRUE(changed());
    list->SetLoop(false);
    EXPECT_TRUE(changed());
    list->SetChase(true);
    EXPECT_TRUE(changed());
    // Setting chase back and calling changed() without checking it only moves the baseline for the
    // next check.
    list->SetChase(false);
    changed();
    cue->SetLabel("Q");
    EXPECT_TRUE(changed());
    list->GetTarget(0)->SetLabel("D2", false);
    EXPECT_TRUE(changed());
    // A running cue's position moves the digest too.
    list->Go();
    changed();
    bench.Step();
    EXPECT_TRUE(changed());
    // The release cue is not part of it.
    changed();
    // Release produces a release cue, yet the digest is unchanged, because that cue is kept out of
    // it.
    list->Release();
    EXPECT_NE(nullptr, list->GetReleaseCue());
    EXPECT_FALSE(changed());
}

TEST(CueList, TheModifiedFlagAsksTheCuesAndTargets)
{
    CCueListBench bench;
    CCueList* list = bench.list;
    list->AddTarget("A", true);
    CCue* cue = list->InsertCue(-1, false, true);
    list->SetModified(false);
    EXPECT_FALSE(list->IsModified());
    EXPECT_FALSE(cue->IsModified());
    // The list's flag includes its cues' flags, so editing a cue's label marks the list modified.
    cue->SetLabel("edited");
    EXPECT_TRUE(list->IsModified());
    // Clearing the list's flag also clears the flag of each of its cues and targets.
    list->SetModified(false);
    EXPECT_FALSE(cue->IsModified());
    list->GetTarget(0)->SetLabel("B", false);
    EXPECT_TRUE(list->IsModified());
    bench.Outgoing();
    // Setting what is already reported changes nothing.
    list->SetModified(true);
    EXPECT_TRUE(bench.ListCodes().empty());
    list->SetModified(false);
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}), bench.ListCodes());
    EXPECT_FALSE(list->GetTarget(0)->IsModified());
}
