/*
 * Tests the proxy mirror of a single playback, fader 5, through a CProxyRootBench: which requests
 * each notice sends, which setters send what and with which undo, how function, state and a bound
 * group give the colour, how a group label binds and unbinds, and when a refresh or digest check
 * completes. AnswerAll replays a whole request-all round from an engine CPlayback, so the mirror
 * can be compared with the engine by digest. Steps renders a batch, or its inverse, as "class
 * command index value" texts, so expectations read as plain lists.
 */
#include "proxy/playback/PrxPlayback.h"

#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// The fifteen requests of a full fetch, in order; AnswerAll delivers one answer per entry.
const std::vector<int> kRequestAll = {234, 13, 116, 52, 137, 139, 144, 146, 124, 126, 128, 169, 1, 246, 236};

class PrxPlayback : public ::testing::Test
{
protected:
    // Fader 5 is the subject of every test, matching the default index of Answer and AnswerAll.
    PrxPlayback() : fader(bench.root.GetPlaybackManager()->GetPlayback(0, 5)) {}

    void Answer(TCmdCommand command, const CValue& value, TCmdClass classId = TCmdClass::PlaybackFader,
                int index = 5)
    {
        bench.Deliver(Bench::Macro(classId, command, value, index));
    }
    // Every answer of the request-all set, from a playback the engine made.
    void AnswerAll(const CPlayback& playback, TCmdClass classId = TCmdClass::PlaybackFader, int index = 5)
    {
        // Values are read from the engine playback, so after a full round the mirror's digest
        // equals the engine's.
        Answer(static_cast<TCmdCommand>(234), CValue(playback.GetBundle()), classId, index);
        Answer(TCmdCommand::GetLabel, CValue(playback.GetLabel()), classId, index);
        Answer(TCmdCommand::GetFunction, CValue(playback.GetFunction()), classId, index);
        Answer(TCmdCommand::GetState, CValue(static_cast<CueListState>(playback.GetState())), classId, index);
        Answer(TCmdCommand::ccGetButtonPri, CValue(playback.GetFlash()), classId, index);
        Answer(TCmdCommand::ccGetButtonSec, CValue(playback.GetButtonGo()), classId, index);
        Answer(TCmdCommand::GetButtonTer, CValue(playback.GetButtonBack()), classId, index);
        Answer(TCmdCommand::ccGetButtonQua, CValue(playback.GetButtonRelease()), classId, index);
        Answer(TCmdCommand::ccGetLevelPri, CValue(playback.GetLevel()), classId, index);
        Answer(TCmdCommand::ccGetLevelSec, CValue(playback.GetSpeed()), classId, index);
        Answer(TCmdCommand::ccGetLevelTer, CValue(playback.GetAttack()), classId, index);
        Answer(TCmdCommand::ccGetIndex, CValue(static_cast<uint32_t>(playback.GetCurrentIndex())), classId,
               index);
        Answer(TCmdCommand::GetCount, CValue(playback.GetCount()), classId, index);
        Answer(static_cast<TCmdCommand>(246), CValue(playback.GetFaderStart()), classId, index);
        Answer(static_cast<TCmdCommand>(236), CValue(playback.GetBackground()), classId, index);
    }
    void Groups(const std::vector<std::string>& labels)
    {
        // The group count comes first so the groups exist before their labels arrive; the requests
        // this provokes are dropped.
        bench.Deliver(
            Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(uint32_t(labels.size()))));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetLabel, CValue(labels[i]), int(i)));
        }
        bench.Sent();
        bench.ForgetRequests();
    }
    static std::vector<std::string> Steps(CMacroList list, bool undo)
    {
        if (undo)
        {
            // The value types shown are the only ones rendered; any other value leaves the text
            // empty, as with the clear step "61 10 5 ".
            list.Invert();
        }
        std::vector<std::string> steps;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            const CMacro macro = list.GetMacro(i);
            const CValue value = macro.GetValue();
            std::string text;
            switch (value.GetType())
            {
            case vtString:
                text = "\"" + value.GetString() + "\"";
                break;
            case vtBool:
                text = value.GetBool() ? "true" : "false";
                break;
            case vtUnsigned:
                text = std::to_string(value.GetUnsigned());
                break;
            case vtFloat:
                text = std::to_string(value.GetFloat());
                break;
            default:
                break;
            }
            steps.push_back(std::to_string(static_cast<int>(macro.GetClassId())) + " " +
                            std::to_string(static_cast<int>(macro.GetCommand())) + " " +
                            std::to_string(macro.GetIndex0()) + " " + text);
        }
        return steps;
    }
    CMacroList SentBatch()
    {
        const std::vector<CMacroList> sent = bench.Sent();
        EXPECT_EQ(1u, sent.size());
        return sent.empty() ? CMacroList() : sent[0];
    }

    Bench bench;
    CPrxPlayback* fader;
};
} // namespace

