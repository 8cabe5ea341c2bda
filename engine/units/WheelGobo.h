#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "engine/personality/ChannelFunction.h"

#include <set>

class CFixtureSub;
class CGobo;
class CGoboManager;
class CPersWheel;
class CUnitFrost;
class CUnitIntensity;
class CUnitLinear;
class CUnitPrism;
class CUnitShutter;
class CWheel;

// One gobo wheel of a fixture, read straight from the personality wheel:
// the slot shown, gobo rotation, wheel scroll, index and shake, and the
// closed and open gobos for the shutter and the selection highlight. A
// render pass writes every channel of the wheel at most once; the first
// step that reaches a channel wins.
class CWheelGobo
{
public:
    CWheelGobo(CGoboManager* goboManager, uint32_t wheelIndex, CFixtureSub* sub, CPersWheel* wheel);
    virtual ~CWheelGobo();
    CWheelGobo(const CWheelGobo&) = delete;
    CWheelGobo& operator=(const CWheelGobo&) = delete;

    virtual bool UsesAnyOffset(const std::set<int>& offsets) const;

    // The channel of slot 0's first On range, where shared wheels meet; -1
    // without one.
    int GetSlotOffset() const;
    bool UsesOffset(int offset) const;
    void GetOffsets(std::set<int>& offsets) const;
    CPersWheel* GetPersWheel() const { return m_wheel; }

    void SetFrostUnit(CUnitFrost* frost);
    void SetFocusUnit(CUnitLinear* focus);
    void SetPrismUnit(CUnitPrism* prism);
    void SetColourWheel(CWheel* wheel);
    void SetShutterUnit(CUnitShutter* shutter);
    void SetIntensityUnit(CUnitIntensity* intensity);
    void ClearLinks();

    void SetValue(UnitType type, const CValue& value);
    void GetValue(UnitType type, CValue& value) const;
    void SetGobo(uint32_t index);
    void SetGoboByRef(const CGobo* gobo);
    void SetRotation(float speed);
    void SetScroll(float speed);
    void SetIndex(float level);
    void SetShake(float level);
    void SetShutter(bool closed);
    void SetHighlight(bool highlight);
    bool NextGobo();
    bool operator==(const CWheelGobo& other) const;

    const CGobo* GetShownGobo() const;
    uint32_t GetCurrentSlot() const { return m_currentSlot; }
    bool IsShutterClosed() const { return m_shutterClosed; }
    bool HasFunction(ChannelFunction function) const;
    uint32_t CountRanges(ChannelFunction function) const;
    float GetIndex() const { return m_index; }
    bool HandOver();

    void UpdateMode();
    void Render();

private:
    int FindSlotOfGobo(const CGobo* gobo) const;
    void NotifyGobo();

    CUnitFrost* m_frost = nullptr;
    CUnitLinear* m_focus = nullptr;
    CUnitPrism* m_prism = nullptr;
    CWheel* m_colourWheel = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    CGoboManager* m_goboManager;
    const CGobo* m_openGobo = nullptr;
    const CGobo* m_closedGobo = nullptr;
    CFixtureSub* m_sub;
    CPersWheel* m_wheel;
    float m_rotation = 0.0f;
    float m_index = 0.0f;
    float m_shake = 0.0f;
    uint32_t m_currentSlot = 0;
    bool m_highlight = false;
    bool m_shutterClosed = false;
    int m_mode = 0;
    ChannelFunction m_modeFunction = cfFunctionManual;
    float m_scroll = 0.0f;
    uint32_t m_wheelIndex;
};
