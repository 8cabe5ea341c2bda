/*
 * Keeps a programmed pan/tilt position and an effect offset, both clamped to -1..1, and renders
 * their clamped sum to the pan and tilt coarse/fine channels plus an optional speed byte.
 * SetChannel collects the four DMX functions, and SetWheel supplies the speed range. Every change
 * to position, effect, speed or highlight goes through Output. Invert and swap are read from the
 * parent fixture when there is one. The degree conversions map -1..1 onto the travel angle centred
 * on zero and back, and GetFlipped uses them to find the mirrored position.
 */
#include "engine/units/UnitPosition.h"

#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

namespace
{
// The options live on the whole fixture.
const CFixtureSub* Owner(const CFixtureSub* sub)
{
    // A sub without a parent uses its own options.
    return sub->GetParentFixture() ? static_cast<const CFixtureSub*>(sub->GetParentFixture()) : sub;
}

CCoordinate ClampedSum(const CCoordinate& a, const CCoordinate& b)
{
    // Each axis is summed, then clamped, e.g. x 0.8 plus an effect of 0.5 gives 1.0.
    return CCoordinate(ClampSignedLevel(a.GetX() + b.GetX()), ClampSignedLevel(a.GetY() + b.GetY()));
}
} // namespace

CUnitPosition::CUnitPosition(CFixtureSub* sub) : CUnit(sub), m_effectState(vtCoordinate) {}

void CUnitPosition::SetChannel(const CDmxFunction& function)
{
    switch (function.GetFunction())
    {
    case cfPan:
        m_panCoarse = function;
        break;
    case cfPanLsb:
        m_panFine = function;
        break;
    case cfTilt:
        m_tiltCoarse = function;
        break;
    case cfTiltLsb:
        m_tiltFine = function;
        break;
    default:
        break;
    }
    // Output runs after every channel so a partial set writes what it has; undefined functions are
    // skipped inside WriteSplitLevel.
    Output();
}

void CUnitPosition::SetWheel(CPersWheel* wheel)
{
    if (wheel == m_wheel)
    {
        return;
    }
    m_wheel = wheel;
    Output();
}

bool CUnitPosition::InvertPan() const
{
    return m_sub && Owner(m_sub)->GetInvertPan();
}

bool CUnitPosition::InvertTilt() const
{
    return m_sub && Owner(m_sub)->GetInvertTilt();
}

bool CUnitPosition::SwapPanTilt() const
{
    return m_sub && Owner(m_sub)->GetSwapPanTilt();
}

void CUnitPosition::Advance(float seconds)
{
    m_effectState.SetOffset(m_effect.GetOffset());
    m_effectState.Step(m_effect.GetRate(seconds));
    m_effect.Evaluate(m_effectState);
    const CCoordinate effect = m_effectState.GetValue().GetCoordinate();
    const CCoordinate clamped(ClampSignedLevel(effect.GetX()), ClampSignedLevel(effect.GetY()));
    // Only a changed effect position renders and notifies, so an effect standing still causes no
    // writes.
    if (clamped != m_effectPosition)
    {
        m_effectPosition = clamped;
        Output();
        if (m_sub)
        {
            m_sub->Notify(500 + utPosition);
        }
    }
}

void CUnitPosition::GetValue(UnitType type, CValue& value)
{
    switch (type)
    {
    case utPosition:
        value = m_position;
        break;
    case utShape:
        value = CValue(m_effect);
        break;
    case utSpeed:
        value = m_speed;
        break;
    default:
        break;
    }
}

void CUnitPosition::GetOutputValue(UnitType type, CValue& value)
{
    if (type == utPosition)
    {
        // The value reported here is before invert, swap and highlight are applied.
        value = ClampedSum(m_position, m_effectPosition);
        return;
    }
    GetValue(type, value);
}

void CUnitPosition::SetValue(UnitType type, const CValue& value)
{
    switch (type)
    {
    case utPosition:
        SetPosition(value.GetCoordinate());
        break;
    case utShape:
    {
        if (m_effect.Replace(value.GetShape(), m_effectState))
        {
            WakeSub();
            if (m_sub)
            {
                m_sub->Notify(500 + utShape);
            }
        }
        break;
    }
    case utSpeed:
    {
        // Speed is a 0..1 level, unlike the signed position, and reaches the byte through
        // ScaleNormalised.
        const float speed = ClampUnitLevel(value.GetFloat());
        if (speed != m_speed)
        {
            m_speed = speed;
            Output();
            if (m_sub)
            {
                m_sub->Notify(500 + utSpeed);
            }
        }
        break;
    }
    default:
        break;
    }
}

bool CUnitPosition::Supports(UnitType type) const
{
    switch (type)
    {
    case utPosition:
    case utShape:
        return true;
    case utSpeed:
        // Speed exists only when the wheel has a Speed range; position and shape need no wheel.
        return m_wheel && m_wheel->CountRanges(cfSpeed) > 0;
    default:
        return false;
    }
}

