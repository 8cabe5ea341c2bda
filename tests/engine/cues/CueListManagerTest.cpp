/*
 * Tests of the cue-list manager, driven mostly through the bench's Send, which delivers macros of
 * the classes CueListManager, CueList and CueListGlobal and then reads back notifications and
 * answers. ManagerMacro builds a manager message, Labels reads the ordinary lists in order, and
 * SThreeLists sets up a manager holding A, B and C with its flag cleared and its messages drained,
 * so each expectation sees only what its own step produced. Patching a "Fog Machine" fixture
 * brings a global list into being, which the manager keeps apart from the ordinary lists in
 * counts, indexes, digest, removal and the modified flag.
 */
#include "engine/cues/CueListManager.h"

#include "support/CueListTestSupport.h"
#include "support/EngineFakes.h"

#include <cmath>

// The cue-list manager: its collection of lists with unique labels, the
// messages of class 45 through the engine's inbox, routing, the combined
// modified flag, the tick guard and the relays from the patch.

namespace
{
// The macro's first index carries level0. Add reads it as the insert position and Move reads it as
// the list to move; the default -1 makes Add append.
CMacro ManagerMacro(TCmdCommand command, const CValue& value = CValue(), int level0 = -1)
{
    CMacro macro(TCmdClass::CueListManager, command);
    macro.SetIndex0(level0);
    macro.SetValue(value);
    return macro;
}

// Only the ordinary lists are read, because GetCountCueList leaves the global lists out.
// GetCueList takes an int and returns null out of range, so the loop stays below the count.
std::vector<std::string> Labels(const CCueListManager* manager)
{
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < manager->GetCountCueList(); ++i)
    {
        labels.push_back(manager->GetCueList(static_cast<int>(i))->GetLabel());
    }
    return labels;
}

// A bench whose manager holds the lists A, B and C and nothing to save.
struct SThreeLists
{
    // The Clear and the reset of bench.list keep anything from the bench's own setup out of the
    // fixture.
    SThreeLists()
    {
        manager = bench.Manager();
        manager->Clear();
        bench.list = nullptr;
        for (const char* label : {"A", "B", "C"})
        {
            // With -1 each list is appended, so A, B and C sit at indexes 0, 1 and 2.
            manager->AddCueList(label, -1, true);
        }
        // New lists are born modified, so the flag is cleared. Outgoing then drains the additions'
        // messages so that later checks start from nothing.
        manager->SetModified(false);
        bench.Outgoing();
    }
    // Both helpers drain the manager's messages as they read them. Codes keeps only the codes;
    // Notes keeps the whole macros, so their value and index can be checked.
    std::vector<uint32_t> Codes() { return bench.ListCodes(TCmdClass::CueListManager); }
    std::vector<CMacro> Notes() { return bench.Notifications(TCmdClass::CueListManager); }

    CCueListBench bench;
    CCueListManager* manager = nullptr;
};
} // namespace

TEST(CueListManager, AddPutsTheListAtThePositionZeroFirst)
{
    struct SCase
    {
        int position;
        std::vector<std::string> order;
    };
    // Positions 0 to 3 insert there. Any position past the end, such as 9, or below zero, such as
    // -1 or -4, appends after C.
    const SCase cases[] = {
        {0, {"New", "A", "B", "C"}},  {1, {"A", "New", "B", "C"}}, {2, {"A", "B", "New", "C"}},
        {3, {"A", "B", "C", "New"}},  {9, {"A", "B", "C", "New"}}, {-1, {"A", "B", "C", "New"}},
        {-4, {"A", "B", "C", "New"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.position);
        SThreeLists f;
        f.bench.Send(ManagerMacro(TCmdCommand::Add, CValue("New"), c.position));
        EXPECT_EQ(c.order, Labels(f.manager));
        // A new list is born modified, so the combined flag has changed
        // before the manager sets its own.
        EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST}), f.Codes());
        EXPECT_TRUE(f.manager->IsModified());
    }
}

