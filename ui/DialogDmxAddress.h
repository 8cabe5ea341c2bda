#pragma once

#include "ui/graphics/Area.h"
#include "util/DmxAddress.h"

#include <cstdint>

class CAreaButton;
class CCaptionBar;
class CDipswitch;
class CLabel;
class CUpDownSingle;
class CUpDownTriple;
class CViewButton;

// Chooses a DMX start channel 1..512 three ways kept in step: an up/down
// counter with steps of 1, 10 and 100, ten DIP levers, and the keyboard
// (digits and arrows). Only the channel is edited; the universe returned is
// the one preset. The dialog sends nothing.
class CDialogDmxAddress : public CArea
{
public:
    explicit CDialogDmxAddress(CArea* parent);
    ~CDialogDmxAddress() override;

    void SetAddress(const CDmxAddress& address);
    CDmxAddress GetAddress() const { return CDmxAddress(m_universe, m_channel); }

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CDipswitch* GetDipswitch() const { return m_dipswitch; }
    CUpDownTriple* GetChannelControl() const { return m_control; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnControlChanged(void* context, CUpDownSingle* control);
    static void OnDipChanged(void* context, CDipswitch* dipswitch);
    static void OnButtonClick(void* context, CAreaButton* button);
    void OnControl(CArea* widget);
    void UpdateControls();

    uint8_t m_universe = 0;
    uint16_t m_channel = 1;
    int m_digits = 0;
    CCaptionBar* m_caption = nullptr;
    CDipswitch* m_dipswitch = nullptr;
    CLabel* m_dipLabel = nullptr;
    CUpDownTriple* m_control = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
};