void CUnitPosition::SetPosition(const CCoordinate& position)
{
    const CCoordinate clamped(ClampSignedLevel(position.GetX()), ClampSignedLevel(position.GetY()));
    if (clamped == m_position)
    {
        return;
    }
    m_position = clamped;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utPosition);
    }
}

void CUnitPosition::SetPositionHighlight(bool highlight)
{
    if (highlight == m_positionHighlight)
    {
        return;
    }
    m_positionHighlight = highlight;
    Output();
}

void CUnitPosition::Output()
{
    if (!m_sub)
    {
        return;
    }
    const CCoordinate c = ClampedSum(m_position, m_effectPosition);
    float x = c.GetX();
    float y = c.GetY();
    // Invert comes before swap, so on a swapped fixture inverting pan flips the value written to
    // the tilt channels.
    if (InvertPan())
    {
        x = -x;
    }
    if (InvertTilt())
    {
        y = -y;
    }
    if (SwapPanTilt())
    {
        std::swap(x, y);
    }
    if (m_positionHighlight)
    {
        // Highlight drives each axis to the opposite end, e.g. x 0.3 goes to -1, and x at 0 or
        // below goes to 1.
        x = x > 0.0f ? -1.0f : 1.0f;
        y = y > 0.0f ? -1.0f : 1.0f;
    }
    // -1..1 maps onto 0..1 for the split write: -1 gives 0, 0 gives 0.5, and 1 gives 1.
    WriteSplitLevel(m_sub, m_panCoarse, m_panFine, (ClampSignedLevel(x) + 1.0f) * 0.5f);
    WriteSplitLevel(m_sub, m_tiltCoarse, m_tiltFine, (ClampSignedLevel(y) + 1.0f) * 0.5f);
    if (m_wheel)
    {
        const CDmxFunction speed = m_wheel->FindRange(cfSpeed, 0);
        if (speed.IsDefined())
        {
            m_sub->WriteChannel(static_cast<uint16_t>(speed.GetOffset()),
                                static_cast<uint8_t>(speed.ScaleNormalised(m_speed)));
        }
    }
}

float CUnitPosition::PanToDegrees(float x) const
{
    // Half the travel lies on each side of centre, e.g. x 1 with 540 degrees of pan gives 270.
    const float degrees = x * m_anglePan * 0.5f;
    return InvertPan() ? -degrees : degrees;
}

float CUnitPosition::TiltToDegrees(float y) const
{
    const float degrees = y * m_angleTilt * 0.5f;
    return InvertTilt() ? -degrees : degrees;
}

float CUnitPosition::DegreesToPan(float degrees) const
{
    // A model without travel has nothing to convert; the centre is the answer.
    if (m_anglePan == 0.0f)
    {
        return 0.0f;
    }
    // The inverse of PanToDegrees, including the invert, so a round trip returns the same x.
    const float x = degrees / (m_anglePan * 0.5f);
    return InvertPan() ? -x : x;
}

float CUnitPosition::DegreesToTilt(float degrees) const
{
    if (m_angleTilt == 0.0f)
    {
        return 0.0f;
    }
    const float y = degrees / (m_angleTilt * 0.5f);
    return InvertTilt() ? -y : y;
}

CCoordinate CUnitPosition::GetFlipped(const CCoordinate& coordinate) const
{
    const float d = PanToDegrees(coordinate.GetX());
    const float e = TiltToDegrees(coordinate.GetY());
    // Pan moves half a turn back towards centre, e.g. with 540 degrees of travel, x 0.5 is 135
    // degrees, becomes -45, and so x is about -0.167. Tilt always ends up at -y, with or without
    // invert.
    const float x = d > 0.0f ? DegreesToPan(d - 180.0f) : DegreesToPan(d + 180.0f);
    const float y = DegreesToTilt(-e);
    // Clamping is needed for short travel, e.g. 180 degrees with x 0.2 gives 18, then -162
    // degrees, which is -1.8 before the clamp.
    return CCoordinate(ClampSignedLevel(x), ClampSignedLevel(y));
}

void CUnitPosition::Nudge(int direction, bool fine)
{
    // Steps are 0.005 or 0.0005 of the -1..1 range. Directions 0 and 1 lower and raise pan, 2 and
    // 3 raise and lower tilt, and any other value is ignored.
    const float step = fine ? 0.0005f : 0.005f;
    float x = m_position.GetX();
    float y = m_position.GetY();
    switch (direction)
    {
    case 0:
        x -= step;
        break;
    case 1:
        x += step;
        break;
    case 2:
        y += step;
        break;
    case 3:
        y -= step;
        break;
    default:
        return;
    }
    SetPosition(CCoordinate(ClampSignedLevel(x), ClampSignedLevel(y)));
}

int CUnitPosition::GetResolution() const
{
    // A single fine channel on only one axis still reports 8.
    return m_panFine.IsDefined() && m_tiltFine.IsDefined() ? 16 : 8;
}
