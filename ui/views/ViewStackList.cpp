/*
 * Shows one stack list as a grid of its stacks, with number, position, label, condition and delay
 * columns, and edits it through buttons, keys, double clicks, clipboard commands and a loop
 * checkbox. The list shown is the first selected stack list, taken each time the view becomes
 * visible. Grid picks are written into the shared stack selection, which CViewStack also reads
 * when Edit opens it over this view. Change and double clicks act on the selected grid cells: they
 * toggle conditions or open the delay or rename dialog, whose answers come back through
 * OnModalClosed. While visible the view observes the list, each of its stacks and both selections;
 * hiding drops all of these together with any open dialog.
 */
#include "ui/views/ViewStackList.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"
#include "ui/views/ClipboardEntries.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/views/ViewStack.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Key codes as OnKeyDown and OnKeyUp receive them; through ButtonForKey, Return opens the stack
// editor and F2 acts as Change.
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyInsert = 277;
const int kKeyF2 = 283;

// Notices of the stack list and its stacks that this view follows.
const int kCodeStackListStacks = 109;
const int kCodeStackListTimes = 116;
const int kCodeCurrentStack = 92;

// The two condition values that ToggledCondition switches between; Change and double clicks write
// its result.
const uint32_t kConditionHalt = 0;
const uint32_t kConditionFollow = 1;

// Grid columns in display order; Refresh, Change, ApplyDelay and OnCellDoubleClick compare the
// selected cell columns with these values.
enum Column : uint32_t
{
    kColumnStack = 0,
    kColumnPosition = 1,
    kColumnLabel = 2,
    kColumnCondition = 3,
    kColumnDelay = 4,
    kColumnCount = 5
};

// Halt is the only condition this view sets besides Follow: Wait comes only
// from show files.
uint32_t ToggledCondition(uint32_t condition)
{
    // Example: Halt (0) becomes Follow (1), and Follow or any other value becomes Halt.
    return condition == kConditionHalt ? kConditionFollow : kConditionHalt;
}
} // namespace

// The stack list itself is not taken here but each time the view becomes visible; only the two
// selections are fetched from the root, and both are null without one.
CViewStackList::CViewStackList(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_observed(CObservedSet<CPrxStack>::kMaxObserved)
{
    SetName("CViewStackList");
    m_lists = root ? root->GetSelectionStackList() : nullptr;
    m_stacks = root ? root->GetSelectionStack() : nullptr;

    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);

    m_grid = new CGridSmart<CPrxStack>(this, true);
    m_grid->SetColumnTitleCallback(this, &CViewStackList::GetColumnTitle);
    m_grid->SetCellCallback(this, &CViewStackList::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CViewStackList::OnCellDoubleClick);
    m_grid->SetCountCallback(this, &CViewStackList::GetRowCount);
    m_grid->SetItemCallback(this, &CViewStackList::GetRowItem);
    m_grid->SetPickCallback(this, &CViewStackList::OnPick);
    // The selection callback reruns Refresh whenever the selected cells change, because the Change
    // button depends on the selected column.
    m_grid->SetSelectionCallback(this, &CViewStackList::OnGridSelection);
    m_grid->SetColumnCount(kColumnCount);
    AddChild(m_grid);

    // Texts and the members that receive their buttons are paired by position.
    const char* texts[] = {"Add", "Remove", "Edit", "Change", "Close"};
    CViewButton** buttons[] = {&m_add, &m_remove, &m_edit, &m_change, &m_close};
    for (int i = 0; i < 5; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetClickCallback(this, &CViewStackList::OnButtonClick);
        button->SetText(texts[i], true, false);
        AddChild(button);
        *buttons[i] = button;
    }
    // A hold on Remove clears every stack of the list; a click removes only the selected ones.
    m_remove->SetHoldCallback(this, &CViewStackList::OnRemoveHold);
    const char* glyphs[] = {"up", "down"};
    CViewButton** arrows[] = {&m_up, &m_down};
    for (int i = 0; i < 2; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetIcon(GetGlyphManager().GetGlyph("display", glyphs[i], 32));
        button->SetTintIcon(true);
        button->SetIconVisible(true);
        button->SetTextVisible(false);
        button->SetClickCallback(this, &CViewStackList::OnButtonClick);
        AddChild(button);
        *arrows[i] = button;
    }
    // The loop checkbox is created last, and Layout checks it to know that every widget exists.
    m_loop = new CCheckbox(this);
    m_loop->SetCallback(this, &CViewStackList::OnLoopChanged);
    m_loop->SetText("Loop", true);
    AddChild(m_loop);
    Refresh();
}

