/*
 * Tests the main screen's CAreaCleaner, which keeps sets of mirrored proxies and clears or updates
 * selections and fixtures as those proxies change or go. Tests build objects in the engine or
 * raise notifications on proxies directly, settle the harness, and compare the cleaner's sets, the
 * selections, engine requests and the codes CCodeRecorder saw. SEngineScreen puts the full main
 * screen over the engine show, while SPersonalityCleaner and SStackCleaner add a cleaner alone to
 * the harness root over a patch with a user personality or over a set of stack lists. Most table
 * rows rebuild the state they need; the stack change table runs its rows in order on one show.
 */
#include "ui/main/AreaCleaner.h"

#include "support/CueMirrorSupport.h"
#include "support/MainScreenSupport.h"
#include "engine/playback/GroupManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "ui/main/AreaTavrik.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/cues/CueListManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "support/PatchViewSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The main screen over the stepped engine on the 48-fixture show.
struct SEngineScreen
{
    // The root builds its own cleaner; the harness is not started here, so each test calls Start
    // before building in the engine.
    SEngineScreen() : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
    }
    CEngine& Engine() { return ui.Bench().engine; }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    const CAreaCleaner& Cleaner() { return *root->GetCleaner(); }

    CUiHarness ui;
    CAreaTavrik* root = nullptr;
};
} // namespace

TEST(AreaCleaner, IsBuiltFirstAndHidden)
{
    // The cleaner is the root's first child and is not visible.
    SMainScreen screen;
    EXPECT_EQ(screen.root->GetCleaner(), screen.root->GetChild(0));
    EXPECT_FALSE(screen.root->GetCleaner()->IsVisible());
}

// Removing the last cue of a four-cue list in the engine makes the mirror let go of the proxy at
// the back; after settling, the selection that held it is empty and the cleaner's cue set drops
// from 4 to 3 without it.
TEST(AreaCleaner, ADestroyedSelectedCueLeavesItsSelectionAndItsSet)
{
    SEngineScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    CCueList* list = BuildCueList(screen.Engine(), "Chase", 2, 4);
    ASSERT_TRUE(screen.ui.Settle());
    CPrxCueList* mirror = screen.Proxy().GetCueListManager()->GetCueList(0);
    ASSERT_NE(nullptr, mirror);
    ASSERT_EQ(4u, mirror->GetCountCue());
    // The cleaner's sets hold the one list and its four cues once the mirror has settled.
    EXPECT_EQ(1u, screen.Cleaner().GetCueLists().GetCount());
    EXPECT_EQ(4u, screen.Cleaner().GetCues().GetCount());
    // The mirror lets the proxies at the back go when a list gets shorter.
    CPrxCue* cue = mirror->GetCue(3);
    screen.Proxy().GetSelectionCue()->Select(cue);
    CCodeRecorder recorder;
    recorder.Observe(screen.Proxy().GetSelectionCue());
    list->RemoveCue(list->GetCue(3));
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(0u, screen.Proxy().GetSelectionCue()->GetCount());
    EXPECT_EQ(3u, screen.Cleaner().GetCues().GetCount());
    EXPECT_FALSE(screen.Cleaner().GetCues().Contains(cue));
}

// Adding a cue list leaves the cue list selection as it was, while adding a group empties the
// group selection; the sets grow to 2 lists, 1 + 2 = 3 cues and 2 groups.
TEST(AreaCleaner, CueListChangesKeepTheCueListSelectionGroupChangesClearTheirs)
{
    SEngineScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    BuildCueList(screen.Engine(), "One", 1, 1);
    screen.Engine().GetGroupManager()->AddGroup("Front", -1, false);
    ASSERT_TRUE(screen.ui.Settle());
    CPrxCueList* one = screen.Proxy().GetCueListManager()->GetCueList(0);
    CPrxGroup* front = screen.Proxy().GetGroupManager()->GetGroup(0);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, front);
    // Both selections are made before the second list and group are built, so the counts after the
    // settle show what each addition did to them.
    screen.Proxy().GetSelectionCueList()->Select(one);
    screen.Proxy().GetSelectionGroup()->Select(front);
    BuildCueList(screen.Engine(), "Two", 1, 2);
    screen.Engine().GetGroupManager()->AddGroup("Back", -1, false);
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(2u, screen.Cleaner().GetCueLists().GetCount());
    EXPECT_EQ(3u, screen.Cleaner().GetCues().GetCount());
    EXPECT_EQ(1u, screen.Proxy().GetSelectionCueList()->GetCount());
    EXPECT_EQ(2u, screen.Cleaner().GetGroups().GetCount());
    EXPECT_EQ(0u, screen.Proxy().GetSelectionGroup()->GetCount());
}

