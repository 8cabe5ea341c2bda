/*
 * Exercises the lists the cue list manager generates for itself, plus the static step builder
 * behind its chase generator. The helpers in the anonymous namespace either shape engine state
 * before a generator runs or read a generated list back. AddGroup, Select and SetChaseOrder set up
 * the groups, the selection and the options. TargetLabels, Kinds and Argument turn a list's
 * targets, a stream's changes and a change's value into plain values for EXPECT_EQ. Notification
 * checks rely on bench.Outgoing() clearing what was recorded, and on bench.ListCodes consuming
 * what it returns, so each count covers only the calls since the previous read.
 */
#include "engine/cues/CueListManager.h"

#include "engine/core/Options.h"
#include "engine/personality/PersWheel.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/SelectionFixture.h"
#include "support/CueListTestSupport.h"
#include "support/CueValueCheck.h"

#include <set>

// The lists the manager writes by itself: the global fog, strobe and
// blinder lists built from the groups and the patch, the test list and the
// chase of the generator, on the engine's real groups and selection.

namespace
{
// Creates the group first and adds the members one at a time afterwards. The tests read the global
// lists only after this returns, and those lists are already rebuilt by then.
CGroup* AddGroup(CCueListBench& bench, const std::string& label, const std::vector<std::string>& members)
{
    CGroupManager* groups = bench.engine.GetGroupManager();
    CGroup* group = groups->AddGroup(label, -1, false);
    for (const std::string& member : members)
    {
        group->AddMember(member, -1, false);
    }
    return group;
}

// The null check sits in the loop condition, so a missing global list yields an empty vector.
// Tests can therefore compare a list that was never built against {} without a separate null
// assertion.
std::vector<std::string> TargetLabels(const CCueList* list)
{
    std::vector<std::string> labels;
    for (uint32_t i = 0; list && i < list->GetCountTarget(); ++i)
    {
        labels.push_back(list->GetTarget(static_cast<int>(i))->GetLabel());
    }
    return labels;
}

// The kinds of a stream's changes in order, and the change of a kind.
std::vector<UnitType> Kinds(const CCueStream* stream)
{
    std::vector<UnitType> kinds;
    for (uint32_t i = 0; i < stream->GetCountChange(); ++i)
    {
        // Changes are pushed in stream order, so the comparisons in the tests check the order of
        // the attributes as well as which attributes are present.
        kinds.push_back(stream->GetChangeAt(static_cast<int>(i))->GetAttribute());
    }
    return kinds;
}

// Returns a default-constructed CValue when the stream has no change of that kind. Callers can
// then compare directly instead of asserting that the change exists. The stream itself is not
// null-checked, so the index must be valid.
CValue Argument(const CCue* cue, int stream, UnitType kind)
{
    const CCueChange* change = cue->GetStream(stream)->FindChange(kind);
    return change ? change->GetArgument() : CValue();
}

size_t CountCode(const std::vector<uint32_t>& codes, uint32_t code)
{
    return CCueListBench::Count(codes, code);
}

// Clears the selection before adding, so each call replaces the selection rather than extending
// it. The order of subs is kept, and the generators take their target order from it: the zigzag
// test expects exactly the order passed here.
void Select(CCueListBench& bench, const std::vector<CFixtureSub*>& subs)
{
    CSelectionFixture* selection = bench.engine.GetSelectionFixture();
    selection->Clear();
    for (CFixtureSub* sub : subs)
    {
        selection->Add(sub);
    }
}

// A bench whose settings make the chase generator step the dimmer between
// full and off in the given order.
void SetChaseOrder(CCueListBench& bench, uint32_t order)
{
    COptions* options = bench.engine.GetOptions();
    options->SetGeneratorAttribute(utDimmer);
    options->SetGeneratorOrder(order);
    // The first value is what a lit step receives and the second is what an unlit step receives.
    // That is why the chase test expects 1.0 on the streams lit at a step and 0.0 on every other
    // stream.
    options->SetGeneratorFirstValue(CValue(1.0f));
    options->SetGeneratorSecondValue(CValue(0.0f));
}

// BuildChaseSteps is static and fills an out-parameter. Starting from a fresh vector means no
// steps carry over between calls.
std::vector<std::vector<uint32_t>> Steps(uint32_t order, uint32_t count)
{
    std::vector<std::vector<uint32_t>> steps;
    CCueListManager::BuildChaseSteps(order, count, steps);
    return steps;
}
} // namespace

