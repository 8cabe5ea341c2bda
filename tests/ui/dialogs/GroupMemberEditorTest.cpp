/*
 * Tests the group member editor, a modal dialog opened on the group selected first. It has a
 * fixtures grid, a cells grid and a member grid, plus buttons that add fixtures or cells to the
 * group or remove members. SMemberEditor builds the fixtures and groups, selects a group unless
 * given -1, and opens the editor as the modal child of a full-size window. Settle is checked after
 * each change before anything is read. Tests cover which buttons are enabled for a given group,
 * patch and selection, what each button adds, how keys and double clicks act, and how the editor
 * copes when its group is destroyed. The file ends with a test of the group picker dialog.
 */
#include "ui/dialogs/DialogGroupMember.h"

#include "support/GroupViewSupport.h"

#include "engine/personality/FixtureVocabulary.h"
#include "ui/views/AreaViewGroup.h"
#include "ui/dialogs/DialogSelectGroup.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// The member editor as the group view opens it: a modal child filling a
// window, on the group selected first.
struct SMemberEditor : SGroupWorld
{
    SMemberEditor(const std::vector<SGroupFixture>& fixtures, const std::vector<SGroupSpec>& groups,
                  int selectedGroup = 0)
        : SGroupWorld(fixtures, groups)
    {
        EXPECT_TRUE(Settle());
        // Group(i) is tested before use, so a negative index, or one with no group, leaves the
        // group selection empty.
        if (selectedGroup >= 0 && Group(static_cast<uint32_t>(selectedGroup)))
        {
            GroupSelection().Select(Group(static_cast<uint32_t>(selectedGroup)));
        }
        host = ui.Add<CWindow>(1024, 600);
        // The window gets the full 1024 by 600 box before the editor opens inside it.
        host->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        Open();
    }
    void Open()
    {
        editor = new CDialogGroupMember(host, ui.Proxy());
        host->ShowModal(editor, true);
        ui.Capture();
    }
    // Open means the window's modal child is still this editor; once the editor closes,
    // GetModalChild no longer matches.
    bool IsOpen() const { return host->GetModalChild() == editor && editor; }
    void AddWith(CViewButton* button)
    {
        // Clicks the button, then checks Settle, so the caller reads members only after the change
        // has gone through.
        Click(button);
        EXPECT_TRUE(Settle());
    }
    // Returns the labels of group 0's members, in order; group 0 is the group most of these tests
    // edit.
    std::vector<std::string> Members() { return MemberLabels(Group(0)); }
    size_t IconsOf(CGrid* grid, uint32_t row, CRgba* colour = nullptr)
    {
        std::string text;
        CRgba shade;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        // Reads column 0 only. The tests compare the icon count and, when asked for, the text
        // colour.
        CDialogGroupMember::GetCell(editor, grid, 0, row, text, shade, highlight, icons);
        if (colour)
        {
            *colour = shade;
        }
        return icons.size();
    }

    CWindow* host = nullptr;
    CDialogGroupMember* editor = nullptr;
};

struct SEditorButtons
{
    bool close, classButton, odd, even, selection, remove;
};

// Collects the enabled state of all six buttons in one struct, so a case table can state them
// together.
SEditorButtons Enabled(const CDialogGroupMember& editor)
{
    return {editor.GetCloseButton()->IsEnabled(),     editor.GetClassButton()->IsEnabled(),
            editor.GetOddButton()->IsEnabled(),       editor.GetEvenButton()->IsEnabled(),
            editor.GetSelectionButton()->IsEnabled(), editor.GetRemoveButton()->IsEnabled()};
}
} // namespace

