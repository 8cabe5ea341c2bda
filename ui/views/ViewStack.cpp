/*
 * Shows and edits the items of one stack in a grid, with a caption, Add, Remove and Close buttons
 * and left and right arrows. The grid pulls everything through static callbacks that get the view
 * as context: row count and row items come from m_stack, cells come from each item and the cue
 * list its label names, and picks are written into the shared item selection m_items. While
 * visible the view observes the stack selection, the item selection, the stack and each of its
 * items. Update turns their notices into row redraws and Refresh calls, and when the stack
 * selection changes it switches to the first selected stack through TakeStack. Hiding drops every
 * observation and any open dialog, and showing starts again from the current selection.
 */
#include "ui/views/ViewStack.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "ui/views/ClipboardEntries.h"
#include "ui/dialogs/DialogSelectCueList.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Key codes as OnKeyDown and OnKeyUp receive them; ButtonForKey maps most of them to buttons,
// while the up and down codes move the item selection instead.
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyRight = 275;
const int kKeyLeft = 276;
const int kKeyInsert = 277;
// Notice code from the shown stack on which Update only redraws the grid.
const int kCodeCurrentStack = 92;

// Grid columns in display order; kColumnCount goes to SetColumnCount, and GetColumnTitle, GetCell
// and Layout switch on these values.
enum Column : uint32_t
{
    kColumnNumber = 0,
    kColumnCueList = 1,
    kColumnCue = 2,
    kColumnAttributes = 3,
    kColumnTargets = 4,
    kColumnCount = 5
};
} // namespace

// A null root leaves every proxy pointer null, so the grid has no rows and only Close still acts.
// The stack itself is not taken here: TakeStack runs when the view becomes visible, so the final
// Refresh sees no stack and leaves Add, Remove and both arrows disabled.
CViewStack::CViewStack(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_observed(CObservedSet<CPrxStackItem>::kMaxObserved)
{
    SetName("CViewStack");
    m_stacks = root ? root->GetSelectionStack() : nullptr;
    m_items = root ? root->GetSelectionStackItem() : nullptr;
    m_cueLists = root ? root->GetCueListManager() : nullptr;
    m_fixtures = root ? root->GetFixtureManager() : nullptr;

    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);

    m_grid = new CGridSmart<CPrxStackItem>(this, false);
    m_grid->SetColumnTitleCallback(this, &CViewStack::GetColumnTitle);
    m_grid->SetCellCallback(this, &CViewStack::GetCell);
    m_grid->SetCountCallback(this, &CViewStack::GetRowCount);
    m_grid->SetItemCallback(this, &CViewStack::GetRowItem);
    m_grid->SetPickCallback(this, &CViewStack::OnPick);
    m_grid->SetColumnCount(kColumnCount);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);

    // Each text is paired by position with the member that receives its button, so the two arrays
    // must stay in the same order.
    const char* texts[] = {"Add", "Remove", "Close"};
    CViewButton** buttons[] = {&m_add, &m_remove, &m_close};
    for (int i = 0; i < 3; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetClickCallback(this, &CViewStack::OnButtonClick);
        button->SetText(texts[i], true, false);
        AddChild(button);
        *buttons[i] = button;
    }
    // A hold on Remove empties the whole stack through OnRemoveHold, whereas a click removes only
    // the selected items.
    m_remove->SetHoldCallback(this, &CViewStack::OnRemoveHold);
    const char* glyphs[] = {"left", "right"};
    CViewButton** arrows[] = {&m_left, &m_right};
    // The arrows show only a tinted glyph and share OnButtonClick with the text buttons; OnButton
    // tells them apart by pointer.
    for (int i = 0; i < 2; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetIcon(GetGlyphManager().GetGlyph("display", glyphs[i], 32));
        button->SetTintIcon(true);
        button->SetIconVisible(true);
        button->SetTextVisible(false);
        button->SetClickCallback(this, &CViewStack::OnButtonClick);
        AddChild(button);
        *arrows[i] = button;
    }
    Refresh();
}

CViewStack::~CViewStack()
{
    // Stops following each item still in m_observed; the selections and the stack itself are given
    // up earlier, when the view is hidden.
    m_observed.Clear(this);
}

