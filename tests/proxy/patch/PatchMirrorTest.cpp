/*
 * Tests that the proxy's patch, selection and programmer mirrors follow a real engine.
 * CMirrorBench runs the engine and the proxy root together, and CMirrorCheck, with the mirror
 * adapters added by the fixture, compares both sides. Step settles the bench and then checks it,
 * reporting either failure under the step's name. Tests run a table of patch changes, undo round
 * trips with CMirrorRoundTrip, the order of the selection when a group is selected, message
 * budgets for large changes, the release of deleted fixtures held by selections and observed sets,
 * and the observed-set fillers.
 */
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"
#include "support/ProxyTestSupport.h"

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/ProgrammerStream.h"
#include "engine/playback/SelectionFixture.h"
#include "proxy/core/Selection.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/system/PrxFileManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The idle show comes from the source tree; benches either start from it or copy it before
// loading.
boost::filesystem::path IdleShow()
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml";
}

class PatchMirror : public ::testing::Test
{
protected:
    PatchMirror() { AddMirrorAdapters(check); }

    // Settles and checks, naming the step on failure.
    ::testing::AssertionResult Step(CMirrorBench& bench, const std::string& what)
    {
        // Settling comes first so the check compares a quiet state. A settle failure is reported
        // under its own message instead of being reported as a mismatch.
        if (auto settled = bench.Settle(); !settled)
        {
            return ::testing::AssertionFailure() << what << ": " << settled.message();
        }
        if (auto checked = check.Check(bench.root, bench.engine); !checked)
        {
            return ::testing::AssertionFailure() << what << ": " << checked.message();
        }
        return ::testing::AssertionSuccess();
    }
    static CPrxFixtureManager* Patch(CMirrorBench& bench) { return bench.root.GetFixtureManager(); }
    // Unresolved entries appear as an empty name on the engine side and as "(unresolved)" on the
    // proxy side. An unresolved entry on either side therefore makes the two lists differ.
    static std::vector<std::string> EngineEntries(CMirrorBench& bench)
    {
        std::vector<std::string> names;
        for (CFixtureSub* sub : bench.engine.GetSelectionFixture()->GetFixtureSubs())
        {
            names.push_back(sub ? sub->GetName() : std::string());
        }
        return names;
    }
    static std::vector<std::string> MirroredEntries(CMirrorBench& bench)
    {
        std::vector<std::string> names;
        for (CPrxFixtureSub* sub : bench.root.GetSelectionFixture()->GetFixtureSubs())
        {
            names.push_back(sub ? sub->GetLabel() : std::string("(unresolved)"));
        }
        return names;
    }
    // Sends a bare macro with no value or indices, as the Clear row needs.
    static void SendRaw(CMirrorBench& bench, TCmdClass classId, TCmdCommand command)
    {
        CMacroList list;
        list.Add(CMacro(classId, command));
        bench.root.Send(list);
    }

    CMirrorCheck check;
};
} // namespace

