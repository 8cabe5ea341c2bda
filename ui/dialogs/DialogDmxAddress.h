#pragma once

#include "ui/dialogs/DialogNumber.h"
#include "util/DmxAddress.h"

#include <cstdint>

// Chooses a DMX start channel 1..512 three ways kept in step: an up/down
// counter with steps of 1, 10 and 100, ten DIP levers, and the keyboard
// (digits and arrows). Only the channel is edited; the universe returned is
// the one preset. The dialog sends nothing.
class CDialogDmxAddress : public CDialogNumber
{
public:
    explicit CDialogDmxAddress(CArea* parent);
    ~CDialogDmxAddress() override;

    void SetAddress(const CDmxAddress& address);
    CDmxAddress GetAddress() const { return CDmxAddress(m_universe, m_channel); }

    CUpDownTriple* GetChannelControl() const { return m_control; }

protected:
    void OnControl(CArea* widget) override;
    // The arrows stop at the ends, where the counter's own buttons wrap.
    void OnStep(int direction) override;
    void OnTyped(uint32_t value) override;

private:
    void UpdateControls();

    uint8_t m_universe = 0;
    uint16_t m_channel = 1;
};