CViewStackList::~CViewStackList()
{
    m_observed.Clear(this);
}

void CViewStackList::Layout()
{
    if (!m_loop)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    const int32_t boxX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The caption column's height is split into five slots with four gaps of 4, and the loop box
    // takes the lowest one, right of the caption. Example: a caption height of 600 gives slot (600
    // - 16) / 5 = 116, so the box asks for y 484.
    const int32_t slot = (m_caption->GetHeight() - 4 * 4) / 5;
    m_loop->SetRect(SkinPictures::Box(boxX, m_caption->GetHeight() - slot, 80, slot));
    // Six buttons are spread down the right strip; Down has no slot of its own but shares Up's, as
    // the next lines place it.
    ArrangeEvenly({m_add, m_remove, m_change, m_edit, m_up, m_close},
                  SkinPictures::Box(width - 90, 0, 90, height), 4, false);
    // Up's slot is halved at 43 each: Down takes the right half, ending at the view's edge, and Up
    // keeps the left half, with a gap of 4 between them.
    const CRect upRect = m_up->GetRect();
    const int32_t half = (90 - 4) / 2;
    m_down->SetRect(SkinPictures::Box(width - half, upRect.GetY(), half, upRect.GetHeight()));
    m_up->SetRect(SkinPictures::Box(upRect.GetX(), upRect.GetY(), half, upRect.GetHeight()));
    // The grid spans from the loop box to the arrows, as tall as the caption, and is never
    // narrower than 0.
    const int32_t gridX = m_loop->GetX() + m_loop->GetWidth() + 4;
    m_grid->SetRect(
        SkinPictures::Box(gridX, 0, std::max(0, m_up->GetX() - 4 - gridX), m_caption->GetHeight()));
}

int32_t CViewStackList::GetRowCount(void* context, CGridSmart<CPrxStack>*)
{
    CViewStackList* self = static_cast<CViewStackList*>(context);
    // Grid count callback: without a list there are no rows.
    return self->m_list ? static_cast<int32_t>(self->m_list->GetCountStack()) : 0;
}

CPrxStack* CViewStackList::GetRowItem(void* context, CGridSmart<CPrxStack>*, int32_t row)
{
    CViewStackList* self = static_cast<CViewStackList*>(context);
    // Grid item callback; a negative row or a missing list gives null instead of an unsigned cast.
    if (!self->m_list || row < 0)
    {
        return nullptr;
    }
    return self->m_list->GetStack(static_cast<uint32_t>(row));
}

void CViewStackList::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[kColumnCount] = {"stack", "position", "label", "condition", "delay"};
    // Titles go through WidgetText; a column beyond kColumnCount leaves the title untouched.
    if (column < kColumnCount)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CViewStackList::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                             CRgba& colour, bool& highlight, std::vector<CKelmarImage>&)
{
    CViewStackList* self = static_cast<CViewStackList*>(context);
    // Cells are read live from the list, so with no model, or a row past the end, the cell stays
    // as the grid passed it.
    CPrxStack* stack = self->HasModel() ? self->m_list->GetStack(row) : nullptr;
    if (!stack)
    {
        return;
    }
    // Selected stacks are highlighted and drawn in the background colour instead of the foreground
    // colour.
    highlight = self->m_stacks->IsSelected(stack);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
    switch (column)
    {
    case kColumnStack:
    {
        char number[16];
        // Rows count from one, and the list's current stack gets a ">" mark: if row 2 is current
        // it shows "3>".
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        if (static_cast<int>(row) == self->m_list->GetCurrentStack())
        {
            text += ">";
        }
        break;
    }
    case kColumnPosition:
    {
        text = stack->GetPosition().GetText(false, true, true);
        // The position text is coloured by the stack's state, with one fixed colour for each of
        // states 0 to 3; any other state keeps the row colour.
        static const CRgba stateColours[] = {CRgba(87, 253, 233, 255), CRgba(255, 255, 0, 255),
                                             CRgba(0, 255, 0, 255), CRgba(255, 0, 0, 255)};
        if (stack->GetState() < 4)
        {
            colour = stateColours[stack->GetState()];
        }
        break;
    }
    case kColumnLabel:
        text = stack->GetLabel();
        break;
    case kColumnCondition:
        text = GetCueConditionName(stack->GetCondition());
        // Condition 0 gets one colour, conditions 1 and 2 share another, and any other condition
        // keeps the row colour.
        if (stack->GetCondition() == 0)
        {
            colour = CRgba(255, 255, 0, 255);
        }
        else if (stack->GetCondition() == 1 || stack->GetCondition() == 2)
        {
            colour = CRgba(0, 255, 0, 255);
        }
        break;
    case kColumnDelay:
        text = stack->GetDelay().GetText(false, true, true);
        break;
    default:
        break;
    }
}