// The test reads a maximum count of 0 as no limit; the fixture set holds all 48 fixtures of the
// show.
TEST(AreaCleaner, TheSetsHaveNoUpperLimit)
{
    SEngineScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    // More cues than the old limit of 8192 would be slow to build here; the
    // sets are checked to take any count instead.
    EXPECT_EQ(0u, screen.Cleaner().GetCues().GetMaximumCount());
    EXPECT_EQ(0u, screen.Cleaner().GetFixtures().GetMaximumCount());
    EXPECT_EQ(48u, screen.Cleaner().GetFixtures().GetCount());
}

namespace
{
// A user manufacturer "Quad" whose model "Cells" has a mode of four cells
// and one of two.
const char* const kQuadFile = R"(<?xml version="1.0" encoding="UTF-8" ?>
<personalities>
    <manufacturer label="Quad">
        <model label="Cells" class="Led">
            <mode label="Four">
                <sub><part attribute="Colour RGB"><range function="Red" offset="0">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="1">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="2">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="3">0,255</range></part></sub>
            </mode>
            <mode label="Two">
                <sub><part attribute="Colour RGB"><range function="Red" offset="0">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="1">0,255</range></part></sub>
            </mode>
        </model>
    </manufacturer>
</personalities>
)";

// Binary mode writes the text without newline translation.
void WriteQuad(CMirrorBenchFolders& folders)
{
    std::ofstream file((folders.UserPersonalities() / "Quad.xml").string(), std::ios::binary);
    file << kQuadFile;
}

// A cleaner alone on the bare root over a patch of one Generic Dimmer and
// one Quad in mode "Four" (its four cells bound to that mode's cells).
struct SPersonalityCleaner : SPatchWorld
{
    // SPatchWorld patches one dimmer and is given WriteQuad for the personality file; one Quad is
    // added from the text reference after the harness starts, and the cleaner comes last so it
    // starts over the complete patch and its personality objects.
    SPersonalityCleaner() : SPatchWorld(Dimmers(1), WriteQuad)
    {
        EXPECT_TRUE(ui.Start());
        CPrxPersRef quad;
        quad.SetFromText("\"Quad\" \"Cells\" \"Four\"", Proxy().GetPersManager(), true);
        Patch().AddFixtures(quad, 1);
        EXPECT_TRUE(Settle());
        cleaner = ui.Add<CAreaCleaner>(ui.Proxy());
        EXPECT_TRUE(Settle());
    }
    // The dimmer is fixture 0 and the Quad fixture 1, by the order they were patched.
    CPrxFixture* Dimmer() { return Patch().GetFixture(0); }
    CPrxFixture* Quad() { return Patch().GetFixture(1); }
    // Each lookup goes down by label on every call, from the user manufacturer to the model and
    // then the mode.
    CPrxPersManufacturer* QuadMaker() { return Proxy().GetPersManager()->FindUserManufacturer("Quad"); }
    CPrxPersModel* Cells() { return QuadMaker()->FindModel("Cells"); }
    CPrxPersMode* Mode(const char* label) { return Cells()->FindMode(label); }

    CAreaCleaner* cleaner = nullptr;
};

// True when NOTIFY_PERSONALITY is among the codes the recorder's Take returns; each row checks
// each recorder once.
bool Told(CCodeRecorder& recorder)
{
    const std::vector<int> codes = recorder.Take();
    return std::find(codes.begin(), codes.end(), static_cast<int>(NOTIFY_PERSONALITY)) != codes.end();
}
} // namespace

