/*
 * Tests how the engine relays each change notification to its managers and playbacks, using the
 * fakes in CFakedEngine. Each test sends notifications through f.Notify, which returns the batches
 * posted to the interface, and checks f.log, the ordered record of calls the fakes received. The
 * fixture builds one patched fixture with four cells, which the tests reach by fixture index 0 and
 * cell indices 0 to 3. Tests that add stack-allocated groups or lists to the fake managers clear
 * those containers before returning, because the objects are destroyed when the test ends.
 */
#include "engine/Engine.h"

#include "engine/core/BeatSynthesiser.h"
#include "support/EngineFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const uint32_t kRelease = 6;

class EngineRelay : public ::testing::Test
{
protected:
    // Registers a single fixture with cells 0 to 3, so fixture index 0 resolves and any fixture
    // index from 1, or cell index from 4, does not.
    EngineRelay()
    {
        fixture = new CTestFixture(&f.engine, &f.fixtures, f.log);
        fixture->SetCountSub(4);
        f.fixtures.fixtures.push_back(fixture);
    }

    CFakedEngine f;
    CTestFixture* fixture = nullptr;
};
} // namespace

TEST_F(EngineRelay, EveryNotificationReachesTheInterfaceFirstAsABatchOfOne)
{
    // Whatever the class, and before any reaction to it.
    const TCmdClass classes[] = {TCmdClass::BootManager, TCmdClass::FixtureManager, TCmdClass::Programmer,
                                 TCmdClass::Options,     TCmdClass::PlaybackGlobal, TCmdClass::Unknown};
    // Every class must pass the notification on unchanged, and a class with its own reaction must
    // still post this batch first. ASSERT_LE allows further batches after it.
    for (TCmdClass classId : classes)
    {
        const CMacro macro = Notification(classId, 3, 2);
        const std::vector<CMacroList> sent = f.Notify(macro);
        ASSERT_LE(1u, sent.size()) << static_cast<int>(classId);
        EXPECT_EQ(1u, sent[0].GetCount());
        EXPECT_FALSE(sent[0].IsUndoable());
        EXPECT_EQ(macro, sent[0].GetMacro(0));
    }
}

TEST_F(EngineRelay, ClassWithoutARowCausesNothingElse)
{
    f.Notify(Notification(TCmdClass::BootManager, 3));
    f.Notify(Notification(TCmdClass::PlaybackGlobal, 301, 0));
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.actions.fired.empty());
}

TEST_F(EngineRelay, PatchChanges)
{
    struct Case
    {
        uint32_t code;
        CallLog expected;
    };
    // The two refresh calls for code 3 carry a null target. Codes 4 and 289 have no entry, so they
    // must produce no call at all.
    const Case cases[] = {
        {3, {{"Groups.RefreshFixture", nullptr}, {"CueLists.RefreshFixture", nullptr}}},
        {117, {{"Selection.Clear"}}},
        {4, {}},
        {289, {}},
    };
    for (const Case& c : cases)
    {
        f.log.clear();
        f.Notify(Notification(TCmdClass::FixtureManager, c.code));
        EXPECT_EQ(c.expected, f.log) << "code " << c.code;
    }
}

TEST_F(EngineRelay, FixtureAndCellLabelsRefreshInOrder)
{
    CFixtureSub* cell = fixture->GetSub(2);
    // For both codes, the fixture notification and then the cell-2 notification each go through
    // the same three managers in the same order. That gives six calls, and the cell block comes
    // after the fixture block.
    for (uint32_t code : {96u, 289u})
    {
        f.log.clear();
        f.Notify(Notification(TCmdClass::Fixture, code, 0));
        f.Notify(Notification(TCmdClass::FixtureSub, code, 0, 2));
        const CallLog expected = {{"Groups.RefreshFixture", fixture},    {"CueLists.RefreshFixture", fixture},
                                  {"Selection.RefreshFixture", fixture}, {"Groups.RefreshFixture", cell},
                                  {"CueLists.RefreshFixture", cell},     {"Selection.RefreshFixture", cell}};
        EXPECT_EQ(expected, f.log) << "code " << code;
    }
}

TEST_F(EngineRelay, UnresolvedFixtureOrCellIsOnlyPosted)
{
    // Cell 4 is past the last cell, fixture 1 does not exist, and neither does fixture 7. Each is
    // still posted as one batch, but no manager is called.
    EXPECT_EQ(1u, f.Notify(Notification(TCmdClass::FixtureSub, 289, 0, 4)).size());
    EXPECT_EQ(1u, f.Notify(Notification(TCmdClass::FixtureSub, kRelease, 1, 0)).size());
    EXPECT_EQ(1u, f.Notify(Notification(TCmdClass::Fixture, kRelease, 7)).size());
    EXPECT_TRUE(f.log.empty());
}

