/*
 * Holds a frame of eight blade values and a rotation and writes each one to the range whose
 * function matches it. SetWheel appends every range of the wheel, and Output picks each range's
 * value by its function's distance from cfBlade1A.
 */
#include "engine/units/UnitFrame.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

CUnitFrame::CUnitFrame(CFixtureSub* sub) : CUnit(sub) {}

void CUnitFrame::SetWheel(const CPersWheel* wheel)
{
    if (!wheel)
    {
        return;
    }
    for (uint32_t i = 0; i < wheel->GetCountRange(); ++i)
    {
        m_channels.push_back(wheel->GetRangeValue(static_cast<int>(i)));
    }
    Output();
}

void CUnitFrame::GetValue(UnitType, CValue& value)
{
    value = m_frame;
}

void CUnitFrame::SetValue(UnitType, const CValue& value)
{
    const CFrame frame = value.GetFrame();
    if (frame == m_frame)
    {
        return;
    }
    m_frame = frame;
    if (m_sub)
    {
        m_sub->Notify(500 + utFrame);
    }
    Output();
}

void CUnitFrame::Output()
{
    if (!m_sub)
    {
        return;
    }
    const float values[CFrame::kValues] = {m_frame.GetBlade1A(), m_frame.GetBlade1B(), m_frame.GetBlade2A(),
                                           m_frame.GetBlade2B(), m_frame.GetBlade3A(), m_frame.GetBlade3B(),
                                           m_frame.GetBlade4A(), m_frame.GetBlade4B(), m_frame.GetRotation()};
    for (const CDmxFunction& range : m_channels)
    {
        // For example, a cfBlade1A range takes index 0. Functions outside the nine frame values
        // are skipped.
        const int index = static_cast<int>(range.GetFunction()) - static_cast<int>(cfBlade1A);
        if (range.IsDefined() && index >= 0 && index < CFrame::kValues)
        {
            // Only one byte is written per range.
            m_sub->WriteChannel(static_cast<uint16_t>(range.GetOffset()),
                                static_cast<uint8_t>(range.ScaleNormalised(ClampUnitLevel(values[index]))));
        }
    }
}
