#pragma once

#include "engine/patch/Unit.h"

#include <vector>

class CPersWheel;

// The parked channels of a personality: written at their resting values
// whenever a wheel is added and whenever the whole fixture renders. No
// value, no merge.
class CUnitParked : public CUnit
{
public:
    explicit CUnitParked(CFixtureSub* sub);

    void AddWheel(CFixtureSub* sub, CPersWheel* wheel);
    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    bool Supports(UnitType) const override { return false; }
    void Output() override;

private:
    std::vector<CPersWheel*> m_wheels;
};