TEST(CueListManager, UndoingTheRemovalOfTheFirstListPutsItBackFirst)
{
    SThreeLists f;
    CCueList* first = f.manager->GetCueList(0);
    // Turning off looping on A gives it a setting that the undo further down must restore on the
    // re-added list.
    first->SetLoop(false);
    f.bench.Outgoing();
    // The index goes in the value as an unsigned number. The note that follows carries 113 with
    // the former index 0, and the undo uses that index.
    f.bench.Send(ManagerMacro(TCmdCommand::Remove, CValue(0u)));
    const std::vector<CMacro> notes = f.Notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(CValue(113u), notes[0].GetValue());
    EXPECT_EQ(0, notes[0].GetIndex0());
    // The interface's undo: add at the former index, then restore the
    // list's own settings there.
    f.bench.Send(ManagerMacro(TCmdCommand::Add, CValue("A"), 0));
    // A CueList-class message finds its list by its first index, so this reaches the A that was
    // just put back at position 0.
    CMacro loop(TCmdClass::CueList, TCmdCommand::ccSetLoop);
    loop.SetIndex0(0);
    loop.SetValue(CValue(false));
    f.bench.Send(loop);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Labels(f.manager));
    EXPECT_FALSE(f.manager->GetCueList(0)->GetLoop());
    EXPECT_TRUE(f.manager->GetCueList(1)->GetLoop());
}

TEST(CueListManager, NewLabelsAreMadeUnique)
{
    struct SCase
    {
        std::vector<std::string> present;
        std::string wanted;
        std::string label;
    };
    // Labels compare without regard to case. A taken label gains " - Copy" and then " - Copy (2)".
    // An empty wish takes the lowest free two-digit CueList number, so with CueList01 and
    // CueList03 present it gets CueList02.
    const SCase cases[] = {
        {{}, "Front", "Front"},
        {{"Front"}, "Front", "Front - Copy"},
        {{"Front", "Front - Copy"}, "Front", "Front - Copy (2)"},
        {{"Front"}, "front", "front - Copy"},
        {{"CueList01", "CueList03"}, "", "CueList02"},
        {{"cuelist01"}, "", "CueList02"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.wanted);
        // A manager with no engine is enough for label handling.
        CCueListManager manager(nullptr);
        for (const std::string& label : c.present)
        {
            manager.AddCueList(label, -1, true);
        }
        EXPECT_EQ(c.label, manager.AddCueList(c.wanted, -1, true)->GetLabel());
    }
    CCueListManager manager(nullptr);
    // 99 empty wishes use up CueList01 to CueList99, so the next label grows to three digits
    // rather than wrapping.
    for (int i = 1; i <= 99; ++i)
    {
        manager.AddCueList(std::string(), -1, true);
    }
    EXPECT_EQ("CueList99", manager.GetCueList(98)->GetLabel());
    EXPECT_EQ("CueList100", manager.MakeNewLabel());
}

TEST(CueListManager, TheGlobalListsLabelsAreTakenWhileTheyExist)
{
    CCueListBench bench;
    CCueListManager* manager = bench.Manager();
    // Before the fog list exists an ordinary list may take its label ...
    CCueList* early = manager->AddCueList("__global_fog__", -1, true);
    EXPECT_EQ("__global_fog__", early->GetLabel());
    ASSERT_TRUE(bench.Patch("Fog Machine"));
    CCueList* fog = manager->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, fog);
    EXPECT_EQ("__global_fog__", fog->GetLabel());
    // ... and is found first.
    EXPECT_EQ(early, manager->FindByLabel("__GLOBAL_FOG__"));
    manager->RemoveCueList(early);
    EXPECT_EQ(fog, manager->FindByLabel("__GLOBAL_FOG__"));
    // Once the global list holds the label, a new list asking for it gets a copy label.
    EXPECT_EQ("__GLOBAL_FOG__ - Copy", manager->AddCueList("__GLOBAL_FOG__", -1, true)->GetLabel());
    // A global list is no ordinary list.
    EXPECT_EQ(-1, manager->IndexOfCueList(fog));
    EXPECT_EQ(0, manager->IndexOfGlobalList(fog));
    EXPECT_EQ(0, fog->GetIndex());
    // RemoveCueList leaves a global list in place.
    manager->RemoveCueList(fog);
    EXPECT_EQ(fog, manager->GetGlobalList(glkFog));
    EXPECT_EQ(nullptr, manager->FindByLabel("nothing"));
}

TEST(CueListManager, GettersRejectIndexesOutOfRange)
{
    SThreeLists f;
    EXPECT_EQ(nullptr, f.manager->GetCueList(-1));
    EXPECT_EQ(nullptr, f.manager->GetCueList(3));
    EXPECT_EQ(nullptr, f.manager->GetGlobalCueList(-1));
    EXPECT_EQ(nullptr, f.manager->GetGlobalCueList(3));
    // glkFog is a valid global slot, but 7 is out of range, so the lookup returns null.
    EXPECT_EQ(nullptr, f.manager->GetGlobalList(7));
    EXPECT_EQ(-1, f.manager->IndexOfCueList(nullptr));
    EXPECT_EQ(-1, f.manager->IndexOfGlobalList(nullptr));
    EXPECT_EQ(-1, f.manager->IndexOfGlobalList(f.manager->GetCueList(0)));
}