// What the personality objects report reaches the fixtures and cells that
// use them, and no others: a model's list changes and its confirmation tell
// its fixtures, a mode's or a cell's list changes tell the fixtures and
// cells of that mode or cell, a new mode list empties the mode selection.
TEST(AreaCleaner, PersonalityChangesTellTheFixturesAndCellsThatUseThem)
{
    SPersonalityCleaner world;
    ASSERT_NE(nullptr, world.Cells());
    ASSERT_EQ(4u, world.Quad()->GetCountSub());
    // The dimmer's model is a second model, whose notifications must reach only the dimmer.
    CPrxPersModel* dimmerModel = world.Dimmer()->PeekPersRef().GetModel();
    ASSERT_NE(nullptr, dimmerModel);
    // Mode Four's cell 2 is bound to the Quad's cell 2, so a notification on that one cell can be
    // told apart from one on the mode.
    CPrxPersSub* fourCell2 = world.Mode("Four")->GetSub(2);
    ASSERT_EQ(fourCell2, world.Quad()->GetSub(2)->PeekPersRef().GetSub());
    struct SCase
    {
        const char* name;
        std::function<CSubject*()> subject;
        int code;
        bool quadTold;
        std::vector<bool> cellsTold;
        bool dimmerTold;
        bool modeSelectionCleared;
    };
    // Each row names the object that notifies, the code, and which receivers must get
    // NOTIFY_PERSONALITY: the Quad fixture, each of its four cells, and the dimmer. An empty cell
    // list means no cell. Only the row where the model reports its mode list expects the mode
    // selection emptied.
    const std::vector<SCase> cases = {
        {"model: modes", [&]() { return world.Cells(); }, NOTIFY_LIST_MODE, true, {}, false, true},
        {"model: cells", [&]() { return world.Cells(); }, NOTIFY_LIST_SUB, true, {}, false, false},
        {"model: wheels", [&]() { return world.Cells(); }, NOTIFY_LIST_WHEEL, true, {}, false, false},
        {"model: confirmed", [&]() { return world.Cells(); }, 69, true, {}, false, false},
        {"model: another code", [&]() { return world.Cells(); }, NOTIFY_MODIFIED, false, {}, false, false},
        {"another model", [&]() { return dimmerModel; }, NOTIFY_LIST_SUB, false, {}, true, false},
        {"mode: cells",
         [&]() { return world.Mode("Four"); },
         NOTIFY_LIST_SUB,
         true,
         {true, true, true, true},
         false,
         false},
        {"mode: wheels",
         [&]() { return world.Mode("Four"); },
         NOTIFY_LIST_WHEEL,
         true,
         {true, true, true, true},
         false,
         false},
        {"another mode", [&]() { return world.Mode("Two"); }, NOTIFY_LIST_SUB, false, {}, false, false},
        {"cell: wheels",
         [&]() { return fourCell2; },
         NOTIFY_LIST_WHEEL,
         false,
         {false, false, true, false},
         false,
         false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Mode Two is selected again at the start of every row so that a cleared selection shows;
        // fresh recorders per row keep one row's codes out of the next.
        world.Proxy().GetSelectionPersMode()->Select(world.Mode("Two"));
        ASSERT_EQ(1u, world.Proxy().GetSelectionPersMode()->GetCount());
        CCodeRecorder quad;
        CCodeRecorder dimmer;
        std::vector<std::unique_ptr<CCodeRecorder>> cells;
        quad.Observe(world.Quad());
        dimmer.Observe(world.Dimmer());
        for (uint32_t i = 0; i < world.Quad()->GetCountSub(); ++i)
        {
            cells.emplace_back(new CCodeRecorder());
            cells.back()->Observe(world.Quad()->GetSub(i));
        }
        // As the mirror object raises it.
        row.subject()->Notify(row.code);
        EXPECT_EQ(row.quadTold, Told(quad));
        EXPECT_EQ(row.dimmerTold, Told(dimmer));
        for (size_t i = 0; i < cells.size(); ++i)
        {
            // Indexes past the row's cell list count as not told.
            const bool expected = i < row.cellsTold.size() && row.cellsTold[i];
            EXPECT_EQ(expected, Told(*cells[i])) << "cell " << i;
            cells[i]->UnobserveAll();
        }
        EXPECT_EQ(row.modeSelectionCleared ? 0u : 1u, world.Proxy().GetSelectionPersMode()->GetCount());
        quad.UnobserveAll();
        dimmer.UnobserveAll();
        // After settling, the Quad still has four cells bound to mode Four's cells, so no row
        // rebinds them elsewhere.
        ASSERT_TRUE(world.Settle());
        // The cells stay those of the mode.
        ASSERT_EQ(4u, world.Quad()->GetCountSub());
        EXPECT_EQ(fourCell2, world.Quad()->GetSub(2)->PeekPersRef().GetSub());
    }
}

// A manufacturer's new label has every fixture ask the engine for its
// personality again; a new list of a manufacturer empties the model and
// mode selections.
TEST(AreaCleaner, AManufacturerLabelHasEveryFixtureAskForItsPersonality)
{
    // NOTIFY_LABEL on the manufacturer sends one ccGetPersonality per patched fixture, 2 here, and
    // keeps the model and mode selections; NOTIFY_LIST empties both at once, before any settle,
    // and adds no requests.
    SPersonalityCleaner world;
    world.Proxy().GetSelectionPersModel()->Select(world.Cells());
    world.Proxy().GetSelectionPersMode()->Select(world.Mode("Four"));
    // The request count is read after the world has settled, as the base the notification's
    // requests are measured from.
    const uint64_t asked = world.Sent(TCmdClass::Fixture, TCmdCommand::ccGetPersonality);
    world.QuadMaker()->Notify(NOTIFY_LABEL);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(asked + 2, world.Sent(TCmdClass::Fixture, TCmdCommand::ccGetPersonality)) << "one per fixture";
    EXPECT_EQ(1u, world.Proxy().GetSelectionPersModel()->GetCount());
    EXPECT_EQ(1u, world.Proxy().GetSelectionPersMode()->GetCount());
    world.QuadMaker()->Notify(NOTIFY_LIST);
    EXPECT_EQ(0u, world.Proxy().GetSelectionPersModel()->GetCount());
    EXPECT_EQ(0u, world.Proxy().GetSelectionPersMode()->GetCount());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(asked + 2, world.Sent(TCmdClass::Fixture, TCmdCommand::ccGetPersonality));
}

// A model and mode whose mirror went and came back (a manufacturer read
// again): the references that let go of them keep their names, the model's
// label binds the fixtures again and the mode's label their mode, and the
// fixture rebuilds its cells from the mode.
TEST(AreaCleaner, AModelAndModeThatComeBackBindTheFixturesAndCellsAgain)
{
    // ReleaseObject drops the model and the mode from every reference that held them while their
    // text stays; NOTIFY_LABEL on the model binds it again and tells the fixture, and NOTIFY_LABEL
    // on the mode binds the mode and completes the reference.
    SPersonalityCleaner world;
    CPrxPersModel* cells = world.Cells();
    CPrxPersMode* four = world.Mode("Four");
    // As the mirror does when the objects go.
    CPrxPersRef::ReleaseObject(cells);
    ASSERT_EQ(nullptr, world.Quad()->PeekPersRef().GetModel());
    ASSERT_EQ(nullptr, world.Quad()->PeekPersRef().GetMode());
    EXPECT_EQ("\"Quad\" \"Cells\" \"Four\"", world.Quad()->PeekPersRef().GetText());
    CCodeRecorder quad;
    quad.Observe(world.Quad());
    // The labels arrive again.
    cells->Notify(NOTIFY_LABEL);
    EXPECT_EQ(cells, world.Quad()->PeekPersRef().GetModel());
    EXPECT_TRUE(Told(quad));
    four->Notify(NOTIFY_LABEL);
    EXPECT_EQ(four, world.Quad()->PeekPersRef().GetMode());
    EXPECT_TRUE(world.Quad()->PeekPersRef().IsComplete());
    // Another model of the same name elsewhere binds nothing.
    CPrxPersModel* dimmerModel = world.Dimmer()->PeekPersRef().GetModel();
    dimmerModel->Notify(NOTIFY_LABEL);
    EXPECT_EQ(dimmerModel, world.Dimmer()->PeekPersRef().GetModel());
    // Settling lets the fixture rebuild its cells from the bound mode: four cells, each bound to
    // the mode's cell of the same index, with the reference text unchanged.
    ASSERT_TRUE(world.Settle());
    ASSERT_EQ(4u, world.Quad()->GetCountSub());
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(four->GetSub(i), world.Quad()->GetSub(i)->PeekPersRef().GetSub()) << "cell " << i;
    }
    EXPECT_EQ("\"Quad\" \"Cells\" \"Four\"", world.Quad()->PeekPersRef().GetText());
    quad.UnobserveAll();
}

