#pragma once

#include "engine/units/UnitBool.h"

class CPersWheel;

// LAD on or off: the On range's lower bound, or the wheel's idle value.
class CUnitLad : public CUnitBool
{
public:
    explicit CUnitLad(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    void Output() override;

private:
    CPersWheel* m_wheel = nullptr;
};
