/*
 * Wraps one CViewFader between a step-up and a step-down button, with a label in label mode 1.
 * Value and range setters go to the fader and are followed by RefreshButtons, which enables each
 * step button only while the assembly is enabled and the fader has room to move that way. Fader
 * changes reach the owner through OnFader and m_function; step clicks go through OnStep to the
 * fader's own step methods. Layout stacks the buttons above and below the fader, or left and right
 * of it when the orientation is 1.
 */
#include "ui/programmer/ViewFaderAssembly.h"

#include "ui/programmer/ViewFader.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

namespace
{
CViewButton* MakeStepButton(CArea* parent, const char* glyph)
{
    CViewButton* button = new CViewButton(parent, 0);
    // Orientation 1 gets right and left arrow glyphs, any other orientation up and down.
    button->SetIcon(GetGlyphManager().GetGlyph("display", glyph, 32));
    button->SetIconVisible(true);
    button->SetTextVisible(false);
    return button;
}
} // namespace

CViewFaderAssembly::CViewFaderAssembly(CArea* parent, int32_t orientation)
    : CArea(parent), m_orientation(orientation)
{
    SetName("CViewFaderAssembly");
    m_fader = new CViewFader(this, orientation);
    // A right press on the fader therefore returns it to 0 unless SetDefaultValue changes this.
    m_fader->SetDefaultValue(0.0f);
    m_fader->SetCallback(this, &CViewFaderAssembly::OnFader);
    AddChild(m_fader);
    m_stepUp = MakeStepButton(this, orientation == 1 ? "right" : "up");
    m_stepUp->SetClickCallback(this, &CViewFaderAssembly::OnStep);
    AddChild(m_stepUp);
    m_stepDown = MakeStepButton(this, orientation == 1 ? "left" : "down");
    m_stepDown->SetClickCallback(this, &CViewFaderAssembly::OnStep);
    AddChild(m_stepDown);
    // Safe to call only now: RefreshButtons returns early while the fader or either button is
    // still null.
    RefreshButtons();
}

CViewFaderAssembly::~CViewFaderAssembly() = default;

void CViewFaderAssembly::SetValue(float value)
{
    m_fader->SetValue(value);
    RefreshButtons();
}

float CViewFaderAssembly::GetValue() const
{
    return m_fader ? m_fader->GetValue() : 0.0f;
}

void CViewFaderAssembly::SetMinimum(float minimum)
{
    m_fader->SetMinimum(minimum);
    RefreshButtons();
}

void CViewFaderAssembly::SetMaximum(float maximum)
{
    m_fader->SetMaximum(maximum);
    RefreshButtons();
}

void CViewFaderAssembly::SetDefaultValue(float value)
{
    m_fader->SetDefaultValue(value);
}

void CViewFaderAssembly::SetValueDisplay(int32_t mode)
{
    m_fader->SetValueDisplay(mode);
}

void CViewFaderAssembly::SetText(const std::string& text)
{
    m_fader->SetText(text);
    // The label exists only in label mode 1.
    if (m_label)
    {
        m_label->SetText(text);
    }
}

std::string CViewFaderAssembly::GetText() const
{
    return m_fader ? m_fader->GetText() : std::string();
}

void CViewFaderAssembly::SetColour(const CRgba& colour)
{
    // Kept as the assembly's own colour only: neither repainted nor passed
    // to the children, whose backgrounds the meter draws on. The meter
    // shows it.
    m_backgroundColour = colour;
    m_fader->SetColour(colour);
}

void CViewFaderAssembly::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CViewFaderAssembly::SetLabelMode(int32_t mode)
{
    if (mode == m_labelMode)
    {
        return;
    }
    m_labelMode = mode;
    // Mode 0 drops the label, mode 1 creates it once and sets the fader's value display to 1; any
    // other mode is only stored, but every change relayouts.
    if (mode == 0)
    {
        if (m_label)
        {
            RemoveChild(m_label);
            m_label = nullptr;
        }
    }
    else if (mode == 1)
    {
        m_fader->SetValueDisplay(1);
        if (!m_label)
        {
            m_label = new CLabel(this, 0);
            m_label->SetAlignment(2);
            m_label->SetOrientation(0);
            m_label->SetText(m_fader->GetText());
            AddChild(m_label);
        }
    }
    Relayout();
}

void CViewFaderAssembly::SetEnabled(bool enabled)
{
    CArea::SetEnabled(enabled);
    RefreshButtons();
}

void CViewFaderAssembly::RefreshButtons()
{
    if (!m_fader || !m_stepUp || !m_stepDown)
    {
        return;
    }
    // Example: maximum 1, value 1 disables step up while step down stays enabled if the minimum is
    // below 1.
    m_stepUp->SetEnabled(IsEnabled() && m_fader->GetMaximum() > m_fader->GetValue());
    m_stepDown->SetEnabled(IsEnabled() && m_fader->GetMinimum() < m_fader->GetValue());
}

void CViewFaderAssembly::OnStep(void* context, CAreaButton* button)
{
    CViewFaderAssembly* assembly = static_cast<CViewFaderAssembly*>(context);
    if (button == assembly->m_stepUp)
    {
        // The fader's step calls its CallBack, and that callback was registered as OnFader, which
        // passes the change on to the owner.
        assembly->m_fader->StepUp();
    }
    else if (button == assembly->m_stepDown)
    {
        assembly->m_fader->StepDown();
    }
    assembly->RefreshButtons();
}

void CViewFaderAssembly::OnFader(void* context, CAreaFader* fader)
{
    CViewFaderAssembly* assembly = static_cast<CViewFaderAssembly*>(context);
    // The owner is told first, then the buttons follow the new value.
    if (assembly->m_function)
    {
        assembly->m_function(assembly->m_context, assembly);
    }
    assembly->RefreshButtons();
}

void CViewFaderAssembly::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CRect rect;
    if (m_orientation == 1)
    {
        // Horizontal: step down on the left, step up on the right, the fader between them; the
        // label gets no space.
        rect.Set(0, 0, kButtonSize, height);
        m_stepDown->SetRect(rect);
        rect.Set(width - kButtonSize, 0, kButtonSize, height);
        m_stepUp->SetRect(rect);
        rect.Set(kButtonSize, 0, width - 2 * kButtonSize, height);
        m_fader->SetRect(rect);
        return;
    }
    int32_t x = 0;
    if (m_labelMode == 1)
    {
        // Label mode 1 gives the label 30 percent of the width: width 200 leaves a 60-pixel label
        // and a 140-pixel column.
        x = static_cast<int32_t>(0.3 * width);
        if (m_label)
        {
            rect.Set(0, 0, x, height);
            m_label->SetRect(rect);
        }
    }
    const int32_t column = width - x;
    rect.Set(x, 0, column, kButtonSize);
    m_stepUp->SetRect(rect);
    rect.Set(x, height - kButtonSize, column, kButtonSize);
    m_stepDown->SetRect(rect);
    rect.Set(x, kButtonSize, column, height - 2 * kButtonSize);
    m_fader->SetRect(rect);
}
