/*
 * Declares the prism unit, which keeps a slot index, four motion values and a derived wheel mode.
 * Other units query it through its offset, slot and facet helpers, and it can hold links to frost,
 * colour and gobo units.
 */
#pragma once

#include "engine/patch/Unit.h"
#include "engine/personality/ChannelFunction.h"

#include <set>

class CPersWheel;
class CUnitColour;
class CUnitFrost;
class CUnitGobo;

// The prism wheel: the slot chosen by its facet count, rotation, scroll,
// shake and index, rendered with every channel written at most once.
class CUnitPrism : public CUnit
{
public:
    CUnitPrism(CFixtureSub* sub, CPersWheel* wheel);

    bool Supports(UnitType type) const override;
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    void Output() override;

    void SetFacets(uint32_t facets);
    void SetSlot(uint32_t index);
    void SetScroll(float speed);
    void SetShake(float level);
    void SetRotation(float speed);
    void SetIndex(float level);
    void SetFrostUnit(CUnitFrost* frost);
    void SetColourUnit(CUnitColour* colour);
    void SetGoboUnit(CUnitGobo* gobo);
    void ClearLinks();
    void DetachUnits() override { ClearLinks(); }
    uint32_t GetCountSlot() const;
    uint32_t GetCurrentSlot() const { return m_currentSlot; }
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    bool ShowsPrismAt(int offset) const;
    void ReleaseAt(int offset);
    bool HasFunction(ChannelFunction function) const;
    bool HasFacets(uint32_t facets) const;

private:
    void UpdateMode();
    int GetSlotOffset() const;

    // These links are stored by the Set*Unit calls and cleared together by ClearLinks and
    // DetachUnits.
    CUnitFrost* m_frost = nullptr;
    CUnitColour* m_colour = nullptr;
    CUnitGobo* m_gobo = nullptr;
    // Slot 0 is the default, and ShowsPrismAt treats it as no prism.
    uint32_t m_currentSlot = 0;
    float m_rotation = 0.0f;
    float m_index = 0.0f;
    float m_scroll = 0.0f;
    float m_shake = 0.0f;
    // Set only by the constructor and may be null. GetCountSlot then gives 0, which keeps the slot
    // loops from reading it.
    CPersWheel* m_wheel;
    // m_mode and m_modeFunction are recomputed by UpdateMode from rotation, shake and scroll, and
    // are never assigned directly here.
    int m_mode = 0;
    ChannelFunction m_modeFunction = cfFunctionManual;
};
