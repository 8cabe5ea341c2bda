/*
 * Lays areas out in a grid of near-equal cells. GetTileGridColumns picks the column count whose
 * columns-to-rows ratio comes closest to the rectangle's aspect. PlaceTilesInGrid splits the
 * rectangle into row bands and each band into cells with SplitTileRect, then hands cells to the
 * areas in order, row by row.
 */
#include "ui/main/TileGrid.h"

#include <cmath>

std::vector<CRect> SplitTileRect(bool rows, const CRect& rect, uint32_t count)
{
    // Zero or one piece gives back the whole rectangle.
    if (count < 2)
    {
        return {rect};
    }
    const int32_t extent = rows ? rect.GetHeight() : rect.GetWidth();
    const int32_t size = extent / static_cast<int32_t>(count);
    int32_t rest = extent % static_cast<int32_t>(count);
    int32_t at = rows ? rect.GetY() : rect.GetX();
    std::vector<CRect> pieces;
    for (uint32_t k = count; k >= 1; --k)
    {
        CRect piece;
        if (rows)
        {
            piece.Set(rect.GetX(), at, rect.GetWidth(), size);
        }
        else
        {
            piece.Set(at, rect.GetY(), size, rect.GetHeight());
        }
        pieces.push_back(piece);
        // The remainder widens the gaps between pieces, not the pieces, and goes mostly toward the
        // end: a height of 11 in 3 rows gives pieces 3 high at 0, 3 and 7.
        const int32_t step = rest / static_cast<int32_t>(k);
        at += size + step;
        rest -= step;
    }
    return pieces;
}

uint32_t GetTileGridColumns(uint32_t n, int32_t width, int32_t height)
{
    // Zero tiles or a rectangle with no height returns n, putting every tile in one row.
    if (n == 0 || height <= 0)
    {
        return n;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    uint32_t columns = n;
    float ratio = static_cast<float>(n);
    while (columns - 1 != 0)
    {
        const uint32_t fewer = columns - 1;
        const uint32_t rows = (n + fewer - 1) / fewer;
        const float next = static_cast<float>(fewer) / static_cast<float>(rows);
        // Drops a column while that brings the ratio closer to the aspect and stops at the first
        // step that does not. Four tiles in 200 by 100 (aspect 2) go from 4 columns (ratio 4) to 3
        // (3/2 = 1.5); 2 columns (2/2 = 1) is farther off, so the result is 3.
        if (std::fabs(aspect - ratio) > std::fabs(aspect - next))
        {
            columns = fewer;
            ratio = next;
        }
        else
        {
            break;
        }
    }
    return columns;
}

void PlaceTilesInGrid(const std::vector<CArea*>& areas, const CRect& rect)
{
    const uint32_t n = static_cast<uint32_t>(areas.size());
    if (n == 0)
    {
        return;
    }
    const uint32_t columns = GetTileGridColumns(n, rect.GetWidth(), rect.GetHeight());
    const uint32_t rows = (n + columns - 1) / columns;
    size_t next = 0;
    for (const CRect& band : SplitTileRect(true, rect, rows))
    {
        for (const CRect& cell : SplitTileRect(false, band, columns))
        {
            // Cells past the last area stay unassigned, so with 4 tiles in 3 columns the second
            // row's last two cells are empty.
            if (next < areas.size())
            {
                areas[next++]->SetRect(cell);
            }
        }
    }
}
