/*
 * Shows the cues of one cue list in a six-column grid: number, label, condition, delay, fade in
 * and fade out, with progress bars for the three times. The preview observes the list and, through
 * m_cues, each of its cues. List notices change the row count or repaint the whole grid, while cue
 * notices repaint the one row found by the cue's index. SetCueList moves observation to a new
 * list, and Forget drops it when the list is released or the preview is hidden. The grid pulls its
 * rows through the count, item and cell callbacks.
 */
#include "ui/PreviewCuelist.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Numeric codes matched in Update beside the named NOTIFY_ codes.
const int kCodeChase = 109;
const int kCodeCurrentCue = 92;
const int kCodeTempoDivider = 116;

// A share of a time; an immediate step (zero time) shows no bar.
float Progress(double done, double total)
{
    // Returns -1 for a zero or negative total, otherwise done/total clamped to 0..1. Done 1.5 of 3
    // gives 0.5, a negative done (still in the delay) gives 0, and done 5 of 3 gives 1.
    if (total <= 0.0)
    {
        return -1.0f;
    }
    return static_cast<float>(std::min(1.0, std::max(0.0, done / total)));
}
} // namespace

CPreviewCuelist::CPreviewCuelist(CArea* parent, CProxyTavrik*)
    : CArea(parent, 400, 300), m_cues(CObservedSet<CPrxCue>::kMaxObserved)
{
    SetName("CPreviewCuelist");
    m_grid = new CGridSmart<CPrxCue>(this, false);
    m_grid->SetColumnTitleCallback(this, &CPreviewCuelist::GetColumnTitle);
    m_grid->SetCellCallbackEx(this, &CPreviewCuelist::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CPreviewCuelist::OnCellDoubleClick);
    // The count and item callbacks let the smart grid fetch the row count and each row's cue from
    // m_list as it draws.
    m_grid->SetCountCallback(this, &CPreviewCuelist::GetRowCount);
    m_grid->SetItemCallback(this, &CPreviewCuelist::GetRowItem);
    m_grid->SetColumnCount(6);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
}

CPreviewCuelist::~CPreviewCuelist()
{
    // Ends observation of every cue still held.
    m_cues.Clear(this);
}

void CPreviewCuelist::SetCueList(CPrxCueList* list)
{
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
    // Goes through Update's NOTIFY_UNKNOWN path to observe the new list's cues and set the row
    // count. For a null list Update returns at once, so the clearing below does that work.
    Update(m_list, NOTIFY_UNKNOWN);
    if (!m_list)
    {
        m_cues.Clear(this);
        SetRowCount();
        m_grid->Invalidate();
    }
}

void CPreviewCuelist::Layout()
{
    m_grid->SetRect(GetLocalRect());
    // Fixed widths for every column but 1, narrower at 450 pixels or less; a wide grid spends 35 +
    // 4 × 80 = 355 pixels on them.
    const bool wide = m_grid->GetWidth() > 450;
    const int32_t widths[] = {wide ? 35 : 30, 0, wide ? 80 : 65, wide ? 80 : 60, wide ? 80 : 55,
                              wide ? 80 : 60};
    for (uint32_t column : {0u, 2u, 3u, 4u, 5u})
    {
        m_grid->SetColumnWidth(column, widths[column]);
    }
    // Column 1, the label, takes the width left after the fixed columns.
    m_grid->SetColumnWidth(1, m_grid->GetFreeColumnWidth(1, 1));
}

void CPreviewCuelist::SetRowCount()
{
    m_grid->SetRowCount(m_list ? m_list->GetCountCue() : 0);
}

int32_t CPreviewCuelist::GetRowCount(void* context, CGridSmart<CPrxCue>*)
{
    CPreviewCuelist* self = static_cast<CPreviewCuelist*>(context);
    return self->m_list ? static_cast<int32_t>(self->m_list->GetCountCue()) : 0;
}

CPrxCue* CPreviewCuelist::GetRowItem(void* context, CGridSmart<CPrxCue>*, int32_t row)
{
    CPreviewCuelist* self = static_cast<CPreviewCuelist*>(context);
    // A negative row or a missing list gives no cue.
    return self->m_list && row >= 0 ? self->m_list->GetCue(static_cast<uint32_t>(row)) : nullptr;
}