namespace
{
// A cleaner alone on the bare root over cue lists "A" and "B" and the stack
// lists "S1" (stacks {A, B} and {B}) and "S2" ({A}).
struct SStackCleaner
{
    // Builds two cue lists of two cues and the stack lists from their labels, settles, and only
    // then adds the cleaner, whose stack sets stay empty until the stack list manager next reports
    // a change.
    SStackCleaner() : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        EXPECT_TRUE(ui.Start());
        BuildCueList(Engine(), "A", 1, 2);
        BuildCueList(Engine(), "B", 1, 2);
        BuildStackList(Engine(), "S1", {{"A", "B"}, {"B"}});
        BuildStackList(Engine(), "S2", {{"A"}});
        EXPECT_TRUE(ui.Settle());
        cleaner = ui.Add<CAreaCleaner>(ui.Proxy());
    }
    CEngine& Engine() { return ui.Bench().engine; }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    // Mirrored stack lists in build order: 0 is S1, 1 is S2, and 2 is S3 once the stack change
    // test adds it.
    CPrxStackList* List(uint32_t index) { return Proxy().GetStackListManager()->GetStackList(index); }
    CPrxSelectionStackList* Lists() { return Proxy().GetSelectionStackList(); }
    CPrxSelectionStack* Stacks() { return Proxy().GetSelectionStack(); }
    CPrxSelectionStackItem* Items() { return Proxy().GetSelectionStackItem(); }
    // S1's first stack and its first item selected, under S1.
    void SelectDown()
    {
        // Selecting top down, list then stack then item, leaves each of the three selections at
        // one entry; every row of the level test starts here.
        Lists()->Select(List(0));
        Stacks()->Select(List(0)->GetStack(0));
        Items()->Select(List(0)->GetStack(0)->GetItem(0));
    }
    // Sum of stacks over all mirrored stack lists, the count the cleaner's stack set must match.
    uint32_t CountStacks()
    {
        uint32_t count = 0;
        for (uint32_t i = 0; i < Proxy().GetStackListManager()->GetCountStackList(); ++i)
        {
            count += List(i)->GetCountStack();
        }
        return count;
    }
    // Sum of items over every stack of every list, for the cleaner's item set.
    uint32_t CountItems()
    {
        uint32_t count = 0;
        for (uint32_t i = 0; i < Proxy().GetStackListManager()->GetCountStackList(); ++i)
        {
            for (uint32_t s = 0; s < List(i)->GetCountStack(); ++s)
            {
                count += List(i)->GetStack(s)->GetCountItem();
            }
        }
        return count;
    }

