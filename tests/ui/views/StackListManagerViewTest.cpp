/*
 * Checks the stack list manager area, CAreaViewStackListManager, which shows every stack list in a
 * grid and adds, removes, renames, edits and moves them. SStackManager builds N lists labelled S1
 * to SN, each with the loop flag set and two stacks, and drives the selection through the stack
 * list selection proxy. Tests cover which buttons are live for a given count and selection, the
 * 256-list limit, hold-to-remove-all as one undo step, the rename dialog, double clicks on the
 * label, number and loop cells, key stepping with wrap, moving, clipboard kinds, and button texts
 * on an options update.
 */
#include "ui/views/AreaViewStackListManager.h"

#include "support/ListManagerViewSupport.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/views/ViewStackList.h"
#include "ui/graphics/Screen.h"
#include "proxy/core/PrxOptions.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
std::vector<SShowStackList> PlainStackLists(int count)
{
    std::vector<SShowStackList> lists;
    for (int i = 0; i < count; ++i)
    {
        // Each list gets one stack on "L1" and one empty stack; the true flag is what column 2
        // shows as "loop".
        lists.push_back({"S" + std::to_string(i + 1), true, {{"L1"}, {}}});
    }
    return lists;
}

struct SStackManager : SListManagerView<CAreaViewStackListManager>
{
    explicit SStackManager(int count)
        : SListManagerView<CAreaViewStackListManager>(Dimmers(1), PlainCueLists(1), PlainStackLists(count))
    {
    }
    void SelectRows(const std::vector<uint32_t>& rows)
    {
        std::vector<CPrxStackList*> lists;
        for (uint32_t row : rows)
        {
            lists.push_back(StackList(row));
        }
        StackSelection().SelectList(lists);
    }
    std::vector<std::string> SelectedLabels()
    {
        std::vector<std::string> labels;
        for (CPrxStackList* list : StackSelection().GetItems())
        {
            labels.push_back(list->GetLabel());
        }
        return labels;
    }
};
} // namespace

TEST(StackListManagerView, ButtonsFollowTheCountTheSelectionAndTheLimit)
{
    struct Case
    {
        int lists;
        std::vector<uint32_t> selected;
        bool add, remove, rename, edit, up, down;
    };
    // Add is live below 256 lists; Remove whenever a list exists, even with none selected; Rename
    // with one or more selected; Edit with exactly one; Up and Down with exactly one that is not
    // already at that end.
    const Case cases[] = {
        {0, {}, true, false, false, false, false, false},   {3, {}, true, true, false, false, false, false},
        {3, {0}, true, true, true, true, false, true},      {3, {2}, true, true, true, true, true, false},
        {3, {0, 1}, true, true, true, false, false, false}, {256, {0}, false, true, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lists) + " lists, " + std::to_string(c.selected.size()) + " selected");
        SStackManager manager(c.lists);
        ASSERT_EQ(static_cast<uint32_t>(c.lists), manager.StackLists().GetCountStackList());
        manager.SelectRows(c.selected);
        ASSERT_TRUE(manager.Settle());
        EXPECT_EQ(c.add, manager.view->GetAddButton()->IsEnabled());
        EXPECT_EQ(c.remove, manager.view->GetRemoveButton()->IsEnabled());
        EXPECT_EQ(c.rename, manager.view->GetRenameButton()->IsEnabled());
        EXPECT_EQ(c.edit, manager.view->GetEditButton()->IsEnabled());
        EXPECT_EQ(c.up, manager.view->GetUpButton()->IsEnabled());
        EXPECT_EQ(c.down, manager.view->GetDownButton()->IsEnabled());
        // Insert acts as "Add" does: at the limit it adds nothing.
        manager.ui.Key(SDLK_INSERT);
        ASSERT_TRUE(manager.Settle());
        // Insert adds one list exactly when Add is enabled, so at 256 the count stays.
        EXPECT_EQ(static_cast<uint32_t>(c.add ? c.lists + 1 : c.lists),
                  manager.StackLists().GetCountStackList());
    }
}

