#pragma once

#include "ui/widgets/AreaButton.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <string>

// The hardware-like button of the main screen: its face is a skin picture
// chosen at every paint from the skin style, the on state, the LED colour's
// family and whether it is pressed, so a lit button shows a coloured lamp.
// Everything else is the push button's.
class CAreaButtonLed : public CAreaButton
{
public:
    CAreaButtonLed(CArea* parent, int32_t skinStyle, int32_t mode);

    void SetLedColour(const CRgba& colour);
    CRgba GetLedColour() const { return m_ledColour; }
    // The skin picture the button shows in its current state.
    std::string GetFaceName() const;

    void Draw() override;

private:
    CRgba m_ledColour;
    // The face last drawn, by skin, style and name: a button repaints far
    // more often than it changes state, and the XGA+ face is resampled (styles
    // 2 and 3 share names, so the style is part of the key).
    std::string m_faceSkin;
    int32_t m_faceStyle = -1;
    std::string m_faceName;
    CKelmarImage m_face;
};
