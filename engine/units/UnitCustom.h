#pragma once

#include "engine/patch/Unit.h"

#include <string>
#include <vector>

class CPersWheel;

// Up to eight free level channels, Custom 1 to Custom 8, each on its own
// Custom wheel in the order the unit building found them.
class CUnitCustom : public CUnit
{
public:
    static const uint32_t kMaxChannels = 8;

    explicit CUnitCustom(CFixtureSub* sub);

    void AddWheel(CPersWheel* wheel);
    void AddWheelWithNumber(uint32_t number, CPersWheel* wheel);
    uint32_t GetCountChannel() const { return static_cast<uint32_t>(m_channels.size()); }

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void Output() override;

    void SetLevel(uint32_t number, float level);
    float GetLevel(uint32_t number) const;
    std::string GetLabel(uint32_t position) const;

private:
    struct SChannel
    {
        CFixtureSub* sub;
        CPersWheel* wheel;
        float level;
        uint32_t number;
    };
    void Render(const SChannel& channel) const;
    const SChannel* Find(uint32_t number) const;

    std::vector<SChannel> m_channels;
};
