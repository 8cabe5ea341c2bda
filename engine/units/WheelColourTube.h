#pragma once

#include "engine/units/WheelColour.h"

// A colour tube: a scroller with fixed scroll and random ranges on its
// first channel and three fixed control channels behind it.
class CWheelColourTube : public CWheelColour
{
public:
    explicit CWheelColourTube(CFixtureSub* sub);
    ~CWheelColourTube() override;

    void Output() override;
};
