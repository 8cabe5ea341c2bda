/*
 * Checks the stack editor view, CViewStack, through the SCueView harness: its caption, its grid
 * cells, paging between stacks, the add picker, hold-to-remove, modal keys, cut and paste, and its
 * state when the shown stack is destroyed. Every test builds a fresh SStackEditor over two cue
 * lists and one stack list, acts on the proxy or sends input through ui, and asserts Settle before
 * reading anything back. The view takes its stack from the stack selection when it becomes
 * visible, so Show selects first and then hides and shows the view. The last test compares an XGA
 * capture with a stored golden image.
 */
#include "ui/views/ViewStack.h"

#include "support/CueViewSupport.h"
#include "support/GoldenImage.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "ui/dialogs/DialogSelectCueList.h"
#include "ui/views/ViewStackList.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// Two cue lists ("Wash" over F1 and a missing fixture, "Empty") and a stack
// list "Show" of three stacks.
struct SStackEditor : SCueView<CViewStack>
{
    // Each inner vector is one stack's items, given by cue list label. A bare label such as "Wash"
    // starts from the list's start and shows "-" in the cue column, while "Empty#0" shows "1".
    // With the default, stack 1 has two items, stack 2 one and stack 3 none.
    explicit SStackEditor(const std::vector<std::vector<std::string>>& stacks = {{"Wash", "Empty#0"},
                                                                                 {"Wash"},
                                                                                 {}})
        : SCueView<CViewStack>(
              Dimmers(1),
              {{"Wash", true, "00-00-00-00", {"F1", "Nobody"}, 1}, {"Empty", true, "00-00-00-00", {}, 0}},
              {{"Show", false, stacks}})
    {
        // Every test starts on stack 1; tests that need another stack call Show again.
        Show(0);
    }
    // The editor follows the stack selection; showing it takes the first.
    void Show(uint32_t stack)
    {
        Stacks().Select(StackList(0)->GetStack(stack));
        view->SetVisible(false);
        view->SetVisible(true);
        // A failed settle is recorded with EXPECT but does not stop the caller.
        EXPECT_TRUE(Settle());
    }
    CPrxSelectionStack& Stacks() { return *Proxy().GetSelectionStack(); }
    CPrxSelectionStackItem& Items() { return *Proxy().GetSelectionStackItem(); }
    // The view's own stack pointer; it becomes null once the shown stack is removed, which
    // ItemLabels guards against.
    CPrxStack* Edited() { return view->GetStack(); }
    std::string CellText(uint32_t column, uint32_t row, size_t* icons = nullptr)
    {
        std::string text;
        CRgba colour;
        bool highlight = false;
        std::vector<CKelmarImage> images;
        // Reads the cell through the view's static GetCell with the view and its grid. Colour and
        // highlight are dropped here, and only the number of icon images is passed back.
        CViewStack::GetCell(view, view->GetGrid(), column, row, text, colour, highlight, images);
        if (icons)
        {
            *icons = images.size();
        }
        return text;
    }
    std::vector<std::string> ItemLabels()
    {
        std::vector<std::string> labels;
        // Edited() is tested on every pass, so a view with no stack gives an empty vector instead
        // of dereferencing null.
        for (uint32_t i = 0; Edited() && i < Edited()->GetCountItem(); ++i)
        {
            labels.push_back(Edited()->GetItem(i)->GetLabel());
        }
        return labels;
    }
};
} // namespace

TEST(StackEditorView, TheCaptionNamesTheStackByNumberAndLabel)
{
    SStackEditor editor;
    // The caption is "EDIT STACK", the 1-based stack number, a colon and the label; with an empty
    // label nothing follows the colon, as stack 3 shows.
    EXPECT_EQ("EDIT STACK 1: S1", editor.view->GetCaptionBar()->GetCaption());
    editor.StackList(0)->GetStack(2)->SetLabel("");
    ASSERT_TRUE(editor.Settle());
    editor.Show(2);
    EXPECT_EQ("EDIT STACK 3:", editor.view->GetCaptionBar()->GetCaption());
}

