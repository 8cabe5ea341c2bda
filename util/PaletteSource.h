#pragma once

#include "util/Rgba.h"

#include <cstdint>

// Where a new colour table of an image takes its colours from: the colour
// library's palettes in the program. Kept abstract here so the image codec
// needs nothing of the engine.
class CPaletteSource
{
public:
    virtual ~CPaletteSource() = default;
    // Colour index of the first palette holding exactly count colours; false
    // when there is no such palette or colour.
    virtual bool GetPaletteColour(uint32_t count, uint32_t index, CRgba& colour) const = 0;
};
