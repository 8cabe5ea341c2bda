#pragma once

#include "util/Colour16.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct SLevelText;
struct _TTF_Font;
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

// The picture DrawLevelBar draws into an image of the size given, kept as
// what decides its pixels, so that it can be compared with another and
// drawn one row at a time straight where it is shown. Two bars that
// compare equal have the same pixels.
class CLevelBar
{
public:
    CLevelBar() = default;
    CLevelBar(int32_t width, int32_t height, float level, const CColour16& colour, bool showNumber);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Into an image of the bar's size; any other image is left as it was.
    void Draw(CKelmarImage& image) const;
    // Writes a row's width pixels as Draw leaves them in that row, or only
    // the first and true for a row of one value (see Rows_BlendOntoColour);
    // to be used at once (it holds the bar's number as the font cache
    // draws it).
    std::function<bool(int, uint32_t*)> Rows() const;

    bool operator==(const CLevelBar& other) const;
    bool operator!=(const CLevelBar& other) const { return !(*this == other); }
    // The rows in which this bar's pixels can differ from the other's, as
    // runs [first, last) top down: all of them unless the two differ only
    // in their level (the rows between the two levels, and the number's
    // rows when the numbers differ).
    std::vector<std::pair<int32_t, int32_t>> RowsChangedFrom(const CLevelBar& other) const;

private:
    const SLevelText* Text() const;
    // With whole, every pixel of the row; otherwise only line[0] for a row
    // of one value. True for a row of one value.
    bool DrawRow(int32_t row, uint32_t* line, const SLevelText* text, bool whole) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_fadedRows = 0;
    uint32_t m_tint = 0;
    // The number: its font (none without one), value and colour.
    _TTF_Font* m_font = nullptr;
    unsigned m_number = 0;
    uint32_t m_textColour = 0;
};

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