// Writes the grid's pick into the shared stack selection: reason 0 clears it, 1 adds the picked
// stacks, 2 makes them the selection and 3 toggles them. Other reasons are ignored.
void CViewStackList::OnPick(void* context, CGridSmart<CPrxStack>* grid, PickReason reason)
{
    CViewStackList* self = static_cast<CViewStackList*>(context);
    if (!self->m_stacks)
    {
        return;
    }
    const std::vector<CPrxStack*> picked = grid->GetPickedItems();
    switch (static_cast<int>(reason))
    {
    case 0:
        self->m_stacks->Clear();
        break;
    case 1:
        self->m_stacks->AddList(picked);
        break;
    case 2:
        self->m_stacks->SelectList(picked);
        break;
    case 3:
        self->m_stacks->ToggleList(picked);
        break;
    default:
        break;
    }
}

// Without a model the caption reads "unknown", no rows are shown and the checkbox is cleared.
// Edit, Up and Down need exactly one selected stack that lies in this list, and Down also needs a
// stack below it, so index 4 of 5 disables Down.
void CViewStackList::Refresh()
{
    std::string title = "unknown";
    uint32_t count = 0;
    bool loop = false;
    bool edit = false;
    bool up = false;
    bool down = false;
    bool change = false;
    if (HasModel())
    {
        title = m_list->GetLabel();
        loop = m_list->GetLoop();
        count = m_list->GetCountStack();
        CPrxStack* only = m_stacks->GetCount() == 1 ? m_stacks->GetItem(0) : nullptr;
        const int index = only ? m_list->IndexOfStack(only) : -1;
        edit = index >= 0;
        up = index > 0;
        down = index >= 0 && static_cast<uint32_t>(index) + 1 < count;
    }
    if (!m_grid)
    {
        return;
    }
    // Change follows the selected cells. On the label column it needs one column and exactly one
    // selected stack, on the condition or delay column at most one column, and on any other column
    // it stays off.
    const CRect cells = m_grid->GetSelection();
    if (cells.GetX() == kColumnLabel)
    {
        change = cells.GetWidth() == 1 && m_stacks && m_stacks->GetCount() == 1;
    }
    else if (cells.GetX() == kColumnCondition || cells.GetX() == kColumnDelay)
    {
        change = cells.GetWidth() <= 1;
    }
    change = change && HasModel();
    m_caption->SetCaption(title, false, true);
    m_grid->SetRowCount(count);
    m_add->SetEnabled(HasModel() && count < kMaxStacks);
    // Remove is enabled by the row count alone, not by the selection.
    m_remove->SetEnabled(count != 0);
    m_edit->SetEnabled(edit);
    m_up->SetEnabled(up);
    m_down->SetEnabled(down);
    m_change->SetEnabled(change);
    m_loop->SetChecked(loop);
}

void CViewStackList::InvalidateStackRow(const CPrxStack* stack)
{
    // Redraws only the stack's row; a stack not in the list gives -1 and is ignored.
    const int index = m_list ? m_list->IndexOfStack(stack) : -1;
    if (index >= 0)
    {
        m_grid->InvalidateRow(static_cast<uint32_t>(index));
    }
}

void CViewStackList::ScrollToSelection()
{
    if (!HasModel())
    {
        return;
    }
    // Scrolls to the first selected stack, but only if it belongs to this list.
    const int index = m_list->IndexOfStack(m_stacks->GetItem(0));
    if (index >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(index));
    }
}

void CViewStackList::OnGridSelection(void* context, CGrid*)
{
    // Recomputes the Change button whenever the grid's cell selection moves.
    static_cast<CViewStackList*>(context)->Refresh();
}

void CViewStackList::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CViewStackList*>(context)->OnButton(button);
}

