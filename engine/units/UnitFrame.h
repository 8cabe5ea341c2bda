#pragma once

#include "engine/patch/Unit.h"
#include "engine/personality/DmxFunction.h"
#include "util/Frame.h"

#include <vector>

class CPersWheel;

// The framing shutters of a profile spot: eight blades and the rotation of
// the module, each written to the range of its own channel function.
class CUnitFrame : public CUnit
{
public:
    explicit CUnitFrame(CFixtureSub* sub);

    void SetWheel(const CPersWheel* wheel);

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utFrame; }
    void Output() override;

private:
    std::vector<CDmxFunction> m_channels;
    CFrame m_frame;
};
