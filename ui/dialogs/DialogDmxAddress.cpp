/*
 * Keeps a DMX channel within 1..512 and copies it into both the DIP switch and the up/down control
 * after every change, whether the change came from SetAddress, either widget, an arrow step or a
 * typed number.
 */
#include "ui/dialogs/DialogDmxAddress.h"

#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/UpDownTriple.h"

#include <algorithm>

namespace
{
const uint32_t kFirstChannel = 1;
const uint32_t kLastChannel = 512;

// The clamp to 1..512 also makes the result fit a uint16_t; for example 0 becomes 1 and 600
// becomes 512.
uint16_t ClampChannel(uint32_t channel)
{
    return static_cast<uint16_t>(std::min(std::max(channel, kFirstChannel), kLastChannel));
}
} // namespace

CDialogDmxAddress::CDialogDmxAddress(CArea* parent) : CDialogNumber(parent, true)
{
    SetName("CDialogDmxAddress");
    UpdateControls();
    Relayout();
}

CDialogDmxAddress::~CDialogDmxAddress() = default;

void CDialogDmxAddress::SetAddress(const CDmxAddress& address)
{
    // The comparison uses the incoming channel before clamping, so a different out-of-range
    // address is stored clamped.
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
    UpdateControls();
}

void CDialogDmxAddress::OnStep(int direction)
{
    // Stepping down from 1 gives 1, so the unsigned value never wraps; stepping up from 512 gives
    // 513, which the clamp brings back to 512.
    m_channel = ClampChannel(direction > 0 ? m_channel + 1u : (m_channel > 1 ? m_channel - 1u : 1u));
    UpdateControls();
}

void CDialogDmxAddress::OnTyped(uint32_t value)
{
    m_channel = ClampChannel(value);
    UpdateControls();
}