void CViewStack::Layout()
{
    // m_right is the last widget the constructor creates, so a Layout before it exists returns
    // without touching null members.
    if (!m_right)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption strip is 40 wide below a view width of 800 and 50 from there on, and spans the
    // full height.
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    // Six slots down the right edge; the third and fourth stay empty.
    const int32_t slot = (height - 5 * 4) / 6;
    // Example: a height of 600 gives slot (600 - 20) / 6 = 96, so Add asks for y 0, Remove for y
    // 100, Close for y 504 and the arrows for 504 - 4 - 96 = 404.
    const int32_t x = width - 90;
    m_add->SetRect(SkinPictures::Box(x, 0, 90, slot));
    m_remove->SetRect(SkinPictures::Box(x, slot + 4, 90, slot));
    m_close->SetRect(SkinPictures::Box(x, height - slot, 90, slot));
    // The arrow row is placed from Close's actual position, so Close must be laid out before it.
    const int32_t arrowY = m_close->GetY() - 4 - slot;
    // The 90-wide strip holds both arrows at 43 each: Left starts at the strip's left edge and
    // Right ends at the view's right edge, leaving a gap of 4 between them.
    const int32_t half = (90 - 4) / 2;
    m_left->SetRect(SkinPictures::Box(x, arrowY, half, slot));
    m_right->SetRect(SkinPictures::Box(width - half, arrowY, half, slot));
    // The grid fills the space between the caption strip and the button strip, 4 away from each;
    // std::max keeps its width at 0 when the view is too narrow.
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_grid->SetRect(SkinPictures::Box(gridX, 0, std::max(0, m_left->GetX() - 4 - gridX), height));
    m_grid->SetColumnWidth(kColumnNumber, 30);
    m_grid->SetColumnWidth(kColumnCue, 40);
    m_grid->SetColumnWidth(kColumnAttributes, 200);
    m_grid->SetColumnWidth(kColumnTargets, 200);
    // The cue list column is sized last, because it takes whatever width the four fixed columns
    // leave free.
    m_grid->SetColumnWidth(kColumnCueList, m_grid->GetFreeColumnWidth(kColumnCueList, kColumnCueList));
}

int32_t CViewStack::GetRowCount(void* context, CGridSmart<CPrxStackItem>*)
{
    CViewStack* self = static_cast<CViewStack*>(context);
    // Grid count callback: no stack means no rows.
    return self->m_stack ? static_cast<int32_t>(self->m_stack->GetCountItem()) : 0;
}

CPrxStackItem* CViewStack::GetRowItem(void* context, CGridSmart<CPrxStackItem>*, int32_t row)
{
    CViewStack* self = static_cast<CViewStack*>(context);
    // Grid item callback; a negative row or a missing stack gives null instead of being cast to an
    // unsigned index.
    if (!self->m_stack || row < 0)
    {
        return nullptr;
    }
    return self->m_stack->GetItem(static_cast<uint32_t>(row));
}

void CViewStack::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    // The number and cue columns use fixed titles and the others go through WidgetText; an unknown
    // column leaves the title as the grid passed it.
    switch (column)
    {
    case kColumnNumber:
        title = "#";
        break;
    case kColumnCueList:
        title = WidgetText("cuelist", true, true);
        break;
    case kColumnCue:
        title = "Cue #";
        break;
    case kColumnAttributes:
        title = WidgetText("attributes", true, true);
        break;
    case kColumnTargets:
        title = WidgetText("targets", true, true);
        break;
    default:
        break;
    }
}

