#pragma once

#include "engine/DmxFunction.h"
#include "engine/Unit.h"

#include <set>

class CGroupManager;

// The intensity of one fixture or cell on its dimmer channel, 8-bit or as a
// coarse and fine pair, under the grand master, blackout and highlight.
class CUnitIntensity : public CUnit
{
public:
    CUnitIntensity(CFixtureSub* sub, CGroupManager* groupManager);

    void GetValue(UnitType type, CValue& value) override;
    using CUnit::GetValue;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void Output() override;

    void SetChannel(const CDmxFunction& function);
    void SetLevel(float level);
    float GetLevel() const { return m_level; }
    void GetOutputValue(UnitType type, CValue& value) const;
    bool HasChannel() const { return m_hasChannel; }
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    void GetOffsets(std::set<int>& offsets) const;
    bool IsBelowFull() const { return m_level < 1.0f; }

private:
    CDmxFunction m_coarse;
    CDmxFunction m_fine;
    CGroupManager* m_groupManager;
    float m_level = 0.0f;
    bool m_shutterClosed = false;
    bool m_hasChannel = false;
};
