#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

// An indicator lamp from the skin pictures "led_on" and "led_off", in the
// size of the lit picture.
class CAreaLed : public CArea
{
public:
    explicit CAreaLed(CArea* parent);

    // Repaints only on a change.
    void SetOn(bool on);
    bool IsOn() const { return m_state == 0; }

    void Draw() override;

private:
    // 0 lit, 1 dark.
    int32_t m_state = 1;
    CKelmarImage m_litImage;
    CKelmarImage m_darkImage;
};