void CViewStackList::OnLoopChanged(void* context, CCheckbox* checkbox)
{
    // Writes the checkbox into the list. The checkbox is set back from the list in Refresh, which
    // a NOTIFY_LOOP notice from the list triggers.
    CViewStackList* self = static_cast<CViewStackList*>(context);
    if (self->HasModel())
    {
        self->m_list->SetLoop(checkbox->IsChecked());
    }
}

void CViewStackList::OnRemoveHold(void* context, CAreaButton*)
{
    // Clears every stack of the list on a long press of Remove.
    CViewStackList* self = static_cast<CViewStackList*>(context);
    if (self->m_list)
    {
        self->m_list->ClearStacks();
    }
}

void CViewStackList::OpenDelayDialog()
{
    // The dialog opens at the first selected stack's delay, or at a default CTimeValue when none
    // is selected. It is kept in m_delayDialog so OnModalClosed can recognise its answer, which
    // ApplyDelay writes to the selected cells.
    CPrxStack* first = m_stacks ? m_stacks->GetItem(0) : nullptr;
    m_delayDialog = new CDialogDuration(this);
    m_delayDialog->SetTime(first ? first->GetDelay() : CTimeValue());
    ShowModal(m_delayDialog);
}

void CViewStackList::OpenRenameDialog(CPrxStack* stack)
{
    // Kept in m_renameDialog so OnModalClosed can tell it from the delay dialog.
    m_renameDialog = new CDialogRename(this, m_list);
    m_renameDialog->SetStack(stack);
    ShowModal(m_renameDialog);
}

void CViewStackList::Change()
{
    // Acts on the grid's selected cells according to their first column; the number and position
    // columns do nothing here.
    const CRect cells = m_grid->GetSelection();
    if (cells.GetX() == kColumnCondition && cells.GetWidth() == 1)
    {
        CPrxStack* first =
            cells.GetY() >= 0 ? m_list->GetStack(static_cast<uint32_t>(cells.GetY())) : nullptr;
        if (!first)
        {
            return;
        }
        // The new condition comes from the first selected row and is written to every selected
        // row, so rows holding 0, 1 and 0 all become 1.
        const uint32_t condition = ToggledCondition(first->GetCondition());
        for (int32_t row = cells.GetY(); row < cells.GetY() + cells.GetHeight(); ++row)
        {
            // Negative rows and rows without a stack are skipped.
            if (CPrxStack* stack = row >= 0 ? m_list->GetStack(static_cast<uint32_t>(row)) : nullptr)
            {
                stack->SetCondition(condition);
            }
        }
    }
    else if (cells.GetX() == kColumnDelay)
    {
        OpenDelayDialog();
    }
    else if (cells.GetX() == kColumnLabel && cells.GetWidth() == 1 && m_stacks->GetCount() == 1)
    {
        if (CPrxStack* stack = m_stacks->GetItem(0))
        {
            OpenRenameDialog(stack);
        }
    }
}

void CViewStackList::OnButton(CAreaButton* button)
{
    if (button == m_close)
    {
        // Close works even without a model: it sets result 1 and navigates back.
        SetResult(1);
        NavigateTo(kWindowBack);
        return;
    }
    if (!HasModel())
    {
        return;
    }
    if (button == m_add)
    {
        // A new stack goes right after the first selected stack, so with that stack at index 3 the
        // new one is inserted at 4. With nothing selected, or the first selected stack not in this
        // list, the stack is appended.
        CPrxStack* first = m_stacks->GetItem(0);
        const int index = first ? m_list->IndexOfStack(first) : -1;
        if (index >= 0)
        {
            m_list->InsertStack(static_cast<uint32_t>(index) + 1);
        }
        else
        {
            m_list->AddStack(false);
        }
    }
    else if (button == m_remove)
    {
        // Removes every selected stack from the list.
        const std::vector<CPrxStack*> stacks = m_stacks->GetItems();
        m_list->RemoveStacks(stacks);
    }
    else if (button == m_change)
    {
        Change();
    }
    else if (button == m_up || button == m_down)
    {
        // Up and Down act only on a single selected stack: they move it one place, then step the
        // selection the same way.
        CPrxStack* stack = m_stacks->GetCount() == 1 ? m_stacks->GetItem(0) : nullptr;
        if (!stack)
        {
            return;
        }
        if (button == m_up)
        {
            m_list->MoveStack(stack, -1);
            m_stacks->SelectPrevious(m_list);
        }
        else
        {
            m_list->MoveStack(stack, 1);
            m_stacks->SelectNext(m_list);
        }
    }
    else if (button == m_edit)
    {
        // The stack editor edits the first selected stack, so it is opened only when one exists.
        if (m_stacks->GetItem(0))
        {
            ShowModal(new CViewStack(this, m_root), true);
        }
    }
}

