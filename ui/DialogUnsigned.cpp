/*
 * Dialog for entering one unsigned number through an up/down counter, optional DIP levers and the
 * digit keys, within 1 to 512 unless the owner sets another range. The counter holds the value;
 * the value setters and each counter change call SyncDipswitch so the levers show it, and a lever
 * change writes back through SetValue. Ok gives result 1 and Cancel result 2, from clicks or
 * through DialogFrame's key handling.
 */
#include "ui/DialogUnsigned.h"

#include "ui/DialogFrame.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/UpDownTriple.h"
#include "ui/widgets/ViewButton.h"

namespace
{
const int kKeyUp = 273;
const int kKeyDown = 274;
} // namespace

CDialogUnsigned::CDialogUnsigned(CArea* parent, bool dipswitch) : CArea(parent, 600, 250)
{
    SetName("CDialogUnsigned");
    // Without dipswitch, the lever and its label stay null; SyncDipswitch and OnControl test for
    // that, and Layout hands the nulls to DialogFrame::LayoutNumber.
    if (dipswitch)
    {
        m_dipswitch = new CDipswitch(this);
        m_dipswitch->SetCallback(this, &CDialogUnsigned::OnDipChanged);
        AddChild(m_dipswitch);
        m_dipLabel = new CLabel(this, 1);
        m_dipLabel->SetText("Dipswitch", true, true);
        m_dipLabel->SetAlignment(2);
        AddChild(m_dipLabel);
    }
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Set Start Address", true, true);
    AddChild(m_caption);
    m_control = new CUpDownTriple(this);
    m_control->SetCallback(this, &CDialogUnsigned::OnControlChanged);
    m_control->SetMinimum(1);
    m_control->SetMaximum(512);
    AddChild(m_control);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_ok->SetClickCallback(this, &CDialogUnsigned::OnButtonClick);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogUnsigned::OnButtonClick);
    AddChild(m_cancel);
    // Sets the levers from the counter's starting value before the first layout.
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

// Counter changes, from its arrows or clicks, keep the levers in step.
void CDialogUnsigned::OnControlChanged(void* context, CUpDownSingle*)
{
    static_cast<CDialogUnsigned*>(context)->SyncDipswitch();
}

void CDialogUnsigned::OnDipChanged(void* context, CDipswitch* dipswitch)
{
    static_cast<CDialogUnsigned*>(context)->OnControl(dipswitch);
}

void CDialogUnsigned::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogUnsigned*>(context)->OnControl(button);
}

// Shared by the button and lever callbacks, which are told apart by pointer.
void CDialogUnsigned::OnControl(CArea* widget)
{
    if (widget == m_ok)
    {
        SetResult(1);
    }
    else if (widget == m_cancel)
    {
        SetResult(2);
    }
    else if (widget == m_dipswitch && m_dipswitch)
    {
        // The m_dipswitch test keeps a null widget from matching a missing dipswitch.
        SetValue(m_dipswitch->GetValue());
    }
}

void CDialogUnsigned::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (key == kKeyUp)
    {
        m_control->ClickUp();
        consumed = true;
    }
    else if (key == kKeyDown)
    {
        m_control->ClickDown();
        consumed = true;
    }
    else if (key >= '0' && key <= '9')
    {
        // m_digits counts typed digits and wraps at 3: the first digit replaces the value and the
        // next two append. Typing 1, 2, 3 gives 1, 12, 123, and a fourth digit 4 starts over at 4.
        // Arrow keys and the setters leave the count alone.
        const uint32_t digit = static_cast<uint32_t>(key - '0');
        SetValue(m_digits == 0 ? digit : GetValue() * 10u + digit);
        m_digits = (m_digits + 1) % 3;
        consumed = true;
    }
}

void CDialogUnsigned::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogUnsigned::Layout()
{
    // m_cancel is created last, so this skips layouts that run before construction finishes.
    if (!m_cancel)
    {
        return;
    }
    DialogFrame::LayoutNumber(this, m_caption, m_control, m_dipswitch, m_dipLabel, m_ok, m_cancel);
}