TEST(StackListManagerView, RemoveTakesTheSelectionAndHoldingItTakesEveryListInOneStep)
{
    SStackManager manager(3);
    // With nothing selected, a click on the live Remove button removes nothing.
    manager.StackSelection().Clear();
    ASSERT_TRUE(manager.Settle());
    manager.Click(manager.view->GetRemoveButton());
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(3u, manager.StackLists().GetCountStackList());
    manager.SelectRows({1});
    ASSERT_TRUE(manager.Settle());
    // Delete removes the selected S2, so S3 moves up to row 1.
    manager.ui.Key(SDLK_DELETE);
    ASSERT_TRUE(manager.Settle());
    ASSERT_EQ(2u, manager.StackLists().GetCountStackList());
    EXPECT_EQ("S3", manager.StackList(1)->GetLabel());
    // The undo count is taken so the hold can be shown to add a single step.
    const size_t undo = manager.Proxy().GetCountUndo();
    const CPoint remove = SStackManager::Centre(manager.view->GetRemoveButton());
    manager.ui.MouseDown(remove.x, remove.y);
    // Holding Remove for 22 ticks removes every list, and one Undo brings both back.
    manager.ui.Ticks(22);
    manager.ui.MouseUp(remove.x, remove.y);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(0u, manager.StackLists().GetCountStackList());
    EXPECT_EQ(undo + 1, manager.Proxy().GetCountUndo());
    manager.Proxy().Undo();
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(2u, manager.StackLists().GetCountStackList());
}

TEST(StackListManagerView, RenameTakesEverySelectedListAndTheLabelCellOnlyOne)
{
    SStackManager manager(3);
    manager.SelectRows({2, 0});
    ASSERT_TRUE(manager.Settle());
    // F2 with two lists selected opens rename over both, one numbered label each.
    manager.ui.Key(SDLK_F2);
    CDialogRename* rename = dynamic_cast<CDialogRename*>(manager.view->GetModalChild());
    ASSERT_NE(nullptr, rename);
    EXPECT_EQ(RenameKind::StackList, rename->GetKind());
    EXPECT_EQ(2u, rename->NumberedLabels().size());
    manager.ui.Key(SDLK_ESCAPE);
    manager.ui.Ticks(1);
    EXPECT_EQ(nullptr, manager.view->GetModalChild());
    // Column 0 holds the label: double clicking it selects that list alone and opens rename on its
    // text.
    manager.DoubleClickCell(0, 1);
    rename = dynamic_cast<CDialogRename*>(manager.view->GetModalChild());
    ASSERT_NE(nullptr, rename);
    EXPECT_EQ(std::vector<std::string>({"S2"}), manager.SelectedLabels());
    EXPECT_EQ("S2", rename->GetCurrentEntry()->GetText());
}

TEST(StackListManagerView, DoubleClicksFlipLoopAndOpenTheEditorOnThatList)
{
    SStackManager manager(3);
    manager.SelectRows({0, 2});
    ASSERT_TRUE(manager.Settle());
    // Double clicking the loop cell of row 1 replaces the selection with S2 and flips its flag to
    // "release", leaving S1 at "loop".
    manager.DoubleClickCell(2, 1);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(std::vector<std::string>({"S2"}), manager.SelectedLabels());
    EXPECT_EQ("release", manager.CellText(2, 1));
    EXPECT_EQ("loop", manager.CellText(2, 0));
    bool highlight = false;
    // Column 0's highlight marks the selected row.
    manager.CellText(0, 0, &highlight);
    EXPECT_FALSE(highlight);
    manager.CellText(0, 1, &highlight);
    EXPECT_TRUE(highlight);
    EXPECT_EQ("2", manager.CellText(1, 1));
    // A double click on column 1 selects S3 and opens the editor on it as the modal child.
    manager.DoubleClickCell(1, 2);
    EXPECT_EQ(std::vector<std::string>({"S3"}), manager.SelectedLabels());
    ASSERT_NE(nullptr, manager.view->GetEditor());
    EXPECT_EQ(manager.view->GetEditor(), manager.view->GetModalChild());
    // Hiding the manager deletes the editor it shows.
    manager.view->SetVisible(false);
    EXPECT_EQ(nullptr, manager.view->GetEditor());
    EXPECT_EQ(nullptr, manager.view->GetModalChild());
    // Shown again, the grid still lists all three lists.
    manager.view->SetVisible(true);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(3u, manager.view->GetGrid()->GetRowCount());
}