TEST_F(EngineRelay, ReleasedFixtureLeavesEveryManagerInOrder)
{
    f.Notify(Notification(TCmdClass::Fixture, kRelease, 0));
    const CallLog expected = {{"Programmer.RemoveFixture", fixture},
                              {"Groups.RemoveFixture", fixture},
                              {"CueLists.RemoveFixture", fixture},
                              {"Selection.RemoveFixture", fixture}};
    EXPECT_EQ(expected, f.log);
}

TEST_F(EngineRelay, ReleasedCellRemovesOnlyThatCell)
{
    // A mode with fewer cells drops cell 3; the fixture and its other cells
    // keep their programmer values, group places, cue targets and selection.
    CFixtureSub* cell = fixture->GetSub(3);
    f.Notify(Notification(TCmdClass::FixtureSub, kRelease, 0, 3));
    const CallLog expected = {{"Programmer.RemoveFixture", cell},
                              {"Groups.RemoveFixture", cell},
                              {"CueLists.RemoveFixture", cell},
                              {"Selection.RemoveFixture", cell}};
    EXPECT_EQ(expected, f.log);
}

TEST_F(EngineRelay, DestroyedCellsAreRemovedOneByOne)
{
    // The addresses are kept as integers because SetCountSub(2) destroys cells 2 and 3. After that
    // the test can only compare their identities and must not dereference them.
    const uintptr_t cell2 = reinterpret_cast<uintptr_t>(fixture->GetSub(2));
    const uintptr_t cell3 = reinterpret_cast<uintptr_t>(fixture->GetSub(3));
    fixture->SetCountSub(2);
    std::vector<Call> removed;
    for (const Call& call : f.log)
    {
        if (call.what == "Programmer.RemoveFixture")
        {
            removed.push_back(call);
        }
    }
    // Cells go from the highest index down, 3 before 2. Each dropped cell leaves four managers,
    // giving the 8 calls expected below.
    EXPECT_EQ((CallLog{{"Programmer.RemoveFixture", cell3}, {"Programmer.RemoveFixture", cell2}}), removed);
    EXPECT_EQ(8u, f.log.size());
}

