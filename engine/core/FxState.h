#pragma once

#include "engine/core/Value.h"
#include "util/Rgba.h"
#include "util/Vector3.h"

// The angles every effect is played in, in double precision.
const double kHalfPi = 1.5707963267948966;
const double kPi = 3.141592653589793;
const double kThreeHalfPi = 4.71238898038469;
const double kTwoPi = 6.283185307179586;
// One engine tick in seconds; effect periods are quoted at this rate.
const double kEngineTick = 0.025;

// The running state of one effect inside a unit: the phase accumulators,
// the random segment being travelled and the latest result.
class CFxState
{
public:
    // The result kind: Float for intensity and iris, Coordinate for
    // position, Colour for the colour mix.
    explicit CFxState(TValueType valueType);

    // Back to the start of the cycle. A random start puts a random angle in
    // the offset (the next tick replaces it with the effect's own).
    void Reset(bool randomStart);
    void SetOffset(double offset) { m_offset = offset; }
    // Advances the phase and the half phase; a wrap of the half phase
    // starts a new random segment.
    void Step(double increment);
    void Rewind(double amount);
    // offset x 2 pi + phase, within [0, 2 pi).
    double GetAngle() const;
    double GetPhase() const { return m_phase; }
    // A step of nothing would leave the state as it is: both phases lie
    // within their cycles.
    bool IsSettled() const;
    double GetHalfPhase() const { return m_halfPhase; }

    CValue GetValue() const { return m_value; }
    float GetFloat() const { return m_value.GetFloat(); }
    CColour16 GetColour() const { return m_value.GetColour(); }
    void SetValue(const CValue& value);
    void ClearValue();
    TValueType GetValueType() const { return m_value.GetType(); }

    // The point and colour of the random walk at the current half phase,
    // drawing the next segment first when one is due.
    void NextRandomPoint(double& x, double& y, CRgba& colour);

private:
    CVector3 m_from;
    CVector3 m_to;
    CRgba m_fromColour;
    CRgba m_toColour;
    bool m_newSegment = true;
    CValue m_value;
    double m_phase = 0.0;
    double m_halfPhase = 0.0;
    double m_offset = 0.0;
};
