/*
 * Fills the cue-list preview's six columns from the owner's cues as the grid asks for each cell.
 * It draws the running cue's number with a marker, shows the delay and fade times with progress
 * levels, and turns a double click into a jump of the list. The base class keeps the owner and its
 * observed cues. The row and item overrides here are called only while an owner is set, and the
 * cell callback checks for an owner itself.
 */
#include "ui/views/PreviewCuelist.h"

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
// A share of a time; an immediate step (zero time) shows no bar.
float Progress(double done, double total)
{
    // A zero or negative total gives -1, which draws no bar. Otherwise the ratio is clamped to
    // 0..1: done 1.5 of 3 gives 0.5, and a negative done (before the step starts) gives 0.
    if (total <= 0.0)
    {
        return -1.0f;
    }
    return static_cast<float>(std::min(1.0, std::max(0.0, done / total)));
}
} // namespace

CPreviewCuelist::CPreviewCuelist(CArea* parent, CProxyTavrik*)
    : CPreviewList<CPrxCueList, CPrxCue>(parent, false)
{
    SetName("CPreviewCuelist");
    m_grid->SetColumnTitleCallback(this, &CPreviewCuelist::GetColumnTitle);
    m_grid->SetCellCallbackEx(this, &CPreviewCuelist::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CPreviewCuelist::OnCellDoubleClick);
    SetRowCallbacks();
    m_grid->SetColumnCount(6);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
}

void CPreviewCuelist::SetCueList(CPrxCueList* list)
{
    SetOwner(list);
}

void CPreviewCuelist::Layout()
{
    m_grid->SetRect(GetLocalRect());
    // Over 450 pixels every fixed column widens. The label column (1) is sized last and takes
    // whatever width the others leave.
    const bool wide = m_grid->GetWidth() > 450;
    const int32_t widths[] = {wide ? 35 : 30, 0, wide ? 80 : 65, wide ? 80 : 60, wide ? 80 : 55,
                              wide ? 80 : 60};
    for (uint32_t column : {0u, 2u, 3u, 4u, 5u})
    {
        m_grid->SetColumnWidth(column, widths[column]);
    }
    m_grid->SetColumnWidth(1, m_grid->GetFreeColumnWidth(1, 1));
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
    // The grid may ask while no owner is set, or for a row past the last cue; such cells stay
    // empty.
    CPrxCue* cue = self->m_owner ? self->m_owner->GetCue(row) : nullptr;
    if (!cue)
    {
        return;
    }
    colour = self->GetForegroundColour();
    const bool chase = self->m_owner->GetChase();
    const double position = cue->GetPosition().GetSeconds();
    const double delay = cue->GetDelay().GetSeconds();
    char number[16];
    switch (column)
    {
    case 0:
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        // The marked row is recorded so the base can repaint just that row when the current cue
        // moves on.
        if (row == self->m_owner->GetCurrentCue())
        {
            text += ">";
            self->SetMarkedRow(row);
        }
        break;
    case 1:
        text = cue->GetLabel();
        break;
    case 2:
        // In a chase the condition and time columns read Chase instead of the cue's own values.
        if (chase)
        {
            text = WidgetText("Chase", true, false);
            break;
        }
        text = GetCueConditionName(cue->GetCondition());
        // Condition 0 is yellow, and 1 and 2 are green; any other condition keeps the foreground
        // colour.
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
        level = Progress(position, delay);
        text = chase ? WidgetText("Chase", true, false) : cue->GetDelay().GetText(false, true, true);
        break;
    case 4:
        // Fades are measured from the end of the delay: with a delay of 2 s, a fade in of 4 s and
        // position 4 s, the level is (4 - 2) / 4 = 0.5.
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
    // A row beyond the cues is ignored, so Jump only ever receives the index of an existing cue.
    if (self->m_owner && row >= 0 && self->m_owner->GetCue(static_cast<uint32_t>(row)))
    {
        self->m_owner->Jump(static_cast<uint32_t>(row));
    }
}

uint32_t CPreviewCuelist::CountItems() const
{
    return m_owner->GetCountCue();
}

CPrxCue* CPreviewCuelist::GetItemAt(uint32_t index) const
{
    return m_owner->GetCue(index);
}

int CPreviewCuelist::IndexOfItem(const CPrxCue* item) const
{
    return m_owner->IndexOfCue(item);
}

int CPreviewCuelist::GetCurrentRow() const
{
    return static_cast<int>(m_owner->GetCurrentCue());
}

void CPreviewCuelist::ObserveItems()
{
    // Refills m_items with the owner's cues, so that the base Update can match their notifications
    // and pass them to OnItemChanged.
    ObserveCues(this, &m_items, m_owner);
}