TEST(CueListGlobal, TheBlinderListNeedsAGroupOfThatName)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    bench.Named("Dimmer", "D1");
    bench.Named("RGB PAR", "Par");
    // With no group named blinder, the explicit rebuild leaves the blinder slot null even though
    // fixtures are patched.
    manager->UpdateGlobals();
    EXPECT_EQ(nullptr, manager->GetGlobalList(glkBlinder));
    // The group is named in capitals while other tests use lower case, so the manager matches the
    // name case-insensitively. Adding the group alone builds the list, without another
    // UpdateGlobals call.
    AddGroup(bench, "BLINDER", {"Par", "D1"});
    CCueList* blinder = manager->GetGlobalList(glkBlinder);
    ASSERT_NE(nullptr, blinder);
    EXPECT_EQ("__global_blinder__", blinder->GetLabel());
    EXPECT_EQ(TCmdClass::CueListGlobal, blinder->GetClassId());
    // Targets follow the group's member order (Par before D1), not the patch order.
    EXPECT_EQ((std::vector<std::string>{"Par", "D1"}), TargetLabels(blinder));
    EXPECT_EQ(Secs(0.1), blinder->GetReleaseTime());
    EXPECT_EQ(2, blinder->GetIndex());
    EXPECT_EQ(blinder, manager->FindByLabel("__global_blinder__"));
}

TEST(CueListGlobal, TheBlinderLooksFullOnWithAMixOrWithTheWheels)
{
    CCueListBench bench;
    bench.Named("RGB PAR", "Par");
    bench.Named("Spot", "Spot", "Standard");
    AddGroup(bench, "blinder", {"Par", "Spot"});
    CCueList* blinder = bench.Manager()->GetGlobalList(glkBlinder);
    ASSERT_NE(nullptr, blinder);
    ASSERT_EQ(1u, blinder->GetCountCue());
    const CCue* cue = blinder->GetCue(0);
    EXPECT_EQ(ccondHalt, cue->GetCondition());
    EXPECT_EQ(Secs(0), cue->GetDelay());
    EXPECT_EQ(Secs(0), cue->GetFadeIn());
    EXPECT_EQ(Secs(0), cue->GetFadeOut());
    // Each target has its own stream. The RGB PAR's stream carries an RGB mix, while the Spot's
    // stream carries colour wheels, so the attribute lists differ only in their colour part.
    EXPECT_EQ((std::vector<UnitType>{utDimmer, utColourRgb, utShutter, utGobo1, utGobo2, utGobo3, utIris}),
              Kinds(cue->GetStream(0)));
    EXPECT_EQ((std::vector<UnitType>{utDimmer, utColour1, utColour2, utColour3, utShutter, utGobo1, utGobo2,
                                     utGobo3, utIris}),
              Kinds(cue->GetStream(1)));
    // The expected mix is white with every extra emitter set to full, so a fixture with white,
    // amber or UV emitters also reads fully on.
    CColour16 full(CRgba(255, 255, 255, 255));
    full.SetColdWhite(1.0f);
    full.SetWarmWhite(1.0f);
    full.SetAmber(1.0f);
    full.SetUv(1.0f);
    EXPECT_EQ(CValue(full), Argument(cue, 0, utColourRgb));
    EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), Argument(cue, 1, utColour2));
    // The remaining attributes agree across both streams: full dimmer, shutter false, slot 0 on
    // the third gobo wheel and iris at 0.
    for (int stream : {0, 1})
    {
        EXPECT_EQ(CValue(1.0f), Argument(cue, stream, utDimmer));
        EXPECT_EQ(CValue(false), Argument(cue, stream, utShutter));
        EXPECT_EQ(CValue(0u), Argument(cue, stream, utGobo3));
        EXPECT_EQ(CValue(0.0f), Argument(cue, stream, utIris));
    }
}

