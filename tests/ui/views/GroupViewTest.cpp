/*
 * Tests the group view against a mirrored show built from fixture and group specs. SGroupView
 * places the view, hooks its navigation callback and settles it. Each test then drives it through
 * selection changes, clicks, keys and edit commands, and checks group and member labels, button
 * states, cell colours and the targets it navigates to. Table-driven tests build a fresh world for
 * each case so that no state carries over between cases.
 */
#include "ui/views/AreaViewGroup.h"

#include "support/GroupViewSupport.h"
#include "support/LanguageWorld.h"

#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "ui/dialogs/DialogGroupMember.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// The group view filling most of the screen over a mirrored show.
struct SGroupView : SGroupWorld
{
    // The view is captured once before Settle and once after, so each test starts from a view that
    // has been drawn with the settled show.
    SGroupView(const std::vector<SGroupFixture>& fixtures, const std::vector<SGroupSpec>& groups)
        : SGroupWorld(fixtures, groups)
    {
        view = ui.Add<CAreaViewGroup>(ui.Proxy());
        view->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        // The view calls back with this pointer as its context, and OnNavigate casts it back. The
        // world must therefore stay alive for as long as the view can navigate.
        view->SetNavigateCallback(this, &SGroupView::OnNavigate);
        ui.Capture();
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    // Records only the target of each navigation, in order. The Escape test expects
    // CWindow::kWindowBack here.
    static void OnNavigate(void* context, CWindow* window)
    {
        static_cast<SGroupView*>(context)->navigations.push_back(window->GetTargetWindow());
    }
    // What GetCell reports for one cell: its text, its colour, whether it is highlighted, and how
    // many icons it has, counted rather than compared.
    struct SCell
    {
        std::string text;
        CRgba colour;
        bool highlight = false;
        size_t icons = 0;
    };
    // Reads column 0 of the given row through the view's static cell callback, which is the same
    // path the grid uses to draw. No capture is needed for this.
    SCell CellOf(CGrid* grid, uint32_t row)
    {
        SCell cell;
        std::vector<CKelmarImage> icons;
        CAreaViewGroup::GetCell(view, grid, 0, row, cell.text, cell.colour, cell.highlight, icons);
        cell.icons = icons.size();
        return cell;
    }
    // Selects the groups at these rows as one list, in the order given, so {1, 0} makes B the
    // first selected group. The tick lets the view follow the new selection before a test reads
    // its buttons or grids.
    void SelectGroups(const std::vector<uint32_t>& rows)
    {
        std::vector<CPrxGroup*> groups;
        for (uint32_t row : rows)
        {
            groups.push_back(Group(row));
        }
        GroupSelection().SelectList(groups);
        ui.Ticks(1);
    }
    // Key presses go where the view sends them by the focused grid.
    void Focus(CArea* grid) { view->SetFocus(grid); }

    // Owned by the UI that added it. It is set only in the constructor.
    CAreaViewGroup* view = nullptr;
    // Targets of the navigation callback, in call order.
    std::vector<int32_t> navigations;
};

// One flag per group-side button, in the order Enabled fills them.
struct SButtonsEnabled
{
    bool add, remove, rename, autoClass, autoModel, up, down;
};

// The braces fill the fields in declaration order, so these reads must stay in the same order as
// the fields of SButtonsEnabled.
SButtonsEnabled Enabled(const CAreaViewGroup& view)
{
    return {view.GetAddButton()->IsEnabled(),       view.GetRemoveButton()->IsEnabled(),
            view.GetRenameButton()->IsEnabled(),    view.GetAutoClassButton()->IsEnabled(),
            view.GetAutoModelButton()->IsEnabled(), view.GetUpButton()->IsEnabled(),
            view.GetDownButton()->IsEnabled()};
}

// Three groups whose members name dimmers by label; "Side" has no members. The row tests use rows
// 0 to 2 of it.
const std::vector<SGroupSpec> kThreeGroups = {{"Front", {"D1", "D2"}}, {"Back", {"D3"}}, {"Side", {}}};
} // namespace