// Each row applies one change and gives the fixture count expected once the mirror settles. The
// rows run in order on one bench, so the counts build on each other: 5, then 7, and three removals
// leave 4.
TEST_F(PatchMirror, ThePatchStaysMirroredThroughEveryKindOfChange)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    ASSERT_EQ(0u, Patch(bench)->GetCountFixture());
    struct SRow
    {
        std::string name;
        std::function<void(CMirrorBench&)> change;
        uint32_t fixtures;
    };
    const SRow rows[] = {
        {"add five pars",
         [](CMirrorBench& b) { Patch(b)->AddFixtures(PatchReference(b.root, PatchParText()), 5); }, 5},
        {"add two dimmers",
         [](CMirrorBench& b) { Patch(b)->AddFixtures(PatchReference(b.root, PatchDimmerText()), 2); }, 7},
        {"remove the first", [](CMirrorBench& b) { Patch(b)->RemoveFixture(Patch(b)->GetFixture(0)); }, 6},
        {"remove one in the middle",
         [](CMirrorBench& b) { Patch(b)->RemoveFixture(Patch(b)->GetFixture(3)); }, 5},
        {"remove the last", [](CMirrorBench& b) { Patch(b)->RemoveFixture(Patch(b)->GetFixture(4)); }, 4},
        {"move the first to the end",
         [](CMirrorBench& b) { Patch(b)->MoveFixture(Patch(b)->GetFixture(0), 9); }, 4},
        {"relabel", [](CMirrorBench& b) { Patch(b)->GetFixture(1)->SetLabel("Front <\"&'> wash"); }, 4},
        {"change a personality",
         [](CMirrorBench& b)
         { Patch(b)->GetFixture(2)->SetPersonality(PatchReference(b.root, PatchDimmerText())); },
         4},
        {"options",
         [](CMirrorBench& b)
         {
             Patch(b)->GetFixture(0)->SetInvertPan(true);
             Patch(b)->GetFixture(0)->SetVirtualDimmer(false);
             // The address is built as CDmxAddress(0, 200).
             Patch(b)->GetFixture(3)->SetAddress(CDmxAddress(0, 200));
         },
         4},
        {"the engine inserts one first",
         [](CMirrorBench& b)
         {
             CPersRef reference;
             reference.Bind(PatchParText(), b.engine.GetPersManager(), false);
             // The fixture is added directly in the engine, not through the proxy, so only the
             // mirror can bring it to the proxy side.
             b.engine.GetFixtureManager()->AddFixture(reference, "PD", 0, false);
         },
         5},
        {"clear", [](CMirrorBench& b) { SendRaw(b, TCmdClass::FixtureManager, TCmdCommand::Clear); }, 0},
        {"a show load",
         [](CMirrorBench& b)
         {
             // The show is copied into the bench's data folder and loaded through the proxy's file
             // manager, which gives 48 fixtures.
             const boost::filesystem::path show = b.folders.Data() / "idle.xml";
             boost::filesystem::copy_file(IdleShow(), show);
             b.root.GetFileManager()->Load(show);
         },
         48},
        {"remove them all", [](CMirrorBench& b) { Patch(b)->RemoveAllFixtures(); }, 0},
    };
    for (const SRow& row : rows)
    {
        row.change(bench);
        ASSERT_TRUE(Step(bench, row.name));
        EXPECT_EQ(row.fixtures, Patch(bench)->GetCountFixture()) << row.name;
    }
    // A whole run of changes logs nothing under "Proxy".
    EXPECT_TRUE(bench.log.Texts("Proxy").empty());
}

TEST_F(PatchMirror, RoundTripsOfThePatchGiveBackTheShow)
{
    CMirrorRoundTrip runner(check);
    const std::vector<SMirrorRoundTripCase> rows = {
        {"remove fixtures picked as 2 then 0",
         [](CMirrorBench& b) {
             Patch(b)->RemoveFixtures({Patch(b)->GetFixture(2), Patch(b)->GetFixture(0)});
         },
         [](CMirrorBench& b)
         {
             Patch(b)->GetFixture(2)->SetInvertTilt(true);
             Patch(b)->GetFixture(0)->SetVirtualDimmer(true);
             Patch(b)->GetFixture(0)->SetLabel("First <\"&'>");
         }},
        {"remove fixture 0", [](CMirrorBench& b) { Patch(b)->RemoveFixtures({Patch(b)->GetFixture(0)}); },
         nullptr},
        {"add ten to 45 fixtures",
         [](CMirrorBench& b) { Patch(b)->AddFixtures(PatchReference(b.root, PatchDimmerText()), 10); },
         [](CMirrorBench& b)
         {
             CFixtureManager* patch = b.engine.GetFixtureManager();
             for (int i = 0; i < 3; ++i)
             {
                 patch->DeleteFixture(patch->GetFixture(static_cast<int>(patch->GetCountFixture()) - 1));
             }
         }},
        {"move a fixture", [](CMirrorBench& b) { Patch(b)->MoveFixture(Patch(b)->GetFixture(3), 5); },
         nullptr},
        {"move the last but one past the end",
         [](CMirrorBench& b) { Patch(b)->MoveFixture(Patch(b)->GetFixture(46), 5); }, nullptr},
        {"label", [](CMirrorBench& b) { Patch(b)->GetFixture(5)->SetLabel("Side <\"&'>"); }, nullptr},
        {"address", [](CMirrorBench& b) { Patch(b)->GetFixture(5)->SetAddress(CDmxAddress(0, 300)); },
         nullptr},
        {"invert pan", [](CMirrorBench& b) { Patch(b)->GetFixture(20)->SetInvertPan(true); }, nullptr},
        {"invert tilt", [](CMirrorBench& b) { Patch(b)->GetFixture(20)->SetInvertTilt(true); }, nullptr},
        {"swap pan and tilt", [](CMirrorBench& b) { Patch(b)->GetFixture(20)->SetSwapPanTilt(true); },
         nullptr},
        {"virtual dimmer", [](CMirrorBench& b) { Patch(b)->GetFixture(20)->SetVirtualDimmer(true); },
         nullptr},
        {"personality",
         [](CMirrorBench& b)
         { Patch(b)->GetFixture(20)->SetPersonality(PatchReference(b.root, PatchDimmerText())); },
         nullptr},
        {"fine flag", [](CMirrorBench& b) { b.root.GetProgrammer()->SetFlag367(true); }, nullptr},
    };
    // Each row gets a fresh bench on the idle show, so no row sees another's changes.
    for (const SMirrorRoundTripCase& row : rows)
    {
        CMirrorBench bench(IdleShow());
        ASSERT_TRUE(bench.Start());
        EXPECT_TRUE(runner.Run(bench, row)) << row;
    }
}

