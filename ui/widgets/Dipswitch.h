#pragma once

#include "ui/graphics/Area.h"

#include <cstdint>

class CDip;

// A bank of ten DIP switches showing and editing a 10-bit value: switch 1,
// at the left, is bit 0, switch 10 bit 9. Touches flip one lever at a time
// and call back; SetValue sets the levers silently. 400 x 100 on blue, with
// "ON" and "OFF" and the switch numbers in white.
class CDipswitch : public CArea
{
public:
    typedef void (*Callback)(void* context, CDipswitch* dipswitch);

    static constexpr int kLeverCount = 10;

    explicit CDipswitch(CArea* parent);

    // As stored: a value above 1023 is kept whole (every lever shows its
    // low bits) until the first touch drops the high bits.
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value);
    // Counts as set when the function is.
    void SetCallback(void* context, Callback function);
    CDip* GetLever(int index) const;

    // A lever's callback: its bit follows it, then the switch calls back.
    static void OnLeverChanged(void* context, CDip* lever);

    void Layout() override;
    void Draw() override;

private:
    uint32_t m_value = 0;
    Callback m_function = nullptr;
    void* m_context = nullptr;
};