TEST(CueListGlobal, FogAndStrobeFallBackToTheFixturesThatFitUnlessTheGroupExists)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    bench.Named("Strobe", "S1");
    bench.Named("Fog Machine", "Fogger");
    bench.Named("Dimmer", "D1");
    bench.Named("LED Bar", "Bar", "12 Channel");
    bench.Named("Strobe", "S2");
    manager->UpdateGlobals();
    // With no fog or strobe group, the lists fall back to the patched fixtures of the matching
    // kind, in patch order. S1 and S2 are picked out while D1 and the LED Bar are left out.
    EXPECT_EQ((std::vector<std::string>{"Fogger"}), TargetLabels(manager->GetGlobalList(glkFog)));
    EXPECT_EQ((std::vector<std::string>{"S1", "S2"}), TargetLabels(manager->GetGlobalList(glkStrobe)));
    const CCue* fog = manager->GetGlobalList(glkFog)->GetCue(0);
    EXPECT_EQ((std::vector<UnitType>{utFog, utDimmer}), Kinds(fog->GetStream(0)));
    const CCue* strobe = manager->GetGlobalList(glkStrobe)->GetCue(0);
    EXPECT_EQ((std::vector<UnitType>{utDimmer, utStrobeLinear, utShutter, utGobo1, utGobo2, utGobo3, utIris}),
              Kinds(strobe->GetStream(1)));
    EXPECT_EQ(Secs(0), manager->GetGlobalList(glkStrobe)->GetReleaseTime());

    // An empty group "fog" means no fog list, fixtures or not.
    CGroup* group = AddGroup(bench, "Fog", {});
    // The group is labelled Fog and still overrides, so this match is case-insensitive too. Its
    // having no members removes the list instead of falling back.
    EXPECT_EQ(nullptr, manager->GetGlobalList(glkFog));
    bench.engine.GetGroupManager()->RemoveGroup(group);
    // Removing the group brings the fallback back, which shows that the rebuild runs on group
    // removal as well.
    EXPECT_EQ((std::vector<std::string>{"Fogger"}), TargetLabels(manager->GetGlobalList(glkFog)));

    // A group relabelled "strobe" takes over the strobe list.
    CGroup* pair = AddGroup(bench, "Pair", {"D1", "Bar - [02]"});
    // A group that merely holds fixtures does not affect the strobe list until its label matches.
    EXPECT_EQ((std::vector<std::string>{"S1", "S2"}), TargetLabels(manager->GetGlobalList(glkStrobe)));
    pair->SetLabel("strobe");
    EXPECT_EQ((std::vector<std::string>{"D1", "Bar - [02]"}),
              TargetLabels(manager->GetGlobalList(glkStrobe)));
}

TEST(CueListGlobal, RenamingAFixtureRebuildsTheGlobalLists)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    CFixture* fogger = bench.Named("Fog Machine", "Fogger");
    CFixture* par = bench.Named("RGB PAR", "Par");
    AddGroup(bench, "blinder", {"Flash"});
    manager->UpdateGlobals();
    // A member label that matches no fixture counts as no member, so the group builds no list.
    EXPECT_EQ(nullptr, manager->GetGlobalList(glkBlinder)) << "the group names no fixture yet";
    CCueList* fog = manager->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, fog);
    // An extra cue is inserted by hand. The rebuild on the rename must wipe it, which is how the
    // test proves the list really was rebuilt.
    fog->InsertCue(-1, false, false);
    bench.Outgoing();

    // Under its new name the fog machine stays in the fallback list, bound,
    // and the list is rebuilt once: the edit is gone.
    fogger->SetLabel("Smoke", false);
    ASSERT_EQ(fog, manager->GetGlobalList(glkFog));
    EXPECT_EQ((std::vector<std::string>{"Smoke"}), TargetLabels(fog));
    EXPECT_EQ(fogger, fog->GetTarget(0)->GetFixtureSub());
    EXPECT_EQ(1u, fog->GetCountCue());
    // Exactly one NOTIFY_GLOBAL is sent for the rename, even though the fog list keeps its
    // identity.
    EXPECT_EQ(1u, CountCode(bench.ListCodes(TCmdClass::CueListManager), NOTIFY_GLOBAL));
    fog->Go();
    bench.Step(1, {fog});
    // 255 on the fogger's channel after one step shows that the rebuilt target is bound to the
    // renamed fixture and not just relabelled.
    EXPECT_EQ(255, bench.Channel(fogger));

    // Renamed to the name the blinder group holds, the PAR enters the
    // blinder list, which is created for it.
    par->SetLabel("FLASH", false);
    CCueList* blinder = manager->GetGlobalList(glkBlinder);
    ASSERT_NE(nullptr, blinder);
    EXPECT_EQ((std::vector<std::string>{"FLASH"}), TargetLabels(blinder));
    EXPECT_EQ(par, blinder->GetTarget(0)->GetFixtureSub());

    // A member follows its fixture: renamed again, the PAR stays in the
    // list, under its new name.
    par->SetLabel("Par", false);
    ASSERT_EQ(blinder, manager->GetGlobalList(glkBlinder));
    EXPECT_EQ((std::vector<std::string>{"Par"}), TargetLabels(blinder));
    EXPECT_EQ(par, blinder->GetTarget(0)->GetFixtureSub());
    EXPECT_EQ(fog, manager->GetGlobalList(glkFog));
}

