/*
 * Builds a counter flanked by two auto-repeating arrow buttons and routes their presses to the
 * virtual OnButton, so subclasses can add buttons and change what a press does. Each press steps
 * the counter, lets UpdateButtons decide the enabled buttons, then calls the change callback; the
 * two arrows also report a direction to the step callback. The range setters and SetValue refresh
 * the buttons but never call back.
 */
#include "ui/widgets/UpDownSingle.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/GroupCounter.h"
#include "ui/widgets/ViewButton.h"

CUpDownSingle::CUpDownSingle(CArea* parent, int32_t arrows) : CArea(parent), m_arrows(arrows)
{
    SetName("CUpDownSingle");
    m_counter = new CGroupCounter(this, true);
    m_counter->SetMinimum(1);
    m_counter->SetMaximum(512);
    AddChild(m_counter);
    m_increment = CreateButton(arrows == 1 ? "right" : "up");
    m_decrement = CreateButton(arrows == 1 ? "left" : "down");
    // This does nothing until SetIncrementEnabled or SetDecrementEnabled has turned automatic mode
    // off.
    CUpDownSingle::UpdateButtons();
    if (arrows == 1)
    {
        SetWidth(120);
        SetHeight(40);
    }
    else
    {
        SetWidth(40);
        SetHeight(120);
    }
}

CViewButton* CUpDownSingle::CreateButton(const char* glyph)
{
    CViewButton* button = new CViewButton(this, 0);
    button->SetTintIcon(true);
    button->SetIcon(GetGlyphManager().GetGlyph("display", glyph, 32));
    button->SetIconVisible(true);
    button->SetTextVisible(false);
    button->SetAutoRepeat(true);
    // The click callback gets this object as its context, which OnButtonClick casts back before
    // calling the virtual OnButton, so a subclass's override handles the press.
    button->SetClickCallback(this, &CUpDownSingle::OnButtonClick);
    AddChild(button);
    return button;
}

void CUpDownSingle::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CUpDownSingle*>(context)->OnButton(button);
}

void CUpDownSingle::CallChange()
{
    if (m_changeFunction)
    {
        m_changeFunction(m_context, this);
    }
}

void CUpDownSingle::Step(int32_t steps)
{
    if (!IsEnabled())
    {
        return;
    }
    const int32_t single = steps > 0 ? 1 : -1;
    // The value is widened before negating, so -2147483648 gives a count of 2147483648 instead of
    // overflowing; steps of 0 run no iteration yet still invalidate and call back.
    const int64_t count = steps > 0 ? steps : -static_cast<int64_t>(steps);
    for (int64_t i = 0; i < count; ++i)
    {
        m_counter->Step(single);
    }
    Invalidate();
    CallChange();
}

void CUpDownSingle::OnButton(CAreaButton* button)
{
    if (button == m_increment)
    {
        m_counter->Step(1);
        // Direction 0 is the increment and 1 the decrement; any other button leaves the counter
        // alone but still refreshes and calls the change callback.
        if (m_stepFunction)
        {
            m_stepFunction(m_context, this, 0);
        }
    }
    else if (button == m_decrement)
    {
        m_counter->Step(-1);
        if (m_stepFunction)
        {
            m_stepFunction(m_context, this, 1);
        }
    }
    UpdateButtons();
    CallChange();
}

void CUpDownSingle::UpdateButtons()
{
    // In automatic mode the buttons keep their enabled state; the stored flags apply only after an
    // explicit enable setter.
    if (m_increment && m_decrement && !m_automatic)
    {
        m_increment->SetEnabled(m_incrementEnabled);
        m_decrement->SetEnabled(m_decrementEnabled);
    }
}

uint32_t CUpDownSingle::GetValue() const
{
    return m_counter->GetValue();
}

void CUpDownSingle::SetValue(uint32_t value)
{
    m_counter->SetValue(value);
    UpdateButtons();
}

uint32_t CUpDownSingle::GetMinimum() const
{
    return m_counter->GetMinimum();
}

uint32_t CUpDownSingle::GetMaximum() const
{
    return m_counter->GetMaximum();
}

void CUpDownSingle::SetMinimum(uint32_t minimum)
{
    m_counter->SetMinimum(minimum);
    UpdateButtons();
}

void CUpDownSingle::SetMaximum(uint32_t maximum)
{
    m_counter->SetMaximum(maximum);
    UpdateButtons();
}

void CUpDownSingle::SetIncrementEnabled(bool enabled)
{
    m_incrementEnabled = enabled;
    m_automatic = false;
    UpdateButtons();
}

void CUpDownSingle::SetDecrementEnabled(bool enabled)
{
    m_decrementEnabled = enabled;
    m_automatic = false;
    UpdateButtons();
}

void CUpDownSingle::SetCallback(void* context, ChangeCallback function)
{
    // Both callbacks share this one context, so the later of the two setters decides what either
    // receives.
    m_context = context;
    m_changeFunction = function;
}

void CUpDownSingle::SetStepCallback(void* context, StepCallback function)
{
    m_context = context;
    m_stepFunction = function;
}

void CUpDownSingle::ClickUp()
{
    m_increment->Press();
    m_increment->Release();
}

void CUpDownSingle::ClickDown()
{
    m_decrement->Press();
    m_decrement->Release();
}

void CUpDownSingle::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The decrement sits left and the increment right, each 40 wide; at the built width 120 the
    // counter gets the middle 40.
    if (m_arrows == 1)
    {
        CRect left;
        left.Set(0, 0, 40, height);
        m_decrement->SetRect(left);
        CRect right;
        right.Set(width - 40, 0, 40, height);
        m_increment->SetRect(right);
        // The counter between the two arrows.
        CRect middle;
        middle.Set(40, 0, width - 80, height);
        m_counter->SetRect(middle);
        return;
    }
    CRect top;
    top.Set(0, 0, width, 40);
    m_increment->SetRect(top);
    CRect bottom;
    bottom.Set(0, height - 40, width, 40);
    m_decrement->SetRect(bottom);
    // The counter fills the gap between the buttons: at height 120 that is y 40 with height 80 -
    // 40 = 40.
    m_counter->SetY(m_increment->GetBottom());
    m_counter->SetHeight(m_decrement->GetY() - m_increment->GetBottom());
    m_counter->SetWidth(width);
}
