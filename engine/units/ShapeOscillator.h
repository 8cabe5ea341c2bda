#pragma once

#include "util/Coordinate.h"
#include "util/Vector3.h"

// The phase of a shape value, kept in single precision, with its own speed.
class CShapeOscillator
{
public:
    CShapeOscillator() = default;

    void Reset(bool randomStart);
    void Step(float seconds);
    void Rewind(float amount);
    void SetOffset(float offset) { m_offset = offset; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetAngle() const;
    float GetHalfPhase() const { return m_halfPhase; }
    CCoordinate GetResult() const { return m_result; }
    void SetResult(const CCoordinate& result) { m_result = result; }

    // The point of the random walk at the current half phase, drawing the
    // next segment first when one is due.
    void NextRandomPoint(float& x, float& y);

private:
    CCoordinate m_result;
    CVector3 m_from;
    CVector3 m_to;
    bool m_newSegment = true;
    float m_phase = 0.0f;
    float m_halfPhase = 0.0f;
    float m_offset = 0.0f;
    float m_speed = 0.5f;
};