TEST(CueListManager, CountAndDigestAnswerForTheOrdinaryListsOnly)
{
    SThreeLists f;
    ASSERT_TRUE(f.bench.Patch("Fog Machine"));
    ASSERT_NE(nullptr, f.manager->GetGlobalList(glkFog));
    // The digest covers the ordinary lists only, so renaming the global list leaves it unchanged,
    // while renaming C further down changes it.
    const CDigest before = f.manager->GetDigest();
    f.manager->GetGlobalList(glkFog)->SetLabel("edited");
    EXPECT_EQ(before, f.manager->GetDigest());
    f.bench.Outgoing();
    f.bench.Send(ManagerMacro(TCmdCommand::GetCount));
    f.bench.Send(ManagerMacro(TCmdCommand::GetCountGlobal));
    f.bench.Send(ManagerMacro(TCmdCommand::ccDigest));
    f.bench.Send(ManagerMacro(TCmdCommand::GetLabel));
    // Of the four queries only GetCount and ccDigest answer, in that order; the count of 3 leaves
    // out the fog list.
    const std::vector<CMacro> answers = f.bench.Answers();
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(CValue(3u), answers[0].GetValue());
    EXPECT_EQ(CValue(f.manager->GetDigest()), answers[1].GetValue());
    f.manager->GetCueList(2)->SetLabel("Z");
    EXPECT_NE(before, f.manager->GetDigest());
}

TEST(CueListManager, RemoveByIndexOrLabelAndNothingElse)
{
    SThreeLists f;
    // Each of these is refused: 3 is past the last index, "nobody" matches no label, and a float
    // or a bool is not taken as an index or a label. None of them notifies or marks the manager.
    for (const CValue& value : {CValue(3u), CValue("nobody"), CValue(1.0f), CValue(true)})
    {
        f.bench.Send(ManagerMacro(TCmdCommand::Remove, value));
    }
    EXPECT_EQ(3u, f.manager->GetCountCueList());
    EXPECT_TRUE(f.Notes().empty());
    EXPECT_FALSE(f.manager->IsModified());

    CCueList* third = f.manager->GetCueList(2);
    f.bench.Send(ManagerMacro(TCmdCommand::Remove, CValue(1u)));
    const std::vector<CMacro> notes = f.Notes();
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(CValue(113u), notes[0].GetValue());
    EXPECT_EQ(1, notes[0].GetIndex0());
    EXPECT_EQ(CValue(static_cast<uint32_t>(NOTIFY_MODIFIED)), notes[1].GetValue());
    // The lists after the removed one move down, and each one's own index follows.
    EXPECT_EQ(1, f.manager->IndexOfCueList(third));
    EXPECT_EQ(1, third->GetIndex());

    // "c" matches C regardless of case. After B's removal this leaves only A.
    f.bench.Send(ManagerMacro(TCmdCommand::Remove, CValue("c")));
    EXPECT_EQ((std::vector<std::string>{"A"}), Labels(f.manager));
}

