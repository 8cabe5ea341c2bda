#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <cstdint>

class CDigit;

// The one-digit bank display: the first figure of the value plus one on its
// own background.
class CAreaSegment : public CArea
{
public:
    CAreaSegment(CArea* parent, bool drawBackground);

    void SetValue(uint32_t value);
    uint32_t GetValue() const { return m_value; }
    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    CDigit* GetDigit() const { return m_digit; }

    void Draw() override;

private:
    void Refresh();

    uint32_t m_value = 0;
    int m_screenSize = 15;
    CKelmarImage m_background;
    bool m_drawBackground;
    CDigit* m_digit = nullptr;
};
