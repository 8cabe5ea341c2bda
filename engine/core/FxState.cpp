/*
 * Keeps an effect's running phases and last result. Step advances a full-cycle phase and a
 * half-cycle phase, and GetAngle adds the offset to the full phase. NextRandomPoint follows the
 * half phase along the random walk. Each wrap of the half phase flags that the walk needs its next
 * segment.
 */
#include "engine/core/FxState.h"

#include <cmath>
#include <cstdlib>

CFxState::CFxState(TValueType valueType) : m_value(valueType) {}

void CFxState::Reset(bool randomStart)
{
    m_phase = 0.0;
    m_offset = randomStart ? std::rand() * kTwoPi / static_cast<double>(RAND_MAX) : 0.0;
}

void CFxState::Step(double increment)
{
    // A non-finite increment is dropped, since the wrap loops below could never bring it back into
    // range.
    if (!std::isfinite(increment))
    {
        return;
    }
    m_phase += increment;
    while (m_phase >= kTwoPi)
    {
        m_phase -= kTwoPi;
    }
    while (m_phase < 0.0)
    {
        m_phase += kTwoPi;
    }
    // The half phase wraps at π, so the walk gets a new segment twice per full cycle: from 3.0, a
    // step of 0.2 leaves about 0.058 and flags one.
    m_halfPhase += increment;
    while (m_halfPhase >= kPi)
    {
        m_halfPhase -= kPi;
        m_newSegment = true;
    }
    while (m_halfPhase < 0.0)
    {
        m_halfPhase += kPi;
        m_newSegment = true;
    }
}

bool CFxState::IsSettled() const
{
    return m_phase >= 0.0 && m_phase < kTwoPi && m_halfPhase >= 0.0 && m_halfPhase < kPi;
}

// Nothing is wrapped here, so the phases may go negative and IsSettled stays false until the next
// Step.
void CFxState::Rewind(double amount)
{
    m_phase -= amount;
    m_halfPhase -= amount;
}

double CFxState::GetAngle() const
{
    // The offset counts in turns: offset 0.25 with phase 5.5 gives 7.07, which wraps to about
    // 0.79.
    double angle = m_offset * kTwoPi + m_phase;
    while (angle >= kTwoPi)
    {
        angle -= kTwoPi;
    }
    while (angle < 0.0)
    {
        angle += kTwoPi;
    }
    return angle;
}

void CFxState::SetValue(const CValue& value)
{
    m_value = value;
}

void CFxState::ClearValue()
{
    m_value.Reset(m_value.GetType());
}

void CFxState::NextRandomPoint(double& x, double& y, CRgba& colour)
{
    if (m_newSegment)
    {
        m_newSegment = false;
        m_fromColour = m_toColour;
        m_toColour.Random();
        m_from = m_to;
        // Every target lies one unit from the last and inside the square.
        // Random draws are fractions of the generator's own range; after
        // many misses the step turns towards the centre, which always fits.
        for (int attempt = 0;; ++attempt)
        {
            CVector3 step(static_cast<float>(2.0 * std::rand() / static_cast<double>(RAND_MAX) - 1.0),
                          static_cast<float>(2.0 * std::rand() / static_cast<double>(RAND_MAX) - 1.0), 0.0f);
            if (attempt >= 100 || step.GetLength() == 0.0f)
            {
                step = CVector3(-m_from.GetX(), -m_from.GetY(), 0.0f);
                if (step.GetLength() == 0.0f)
                {
                    step = CVector3(1.0f, 0.0f, 0.0f);
                }
            }
            CVector3 unit;
            unit.Normalise(step);
            m_to = m_from + unit;
            if (m_to.GetX() >= -1.0f && m_to.GetX() <= 1.0f && m_to.GetY() >= -1.0f && m_to.GetY() <= 1.0f)
            {
                break;
            }
        }
    }
    // t runs from 0 to 1 across the segment; a half phase of π/2 places the point midway between
    // from and to.
    double t = m_halfPhase / kPi;
    while (t < 0.0)
    {
        t += 1.0;
    }
    while (t > 1.0)
    {
        t -= 1.0;
    }
    x = m_from.GetX() + (m_to.GetX() - m_from.GetX()) * t;
    y = m_from.GetY() + (m_to.GetY() - m_from.GetY()) * t;
    colour.Blend(m_fromColour, m_toColour, static_cast<float>(t));
}
