/*
 * Drives the iris as a clamped programmed level plus an effect offset that Advance recomputes each
 * tick. A change to either one rewrites the coarse and fine bytes through Output and notifies the
 * sub with 500 plus utIris. GetValue reports only the programmed level, while GetOutputValue adds
 * the effect to it.
 */
#include "engine/units/UnitIris.h"

#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

CUnitIris::CUnitIris(CFixtureSub* sub) : CUnitLinear(sub, utIris), m_effectState(vtFloat) {}

void CUnitIris::Advance(float seconds)
{
    // Order matters: set the offset, step by this interval's rate, then evaluate, so
    // SetEffectValue sees this tick's value.
    m_effectState.SetOffset(m_effect.GetOffset());
    m_effectState.Step(m_effect.GetRate(seconds));
    m_effect.Evaluate(m_effectState);
    SetEffectValue(m_effectState.GetFloat());
}

void CUnitIris::GetValue(UnitType type, CValue& value)
{
    if (type == utIris)
    {
        value = m_level;
    }
    else if (type == utIrisFx)
    {
        value = CValue(m_effect);
    }
}

void CUnitIris::GetOutputValue(UnitType type, CValue& value)
{
    if (type == utIris)
    {
        // Clamped sum, e.g. level 0.8 with effect 0.3 reports 1.0, not 1.1.
        value = ClampUnitLevel(m_level + m_effectValue);
    }
    else if (type == utIrisFx)
    {
        value = CValue(m_effect);
    }
}

void CUnitIris::SetValue(UnitType type, const CValue& value)
{
    if (type == utIris)
    {
        SetLevel(value.GetFloat());
        return;
    }
    if (type != utIrisFx)
    {
        return;
    }
    // A shape that Replace refuses leaves the effect as it was and posts nothing.
    if (!m_effect.Replace(value.GetShape(), m_effectState))
    {
        return;
    }
    WakeSub();
    if (m_sub)
    {
        CValue output;
        GetOutputValue(utIrisFx, output);
        m_sub->PostAttributeValues(utIrisFx, value, output);
    }
}

void CUnitIris::SetLevel(float level)
{
    level = ClampUnitLevel(level);
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utIris);
    }
}

void CUnitIris::SetEffectValue(float value)
{
    // NaN becomes 0, since NaN never equals itself and would otherwise count as a change on every
    // tick.
    if (std::isnan(value))
    {
        value = 0.0f;
    }
    if (value == m_effectValue)
    {
        return;
    }
    m_effectValue = value;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utIris);
    }
}

void CUnitIris::Output()
{
    if (!m_sub || !m_wheel)
    {
        return;
    }
    // Highlight ignores both level and effect and writes 0.
    const float level = m_highlight ? 0.0f : ClampUnitLevel(m_level + m_effectValue);
    WriteSplitLevel(m_sub, m_wheel->FindRange(cfControl, 0), m_wheel->FindRange(cfControlLsb, 0), level);
}