// Auto class and Auto model need at least one fixture in the patch. Rename needs a selected group.
// Remove stays enabled whenever groups exist, even with none selected. Up and Down need exactly
// one selected group that is not at that end, so "middle of three" (row 1) enables both and "two
// selected" enables neither.
TEST(GroupView, GroupButtonsFollowThePatchTheGroupsAndTheSelection)
{
    struct Case
    {
        const char* name;
        int fixtures;
        std::vector<SGroupSpec> groups;
        std::vector<uint32_t> selected;
        SButtonsEnabled expected;
    };
    // Flag order is add, remove, rename, autoClass, autoModel, up, down.
    const Case cases[] = {
        {"empty show", 0, {}, {}, {true, false, false, false, false, false, false}},
        {"one fixture, no group", 1, {}, {}, {true, false, false, true, true, false, false}},
        {"first of three", 3, kThreeGroups, {0}, {true, true, true, true, true, false, true}},
        {"middle of three", 3, kThreeGroups, {1}, {true, true, true, true, true, true, true}},
        {"last of three", 3, kThreeGroups, {2}, {true, true, true, true, true, true, false}},
        {"two selected", 3, kThreeGroups, {1, 2}, {true, true, true, true, true, false, false}},
        {"none selected", 3, kThreeGroups, {}, {true, true, false, true, true, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world per case, so one case's groups and selection never reach the next.
        SGroupView world(GroupDimmers(c.fixtures), c.groups);
        world.SelectGroups(c.selected);
        const SButtonsEnabled got = Enabled(*world.view);
        EXPECT_EQ(c.expected.add, got.add);
        EXPECT_EQ(c.expected.remove, got.remove);
        EXPECT_EQ(c.expected.rename, got.rename);
        EXPECT_EQ(c.expected.autoClass, got.autoClass);
        EXPECT_EQ(c.expected.autoModel, got.autoModel);
        EXPECT_EQ(c.expected.up, got.up);
        EXPECT_EQ(c.expected.down, got.down);
        EXPECT_EQ(c.groups.size(), world.view->GetGroupGrid()->GetRowCount());
        // Without a selected group the member side is dead.
        EXPECT_EQ(!c.selected.empty(), world.view->GetMemberAddButton()->IsEnabled());
    }
}

// Each 4-channel pack gives four cells, so the flat cell list holds 8 labels. It is taken before
// the first click and is expected to become the members of "Dimmer Channels". The second run must
// leave both groups and their members exactly as they were.
TEST(GroupView, AutoClassMakesOneGroupPerClassInPatchOrderAndAddsNothingTheSecondTime)
{
    SGroupView world({{"Test", "Dimmer Pack", "4 Channel", "Pack A", "1:1"},
                      {"Test", "Dimmer Pack", "4 Channel", "Pack B", "1:5"}},
                     {});
    ASSERT_EQ(2u, world.Patch().GetCountFixture());
    const std::vector<std::string> cells = world.FlatLabels(false, true);
    ASSERT_EQ(8u, cells.size());
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        world.Click(world.view->GetAutoClassButton());
        ASSERT_TRUE(world.Settle());
        EXPECT_EQ(std::vector<std::string>({"Dimmers", "Dimmer Channels"}), world.GroupLabels());
        EXPECT_EQ(std::vector<std::string>({"Pack A", "Pack B"}), SGroupWorld::MemberLabels(world.Group(0)));
        EXPECT_EQ(cells, SGroupWorld::MemberLabels(world.Group(1)));
        EXPECT_EQ(2u, world.view->GetGroupGrid()->GetRowCount());
    }
}

TEST(GroupView, AutoModelMakesOneGroupPerModel)
{
    // "D9" names no fixture. It is there to show that the existing "Dimmers" keeps it.
    SGroupView world({{"Generic", "Dimmer", "-", "D1", "1:1"},
                      {"Generic", "Strobe", "-", "S1", "1:2"},
                      {"Generic", "Dimmer", "-", "D2", "1:9"}},
                     {{"Dimmers", {"D9"}}});
    // The Dimmer model maps to the label "Dimmers", so D1 and D2 are appended to the existing
    // group rather than to a new one. Only "Strobes" is added, after it.
    world.Click(world.view->GetAutoModelButton());
    ASSERT_TRUE(world.Settle());
    const std::vector<std::string> labels = world.GroupLabels();
    ASSERT_EQ(2u, labels.size());
    // The group that was there keeps its place and its member; the models
    // follow in patch order.
    EXPECT_EQ("Dimmers", labels[0]);
    EXPECT_EQ(std::vector<std::string>({"D9", "D1", "D2"}), SGroupWorld::MemberLabels(world.Group(0)));
    EXPECT_EQ("Strobes", labels[1]);
    EXPECT_EQ(std::vector<std::string>({"S1"}), SGroupWorld::MemberLabels(world.Group(1)));
}

// Only a whole warning word is yellow, in any mix of case: "Strobes" and "Front" keep the normal
// colours.
TEST(GroupView, WarningLabelsAreYellowInAnyCaseSelectedOrNot)
{
    struct Case
    {
        const char* label;
        bool yellow;
    };
    // Labels are unique without regard to case, so the upper-case strobe
    // comes by renaming.
    const Case cases[] = {
        {"fog", true}, {"Strobe", true}, {"BlInDeR", true}, {"Strobes", false}, {"Front", false}};
    std::vector<SGroupSpec> groups;
    for (const Case& c : cases)
    {
        groups.push_back({c.label, {}});
    }
    SGroupView world(GroupDimmers(1), groups);
    const CRgba yellow(255, 255, 0, 255);
    // Row 1 is renamed in turn to each spelling, and every row is checked again after each rename.
    for (const char* strobe : {"Strobe", "STROBE"})
    {
        world.Group(1)->SetLabel(strobe);
        ASSERT_TRUE(world.Settle());
        for (int selected = 0; selected < 2; ++selected)
        {
            for (uint32_t row = 0; row < groups.size(); ++row)
            {
                // Row 1 shows the current spelling; the other rows keep their case labels.
                const std::string label = row == 1 ? strobe : cases[row].label;
                SCOPED_TRACE(label + (selected ? " selected" : ""));
                // Cleared for each row, so at most this one row is selected when its cell is read.
                world.GroupSelection().Clear();
                if (selected)
                {
                    world.GroupSelection().Select(world.Group(row));
                }
                const SGroupView::SCell cell = world.CellOf(world.view->GetGroupGrid(), row);
                EXPECT_EQ(label, cell.text);
                EXPECT_EQ(selected == 1, cell.highlight);
                if (cases[row].yellow)
                {
                    EXPECT_EQ(yellow, cell.colour);
                }
                else
                {
                    // A non-warning selected cell takes the view's background colour, as text
                    // drawn on the highlight. An unselected one takes the foreground colour.
                    EXPECT_EQ(selected ? world.view->GetBackgroundColour()
                                       : world.view->GetForegroundColour(),
                              cell.colour);
                }
            }
        }
    }
}

// "Gone" and "d1x" match no fixture label, so their rows are red and have no icon. "D1" and the
// pack cell added below do match, so each shows one class icon.
TEST(GroupView, MembersWithoutAFixtureAreRedWithoutIconAndTheOthersShowTheirClass)
{
    SGroupView world(
        {{"Generic", "Dimmer", "-", "D1", "1:1"}, {"Test", "Dimmer Pack", "4 Channel", "Pack", "1:5"}},
        {{"Mixed", {"D1", "Gone", "d1x"}}});
    const std::vector<std::string> cells = world.FlatLabels(false, true);
    ASSERT_EQ(4u, cells.size());
    // cells[2] is the third cell of the pack. Added after the three spec members, it becomes
    // member row 3.
    world.Group(0)->AddMembers({cells[2]});
    ASSERT_TRUE(world.Settle());
    world.SelectGroups({0});
    ASSERT_EQ(4u, world.view->GetMemberGrid()->GetRowCount());
    const CRgba red(255, 0, 0, 255);
    struct Case
    {
        uint32_t row;
        bool found;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}})
    {
        SCOPED_TRACE(c.row);
        const SGroupView::SCell cell = world.CellOf(world.view->GetMemberGrid(), c.row);
        EXPECT_EQ(c.found ? 1u : 0u, cell.icons);
        if (c.found)
        {
            EXPECT_NE(red, cell.colour);
        }
        else
        {
            EXPECT_EQ(red, cell.colour);
        }
    }
}

