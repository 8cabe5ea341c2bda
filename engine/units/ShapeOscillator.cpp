/*
 * Advances the phase of a shape value and walks the random shape in straight unit-length segments.
 * Step adds a speed-dependent increment to both the full phase, wrapped at 2π, and the half phase,
 * wrapped at π. Each wrap of the half phase marks that the next NextRandomPoint call must draw a
 * new segment.
 */
#include "engine/units/ShapeOscillator.h"

#include <cmath>
#include <cstdlib>

namespace
{
const float kPiF = 3.14159265f;
const float kTwoPiF = 6.28318531f;
} // namespace

void CShapeOscillator::Reset(bool randomStart)
{
    m_offset = randomStart
                   ? static_cast<float>(std::rand() * 6.283185307179586 / static_cast<double>(RAND_MAX))
                   : 0.0f;
    m_phase = 0.0f;
}

void CShapeOscillator::Step(float seconds)
{
    // With speed 0 the increment is 0; with speed 0.5 and 0.02 seconds it is 1.02 to the power 3.5
    // minus 1, about 0.072.
    const float increment = std::pow(seconds + 1.0f, m_speed * 7.0f) - 1.0f;
    // A non-finite increment is dropped so the phases never become NaN or infinite.
    if (!std::isfinite(increment))
    {
        return;
    }
    m_phase += increment;
    while (m_phase >= kTwoPiF)
    {
        m_phase -= kTwoPiF;
    }
    m_halfPhase += increment;
    while (m_halfPhase >= kPiF)
    {
        m_halfPhase -= kPiF;
        m_newSegment = true;
    }
}

void CShapeOscillator::Rewind(float amount)
{
    m_phase -= amount;
    m_halfPhase -= amount;
}

float CShapeOscillator::GetAngle() const
{
    // The offset is a fraction of a turn added to the phase; a non-finite sum gives angle 0.
    float angle = m_offset * kTwoPiF + m_phase;
    if (!std::isfinite(angle))
    {
        return 0.0f;
    }
    while (angle >= kTwoPiF)
    {
        angle -= kTwoPiF;
    }
    return angle;
}

void CShapeOscillator::NextRandomPoint(float& x, float& y)
{
    if (m_newSegment)
    {
        m_newSegment = false;
        m_from = m_to;
        // Each attempt draws a random direction and steps one unit along it, retrying until the
        // end lies inside the square from -1 to 1. From attempt 100 on, the step points to the
        // origin instead, which from any point inside the square lands inside again, so the loop
        // ends.
        for (int attempt = 0;; ++attempt)
        {
            CVector3 step(2.0f * std::rand() / static_cast<float>(RAND_MAX) - 1.0f,
                          2.0f * std::rand() / static_cast<float>(RAND_MAX) - 1.0f, 0.0f);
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
    // The half phase runs from 0 to π along one segment, so t goes from 0 at its start to 1 at its
    // end; e.g. π/2 gives the midpoint.
    float t = m_halfPhase / kPiF;
    while (t < 0.0f)
    {
        t += 1.0f;
    }
    while (t > 1.0f)
    {
        t -= 1.0f;
    }
    x = m_from.GetX() + (m_to.GetX() - m_from.GetX()) * t;
    y = m_from.GetY() + (m_to.GetY() - m_from.GetY()) * t;
}
