#pragma once

#include "util/Colour16.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <vector>

class CPrxGoboManager;
class CPrxPersRef;
class CPrxPersSlot;
class CValue;

// The pictures of attribute values: free functions that draw one value of
// a fixture into an image whose size the caller chose (a grid cell, a tile
// of the programmer). By kind: bars for levels, a bar from the middle for
// rotations, colour pies for colours, glyphs for effects, shutter, lamp,
// reset and prism, gobo pictures for gobo wheels, the crosshair for a
// position, and a short text for the rest ("%u", "on"/"off", "%.0f%%").
// They hold no state; glyphs, fonts and the crosshair come from the global
// managers.
//
// A value of a type its kind does not draw, a missing wheel, slot, gobo or
// gobo manager leave the image exactly as it was passed. The image never
// changes size. Levels are limited to 0..1 (rotations to -1..1) before they
// become pixels or numbers; a value that is not a number counts as 0.

// Draws the value of the attribute kind (UnitType, any number; above 60 as
// text) in the foreground colour over the background colour. The
// personality finds wheel slots; the gobo manager resolves gobo
// identifiers (may be null).
void DrawAttributeValue(uint32_t kind, const CValue& value, const CRgba& foreground, const CRgba& background,
                        const CPrxPersRef& personality, CKelmarImage& image, CPrxGoboManager* goboManager);

// A bar from the bottom up to the level over scan lines in the colour's
// preview; the part above it at 30 % alpha. With showNumber (and the image
// wider than 20 pixels) the level in per cent is cut out of the bar's
// middle, in Arial 12 (10 up to 30 pixels wide).
void DrawLevelBar(CKelmarImage& image, float level, const CColour16& colour, bool showNumber);

// A bar from the vertical middle: up for positive values, down for
// negative ones; 0 fades the whole image.
void DrawCentreBar(CKelmarImage& image, float value, const CColour16& colour);

// The slot's colours as a pie; nothing without a slot.
void DrawSlotColours(const CPrxPersSlot* slot, CKelmarImage& image);

// The colours of a Colour value as a pie.
void DrawValueColours(const CValue& value, CKelmarImage& image);

// One colour fills the image; two split it diagonally from the top-right
// corner, one pixel a row; more share it in sectors of 360 / n degrees
// counter-clockwise from straight up, the rest of the circle in the last.
void DrawColourPie(const std::vector<CRgba>& colours, CKelmarImage& image);

// The angle of a pixel around the image's centre, 0..360: 0 (and 360)
// straight up, 90 to the left, 180 down, 270 to the right.
float GetPieAngle(int32_t column, int32_t row, int32_t width, int32_t height);