TEST(CueListManager, MoveStepsAListAndStopsAtEitherEnd)
{
    struct SCase
    {
        int list;
        CValue places;
        std::vector<std::string> order;
    };
    // The value is a float count of places. B moved by 5 stops at the end, giving A, C, B, and C
    // moved by -1.5 goes up one place, giving the same order. The remaining cases leave the order
    // alone: 512 and -600, NaN, a zero move, a move off either end and the list indexes 3 and -1.
    const SCase cases[] = {
        {1, CValue(5.0f), {"A", "C", "B"}},          {2, CValue(-1.5f), {"A", "C", "B"}},
        {0, CValue(-1.0f), {"A", "B", "C"}},         {1, CValue(0.0f), {"A", "B", "C"}},
        {1, CValue(512.0f), {"A", "B", "C"}},        {1, CValue(-600.0f), {"A", "B", "C"}},
        {1, CValue(std::nanf("")), {"A", "B", "C"}}, {3, CValue(-1.0f), {"A", "B", "C"}},
        {-1, CValue(1.0f), {"A", "B", "C"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.list);
        SThreeLists f;
        f.bench.Send(ManagerMacro(TCmdCommand::Move, c.places, c.list));
        EXPECT_EQ(c.order, Labels(f.manager));
        const bool moved = c.order != std::vector<std::string>{"A", "B", "C"};
        const std::vector<uint32_t> codes =
            moved ? std::vector<uint32_t>{NOTIFY_MODIFIED, NOTIFY_LIST} : std::vector<uint32_t>{};
        EXPECT_EQ(codes, f.Codes());
    }
}

TEST(CueListManager, ClearRemovesEveryOrdinaryListAndLeavesTheGlobalOnes)
{
    SThreeLists f;
    ASSERT_TRUE(f.bench.Patch("Fog Machine"));
    f.bench.Outgoing();
    f.bench.Send(ManagerMacro(TCmdCommand::Clear));
    EXPECT_EQ(0u, f.manager->GetCountCueList());
    EXPECT_NE(nullptr, f.manager->GetGlobalList(glkFog));
    // A clear that removes lists sends 117, then LIST, then MODIFIED. The global fog list survives
    // it.
    EXPECT_EQ((std::vector<uint32_t>{117, NOTIFY_LIST, NOTIFY_MODIFIED}), f.Codes());
    // Clearing an empty collection only says so.
    f.manager->SetModified(false);
    f.bench.Outgoing();
    f.bench.Send(ManagerMacro(TCmdCommand::Clear));
    EXPECT_EQ((std::vector<uint32_t>{117}), f.Codes());
    EXPECT_FALSE(f.manager->IsModified());
}

TEST(CueListManager, AddAndStoreRecordsTheFirstCueFromTheProgrammer)
{
    CFakedEngine f;
    // The manager is bound to a faked engine so that the programmer's calls land in its log.
    // Unbind at the end pairs with this Bind.
    CCueListManager manager(&f.engine);
    manager.Bind();
    manager.AddCueList("Take", -1, true);
    // AddAndStore makes a list with a unique label, so "Take" becomes "Take - Copy". It has the
    // programmer record into the new list's single cue, passing that cue and 0.
    manager.HandleMacro(ManagerMacro(TCmdCommand::AddAndStore, CValue("Take")));
    ASSERT_EQ(2u, manager.GetCountCueList());
    CCueList* stored = manager.GetCueList(1);
    EXPECT_EQ("Take - Copy", stored->GetLabel());
    ASSERT_EQ(1u, stored->GetCountCue());
    CallLog recorded;
    for (const Call& call : f.log)
    {
        // "Programmer." has 11 characters, so this keeps only the calls whose names start with it.
        if (call.what.compare(0, 11, "Programmer.") == 0)
        {
            recorded.push_back(call);
        }
    }
    EXPECT_EQ((CallLog{{"Programmer.RecordIntoCue", stored->GetCue(0), 0}}), recorded);
    EXPECT_TRUE(manager.IsModified());
    manager.Unbind();
}

TEST(CueListManager, GenerateTakesOnlyItsTwoArguments)
{
    SThreeLists f;
    // Value 2 creates nothing and sends nothing. Values 0 and 1 append lists labelled Chase01 and
    // Test01.
    f.bench.Send(ManagerMacro(TCmdCommand::ccGenerate, CValue(2u)));
    EXPECT_EQ(3u, f.manager->GetCountCueList());
    EXPECT_TRUE(f.Codes().empty());
    f.bench.Send(ManagerMacro(TCmdCommand::ccGenerate, CValue(0u)));
    f.bench.Send(ManagerMacro(TCmdCommand::ccGenerate, CValue(1u)));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "Chase01", "Test01"}), Labels(f.manager));
}

TEST(CueListManager, ReleaseAllReleasesTheOrdinaryListsOnly)
{
    SThreeLists f;
    CFixture* fog = f.bench.Patch("Fog Machine");
    ASSERT_TRUE(fog);
    CCueList* global = f.manager->GetGlobalList(glkFog);
    ASSERT_NE(nullptr, global);
    global->Go();
    for (uint32_t i = 0; i < 3; ++i)
    {
        CCueList* list = f.manager->GetCueList(static_cast<int>(i));
        // Each list gets one appended cue so that Go has something to play. List 2 gets a cue but
        // is never started.
        list->InsertCue(-1, false, true);
    }
    f.manager->GetCueList(0)->Go();
    f.manager->GetCueList(1)->Go();
    // Only the playing ordinary lists move to Releasing. C stays Stopped, and the global list
    // keeps running.
    f.bench.Send(ManagerMacro(TCmdCommand::ReleaseAll));
    EXPECT_EQ(clsReleasing, f.manager->GetCueList(0)->GetState());
    EXPECT_EQ(clsReleasing, f.manager->GetCueList(1)->GetState());
    EXPECT_EQ(clsStopped, f.manager->GetCueList(2)->GetState());
    // Its playback ran it on through the tick; it still runs.
    EXPECT_LT(global->GetState(), clsReleasing);
}