void CViewStack::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                         CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CViewStack* self = static_cast<CViewStack*>(context);
    // The item is read from the stack on each draw, so with no stack, or no item at that row, the
    // cell stays as the grid passed it.
    CPrxStackItem* item = self->m_stack ? self->m_stack->GetItem(row) : nullptr;
    if (!item)
    {
        return;
    }
    // Selected items are highlighted and drawn in the background colour instead of the foreground
    // colour.
    highlight = self->m_items && self->m_items->IsSelected(item);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
    char number[16];
    switch (column)
    {
    case kColumnNumber:
        // Rows count from one: row 0 shows 1.
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        break;
    case kColumnCueList:
        text = item->GetLabel();
        break;
    case kColumnCue:
        // A cue index of -1 shows as a dash; any other index shows one higher, so index 4 shows 5.
        if (item->GetCueIndex() == -1)
        {
            text = "-";
        }
        else
        {
            std::snprintf(number, sizeof(number), "%i", item->GetCueIndex() + 1);
            text = number;
        }
        break;
    case kColumnAttributes:
    case kColumnTargets:
    {
        // Both icon columns look up the cue list named by the item's label; if no list has that
        // label the cell stays empty.
        CPrxCueList* list = self->m_cueLists ? self->m_cueLists->FindCueList(item->GetLabel()) : nullptr;
        if (!list)
        {
            break;
        }
        if (column == kColumnAttributes)
        {
            // Adds one 32-pixel attribute glyph per attribute of the cue list, found by the name
            // of its unit type.
            for (uint32_t i = 0; i < list->GetCountAttribute(); ++i)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "attribute", GetUnitTypeName(static_cast<UnitType>(list->GetAttribute(i))), 32));
            }
            break;
        }
        // Each target whose label names a fixture sub adds the glyph of that sub's fixture class.
        // Targets with no matching sub add nothing, so three targets of which one is unknown give
        // two icons.
        for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
        {
            CPrxCueTarget* target = list->GetTarget(i);
            CPrxFixtureSub* sub =
                target && self->m_fixtures ? self->m_fixtures->FindSubByName(target->GetLabel()) : nullptr;
            if (sub)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "class",
                    GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
                    32));
            }
        }
        break;
    }
    default:
        break;
    }
}

// Writes the grid's pick into the shared item selection: reason 0 clears it, 1 adds the picked
// items, 2 makes them the selection and 3 toggles them. Other reasons are ignored. GetCell reads
// the highlight back from this selection.
void CViewStack::OnPick(void* context, CGridSmart<CPrxStackItem>* grid, PickReason reason)
{
    CViewStack* self = static_cast<CViewStack*>(context);
    if (!self->m_items)
    {
        return;
    }
    const std::vector<CPrxStackItem*> picked = grid->GetPickedItems();
    switch (static_cast<int>(reason))
    {
    case 0:
        self->m_items->Clear();
        break;
    case 1:
        self->m_items->AddList(picked);
        break;
    case 2:
        self->m_items->SelectList(picked);
        break;
    case 3:
        self->m_items->ToggleList(picked);
        break;
    default:
        break;
    }
}

// Computes the caption and the button states from the stack, then applies them. With no stack or
// no item selection every flag stays false and the caption is only the title. Example: the stack
// at index 2, labelled Front, in a list of three gives the title followed by "3: Front", with Left
// enabled and Right disabled because 2 + 1 < 3 fails.
void CViewStack::Refresh()
{
    std::string caption = WidgetText("Edit Stack", true, false) + " ";
    uint32_t count = 0;
    bool add = false;
    bool remove = false;
    bool left = false;
    bool right = false;
    if (m_stack && m_items)
    {
        const int index = m_stack->GetIndex();
        caption += std::to_string(index + 1) + ":";
        if (!m_stack->GetLabel().empty())
        {
            caption += " " + m_stack->GetLabel();
        }
        count = m_stack->GetCountItem();
        // Add stays enabled until the stack holds kMaxItems (128) items.
        add = count < kMaxItems;
        remove = count != 0;
        left = index > 0;
        const CPrxStackList* list = m_stack->GetStackList();
        right = list && index >= 0 && static_cast<uint32_t>(index) + 1 < list->GetCountStack();
    }
    // Without the grid the widgets are not there to update, so nothing is applied.
    if (!m_grid)
    {
        return;
    }
    m_caption->SetCaption(caption, false, true);
    m_grid->SetRowCount(count);
    m_add->SetEnabled(add);
    m_remove->SetEnabled(remove);
    m_left->SetEnabled(left);
    m_right->SetEnabled(right);
}