// Entries a group brings in stay behind the ones selected one by one; an
// appended entry goes through the count, so the mirror keeps that order.
TEST_F(PatchMirror, TheSelectionKeepsTheEnginesOrderWithAGroupSelected)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    CPrxSelectionFixture* selection = bench.root.GetSelectionFixture();
    // Starts from Dimmer01 then Dimmer02, picked one by one.
    selection->SelectList({Patch(bench)->FindFixture("Dimmer01"), Patch(bench)->FindFixture("Dimmer02")});
    ASSERT_TRUE(Step(bench, "two dimmers"));

    CGroup* group = bench.engine.GetGroupManager()->AddGroup("Pars", -1, false);
    for (const char* name : {"Par01", "Par02", "Dimmer02"})
    {
        group->AddMember(name, -1, false);
    }
    group->SetSelection(true);
    ASSERT_TRUE(Step(bench, "a group selected"));
    // Dimmer01 stays ahead. The group's members follow in the group's order, and Dimmer02 takes
    // its place among them.
    EXPECT_EQ((std::vector<std::string>{"Dimmer01", "Par01", "Par02", "Dimmer02"}), MirroredEntries(bench));

    selection->Add(Patch(bench)->FindFixture("Dimmer07"));
    ASSERT_TRUE(Step(bench, "one added"));
    selection->Add(Patch(bench)->FindFixture("Par05"));
    selection->Add(Patch(bench)->FindFixture("Dimmer09"));
    // Two additions before one settle must arrive together in the same frame.
    ASSERT_TRUE(Step(bench, "two added in one frame"));
    EXPECT_EQ(EngineEntries(bench), MirroredEntries(bench));
    EXPECT_EQ(4u, selection->GetCount());

    group->SetSelection(true);
    ASSERT_TRUE(Step(bench, "the group again"));
    selection->Toggle(Patch(bench)->FindFixture("Par07"));
    ASSERT_TRUE(Step(bench, "one toggled in"));
    EXPECT_EQ(EngineEntries(bench), MirroredEntries(bench));
}

