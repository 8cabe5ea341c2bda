/*
 * Tests the fixture selection against a small patch: adding and removing entries, stepping through
 * the flat list, selecting by message, and feeding selected groups into the list. It also checks
 * the count and selection-active events, cleanup when fixtures are deleted, the highlight button
 * with its hold timing, wiggle, and label and digest updates. A fixture object holds the bench and
 * its fixtures, drains outgoing messages after setup, and offers helpers to select, send selection
 * commands and read the published counts.
 */
#include "engine/playback/SelectionFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/NotifyCode.h"
#include "engine/playback/SelectionFixtureItem.h"
#include "support/EngineFakes.h"
#include "support/GroupTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Codes the selection is expected to send: kAppended when an entry is added, and kSelectionActive
// as the feature fired through the action list manager.
const uint32_t kAppended = 103;
const uint32_t kSelectionActive = 1022;

// A patch of a dimmer, a 12-channel LED bar with four cells and a second
// dimmer: the flat list is d1, bar, its cells c1..c4, d2.
class Selection : public ::testing::Test
{
protected:
    // Patches in the order d1, bar, d2 so that the flat list is d1, bar, c1..c4, d2, as the
    // stepping tests expect. Reading the outgoing messages at the end drops what patching sent.
    Selection()
    {
        d1 = bench.Dimmer();
        bar = bench.Bar();
        d2 = bench.Dimmer();
        for (unsigned int i = 0; i < 4; ++i)
        {
            c[i] = bar->GetSub(static_cast<int>(i));
        }
        selection = bench.selection;
        bench.Outgoing();
    }

    // Replaces the whole selection, then drains the messages so a test sees only what its own
    // actions send.
    void Select(std::initializer_list<CFixtureSub*> subs)
    {
        selection->Clear();
        for (CFixtureSub* sub : subs)
        {
            selection->Add(sub);
        }
        bench.Outgoing();
    }
    std::vector<CFixtureSub*> Selected() const { return selection->GetFixtureSubs(); }
    // A level0 of -1 sends no index. Commands that need one, such as selecting a fixture's cells,
    // pass it here.
    std::vector<CMacro> Send(int command, const CValue& value = CValue(), int32_t level0 = -1)
    {
        return bench.Exchange(CGroupBench::Message(TCmdClass::SelectionFixture, command, level0, -1, value));
    }
    // The counts the selection published, in order.
    static std::vector<uint32_t> Counts(const std::vector<CMacro>& out)
    {
        std::vector<uint32_t> counts;
        for (const CMacro& macro :
             CGroupBench::Messages(out, TCmdClass::SelectionFixture, TCmdCommand::GetCount))
        {
            counts.push_back(macro.GetValue().GetUnsigned());
        }
        return counts;
    }
    // Adds members by name and then selects the group. A name that matches no fixture still
    // becomes a member, as the test with "nobody" relies on.
    CGroup* SelectedGroup(const std::string& label, std::initializer_list<CFixtureSub*> members)
    {
        CGroup* group = bench.groups->AddGroup(label, -1, true);
        for (CFixtureSub* member : members)
        {
            group->AddMember(member->GetName(), -1, true);
        }
        group->SetSelection(true);
        return group;
    }

    CGroupBench bench;
    CSelectionFixture* selection = nullptr;
    CFixture* d1 = nullptr;
    CFixture* bar = nullptr;
    CFixture* d2 = nullptr;
    CFixtureSub* c[4] = {};
};
} // namespace

// Adding d1 a second time keeps a single entry, but it still counts as a one-by-one add and ends
// the group's selection.
TEST_F(Selection, AddingTwiceKeepsOneEntryButStillClearsTheGroups)
{
    selection->Add(d1);
    EXPECT_EQ(std::vector<uint32_t>{kAppended},
              CGroupBench::Codes(bench.Outgoing(), TCmdClass::SelectionFixture));
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    group->SetSelection(true);
    selection->Add(d1);
    EXPECT_EQ(std::vector<CFixtureSub*>{d1}, Selected());
    EXPECT_FALSE(group->GetSelection());
    // A null entry is ignored, so the count stays at one.
    selection->Add(nullptr);
    EXPECT_EQ(1u, selection->GetCount());
}