void CPreviewCuelist::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"cue", "label", "condition", "delay", "fade in", "fade out"};
    if (column < 6)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CPreviewCuelist::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                              CRgba& colour, bool&, std::vector<CKelmarImage>&, float& level)
{
    CPreviewCuelist* self = static_cast<CPreviewCuelist*>(context);
    CPrxCue* cue = self->m_list ? self->m_list->GetCue(row) : nullptr;
    if (!cue)
    {
        return;
    }
    colour = self->GetForegroundColour();
    const bool chase = self->m_list->GetChase();
    const double position = cue->GetPosition().GetSeconds();
    const double delay = cue->GetDelay().GetSeconds();
    char number[16];
    switch (column)
    {
    case 0:
        // Numbers are 1-based, with ">" after the list's current cue: row 2 shows "3", or "3>"
        // when it is current.
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        if (row == self->m_list->GetCurrentCue())
        {
            text += ">";
        }
        break;
    case 1:
        text = cue->GetLabel();
        break;
    case 2:
        // In a chase the condition and time columns show "Chase" instead of values, though the
        // time columns still set their bars.
        if (chase)
        {
            text = WidgetText("Chase", true, false);
            break;
        }
        text = GetCueConditionName(cue->GetCondition());
        // Condition 0 draws yellow, 1 and 2 draw green, and any other condition uses the
        // foreground colour.
        if (cue->GetCondition() == 0)
        {
            colour = CRgba(255, 255, 0, 255);
        }
        else if (cue->GetCondition() == 1 || cue->GetCondition() == 2)
        {
            colour = CRgba(0, 255, 0, 255);
        }
        break;
    case 3:
        // Delay progress counts from the cue's start, while fade in and fade out count from the
        // end of the delay. With delay 2, fade in 4 and position 3, the delay bar is full and the
        // fade-in bar is (3 - 2) / 4 = 0.25.
        level = Progress(position, delay);
        text = chase ? WidgetText("Chase", true, false) : cue->GetDelay().GetText(false, true, true);
        break;
    case 4:
        level = Progress(position - delay, cue->GetFadeIn().GetSeconds());
        text = chase ? WidgetText("Chase", true, false) : cue->GetFadeIn().GetText(false, true, true);
        break;
    case 5:
        level = Progress(position - delay, cue->GetFadeOut().GetSeconds());
        text = chase ? WidgetText("Chase", true, false) : cue->GetFadeOut().GetText(false, true, true);
        break;
    default:
        break;
    }
}

void CPreviewCuelist::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CPreviewCuelist* self = static_cast<CPreviewCuelist*>(context);
    // Jumps only to a row that holds a cue.
    if (self->m_list && row >= 0 && self->m_list->GetCue(static_cast<uint32_t>(row)))
    {
        self->m_list->Jump(static_cast<uint32_t>(row));
    }
}

void CPreviewCuelist::Update(CSubject* subject, int code)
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
            // A new or rebuilt cue list re-observes its cues, resizes the grid and redraws it.
            ObserveCues(this, &m_cues, m_list);
            SetRowCount();
            m_grid->Invalidate();
            break;
        case NOTIFY_RELEASE:
            // The list went while shown (an undo of its creation).
            Forget();
            break;
        case kCodeChase:
            SetRowCount();
            m_grid->Invalidate();
            break;
        case kCodeCurrentCue:
            // The ">" marker moves, so every row is repainted.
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
            // These codes only refresh the row count; the grid is not repainted here.
            SetRowCount();
            break;
        default:
            break;
        }
        return;
    }
    // Other senders are matched against the observed cues; a subject that is not among them is
    // ignored.
    for (size_t i = 0; i < m_cues.GetCount(); ++i)
    {
        CPrxCue* cue = m_cues.Get(i);
        if (static_cast<CSubject*>(cue) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_UNKNOWN:
            SetRowCount();
            break;
        case NOTIFY_RELEASE:
            // A released cue leaves the observed set, so later notices are not matched to it.
            m_cues.Remove(cue, this);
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
            // Display changes repaint only this cue's row, found by its current index in the list;
            // a cue no longer in the list repaints nothing.
            const int index = m_list ? m_list->IndexOfCue(cue) : -1;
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

void CPreviewCuelist::Forget()
{
    // Leaves the preview empty with no list observed; SetCueList must be called again to show one.
    if (m_list)
    {
        Unobserve(m_list);
    }
    m_list = nullptr;
    m_cues.Clear(this);
    SetRowCount();
    m_grid->Invalidate();
}

void CPreviewCuelist::OnVisibilityChanged()
{
    // When hidden, the preview lets go of the list, and showing it again does not bring the list
    // back.
    if (!IsVisible())
    {
        Forget();
    }
}