TEST_F(PrxPlayback, StartsUnassignedGreyAndUnknown)
{
    // A fresh playback is unassigned (function 3) in state 4, grey, unlabelled and with no target.
    EXPECT_EQ(3u, fader->GetFunction());
    EXPECT_EQ(4u, fader->GetState());
    EXPECT_EQ(CRgba(128, 128, 128, 255), fader->GetColour());
    EXPECT_EQ("", fader->GetLabel());
    EXPECT_FALSE(fader->HasTarget());
    EXPECT_EQ(0.0f, fader->GetLevelPri());
    EXPECT_EQ(0.0f, fader->GetLevelSec());
    EXPECT_EQ(0u, fader->GetBundle());
    EXPECT_EQ(0, fader->GetKind());
    EXPECT_EQ(5, fader->GetIndex());
    // The same fields as the engine's playback, so an untouched one matches.
    CPlayback engine(nullptr, 0, TCmdClass::PlaybackFader);
    // An untouched engine playback has the same digest, so the first digest check matches.
    EXPECT_EQ(engine.GetDigest(), fader->GetDigest());
}

TEST_F(PrxPlayback, NoticesAskOnlyWhatTheirCodeNames)
{
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Code 0 and 39 ask for everything; 4, 6, 517 and the unknown 12345 ask nothing.
    const std::vector<SRow> rows = {
        {0, kRequestAll}, {39, kRequestAll}, // a new function unbinds and clears the label
        {3, {1}},         {7, {52}},         {42, {169}},  {92, {169}}, // the engine's own code for the
                                                                        // current cue
        {148, {139}},     {149, {144}},      {160, {246}}, {164, {234}}, {197, {236}}, {289, {13}},
        {301, {124}},     {302, {126}},      {303, {128}}, {300, {124}}, {66, {128}},  {316, {137}},
        {319, {146}},     {4, {}},           {6, {}},      {517, {}}, // the colour is worked out here
        {12345, {}},
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::PlaybackFader, row.code, 5));
        EXPECT_EQ(row.requests, Bench::Commands(bench.Sent())) << "code " << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxPlayback, LiveControlsAreNeverUndoneAndLevelsGoOnlyWhenTheyDiffer)
{
    fader->SetLevelPri(0.0f);
    fader->SetLevelSec(0.0f);
    fader->SetLevelTer(0.0f);
    // Levels are compared with the mirror, so values it already holds send nothing.
    EXPECT_TRUE(bench.Sent().empty()) << "the mirror holds these levels already";
    fader->SetLevelPri(0.5f);
    fader->SetLevelSec(0.25f);
    fader->SetLevelTer(1.0f);
    fader->SetButtonPri(false);
    fader->SetButtonSec(true);
    fader->SetButtonTer(false);
    fader->SetButtonQua(true);
    std::vector<std::string> steps;
    for (const CMacroList& list : bench.Sent())
    {
        // Live controls are sent as not undoable, each in its own batch.
        EXPECT_FALSE(list.IsUndoable());
        for (const std::string& step : Steps(list, false))
        {
            steps.push_back(step);
        }
    }
    // Buttons are sent even when false, with no comparison; levels send only the three that
    // changed.
    EXPECT_EQ(
        (std::vector<std::string>{"61 125 5 0.500000", "61 127 5 0.250000", "61 129 5 1.000000",
                                  "61 138 5 false", "61 140 5 true", "61 145 5 false", "61 147 5 true"}),
        steps);
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_EQ(0.0f, fader->GetLevelPri()) << "the mirror waits for the engine";
}