TEST(CueListGlobal, EveryRebuildReplacesTheContentAndIsNotified)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    bench.Named("Fog Machine", "Fogger");
    manager->UpdateGlobals();
    CCueList* fog = manager->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, fog);
    fog->InsertCue(-1, false, false);
    fog->SetLoop(false);
    bench.Outgoing();

    // An existing list rebuilt: once.
    manager->UpdateGlobals();
    EXPECT_EQ(fog, manager->GetGlobalList(glkFog));
    EXPECT_EQ(1u, fog->GetCountCue());
    // Rebuilding an existing list sends a single NOTIFY_GLOBAL, and the hand-inserted cue is gone
    // again.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_GLOBAL}), bench.ListCodes(TCmdClass::CueListManager));

    // A list created: twice. The patch's change rebuilds the fog list once
    // and the new strobe list twice.
    bench.Named("Strobe", "S1");
    // Traced: the fog rebuild sends one notification and the newly created strobe list sends two,
    // giving 3.
    EXPECT_EQ(3u, CountCode(bench.ListCodes(TCmdClass::CueListManager), NOTIFY_GLOBAL));
    ASSERT_NE(nullptr, manager->GetGlobalList(glkStrobe));
    manager->UpdateGlobals();
    // This is 2 rather than 5 because ListCodes consumed the earlier codes. The fog and strobe
    // lists each send one notification for a plain rebuild.
    EXPECT_EQ(2u, CountCode(bench.ListCodes(TCmdClass::CueListManager), NOTIFY_GLOBAL));

    // A list deleted: not at all.
    AddGroup(bench, "strobe", {});
    EXPECT_EQ(nullptr, manager->GetGlobalList(glkStrobe));
    // The empty strobe group deletes the strobe list without any notification. The single code
    // left is the fog list's ordinary rebuild.
    EXPECT_EQ(1u, CountCode(bench.ListCodes(TCmdClass::CueListManager), NOTIFY_GLOBAL));
}

TEST(CueListGlobal, AGlobalListPlaysAndItsPartsTellWithTheGlobalClasses)
{
    CCueListBench bench;
    CFixture* fogger = bench.Named("Fog Machine", "Fogger");
    bench.Manager()->UpdateGlobals();
    CCueList* fog = bench.Manager()->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, fog);
    bench.Outgoing();
    fog->Go();
    bench.Step(1, {fog});
    EXPECT_EQ(255, bench.Channel(fogger));
    // The cues of a global list report under the CueGlobal class, and the list's own changes
    // report under CueListGlobal. This keeps them apart from ordinary lists.
    const std::vector<CMacro> cues = bench.Notifications(TCmdClass::CueGlobal);
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(0, cues[0].GetIndex0());
    EXPECT_EQ(0, cues[0].GetIndex1());
    fog->Release();
    // After two steps the list is already stopped and the fogger channel is back at 0, so the
    // release has finished by then.
    bench.Step(2, {fog});
    EXPECT_EQ(clsStopped, fog->GetState());
    EXPECT_EQ(0, bench.Channel(fogger));
    EXPECT_FALSE(bench.Notifications(TCmdClass::CueListGlobal).empty());
}

