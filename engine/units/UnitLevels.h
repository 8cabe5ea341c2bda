#pragma once

#include "engine/patch/FixtureSub.h"
#include "engine/patch/IntensityMaster.h"
#include "engine/personality/DmxFunction.h"
#include "engine/personality/DmxMapping.h"

#include <cmath>

// Small rules every attribute unit follows before a level becomes a byte.

// A level within 0..1; NaN counts as 0, so it never reaches a DMX byte.
inline float ClampUnitLevel(float level)
{
    if (std::isnan(level) || level < 0.0f)
    {
        return 0.0f;
    }
    return level > 1.0f ? 1.0f : level;
}

// A speed or signed level within -1..1; NaN counts as 0.
inline float ClampSignedLevel(float level)
{
    if (std::isnan(level))
    {
        return 0.0f;
    }
    return level < -1.0f ? -1.0f : (level > 1.0f ? 1.0f : level);
}

// The split write: the level's coarse and fine bytes, each scaled into its
// own range and written where that range is defined.
inline void WriteSplitLevel(CFixtureSub* sub, const CDmxFunction& coarse, const CDmxFunction& fine,
                            float level)
{
    if (!sub)
    {
        return;
    }
    uint8_t msb = 0;
    uint8_t lsb = 0;
    SplitDmx16(ClampUnitLevel(level), msb, lsb);
    if (coarse.IsDefined())
    {
        sub->WriteChannel(static_cast<uint16_t>(coarse.GetOffset()),
                          static_cast<uint8_t>(coarse.ScaleByte(msb)));
    }
    if (fine.IsDefined())
    {
        sub->WriteChannel(static_cast<uint16_t>(fine.GetOffset()), static_cast<uint8_t>(fine.ScaleByte(lsb)));
    }
}

// Writes the lower bound of a range (its "from" value); nothing when the
// range is not defined.
inline void WriteRangeFrom(CFixtureSub* sub, const CDmxFunction& range)
{
    if (sub && range.IsDefined())
    {
        sub->WriteChannel(static_cast<uint16_t>(range.GetOffset()), range.GetFrom());
    }
}

// The grand master and the blackout on a level, kept a level afterwards.
inline void ApplyGroupMaster(const CIntensityMaster* master, CFixtureSub* sub, float& level,
                             bool shutterHandlesBlackout)
{
    if (master)
    {
        master->ApplyMaster(sub, level, shutterHandlesBlackout);
        level = ClampUnitLevel(level);
    }
}

// Marks a unit as rendering for the length of one pass. Units that share a
// channel hand it to each other while they render; a hand-over that leads
// back to a unit still rendering is refused instead of recursing.
class CRenderPass
{
public:
    explicit CRenderPass(bool& rendering) : m_rendering(rendering), m_entered(!rendering)
    {
        m_rendering = true;
    }
    ~CRenderPass()
    {
        if (m_entered)
        {
            m_rendering = false;
        }
    }
    CRenderPass(const CRenderPass&) = delete;
    CRenderPass& operator=(const CRenderPass&) = delete;

    // False when the unit was rendering already.
    bool Entered() const { return m_entered; }

private:
    bool& m_rendering;
    bool m_entered;
};