TEST_F(PrxPlayback, SettingsAreUndoableAndSentOnlyWhenTheyDiffer)
{
    // Values equal to the defaults send nothing.
    fader->SetFaderStart(false);
    fader->SetBackground(false);
    fader->SetBundle(0);
    EXPECT_TRUE(bench.Sent().empty());
    fader->SetBundle(4);
    CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"61 235 5 4"}), Steps(list, false));
    // The inverse restores the previous bundle, 0.
    EXPECT_EQ((std::vector<std::string>{"61 235 5 0"}), Steps(list, true));
    fader->SetFaderStart(true);
    list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"61 247 5 true"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"61 247 5 false"}), Steps(list, true));
    fader->SetBackground(true);
    list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"61 237 5 true"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"61 237 5 false"}), Steps(list, true));
}

TEST_F(PrxPlayback, FunctionAndLabelAreAlwaysSentAndUndoneTogether)
{
    Answer(TCmdCommand::GetFunction, CValue(1u));
    Answer(TCmdCommand::GetLabel, CValue("Front"));
    Answer(TCmdCommand::ccGetLevelSec, CValue(0.5f));
    // Function 1 equals the mirror's value but is still sent. Its undo restores function, label
    // and the three levels, the second being the answered 0.5.
    fader->SetFunction(1);
    CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"61 117 5 1"}), Steps(list, false));
    // Binding a list hands the playback the list's levels: the undo gives
    // back its own.
    const std::vector<std::string> levels = {"61 125 5 0.000000", "61 127 5 0.500000", "61 129 5 0.000000"};
    std::vector<std::string> undo = {"61 117 5 1", "61 14 5 \"Front\""};
    undo.insert(undo.end(), levels.begin(), levels.end());
    EXPECT_EQ(undo, Steps(list, true));
    fader->SetLabel("Front");
    list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"61 14 5 \"Front\""}), Steps(list, false));
    undo = {"61 14 5 \"Front\""};
    undo.insert(undo.end(), levels.begin(), levels.end());
    // The same label is sent too, and its undo also hands back the levels.
    EXPECT_EQ(undo, Steps(list, true));
}

// The engine's clear also takes bundle, fader start and background: its
// undo gives all of them back.
TEST_F(PrxPlayback, UndoingAClearGivesBackTheWholePlayback)
{
    Answer(TCmdCommand::GetFunction, CValue(1u));
    Answer(TCmdCommand::GetLabel, CValue("Front"));
    Answer(static_cast<TCmdCommand>(234), CValue(3u));
    Answer(static_cast<TCmdCommand>(246), CValue(true));
    Answer(static_cast<TCmdCommand>(236), CValue(true));
    // Function, label, bundle 3, fader start and background are answered first, so the inverse of
    // the clear restores all five.
    fader->ClearTarget();
    const CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"61 10 5 "}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"61 117 5 1", "61 14 5 \"Front\"", "61 235 5 3", "61 247 5 true",
                                        "61 237 5 true"}),
              Steps(list, true));
}

TEST_F(PrxPlayback, AssigningAGroupSendsItsFunctionAndLabel)
{
    Groups({"Back", "Front"});
    // A null group sends nothing.
    fader->AssignGroup(nullptr);
    EXPECT_TRUE(bench.Sent().empty());
    fader->AssignGroup(bench.root.GetGroupManager()->GetGroup(1));
    const CMacroList list = SentBatch();
    // The group's label, "Front", goes with the group function 1. The undo restores the unassigned
    // function 3, the empty label and zero levels.
    EXPECT_EQ((std::vector<std::string>{"61 117 5 1", "61 14 5 \"Front\""}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"61 117 5 3", "61 14 5 \"\"", "61 125 5 0.000000",
                                        "61 127 5 0.000000", "61 129 5 0.000000"}),
              Steps(list, true));
}

