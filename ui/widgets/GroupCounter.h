#pragma once

#include "ui/widgets/AreaGroup.h"

#include <cstdint>
#include <string>

// A group box showing a bounded unsigned number in large digits ("%02u" or
// "%03u"): the display of the up/down controls. Stepping can wrap around
// the range.
class CGroupCounter : public CAreaGroup
{
public:
    CGroupCounter(CArea* parent, bool wrap);

    // Never below the minimum, though a smaller value may be stored.
    uint32_t GetValue() const;
    uint32_t GetStoredValue() const { return m_value; }
    // Limited to the maximum; the minimum is not applied.
    void SetValue(uint32_t value);
    // Wraps once each way with the wrap flag, then clamps.
    void Step(int32_t delta);
    uint32_t GetMinimum() const { return m_minimum; }
    uint32_t GetMaximum() const { return m_maximum; }
    void SetMinimum(uint32_t minimum);
    void SetMaximum(uint32_t maximum);
    // 2 shows at least two digits, anything else at least three.
    void SetDigits(int32_t digits);
    // The number as it is drawn.
    std::string GetShownText() const;

    void Draw() override;

private:
    uint32_t m_value = 0;
    uint32_t m_minimum = 0;
    uint32_t m_maximum = 100;
    int32_t m_digits = 2;
    bool m_wrap;
};
