/*
 * Checks how the programmer writes its values into cues and reads cues back into itself, through
 * direct calls and through engine messages. Each test builds a fresh CRecordingBench, makes a cue
 * list with MakeList (targets, then one inner list of dimmer levels per cue), sets programmer
 * values and then records, applies a record method or loads a cue. Results are read back through
 * CueValue, the list's target and stream counts, the log and the success beeps. Record methods are
 * tried both directly and as the answer to the record method question the engine asks, and each
 * path must end record mode.
 */
#include "engine/playback/Programmer.h"

#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "support/RecordingTestSupport.h"
#include "util/Coordinate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(ProgrammerRecording, ReplaceKeepsOtherFixturesAndMergeKeepsOtherKinds)
{
    // Each case records once with merge off and once with merge on; spotKeepsPosition is the
    // expected fate of the spot's position, which only merge keeps.
    const struct
    {
        bool merge;
        bool spotKeepsPosition;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.merge);
        CRecordingBench bench;
        CCueList* list =
            bench.MakeList("Looks", {bench.a, bench.spot, bench.c}, {{0.1f, 0.2f, 0.3f}, {0.4f}});
        CCue* cue = list->GetCue(0);
        // Position is set in the cue but never in the programmer, so it shows whether recording
        // clears kinds the programmer does not hold.
        const CValue position(CCoordinate(0.25f, -0.5f));
        cue->GetStream(1)->GetChange(utPosition, true)->SetArgument(position);

        bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.9f));
        bench.programmer->SetSubValue(bench.spot, utDimmer, CValue(0.8f));
        // Fixture b is not a target of the list, so this value must make the list grow by one
        // target.
        bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.7f));
        bench.programmer->RecordIntoCue(cue, c.merge);

        EXPECT_EQ(CValue(0.9f), CRecordingBench::CueValue(cue, bench.a, utDimmer));
        EXPECT_EQ(CValue(0.8f), CRecordingBench::CueValue(cue, bench.spot, utDimmer));
        // With replace the spot's stream is rewritten from the programmer alone, so its position
        // reads back as the empty CValue(); with merge it stays.
        EXPECT_EQ(c.spotKeepsPosition ? position : CValue(),
                  CRecordingBench::CueValue(cue, bench.spot, utPosition));
        // Outside the programmer: untouched.
        EXPECT_EQ(CValue(0.3f), CRecordingBench::CueValue(cue, bench.c, utDimmer));
        // A fixture the list did not know becomes its last target, by name,
        // and every other cue gets an empty stream for it.
        ASSERT_EQ(4u, list->GetCountTarget());
        // Index 3 follows the three targets given to MakeList, so b is appended after them.
        EXPECT_EQ(bench.b->GetName(), list->GetTarget(3)->GetLabel());
        EXPECT_EQ(CValue(0.7f), CRecordingBench::CueValue(cue, bench.b, utDimmer));
        // Cue 1 was not recorded into, yet it gains a fourth, empty stream so that every cue keeps
        // one stream per target.
        ASSERT_EQ(4u, list->GetCue(1)->GetCountStream());
        EXPECT_EQ(0u, list->GetCue(1)->GetStream(3)->GetCountChange());
        EXPECT_EQ(CValue(0.4f), CRecordingBench::CueValue(list->GetCue(1), bench.a, utDimmer));
        // Recording is no operator gesture of its own: no sound, modes kept.
        EXPECT_EQ(0, bench.Sounds(TCmdCommand::ccBeepSuccess));
    }
}

// A programmer stream without a fixture adds no target and is passed over, and a null cue is
// ignored without touching the list.
TEST(ProgrammerRecording, RecordingSkipsStreamsWithoutAFixtureAndANullCue)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}});
    // Adds a programmer stream that has no fixture, ahead of the real one for a.
    bench.programmer->AddStream(nullptr);
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
    bench.programmer->RecordIntoCue(list->GetCue(0), false);
    EXPECT_EQ(1u, list->GetCountTarget());
    EXPECT_EQ(CValue(0.6f), CRecordingBench::CueValue(list->GetCue(0), bench.a, utDimmer));

    bench.programmer->RecordIntoCue(nullptr, false);
    // The count stays 1, so the null cue neither recorded nor added targets.
    EXPECT_EQ(1u, list->GetCountTarget());
}

