/*
 * Lets the user choose one stack list from the stack list manager, listed by label in a grid, with
 * Ok and Cancel down the right edge. The dialog observes the manager and, through m_lists, each of
 * its lists. Manager changes rebuild that set and the row count, and a list's release clears the
 * choice if it names that list. A cell press sets m_choice, which Refresh turns into Ok's enabled
 * state and GetCell reads back to highlight the chosen row. Ok sets result 1 and Cancel result 2,
 * and Return and Escape press those buttons.
 */
#include "ui/DialogSelectStackList.h"

#include "ui/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>

namespace
{
// Key codes matched in OnKeyDown and OnKeyUp; kLabelWidth is the fixed width of the grid's first
// column.
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int32_t kLabelWidth = 200;
} // namespace

CDialogSelectStackList::CDialogSelectStackList(CArea* parent, CProxyTavrik* root)
    : CArea(parent, kWidth, kHeight), m_lists(CObservedSet<CPrxStackList>::kMaxObserved)
{
    SetName("CDialogSelectStackList");
    // The manager is null when root is null; SetStackList, Refresh, GetCell, Choose and Update
    // test it, so with no manager the grid is empty and Ok stays disabled.
    m_manager = root ? root->GetStackListManager() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Select Stacklist", true, true);
    AddChild(m_caption);
    m_grid = new CGrid(this, false);
    m_grid->SetColumnTitleCallback(this, &CDialogSelectStackList::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogSelectStackList::GetCell);
    m_grid->SetCellPressCallback(this, &CDialogSelectStackList::OnCellPress);
    m_grid->SetColumnCount(2);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogSelectStackList::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogSelectStackList::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    // Relayout runs before the column widths are set, so the grid already has its laid-out width
    // to split.
    Relayout();
    // The attribute column is sized once, from the grid's first width.
    m_grid->SetColumnWidth(0, kLabelWidth);
    // The second column gets what is left after 220 pixels, clamped at zero for a narrow grid; a
    // 500 pixel grid gives it 280.
    m_grid->SetColumnWidth(1, std::max(0, m_grid->GetWidth() - 220));
    if (m_manager)
    {
        Observe(m_manager);
    }
    // Observes each list so that releases and edits reach Update; the destructor's Clear pairs
    // with this.
    ObserveStackLists(this, &m_lists, m_manager);
    Refresh();
}

CDialogSelectStackList::~CDialogSelectStackList()
{
    m_lists.Clear(this);
}

void CDialogSelectStackList::SetStackList(CPrxStackList* list)
{
    // The same pointer returns at once, so repeated calls neither scroll nor repaint. A list the
    // manager doesn't hold (index -1) is still stored as the choice but scrolls nowhere.
    if (list == m_choice)
    {
        return;
    }
    m_choice = list;
    const int index = m_manager && list ? m_manager->IndexOfStackList(list) : -1;
    if (index >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(index));
    }
    Refresh();
}

void CDialogSelectStackList::Refresh()
{
    // The row count follows the manager's current count, and Ok is enabled only while there is a
    // choice.
    m_grid->SetRowCount(m_manager ? m_manager->GetCountStackList() : 0);
    m_ok->SetEnabled(m_choice != nullptr);
    m_grid->Invalidate();
}

void CDialogSelectStackList::Layout()
{
    m_caption->SetHeight(GetHeight());
    // Layout can run while the constructor is still adding children; m_ok is created after the
    // caption, grid and Cancel, so its absence means the widgets moved below are not all there
    // yet.
    if (!m_ok)
    {
        return;
    }
    // Six equal slots 4 pixels apart down the right edge: four empty ones,
    // then "Ok", then "Cancel" flush with the bottom.
    const int32_t slot = (GetHeight() - 5 * 4) / 6;
    // At a height of 300, slot is (300 - 20) / 6 = 46: Cancel sits at y 254 and Ok at 254 - 4 - 46
    // = 204.
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - slot, 100, slot));
    m_ok->SetRect(SkinPictures::Box(GetWidth() - 100, m_cancel->GetY() - 4 - slot, 100, slot));
    // The grid fills the space between the caption's right edge and the Ok column, 4 pixels from
    // each, from the caption's top down to the bottom.
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_grid->SetRect(SkinPictures::Box(gridX, m_caption->GetY(), m_ok->GetX() - gridX - 4,
                                      GetHeight() - m_caption->GetY()));
}

void CDialogSelectStackList::OnKeyDown(int key, bool& consumed)
{
    // Key down presses and key up releases the same button, so a held key keeps the button
    // pressed.
    if (key == kKeyReturn)
    {
        m_ok->Press();
        consumed = true;
    }
    else if (key == kKeyEscape)
    {
        m_cancel->Press();
        consumed = true;
    }
}

void CDialogSelectStackList::OnKeyUp(int key, bool& consumed)
{
    if (key == kKeyReturn)
    {
        m_ok->Release();
        consumed = true;
    }
    else if (key == kKeyEscape)
    {
        m_cancel->Release();
        consumed = true;
    }
}

void CDialogSelectStackList::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"Stacklists", "Attributes"};
    // A column outside 0..1 leaves title unchanged.
    if (column < 2)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CDialogSelectStackList::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                     CRgba& colour, bool& highlight, std::vector<CKelmarImage>&)
{
    CDialogSelectStackList* dialog = static_cast<CDialogSelectStackList*>(context);
    // Rows past the manager's count give a null list, drawn unhighlighted with text left
    // untouched. The chosen row draws in the background colour instead of the foreground colour.
    CPrxStackList* list = dialog->m_manager ? dialog->m_manager->GetStackList(row) : nullptr;
    highlight = list && list == dialog->m_choice;
    colour = highlight ? dialog->GetBackgroundColour() : dialog->GetForegroundColour();
    if (list && column == 0)
    {
        text = list->GetLabel();
    }
}

void CDialogSelectStackList::Choose(int32_t row)
{
    if (!m_manager)
    {
        return;
    }
    // A negative row clears the choice; either way Refresh updates the row count and Ok.
    m_choice = row >= 0 ? m_manager->GetStackList(static_cast<uint32_t>(row)) : nullptr;
    Refresh();
}

void CDialogSelectStackList::OnCellPress(void* context, CGrid*, uint32_t, int32_t row, int)
{
    static_cast<CDialogSelectStackList*>(context)->Choose(row);
}

void CDialogSelectStackList::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogSelectStackList* dialog = static_cast<CDialogSelectStackList*>(context);
    // Result 2 for Cancel and 1 for Ok; any other button does nothing.
    if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
}

void CDialogSelectStackList::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Manager codes other than MODIFIED and RELEASE rebuild the observed set and the row count;
    // those two codes from the manager are ignored.
    if (m_manager && subject == m_manager)
    {
        if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
        {
            ObserveStackLists(this, &m_lists, m_manager);
            Refresh();
        }
        return;
    }
    // Otherwise the sender is looked up among the observed lists; a subject not in m_lists is
    // ignored.
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CPrxStackList* list = m_lists.Get(i);
        if (static_cast<CSubject*>(list) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            // The choice must not outlive the list it names.
            if (list == m_choice)
            {
                m_choice = nullptr;
                m_ok->SetEnabled(false);
            }
            m_lists.Remove(list, this);
        }
        else if (code != NOTIFY_MODIFIED && m_manager)
        {
            // Any other code except MODIFIED repaints just that list's row, found by its current
            // index in the manager.
            const int index = m_manager->IndexOfStackList(list);
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
}
