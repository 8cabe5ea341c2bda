#pragma once

#include "engine/core/Fx.h"
#include "engine/core/FxState.h"
#include "engine/patch/Unit.h"
#include "engine/personality/DmxFunction.h"
#include "util/Coordinate.h"

class CPersWheel;

// The beam direction of a moving head or scanner: a pan/tilt coordinate,
// a shape effect around it and the fixture's own movement speed. Applies
// the fixture's invert and swap options and converts to and from degrees
// with the model's travel angles.
class CUnitPosition : public CUnit
{
public:
    explicit CUnitPosition(CFixtureSub* sub);

    void SetChannel(const CDmxFunction& function);
    void SetAnglePan(float degrees) { m_anglePan = degrees; }
    void SetAngleTilt(float degrees) { m_angleTilt = degrees; }
    void SetWheel(CPersWheel* wheel);

    void Advance(float seconds) override;
    bool NeedsTicks() const override { return m_effect.IsMoving(m_effectState); }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void Output() override;

    void GetOutputValue(UnitType type, CValue& value) override;
    void SetPosition(const CCoordinate& position);
    void SetPositionHighlight(bool highlight) override;
    float PanToDegrees(float x) const;
    float TiltToDegrees(float y) const;
    float DegreesToPan(float degrees) const;
    float DegreesToTilt(float degrees) const;
    CCoordinate GetFlipped(const CCoordinate& coordinate) const override;
    void Nudge(int direction, bool fine);
    int GetResolution() const;
    bool HasPan() const { return m_panCoarse.IsDefined(); }
    bool HasTilt() const { return m_tiltCoarse.IsDefined(); }
    float GetAnglePan() const { return m_anglePan; }
    float GetAngleTilt() const { return m_angleTilt; }

private:
    bool InvertPan() const;
    bool InvertTilt() const;
    bool SwapPanTilt() const;

    float m_anglePan = 0.0f;
    float m_angleTilt = 0.0f;
    float m_speed = 0.0f;
    CDmxFunction m_panCoarse;
    CDmxFunction m_panFine;
    CDmxFunction m_tiltCoarse;
    CDmxFunction m_tiltFine;
    bool m_positionHighlight = false;
    CFx m_effect;
    CCoordinate m_position;
    CCoordinate m_effectPosition;
    CFxState m_effectState;
    CPersWheel* m_wheel = nullptr;
};