TEST(ProgrammerRecording, ACueWithFewerStreamsThanTargetsRecordsWhatItHas)
{
    CRecordingBench bench;
    // The list has targets a and b but no cues, so the cue below is built by hand.
    CCueList* list = bench.MakeList("Looks", {bench.a, bench.b}, {});
    // A cue of the list that was never given the list's streams.
    CCue stray(list, 1);
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
    bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.5f));
    bench.programmer->SetSubValue(bench.c, utDimmer, CValue(0.4f));
    // b is a known target and c a new one, but the stray cue has no stream for either; each is
    // skipped with one log line and a's value still lands in stream 0.
    bench.programmer->RecordIntoCue(&stray, false);

    EXPECT_EQ(CValue(0.6f), stray.GetStream(0)->FindChange(utDimmer)->GetArgument());
    EXPECT_EQ(1u, stray.GetCountStream());
    EXPECT_EQ(1, bench.LogLines("has no stream for \"" + bench.b->GetName() + "\""));
    EXPECT_EQ(1, bench.LogLines("has no stream for \"" + bench.c->GetName() + "\""));
}

// Each case applies one record method to a list of two cues at dimmer 0.1 and 0.2 while the
// programmer holds 0.9, then reads the dimmer of every cue in order.
TEST(ProgrammerRecording, RecordMethods)
{
    const struct
    {
        uint32_t method;
        int32_t cue;
        // The dimmer level of each cue afterwards (-1: none).
        std::vector<float> levels;
        // Success beeps expected: one when a cue was written, none for cancel or an unknown
        // method.
        int sounds;
    } cases[] = {
        {rmAppend, 0, {0.1f, 0.2f, 0.9f}, 1},
        {rmInsert, 0, {0.1f, 0.9f, 0.2f}, 1},
        {rmInsert, 1, {0.1f, 0.2f, 0.9f}, 1},
        {rmReplace, 1, {0.1f, 0.9f}, 1},
        {rmMerge, 0, {0.9f, 0.2f}, 1},
        // A cue that is not there: appended.
        {rmReplace, 7, {0.1f, 0.2f, 0.9f}, 1},
        {rmInsert, -1, {0.1f, 0.2f, 0.9f}, 1},
        {rmCancel, 0, {0.1f, 0.2f}, 0},
        // Methods the dialog does not offer record nothing.
        {5, 0, {0.1f, 0.2f}, 0},
        {0xFFFFFFFFu, 7, {0.1f, 0.2f}, 0},
    };
    // For example rmInsert at 0 puts the new cue after cue 0, giving 0.1, 0.9, 0.2, while rmInsert
    // at -1 and rmReplace at 7 point at no cue and append, giving 0.1, 0.2, 0.9.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.method) + " at " + std::to_string(c.cue));
        CRecordingBench bench;
        CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}, {0.2f}});
        bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.9f));
        bench.programmer->SetRecordMode(true);
        // Drains the messages sent so far, so the beep count below only covers the record method.
        bench.Outgoing();

        bench.programmer->ApplyRecordMethod(list, c.cue, c.method);

        std::vector<float> levels;
        for (uint32_t i = 0; i < list->GetCountCue(); ++i)
        {
            levels.push_back(
                CRecordingBench::CueValue(list->GetCue(static_cast<int>(i)), bench.a, utDimmer).GetFloat());
        }
        EXPECT_EQ(c.levels, levels);
        // Every case, cancel and unknown methods included, must leave record mode.
        EXPECT_FALSE(bench.programmer->IsRecordMode());
        EXPECT_EQ(c.sounds, bench.Sounds(TCmdCommand::ccBeepSuccess));
    }
}

// A null list ends record mode, makes no new list and gives no beep, even for rmAppend.
TEST(ProgrammerRecording, RecordMethodWithoutAListOnlyEndsTheRecordMode)
{
    CRecordingBench bench;
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.9f));
    bench.programmer->SetRecordMode(true);
    bench.Outgoing();
    bench.programmer->ApplyRecordMethod(nullptr, 0, rmAppend);
    EXPECT_FALSE(bench.programmer->IsRecordMode());
    EXPECT_EQ(0u, bench.cueLists->GetCountCueList());
    EXPECT_EQ(0, bench.Sounds(TCmdCommand::ccBeepSuccess));
}

