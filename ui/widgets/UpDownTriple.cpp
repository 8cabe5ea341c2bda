/*
 * Adds hundred and ten step buttons each way to the single up/down control and shows the counter
 * with three digits, keeping the base range of 1 to 512. OnButton steps by the pressed button's
 * amount, then calls the change callback but never the step callback. UpdateButtons is empty, so
 * this class never disables a button.
 */
#include "ui/widgets/UpDownTriple.h"

#include "ui/widgets/GroupCounter.h"
#include "ui/widgets/ViewButton.h"

#include <vector>

CUpDownTriple::CUpDownTriple(CArea* parent) : CUpDownSingle(parent, 0)
{
    SetName("CUpDownTriple");
    m_counter->SetDigits(3);
    m_plusHundred = CreateButton("up");
    m_plusTen = CreateButton("up");
    m_minusHundred = CreateButton("down");
    m_minusTen = CreateButton("down");
    SetWidth(146);
    SetHeight(150);
}

void CUpDownTriple::OnButton(CAreaButton* button)
{
    if (button == m_plusHundred)
    {
        m_counter->Step(100);
    }
    else if (button == m_plusTen)
    {
        m_counter->Step(10);
    }
    else if (button == m_increment)
    {
        m_counter->Step(1);
    }
    else if (button == m_minusHundred)
    {
        m_counter->Step(-100);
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

void CUpDownTriple::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CRect top;
    top.Set(0, 0, width, 50);
    ArrangeEvenly(std::vector<CArea*>{m_plusHundred, m_plusTen, m_increment}, top, 0, true);
    CRect bottom;
    bottom.Set(0, height - 50, width, 50);
    ArrangeEvenly(std::vector<CArea*>{m_minusHundred, m_minusTen, m_decrement}, bottom, 0, true);
    // Rows of 50 leave the counter 150 - 100 = 50 tall at the built size.
    m_counter->SetY(50);
    m_counter->SetHeight(height - 100);
    m_counter->SetWidth(width);
}