// Moves the observation from the old stack to the new one, which may be null. It then rebuilds
// m_observed from the new stack's items, so the items Update matches are those of the stack now
// shown. The grid is redrawn and the buttons refreshed last.
void CViewStack::TakeStack(CPrxStack* stack)
{
    if (m_stack)
    {
        Unobserve(m_stack);
    }
    m_stack = stack;
    if (m_stack)
    {
        Observe(m_stack);
    }
    ObserveStackItems(this, &m_observed, m_stack);
    m_grid->Invalidate();
    Refresh();
}

void CViewStack::InvalidateItemRow(const CPrxStackItem* item)
{
    // Redraws just the item's row; an item not in the stack gives index -1 and is ignored.
    const int index = m_stack ? m_stack->IndexOfItem(item) : -1;
    if (index >= 0)
    {
        m_grid->InvalidateRow(static_cast<uint32_t>(index));
    }
}

void CViewStack::ScrollToSelection()
{
    // Scrolls to the first selected item, but only if it is in the shown stack.
    const int index = m_stack && m_items ? m_stack->IndexOfItem(m_items->GetItem(0)) : -1;
    if (index >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(index));
    }
}

void CViewStack::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CViewStack*>(context)->OnButton(button);
}

// Empties the stack on a long press of Remove; the grid follows through Update when the stack
// reports the change.
void CViewStack::OnRemoveHold(void* context, CAreaButton*)
{
    CViewStack* self = static_cast<CViewStack*>(context);
    if (self->m_stack)
    {
        self->m_stack->ClearItems();
    }
}

void CViewStack::OnButton(CAreaButton* button)
{
    // Close works even with no stack: it sets result 1 and navigates back. The other buttons need
    // a stack.
    if (button == m_close)
    {
        SetResult(1);
        NavigateTo(kWindowBack);
        return;
    }
    if (!m_stack)
    {
        return;
    }
    if (button == m_add)
    {
        // The picker is kept in m_picker so OnModalClosed can tell its answer from those of other
        // dialogs.
        m_picker = new CDialogSelectCueList(this, m_root);
        ShowModal(m_picker);
    }
    else if (button == m_remove)
    {
        if (m_items)
        {
            const std::vector<CPrxStackItem*> items = m_items->GetItems();
            m_stack->RemoveItems(items);
        }
    }
    else if (button == m_right && m_stacks)
    {
        // The arrows move the stack selection within the stack's list. The view switches stacks
        // when Update sees the selection report NOTIFY_UNKNOWN or NOTIFY_LIST and passes its first
        // stack to TakeStack.
        m_stacks->SelectNext(m_stack->GetStackList());
    }
    else if (button == m_left && m_stacks)
    {
        m_stacks->SelectPrevious(m_stack->GetStackList());
    }
}

void CViewStack::OnModalClosed(CArea* dialog, int result)
{
    // Only the picker's answer is handled: with result 1, a chosen cue list and a stack, the list
    // is added to the stack. m_picker is cleared in every case, so a later dialog is not mistaken
    // for it.
    if (dialog != m_picker)
    {
        return;
    }
    CPrxCueList* list = m_picker->GetCueList();
    if (result == 1 && list && m_stack)
    {
        m_stack->AddCueList(list);
    }
    m_picker = nullptr;
}

CAreaButton* CViewStack::ButtonForKey(int key) const
{
    // One mapping serves both key down and key up, so a key presses and releases the same button.
    switch (key)
    {
    case kKeyEscape:
        return m_close;
    case kKeyDelete:
        return m_remove;
    case kKeyInsert:
        return m_add;
    case kKeyLeft:
        return m_left;
    case kKeyRight:
        return m_right;
    default:
        return nullptr;
    }
}

void CViewStack::OnKeyDown(int key, bool& consumed)
{
    // Every key is reported consumed, whether it is mapped or not.
    consumed = true;
    // Up and Down move the item selection within the stack instead of pressing a button, then
    // scroll the grid to the first selected item.
    if (key == kKeyUp || key == kKeyDown)
    {
        if (!m_items)
        {
            return;
        }
        if (key == kKeyUp)
        {
            m_items->SelectPrevious(m_stack);
        }
        else
        {
            m_items->SelectNext(m_stack);
        }
        ScrollToSelection();
        return;
    }
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Press();
    }
}

void CViewStack::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
    }
}