TEST_F(PrxPlayback, TheColourFollowsTheTableOfFunctionStateAndGroup)
{
    struct SRow
    {
        uint32_t function;
        uint32_t state;
        bool selected;
        CRgba colour;
    };
    const SRow rows[] = {
        {0, 0, false, CRgba(0, 255, 0, 255)},     {0, 1, false, CRgba(255, 255, 0, 255)},
        {0, 2, false, CRgba(255, 128, 0, 255)},   {0, 3, false, CRgba(255, 0, 0, 255)},
        {0, 4, false, CRgba(128, 128, 128, 255)}, {1, 4, true, CRgba(0, 0, 255, 255)},
        {1, 0, false, CRgba(0, 0, 128, 255)},     {2, 0, false, CRgba(87, 253, 233, 255)},
        {2, 1, false, CRgba(255, 128, 0, 255)},   {2, 2, false, CRgba(255, 0, 115, 255)},
        {2, 3, false, CRgba(255, 0, 115, 255)},   {2, 9, false, CRgba(128, 128, 128, 255)},
        {3, 0, false, CRgba(128, 128, 128, 255)}, {7, 0, false, CRgba(128, 128, 128, 255)},
    };
    // One group "Sel", selected; the label "Sel" binds it for selected rows, while "None" binds
    // nothing.
    Groups({"Sel"});
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccGetSelection, CValue(true), 0));
    for (const SRow& row : rows)
    {
        Answer(TCmdCommand::GetLabel, CValue(row.selected ? "Sel" : "None"));
        Answer(TCmdCommand::GetState, CValue(static_cast<CueListState>(row.state)));
        Answer(TCmdCommand::GetFunction, CValue(row.function));
        EXPECT_EQ(row.colour, fader->GetColour()) << row.function << " " << row.state;
        // The free function must give the same colour as the mirror for every row.
        EXPECT_EQ(row.colour, GetPlaybackStateColour(row.function, row.state, row.selected));
    }
}

TEST_F(PrxPlayback, ALabelAnswerBindsTheGroupWhateverItsCase)
{
    Groups({"Back", "Front"});
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccGetSelection, CValue(true), 1));
    Answer(TCmdCommand::GetFunction, CValue(1u));
    EXPECT_EQ(CRgba(0, 0, 128, 255), fader->GetColour()) << "a group function without a group is dark blue";
    CCodeRecorder recorder;
    recorder.Observe(fader);
    // "FRONT" binds the group labelled "Front": the label code 289, then colour 517, then 130.
    Answer(TCmdCommand::GetLabel, CValue("FRONT"));
    EXPECT_EQ((std::vector<int>{289, 517, 130}), recorder.Take());
    EXPECT_TRUE(fader->HasTarget());
    EXPECT_EQ(CRgba(0, 0, 255, 255), fader->GetColour());
    // With a bound selected group, function 1 turns from dark blue to blue.
    EXPECT_TRUE(fader->IsBoundTo(bench.root.GetGroupManager()->GetGroup(1)));
    recorder.UnobserveAll();
}

TEST_F(PrxPlayback, AStateAnswerChangesTheColourAfterItsOwnCode)
{
    Answer(TCmdCommand::GetFunction, CValue(0u));
    CCodeRecorder recorder;
    recorder.Observe(fader);
    Answer(TCmdCommand::GetState, CValue(clsStopped));
    // The state's own code 7 comes before colour 517; an equal state afterwards announces nothing.
    EXPECT_EQ((std::vector<int>{7, 517}), recorder.Take());
    EXPECT_EQ(CRgba(255, 0, 0, 255), fader->GetColour());
    Answer(TCmdCommand::GetState, CValue(clsStopped));
    EXPECT_TRUE(recorder.Take().empty());
    recorder.UnobserveAll();
}

// An empty label names nothing: a new group holds one until its label
// arrives and must not be taken for the target.
TEST_F(PrxPlayback, AnEmptyLabelBindsNothing)
{
    // A count of 1 creates a group whose label has not arrived yet, so its label is empty.
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(1u)));
    Answer(TCmdCommand::GetFunction, CValue(1u));
    Answer(TCmdCommand::GetLabel, CValue(""));
    EXPECT_FALSE(fader->HasTarget());
}