TEST_F(EngineRelay, DeletingANullFixtureDoesNothing)
{
    f.engine.OnFixtureDeleted(nullptr);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(EngineRelay, StopSequenceCleansUpLikeAnyDeletion)
{
    // Once stopping, the accessors answer null; the relays must still reach
    // the managers when the stop clears the patch.
    f.engine.RequestStop();
    ASSERT_EQ(nullptr, f.engine.GetProgrammer());
    CFixtureSub* cell = fixture->GetSub(0);
    f.log.clear();
    f.engine.StopSequence();
    const CallLog expectedFirst = {{"Programmer.RemoveFixture", cell},
                                   {"Groups.RemoveFixture", cell},
                                   {"CueLists.RemoveFixture", cell},
                                   {"Selection.RemoveFixture", cell}};
    // Twenty calls are four managers times the four cells plus the fixture. The cell-0 block is
    // the last cell block, at entries 12 to 15, and the fixture's own block fills entries 16 to
    // 19.
    ASSERT_EQ(20u, f.log.size());
    EXPECT_EQ(expectedFirst, CallLog(f.log.end() - 8, f.log.end() - 4));
    EXPECT_EQ(Call({"Programmer.RemoveFixture", fixture}), f.log[16]);
    EXPECT_EQ(Call({"Selection.RemoveFixture", fixture}), f.log[19]);
}

TEST_F(EngineRelay, GroupManagerChanges)
{
    f.Notify(Notification(TCmdClass::GroupManager, 3));
    // Code 3 updates the cue-list globals before rebinding with a null group. Code 4 below must
    // stay silent.
    EXPECT_EQ((CallLog{{"CueLists.UpdateGlobals"}, {"Playbacks.RebindGroup", nullptr}}), f.log);
    f.log.clear();
    f.Notify(Notification(TCmdClass::GroupManager, 4));
    EXPECT_TRUE(f.log.empty());
}

TEST_F(EngineRelay, GroupChanges)
{
    CTestGroup group(&f.engine, &f.groups);
    // The group holds three members: one bound to cell 1, one with no target, and one bound to the
    // whole fixture. Only the cell-bound member appears in the render call for code 300.
    group.members.emplace_back(new CTestMember(&group, fixture->GetSub(1)));
    group.members.emplace_back(new CTestMember(&group, nullptr));
    group.members.emplace_back(new CTestMember(&group, fixture));
    f.groups.groups.push_back(&group);
    struct Case
    {
        uint32_t code;
        CallLog expected;
    };
    const Case cases[] = {
        {0, {{"Playbacks.RebindGroup", &group}, {"CueLists.UpdateGlobals"}}},
        {289, {{"Playbacks.RebindGroup", &group}, {"CueLists.UpdateGlobals"}}},
        {3, {{"CueLists.UpdateGlobals"}}},
        {300,
         {{"Playbacks.RefreshGroup", &group},
          {"Playbacks.OnGroupChanged", &group, 300},
          {"Cell.RenderAttribute", fixture->GetSub(1), 3}}},
        {38, {{"Playbacks.RefreshGroup", &group}, {"Selection.SyncGroups"}}},
        {7, {}},
    };
    for (const Case& c : cases)
    {
        f.log.clear();
        f.Notify(Notification(TCmdClass::Group, c.code, 0));
        EXPECT_EQ(c.expected, f.log) << "code " << c.code;
    }
    f.log.clear();
    // Group index 1 does not resolve, because only one group is registered.
    f.Notify(Notification(TCmdClass::Group, 289, 1));
    EXPECT_TRUE(f.log.empty());
    f.groups.groups.clear();
}

TEST_F(EngineRelay, DeletedGroupIsForgottenByThePlaybacks)
{
    std::unique_ptr<CGroup> group(new CTestGroup(&f.engine, &f.groups));
    // The address is captured before reset because the fake log records only the destroyed group's
    // identity.
    const uintptr_t address = reinterpret_cast<uintptr_t>(group.get());
    group.reset();
    EXPECT_EQ((CallLog{{"Playbacks.ForgetGroup", address}}), f.log);
}

TEST_F(EngineRelay, ListManagersRebindThePlaybacksExceptForModifiedReleaseAnd117)
{
    for (TCmdClass classId : {TCmdClass::CueListManager, TCmdClass::StackListManager})
    {
        for (uint32_t code : {0u, 3u, 4u, 6u, 117u, 289u})
        {
            f.log.clear();
            f.Notify(Notification(classId, code));
            // Codes 4, 6 and 117 are the only ones checked that skip BindTargets. Both
            // list-manager classes follow the same rule.
            const bool rebinds = code != 4 && code != 6 && code != 117;
            EXPECT_EQ(rebinds ? CallLog{{"Playbacks.BindTargets"}} : CallLog{}, f.log)
                << static_cast<int>(classId) << " code " << code;
        }
    }
}

TEST_F(EngineRelay, CueListChangesReachThePlaybacksExceptTheQuietCodes)
{
    CTestCueList list(&f.engine, &f.cueLists, 2);
    CTestCueList global(&f.engine, &f.cueLists, 0);
    f.cueLists.lists.push_back(&list);
    // Global slot 0 is null, so only index 1 resolves to a global list. The out-of-range indices
    // sent after the loop (global 3, cue list 1) must produce nothing.
    f.cueLists.globals = {nullptr, &global};
    for (uint32_t code : {0u, 3u, 6u, 7u, 11u, 13u, 29u, 109u, 116u, 196u, 289u})
    {
        // For every non-quiet code, the list and then the global each get a refresh followed by a
        // change call carrying the same code.
        const bool quiet = code == 6 || code == 11 || code == 29 || code == 109 || code == 116 || code == 196;
        f.log.clear();
        f.Notify(Notification(TCmdClass::CueList, code, 0));
        f.Notify(Notification(TCmdClass::CueListGlobal, code, 1));
        const CallLog expected = quiet ? CallLog{}
                                       : CallLog{{"Playbacks.RefreshCueList", &list},
                                                 {"Playbacks.OnCueListChanged", &list, code},
                                                 {"Playbacks.RefreshCueList", &global},
                                                 {"Playbacks.OnCueListChanged", &global, code}};
        EXPECT_EQ(expected, f.log) << "code " << code;
    }
    f.log.clear();
    f.Notify(Notification(TCmdClass::CueListGlobal, 7, 3));
    f.Notify(Notification(TCmdClass::CueList, 7, 1));
    EXPECT_TRUE(f.log.empty());
    f.cueLists.lists.clear();
    f.cueLists.globals.clear();
}

TEST_F(EngineRelay, StackListChanges)
{
    CStackList list(&f.engine, &f.stackLists);
    f.stackLists.lists.push_back(&list);
    f.Notify(Notification(TCmdClass::StackList, 7, 0));
    // Only code 7 on list 0 reaches the playbacks. The kRelease notification and the unresolved
    // list index 1 add no call.
    f.Notify(Notification(TCmdClass::StackList, kRelease, 0));
    f.Notify(Notification(TCmdClass::StackList, 7, 1));
    EXPECT_EQ((CallLog{{"Playbacks.OnStackListChanged", &list, 7}}), f.log);
    f.stackLists.lists.clear();
}

TEST_F(EngineRelay, DeletedListsAreForgotten)
{
    std::unique_ptr<CCueList> doomedCueList(new CTestCueList(&f.engine, &f.cueLists, 0));
    const uintptr_t cueList = reinterpret_cast<uintptr_t>(doomedCueList.get());
    doomedCueList.reset();
    std::unique_ptr<CStackList> doomedStackList(new CStackList(&f.engine, &f.stackLists));
    const uintptr_t stackList = reinterpret_cast<uintptr_t>(doomedStackList.get());
    doomedStackList.reset();
    // A destroyed cue list is first removed from the stacks and then forgotten by the playbacks. A
    // destroyed stack list is only forgotten.
    const CallLog expected = {{"Stacks.RemoveCueList", cueList},
                              {"Playbacks.ForgetCueList", cueList},
                              {"Playbacks.ForgetStackList", stackList}};
    EXPECT_EQ(expected, f.log);
}

TEST_F(EngineRelay, WebServerSettingsGiveThePortThenTheEnableFlag)
{
    COptions* options = f.engine.GetOptions();
    options->SetWebServerPort(9000);
    // Setting the port also re-sends the current enable flag, which is 0 here. Enabling sends the
    // port again before the flag. The later option notification with code 96 must not repeat
    // either call.
    EXPECT_EQ((CallLog{{"Web.SetPort", nullptr, 9000}, {"Web.SetEnabled", nullptr, 0}}), f.log);
    f.log.clear();
    options->SetEnableWebServer(true);
    EXPECT_EQ((CallLog{{"Web.SetPort", nullptr, 9000}, {"Web.SetEnabled", nullptr, 1}}), f.log);
    f.log.clear();
    f.Notify(Notification(TCmdClass::Options, 96));
    EXPECT_TRUE(f.log.empty());
}

TEST_F(EngineRelay, ArtNetSettingsSwitchTheSender)
{
    // The sender is pointed at a closed loopback port: nothing leaves this host.
    CArtNetOutput* output = CEngineTestAccess::ArtNetOutput(f.engine);
    // Port 0 leaves the local port unchosen. The destination callback reports success only when
    // SDLNet_ResolveHost returns 0.
    output->SetLocalPort(0);
    output->SetDestinationSource([](IPaddress& destination)
                                 { return SDLNet_ResolveHost(&destination, "127.0.0.1", 9) == 0; });
    COptions* options = f.engine.GetOptions();
    options->SetEnableArtnet(true);
    EXPECT_TRUE(output->IsEnabled());
    // Changing the universe while enabled must leave the sender enabled.
    options->SetArtnetUniverse(3);
    EXPECT_TRUE(output->IsEnabled());
    options->SetEnableArtnet(false);
    EXPECT_FALSE(output->IsEnabled());
}

TEST_F(EngineRelay, BeatSynthesiserRelays)
{
    CBeatSynthesiser* beat = f.engine.GetBeatSynthesiser();
    beat->SetBpm(100);
    // 60 / 100 / 8 seconds, in microseconds.
    EXPECT_EQ((CallLog{{"Playbacks.SetBeatPeriod", nullptr, 75000}}), f.log);
    f.log.clear();
    // 0.075 seconds is exactly one 75000-microsecond period, so one step fires. The playback fake
    // also records the eighth length it was given.
    beat->Advance(0.075f);
    EXPECT_EQ((CallLog{{"Playbacks.OnBeatStep", nullptr, 1}}), f.log);
    EXPECT_FLOAT_EQ(0.075f, f.playbacks.lastStepEighth);
    f.log.clear();
    // With the next step marked, the same one-period advance is reported as a marked step instead
    // of a plain step.
    beat->MarkNextStep();
    beat->Advance(0.075f);
    EXPECT_EQ((CallLog{{"Playbacks.OnBeatMarkedStep"}}), f.log);
}