void CViewStack::OnCommand(int code, bool& consumed)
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
        const std::vector<CPrxStackItem*> items =
            m_items ? m_items->GetItems() : std::vector<CPrxStackItem*>();
        CopyToClipboard(items, &CClipboardItem::SetStackItem);
        // Cut copies the selected items and then removes those same items from the stack; Copy
        // only copies.
        if (code == ueCut && m_stack)
        {
            m_stack->RemoveItems(items);
        }
        consumed = true;
        break;
    }
    case uePaste:
        if (m_stack)
        {
            // Paste passes each clipboard payload of the stack-item kind to the stack's AddItem.
            for (const CClipboardStackItem& payload :
                 ClipboardPayloads(ckStackItem, &CClipboardItem::GetStackItem))
            {
                m_stack->AddItem(payload);
            }
        }
        consumed = true;
        break;
    default:
        break;
    }
}

void CViewStack::Update(CSubject* subject, int code)
{
    // Notices are matched in order: the shown stack, then each observed item, then the stack
    // selection, then the item selection. The first match handles the notice and returns.
    if (!subject)
    {
        return;
    }
    if (m_stack && subject == m_stack)
    {
        switch (code)
        {
        // A list change on the stack means items came or went, so the item observation is rebuilt
        // before the rows are recounted.
        case NOTIFY_UNKNOWN:
        case NOTIFY_LIST:
            ObserveStackItems(this, &m_observed, m_stack);
            Refresh();
            m_grid->Invalidate();
            break;
        case NOTIFY_RELEASE:
            // The stack went while shown (an undo, or its list removed):
            // nothing of it may be touched again.
            m_observed.Clear(this);
            m_stack = nullptr;
            Refresh();
            m_grid->Invalidate();
            break;
        // The current-stack notice only redraws the cells, with no recount.
        case kCodeCurrentStack:
            m_grid->Invalidate();
            break;
        // Speed and delay notices refresh only the caption and the buttons.
        case NOTIFY_SPEED:
        case NOTIFY_DELAY:
            Refresh();
            break;
        default:
            break;
        }
        return;
    }
    for (size_t i = 0; i < m_observed.GetCount(); ++i)
    {
        CPrxStackItem* item = m_observed.Get(i);
        if (static_cast<CSubject*>(item) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_UNKNOWN:
            Refresh();
            break;
        // List, label and position notices redraw only that item's row.
        case NOTIFY_LIST:
        case NOTIFY_LABEL:
        case NOTIFY_POSITION:
            InvalidateItemRow(item);
            break;
        // A released item is taken out of m_observed, so it is not matched or unobserved again.
        case NOTIFY_RELEASE:
            m_observed.Remove(item, this);
            break;
        default:
            break;
        }
        return;
    }
    if (m_stacks && subject == m_stacks)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // A change of stack selection switches the view to the first selected stack, which may
            // be null.
            TakeStack(m_stacks->GetItem(0));
        }
        return;
    }
    if (m_items && subject == m_items)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Only the rows whose selection changed are redrawn, then the buttons are refreshed.
            for (CPrxStackItem* item : m_items->GetChanged())
            {
                InvalidateItemRow(item);
            }
            Refresh();
        }
    }
}

void CViewStack::OnVisibilityChanged()
{
    // Showing observes both selections, then takes the first selected stack.
    if (IsVisible())
    {
        for (CSubject* subject : std::initializer_list<CSubject*>{m_stacks, m_items})
        {
            if (subject)
            {
                Observe(subject);
            }
        }
        // Hiding unobserved m_stack without clearing the pointer, so it is nulled first and
        // TakeStack does not unobserve it a second time.
        m_stack = nullptr;
        TakeStack(m_stacks ? m_stacks->GetItem(0) : nullptr);
        return;
    }
    // A dialog left open would wait, hidden, for the operator's return,
    // and come back over the view as it was left: it goes without an
    // answer.
    m_picker = nullptr;
    // Removes whatever modal child is open, the picker included.
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
    // Hiding gives up every observation, so notices sent while hidden are missed and showing
    // rebuilds everything from the selections.
    for (CSubject* subject : std::initializer_list<CSubject*>{m_stack, m_stacks, m_items})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_observed.Clear(this);
}
