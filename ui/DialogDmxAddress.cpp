/*
 * Edits a DMX start channel through an up/down counter, a DIP switch and the keyboard, kept in
 * step. Every change lands in m_channel through ClampChannel, and UpdateControls then writes it
 * back to both widgets. The three static callbacks cast their context back to the dialog and
 * funnel into OnControl, which tells the sender apart by pointer; Ok sets result 1 and Cancel sets
 * 2. The universe is kept as SetAddress gave it.
 */
#include "ui/DialogDmxAddress.h"

#include "ui/DialogFrame.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/UpDownTriple.h"
#include "ui/widgets/ViewButton.h"

#include <algorithm>

namespace
{
const int kKeyUp = 273;
const int kKeyDown = 274;
const uint32_t kFirstChannel = 1;
const uint32_t kLastChannel = 512;

// Out-of-range channels snap to the nearest end, so 0 becomes 1 and 600 becomes 512, and the
// result fits a uint16.
uint16_t ClampChannel(uint32_t channel)
{
    return static_cast<uint16_t>(std::min(std::max(channel, kFirstChannel), kLastChannel));
}
} // namespace

CDialogDmxAddress::CDialogDmxAddress(CArea* parent) : CArea(parent, 600, 250)
{
    SetName("CDialogDmxAddress");
    m_dipswitch = new CDipswitch(this);
    m_dipswitch->SetCallback(this, &CDialogDmxAddress::OnDipChanged);
    AddChild(m_dipswitch);
    m_dipLabel = new CLabel(this, 1);
    m_dipLabel->SetText("Dipswitch", true, true);
    m_dipLabel->SetAlignment(2);
    AddChild(m_dipLabel);
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Set Start Address", true, true);
    AddChild(m_caption);
    m_control = new CUpDownTriple(this);
    m_control->SetCallback(this, &CDialogDmxAddress::OnControlChanged);
    m_control->SetMinimum(kFirstChannel);
    m_control->SetMaximum(kLastChannel);
    AddChild(m_control);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    m_ok->SetClickCallback(this, &CDialogDmxAddress::OnButtonClick);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogDmxAddress::OnButtonClick);
    AddChild(m_cancel);
    // Both widgets start at channel 1 before the first layout.
    UpdateControls();
    Relayout();
}

CDialogDmxAddress::~CDialogDmxAddress() = default;

void CDialogDmxAddress::SetAddress(const CDmxAddress& address)
{
    // An unchanged address leaves the widgets alone. The raw channel is compared, so channel 0
    // passes on and is clamped to 1.
    if (address.GetUniverse() == m_universe && address.GetChannel() == m_channel)
    {
        return;
    }
    m_universe = address.GetUniverse();
    m_channel = ClampChannel(address.GetChannel());
    UpdateControls();
}

void CDialogDmxAddress::UpdateControls()
{
    m_dipswitch->SetValue(m_channel);
    m_control->SetValue(m_channel);
}

void CDialogDmxAddress::OnControlChanged(void* context, CUpDownSingle* control)
{
    static_cast<CDialogDmxAddress*>(context)->OnControl(control);
}

void CDialogDmxAddress::OnDipChanged(void* context, CDipswitch* dipswitch)
{
    static_cast<CDialogDmxAddress*>(context)->OnControl(dipswitch);
}

void CDialogDmxAddress::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogDmxAddress*>(context)->OnControl(button);
}

void CDialogDmxAddress::OnControl(CArea* widget)
{
    if (widget == m_control)
    {
        m_channel = ClampChannel(m_control->GetValue());
    }
    else if (widget == m_dipswitch)
    {
        m_channel = ClampChannel(m_dipswitch->GetValue());
    }
    else if (widget == m_ok)
    {
        SetResult(1);
    }
    else if (widget == m_cancel)
    {
        SetResult(2);
    }
    // Runs for every sender, so a counter change reaches the DIP switch and the reverse; for Ok
    // and Cancel it just rewrites the current value.
    UpdateControls();
}

void CDialogDmxAddress::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (key == kKeyUp)
    {
        // Up stops at 512 through the clamp.
        m_channel = ClampChannel(m_channel + 1u);
        consumed = true;
        UpdateControls();
    }
    else if (key == kKeyDown)
    {
        // Down stops at 1 without the unsigned value going below zero.
        m_channel = ClampChannel(m_channel > 1 ? m_channel - 1u : 1u);
        consumed = true;
        UpdateControls();
    }
    else if (key >= '0' && key <= '9')
    {
        const uint32_t digit = static_cast<uint32_t>(key - '0');
        // Digits build the number: typing 2, 5, 6 gives 2, then 25, then 256, and 9, 9, 9 ends at
        // 512 after clamping. The count then resets, so a fourth digit 7 starts over at 7.
        if (m_digits == 0)
        {
            m_channel = ClampChannel(digit);
            m_digits = 1;
        }
        else
        {
            m_channel = ClampChannel(m_channel * 10u + digit);
            // The third digit ends the number: the next one starts afresh.
            m_digits = m_digits + 1 >= 3 ? 0 : m_digits + 1;
        }
        consumed = true;
        UpdateControls();
    }
}

void CDialogDmxAddress::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogDmxAddress::Layout()
{
    // m_cancel is the last child created, so layout waits until all the widgets exist.
    if (!m_cancel)
    {
        return;
    }
    DialogFrame::LayoutNumber(this, m_caption, m_control, m_dipswitch, m_dipLabel, m_ok, m_cancel);
}
