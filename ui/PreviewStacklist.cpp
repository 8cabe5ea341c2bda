/*
 * Shows the stacks of one stack list in a five-column grid: number with ">" on the current stack,
 * position coloured by state, label, condition coloured by kind, and delay. The grid asks static
 * callbacks for counts, items and cells, passing the preview as context, and a double click jumps
 * the list to that row. SetStackList observes the list. Update then keeps m_stacks observing each
 * stack, recounts on list notices and redraws one row on stack notices. Hiding forgets the list
 * and all observation, so the owner hands it in again on each show.
 */
#include "ui/PreviewStacklist.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"
#include "ui/widgets/WidgetText.h"

#include <cstdio>

namespace
{
const int kCodeChase = 109;
const int kCodeCurrentStack = 92;
const int kCodeTempoDivider = 116;
} // namespace

// The root is not used; m_stacks is sized to the observed-set maximum.
CPreviewStacklist::CPreviewStacklist(CArea* parent, CProxyTavrik*)
    : CArea(parent, 400, 300), m_stacks(CObservedSet<CPrxStack>::kMaxObserved)
{
    SetName("CPreviewStacklist");
    m_grid = new CGridSmart<CPrxStack>(this, true);
    m_grid->SetColumnTitleCallback(this, &CPreviewStacklist::GetColumnTitle);
    m_grid->SetCellCallback(this, &CPreviewStacklist::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CPreviewStacklist::OnCellDoubleClick);
    m_grid->SetCountCallback(this, &CPreviewStacklist::GetRowCount);
    m_grid->SetItemCallback(this, &CPreviewStacklist::GetRowItem);
    m_grid->SetColumnCount(5);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
}

CPreviewStacklist::~CPreviewStacklist()
{
    // Passing this stops the preview observing each stack before the set goes.
    m_stacks.Clear(this);
}

void CPreviewStacklist::SetStackList(CPrxStackList* list)
{
    // Handing in the list already shown does nothing, so it is never observed twice.
    if (list == m_list)
    {
        return;
    }
    if (m_list)
    {
        Unobserve(m_list);
    }
    m_list = list;
    if (m_list)
    {
        Observe(m_list);
    }
    // Loads stacks and rows for the new list; Update ignores a null subject, so the branch below
    // empties the grid itself.
    Update(m_list, NOTIFY_UNKNOWN);
    if (!m_list)
    {
        m_stacks.Clear(this);
        SetRowCount();
        m_grid->Invalidate();
    }
}

void CPreviewStacklist::Layout()
{
    m_grid->SetRect(GetLocalRect());
    m_grid->SetColumnWidth(0, 40);
    m_grid->SetColumnWidth(1, 60);
    m_grid->SetColumnWidth(3, 70);
    m_grid->SetColumnWidth(4, 60);
    // Columns 0, 1, 3 and 4 are fixed first at 40, 60, 70 and 60, so the label column then gets
    // the width GetFreeColumnWidth reports as left.
    m_grid->SetColumnWidth(2, m_grid->GetFreeColumnWidth(2, 2));
}

void CPreviewStacklist::SetRowCount()
{
    m_grid->SetRowCount(m_list ? m_list->GetCountStack() : 0);
}

int32_t CPreviewStacklist::GetRowCount(void* context, CGridSmart<CPrxStack>*)
{
    CPreviewStacklist* self = static_cast<CPreviewStacklist*>(context);
    return self->m_list ? static_cast<int32_t>(self->m_list->GetCountStack()) : 0;
}

CPrxStack* CPreviewStacklist::GetRowItem(void* context, CGridSmart<CPrxStack>*, int32_t row)
{
    CPreviewStacklist* self = static_cast<CPreviewStacklist*>(context);
    // A negative row gives null before the unsigned cast.
    return self->m_list && row >= 0 ? self->m_list->GetStack(static_cast<uint32_t>(row)) : nullptr;
}