    CUiHarness ui;
    CAreaCleaner* cleaner = nullptr;
};
} // namespace

// A selection whose parent selection changed is emptied from that level
// down, and nothing else.
TEST(AreaCleaner, AStackListOrStackChosenEmptiesTheSelectionsBelowIt)
{
    // Another stack list empties the stack and item selections, clearing the lists empties all
    // three, another stack empties only the items, and another item empties nothing above it.
    SStackCleaner world;
    struct SCase
    {
        const char* name;
        std::function<void()> choose;
        uint32_t lists;
        uint32_t stacks;
        uint32_t items;
    };
    const std::vector<SCase> cases = {
        {"another stack list", [&]() { world.Lists()->Select(world.List(1)); }, 1, 0, 0},
        {"no stack list", [&]() { world.Lists()->Clear(); }, 0, 0, 0},
        {"another stack", [&]() { world.Stacks()->Select(world.List(0)->GetStack(1)); }, 1, 1, 0},
        {"another item", [&]() { world.Items()->Select(world.List(0)->GetStack(0)->GetItem(1)); }, 1, 1, 1},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        world.SelectDown();
        ASSERT_EQ(1u, world.Items()->GetCount());
        row.choose();
        EXPECT_EQ(row.lists, world.Lists()->GetCount());
        EXPECT_EQ(row.stacks, world.Stacks()->GetCount());
        EXPECT_EQ(row.items, world.Items()->GetCount());
    }
}

