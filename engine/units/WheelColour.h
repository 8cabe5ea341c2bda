#pragma once

#include "engine/core/Value.h"
#include "engine/units/Wheel.h"

#include <vector>

class CPersSlot;
class CUnitGobo;
class CUnitMacro;

// A colour wheel of a fixture: private copies of the personality's slots
// (filters with their colours and selecting ranges), the slot shown, and
// the rendering of slot, scroll or random, handing a shared slot channel to
// a gobo wheel or releasing the macro that sits on it.
class CWheelColour : public CWheel
{
public:
    static const uint32_t kMaxSlots = 128;

    CWheelColour(int wheelIndex, CFixtureSub* sub);
    ~CWheelColour() override;

    uint32_t GetCountSlot() const override { return static_cast<uint32_t>(m_slots.size()); }
    bool UsesOffset(int offset) const override;
    void GetOffsets(std::set<int>& offsets) const override;
    void Output() override;

    void AddSlot(const CPersSlot& slot);
    CPersSlot* GetSlot(int index) const;
    void SetGoboUnit(CUnitGobo* gobo);
    void SetMacroUnit(CUnitMacro* macro);
    void ClearLinks();
    void SetValue(UnitType type, const CValue& value);
    void GetValue(UnitType type, CValue& value) const;
    void SetSlot(uint32_t index);
    void SetSlotByColour(const CValue& value);
    int FindSlotByColour(const CRgba& colour) const;
    bool HasSlotSelected() const { return m_currentSlot != 0; }
    uint32_t GetCurrentSlot() const { return m_currentSlot; }
    bool Supports(UnitType type) const;

protected:
    bool IsBlackSlot(uint32_t index) const;
    bool IsWhiteSlot(uint32_t index) const;
    int FindFirstBlackSlot() const;
    // The slot that goes out in manual mode: the shown one, or the first
    // black slot while the shutter is closed.
    uint32_t GetTargetSlot(uint32_t shown) const;
    void OutputMode();

    CUnitGobo* m_gobo = nullptr;
    CUnitMacro* m_macro = nullptr;
    uint32_t m_currentSlot = 0;
    std::vector<CPersSlot*> m_slots;
    bool m_shutterClosed = false;
    bool m_sharesWithGobo = false;
    bool m_sharesWithMacro = false;
};