// With B and then A selected, the member grid shows B's members only. A paste with the member grid
// focused goes to every selected group, while C, which is not selected, stays empty.
TEST(GroupView, WithTwoGroupsSelectedTheFirstsMembersShowAndAMemberPasteGoesToBoth)
{
    SGroupView world(GroupDimmers(4), {{"A", {"D1"}}, {"B", {"D2", "D3"}}, {"C", {}}});
    world.SelectGroups({1, 0});
    EXPECT_EQ(2u, world.view->GetMemberGrid()->GetRowCount());
    EXPECT_EQ("D2", world.CellOf(world.view->GetMemberGrid(), 0).text);
    ASSERT_NE(nullptr, g_clipboard);
    CClipboardItem item;
    // Group(0) is A, and its member 0 is "D1".
    item.SetGroupMember(*world.Group(2 - 2)->GetMember(0)); // "D1"
    g_clipboard->Clear();
    g_clipboard->Append(item);
    CClipboardItem other;
    // D4 is put into B before the paste, so B skips the pasted D4 and takes only D1. A already has
    // D1, so it takes only D4.
    world.Group(1)->AddMembers({"D4"});
    ASSERT_TRUE(world.Settle());
    other.SetGroupMember(*world.Group(1)->GetMember(2)); // "D4"
    g_clipboard->Append(other);
    world.Focus(world.view->GetMemberGrid());
    world.ui.Command(uePaste);
    ASSERT_TRUE(world.Settle());
    // Names already in a group are not added twice.
    EXPECT_EQ(std::vector<std::string>({"D1", "D4"}), SGroupWorld::MemberLabels(world.Group(0)));
    EXPECT_EQ(std::vector<std::string>({"D2", "D3", "D4", "D1"}), SGroupWorld::MemberLabels(world.Group(1)));
    EXPECT_TRUE(SGroupWorld::MemberLabels(world.Group(2)).empty());
}

