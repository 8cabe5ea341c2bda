/*
 * Tests the mirror of groups and group-assigned playbacks, using a show file written per fixture
 * by patching the idle show with four groups and a few fader and button playbacks. The checks
 * cover the start-up refresh and its notifications; colour and target following assignment,
 * selection, clearing, undo and deletion; the master and blackout controls; bank stepping; a table
 * of undo and redo round trips; a seeded soak; and message costs for a drag and at rest. Each test
 * builds its own CMirrorBench from CPlaybackShow's file, starts it, acts on the proxy root,
 * settles, and compares root and engine through CMirrorCheck.
 */
#include "support/CueMirrorSupport.h"
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"
#include "support/MirrorSoak.h"
#include "support/ProxyTestSupport.h"
#include "support/TempFolder.h"

#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Four groups, the last with no members. Tests look them up by label in other cases ("spots",
// "pars").
const char* const kGroups = R"(<groups>
        <group label="Dimmers"><member>Dimmer01</member><member>Dimmer02</member><member>Dimmer03</member></group>
        <group label="Pars"><member>Par01</member><member>Par02</member></group>
        <group label="Spots"><member>Spot01</member><member>Spot02</member></group>
        <group label="Empty" />
    </groups>)";
// Fader and button sections: the engine takes the playbacks in file order.
std::string PlaybackSection(const std::map<int, std::string>& faders,
                            const std::map<int, std::string>& buttons)
{
    std::string text = "<playbacks>";
    for (const auto* section : {&faders, &buttons})
    {
        // The tag is chosen by comparing the loop pointer with the faders map's address.
        text += section == &faders ? "<faders>" : "<buttons>";
        const int last = section->empty() ? -1 : section->rbegin()->first;
        for (int i = 0; i <= last; ++i)
        {
            const auto found = section->find(i);
            text += found != section->end() ? found->second : "<playback></playback>";
        }
        text += section == &faders ? "</faders>" : "</buttons>";
    }
    return text + "</playbacks>";
}

std::string Playbacks()
{
    // Fader 3 names "Nothing" with no group function, so it has no target. Fader 4 is absent and
    // keeps the engine defaults. The start-up test checks fader 0's level 0.5, fader 3's speed
    // 0.25 and button 2's bundle 4.
    return PlaybackSection(
        {{0, R"(<playback function="Group" level="0.500000" bundle="1">Dimmers</playback>)"},
         {3, R"(<playback speed="0.250000" fader_start="true">Nothing</playback>)"},
         {13, R"(<playback function="Group">Pars</playback>)"}},
        {{2,
          R"(<playback function="Group" fader_start="true" background="true" bundle="4">Spots</playback>)"}});
}