TEST(CueListGenerator, ATestListOverADimmerStepsItTenTimes)
{
    CCueListBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    Select(bench, {dimmer});
    bench.Manager()->GenerateTestList();
    CCueList* list = bench.Manager()->FindByLabel("Test01");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ((std::vector<std::string>{"D1"}), TargetLabels(list));
    // The test list alternates full and off, starting and ending on full: the even indices 0 to 20
    // are full and the odd ones are off, giving 21 cues.
    ASSERT_EQ(21u, list->GetCountCue());
    const CTimeValue delay = bench.engine.GetOptions()->GetDelay();
    for (uint32_t i = 0; i < 21; ++i)
    {
        const CCue* cue = list->GetCue(static_cast<int>(i));
        EXPECT_EQ(ccondFollow, cue->GetCondition());
        EXPECT_EQ(Secs(0), cue->GetWait());
        EXPECT_EQ(delay, cue->GetDelay());
        EXPECT_EQ(CValue(i % 2 == 0 ? 1.0f : 0.0f), Argument(cue, 0, utDimmer)) << i;
    }
    // A second call adds Test02 instead of replacing Test01, so the label number counts up with
    // each call.
    bench.Manager()->GenerateTestList();
    EXPECT_NE(nullptr, bench.Manager()->FindByLabel("Test02"));
}

TEST(CueListGenerator, ATestListTakesItsBlocksFromTheFirstWholeFixture)
{
    CCueListBench bench;
    CFixture* bar = bench.Named("LED Bar", "Bar", "12 Channel");
    CFixture* spot = bench.Named("Spot", "Spot", "Standard");
    CFixture* par = bench.Named("RGB PAR", "Par");
    ASSERT_TRUE(bar && spot && par);
    Select(bench, {bar->GetSub(0), spot, par});
    bench.Manager()->GenerateTestList();
    CCueList* list = bench.Manager()->FindByLabel("Test01");
    ASSERT_NE(nullptr, list);
    // Cells are not targets; the Spot decides the blocks, the PAR does not.
    EXPECT_EQ((std::vector<std::string>{"Spot", "Par"}), TargetLabels(list));
    struct SBlock
    {
        UnitType kind;
        uint32_t cues;
        bool level;
    };
    std::vector<SBlock> blocks;
    for (UnitType kind : {utDimmer, utIris, utFocus, utFrost, utZoom, utStrobeLinear})
    {
        if (spot->FindWheel(kind))
        {
            // A level block steps full and off. For the dimmer that takes 21 cues, like the dimmer
            // test above, and 20 cues for any other level attribute.
            blocks.push_back({kind, kind == utDimmer ? 21u : 20u, true});
        }
    }
    ASSERT_EQ(nullptr, spot->FindWheel(utColourRgb));
    for (UnitType kind : {utColour1, utColour2, utColour3, utGobo1, utGobo2, utGobo3, utPrism})
    {
        if (const CPersWheel* wheel = spot->FindWheel(kind))
        {
            // A wheel block walks the slots five times and adds one closing cue. For example, a
            // 4-slot wheel gives 5 × 4 + 1 = 21 cues.
            blocks.push_back({kind, 5 * wheel->GetCountSlot() + 1, false});
        }
    }
    ASSERT_GE(blocks.size(), 4u);
    EXPECT_EQ(utDimmer, blocks[0].kind);
    uint32_t index = 0;
    for (const SBlock& block : blocks)
    {
        for (uint32_t i = 0; i < block.cues; ++i, ++index)
        {
            const CCue* cue = list->GetCue(static_cast<int>(index));
            ASSERT_NE(nullptr, cue) << index;
            // In every cue the first stream holds a single change, while the second stream carries
            // the attribute of the block being walked.
            EXPECT_EQ(1u, cue->GetStream(0)->GetCountChange()) << index;
            ASSERT_NE(nullptr, cue->GetStream(1)->FindChange(block.kind)) << index;
            if (block.level)
            {
                EXPECT_EQ(CValue(i % 2 == 0 ? 1.0f : 0.0f), Argument(cue, 1, block.kind)) << index;
            }
            else
            {
                const CPersWheel* wheel = spot->FindWheel(block.kind);
                // Every cue but the last cycles through the slots, and the last returns to slot 0.
                // With 3 slots: 16 cues, i = 14 gives slot 2 and i = 15, the last, gives 0.
                const uint32_t slot = i + 1 < block.cues ? i % wheel->GetCountSlot() : 0;
                EXPECT_EQ(CValue(slot), Argument(cue, 1, block.kind)) << index;
                EXPECT_EQ(Secs(1), cue->GetDelay());
            }
        }
    }
    // The blocks together account for every cue, so the list holds nothing beyond them.
    EXPECT_EQ(index, list->GetCountCue());
}