// The stack sets fill at the manager's first list change and follow every
// list below it; what is destroyed leaves its selection; a stack list that
// takes a playback's label gives the playback its target.
TEST(AreaCleaner, StackListChangesRefillTheSetsAndDestroyedOnesLeaveTheirSelections)
{
    // The rows share one show and run in order, each relying on the ones before: List(2) exists
    // only after the first row adds S3, and the stack added to S2 in the second row takes the item
    // of the third.
    SStackCleaner world;
    EXPECT_EQ(0u, world.cleaner->GetStackLists().GetCount()) << "until the manager reports a list";
    // Playback (1, 0) gets the stack list function and the label S9, which no stack list has yet;
    // the last row gives S2 that label.
    CPlayback* button = world.Engine().GetPlaybackManager()->GetPlayback(1, 0);
    button->SetFunction(CPrxPlayback::kFunctionStackList);
    button->SetLabel("S9");
    struct SCase
    {
        const char* name;
        std::function<void()> select;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const std::vector<SCase> cases = {
        {"a stack list added", [&]() { world.Lists()->Select(world.List(0)); },
         [&]() {
             // S3 has stacks {A} and {B, A}, so stacks come to 2 + 1 + 2 = 5 and items to 3 + 1 +
             // 3 = 7.
             BuildStackList(world.Engine(), "S3", {{"A"}, {"B", "A"}});
         },
         [&]()
         {
             EXPECT_EQ(0u, world.Lists()->GetCount()) << "the manager's list change empties it";
             EXPECT_EQ(3u, world.cleaner->GetStackLists().GetCount());
             EXPECT_EQ(world.CountStacks(), world.cleaner->GetStacks().GetCount());
             EXPECT_EQ(world.CountItems(), world.cleaner->GetStackItems().GetCount());
             EXPECT_EQ(5u, world.cleaner->GetStacks().GetCount());
         }},
        {"a stack added to a list", nullptr,
         [&]() { world.Engine().GetStackListManager()->GetStackList(1)->AddStack(-1, false); },
         [&]()
         {
             // S2, index 1, now has a second stack at index 1, which the stack set must contain: 6
             // stacks in all.
             EXPECT_EQ(6u, world.cleaner->GetStacks().GetCount());
             EXPECT_TRUE(world.cleaner->GetStacks().Contains(world.List(1)->GetStack(1)));
         }},
        {"an item added to a stack", nullptr,
         [&]()
         {
             // The new, empty stack takes cue list B as its first item.
             CStack* stack = world.Engine().GetStackListManager()->GetStackList(1)->GetStack(1);
             stack->AddItem(world.Engine().GetCueListManager()->FindByLabel("B"), false);
         },
         [&]()
         {
             EXPECT_EQ(world.CountItems(), world.cleaner->GetStackItems().GetCount());
             EXPECT_TRUE(world.cleaner->GetStackItems().Contains(world.List(1)->GetStack(1)->GetItem(0)));
         }},
        {"a selected item destroyed",
         [&]() { world.Items()->Select(world.List(2)->GetStack(1)->GetItem(1)); },
         [&]() { world.Engine().GetStackListManager()->GetStackList(2)->GetStack(1)->RemoveItemAt(1); },
         [&]()
         {
             // The selected item was item 1 of S3's second stack; removing it empties the item
             // selection and the item set shrinks to match.
             EXPECT_EQ(0u, world.Items()->GetCount());
             EXPECT_EQ(world.CountItems(), world.cleaner->GetStackItems().GetCount());
         }},
        {"a selected stack destroyed", [&]() { world.Stacks()->Select(world.List(2)->GetStack(1)); },
         [&]()
         {
             CStackList* list = world.Engine().GetStackListManager()->GetStackList(2);
             list->RemoveStack(list->GetStack(1));
         },
         [&]()
         {
             // Removing S3's second stack empties the stack selection that held it.
             EXPECT_EQ(0u, world.Stacks()->GetCount());
             EXPECT_EQ(world.CountStacks(), world.cleaner->GetStacks().GetCount());
         }},
        {"a selected stack list destroyed", [&]() { world.Lists()->Select(world.List(2)); },
         [&]()
         {
             CStackListManager* lists = world.Engine().GetStackListManager();
             lists->RemoveStackList(lists->GetStackList(2));
         },
         [&]()
         {
             // Removing the selected S3 empties the list selection and leaves S1 and S2 in the
             // set.
             EXPECT_EQ(0u, world.Lists()->GetCount());
             EXPECT_EQ(2u, world.cleaner->GetStackLists().GetCount());
         }},
        {"a stack list takes the playback's label", nullptr,
         [&]() { world.Engine().GetStackListManager()->GetStackList(1)->SetLabel("S9"); },
         [&]() { EXPECT_TRUE(world.Proxy().GetPlaybackManager()->GetPlayback(1, 0)->HasTarget()); }},
    };
    // The baseline settle must leave the playback without a target, since no stack list is
    // labelled S9 yet.
    ASSERT_TRUE(world.ui.Settle());
    ASSERT_FALSE(world.Proxy().GetPlaybackManager()->GetPlayback(1, 0)->HasTarget());
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Rows that select nothing beforehand carry a null select.
        if (row.select)
        {
            row.select();
        }
        row.edit();
        // Each row settles before its check so the mirror and the cleaner have applied the engine
        // change.
        ASSERT_TRUE(world.ui.Settle());
        row.check();
    }
}