// The 48-fixture show with groups and playbacks of these tests.
class CPlaybackShow
{
public:
    CPlaybackShow()
    {
        // The show is read from the source tree's tools folder. Each placeholder is replaced once,
        // and the result is written into this object's temporary folder.
        std::ifstream in((boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml").string());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Replace(text, "<groups />", kGroups);
        Replace(text, "<playbacks />", Playbacks());
        std::ofstream(Path().string()) << text;
    }
    // The file lives in m_folder, so it stays on disk only as long as this object does.
    boost::filesystem::path Path() const { return m_folder.Path() / "playback-show.xml"; }

private:
    static void Replace(std::string& text, const std::string& what, const std::string& with)
    {
        const size_t at = text.find(what);
        // A failed assertion returns only from Replace, marking the test failed.
        ASSERT_NE(std::string::npos, at) << what;
        text.replace(at, what.size(), with);
    }
    CTempFolder m_folder;
};

class PlaybackMirror : public ::testing::Test
{
protected:
    // The show member is built before the body runs, so its file already exists when a test passes
    // its path to a bench.
    PlaybackMirror() { AddMirrorAdapters(check); }

    CPrxGroupManager* Groups(CMirrorBench& bench) { return bench.root.GetGroupManager(); }
    CPrxPlayback* Fader(CMirrorBench& bench, uint32_t index)
    {
        return bench.root.GetPlaybackManager()->GetPlayback(0, index);
    }
    CPrxPlayback* Button(CMirrorBench& bench, uint32_t index)
    {
        return bench.root.GetPlaybackManager()->GetPlayback(1, index);
    }

    CPlaybackShow show;
    CMirrorCheck check;
};

// Messages of the mirror's own protocol: the DMX-driven channel and
// attribute notices (universes, fixtures and cells, interfaces) counted
// apart, and those that run on a clock whatever the operator does: the beat
// synthesiser's and the personality library's resync questions.
uint64_t ProtocolMessages(const SMirrorCounters& spent)
{
    uint64_t total = spent.Total();
    for (TCmdClass classId :
         {TCmdClass::Universe, TCmdClass::UniverseManager, TCmdClass::Fixture, TCmdClass::FixtureSub,
          TCmdClass::Device, TCmdClass::BeatSynthesiser, TCmdClass::PersManager, TCmdClass::PersManufacturer})
    {
        total -= spent.in.Macros(classId) + spent.out.Macros(classId);
    }
    return total;
}

uint64_t PlaybackMessages(const SMirrorCounters& spent)
{
    uint64_t total = 0;
    for (TCmdClass classId : {TCmdClass::PlaybackManager, TCmdClass::PlaybackFader, TCmdClass::PlaybackButton,
                              TCmdClass::PlaybackGlobal})
    {
        total += spent.in.Macros(classId) + spent.out.Macros(classId);
    }
    return total;
}
} // namespace

// After the start-up refresh every playback mirrors its engine playback,
// live fields included, and has told its views once that it is whole.
TEST_F(PlaybackMirror, AfterRequestAllEveryPlaybackIsEqualAndNotified0Once)
{
    CMirrorBench bench(show.Path());
    CPrxPlaybackManager* manager = bench.root.GetPlaybackManager();
    std::map<const CSubject*, int> zeros;
    CCodeRecorder recorder;
    // Counts update code 0 per subject. Other codes are ignored.
    recorder.onUpdate = [&zeros](CSubject* subject, int code)
    {
        if (code == 0)
        {
            ++zeros[subject];
        }
    };
    // The manager and every playback of kinds 0 to 2 are observed before Start, so the notices
    // sent during the refresh are caught.
    recorder.Observe(manager);
    for (int kind = 0; kind < 3; ++kind)
    {
        for (uint32_t i = 0; i < manager->GetCountPlayback(kind); ++i)
        {
            recorder.Observe(manager->GetPlayback(kind, i));
        }
    }
    ASSERT_TRUE(bench.Start());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_EQ(132u, zeros.size());
    for (const auto& entry : zeros)
    {
        EXPECT_EQ(1, entry.second);
    }
    EXPECT_EQ(0.5f, Fader(bench, 0)->GetLevelPri());
    EXPECT_EQ(0.25f, Fader(bench, 3)->GetLevelSec());
    // Fader 4 has no element in the file, yet its level is still fetched and matches.
    EXPECT_EQ(0.5f, Fader(bench, 4)->GetLevelSec()) << "a default outside the digest is fetched too";
    EXPECT_TRUE(Fader(bench, 0)->HasTarget());
    EXPECT_FALSE(Fader(bench, 3)->HasTarget());
    EXPECT_EQ(4u, Button(bench, 2)->GetBundle());

    // Again: digests match now, and the playbacks cost a digest each.
    const SMirrorCounters before = bench.counters;
    // A second Start finds the digests equal, so the fader class may send at most 64 requests.
    ASSERT_TRUE(bench.Start());
    EXPECT_LE(bench.Since(before).out.Macros(TCmdClass::PlaybackFader), 64u);
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    // Detaches the recorder from every observed subject before the test ends.
    recorder.UnobserveAll();
}

// The colour and the has-target flag of a group playback follow its
// assignment, its group's selection, its clearing and the group's deletion.
TEST_F(PlaybackMirror, ColourAndTargetFollowAssignmentSelectionClearAndDeletion)
{
    CMirrorBench bench(show.Path());
    ASSERT_TRUE(bench.Start());
    // Fader 7 is empty in the show file.
    CPrxPlayback* fader = Fader(bench, 7);
    CPrxGroup* spots = Groups(bench)->FindGroup("spots");
    ASSERT_NE(nullptr, spots);

    fader->AssignGroup(spots);
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(fader->HasTarget());
    // An unselected group shows dark blue, and the same group selected shows full blue.
    EXPECT_EQ(CRgba(0, 0, 128, 255), fader->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    spots->ToggleSelection();
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(spots->GetSelection());
    EXPECT_EQ(CRgba(0, 0, 255, 255), fader->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    fader->ClearTarget();
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(fader->HasTarget());
    EXPECT_EQ(CRgba(128, 128, 128, 255), fader->GetColour());
    // Undoing the clear restores both the target and the selected-group colour.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(fader->HasTarget());
    EXPECT_EQ(CRgba(0, 0, 255, 255), fader->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // The group goes: the engine unassigns the playback, the mirror forgets
    // the group proxy it held.
    Groups(bench)->RemoveGroups({spots});
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(fader->HasTarget());
    EXPECT_EQ(3u, fader->GetFunction());
    EXPECT_EQ(CRgba(128, 128, 128, 255), fader->GetColour());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    // Its undo brings the group back and assigns the playbacks again.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(fader->HasTarget());
    EXPECT_EQ("Spots", fader->GetLabel());
    // Button 2 held Spots in the show file, so the undo also reassigns it.
    EXPECT_TRUE(Button(bench, 2)->HasTarget());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));

    // A group made under the label a playback waits for is found.
    fader->SetFunction(1);
    ASSERT_TRUE(bench.Settle());
    fader->SetLabel("Later");
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(fader->HasTarget());
    Groups(bench)->AddGroup("later");
    ASSERT_TRUE(bench.Settle());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_TRUE(fader->HasTarget());

    // The engine deletes a group behind the history's back.
    bench.engine.GetGroupManager()->RemoveGroupByLabel("Dimmers");
    ASSERT_TRUE(bench.Settle());
    EXPECT_FALSE(Fader(bench, 0)->HasTarget());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(PlaybackMirror, MasterAndBlackoutGoThroughTheGroupManager)
{
    CMirrorBench bench(show.Path());
    ASSERT_TRUE(bench.Start());
    CPrxGroupManager* groups = Groups(bench);
    groups->SetIntensity(0.3f);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(0.3f, bench.engine.GetGroupManager()->GetMasterLevel());
    EXPECT_EQ(0.3f, groups->GetIntensity());
    // An intensity above 1 is stored as 1.0, as the next check shows.
    groups->SetIntensity(7.0f);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(1.0f, groups->GetIntensity());

    // One press and release toggles blackout once.
    for (bool expected : {true, false})
    {
        groups->SetShutterButton(true);
        ASSERT_TRUE(bench.Settle());
        groups->SetShutterButton(false);
        ASSERT_TRUE(bench.Settle());
        EXPECT_EQ(expected, bench.engine.GetGroupManager()->GetBlackout());
        EXPECT_EQ(expected, groups->GetShutter());
    }
    // Neither master level nor blackout adds a step to the history.
    EXPECT_FALSE(bench.root.CanUndo());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(PlaybackMirror, BanksFollowTheEngineUpAndDown)
{
    CMirrorBench bench(show.Path());
    ASSERT_TRUE(bench.Start());
    CPrxPlaybackManager* manager = bench.root.GetPlaybackManager();
    // Nine steps up wrap through 8 banks: step 8 reads bank 0 and step 9 reads bank 1.
    for (int step = 1; step <= 9; ++step)
    {
        manager->BankUp(0);
        ASSERT_TRUE(bench.Settle());
        EXPECT_EQ(step % 8, manager->GetBank(0));
        EXPECT_EQ(manager->GetBank(0), bench.engine.GetPlaybackManager()->GetBank(0));
    }
    // Button banks start at 0, so one step down wraps to 7.
    manager->BankDown(1);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(7, manager->GetBank(1));
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// ---------------------------------------------------------------------------
// Round trips: each operation, its undo and its redo give back the show.

namespace
{
CPrxGroup* GroupAt(CMirrorBench& bench, uint32_t index)
{
    return bench.root.GetGroupManager()->GetGroup(index);
}
CPrxPlayback* PlaybackAt(CMirrorBench& bench, int kind, uint32_t index)
{
    return bench.root.GetPlaybackManager()->GetPlayback(kind, index);
}

// Each row is a name, the operation, and an optional setup. Each runs on a fresh show and bench,
// since the suite instantiates one test per row.
const SMirrorRoundTripCase kRoundTrips[] = {
    {"remove groups 2 and 0",
     [](CMirrorBench& b) {
         // The groups are passed out of index order.
         b.root.GetGroupManager()->RemoveGroups({GroupAt(b, 2), GroupAt(b, 0)});
     },
     {}},
    {"remove group 0", [](CMirrorBench& b) { b.root.GetGroupManager()->RemoveGroups({GroupAt(b, 0)}); }, {}},
    {"clear groups", [](CMirrorBench& b) { b.root.GetGroupManager()->ClearGroups(); }, {}},
    {"add a group", [](CMirrorBench& b) { b.root.GetGroupManager()->AddGroup("pars"); }, {}},
    {"move group 3 up by 2",
     [](CMirrorBench& b) { b.root.GetGroupManager()->MoveGroup(GroupAt(b, 3), -2); },
     {}},
    {"move group 1 past the end",
     [](CMirrorBench& b) { b.root.GetGroupManager()->MoveGroup(GroupAt(b, 1), 9); },
     {}},
    {"rename a group held by a fader", [](CMirrorBench& b) { GroupAt(b, 1)->SetLabel("Washes"); }, {}},
    {"add members, one of them already there",
     [](CMirrorBench& b) {
         // "DIMMER01" differs only in case from an existing member, and "Par04" is new.
         GroupAt(b, 0)->AddMembers({"DIMMER01", "Par04"});
     },
     {}},
    {"remove members 2 and 0",
     [](CMirrorBench& b) {
         GroupAt(b, 0)->RemoveMembers({GroupAt(b, 0)->GetMember(2), GroupAt(b, 0)->GetMember(0)});
     },
     // With the group's fader down: the engine hands a member put back the
     // group's level only at the fader's next move, as any added member.
     [](CMirrorBench& b) { PlaybackAt(b, 0, 0)->SetLevelPri(0.0f); }},
    {"move a member", [](CMirrorBench& b) { GroupAt(b, 0)->MoveMember(GroupAt(b, 0)->GetMember(0), 2); }, {}},
    {"clear members", [](CMirrorBench& b) { GroupAt(b, 2)->ClearMembers(); }, {}},
    {"swap faders",
     [](CMirrorBench& b)
     { b.root.GetPlaybackManager()->SwapPlaybacks(false, PlaybackAt(b, 0, 0), PlaybackAt(b, 0, 5)); },
     {}},
    {"clear playbacks",
     [](CMirrorBench& b) {
         b.root.GetPlaybackManager()->ClearPlaybacks({PlaybackAt(b, 0, 0), PlaybackAt(b, 1, 2)});
     },
     {}},
    {"clear every button", [](CMirrorBench& b) { b.root.GetPlaybackManager()->ClearAll(true); }, {}},
    {"bank safe",
     [](CMirrorBench& b) { b.root.GetPlaybackManager()->MakeBankSafe(PlaybackAt(b, 0, 13)); },
     {}},
    {"clear a target", [](CMirrorBench& b) { PlaybackAt(b, 1, 2)->ClearTarget(); }, {}},
    {"bundle", [](CMirrorBench& b) { PlaybackAt(b, 0, 1)->SetBundle(3); }, {}},
    {"fader start", [](CMirrorBench& b) { PlaybackAt(b, 0, 3)->SetFaderStart(false); }, {}},
    {"background", [](CMirrorBench& b) { PlaybackAt(b, 0, 1)->SetBackground(true); }, {}},
    {"function", [](CMirrorBench& b) { PlaybackAt(b, 0, 0)->SetFunction(0); }, {}},
    {"label", [](CMirrorBench& b) { PlaybackAt(b, 0, 13)->SetLabel("spots"); }, {}},
    {"assign a group", [](CMirrorBench& b) { PlaybackAt(b, 1, 9)->AssignGroup(GroupAt(b, 3)); }, {}},
};

class PlaybackRoundTrip : public ::testing::TestWithParam<SMirrorRoundTripCase>
{
protected:
    PlaybackRoundTrip() { AddMirrorAdapters(check); }
    CPlaybackShow show;
    CMirrorCheck check;
};
} // namespace

TEST_P(PlaybackRoundTrip, UndoAndRedoGiveBackTheShow)
{
    // A fresh fixture, show and bench per parameter, unlike the cue-list round trips, which share
    // one bench.
    CMirrorBench bench(show.Path());
    ASSERT_TRUE(bench.Start());
    EXPECT_TRUE(CMirrorRoundTrip(check).Run(bench, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Operations, PlaybackRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<SMirrorRoundTripCase>& info)
                         {
                             std::string name;
                             for (char c : info.param.name)
                             {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "remove groups 2 and 0" becomes "remove_groups_2_and_0". The
                                 // cast to unsigned char keeps isalnum defined for every char
                                 // value.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// ---------------------------------------------------------------------------
// Soak and costs

TEST_F(PlaybackMirror, SoakOfGroupAndPlaybackStepsKeepsTheMirrorEqual)
{
    CMirrorBench bench(show.Path());
    // Lists for the playbacks to drive, beside the groups of the show.
    BuildCueList(bench.engine, "Song", 4, 2);
    BuildCueList(bench.engine, "Chorus", 3, 3);
    BuildStackList(bench.engine, "Set", {{"Song"}, {"Chorus", "Song"}});
    ASSERT_TRUE(bench.Start());
    CMirrorSoak soak;
    AddMirrorSoakSteps(soak);
    // 150 steps from a fixed seed, with root and engine compared through the checker.
    EXPECT_TRUE(soak.Run(bench, check, 150, CMirrorSoak::Seed(3701)));
}

// A fader drag on a group playback: the set, the playback's notice, its
// request and its answer; the group's own level notice comes beside them
// and asks for nothing.
TEST_F(PlaybackMirror, AFaderDragCostsFourMessagesOfPlaybackProtocolPerStep)
{
    CMirrorBench bench(show.Path());
    ASSERT_TRUE(bench.Start());
    CPrxPlayback* fader = Fader(bench, 0);
    // The first move marks the show modified: not part of a drag.
    fader->SetLevelPri(0.51f);
    ASSERT_TRUE(bench.Settle());
    const SMirrorCounters before = bench.counters;
    const int steps = 20;
    for (int step = 0; step < steps; ++step)
    {
        // Levels run 0, 0.02, up to 0.38 at step 19, which the final level check expects.
        fader->SetLevelPri(0.02f * static_cast<float>(step));
        ASSERT_TRUE(bench.Settle());
    }
    const SMirrorCounters spent = bench.Since(before);
    const double playback = static_cast<double>(PlaybackMessages(spent)) / steps;
    // The DMX-driven and clock-driven classes are excluded here, so only traffic caused by the
    // drag is bounded.
    const double all = static_cast<double>(ProtocolMessages(spent)) / steps;
    std::printf("fader drag on a group playback: %.2f playback messages, %.2f in all per level change\n",
                playback, all);
    EXPECT_LE(playback, 4.0) << spent.Describe();
    EXPECT_LE(all, 5.0) << spent.Describe();
    EXPECT_EQ(0.38f, fader->GetLevelPri());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// At rest, with groups, assigned playbacks and the 48 fixtures mirrored.
TEST_F(PlaybackMirror, AtRestTheWholeMirrorStaysQuiet)
{
    CMirrorBench bench(show.Path());
    ASSERT_TRUE(bench.Start());
    const SMirrorCounters before = bench.counters;
    // Ten idle seconds. Outgoing traffic is counted before the difference is taken, so queued
    // requests are included.
    bench.Seconds(10.0f);
    bench.CountOutgoing();
    const SMirrorCounters spent = bench.Since(before);
    // Inbound traffic is measured in messages and outbound in request batches, each per second.
    const double in = static_cast<double>(spent.in.macros) / 10.0;
    const double batches = static_cast<double>(spent.out.batches) / 10.0;
    std::printf("at rest with groups and playbacks: %.1f messages/s in, %.1f request batches/s out\n", in,
                batches);
    EXPECT_LE(in, 100.0) << spent.Describe();
    EXPECT_LE(batches, 20.0) << spent.Describe();
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}