TEST_F(Selection, TheMainListTakesAtMost3500Entries)
{
    // Fixture subs with no parent are enough to fill the list. Adding one more than kMainListLimit
    // shows that the last one is refused, not that an older one is dropped.
    std::vector<std::unique_ptr<CFixtureSub>> loose;
    for (unsigned int i = 0; i <= CSelectionFixture::kMainListLimit; ++i)
    {
        loose.emplace_back(new CFixtureSub(nullptr, nullptr));
        selection->Add(loose.back().get());
    }
    EXPECT_EQ(CSelectionFixture::kMainListLimit, selection->GetCount());
    EXPECT_FALSE(selection->IsSelected(loose.back().get()));
    selection->Clear();
    EXPECT_EQ(0u, selection->GetCount());
}

TEST_F(Selection, SelectingEverything)
{
    const struct
    {
        int command;
        std::vector<CFixtureSub*> expected;
    } cases[] = {
        {158, {d1, bar, c[0], c[1], c[2], c[3], d2}},
        {159, {d1, bar, d2}},
        {160, {c[0], c[1], c[2], c[3]}},
    };
    // Each command starts from c2 alone, so a result without c2 shows that the command replaced
    // the selection and did not add to it.
    for (const auto& item : cases)
    {
        Select({c[1]});
        const std::vector<CMacro> out = Send(item.command);
        EXPECT_EQ(item.expected, Selected()) << item.command;
        EXPECT_EQ(std::vector<uint32_t>{static_cast<uint32_t>(item.expected.size())}, Counts(out))
            << item.command;
        // Selecting many entries at once sends at most one code, not one kAppended for each entry.
        EXPECT_TRUE(CGroupBench::Codes(out, TCmdClass::SelectionFixture).size() <= 1) << "no 103 for each";
    }
}

TEST_F(Selection, StepsThroughTheFlatListOfFixturesAndCells)
{
    const int next = 162;
    const int previous = 161;
    const struct
    {
        std::vector<CFixtureSub*> before;
        int command;
        std::vector<CFixtureSub*> after;
    } cases[] = {
        {{}, next, {d1}},
        {{}, previous, {d2}},
        {{d1}, next, {bar}},
        {{bar}, next, {c[0]}},
        {{c[3]}, next, {d2}},
        {{d2}, next, {d1}},
        {{d1}, previous, {d2}},
        {{c[0]}, previous, {bar}},
        {{c[2], d2, d1}, next, {c[2]}},
        {{c[2], d2, d1}, previous, {d1}},
    };
    for (const auto& item : cases)
    {
        selection->Clear();
        for (CFixtureSub* sub : item.before)
        {
            selection->Add(sub);
        }
        Send(item.command);
        EXPECT_EQ(item.after, Selected()) << item.command << " from " << item.before.size();
    }
}

TEST_F(Selection, StepsThroughWholeFixtures)
{
    const int next = 164;
    const int previous = 163;
    const struct
    {
        std::vector<CFixtureSub*> before;
        int command;
        std::vector<CFixtureSub*> after;
    } cases[] = {
        {{}, next, {d1}},
        {{}, previous, {d2}},
        {{d1}, next, {bar}},
        {{d2}, next, {d1}},
        {{d1}, previous, {d2}},
        {{c[1]}, next, {c[1]}},
        {{c[1]}, previous, {c[1]}},
        {{c[0], d2, bar}, next, {d2}},
        // Fewer whole fixtures than entries: the last one cannot be found.
        {{c[0], d2, bar}, previous, {c[0], d2, bar}},
        {{d2, bar}, previous, {bar}},
    };
    for (const auto& item : cases)
    {
        selection->Clear();
        for (CFixtureSub* sub : item.before)
        {
            selection->Add(sub);
        }
        Send(item.command);
        EXPECT_EQ(item.after, Selected()) << item.command << " from " << item.before.size();
    }
}