void CViewStackList::OnCellDoubleClick(void* context, CGrid*, uint32_t column, int32_t row)
{
    // The double-clicked stack is selected first, so the delay and rename dialogs work on it. A
    // condition cell toggles only this stack, and the number and position columns make the list
    // jump to this row.
    CViewStackList* self = static_cast<CViewStackList*>(context);
    if (!self->HasModel() || row < 0)
    {
        return;
    }
    CPrxStack* stack = self->m_list->GetStack(static_cast<uint32_t>(row));
    if (!stack)
    {
        return;
    }
    self->m_stacks->Select(stack);
    switch (column)
    {
    case kColumnCondition:
        stack->SetCondition(ToggledCondition(stack->GetCondition()));
        break;
    case kColumnDelay:
        self->OpenDelayDialog();
        break;
    case kColumnLabel:
        self->OpenRenameDialog(stack);
        break;
    case kColumnStack:
    case kColumnPosition:
        self->m_list->Jump(static_cast<uint32_t>(row));
        break;
    default:
        break;
    }
}

void CViewStackList::ApplyDelay()
{
    // Writes the dialog's time to every selected row, but only if the selected block includes the
    // delay column. A block from column 3, two wide, covers columns 3 and 4 and qualifies; one
    // from column 0, three wide, does not. Rows come from the selected cells, not from the stack
    // selection.
    const CRect cells = m_grid->GetSelection();
    const CTimeValue delay = m_delayDialog->GetTime();
    for (int32_t row = cells.GetY(); row < cells.GetY() + cells.GetHeight(); ++row)
    {
        CPrxStack* stack = row >= 0 ? m_list->GetStack(static_cast<uint32_t>(row)) : nullptr;
        const bool inside = kColumnDelay >= static_cast<uint32_t>(cells.GetX()) &&
                            kColumnDelay < static_cast<uint32_t>(cells.GetX() + cells.GetWidth());
        if (stack && inside)
        {
            stack->SetDelay(delay);
        }
    }
}

void CViewStackList::OnModalClosed(CArea* dialog, int result)
{
    // Only the delay dialog's answer is applied here, on result 1 and with a list present. Each
    // pointer is cleared when its dialog closes, so a later dialog is not mistaken for it.
    if (dialog == m_delayDialog)
    {
        if (result == 1 && m_list)
        {
            ApplyDelay();
        }
        m_delayDialog = nullptr;
    }
    else if (dialog == m_renameDialog)
    {
        m_renameDialog = nullptr;
    }
}

CAreaButton* CViewStackList::ButtonForKey(int key) const
{
    // One mapping serves both key down and key up, so a key presses and releases the same button.
    switch (key)
    {
    case kKeyReturn:
        return m_edit;
    case kKeyEscape:
        return m_close;
    case kKeyDelete:
        return m_remove;
    case kKeyInsert:
        return m_add;
    case kKeyF2:
        return m_change;
    default:
        return nullptr;
    }
}

void CViewStackList::OnKeyDown(int key, bool& consumed)
{
    // Every key is reported consumed, whether it is mapped or not.
    consumed = true;
    // Up and Down move the stack selection within the list instead of pressing a button, then
    // scroll to the first selected stack.
    if (key == kKeyUp || key == kKeyDown)
    {
        if (!m_stacks)
        {
            return;
        }
        if (key == kKeyUp)
        {
            m_stacks->SelectPrevious(m_list);
        }
        else
        {
            m_stacks->SelectNext(m_list);
        }
        ScrollToSelection();
        return;
    }
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Press();
    }
}

void CViewStackList::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
    }
}

void CViewStackList::OnCommand(int code, bool& consumed)
{
    // Without a clipboard nothing is handled and nothing is consumed.
    if (!g_clipboard)
    {
        return;
    }
    switch (code)
    {
    case ueCut:
    case ueCopy:
    {
        const std::vector<CPrxStack*> stacks = m_stacks ? m_stacks->GetItems() : std::vector<CPrxStack*>();
        CopyToClipboard(stacks, &CClipboardItem::SetStack);
        // Cut copies the selected stacks and then removes those same stacks from the list; Copy
        // only copies.
        if (code == ueCut && m_list)
        {
            m_list->RemoveStacks(stacks);
        }
        consumed = true;
        break;
    }
    case uePaste:
        if (m_list)
        {
            // Paste passes each clipboard payload of the stack kind to the list's PasteStack.
            for (const CClipboardStack& payload : ClipboardPayloads(ckStack, &CClipboardItem::GetStack))
            {
                m_list->PasteStack(payload);
            }
        }
        consumed = true;
        break;
    default:
        break;
    }
}