TEST(CueListGenerator, ColourMixBlocksFollowTheMixingChannels)
{
    struct SCase
    {
        const char* model;
        UnitType kind;
        CRgba first;
    };
    // The first colour of the mix block depends on the mixing system: RGB starts on pure red,
    // while the CMY case has its own first colour.
    const SCase cases[] = {{"RGB PAR", utColourRgb, CRgba(255, 0, 0, 255)},
                           {"CMY Colour Changer", utColourCmy, CRgba(87, 253, 233, 255)}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.model);
        CCueListBench bench;
        Select(bench, {bench.Named(c.model, "F")});
        bench.Manager()->GenerateTestList();
        CCueList* list = bench.Manager()->FindByLabel("Test01");
        ASSERT_NE(nullptr, list);
        ASSERT_GE(list->GetCountCue(), 40u);
        // The mix block comes after any level block.
        uint32_t start = 0;
        while (start < list->GetCountCue() &&
               !list->GetCue(static_cast<int>(start))->GetStream(0)->FindChange(c.kind))
        {
            ++start;
        }
        ASSERT_LE(start + 40, list->GetCountCue());
        EXPECT_EQ(CValue(c.first), Argument(list->GetCue(static_cast<int>(start)), 0, c.kind));
        // The mix block spans 40 cues and ends on white.
        EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)),
                  Argument(list->GetCue(static_cast<int>(start + 39)), 0, c.kind));
    }
}

TEST(CueListGenerator, WithoutAWholeFixtureTheTestListIsEmpty)
{
    CCueListBench bench;
    CFixture* bar = bench.Named("LED Bar", "Bar", "12 Channel");
    // Only a cell is selected, so there is no whole fixture. The list is still created, but it has
    // no targets and no cues.
    Select(bench, {bar->GetSub(1)});
    bench.Manager()->GenerateTestList();
    CCueList* list = bench.Manager()->FindByLabel("Test01");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0u, list->GetCountTarget());
    EXPECT_EQ(0u, list->GetCountCue());
}

TEST(CueListGenerator, AChaseStepsTheAttributeOverTheSelectionInItsOrder)
{
    CCueListBench bench;
    std::vector<CFixtureSub*> subs;
    for (int i = 0; i < 5; ++i)
    {
        subs.push_back(bench.Named("Dimmer", "D" + std::to_string(i)));
    }
    Select(bench, subs);
    SetChaseOrder(bench, goSynchronous);
    bench.Outgoing();
    bench.Manager()->GenerateChase();
    CCueList* chase = bench.Manager()->FindByLabel("Chase01");
    ASSERT_NE(nullptr, chase);
    // A generated chase is flagged as a chase with attack 0.5, is marked modified, and is
    // announced with exactly one NOTIFY_LIST.
    EXPECT_TRUE(chase->GetChase());
    EXPECT_FLOAT_EQ(0.5f, chase->GetAttack());
    EXPECT_TRUE(chase->IsModified());
    ASSERT_EQ(5u, chase->GetCountTarget());
    ASSERT_EQ(3u, chase->GetCountCue());
    // The synchronous order over 5 targets grows from the middle outwards: {2}, then {1,3}, then
    // {0,4}. That gives one cue per step, each halting.
    const std::vector<std::set<int>> lit = {{2}, {1, 3}, {0, 4}};
    for (int cue = 0; cue < 3; ++cue)
    {
        for (int stream = 0; stream < 5; ++stream)
        {
            const float expected = lit[cue].count(stream) ? 1.0f : 0.0f;
            EXPECT_EQ(CValue(expected), Argument(chase->GetCue(cue), stream, utDimmer))
                << cue << "/" << stream;
        }
        EXPECT_EQ(ccondHalt, chase->GetCue(cue)->GetCondition());
    }
    EXPECT_EQ(1u, CountCode(bench.ListCodes(TCmdClass::CueListManager), NOTIFY_LIST));

    // Cells are entries of the selection too.
    CFixture* bar = bench.Named("LED Bar", "Bar", "12 Channel");
    Select(bench, {bar->GetSub(0), bar->GetSub(1), subs[0], bar->GetSub(2)});
    SetChaseOrder(bench, goZigzag);
    bench.Manager()->GenerateChase();
    CCueList* zigzag = bench.Manager()->FindByLabel("Chase02");
    ASSERT_NE(nullptr, zigzag);
    EXPECT_EQ((std::vector<std::string>{"Bar - [01]", "Bar - [02]", "D0", "Bar - [03]"}),
              TargetLabels(zigzag));
    // A zigzag over 4 entries runs 0,1,2,3,2,1, which is 6 cues. The count is 2n − 2 because the
    // two ends are not repeated.
    EXPECT_EQ(6u, zigzag->GetCountCue());
}