// A paste with the group grid focused appends a copy of the copied group, so the new third group
// holds B's "D2". Select all and then Cut remove all three groups, and all three end up on the
// clipboard.
TEST(GroupView, CopyAndPasteOfGroupsWithTheGroupGridFocused)
{
    SGroupView world(GroupDimmers(2), {{"A", {"D1"}}, {"B", {"D2"}}});
    world.SelectGroups({1});
    world.Focus(world.view->GetGroupGrid());
    world.ui.Command(ueCopy);
    ASSERT_EQ(1u, g_clipboard->GetCount());
    world.ui.Command(uePaste);
    ASSERT_TRUE(world.Settle());
    ASSERT_EQ(3u, world.Groups().GetCountGroup());
    EXPECT_EQ(std::vector<std::string>({"D2"}), SGroupWorld::MemberLabels(world.Group(2)));
    world.ui.Command(ueSelectAll);
    EXPECT_EQ(3u, world.GroupSelection().GetCount());
    world.ui.Command(ueCut);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(0u, world.Groups().GetCountGroup());
    EXPECT_EQ(3u, g_clipboard->GetCount());
}

TEST(GroupView, DeleteHeldOneSecondClearsEveryGroupAShortPressOnlyTheSelected)
{
    SGroupView world(GroupDimmers(1), kThreeGroups);
    world.SelectGroups({1});
    world.Focus(world.view->GetGroupGrid());
    // A short press removes only the selected "Back".
    world.ui.Key(SDLK_DELETE);
    world.ui.Ticks(1);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"Front", "Side"}), world.GroupLabels());
    world.Focus(world.view->GetGroupGrid());
    // Twenty-two ticks with the key held count as the long press, which clears every group in one
    // undoable step.
    world.ui.KeyDown(SDLK_DELETE);
    world.ui.Ticks(22);
    world.ui.KeyUp(SDLK_DELETE);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(0u, world.Groups().GetCountGroup());
    // The clearing is one step back.
    world.Proxy().Undo();
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"Front", "Side"}), world.GroupLabels());
}

// Delete and the held Remove act on the members because the member grid has focus. Group A stays
// in place with no members, and B's member of the same name is untouched.
TEST(GroupView, DeleteWithTheMemberGridFocusedWorksOnTheMembers)
{
    SGroupView world(GroupDimmers(3), {{"A", {"D1", "D2", "D3"}}, {"B", {"D1"}}});
    world.SelectGroups({0});
    world.MemberSelection().Select(world.Group(0)->GetMember(1));
    world.Focus(world.view->GetMemberGrid());
    world.ui.Key(SDLK_DELETE);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"D1", "D3"}), SGroupWorld::MemberLabels(world.Group(0)));
    world.Focus(world.view->GetMemberGrid());
    world.Hold(world.view->GetMemberRemoveButton());
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(SGroupWorld::MemberLabels(world.Group(0)).empty());
    EXPECT_EQ(2u, world.Groups().GetCountGroup());
    EXPECT_EQ(std::vector<std::string>({"D1"}), SGroupWorld::MemberLabels(world.Group(1)));
}

