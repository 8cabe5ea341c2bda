/*
 * Fills the stack-list preview's five columns from the owner's stacks as the grid asks: number
 * with the current-stack marker, position text coloured by the stack's state, label, condition and
 * delay. A double click jumps the list to the clicked stack. The base keeps the owner and the
 * observed stacks, and it calls CountItems, GetItemAt and IndexOfItem only while an owner is set.
 */
#include "ui/views/PreviewStacklist.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"
#include "ui/widgets/WidgetText.h"

#include <cstdio>

CPreviewStacklist::CPreviewStacklist(CArea* parent, CProxyTavrik*)
    : CPreviewList<CPrxStackList, CPrxStack>(parent, true)
{
    SetName("CPreviewStacklist");
    m_grid->SetColumnTitleCallback(this, &CPreviewStacklist::GetColumnTitle);
    m_grid->SetCellCallback(this, &CPreviewStacklist::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CPreviewStacklist::OnCellDoubleClick);
    SetRowCallbacks();
    m_grid->SetColumnCount(5);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
}

void CPreviewStacklist::SetStackList(CPrxStackList* list)
{
    SetOwner(list);
}

void CPreviewStacklist::Layout()
{
    m_grid->SetRect(GetLocalRect());
    m_grid->SetColumnWidth(0, 40);
    m_grid->SetColumnWidth(1, 60);
    m_grid->SetColumnWidth(3, 70);
    m_grid->SetColumnWidth(4, 60);
    // Columns 0, 1, 3 and 4 get fixed widths. The label column 2 is set last so that it takes the
    // free width.
    m_grid->SetColumnWidth(2, m_grid->GetFreeColumnWidth(2, 2));
}

void CPreviewStacklist::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"stack", "position", "label", "condition", "delay"};
    if (column < 5)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CPreviewStacklist::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                CRgba& colour, bool&, std::vector<CKelmarImage>&)
{
    CPreviewStacklist* self = static_cast<CPreviewStacklist*>(context);
    // With no owner, or a row past the last stack, the cell stays empty.
    CPrxStack* stack = self->m_owner ? self->m_owner->GetStack(row) : nullptr;
    if (!stack)
    {
        return;
    }
    colour = self->GetForegroundColour();
    char number[16];
    switch (column)
    {
    case 0:
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        // GetCurrentStack is compared as a signed int, so a negative current stack marks no row.
        // The marked row is recorded for the base's MoveMarker.
        if (static_cast<int>(row) == self->m_owner->GetCurrentStack())
        {
            text += ">";
            self->SetMarkedRow(row);
        }
        break;
    case 1:
    {
        text = stack->GetPosition().GetText(false, true, true);
        static const CRgba states[] = {CRgba(87, 253, 233, 255), CRgba(255, 255, 0, 255),
                                       CRgba(0, 255, 0, 255), CRgba(255, 0, 0, 255)};
        // States 0 to 3 index the colour table; any other state keeps the foreground colour.
        if (stack->GetState() < 4)
        {
            colour = states[stack->GetState()];
        }
        break;
    }
    case 2:
        text = stack->GetLabel();
        break;
    case 3:
        text = GetCueConditionName(stack->GetCondition());
        // The colouring matches the cue preview: condition 0 is yellow, and 1 or 2 is green.
        if (stack->GetCondition() == 0)
        {
            colour = CRgba(255, 255, 0, 255);
        }
        else if (stack->GetCondition() == 1 || stack->GetCondition() == 2)
        {
            colour = CRgba(0, 255, 0, 255);
        }
        break;
    case 4:
        text = stack->GetDelay().GetText(false, true, true);
        break;
    default:
        break;
    }
}

void CPreviewStacklist::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CPreviewStacklist* self = static_cast<CPreviewStacklist*>(context);
    // Jump only ever receives the index of an existing stack.
    if (self->m_owner && row >= 0 && self->m_owner->GetStack(static_cast<uint32_t>(row)))
    {
        self->m_owner->Jump(static_cast<uint32_t>(row));
    }
}

uint32_t CPreviewStacklist::CountItems() const
{
    return m_owner->GetCountStack();
}

CPrxStack* CPreviewStacklist::GetItemAt(uint32_t index) const
{
    return m_owner->GetStack(index);
}

int CPreviewStacklist::IndexOfItem(const CPrxStack* item) const
{
    return m_owner->IndexOfStack(item);
}

int CPreviewStacklist::GetCurrentRow() const
{
    // Returned as it is: a negative value makes MoveMarker treat the marker as absent.
    return m_owner->GetCurrentStack();
}

void CPreviewStacklist::ObserveItems()
{
    // Refills m_items with the owner's stacks, so their notifications reach OnItemChanged through
    // the base Update.
    ObserveStacks(this, &m_items, m_owner);
}