void CViewStackList::Update(CSubject* subject, int code)
{
    // Notices are matched in order: the shown list, then each observed stack, then the list
    // selection, then the stack selection. The first match handles the notice and returns.
    if (!subject)
    {
        return;
    }
    if (m_list && subject == m_list)
    {
        switch (code)
        {
        case NOTIFY_UNKNOWN:
        case NOTIFY_LIST:
            // A list change means stacks came or went, so the stack observation is rebuilt before
            // the rows are recounted.
            ObserveStacks(this, &m_observed, m_list);
            Refresh();
            m_grid->Invalidate();
            break;
        case NOTIFY_RELEASE:
            // The list went while shown (an undo of its creation): nothing
            // of it may be touched again.
            m_observed.Clear(this);
            m_list = nullptr;
            Refresh();
            m_grid->Invalidate();
            break;
        // This stack-list notice recounts the rows and redraws the whole grid.
        case kCodeStackListStacks:
            Refresh();
            m_grid->Invalidate();
            break;
        // Loop, fade and time notices change only the caption, the buttons and the checkbox.
        case NOTIFY_LOOP:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case kCodeStackListTimes:
            Refresh();
            break;
        // The current-stack marker moves between rows, so the whole grid is redrawn.
        case kCodeCurrentStack:
            m_grid->Invalidate();
            break;
        default:
            break;
        }
        return;
    }
    for (size_t i = 0; i < m_observed.GetCount(); ++i)
    {
        CPrxStack* stack = m_observed.Get(i);
        if (static_cast<CSubject*>(stack) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_UNKNOWN:
        case NOTIFY_LIST:
            Refresh();
            break;
        // A released stack is taken out of m_observed, so it is not matched or unobserved again.
        case NOTIFY_RELEASE:
            m_observed.Remove(stack, this);
            break;
        // These notices redraw only that stack's row.
        case NOTIFY_STATE:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case NOTIFY_DELAY:
        case 90:
        case 91:
        case 93:
        case 94:
        case 95:
        case NOTIFY_LABEL:
        case NOTIFY_POSITION:
            InvalidateStackRow(stack);
            break;
        default:
            break;
        }
        return;
    }
    if (m_lists && subject == m_lists)
    {
        // A change of the list selection refreshes the view but does not switch m_list; the list
        // shown is taken only when the view becomes visible. The whole grid is redrawn only on
        // NOTIFY_UNKNOWN.
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            Refresh();
            if (code == NOTIFY_UNKNOWN)
            {
                m_grid->Invalidate();
            }
        }
        return;
    }
    if (m_stacks && subject == m_stacks)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Only the rows whose selection changed are redrawn, then the buttons are refreshed.
            for (CPrxStack* stack : m_stacks->GetChanged())
            {
                InvalidateStackRow(stack);
            }
            Refresh();
        }
    }
}

void CViewStackList::StopObserving()
{
    // Gives up the list, the list selection, the stack selection and every stack in m_observed.
    for (CSubject* subject : std::initializer_list<CSubject*>{m_list, m_lists, m_stacks})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_observed.Clear(this);
}

void CViewStackList::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // The list shown is the first selected list at the moment the view appears, possibly none.
        m_list = m_lists ? m_lists->GetItem(0) : nullptr;
        for (CSubject* subject : std::initializer_list<CSubject*>{m_list, m_lists, m_stacks})
        {
            if (subject)
            {
                Observe(subject);
            }
        }
        // Each stack of the list is followed as well, then the grid is rebuilt from scratch.
        ObserveStacks(this, &m_observed, m_list);
        Refresh();
        m_grid->Invalidate();
        return;
    }
    // A dialog or the stack editor left open would wait, hidden, for the
    // operator's return (one with a text entry keeping the keyboard over the
    // next view): it goes without an answer.
    m_delayDialog = nullptr;
    m_renameDialog = nullptr;
    // Removes whatever modal child is open, the stack editor included.
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
    // Notices sent while the view is hidden are missed; showing rebuilds everything from the
    // selections.
    StopObserving();
}