TEST(GroupView, ArrowKeysWrapWhileTheArrowButtonsStopAtTheEnds)
{
    struct Case
    {
        SDLKey key;
        uint32_t from;
        uint32_t to;
    };
    // Up from row 0 wraps to row 2 and Down from row 2 wraps to row 0, while the Up button is
    // enabled only when the row is above 0.
    const Case cases[] = {{SDLK_UP, 0, 2}, {SDLK_DOWN, 2, 0}, {SDLK_DOWN, 0, 1}, {SDLK_UP, 1, 0}};
    SGroupView world(GroupDimmers(1), kThreeGroups);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.from));
        world.SelectGroups({c.from});
        EXPECT_EQ(c.from > 0, world.view->GetUpButton()->IsEnabled());
        world.Focus(world.view->GetGroupGrid());
        world.ui.Key(c.key);
        ASSERT_EQ(1u, world.GroupSelection().GetCount());
        EXPECT_EQ(world.Group(c.to), world.GroupSelection().GetItem(0));
    }
    // Nothing selected: Down takes the first, Up the last.
    world.GroupSelection().Clear();
    world.ui.Key(SDLK_DOWN);
    EXPECT_EQ(world.Group(0), world.GroupSelection().GetItem(0));
    world.GroupSelection().Clear();
    world.ui.Key(SDLK_UP);
    EXPECT_EQ(world.Group(2), world.GroupSelection().GetItem(0));
}

// Each move keeps the moved item as the single selection, so the buttons follow it. B at the top
// disables Up, and two moves down take B to the end, which disables Down. The same holds for
// members: D3 as the last member disables Member down, and moving it up enables it again.
TEST(GroupView, MovingAGroupOrAMemberKeepsItSelectedOnItsNewRow)
{
    SGroupView world(GroupDimmers(3), {{"A", {"D1", "D2", "D3"}}, {"B", {}}, {"C", {}}});
    world.SelectGroups({1});
    world.Click(world.view->GetUpButton());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"B", "A", "C"}), world.GroupLabels());
    ASSERT_EQ(1u, world.GroupSelection().GetCount());
    EXPECT_EQ("B", world.GroupSelection().GetItem(0)->GetLabel());
    EXPECT_FALSE(world.view->GetUpButton()->IsEnabled());
    world.Click(world.view->GetDownButton());
    ASSERT_TRUE(world.Settle());
    world.Click(world.view->GetDownButton());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"A", "C", "B"}), world.GroupLabels());
    EXPECT_FALSE(world.view->GetDownButton()->IsEnabled());

    world.SelectGroups({0});
    CPrxGroup* a = world.Group(0);
    world.MemberSelection().Select(a->GetMember(2));
    world.ui.Ticks(1);
    EXPECT_FALSE(world.view->GetMemberDownButton()->IsEnabled());
    world.Click(world.view->GetMemberUpButton());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"D1", "D3", "D2"}), SGroupWorld::MemberLabels(a));
    ASSERT_EQ(1u, world.MemberSelection().GetCount());
    EXPECT_EQ("D3", world.MemberSelection().GetItem(0)->GetLabel());
    EXPECT_TRUE(world.view->GetMemberDownButton()->IsEnabled());
}

// With the group grid focused, Escape navigates back only on release. With the member grid
// focused, the press navigates and the release adds nothing, leaving two navigations and a view
// result of 1.
TEST(GroupView, EscapeGoesBackOnReleaseWithTheGroupGridFocusedOtherwiseOnPress)
{
    SGroupView world(GroupDimmers(1), kThreeGroups);
    world.Focus(world.view->GetGroupGrid());
    world.ui.KeyDown(SDLK_ESCAPE);
    EXPECT_TRUE(world.navigations.empty());
    world.ui.KeyUp(SDLK_ESCAPE);
    EXPECT_EQ(std::vector<int32_t>({CWindow::kWindowBack}), world.navigations);
    world.Focus(world.view->GetMemberGrid());
    world.ui.KeyDown(SDLK_ESCAPE);
    EXPECT_EQ(2u, world.navigations.size());
    world.ui.KeyUp(SDLK_ESCAPE);
    EXPECT_EQ(2u, world.navigations.size());
    EXPECT_EQ(1, world.view->GetResult());
}

