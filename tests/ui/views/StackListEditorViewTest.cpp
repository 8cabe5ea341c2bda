/*
 * Checks the stack list editor view, CViewStackList, which edits the stacks of one stack list:
 * caption and button states, add with its 256 limit, the condition and delay columns, rename,
 * jumping to a stack, moving, the loop box, cut and paste, and losing its list to undo.
 * SStackEditor builds one list "Show" whose stacks all use cue list "L1"; the tests see them
 * labelled S1, S2, S3 in order. The view takes the selected stack list when shown, so the
 * constructor selects before Reshow. A grid selection is a box of column, row, width and height,
 * and it decides what Change acts on.
 */
#include "ui/views/ViewStackList.h"

#include "support/CueViewSupport.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxStack.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// Builds the single stack list given to the harness: each stack holds one item on "L1", and a
// count of 256 reaches the editor's limit.
std::vector<SShowStackList> OneListOf(int stacks)
{
    SShowStackList list{"Show", false, {}};
    for (int i = 0; i < stacks; ++i)
    {
        list.stacks.push_back({"L1"});
    }
    return {list};
}

struct SStackEditor : SCueView<CViewStackList>
{
    // selectList false leaves no stack list selected, so the view comes up with none.
    explicit SStackEditor(int stacks, bool selectList = true)
        : SCueView<CViewStackList>(Dimmers(1), PlainCueLists(1), OneListOf(stacks))
    {
        if (selectList)
        {
            StackSelection().Select(StackList(0));
        }
        Reshow();
    }
    // The editor takes its list when it is shown.
    void Reshow()
    {
        view->SetVisible(false);
        view->SetVisible(true);
        EXPECT_TRUE(Settle());
    }
    // List 0 is the list under edit in every test but the undo one, which shows list 1 and checks
    // the view's own pointer instead.
    CPrxStackList* Edited() { return StackList(0); }
    CPrxStack* Stack(uint32_t index) { return Edited()->GetStack(index); }
    CPrxSelectionStack& Stacks() { return *Proxy().GetSelectionStack(); }
    std::string CellText(uint32_t column, uint32_t row, CRgba* colour = nullptr)
    {
        std::string text;
        CRgba shade;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        // Reads a cell through the view's static GetCell; the colour is handed back only when
        // asked for, which the condition test uses.
        CViewStackList::GetCell(view, view->GetGrid(), column, row, text, shade, highlight, icons);
        if (colour)
        {
            *colour = shade;
        }
        return text;
    }
    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < Edited()->GetCountStack(); ++i)
        {
            labels.push_back(Stack(i)->GetLabel());
        }
        return labels;
    }
    void DoubleClickCell(uint32_t column, uint32_t row)
    {
        // Cell maps a grid column and row to a screen point, so the double click goes through
        // normal input handling.
        const CPoint point = Cell(view->GetGrid(), column, row);
        ui.DoubleClick(point.x, point.y);
    }
};
} // namespace

