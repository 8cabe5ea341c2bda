/*
 * Adds plus-ten and minus-ten buttons to the single up/down control and caps its counter at 99.
 * Presses reach OnButton through the base class's click trampoline. OnButton steps the counter,
 * refreshes the buttons and calls the change callback, but never the step callback. UpdateButtons
 * enables each button only while its step stays inside the range.
 */
#include "ui/widgets/UpDownDual.h"

#include "ui/widgets/GroupCounter.h"
#include "ui/widgets/ViewButton.h"

#include <vector>

CUpDownDual::CUpDownDual(CArea* parent) : CUpDownSingle(parent, 0)
{
    SetName("CUpDownDual");
    // This sets the counter directly, so no UpdateButtons runs here; the explicit call below does
    // it once all four buttons exist.
    m_counter->SetMaximum(99);
    m_plusTen = CreateButton("up");
    m_minusTen = CreateButton("down");
    CUpDownDual::UpdateButtons();
    SetWidth(156);
    SetHeight(160);
}

void CUpDownDual::SetCaption(const std::string& text, bool translate)
{
    m_counter->SetCaption(text, translate);
}

void CUpDownDual::OnButton(CAreaButton* button)
{
    if (button == m_plusTen)
    {
        m_counter->Step(10);
    }
    else if (button == m_increment)
    {
        m_counter->Step(1);
    }
    else if (button == m_minusTen)
    {
        m_counter->Step(-10);
    }
    else if (button == m_decrement)
    {
        m_counter->Step(-1);
    }
    UpdateButtons();
    CallChange();
}

void CUpDownDual::UpdateButtons()
{
    if (!m_plusTen || !m_increment)
    {
        return;
    }
    // Compared without sign, as the range is: with a maximum below 9 the
    // plus-ten bound is huge and the button stays enabled.
    const uint32_t value = m_counter->GetValue();
    const uint32_t minimum = m_counter->GetMinimum();
    const uint32_t maximum = m_counter->GetMaximum();
    // With maximum 99, value 89 keeps plus-ten enabled (89 < 90) while 90 disables it; with
    // minimum 1, minus-ten needs at least 11.
    m_plusTen->SetEnabled(value < maximum - 9u);
    m_increment->SetEnabled(value < maximum);
    m_decrement->SetEnabled(value > minimum);
    m_minusTen->SetEnabled(value > minimum + 9u);
}

void CUpDownDual::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CRect top;
    top.Set(0, 0, width, 40);
    ArrangeEvenly(std::vector<CArea*>{m_plusTen, m_increment}, top, 0, true);
    CRect bottom;
    bottom.Set(0, height - 40, width, 40);
    ArrangeEvenly(std::vector<CArea*>{m_minusTen, m_decrement}, bottom, 0, true);
    m_counter->SetY(40);
    m_counter->SetHeight(height - 80);
    m_counter->SetWidth(width);
}