TEST(StackEditorView, CellsShowNumberListCueAndIconsOfTheNamedList)
{
    SStackEditor editor;
    ASSERT_EQ(2u, editor.view->GetGrid()->GetRowCount());
    // One row per item: column 0 the 1-based number, 1 the cue list label, 2 the start cue, 3 and
    // 4 the attribute and target icons, which are counted rather than compared.
    struct Case
    {
        uint32_t row;
        const char* label;
        const char* cue;
        size_t attributes;
        size_t targets;
    };
    // "Nobody" names no fixture: one target icon for two targets.
    const Case cases[] = {{0, "Wash", "-", 1, 1}, {1, "Empty", "1", 0, 0}};
    for (const Case& c : cases)
    {
        // Seeded with 9 so a row expecting 0 icons can only pass if CellText actually wrote the
        // count.
        size_t attributes = 9;
        size_t targets = 9;
        EXPECT_EQ(std::to_string(c.row + 1), editor.CellText(0, c.row));
        EXPECT_EQ(c.label, editor.CellText(1, c.row));
        EXPECT_EQ(c.cue, editor.CellText(2, c.row));
        editor.CellText(3, c.row, &attributes);
        editor.CellText(4, c.row, &targets);
        EXPECT_EQ(c.attributes, attributes) << c.label;
        EXPECT_EQ(c.targets, targets) << c.label;
    }
    EXPECT_EQ("#", editor.view->GetGrid()->GetColumnTitle(0));
    EXPECT_EQ("Cue #", editor.view->GetGrid()->GetColumnTitle(2));
}

TEST(StackEditorView, ArrowsPageThroughTheStacksAndStopAtTheEnds)
{
    SStackEditor editor;
    // On the first of three stacks only the right arrow is live; the Right key and the right
    // button then each step one stack on.
    EXPECT_FALSE(editor.view->GetLeftButton()->IsEnabled());
    EXPECT_TRUE(editor.view->GetRightButton()->IsEnabled());
    editor.ui.Key(SDLK_RIGHT);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(editor.StackList(0)->GetStack(1), editor.Edited());
    EXPECT_EQ(std::vector<std::string>({"Wash"}), editor.ItemLabels());
    editor.Click(editor.view->GetRightButton());
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(editor.StackList(0)->GetStack(2), editor.Edited());
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    // Stack 3 is the last and has no items, so right and Remove are off while left stays on.
    EXPECT_FALSE(editor.view->GetRightButton()->IsEnabled());
    EXPECT_TRUE(editor.view->GetLeftButton()->IsEnabled());
    EXPECT_FALSE(editor.view->GetRemoveButton()->IsEnabled());
}

TEST(StackEditorView, AddAppendsThePickedListOnlyOnOkAndStopsAtTheLimit)
{
    {
        // 128 items fill a stack: Add is disabled and Insert opens no picker.
        SStackEditor full({std::vector<std::string>(128, "Wash")});
        EXPECT_EQ(128u, full.view->GetGrid()->GetRowCount());
        EXPECT_FALSE(full.view->GetAddButton()->IsEnabled());
        full.ui.Key(SDLK_INSERT);
        EXPECT_EQ(nullptr, full.view->GetPicker());
    }
    struct Case
    {
        bool pick;
        SDLKey close;
        std::vector<std::string> after;
    };
    // Only picking a list and confirming with Return appends it to stack 2. Escape discards a
    // pick, and Return with no pick leaves the items as they were.
    const Case cases[] = {
        {true, SDLK_ESCAPE, {"Wash"}},
        {false, SDLK_RETURN, {"Wash"}},
        {true, SDLK_RETURN, {"Wash", "Empty"}},
    };
    for (const Case& c : cases)
    {
        // The trace shows pick as 0 or 1 and the closing key as its SDL key code.
        SCOPED_TRACE(std::to_string(c.pick) + " " + std::to_string(c.close));
        SStackEditor editor;
        editor.Show(1);
        editor.Click(editor.view->GetAddButton());
        CDialogSelectCueList* picker = editor.view->GetPicker();
        ASSERT_NE(nullptr, picker);
        if (c.pick)
        {
            picker->SetCueList(editor.List(1));
        }
        editor.ui.Key(c.close);
        // One tick lets the key be handled so the picker can close.
        editor.ui.Ticks(1);
        // Return without a choice leaves the picker open: close it.
        if (editor.view->GetPicker())
        {
            editor.ui.Key(SDLK_ESCAPE);
            editor.ui.Ticks(1);
        }
        EXPECT_EQ(nullptr, editor.view->GetPicker());
        ASSERT_TRUE(editor.Settle());
        EXPECT_EQ(c.after, editor.ItemLabels());
    }
}

