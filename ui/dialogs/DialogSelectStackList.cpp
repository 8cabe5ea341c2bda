/*
 * Fills the shared list picker with the stack lists of the root's stack list manager. The
 * constructor sets up a two-column grid and its callbacks, adds the grid and buttons, lays out,
 * sizes the columns, then starts observing and fills the rows. The four overrides answer the
 * base's count, fetch, find and observe questions through the manager. The cell callback shows the
 * chosen row in swapped colours and writes each list's label in the first column. With no root the
 * manager is null, so the base shows no rows and ignores presses.
 */
#include "ui/dialogs/DialogSelectStackList.h"

#include "ui/widgets/SkinPictures.h"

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
const int32_t kLabelWidth = 200;
} // namespace

CDialogSelectStackList::CDialogSelectStackList(CArea* parent, CProxyTavrik* root)
    : CDialogSelectList<CPrxStackListManager, CPrxStackList>(
          parent, root ? root->GetStackListManager() : nullptr, "Select Stacklist")
{
    SetName("CDialogSelectStackList");
    m_grid->SetColumnTitleCallback(this, &CDialogSelectStackList::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogSelectStackList::GetCell);
    m_grid->SetColumnCount(2);
    m_grid->SetEqualColumns(false);
    AddGridAndButtons();
    // Laid out before the widths are read, so the grid already has the width Layout gives it;
    // while the dialog is hidden, Relayout only marks layout as pending and the grid keeps the
    // size it was built with.
    Relayout();
    // The attribute column is sized once, from the grid's first width.
    m_grid->SetColumnWidth(0, kLabelWidth);
    // Column 1 takes what is left after the 200-pixel label column plus 20: a grid 500 wide gives
    // 280, and std::max keeps it at 0 when the grid is narrower than 220.
    m_grid->SetColumnWidth(1, std::max(0, m_grid->GetWidth() - 220));
    // Observation comes before Refresh so that the first row count and every list's release are
    // already followed.
    ObserveManager();
    Refresh();
}

void CDialogSelectStackList::SetStackList(CPrxStackList* list)
{
    SetChoice(list);
}

void CDialogSelectStackList::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"Stacklists", "Attributes"};
    if (column < 2)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CDialogSelectStackList::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                     CRgba& colour, bool& highlight, std::vector<CKelmarImage>&)
{
    CDialogSelectStackList* dialog = static_cast<CDialogSelectStackList*>(context);
    CPrxStackList* list = dialog->m_manager ? dialog->m_manager->GetStackList(row) : nullptr;
    // Only the chosen list is highlighted, and its text takes the background colour.
    highlight = list && list == dialog->m_choice;
    colour = highlight ? dialog->GetBackgroundColour() : dialog->GetForegroundColour();
    if (list && column == 0)
    {
        text = list->GetLabel();
    }
}

uint32_t CDialogSelectStackList::CountLists() const
{
    // Uses the manager without a check because the base calls this only when it has one.
    return m_manager->GetCountStackList();
}

CPrxStackList* CDialogSelectStackList::ListAt(uint32_t index) const
{
    return m_manager->GetStackList(index);
}

int CDialogSelectStackList::IndexOfList(const CPrxStackList* list) const
{
    return m_manager->IndexOfStackList(list);
}

void CDialogSelectStackList::ObserveLists()
{
    ObserveStackLists(this, &m_lists, m_manager);
}