TEST(CueListManager, MessagesReachTheListAtTheirIndex)
{
    SThreeLists f;
    ASSERT_TRUE(f.bench.Patch("Fog Machine"));
    CMacro label(TCmdClass::CueList, TCmdCommand::GetLabel);
    // Index 1 answers with B; 3 and -1 match no list and produce no answer.
    for (int index : {1, 3, -1})
    {
        label.SetIndex0(index);
        f.bench.Send(label);
    }
    CMacro global(TCmdClass::CueListGlobal, TCmdCommand::GetLabel);
    // Only the fog list at index 0 exists among the globals. Its answer comes back under the
    // CueListGlobal class.
    for (int index : {0, 1, 2, -1, 5})
    {
        global.SetIndex0(index);
        f.bench.Send(global);
    }
    const std::vector<CMacro> answers = f.bench.Answers();
    ASSERT_EQ(2u, answers.size());
    EXPECT_EQ(CValue("B"), answers[0].GetValue());
    EXPECT_EQ(CValue("__global_fog__"), answers[1].GetValue());
    EXPECT_EQ(TCmdClass::CueListGlobal, answers[1].GetClassId());
}

TEST(CueListManager, TheCombinedModifiedFlag)
{
    SThreeLists f;
    EXPECT_FALSE(f.manager->IsModified());
    // A change on any ordinary list makes the manager report modified.
    f.manager->GetCueList(1)->SetLoop(false);
    EXPECT_TRUE(f.manager->IsModified());
    // Already reported modified: setting the flag changes nothing.
    f.manager->SetModified(true);
    EXPECT_TRUE(f.Codes().empty());
    // Clearing the flag also clears every ordinary list's flag and notifies once. Setting it again
    // marks only the manager itself.
    f.manager->SetModified(false);
    EXPECT_FALSE(f.manager->GetCueList(1)->IsModified());
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED}), f.Codes());
    f.manager->SetModified(true);
    EXPECT_TRUE(f.manager->IsModified());
    EXPECT_FALSE(f.manager->GetCueList(1)->IsModified());
    // The global lists do not count.
    ASSERT_TRUE(f.bench.Patch("Fog Machine"));
    f.manager->SetModified(false);
    f.manager->GetGlobalList(glkFog)->SetLoop(false);
    EXPECT_FALSE(f.manager->IsModified());
}

TEST(CueListManager, EachTickLetsEveryListAdvanceOnceMore)
{
    SThreeLists f;
    ASSERT_TRUE(f.bench.Patch("Fog Machine"));
    CCueList* global = f.manager->GetGlobalList(glkFog);
    // The global list goes first so that the check below can single it out.
    std::vector<CCueList*> lists = {global};
    for (uint32_t i = 0; i < 3; ++i)
    {
        lists.push_back(f.manager->GetCueList(static_cast<int>(i)));
    }
    for (CCueList* list : lists)
    {
        // An update of one tick marks each list as advanced.
        list->Update(0.025f, false);
        EXPECT_TRUE(list->IsAdvanced());
    }
    f.bench.engine.Tick();
    // Only the lists a playback holds advance within the tick: here the
    // global list, held by its global playback.
    for (CCueList* list : lists)
    {
        EXPECT_EQ(list == global, list->IsAdvanced());
    }
    // With true, the global list is marked advanced again.
    f.manager->ResetTickFlags(true);
    EXPECT_TRUE(global->IsAdvanced());
}

TEST(CueListManager, TargetsFollowTheirFixturesThroughThePatch)
{
    CCueListBench bench;
    CFixture* dimmer = bench.Named("Dimmer", "D1");
    // The target binds to the fixture whose label matches, D1.
    CCueTarget* target = bench.list->AddTarget("D1", true);
    ASSERT_EQ(dimmer, target->GetFixtureSub());
    bench.LevelCue(1.0f, 0.0);
    bench.list->Go();
    bench.Step();
    ASSERT_EQ(255, bench.Channel(dimmer));
    // Renamed: the target takes the new name.
    dimmer->SetLabel("Front", false);
    EXPECT_EQ("Front", target->GetLabel());
    // Deleted: the target forgets it and keeps its name and values.
    bench.patch->DeleteFixture(dimmer);
    EXPECT_EQ(nullptr, target->GetFixtureSub());
    EXPECT_EQ("Front", target->GetLabel());
    bench.Step();
    // Patched again under the name: the values come back.
    CFixture* again = bench.Named("Dimmer", "Front");
    // The refresh binds the target again to the new fixture with the matching label "Front", and
    // the next tick outputs the stored full level.
    bench.Manager()->RefreshFixture(nullptr);
    EXPECT_EQ(again, target->GetFixtureSub());
    bench.engine.Tick();
    EXPECT_EQ(255, bench.Channel(again));
}