// Loading a cue drops what the programmer held before, here b and a at 0.9, and rebuilds one
// stream per target in target order with the cue's values.
TEST(ProgrammerRecording, LoadingACueReplacesTheProgrammerContents)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a, bench.spot}, {{0.2f, 0.5f}, {}});
    const CValue position(CCoordinate(0.25f, -0.5f));
    list->GetCue(0)->GetStream(1)->GetChange(utPosition, true)->SetArgument(position);
    bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.9f));
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.9f));

    bench.programmer->LoadCue(list->GetCue(0));

    ASSERT_EQ(2u, bench.programmer->GetCountStream());
    EXPECT_EQ(bench.a, bench.programmer->GetStream(0)->GetFixtureSub());
    EXPECT_EQ(bench.spot, bench.programmer->GetStream(1)->GetFixtureSub());
    EXPECT_EQ(CValue(0.2f), bench.Value(bench.a, utDimmer));
    EXPECT_EQ(CValue(0.5f), bench.Value(bench.spot, utDimmer));
    EXPECT_EQ(position, bench.Value(bench.spot, utPosition));
    // b is no target of the list, so its stream is gone rather than kept beside the loaded ones.
    EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(bench.b));

    // The loaded values are the programmer's: they reach the fixture.
    bench.Ticks(1);
    // The loaded dimmer 0.2 of a full 255 gives level 51 after one tick.
    EXPECT_EQ(51, bench.Level(1));
}

// Cue 1 was given no values, yet loading it still removes c and makes one empty stream for each of
// the two targets.
TEST(ProgrammerRecording, LoadingAnEmptyCueStillClearsAndMakesStreamsOfItsTargets)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a, bench.b}, {{0.25f}, {}});
    bench.programmer->SetSubValue(bench.c, utDimmer, CValue(0.9f));
    bench.programmer->LoadCue(list->GetCue(1));
    ASSERT_EQ(2u, bench.programmer->GetCountStream());
    EXPECT_EQ(0u, bench.programmer->GetStream(0)->GetCountChange());
    EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(bench.c));
    // The programmer counts as holding values here, though its two streams have no changes.
    EXPECT_TRUE(bench.programmer->HoldsValues());

    // No cue: nothing at all happens.
    bench.programmer->LoadCue(nullptr);
    // Loading a null cue keeps the two streams from the load before.
    EXPECT_EQ(2u, bench.programmer->GetCountStream());
}

TEST(ProgrammerRecording, LoadingSkipsTargetsWithoutAPatchedFixture)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.25f}});
    // Adds a second target by name that no patched fixture matches, and gives it a dimmer of 1.0
    // in cue 0.
    list->AddTarget("Nowhere", true);
    list->GetCue(0)->GetStream(1)->GetChange(utDimmer, true)->SetArgument(CValue(1.0f));
    ASSERT_EQ(nullptr, list->GetTarget(1)->GetFixtureSub());

    bench.programmer->LoadCue(list->GetCue(0));
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    EXPECT_EQ(bench.a, bench.programmer->GetStream(0)->GetFixtureSub());

    // Recording it back leaves the unpatched target's values alone.
    bench.programmer->RecordIntoCue(list->GetCue(0), false);
    // Recording into cue 0 only rewrites streams of targets the programmer loaded, so the
    // unpatched target's 1.0 survives.
    EXPECT_EQ(CValue(1.0f), list->GetCue(0)->GetStream(1)->FindChange(utDimmer)->GetArgument());
}