TEST(StackEditorView, HoldingRemoveClearsEveryItemForGood)
{
    SStackEditor editor;
    // Clearing the item selection shows that holding Remove empties the stack without any item
    // selected.
    editor.Items().Clear();
    ASSERT_TRUE(editor.Settle());
    const CPoint remove = SStackEditor::Centre(editor.view->GetRemoveButton());
    editor.ui.MouseDown(remove.x, remove.y);
    // 22 ticks with the button down is long enough for the hold action to fire before MouseUp.
    editor.ui.Ticks(22);
    editor.ui.MouseUp(remove.x, remove.y);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(0u, editor.Edited()->GetCountItem());
    // Undo afterwards still leaves 0 items.
    editor.Proxy().Undo();
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(0u, editor.Edited()->GetCountItem());
}

TEST(StackEditorView, ReturnDoesNothingAndEscapeClosesOverTheStackListEditor)
{
    // Here the harness shows the stack list editor instead; selecting its list and stack 1, then
    // Return, opens the stack editor as that view's modal child.
    SCueView<CViewStackList> lists(Dimmers(1), PlainCueLists(1), {{"Show", false, {{"L1"}, {}}}});
    lists.StackSelection().Select(lists.StackList(0));
    lists.view->SetVisible(false);
    lists.view->SetVisible(true);
    lists.Proxy().GetSelectionStack()->Select(lists.StackList(0)->GetStack(0));
    ASSERT_TRUE(lists.Settle());
    lists.ui.Key(SDLK_RETURN);
    CViewStack* editor = dynamic_cast<CViewStack*>(lists.view->GetModalChild());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(lists.StackList(0)->GetStack(0), editor->GetStack());
    // Return inside the stack editor is ignored: it stays the modal child and its result remains
    // 0, while Escape closes it.
    lists.ui.Key(SDLK_RETURN);
    lists.ui.Ticks(1);
    EXPECT_EQ(editor, lists.view->GetModalChild());
    EXPECT_EQ(0, editor->GetResult());
    lists.ui.Key(SDLK_ESCAPE);
    lists.ui.Ticks(1);
    EXPECT_EQ(nullptr, lists.view->GetModalChild());
}

TEST(StackEditorView, CutMovesItemsToTheClipboardAndPasteAppendsThem)
{
    SStackEditor editor;
    ASSERT_NE(nullptr, g_clipboard);
    // Item 0 is "Wash"; cutting it leaves one clipboard entry of kind ckStackItem and only "Empty"
    // in the stack.
    editor.Items().Select(editor.Edited()->GetItem(0));
    ASSERT_TRUE(editor.Settle());
    editor.ui.Command(ueCut);
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(1u, g_clipboard->GetCount());
    EXPECT_EQ(ckStackItem, g_clipboard->GetItem(0).GetKind());
    EXPECT_EQ(std::vector<std::string>({"Empty"}), editor.ItemLabels());
    // Paste appends at the end, so "Wash" comes back after "Empty".
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(std::vector<std::string>({"Empty", "Wash"}), editor.ItemLabels());
}

TEST(StackEditorView, AStackDestroyedWhileShownLeavesTheEditorEmptyAndAlive)
{
    SStackEditor editor;
    editor.Show(2);
    ASSERT_EQ(editor.StackList(0)->GetStack(2), editor.Edited());
    // Removing stack 3 while it is shown must clear the view's pointer.
    editor.StackList(0)->RemoveStacks({editor.StackList(0)->GetStack(2)});
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(nullptr, editor.Edited());
    // Only the prefix is checked, since no stack number or label is left to show.
    EXPECT_EQ("EDIT STACK", editor.view->GetCaptionBar()->GetCaption().substr(0, 10));
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    EXPECT_FALSE(editor.view->GetAddButton()->IsEnabled());
    // Drawing, a paging key and paste on the empty editor must not fail; Settle is the only check.
    editor.ui.Capture();
    editor.ui.Key(SDLK_LEFT);
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
}

TEST(StackEditorView, GoldenWithThreeItems)
{
    // "Wash" from its start ("-"), "Empty" from cue 1, "Wash" from cue 1.
    SStackEditor editor({{"Wash", "Empty#0", "Wash#0"}, {"Wash"}});
    // The size is set before the asserts so the grid and caption are checked in the same layout
    // that is captured.
    editor.view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    ASSERT_EQ(3u, editor.view->GetGrid()->GetRowCount());
    ASSERT_EQ("-", editor.CellText(2, 0));
    ASSERT_EQ("EDIT STACK 1: S1", editor.view->GetCaptionBar()->GetCaption());
    ASSERT_TRUE(editor.Settle());
    EXPECT_TRUE(MatchesGolden("stack-editor-xga", editor.ui.Capture()));
}