TEST(StackListEditorView, WithoutAListItShowsUnknownAndOffersNothing)
{
    // No list is selected: the view's list is null, the caption reads "UNKNOWN", and every editing
    // button is off while Close still works.
    SStackEditor editor(2, false);
    EXPECT_EQ(nullptr, editor.view->GetStackList());
    EXPECT_EQ("UNKNOWN", editor.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    for (CViewButton* button :
         {editor.view->GetAddButton(), editor.view->GetRemoveButton(), editor.view->GetEditButton(),
          editor.view->GetUpButton(), editor.view->GetDownButton(), editor.view->GetChangeButton()})
    {
        EXPECT_FALSE(button->IsEnabled());
    }
    EXPECT_TRUE(editor.view->GetCloseButton()->IsEnabled());
}

TEST(StackListEditorView, AddInsertsAfterTheSelectedStackOrAppendsAndStopsAtTheLimit)
{
    {
        SStackEditor full(256);
        // The caption is the list label in capitals.
        EXPECT_EQ("SHOW", full.view->GetCaptionBar()->GetCaption());
        EXPECT_EQ(256u, full.view->GetGrid()->GetRowCount());
        EXPECT_FALSE(full.view->GetAddButton()->IsEnabled());
        // Insert at the limit changes nothing, checked on the list rather than on the grid.
        full.ui.Key(SDLK_INSERT);
        ASSERT_TRUE(full.Settle());
        EXPECT_EQ(256u, full.Edited()->GetCountStack());
    }
    SStackEditor editor(3);
    // With S1 selected, Add inserts a new stack at row 1 under a fresh label, pushing S2 to row 2.
    editor.Stacks().Select(editor.Stack(0));
    ASSERT_TRUE(editor.Settle());
    editor.Click(editor.view->GetAddButton());
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(4u, editor.Edited()->GetCountStack());
    EXPECT_EQ("S1", editor.Stack(0)->GetLabel());
    EXPECT_NE("S2", editor.Stack(1)->GetLabel());
    EXPECT_EQ("S2", editor.Stack(2)->GetLabel());
    // With no selection Insert appends: the list becomes S1, new, S2, S3, new, so row 3 holds S3.
    editor.Stacks().Clear();
    ASSERT_TRUE(editor.Settle());
    editor.ui.Key(SDLK_INSERT);
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(5u, editor.Edited()->GetCountStack());
    EXPECT_EQ("S3", editor.Stack(3)->GetLabel());
}

TEST(StackListEditorView, ChangeOnConditionsSetsFollowAfterHaltAndOtherwiseHaltNeverWait)
{
    struct Case
    {
        uint32_t first;
        uint32_t expected;
    };
    // Conditions are numbers: 0 shows "Halt", 1 "Follow", and 2 is a third value set on stack 3.
    // In these cases a Halt in row 0 turns every selected row to Follow, while Follow or 2 there
    // turns them all to Halt, and 2 is never written.
    const Case cases[] = {{0, 1}, {1, 0}, {2, 0}};
    SStackEditor editor(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        // The editor is reused, so each case resets stacks 1 and 3 first; stack 2 keeps the
        // previous result.
        editor.Stack(0)->SetCondition(c.first);
        editor.Stack(2)->SetCondition(2);
        ASSERT_TRUE(editor.Settle());
        // Column 3, rows 0 to 2; F2 acts as the Change button.
        editor.view->GetGrid()->SetSelection(SkinPictures::Box(3, 0, 1, 3));
        ASSERT_TRUE(editor.view->GetChangeButton()->IsEnabled());
        editor.ui.Key(SDLK_F2);
        ASSERT_TRUE(editor.Settle());
        for (uint32_t row = 0; row < 3; ++row)
        {
            EXPECT_EQ(c.expected, editor.Stack(row)->GetCondition()) << row;
        }
    }
    CRgba colour;
    EXPECT_EQ("Halt", editor.CellText(3, 0, &colour));
    // Halt is drawn yellow and Follow green.
    EXPECT_EQ(CRgba(255, 255, 0, 255), colour);
    // Two columns wide: nothing to change.
    editor.view->GetGrid()->SetSelection(SkinPictures::Box(3, 0, 2, 1));
    EXPECT_FALSE(editor.view->GetChangeButton()->IsEnabled());
    // A double click toggles one condition.
    editor.DoubleClickCell(3, 1);
    ASSERT_TRUE(editor.Settle());
    // Row 1 was Halt after the last case, so the toggle yields Follow.
    EXPECT_EQ(1u, editor.Stack(1)->GetCondition());
    EXPECT_EQ("Follow", editor.CellText(3, 1, &colour));
    EXPECT_EQ(CRgba(0, 255, 0, 255), colour);
}

TEST(StackListEditorView, TheDelayDialogWritesEverySelectedRowOnlyOnOk)
{
    for (bool confirm : {false, true})
    {
        SCOPED_TRACE(confirm);
        // A fresh editor per pass, so Cancel and OK start from the same delays: stack 2 at 2 s,
        // the others at 0.
        SStackEditor editor(3);
        CTimeValue two;
        two.SetWholeSeconds(2);
        editor.Stack(1)->SetDelay(two);
        editor.Stacks().SelectList({editor.Stack(1), editor.Stack(2)});
        ASSERT_TRUE(editor.Settle());
        // Stacks 2 and 3 are selected and the box covers the delay column for their rows, so
        // Change opens the delay dialog.
        editor.view->GetGrid()->SetSelection(SkinPictures::Box(4, 1, 1, 2));
        editor.Click(editor.view->GetChangeButton());
        CDialogDuration* dialog = editor.view->GetDelayDialog();
        ASSERT_NE(nullptr, dialog);
        // The dialog opens at 2 s, the delay stack 2 already has.
        EXPECT_DOUBLE_EQ(2.0, dialog->GetTime().GetSeconds());
        // Typing 3 makes the entry 3 s.
        editor.ui.Key(SDLK_3);
        editor.Click(confirm ? dialog->GetOkButton() : dialog->GetCancelButton());
        editor.ui.Ticks(1);
        EXPECT_EQ(nullptr, editor.view->GetDelayDialog());
        ASSERT_TRUE(editor.Settle());
        EXPECT_DOUBLE_EQ(0.0, editor.Stack(0)->GetDelay().GetSeconds());
        EXPECT_DOUBLE_EQ(confirm ? 3.0 : 2.0, editor.Stack(1)->GetDelay().GetSeconds());
        // On OK both selected stacks get 3 s, including stack 3 which had none; Cancel leaves
        // every delay, and stack 1 is never touched.
        EXPECT_DOUBLE_EQ(confirm ? 3.0 : 0.0, editor.Stack(2)->GetDelay().GetSeconds());
    }
}

TEST(StackListEditorView, ChangeOnTheLabelNeedsExactlyOneSelectedStack)
{
    SStackEditor editor(3);
    // A box on the label column, row 0.
    editor.view->GetGrid()->SetSelection(SkinPictures::Box(2, 0, 1, 1));
    editor.Stacks().SelectList({editor.Stack(0), editor.Stack(1)});
    ASSERT_TRUE(editor.Settle());
    // Two selected stacks disable Change even though the grid box covers one cell.
    EXPECT_FALSE(editor.view->GetChangeButton()->IsEnabled());
    editor.Stacks().Select(editor.Stack(1));
    ASSERT_TRUE(editor.Settle());
    ASSERT_TRUE(editor.view->GetChangeButton()->IsEnabled());
    editor.Click(editor.view->GetChangeButton());
    ASSERT_NE(nullptr, editor.view->GetRenameDialog());
    // With one stack selected, Change opens rename for a stack.
    EXPECT_EQ(RenameKind::Stack, editor.view->GetRenameDialog()->GetKind());
}

TEST(StackListEditorView, ADoubleClickOnNumberOrPositionJumpsAndTheMarkerFollows)
{
    for (uint32_t column : {0u, 1u})
    {
        SCOPED_TRACE(column);
        SStackEditor editor(3);
        // Columns 0 and 1 both jump; a fresh editor per column keeps the marker from carrying
        // over.
        editor.DoubleClickCell(column, 2);
        ASSERT_TRUE(editor.Settle());
        EXPECT_EQ(2, editor.Edited()->GetCurrentStack());
        // The current stack's number gets a ">" suffix, and jumping back moves it rather than
        // adding a second one.
        EXPECT_EQ("3>", editor.CellText(0, 2));
        EXPECT_EQ("1", editor.CellText(0, 0));
        editor.DoubleClickCell(column, 0);
        ASSERT_TRUE(editor.Settle());
        EXPECT_EQ("1>", editor.CellText(0, 0));
        EXPECT_EQ("3", editor.CellText(0, 2));
    }
}

TEST(StackListEditorView, ArrowsMoveTheOneSelectedStackAndKeysStepTheSelection)
{
    SStackEditor editor(3);
    editor.Stacks().Select(editor.Stack(0));
    ASSERT_TRUE(editor.Settle());
    EXPECT_FALSE(editor.view->GetUpButton()->IsEnabled());
    // Down moves the selected stack, S1, one row, and the selection stays on it at row 1.
    editor.Click(editor.view->GetDownButton());
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(std::vector<std::string>({"S2", "S1", "S3"}), editor.Labels());
    EXPECT_EQ(editor.Stack(1), editor.Stacks().GetItem(0));
    // The Down key instead steps the selection to the next stack without moving anything; at the
    // last row the Down button turns off.
    editor.ui.Key(SDLK_DOWN);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(editor.Stack(2), editor.Stacks().GetItem(0));
    EXPECT_FALSE(editor.view->GetDownButton()->IsEnabled());
    // The loop box writes the list's flag.
    EXPECT_FALSE(editor.view->GetLoopBox()->IsChecked());
    editor.Click(editor.view->GetLoopBox());
    ASSERT_TRUE(editor.Settle());
    EXPECT_TRUE(editor.Edited()->GetLoop());
    // Escape is "Close": result 1 and back.
    editor.view->NavigateTo(7);
    editor.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(1, editor.view->GetResult());
    EXPECT_EQ(CWindow::kWindowBack, editor.view->GetTargetWindow());
}

TEST(StackListEditorView, CutPutsStacksOnTheClipboardAndPasteAppendsThem)
{
    SStackEditor editor(3);
    ASSERT_NE(nullptr, g_clipboard);
    // Stacks 3 and 1 are selected in that order; cut leaves S2 and puts two ckStack entries on the
    // clipboard.
    editor.Stacks().SelectList({editor.Stack(2), editor.Stack(0)});
    ASSERT_TRUE(editor.Settle());
    editor.ui.Command(ueCut);
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(2u, g_clipboard->GetCount());
    EXPECT_EQ(ckStack, g_clipboard->GetItem(0).GetKind());
    EXPECT_EQ(std::vector<std::string>({"S2"}), editor.Labels());
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    // Paste appends both after S2, in the order S3, S1.
    EXPECT_EQ(std::vector<std::string>({"S2", "S3", "S1"}), editor.Labels());
    // Select all is not this view's.
    editor.Stacks().Clear();
    ASSERT_TRUE(editor.Settle());
    editor.ui.Command(ueSelectAll);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(0u, editor.Stacks().GetCount());
}

TEST(StackListEditorView, UndoingTheListsCreationLeavesTheEditorEmptyAndAlive)
{
    SStackEditor editor(1);
    // A second, unlabelled list is created and shown, then gets one stack via Add.
    editor.StackLists().AddStackList("");
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(2u, editor.StackLists().GetCountStackList());
    editor.StackSelection().Select(editor.StackList(1));
    editor.Reshow();
    ASSERT_EQ(editor.StackList(1), editor.view->GetStackList());
    editor.Click(editor.view->GetAddButton());
    ASSERT_TRUE(editor.Settle());
    // Two undos revert the added stack and then the list's creation, so the list the view shows is
    // destroyed.
    editor.Proxy().Undo();
    editor.Proxy().Undo();
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(1u, editor.StackLists().GetCountStackList());
    EXPECT_EQ(nullptr, editor.view->GetStackList());
    EXPECT_EQ("UNKNOWN", editor.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    EXPECT_FALSE(editor.view->GetAddButton()->IsEnabled());
    // Drawing, keys and commands touch nothing that is gone.
    editor.ui.Capture();
    editor.ui.Key(SDLK_INSERT);
    editor.ui.Key(SDLK_DOWN);
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    // Insert and paste with no list must not create a list.
    EXPECT_EQ(1u, editor.StackLists().GetCountStackList());
}