// Add names the new group after the last one, Group01 to Group02. Escape closes the rename dialog
// after one tick. A double click on row 0 opens the member editor for group 0, as wide as the
// view. Its close button removes it at once, and Member add opens it again for the same group.
TEST(GroupView, AddRenameAndTheDoubleClickOpenTheirDialogs)
{
    SGroupView world(GroupDimmers(2), {{"Group01", {}}});
    world.Click(world.view->GetAddButton());
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(std::vector<std::string>({"Group01", "Group02"}), world.GroupLabels());
    world.SelectGroups({1});
    world.Click(world.view->GetRenameButton());
    EXPECT_NE(nullptr, dynamic_cast<CDialogRename*>(world.view->GetModalChild()));
    world.ui.Key(SDLK_ESCAPE);
    world.ui.Ticks(1);
    EXPECT_EQ(nullptr, world.view->GetModalChild());
    const CPoint row = SGroupWorld::Cell(world.view->GetGroupGrid(), 0);
    world.ui.DoubleClick(row.x, row.y);
    world.ui.Ticks(1);
    CDialogGroupMember* editor = dynamic_cast<CDialogGroupMember*>(world.view->GetModalChild());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(world.Group(0), editor->GetGroup());
    EXPECT_EQ(world.view->GetWidth(), editor->GetWidth());
    world.Click(editor->GetCloseButton());
    EXPECT_EQ(nullptr, world.view->GetModalChild());
    world.Click(world.view->GetMemberAddButton());
    editor = dynamic_cast<CDialogGroupMember*>(world.view->GetModalChild());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(world.Group(0), editor->GetGroup());
}

// Five translations relabel seven buttons, because the member Add and Remove buttons use the same
// words as the group ones. The check runs straight after the options notify, with no tick in
// between.
TEST(GroupView, ALanguageChangeRelabelsTheSevenButtonsAtOnce)
{
    SGroupView world(GroupDimmers(1), kThreeGroups);
    EXPECT_EQ("Auto class", world.view->GetAutoClassButton()->GetText());
    CLanguageWorld german({{"Add", "Neu"},
                           {"Remove", "Weg"},
                           {"Rename", "Umbenennen"},
                           {"Auto class", "Nach Klasse"},
                           {"Auto model", "Nach Modell"}});
    world.Proxy().GetOptions()->NotifyNow(120);
    EXPECT_EQ("Neu", world.view->GetAddButton()->GetText());
    EXPECT_EQ("Weg", world.view->GetRemoveButton()->GetText());
    EXPECT_EQ("Umbenennen", world.view->GetRenameButton()->GetText());
    EXPECT_EQ("Nach Klasse", world.view->GetAutoClassButton()->GetText());
    EXPECT_EQ("Nach Modell", world.view->GetAutoModelButton()->GetText());
    EXPECT_EQ("Neu", world.view->GetMemberAddButton()->GetText());
    EXPECT_EQ("Weg", world.view->GetMemberRemoveButton()->GetText());
}

TEST(GroupView, AHiddenViewHearsNothingAndShowsTheChangesWhenShownAgain)
{
    SGroupView world(GroupDimmers(1), kThreeGroups);
    // The three observed members are D1 and D2 of Front and D3 of Back.
    EXPECT_EQ(3u, world.view->GetObservedGroups().GetCount());
    EXPECT_EQ(3u, world.view->GetObservedMembers().GetCount());
    // Hiding the view drops its group observers, so the group added while it is hidden reaches the
    // view only when it is shown again.
    world.view->SetVisible(false);
    EXPECT_EQ(0u, world.view->GetObservedGroups().GetCount());
    world.Groups().AddGroup("");
    ASSERT_TRUE(world.Settle());
    world.view->SetVisible(true);
    EXPECT_EQ(4u, world.view->GetGroupGrid()->GetRowCount());
    EXPECT_EQ(4u, world.view->GetObservedGroups().GetCount());
}
