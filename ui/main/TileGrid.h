#pragma once

#include "ui/graphics/Area.h"
#include "util/Rect.h"

#include <cstdint>
#include <vector>

// How the fixture and cell tiles share their inside among their children.

// Splits a rectangle into count pieces along one axis (rows: horizontal
// bands, else columns). Each piece is extent div count long; the rest of
// the division lies as one-pixel gaps between the later pieces and after
// the last. A count below 2 yields the rectangle itself.
std::vector<CRect> SplitTileRect(bool rows, const CRect& rect, uint32_t count);

// The column count of a grid of n cells whose column-to-row ratio comes
// closest to the rectangle's width / height, searched from n columns down.
uint32_t GetTileGridColumns(uint32_t n, int32_t width, int32_t height);

// Places the areas row by row in that grid; surplus cells stay empty.
void PlaceTilesInGrid(const std::vector<CArea*>& areas, const CRect& rect);