// A value for 48 selected fixtures: 48 new streams, each announced with Add
// and a list code, cost one count and one local refresh.
TEST_F(PatchMirror, AValueOnFortyEightSelectedFixturesSettlesWithinItsBudget)
{
    // Every par takes a colour.
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    Patch(bench)->AddFixtures(PatchReference(bench.root, PatchParText()), 48);
    ASSERT_TRUE(Step(bench, "48 pars"));
    bench.root.GetSelectionFixture()->SelectAllFixtures();
    ASSERT_TRUE(Step(bench, "select all fixtures"));
    ASSERT_EQ(48u, bench.root.GetSelectionFixture()->GetCount());

    // Per fixture, 14: the programmer's Add and list code, the stream's Add,
    // the fixture's attribute report and its DMX channel's notice; the
    // stream's count and fixture and the change's type and value, each asked
    // and answered. Then a little for the programmer itself.
    const uint64_t budget = 48 * 14 + 40;
    CColour16 red;
    red.SetBytes(255, 0, 0, 255);
    CColour16 blue;
    blue.SetBytes(0, 0, 255, 255);
    bench.root.GetProgrammer()->SetValue(utColourRgb, CValue(red));
    ASSERT_TRUE(bench.Settle(200, budget));
    std::printf("a value on 48 selected fixtures: %llu messages in %d frames (budget %llu)\n",
                static_cast<unsigned long long>(bench.lastSettleMessages), bench.lastSettleFrames,
                static_cast<unsigned long long>(budget));
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    CPrxProgrammer* programmer = bench.root.GetProgrammer();
    // One stream per selected fixture, each with a single change for utColourRgb that holds red.
    ASSERT_EQ(48u, programmer->GetCountStream());
    for (uint32_t i = 0; i < 48; ++i)
    {
        const CPrxProgrammerStream* stream = programmer->GetStream(i);
        ASSERT_NE(nullptr, stream->GetFixtureSub()) << i;
        ASSERT_EQ(1u, stream->GetCountChange());
        EXPECT_EQ(static_cast<uint32_t>(utColourRgb), stream->GetChange(0)->GetAttribute());
        EXPECT_EQ(red, stream->GetChange(0)->GetValue().GetColour());
    }
    // Stream 47 belongs to fixture 47, so streams follow the patch order here.
    EXPECT_EQ(programmer->GetStream(47), programmer->FindStream(Patch(bench)->GetFixture(47)));

    // A second value on the same fixtures changes values only.
    bench.root.GetProgrammer()->SetValue(utColourRgb, CValue(blue));
    ASSERT_TRUE(bench.Settle(200, budget));
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_EQ(blue, programmer->GetStream(10)->GetChange(0)->GetValue().GetColour());
}

// The engine posts a few hundred one-message batches in the tick that adds
// 48 fixtures; merged, the mirror follows for little.
TEST_F(PatchMirror, FortyEightFixturesAddedAtOnceSettleWithinTwoThousandMessages)
{
    CMirrorBench bench;
    ASSERT_TRUE(bench.Start());
    // The library reads a manufacturer's models when a fixture first needs
    // them, and the personality mirror follows once: not the patch's cost.
    Patch(bench)->AddFixtures(PatchReference(bench.root, PatchDimmerText()), 1);
    ASSERT_TRUE(Step(bench, "the library loaded"));
    Patch(bench)->RemoveAllFixtures();
    ASSERT_TRUE(Step(bench, "an empty patch"));
    Patch(bench)->AddFixtures(PatchReference(bench.root, PatchDimmerText()), 48);
    ASSERT_TRUE(bench.Settle(200, 2000));
    std::printf("48 fixtures added: %llu messages in %d frames\n",
                static_cast<unsigned long long>(bench.lastSettleMessages), bench.lastSettleFrames);
    // The cap of 2000 messages was already enforced by Settle; here the count and the check
    // confirm the result.
    EXPECT_EQ(48u, Patch(bench)->GetCountFixture());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

// What a dialog and a view hold of a fixture proxy that a shrinking count
// deletes (the last one goes, whichever fixture the engine removed): the
// selection and the set let go of it at once.
TEST_F(PatchMirror, ASelectionAndAnObservedSetLetGoOfAFixtureTheCountDeletes)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    // Held before the deletion: the proxy at the last place is the one the shrinking count
    // deletes, whichever fixture the engine removed.
    CPrxFixture* last = Patch(bench)->GetFixture(47);
    CSelection<CPrxFixtureSub> picked;
    // The selection follows releases through the root's cleaner, and the view drops what is
    // released. Together these let both let go of the deleted proxy.
    picked.FollowReleases(bench.root.GetCleaner());
    picked.SelectList({Patch(bench)->GetFixture(0), last});
    CCodeRecorder view;
    view.dropOnRelease = true;
    CObservedSet<CPrxFixtureSub> fixtures;
    ObserveFixtures(&view, &fixtures, Patch(bench));
    ASSERT_EQ(48u, fixtures.GetCount());
    CObservedSet<CPrxProgrammerStream> streams;
    ObserveProgrammerStreams(&view, &streams, bench.root.GetProgrammer());

    CFixtureManager* patch = bench.engine.GetFixtureManager();
    // The engine deletes fixture 3; the proxy count drops from 48 to 47.
    patch->DeleteFixture(patch->GetFixture(3));
    ASSERT_TRUE(Step(bench, "the engine deletes a fixture"));
    EXPECT_EQ(47u, Patch(bench)->GetCountFixture());
    EXPECT_FALSE(picked.IsSelected(last));
    EXPECT_EQ(1u, picked.GetCount());
    EXPECT_FALSE(fixtures.Contains(last));
    EXPECT_EQ(47u, fixtures.GetCount());
    // Everything still held can be read.
    for (CPrxFixtureSub* fixture : picked.GetItems())
    {
        EXPECT_FALSE(fixture->GetLabel().empty());
    }
    for (CPrxFixtureSub* fixture : picked.GetChanged())
    {
        EXPECT_FALSE(fixture->GetLabel().empty());
    }
    for (size_t i = 0; i < fixtures.GetCount(); ++i)
    {
        EXPECT_FALSE(fixtures.Get(i)->GetLabel().empty());
    }
    // Refilling from the patch gives the same 47.
    ObserveFixtures(&view, &fixtures, Patch(bench));
    EXPECT_EQ(47u, fixtures.GetCount());
    // The view stops observing everything before the bench goes away.
    view.UnobserveAll();
}