TEST(GroupMemberEditor, ButtonsFollowTheGroupThePatchAndTheFixtureSelection)
{
    struct Case
    {
        const char* name;
        int fixtures;
        std::vector<SGroupSpec> groups;
        int selectedGroup;
        bool selectFixture;
        SEditorButtons expected;
    };
    // Each expected row reads close, class, odd, even, selection, remove. For example, in "one
    // fixture" odd is on but even is off, as a single fixture has no second one. Remove is off
    // there because the group has no members, and class and selection are on only while a fixture
    // is selected.
    const Case cases[] = {
        {"no group", 3, {{"A", {"D1"}}}, -1, true, {true, false, false, false, false, false}},
        {"one fixture", 1, {{"A", {}}}, 0, false, {true, false, true, false, false, false}},
        {"two fixtures, a member", 2, {{"A", {"D2"}}}, 0, false, {true, false, true, true, false, true}},
        {"a fixture selected", 2, {{"A", {}}}, 0, true, {true, true, true, true, true, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SMemberEditor world(GroupDimmers(c.fixtures), c.groups, c.selectedGroup);
        if (c.selectFixture)
        {
            world.FixtureSelection().Set(world.Patch().GetFixture(0));
            ASSERT_TRUE(world.Settle());
        }
        const SEditorButtons got = Enabled(*world.editor);
        EXPECT_EQ(c.expected.close, got.close);
        EXPECT_EQ(c.expected.classButton, got.classButton);
        EXPECT_EQ(c.expected.odd, got.odd);
        EXPECT_EQ(c.expected.even, got.even);
        EXPECT_EQ(c.expected.selection, got.selection);
        EXPECT_EQ(c.expected.remove, got.remove);
        if (c.selectedGroup < 0)
        {
            // Without a group, all three grids stay empty; with one, the fixtures grid lists every
            // patched fixture.
            EXPECT_EQ(0u, world.editor->GetFixtureGrid()->GetRowCount());
            EXPECT_EQ(0u, world.editor->GetCellGrid()->GetRowCount());
            EXPECT_EQ(0u, world.editor->GetMemberGrid()->GetRowCount());
        }
        else
        {
            EXPECT_EQ(static_cast<uint32_t>(c.fixtures), world.editor->GetFixtureGrid()->GetRowCount());
        }
    }
}

TEST(GroupMemberEditor, WithoutAGroupOnlyCloseWorksAndEscapeCloses)
{
    SMemberEditor world(GroupDimmers(3), {{"A", {}}}, -1);
    // With no group, clicking Odd, holding Remove and double-clicking a fixture all leave the
    // group unchanged, and the editor stays open.
    world.Click(world.editor->GetOddButton());
    world.Hold(world.editor->GetRemoveButton());
    const CPoint row = SGroupWorld::Cell(world.editor->GetFixtureGrid(), 0);
    world.ui.DoubleClick(row.x, row.y);
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(world.Members().empty());
    ASSERT_TRUE(world.IsOpen());
    // The editor closes on the Escape release, not the press, so it is still open between KeyDown
    // and KeyUp.
    world.ui.KeyDown(SDLK_ESCAPE);
    EXPECT_TRUE(world.IsOpen());
    world.ui.KeyUp(SDLK_ESCAPE);
    world.ui.Ticks(1);
    EXPECT_EQ(nullptr, world.host->GetModalChild());
}

TEST(GroupMemberEditor, OddAndEvenAddEveryOtherFixtureAndNoCells)
{
    struct Case
    {
        const char* button;
        std::vector<std::string> expected;
    };
    // Odd and even count from the first fixture, so D1, D3 and D5 are the 1st, 3rd and 5th. The
    // pack, added sixth, falls in the even set as a whole fixture, and none of its cells is added.
    const Case cases[] = {{"odd", {"D1", "D3", "D5"}}, {"even", {"D2", "D4"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        std::vector<SGroupFixture> fixtures = GroupDimmers(5);
        fixtures.push_back({"Test", "Dimmer Pack", "4 Channel", "Pack", "1:20"});
        SMemberEditor world(fixtures, {{"A", {}}});
        world.AddWith(std::string(c.button) == "odd" ? world.editor->GetOddButton()
                                                     : world.editor->GetEvenButton());
        std::vector<std::string> expected = c.expected;
        if (std::string(c.button) == "even")
        {
            expected.push_back("Pack");
        }
        EXPECT_EQ(expected, world.Members());
        // Adding again leaves the group as it is.
        world.AddWith(std::string(c.button) == "odd" ? world.editor->GetOddButton()
                                                     : world.editor->GetEvenButton());
        EXPECT_EQ(expected, world.Members());
    }
}

TEST(GroupMemberEditor, TheClassButtonAddsEveryEntryOfTheFirstSelectedEntrysClass)
{
    SMemberEditor world({{"Test", "Dimmer Pack", "4 Channel", "Pack A", "1:1"},
                         {"Generic", "Dimmer", "-", "D1", "1:5"},
                         {"Test", "Dimmer Pack", "4 Channel", "Pack B", "1:6"}},
                        {{"A", {}}});
    // The eight FlatLabels entries are the expected result of the class button: two four-channel
    // packs give eight cells.
    const std::vector<std::string> cells = world.FlatLabels(false, true);
    ASSERT_EQ(8u, cells.size());
    // Selects the second cell of Pack B. Its class sets the icon on the class button and decides
    // which entries the button adds.
    CPrxFixtureSub* cell = world.Patch().GetFixture(2)->GetSub(1);
    world.FixtureSelection().Set(cell);
    ASSERT_TRUE(world.Settle());
    // The expected icon is the class glyph at size 32, looked up by the class's name.
    const CKelmarImage expectedIcon = GetGlyphManager().GetGlyph(
        "class", GetFixtureClassName(static_cast<FixtureClass>(cell->PeekPersRef().GetFixtureClass())), 32);
    EXPECT_EQ("Dimmer Channel",
              GetFixtureClassName(static_cast<FixtureClass>(cell->PeekPersRef().GetFixtureClass())));
    EXPECT_TRUE(world.editor->GetClassButton()->GetIcon() == expectedIcon);
    // With a cell selected first, the class button adds every cell of that class across the patch
    // in patch order, and D1 is left out.
    world.AddWith(world.editor->GetClassButton());
    EXPECT_EQ(cells, world.Members());

    // A whole dimmer first: the two packs and the plain dimmer, in patch order.
    world.Group(0)->ClearMembers();
    world.FixtureSelection().Set(world.Patch().GetFixture(1));
    ASSERT_TRUE(world.Settle());
    world.AddWith(world.editor->GetClassButton());
    EXPECT_EQ(std::vector<std::string>({"Pack A", "D1", "Pack B"}), world.Members());
}

TEST(GroupMemberEditor, ADoubleClickOnAFixtureSelectsItsCellsForTheSelectionButton)
{
    SMemberEditor world(
        {{"Generic", "Dimmer", "-", "D1", "1:1"}, {"Test", "Octo Bar", "8 Channel", "Octo", "1:2"}},
        {{"A", {}}});
    CPrxFixture* octo = world.Patch().GetFixture(1);
    ASSERT_EQ(8u, octo->GetCountSub());
    const CPoint row = SGroupWorld::Cell(world.editor->GetFixtureGrid(), 1);
    // A double click on the Octo row selects its eight cells rather than the fixture, and each one
    // lights in the cells grid. The selection button then adds exactly those cells, in order.
    world.ui.DoubleClick(row.x, row.y);
    ASSERT_TRUE(world.Settle());
    ASSERT_EQ(8u, world.FixtureSelection().GetCount());
    std::vector<std::string> cells;
    for (uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(octo->GetSub(i), world.FixtureSelection().GetFixtureSub(i));
        cells.push_back(octo->GetSub(i)->GetLabel());
        bool highlight = false;
        std::string text;
        CRgba colour;
        std::vector<CKelmarImage> icons;
        // The cells after D1's none: the eight rows of the cell grid.
        CDialogGroupMember::GetCell(world.editor, world.editor->GetCellGrid(), 0, i, text, colour, highlight,
                                    icons);
        EXPECT_TRUE(highlight) << i;
    }
    world.AddWith(world.editor->GetSelectionButton());
    EXPECT_EQ(cells, world.Members());
}

TEST(GroupMemberEditor, RemoveTakesTheSelectedMembersAndHoldingItEmptiesTheGroup)
{
    SMemberEditor world(GroupDimmers(4), {{"A", {"D1", "D2", "D3", "D4"}}});
    // Member 1 is D2, and one Remove click takes only the selected member.
    world.MemberSelection().Select(world.Group(0)->GetMember(1));
    world.AddWith(world.editor->GetRemoveButton());
    EXPECT_EQ(std::vector<std::string>({"D1", "D3", "D4"}), world.Members());
    // Holding Remove empties the group, after which Remove is disabled because nothing is left to
    // take.
    world.Hold(world.editor->GetRemoveButton());
    ASSERT_TRUE(world.Settle());
    EXPECT_TRUE(world.Members().empty());
    EXPECT_FALSE(world.editor->GetRemoveButton()->IsEnabled());
}

TEST(GroupMemberEditor, ArrowsStepThroughTheMembersWithoutWrapping)
{
    struct Case
    {
        SDLKey key;
        uint32_t from;
        uint32_t to;
    };
    // Up from the first member and Down from the last stay in place; the other two cases move one
    // step.
    const Case cases[] = {{SDLK_UP, 0, 0}, {SDLK_DOWN, 2, 2}, {SDLK_DOWN, 0, 1}, {SDLK_UP, 2, 1}};
    SMemberEditor world(GroupDimmers(3), {{"A", {"D1", "D2", "D3"}}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.from));
        world.MemberSelection().Select(world.Group(0)->GetMember(c.from));
        world.ui.Key(c.key);
        // Each key leaves exactly one member selected, replacing the member selected before.
        ASSERT_EQ(1u, world.MemberSelection().GetCount());
        EXPECT_EQ(world.Group(0)->GetMember(c.to), world.MemberSelection().GetItem(0));
    }
}

TEST(GroupMemberEditor, UnknownMembersAreRedWithoutIcon)
{
    // The label Nobody matches no patched fixture.
    SMemberEditor world(GroupDimmers(1), {{"A", {"D1", "Nobody"}}});
    CRgba colour;
    EXPECT_EQ(1u, world.IconsOf(world.editor->GetMemberGrid(), 0, &colour));
    // The known member gets one icon and a colour other than opaque red. The unknown one gets no
    // icon and opaque red.
    EXPECT_NE(CRgba(255, 0, 0, 255), colour);
    EXPECT_EQ(0u, world.IconsOf(world.editor->GetMemberGrid(), 1, &colour));
    EXPECT_EQ(CRgba(255, 0, 0, 255), colour);
    // The patch side: a class icon per row.
    EXPECT_EQ(1u, world.IconsOf(world.editor->GetFixtureGrid(), 0));
}

TEST(GroupMemberEditor, SelectAllPicksFixturesOrCellsByTheFocusedGrid)
{
    SMemberEditor world(
        {{"Generic", "Dimmer", "-", "D1", "1:1"}, {"Test", "Dimmer Pack", "4 Channel", "P", "1:2"}},
        {{"A", {}}});
    // Select-all follows the focus. On the fixtures grid it selects both fixtures; on the cells
    // grid it selects the four pack cells, as D1 adds none.
    world.editor->SetFocus(world.editor->GetFixtureGrid());
    world.ui.Command(ueSelectAll);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(2u, world.FixtureSelection().GetCount());
    world.editor->SetFocus(world.editor->GetCellGrid());
    world.ui.Command(ueSelectAll);
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(4u, world.FixtureSelection().GetCount());
}

// Undoing the creation of the group being edited destroys its mirror while
// the editor and the view show it: both let go of it at its end, and the
// editor goes on without a group.
TEST(GroupMemberEditor, UndoingTheEditedGroupsCreationLeavesTheEditorWithoutAGroup)
{
    SGroupWorld world(GroupDimmers(3), {{"Old", {"D3"}}});
    CAreaViewGroup* view = world.ui.Add<CAreaViewGroup>(world.ui.Proxy());
    view->SetRect(SkinPictures::Box(0, 0, 1024, 600));
    world.ui.Capture();
    // The Add button creates group 1, which is then selected and given two members, so undo has
    // two steps to reverse.
    world.Click(view->GetAddButton());
    ASSERT_TRUE(world.Settle());
    ASSERT_EQ(2u, world.Groups().GetCountGroup());
    world.GroupSelection().Select(world.Group(1));
    world.Group(1)->AddMembers({"D1", "D2"});
    ASSERT_TRUE(world.Settle());
    world.MemberSelection().Select(world.Group(1)->GetMember(0));
    world.Click(view->GetMemberAddButton());
    // The member add button opens the editor as the view's modal child, on the selected group.
    CDialogGroupMember* editor = dynamic_cast<CDialogGroupMember*>(view->GetModalChild());
    ASSERT_NE(nullptr, editor);
    ASSERT_EQ(world.Group(1), editor->GetGroup());
    EXPECT_EQ(2u, editor->GetObservedMembers().GetCount());
    world.ui.Capture();

    world.Proxy().Undo(); // the members
    world.Proxy().Undo(); // the group
    // After both undos the group is gone. The editor has no group and observes no members, its
    // member grid is empty, and Odd is off while Close stays on. Both selections are emptied, and
    // the view still observes the one remaining group.
    ASSERT_TRUE(world.Settle());
    world.ui.Capture();
    ASSERT_EQ(1u, world.Groups().GetCountGroup());
    EXPECT_EQ(nullptr, editor->GetGroup());
    EXPECT_EQ(0u, editor->GetObservedMembers().GetCount());
    EXPECT_EQ(0u, editor->GetMemberGrid()->GetRowCount());
    EXPECT_FALSE(editor->GetOddButton()->IsEnabled());
    EXPECT_TRUE(editor->GetCloseButton()->IsEnabled());
    EXPECT_EQ(0u, world.GroupSelection().GetCount());
    EXPECT_EQ(0u, world.MemberSelection().GetCount());
    EXPECT_EQ(1u, view->GetObservedGroups().GetCount());
    EXPECT_EQ(1u, view->GetObservedMembers().GetCount());
    // Everything still answers: clicks, holds, keys and a repaint.
    world.Click(editor->GetOddButton());
    world.Hold(editor->GetRemoveButton());
    world.ui.Key(SDLK_UP);
    world.ui.Capture();
    // Close still works without a group. It leaves the view with one group row and an empty member
    // grid.
    world.Click(editor->GetCloseButton());
    EXPECT_EQ(nullptr, view->GetModalChild());
    EXPECT_EQ(1u, view->GetGroupGrid()->GetRowCount());
    EXPECT_EQ(0u, view->GetMemberGrid()->GetRowCount());
}

TEST(GroupPicker, OkIsEnabledOnlyWhileAGroupIsPickedAndAPressBelowTheRowsClearsIt)
{
    // Group B holds a member that names no fixture, which the icon check below relies on.
    SGroupWorld world(GroupDimmers(2), {{"A", {"D1"}}, {"B", {"Nobody", "D2"}}});
    ASSERT_TRUE(world.Settle());
    CDialogSelectGroup* picker = new CDialogSelectGroup(&world.ui.Root(), world.ui.Proxy());
    world.ui.Root().ShowModal(picker);
    world.ui.Capture();
    EXPECT_EQ("SELECT GROUP", picker->GetCaptionBar()->GetShownCaption());
    EXPECT_FALSE(picker->GetOkButton()->IsEnabled());
    // Return on the disabled "Ok" does nothing.
    world.ui.Key(SDLK_RETURN);
    world.ui.Ticks(1);
    ASSERT_EQ(picker, world.ui.Root().GetModalChild());
    world.ClickRow(picker->GetGrid(), 1);
    EXPECT_TRUE(picker->GetOkButton()->IsEnabled());
    EXPECT_EQ(world.Group(1), picker->GetGroup());
    // A member without a fixture adds no icon.
    std::string text;
    CRgba colour;
    bool highlight = false;
    std::vector<CKelmarImage> icons;
    // Row 1 is group B. Of its two members only D2 contributes, giving one image, and the picked
    // row is lit.
    CDialogSelectGroup::GetCell(picker, picker->GetGrid(), 1, 1, text, colour, highlight, icons);
    EXPECT_EQ(1u, icons.size());
    EXPECT_TRUE(highlight);
    // Row 5 lies past the two rows, so the press hits nothing and clears the pick.
    world.ClickRow(picker->GetGrid(), 5);
    EXPECT_FALSE(picker->GetOkButton()->IsEnabled());
    EXPECT_EQ(nullptr, picker->GetGroup());
    world.ClickRow(picker->GetGrid(), 1);
    // A picked group the engine destroys meanwhile leaves the pick.
    world.Groups().RemoveGroups({world.Group(1)});
    ASSERT_TRUE(world.Settle());
    world.ui.Capture();
    // Once the removal settles, the grid has one row and Ok is off. Picking A and pressing Return
    // then closes the picker and puts A into the group selection.
    EXPECT_FALSE(picker->GetOkButton()->IsEnabled());
    EXPECT_EQ(1u, picker->GetGrid()->GetRowCount());
    world.ClickRow(picker->GetGrid(), 0);
    world.ui.Key(SDLK_RETURN);
    world.ui.Ticks(1);
    EXPECT_EQ(nullptr, world.ui.Root().GetModalChild());
    EXPECT_EQ("A", world.GroupSelection().GetItem(0)->GetLabel());
}
