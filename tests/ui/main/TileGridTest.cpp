/*
 * Checks that SplitTileRect cuts a rectangle into equal pieces along columns, or along rows when
 * `rows` is set, each piece keeping the full other dimension, and that GetTileGridColumns picks a
 * column count from the tile count and the rectangle's width and height.
 */
#include "ui/main/TileGrid.h"

#include "support/AreaTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TileGrid, SplitsLeaveTheRestAsGapsBetweenLaterPieces)
{
    struct SCase
    {
        bool rows;
        CRect rect;
        uint32_t count;
        std::vector<int> starts;
        int size;
    };
    const std::vector<SCase> cases = {
        {false, MakeRect(0, 0, 10, 5), 3, {0, 3, 6}, 3},
        {false, MakeRect(0, 0, 11, 5), 3, {0, 3, 7}, 3},
        {false, MakeRect(5, 0, 14, 5), 4, {5, 8, 11, 15}, 3},
        {true, MakeRect(0, 20, 5, 11), 3, {20, 23, 27}, 3},
        {true, MakeRect(0, 20, 5, 11), 1, {20}, 11},
        {false, MakeRect(2, 0, 9, 5), 0, {2}, 9},
    };
    // In each case, `starts` lists the expected offsets on the split axis and `size` the length
    // every piece shares; a count of 0 still yields one piece covering the whole rectangle.
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.count);
        const std::vector<CRect> pieces = SplitTileRect(row.rows, row.rect, row.count);
        ASSERT_EQ(row.starts.size(), pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            EXPECT_EQ(row.starts[i], row.rows ? pieces[i].GetY() : pieces[i].GetX());
            EXPECT_EQ(row.size, row.rows ? pieces[i].GetHeight() : pieces[i].GetWidth());
            // The piece's extent across the split must equal the rectangle's.
            EXPECT_EQ(row.rows ? row.rect.GetWidth() : row.rect.GetHeight(),
                      row.rows ? pieces[i].GetWidth() : pieces[i].GetHeight());
        }
    }
}

TEST(TileGrid, ColumnsComeClosestToTheRectanglesShape)
{
    struct SCase
    {
        uint32_t n;
        int width;
        int height;
        uint32_t columns;
    };
    const std::vector<SCase> cases = {
        {4, 100, 50, 3}, {4, 50, 50, 2},  {1, 50, 50, 1}, {6, 112, 68, 3},
        {3, 300, 10, 3}, {5, 10, 300, 1}, {0, 10, 10, 0}, {2, 10, 0, 2},
    };
    // Zero tiles give zero columns, while a zero height still gives two columns for two tiles.
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(row.columns, GetTileGridColumns(row.n, row.width, row.height));
    }
}