TEST(StackListManagerView, KeysStepWithWrapAndReturnOpensOnlyOnOne)
{
    SStackManager manager(3);
    struct Case
    {
        std::vector<uint32_t> before;
        SDLKey key;
        std::vector<std::string> after;
    };
    // The cases share one manager and each sets its own start: Down from no selection or from the
    // last row goes to S1, Up from the first wraps to S3, and Up from row 1 goes to S1.
    const Case cases[] = {
        {{}, SDLK_DOWN, {"S1"}},
        {{2}, SDLK_DOWN, {"S1"}},
        {{0}, SDLK_UP, {"S3"}},
        {{1}, SDLK_UP, {"S1"}},
    };
    for (const Case& c : cases)
    {
        manager.SelectRows(c.before);
        ASSERT_TRUE(manager.Settle());
        manager.ui.Key(c.key);
        ASSERT_TRUE(manager.Settle());
        EXPECT_EQ(c.after, manager.SelectedLabels());
    }
    manager.SelectRows({0, 1});
    ASSERT_TRUE(manager.Settle());
    // Return with two selected opens no editor.
    manager.ui.Key(SDLK_RETURN);
    EXPECT_EQ(nullptr, manager.view->GetEditor());
    manager.SelectRows({1});
    ASSERT_TRUE(manager.Settle());
    // A non-back target is set first so kWindowBack shows Escape's effect; Escape opens nothing,
    // and Return with one selected then opens the editor.
    manager.view->NavigateTo(6);
    manager.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(CWindow::kWindowBack, manager.view->GetTargetWindow());
    manager.ui.Key(SDLK_RETURN);
    EXPECT_NE(nullptr, manager.view->GetEditor());
}

TEST(StackListManagerView, MovingKeepsTheListSelectedAtItsNewRow)
{
    SStackManager manager(3);
    manager.SelectRows({2});
    ASSERT_TRUE(manager.Settle());
    EXPECT_FALSE(manager.view->GetDownButton()->IsEnabled());
    manager.Click(manager.view->GetUpButton());
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ("S3", manager.StackList(1)->GetLabel());
    EXPECT_EQ(std::vector<std::string>({"S3"}), manager.SelectedLabels());
}

TEST(StackListManagerView, ClipboardCopiesCutsAndPastesStackListsOnly)
{
    SStackManager manager(3);
    ASSERT_NE(nullptr, g_clipboard);
    // Copy with nothing selected empties the clipboard.
    CClipboardItem stray;
    // A cue list entry on the clipboard shows how copy and paste treat kinds other than stack
    // lists.
    stray.SetCueList(*manager.List(0));
    g_clipboard->Append(stray);
    manager.StackSelection().Clear();
    ASSERT_TRUE(manager.Settle());
    manager.ui.Command(ueCopy);
    // Copy with no selection leaves the clipboard empty, dropping the cue list entry.
    EXPECT_EQ(0u, g_clipboard->GetCount());
    // A clipboard without stack lists pastes nothing.
    g_clipboard->Append(stray);
    const size_t undo = manager.Proxy().GetCountUndo();
    manager.ui.Command(uePaste);
    ASSERT_TRUE(manager.Settle());
    // No undo step and no new list: the cue list entry is ignored.
    EXPECT_EQ(undo, manager.Proxy().GetCountUndo());
    EXPECT_EQ(3u, manager.StackLists().GetCountStackList());
    manager.SelectRows({0, 2});
    ASSERT_TRUE(manager.Settle());
    manager.ui.Command(ueCut);
    ASSERT_TRUE(manager.Settle());
    // Cutting rows 0 and 2 replaces the clipboard contents with two stack list entries and leaves
    // S2 alone.
    ASSERT_EQ(2u, g_clipboard->GetCount());
    EXPECT_EQ(ckStackList, g_clipboard->GetItem(1).GetKind());
    ASSERT_EQ(1u, manager.StackLists().GetCountStackList());
    manager.ui.Command(uePaste);
    ASSERT_TRUE(manager.Settle());
    ASSERT_EQ(3u, manager.StackLists().GetCountStackList());
    // Pasted lists keep their stacks: row 1 holds two.
    EXPECT_EQ(2u, manager.StackList(1)->GetCountStack());
}

TEST(StackListManagerView, ALanguageChangeSetsTheButtonTextsAgain)
{
    SStackManager manager(1);
    EXPECT_EQ("Rename", manager.view->GetRenameButton()->GetText());
    manager.view->GetRenameButton()->SetText("x");
    // Writing "x" first shows whether Update rewrites the button texts: it does for the value 120
    // and leaves them for 4.
    manager.view->Update(manager.Proxy().GetOptions(), 120);
    EXPECT_EQ("Rename", manager.view->GetRenameButton()->GetText());
    manager.view->GetRenameButton()->SetText("x");
    manager.view->Update(manager.Proxy().GetOptions(), 4);
    EXPECT_EQ("x", manager.view->GetRenameButton()->GetText());
}
