#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/personality/ChannelFunction.h"
#include "engine/personality/DmxFunction.h"

#include <set>
#include <vector>

class CFixtureSub;

// The model of a wheel-like attribute driven by DMX: which mode it runs in
// (a slot, a continuous scroll or random changes), the scroll and random
// speeds, and the personality wheel's own ranges.
class CWheel
{
public:
    CWheel(CFixtureSub* sub, UnitClass unitClass, int wheelIndex);
    virtual ~CWheel();
    CWheel(const CWheel&) = delete;
    CWheel& operator=(const CWheel&) = delete;

    virtual uint32_t GetCountSlot() const;
    virtual bool UsesOffset(int offset) const;
    virtual bool UsesAnyOffset(const std::set<int>& offsets) const;
    virtual void Output() = 0;
    virtual void SetScroll(float speed);
    virtual void SetRandom(float speed);
    // The channel offsets the wheel writes, so a unit handing a shared
    // channel to it knows what it has claimed.
    virtual void GetOffsets(std::set<int>& offsets) const;

    bool HasFunction(ChannelFunction function) const;
    uint32_t CountFunction(ChannelFunction function) const;
    CDmxFunction FindFunction(ChannelFunction function, int n) const;
    void AddRange(const CDmxFunction& range);
    void SetHighlight(bool highlight);
    bool IsHighlight() const { return m_highlight; }
    float GetScroll() const { return m_scroll; }
    float GetRandom() const { return m_random; }
    ChannelFunction GetMode() const { return m_mode; }
    int GetWheelIndex() const { return m_wheelIndex; }

protected:
    void NotifyScroll();
    void NotifyRandom();

    CFixtureSub* m_sub;
    ChannelFunction m_mode = cfFunctionManual;
    UnitClass m_unitClass;
    float m_scroll = 0.0f;
    float m_random = 0.0f;
    std::vector<CDmxFunction> m_ranges;
    int m_wheelIndex;
    bool m_highlight = false;
};
