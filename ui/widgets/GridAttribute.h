#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "ui/widgets/GridSmart.h"

#include <cstdint>

class CPrxFixtureSub;
class CPrxGoboManager;
class CPrxPersRef;
class CValue;

// A grid of fixtures and cells against attribute kinds: column 0 is a text
// column of the plain grid (its title and cells come from the grid's own
// callbacks), every other column shows one attribute kind, with the kind's
// glyph in the header and in each cell the value drawn by the attribute
// renderer. Rows are picked as in every smart grid.
//
// Wider than 500 pixels the attribute columns are squares as wide as the
// header is high (less one) and column 0 takes the rest; at 500 or less
// the widths stay as they are.
//
// A cell whose number is 1 or more shows that number in green instead of
// its value; a value of type Unknown shows an empty black box; a Float that
// is not a number shows nothing either. Level kinds (not Fog, not the
// custom ones) draw a bar only 20 pixels wide, centred.
//
// The column and value callbacks take the grid's shared callback context
// (setting either sets it for all) and count as set when their function is.
class CGridAttribute : public CGridSmart<CPrxFixtureSub>
{
public:
    typedef void (*ColumnCallback)(void* context, CGridAttribute* grid, uint32_t column, UnitType& kind);
    // Called with the value Unknown, no personality, highlight false and
    // number -1.
    typedef void (*ValueCallback)(void* context, CGridAttribute* grid, uint32_t column, uint32_t row,
                                  UnitType& kind, CValue& value, bool& highlight, CPrxPersRef& personality,
                                  int32_t& number);

    // The bar width of the level kinds inside a cell.
    static constexpr uint32_t kNarrowWidth = 20;
    // Narrower grids keep their column widths.
    static constexpr int32_t kFitWidth = 500;

    // Two columns, own column widths. The gobo manager (may be null) stays
    // the owner's.
    CGridAttribute(CArea* parent, CPrxGoboManager* goboManager, bool showSelection);

    void SetColumnCallback(void* context, ColumnCallback function);
    void SetValueCallback(void* context, ValueCallback function);

    // 0 becomes 1, above 32 becomes 32; an unchanged count does nothing.
    void SetColumnCount(uint32_t count) override;
    void Layout() override;
    void DrawHeader() override;
    void DrawRow(uint32_t row) override;

    // Attribute columns header height - 1 wide, column 0 the rest; nothing
    // while the grid is 500 pixels wide or narrower.
    void FitColumns();

    // Whether the kind's bar is narrowed to 20 pixels in a cell.
    static bool IsNarrowKind(uint32_t kind);

protected:
    // One attribute cell (column 1 or more).
    void DrawCell(uint32_t column, uint32_t row);
    // The number in green, Arial 12, centred on the grid's background.
    void DrawNumber(CKelmarImage& image, int32_t number);

private:
    ColumnCallback m_columnFunction = nullptr;
    ValueCallback m_valueFunction = nullptr;
    CPrxGoboManager* m_goboManager;
};