TEST(CueListGenerator, AChaseOverNothingOrWithoutAnAttributeHasNoCues)
{
    CCueListBench bench;
    SetChaseOrder(bench, goForward);
    // No selection still creates a list with the chase settings. It simply has no targets and no
    // cues.
    bench.Manager()->GenerateChase();
    CCueList* empty = bench.Manager()->FindByLabel("Chase01");
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->GetChase());
    EXPECT_FLOAT_EQ(0.5f, empty->GetAttack());
    EXPECT_EQ(0u, empty->GetCountTarget());
    EXPECT_EQ(0u, empty->GetCountCue());

    Select(bench, {bench.Named("Dimmer", "D1")});
    // A parked attribute, like an unknown order below, gives no cues. The label number still
    // advances on each call.
    bench.engine.GetOptions()->SetGeneratorAttribute(utParked);
    bench.Manager()->GenerateChase();
    EXPECT_EQ(0u, bench.Manager()->FindByLabel("Chase02")->GetCountCue());
    SetChaseOrder(bench, goUnknown);
    bench.Manager()->GenerateChase();
    EXPECT_EQ(0u, bench.Manager()->FindByLabel("Chase03")->GetCountCue());
}

TEST(CueListGenerator, ChaseStepsInEveryOrder)
{
    typedef std::vector<std::vector<uint32_t>> TSteps;
    struct SCase
    {
        uint32_t order;
        uint32_t count;
        TSteps steps;
    };
    // With an even count, the synchronous middle step lights the two centre targets together.
    // Zigzag over 1 or 2 targets has nothing to turn back on. An unknown or out-of-range order
    // produces no steps.
    const SCase cases[] = {
        {goForward, 3, {{0}, {1}, {2}}},
        {goForward, 0, {}},
        {goReversed, 3, {{2}, {1}, {0}}},
        {goZigzag, 4, {{0}, {1}, {2}, {3}, {2}, {1}}},
        {goZigzag, 3, {{0}, {1}, {2}, {1}}},
        {goZigzag, 2, {{0}, {1}}},
        {goZigzag, 1, {{0}}},
        {goSynchronous, 5, {{2}, {1, 3}, {0, 4}}},
        {goSynchronous, 6, {{2, 3}, {1, 4}, {0, 5}}},
        {goSynchronous, 2, {{0, 1}}},
        {goSynchronous, 1, {{0}}},
        {goUnknown, 4, {}},
        {99, 4, {}},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.steps, Steps(c.order, c.count)) << c.order << " over " << c.count;
    }
}

TEST(CueListGenerator, ARandomChaseLightsEveryTargetExactlyOnce)
{
    std::set<std::vector<uint32_t>> orders;
    for (uint32_t count = 1; count <= 12; ++count)
    {
        for (int round = 0; round < 20; ++round)
        {
            // Random order gives one step per target, and each step lights a single target.
            const std::vector<std::vector<uint32_t>> steps = Steps(goRandom, count);
            ASSERT_EQ(count, steps.size());
            std::vector<uint32_t> order;
            for (const std::vector<uint32_t>& step : steps)
            {
                ASSERT_EQ(1u, step.size());
                order.push_back(step[0]);
            }
            if (count == 6)
            {
                // Only the orders over six targets are collected, to check that the shuffles vary
                // from round to round.
                orders.insert(order);
            }
            // After sorting, the order must read 0..count−1. This proves every target is lit
            // exactly once, with no repeats and no gaps.
            std::sort(order.begin(), order.end());
            for (uint32_t i = 0; i < count; ++i)
            {
                EXPECT_EQ(i, order[i]);
            }
        }
    }
    // Twenty shuffles of six are not all the same.
    EXPECT_GT(orders.size(), 1u);
}