void CPreviewStacklist::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"stack", "position", "label", "condition", "delay"};
    // Guards the five-entry title table; further columns get no title.
    if (column < 5)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CPreviewStacklist::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                CRgba& colour, bool&, std::vector<CKelmarImage>&)
{
    CPreviewStacklist* self = static_cast<CPreviewStacklist*>(context);
    CPrxStack* stack = self->m_list ? self->m_list->GetStack(row) : nullptr;
    // Rows past the stack count stay blank.
    if (!stack)
    {
        return;
    }
    colour = self->GetForegroundColour();
    char number[16];
    switch (column)
    {
    case 0:
        // Rows are shown 1-based: row 0 reads "1".
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        // If row 2 is the current stack, the cell reads "3>".
        if (static_cast<int>(row) == self->m_list->GetCurrentStack())
        {
            text += ">";
        }
        break;
    case 1:
    {
        text = stack->GetPosition().GetText(false, true, true);
        static const CRgba states[] = {CRgba(87, 253, 233, 255), CRgba(255, 255, 0, 255),
                                       CRgba(0, 255, 0, 255), CRgba(255, 0, 0, 255)};
        // Only states 0 to 3 index the four-colour table; any other state keeps the foreground
        // colour.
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
        // Condition 0 gets one colour, 1 and 2 share another, and any other condition keeps the
        // foreground.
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
    // Jumps only to a row that holds a stack; the column does not matter.
    if (self->m_list && row >= 0 && self->m_list->GetStack(static_cast<uint32_t>(row)))
    {
        self->m_list->Jump(static_cast<uint32_t>(row));
    }
}

void CPreviewStacklist::Update(CSubject* subject, int code)
{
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
            // Re-syncs the observed stacks with the list before recounting, so later stack notices
            // are matched below.
            ObserveStacks(this, &m_stacks, m_list);
            SetRowCount();
            m_grid->Invalidate();
            break;
        case NOTIFY_RELEASE:
            // The list went while shown (an undo of its creation).
            Forget();
            break;
        case kCodeChase:
            // A chase change can change the stack count, so rows are recounted and all redrawn.
            SetRowCount();
            m_grid->Invalidate();
            break;
        case kCodeCurrentStack:
            // Only the ">" marker moves, so a redraw is enough.
            m_grid->Invalidate();
            break;
        case NOTIFY_STATE:
        case NOTIFY_LOOP:
        case NOTIFY_SPEED:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case NOTIFY_TARGET:
        case NOTIFY_DELAY:
        case kCodeTempoDivider:
            // These notices recount rows without redrawing.
            SetRowCount();
            break;
        default:
            break;
        }
        return;
    }
    // Other subjects are looked for among the observed stacks; one not found is ignored.
    for (size_t i = 0; i < m_stacks.GetCount(); ++i)
    {
        CPrxStack* stack = m_stacks.Get(i);
        if (static_cast<CSubject*>(stack) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_UNKNOWN:
            // An unknown change from a stack recounts rows but redraws nothing.
            SetRowCount();
            break;
        case NOTIFY_RELEASE:
            // A released stack stops being observed; rows are not recounted here.
            m_stacks.Remove(stack, this);
            break;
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
        {
            // These codes touch one stack's cells, so only its row is redrawn, found by its
            // current index; a stack no longer in the list redraws nothing.
            const int index = m_list ? m_list->IndexOfStack(stack) : -1;
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
            break;
        }
        default:
            break;
        }
        return;
    }
}

void CPreviewStacklist::Forget()
{
    if (m_list)
    {
        Unobserve(m_list);
    }
    m_list = nullptr;
    // Leaves no list, no observed stacks and zero rows.
    m_stacks.Clear(this);
    SetRowCount();
    m_grid->Invalidate();
}

void CPreviewStacklist::OnVisibilityChanged()
{
    // Only hiding acts; showing waits for the owner to call SetStackList.
    if (!IsVisible())
    {
        Forget();
    }
}