TEST_F(PatchMirror, TheFillersGatherInWalkOrder)
{
    CMirrorBench bench(IdleShow());
    ASSERT_TRUE(bench.Start());
    CPrxSelectionFixture* selection = bench.root.GetSelectionFixture();
    // Par03 is picked before Dimmer02, and the filled set keeps that order.
    selection->SelectList({Patch(bench)->FindFixture("Par03"), Patch(bench)->FindFixture("Dimmer02")});
    ASSERT_TRUE(Step(bench, "two selected"));
    bench.root.GetProgrammer()->SetValue(utDimmer, CValue(1.0f));
    ASSERT_TRUE(Step(bench, "a value"));
    bench.root.GetProgrammer()->SetValue(utFocus, CValue(1.0f));
    ASSERT_TRUE(Step(bench, "a value the pars do not take"));

    CCodeRecorder view;
    CObservedSet<CPrxFixtureSub> subs;
    ObserveSelectedFixtures(&view, &subs, selection);
    ASSERT_EQ(2u, subs.GetCount());
    EXPECT_EQ("Par03", subs.Get(0)->GetLabel());
    EXPECT_EQ("Dimmer02", subs.Get(1)->GetLabel());
    // The set has 48 entries, one per fixture, since the idle show has no cells to add as subs.
    ObserveFixturesAndSubs(&view, &subs, Patch(bench));
    EXPECT_EQ(48u, subs.GetCount());
    ObserveAllSubs(&view, &subs, Patch(bench));
    EXPECT_EQ(0u, subs.GetCount()) << "the idle show has no cells";
    // The pars take no dimmer with their virtual dimmer off: only the
    // dimmer's stream and its change are there.
    CObservedSet<CPrxProgrammerChange> changes;
    // The changes come from the selection's streams, and here only Dimmer02 has one.
    ObserveSelectionProgrammerChanges(&view, &changes, bench.root.GetProgrammer(), selection);
    ASSERT_EQ(1u, bench.root.GetProgrammer()->GetCountStream());
    const CPrxProgrammerStream* stream = bench.root.GetProgrammer()->GetStream(0);
    EXPECT_EQ("Dimmer02", stream->GetFixtureName());
    ASSERT_EQ(stream->GetCountChange(), changes.GetCount());
    EXPECT_EQ(stream->GetChange(0), changes.Get(0));
    // Missing pieces change nothing.
    ObserveSelectionProgrammerChanges(&view, &changes, nullptr, selection);
    ObserveFixtures(&view, &subs, nullptr);
    ObserveFixtures(&view, nullptr, Patch(bench));
    EXPECT_EQ(stream->GetCountChange(), changes.GetCount());
    // The set observes at most its maximum, in walk order.
    CObservedSet<CPrxFixtureSub> small(3);
    // The cap of 3 keeps the first three fixtures in walk order, so entry 2 is fixture 2.
    ObserveFixtures(&view, &small, Patch(bench));
    ASSERT_EQ(3u, small.GetCount());
    EXPECT_EQ(Patch(bench)->GetFixture(2), small.Get(2));
    view.UnobserveAll();
}
