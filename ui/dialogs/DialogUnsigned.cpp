/*
 * Passes the caption, range and value to the base's up/down counter, and keeps the optional DIP
 * switch showing the counter's value. Every setter ends in SyncDipswitch, and so does every change
 * the counter reports; a change of the levers goes back through SetValue.
 */
#include "ui/dialogs/DialogUnsigned.h"

#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/UpDownTriple.h"

CDialogUnsigned::CDialogUnsigned(CArea* parent, bool dipswitch) : CDialogNumber(parent, dipswitch)
{
    SetName("CDialogUnsigned");
    // Run once here so the levers start at the counter's value.
    SyncDipswitch();
    Relayout();
}

CDialogUnsigned::~CDialogUnsigned() = default;

void CDialogUnsigned::SetCaption(const std::string& text)
{
    m_caption->SetCaption(text, true, true);
}

void CDialogUnsigned::SetMinimum(uint32_t minimum)
{
    m_control->SetMinimum(minimum);
    SyncDipswitch();
}

void CDialogUnsigned::SetMaximum(uint32_t maximum)
{
    m_control->SetMaximum(maximum);
    SyncDipswitch();
}

void CDialogUnsigned::SetValue(uint32_t value)
{
    m_control->SetValue(value);
    SyncDipswitch();
}

uint32_t CDialogUnsigned::GetValue() const
{
    return m_control->GetValue();
}

void CDialogUnsigned::SyncDipswitch()
{
    if (m_dipswitch)
    {
        m_dipswitch->SetValue(m_control->GetValue());
    }
}

void CDialogUnsigned::OnControl(CArea* widget)
{
    if (widget == m_control)
    {
        SyncDipswitch();
    }
    else if (widget == m_dipswitch && m_dipswitch)
    {
        // SetValue syncs the levers back from the counter, so they show what the counter holds.
        SetValue(m_dipswitch->GetValue());
    }
}

void CDialogUnsigned::OnStep(int direction)
{
    // A zero direction steps down.
    if (direction > 0)
    {
        m_control->ClickUp();
    }
    else
    {
        m_control->ClickDown();
    }
}

void CDialogUnsigned::OnTyped(uint32_t value)
{
    SetValue(value);
}
