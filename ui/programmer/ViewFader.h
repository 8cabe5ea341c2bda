#pragma once

#include "ui/widgets/AreaFader.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>

// A meter-style fader: a column of two-pixel bars in the meter colour up to
// the value, between frame lines and tick marks, with the value text in
// the middle. A range with a minimum other than 0 is centred: bars grow up
// or down from the middle. A press jumps to the point and drags from
// there; a right press sets the default value.
class CViewFader : public CAreaFader
{
public:
    static constexpr float kStep = 0.05f;

    CViewFader(CArea* parent, int32_t orientation);

    void SetValue(float value) override;
    void SetMinimum(float minimum) override;
    void SetMaximum(float maximum) override;
    void SetValueFromPoint(const CPoint& point) override;
    void StepUp();
    void StepDown();
    void SetColour(const CRgba& colour);
    CRgba GetColour() const { return m_colour; }
    int32_t GetOrientation() const { return m_orientation; }
    const CKelmarImage& GetMeterImage() const { return m_meterImage; }

    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;

private:
    void BuildMeter();

    int32_t m_orientation;
    CKelmarImage m_meterImage;
    CRgba m_colour;
};