TEST(SelectionSteps, AnEmptyPatchStepsNowhere)
{
    CGroupBench bench;
    // With nothing patched, the step commands and select-all all leave the selection empty.
    for (int command : {161, 162, 163, 164, 158})
    {
        bench.Exchange(CGroupBench::Message(TCmdClass::SelectionFixture, command));
        EXPECT_EQ(0u, bench.selection->GetCount()) << command;
    }
}

TEST_F(Selection, MessagesByName)
{
    std::string upper = d1->GetName();
    for (char& ch : upper)
    {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    // The upper-cased name still finds d1, so names are matched without regard to case.
    Send(16, CValue(upper));
    Send(16, CValue(c[2]->GetName()));
    EXPECT_EQ((std::vector<CFixtureSub*>{d1, c[2]}), Selected());
    // Command 167 toggles: d1 was selected and is removed, and d2 was not and is added.
    Send(167, CValue(d1->GetName()));
    Send(167, CValue(d2->GetName()));
    EXPECT_EQ((std::vector<CFixtureSub*>{c[2], d2}), Selected());
    Send(20, CValue(c[2]->GetName()));
    EXPECT_EQ(std::vector<CFixtureSub*>{d2}, Selected());

    const std::vector<CMacro> count =
        CGroupBench::Messages(Send(1), TCmdClass::SelectionFixture, TCmdCommand::GetCount);
    ASSERT_EQ(1u, count.size());
    EXPECT_EQ(CValue(1u), count[0].GetValue());
    const std::vector<CMacro> label =
        bench.Exchange(CGroupBench::Message(TCmdClass::SelectionFixtureItem, 13, 0));
    ASSERT_EQ(1u, label.size());
    EXPECT_EQ(CValue(d2->GetName()), label[0].GetValue());
    EXPECT_TRUE(bench.Exchange(CGroupBench::Message(TCmdClass::SelectionFixtureItem, 13, 1)).empty());
    EXPECT_TRUE(Send(315).empty()) << "no digest is asked of the selection";

    Send(165, CValue("nobody"));
    EXPECT_TRUE(Selected().empty()) << "Set with a name that matches nothing";

    // Cells of a fixture by its index; a fixture without cells gives none.
    Send(166, CValue(), 1);
    EXPECT_EQ((std::vector<CFixtureSub*>{c[0], c[1], c[2], c[3]}), Selected());
    Send(166, CValue(), 0);
    EXPECT_TRUE(Selected().empty());
    Send(166, CValue(), 1);
    Send(16, CValue(d1->GetName()));
    // Command 88 drops the cells and keeps d1; command 10 then clears the rest.
    Send(88);
    EXPECT_EQ(std::vector<CFixtureSub*>{d1}, Selected()) << "ClearSubs keeps the fixtures";
    Send(10);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(Selection, SelectedGroupsFeedTheGroupList)
{
    Select({d2, c[0]});
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    for (CFixtureSub* member : {static_cast<CFixtureSub*>(d1), c[0], c[1]})
    {
        group->AddMember(member->GetName(), -1, true);
    }
    group->AddMember("nobody", -1, true);
    // The interface toggles a group's selection by message; the engine
    // passes the change on to the selection.
    const std::vector<CMacro> out = bench.Exchange(CGroupBench::Message(TCmdClass::Group, 312, 0));
    EXPECT_EQ((std::vector<CFixtureSub*>{d2, d1, c[0], c[1]}), Selected())
        << "the main list lost c1 to the group";
    EXPECT_EQ(1u, selection->GetCountMain());
    const std::vector<CMacro> labels =
        CGroupBench::Messages(out, TCmdClass::SelectionFixtureItem, TCmdCommand::GetLabel);
    ASSERT_EQ(3u, labels.size());
    for (int i = 0; i < 3; ++i)
    {
        // Only the three group entries are published, each under its place in the whole list, 1 to
        // 3, not under its place in the group.
        EXPECT_EQ(i + 1, labels[static_cast<size_t>(i)].GetIndex(0)) << "published under the index it keeps";
        EXPECT_EQ(CValue(Selected()[static_cast<size_t>(i + 1)]->GetName()),
                  labels[static_cast<size_t>(i)].GetValue());
    }
    EXPECT_EQ(std::vector<uint32_t>{4u}, Counts(out));
    EXPECT_TRUE(selection->IsSelected(c[1]));
    EXPECT_EQ(d1, selection->GetWholeFixture(1));

    // A second selected group adds only what is new, after the first.
    CGroup* other = SelectedGroup("H", {c[1], bar});
    EXPECT_EQ((std::vector<CFixtureSub*>{d2, d1, c[0], c[1], bar}), Selected());

    // Adding one by one ends the group selection.
    selection->Add(c[3]);
    EXPECT_FALSE(group->GetSelection());
    EXPECT_FALSE(other->GetSelection());
    EXPECT_EQ((std::vector<CFixtureSub*>{d2, c[3]}), Selected());
}

TEST_F(Selection, RemovingWhatAGroupSelectedDissolvesTheGroup)
{
    CGroup* group = SelectedGroup("G", {d1, d2, c[0]});
    CGroup* other = SelectedGroup("H", {bar});
    // d2 came from group G, so removing it ends the selection of both groups. G's remaining
    // members stay as single entries, while H's bar is dropped.
    selection->Remove(d2);
    EXPECT_FALSE(group->GetSelection());
    EXPECT_FALSE(other->GetSelection());
    EXPECT_EQ((std::vector<CFixtureSub*>{d1, c[0]}), Selected()) << "the group's other members, one by one";
    EXPECT_EQ(0u, selection->GetCountGroupEntries());
}

TEST_F(Selection, RemovingSomethingUnselectedLeavesTheGroupsAlone)
{
    CGroup* group = SelectedGroup("G", {d1});
    bench.Outgoing();
    // Neither d2, which is not selected, nor a null pointer changes anything, and no message is
    // sent.
    selection->Remove(d2);
    selection->Remove(nullptr);
    EXPECT_TRUE(group->GetSelection());
    EXPECT_EQ(std::vector<CFixtureSub*>{d1}, Selected());
    EXPECT_TRUE(bench.Outgoing().empty());
}

TEST_F(Selection, TheCountIsAnnouncedAndSelectionActiveFollowsIt)
{
    // A fake action list manager is swapped in so the test can read each feature the selection
    // fires.
    CFakeActionListManager actions(&bench.engine);
    CSwap<CActionListManager> swap(CEngineTestAccess::ActionListManager(bench.engine), &actions);
    selection->Add(d1);
    selection->Add(d2);
    selection->Clear();
    CGroup* group = SelectedGroup("G", {d1});
    group->SetSelection(false);
    // The five steps fire five events, and each value says whether the selection is non-empty
    // afterwards: add, add, clear, group on, group off give true, true, false, true, false.
    ASSERT_EQ(std::vector<uint32_t>(5, kSelectionActive), actions.Features());
    const bool expected[] = {true, true, false, true, false};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(CValue(expected[i]), actions.fired[i].value) << i;
    }

    // The same count again announces the count but fires nothing.
    actions.fired.clear();
    // SelectAll fires for the change of count. The message that follows selects the same seven
    // entries, so it publishes the count again but fires nothing and sends no code.
    selection->SelectAll();
    const std::vector<CMacro> out = Send(158);
    EXPECT_EQ(std::vector<uint32_t>{7u}, Counts(out));
    EXPECT_TRUE(CGroupBench::Codes(out, TCmdClass::SelectionFixture).empty());
    EXPECT_EQ(std::vector<uint32_t>{kSelectionActive}, actions.Features()) << "only the first SelectAll";
}

TEST_F(Selection, ClearingAnEmptySelectionRaisesNothing)
{
    // Both clears on an empty selection send no message.
    selection->Clear();
    selection->ClearSubs();
    EXPECT_TRUE(bench.Outgoing().empty());
}

TEST_F(Selection, DeletedFixturesLeaveTheSelection)
{
    CGroup* group = SelectedGroup("G", {d2, c[1]});
    // Adding d1 by hand ends the group's selection. Selecting the group again puts its members
    // after d1.
    selection->Add(d1);
    EXPECT_FALSE(group->GetSelection());
    group->SetSelection(true);
    ASSERT_EQ((std::vector<CFixtureSub*>{d1, d2, c[1]}), Selected());
    bench.Outgoing();

    // An unselected fixture: nothing changes.
    CFixture* spare = bench.Dimmer();
    bench.patch->DeleteFixture(spare);
    EXPECT_TRUE(group->GetSelection());
    EXPECT_EQ((std::vector<CFixtureSub*>{d1, d2, c[1]}), Selected());

    // Selected one by one, and through the group: the group stays selected
    // with what is left of it.
    bench.patch->DeleteFixture(d1);
    bench.patch->DeleteFixture(d2);
    EXPECT_TRUE(group->GetSelection());
    EXPECT_EQ(std::vector<CFixtureSub*>{c[1]}, Selected());
    EXPECT_EQ(nullptr, group->GetMember(0)->GetFixtureSub());

    // A cell may be reported twice; the second report changes nothing.
    bench.Outgoing();
    // The first report removes c1 and publishes a count of 0. The repeat finds nothing and sends
    // nothing.
    selection->RemoveFixture(c[1]);
    EXPECT_EQ(std::vector<uint32_t>{0u}, Counts(bench.Outgoing()));
    selection->RemoveFixture(c[1]);
    EXPECT_TRUE(bench.Outgoing().empty());
}

TEST_F(Selection, DeletingAFixtureWithSelectedAndLitCellsUnderHighlight)
{
    // The time source reports no time, so each press of the highlight button counts as a tap. A
    // press and release latch highlight on.
    selection->SetTimeOfDaySource([](CTimeValue&) { return false; });
    CGroup* group = SelectedGroup("G", {bar, c[3]});
    selection->SetHighlightButton(true);
    selection->SetHighlightButton(false);
    ASSERT_TRUE(selection->GetHighlight());
    Send(16, CValue(c[0]->GetName()));
    group->SetSelection(true);
    ASSERT_EQ((std::vector<CFixtureSub*>{c[0], bar, c[3]}), Selected());
    // Deleting the bar takes all three entries, the bar and its two cells, whether they came from
    // the main list or from the group.
    bench.patch->DeleteFixture(bar);
    EXPECT_TRUE(Selected().empty());
    bench.engine.Tick();
    // The patch can be changed and the selection used as before.
    CFixture* again = bench.Bar();
    selection->SelectAll();
    // The count is d1, the new bar with each of its cells, and d2.
    EXPECT_EQ(1u + again->GetCountSub() + 2u, selection->GetCount());
    EXPECT_EQ(255, bench.Render(d1)) << "highlight lights what is selected";
}

TEST_F(Selection, HighlightFollowsTheSelection)
{
    selection->SetTimeOfDaySource([](CTimeValue&) { return false; });
    selection->Set(d1);
    // Without highlight the selected d1 renders 0; highlight lights it to 255.
    EXPECT_EQ(0, bench.Render(d1));
    selection->SetHighlightButton(true);
    EXPECT_EQ(255, bench.Render(d1));
    selection->Set(d2);
    EXPECT_EQ(0, bench.Render(d1)) << "unlit as it leaves the selection";
    EXPECT_EQ(255, bench.Render(d2));
    selection->SetHighlightButton(false);
    EXPECT_EQ(255, bench.Render(d2)) << "without a clock every press is a tap";
    // A second press while latched turns highlight off, and d2 goes dark.
    selection->SetHighlightButton(true);
    EXPECT_FALSE(selection->GetHighlight());
    EXPECT_EQ(0, bench.Render(d2));
}

TEST_F(Selection, AHeldHighlightPressActsAsAMomentaryButton)
{
    const auto at = [](const char* text)
    {
        CTimeValue time;
        time.Parse(text);
        return time;
    };
    const struct
    {
        const char* pressed;
        const char* released;
        bool latched;
    } cases[] = {
        {"10:00:00.00", "10:00:00.30", true},
        {"10:00:00.00", "10:00:00.80", false},
        {"23:59:59.90", "00:00:00.20", true},
        {"23:59:59.50", "00:00:00.50", false},
    };
    for (const auto& item : cases)
    {
        CTimeValue now = at(item.pressed);
        // The lambda captures now by reference, so setting now before the release changes the time
        // the release sees.
        selection->SetTimeOfDaySource(
            [&now](CTimeValue& time)
            {
                time = now;
                return true;
            });
        ASSERT_FALSE(selection->GetHighlight());
        selection->SetHighlightButton(true);
        now = at(item.released);
        selection->SetHighlightButton(false);
        EXPECT_EQ(item.latched, selection->GetHighlight()) << item.pressed << " to " << item.released;
        // A latched highlight is pressed and released once more to turn it off, so the next row
        // starts with highlight off, as its ASSERT_FALSE requires.
        if (selection->GetHighlight())
        {
            selection->SetHighlightButton(true);
            selection->SetHighlightButton(false);
        }
    }
}

TEST_F(Selection, HighlightTimingReadsTheApplicationClockByDefault)
{
    // The global clock is swapped for a local one and restored at the end. A hold of two seconds
    // on it does not latch.
    CClock* saved = g_clock;
    CClock clock;
    g_clock = &clock;
    CTimeValue time;
    time.Parse("12:00:00.00");
    clock.SetTime(time);
    selection->SetHighlightButton(true);
    time.Parse("12:00:02.00");
    clock.SetTime(time);
    selection->SetHighlightButton(false);
    EXPECT_FALSE(selection->GetHighlight());
    // With no global clock the press is treated as a tap and latches.
    g_clock = nullptr;
    selection->SetHighlightButton(true);
    selection->SetHighlightButton(false);
    EXPECT_TRUE(selection->GetHighlight()) << "without the clock a press latches";
    g_clock = saved;
}

TEST(SelectionWiggle, OnlyWhatIsSelectedWhenTheModeChangesWiggles)
{
    CGroupBench bench;
    CFixture* first = bench.Add("\"Generic\" \"Scanner\" \"-\"");
    CFixture* second = bench.Add("\"Generic\" \"Scanner\" \"-\"");
    const int rest = bench.Render(first);
    bench.selection->Set(first);
    bench.selection->SetWiggleButton(true);
    EXPECT_TRUE(bench.selection->GetWiggle());
    const int wiggled = bench.Render(first);
    EXPECT_NE(rest, wiggled);
    // second is added while wiggle is already on, so it stays at rest until wiggle is turned off
    // and on again.
    bench.selection->Add(second);
    EXPECT_EQ(rest, bench.Render(second)) << "selected after the switch";
    bench.selection->SetWiggle(false);
    bench.selection->SetWiggle(true);
    EXPECT_EQ(wiggled, bench.Render(second));
    bench.selection->SetWiggle(false);
    EXPECT_EQ(rest, bench.Render(first));
}

TEST_F(Selection, RenamedEntriesTellTheirNewLabel)
{
    Select({d1});
    // Renaming a selected fixture makes its item send NOTIFY_LABEL.
    d1->SetLabel("Key", false);
    const std::vector<CMacro> out = bench.Outgoing();
    const std::vector<uint32_t> codes = CGroupBench::Codes(out, TCmdClass::SelectionFixtureItem);
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_LABEL}, codes);
    const CDigest before = selection->GetDigest();
    d1->SetLabel("Other", false);
    EXPECT_NE(before, selection->GetDigest());
    // With one entry, the selection's digest equals a digest built from that one item's digest.
    CDigestBuilder builder;
    builder.AddDigest(selection->GetItem(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), selection->GetDigest());
}
