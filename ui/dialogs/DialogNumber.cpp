/*
 * A base window for entering a whole number: it builds the caption, an up/down counter ranging 1
 * to 512, optional DIP levers with their label, and "Ok" and "Cancel". It routes clicks, key
 * presses and control changes to a derived class through three pure virtual hooks. The counter and
 * the levers both reach OnControl, and the arrow keys reach OnStep. Typed digits are combined
 * through DialogFrame::TypeDigit and handed to OnTyped. Only "Ok" and "Cancel" set the result: 1
 * and 2.
 */
#include "ui/dialogs/DialogNumber.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/UpDownTriple.h"
#include "ui/widgets/ViewButton.h"

CDialogNumber::CDialogNumber(CArea* parent, bool dipswitch) : CArea(parent, 600, 250)
{
    if (dipswitch)
    {
        m_dipswitch = new CDipswitch(this);
        // The levers report through the same context pointer as the counter, so the derived dialog
        // hears both through OnControl.
        m_dipswitch->SetCallback(this, &CDialogNumber::OnDipChanged);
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
    m_control->SetCallback(this, &CDialogNumber::OnControlChanged);
    // These limits are only a starting point; a derived dialog can set another range after this
    // constructor has run.
    m_control->SetMinimum(1);
    m_control->SetMaximum(512);
    AddChild(m_control);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_ok->SetClickCallback(this, &CDialogNumber::OnButtonClick);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogNumber::OnButtonClick);
    AddChild(m_cancel);
}

CDialogNumber::~CDialogNumber() = default;

void CDialogNumber::OnControlChanged(void* context, CUpDownSingle* control)
{
    // The widget itself is passed on, so OnControl can tell the counter from the levers by
    // comparing pointers.
    static_cast<CDialogNumber*>(context)->OnControl(control);
}

void CDialogNumber::OnDipChanged(void* context, CDipswitch* dipswitch)
{
    static_cast<CDialogNumber*>(context)->OnControl(dipswitch);
}

void CDialogNumber::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogNumber* dialog = static_cast<CDialogNumber*>(context);
    // Both buttons share this callback, so the pointer comparison decides the result; any other
    // button is ignored.
    if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
    else if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
}

void CDialogNumber::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (key == DialogFrame::kKeyUp || key == DialogFrame::kKeyDown)
    {
        consumed = true;
        OnStep(key == DialogFrame::kKeyUp ? 1 : -1);
    }
    else if (key >= '0' && key <= '9')
    {
        consumed = true;
        // m_digits and the counter's current value go into DialogFrame::TypeDigit. The number it
        // returns is still unclamped, so OnTyped must enforce the range.
        OnTyped(DialogFrame::TypeDigit(m_digits, m_control->GetValue(), static_cast<uint32_t>(key - '0')));
    }
}

void CDialogNumber::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogNumber::Layout()
{
    // m_cancel is the last widget the constructor creates, so this guard keeps a layout that runs
    // before construction finishes from touching null widgets.
    if (!m_cancel)
    {
        return;
    }
    DialogFrame::LayoutNumber(this, m_caption, m_control, m_dipswitch, m_dipLabel, m_ok, m_cancel);
}