// The group proxy goes (a count shrink): the playback forgets it at once,
// before anyone could read the pointer, and says it has no target.
TEST_F(PrxPlayback, AGroupThatGoesIsForgottenAtOnce)
{
    Groups({"Back", "Front"});
    Answer(TCmdCommand::GetFunction, CValue(1u));
    Answer(TCmdCommand::GetLabel, CValue("Front"));
    ASSERT_TRUE(fader->HasTarget());
    CCodeRecorder recorder;
    recorder.Observe(fader);
    // By the time the group's own observers hear its end, no playback holds
    // it any more.
    CCodeRecorder groupRecorder;
    CPrxGroup* front = bench.root.GetGroupManager()->GetGroup(1);
    bool heldAtEnd = true;
    // At the group's end notice 6, the fader must already hold neither the group nor any target.
    groupRecorder.onUpdate = [&](CSubject*, int code)
    {
        if (code == 6)
        {
            heldAtEnd = fader->IsBoundTo(front) || fader->HasTarget();
        }
    };
    groupRecorder.dropOnRelease = true;
    groupRecorder.Observe(front);
    // Shrinking the count to 1 removes group 1, "Front"; the fader announces only 130.
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(1u)));
    EXPECT_FALSE(heldAtEnd);
    EXPECT_FALSE(fader->HasTarget());
    EXPECT_EQ((std::vector<int>{130}), recorder.Take());
    // Having no target is not the same as being bound to nullptr.
    EXPECT_FALSE(fader->IsBoundTo(nullptr));
    // A group of that label again binds again.
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(2u)));
    // The recreated group 1 is labelled "front" and rebinds despite the different case.
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetLabel, CValue("front"), 1));
    EXPECT_TRUE(fader->HasTarget()) << "the manager rebinds on the new label";
    recorder.UnobserveAll();
}

// A refresh is complete when every answer of the set has come: then the
// playback notifies 0 once.
TEST_F(PrxPlayback, AFullRefreshEndsWithOneNotice0)
{
    CPlayback engine(nullptr, 0, TCmdClass::PlaybackFader);
    // Bundle 2 makes the engine's digest differ from the fresh mirror's, so the match below shows
    // the answers arrived.
    engine.SetBundle(2);
    CCodeRecorder recorder;
    recorder.Observe(fader);
    bench.Deliver(Bench::Notice(TCmdClass::PlaybackFader, 0, 5));
    AnswerAll(engine);
    std::vector<int> codes = recorder.Take();
    // Exactly one 0 is announced, and it is the last code.
    EXPECT_EQ(0, codes.back());
    EXPECT_EQ(1, std::count(codes.begin(), codes.end(), 0));
    EXPECT_EQ(engine.GetDigest(), fader->GetDigest());
    // AnswerAll answers the second level with the engine's speed, so 0.5 shows that value arrived.
    EXPECT_EQ(0.5f, fader->GetLevelSec());
    // Stray answers afterwards end nothing.
    AnswerAll(engine);
    EXPECT_TRUE(recorder.Take().empty());
    recorder.UnobserveAll();
}

// Levels and buttons lie outside the digest: until the playback has been
// refreshed once, a matching digest still fetches everything.
TEST_F(PrxPlayback, AMatchingDigestFetchesTheLiveFieldsOnlyTheFirstTime)
{
    CPlayback engine(nullptr, 0, TCmdClass::PlaybackFader);
    ASSERT_EQ(engine.GetDigest(), fader->GetDigest());
    // The mirror is told a digest answer is due before it is delivered.
    fader->ExpectDigest();
    Answer(TCmdCommand::ccDigest, CValue(engine.GetDigest()));
    // A matching digest still fetches everything while the playback is unprimed.
    EXPECT_EQ(kRequestAll, Bench::Commands(bench.Sent()));
    bench.ForgetRequests();
    AnswerAll(engine);
    ASSERT_TRUE(fader->IsPrimed());

    CCodeRecorder recorder;
    recorder.Observe(fader);
    fader->ExpectDigest();
    Answer(TCmdCommand::ccDigest, CValue(engine.GetDigest()));
    // Once primed, a matching digest sends nothing and completes at once with 0.
    EXPECT_TRUE(bench.Sent().empty());
    EXPECT_EQ((std::vector<int>{0}), recorder.Take()) << "a digest check that finds nothing is complete too";
    // A digest unlike the mirror's fetches everything again.
    Answer(TCmdCommand::ccDigest, CValue(CDigest()));
    EXPECT_EQ(kRequestAll, Bench::Commands(bench.Sent()));
    recorder.UnobserveAll();
}