// Store records the programmer into the cue at [list, cue] and Call loads that cue, as
// RecordIntoCue and LoadCue do.
TEST(ProgrammerRecording, StoreAndCallMessagesRecordAndLoad)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.25f}, {0.5f}});
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.75f));
    bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.75f));

    // Stores into list 0, cue 1; b is not yet a target, so storing adds it.
    bench.SendEngine(TCmdCommand::Store, 0, 1);
    EXPECT_EQ(CValue(0.75f), CRecordingBench::CueValue(list->GetCue(1), bench.a, utDimmer));
    EXPECT_EQ(CValue(0.75f), CRecordingBench::CueValue(list->GetCue(1), bench.b, utDimmer));

    bench.SendEngine(TCmdCommand::Call, 0, 0);
    // Two streams, because the store before made b the list's second target.
    ASSERT_EQ(2u, bench.programmer->GetCountStream());
    EXPECT_EQ(CValue(0.25f), bench.Value(bench.a, utDimmer));
    // The new target's stream in the first cue is empty.
    EXPECT_EQ(0u, bench.programmer->FindStreamBySub(bench.b)->GetCountChange());
}

// Each case points Store or Call at a cue or list that is not there: cue 2 of a list of two cues,
// index -1, or list 1 when only list 0 exists.
TEST(ProgrammerRecording, StoreAndCallWithBadPathsChangeNothing)
{
    const struct
    {
        TCmdCommand command;
        int32_t list;
        int32_t cue;
    } cases[] = {
        {TCmdCommand::Store, 0, 2},  {TCmdCommand::Store, 0, -1}, {TCmdCommand::Store, 1, 0},
        {TCmdCommand::Store, -1, 0}, {TCmdCommand::Call, 0, 2},   {TCmdCommand::Call, 0, -1},
        {TCmdCommand::Call, 1, 0},   {TCmdCommand::Call, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.command)) + " [" + std::to_string(c.list) + ", " +
                     std::to_string(c.cue) + "]");
        CRecordingBench bench;
        CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.25f}, {0.5f}});
        bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.75f));
        // The digest covers the list's whole contents, so comparing it afterwards shows that no
        // cue was written.
        const CDigest before = list->GetDigest();

        bench.SendEngine(c.command, c.list, c.cue);

        EXPECT_EQ(1u, list->GetCountTarget());
        EXPECT_EQ(2u, list->GetCountCue());
        EXPECT_EQ(before, list->GetDigest());
        ASSERT_EQ(1u, bench.programmer->GetCountStream());
        // The programmer still holds b at 0.75 with its single stream, so no Call replaced its
        // contents.
        EXPECT_EQ(CValue(0.75f), bench.Value(bench.b, utDimmer));
    }
}

// The engine asks which record method to use for a list and cue, and the answer message applies
// it; cancel and any unknown method record nothing.
TEST(ProgrammerRecording, TheAnswerToTheRecordMethodQuestionApplies)
{
    const struct
    {
        uint32_t method;
        std::vector<float> levels;
    } cases[] = {
        {rmInsert, {0.1f, 0.2f, 0.9f, 0.3f}},
        {rmReplace, {0.1f, 0.2f, 0.9f}},
        {rmCancel, {0.1f, 0.2f, 0.3f}},
        // Out of range from the interface: like cancel.
        {17, {0.1f, 0.2f, 0.3f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.method);
        CRecordingBench bench;
        CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}, {0.2f}, {0.3f}});
        bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.9f));
        bench.programmer->SetRecordMode(true);
        // Insert is asked at cue 1 so the new cue lands before the old third cue (0.1, 0.2, 0.9,
        // 0.3); the others are asked at cue 2, which replace overwrites.
        bench.engine.AskRecordMethod(list, 2 - (c.method == rmInsert ? 1 : 0));

        // The answer message carries no path, only the method as its value.
        bench.SendEngine(kRecordMethodAnswer, -1, -1, CValue(c.method));

        std::vector<float> levels;
        for (uint32_t i = 0; i < list->GetCountCue(); ++i)
        {
            levels.push_back(
                CRecordingBench::CueValue(list->GetCue(static_cast<int>(i)), bench.a, utDimmer).GetFloat());
        }
        EXPECT_EQ(c.levels, levels);
        EXPECT_FALSE(bench.programmer->IsRecordMode());
        // Once answered, whatever the method, the engine holds no list waiting for a store.
        EXPECT_EQ(nullptr, bench.engine.GetPendingStoreList());
    }
}
