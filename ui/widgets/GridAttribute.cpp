/*
 * Builds an attribute grid on the smart grid. The constructor starts with two columns of their own
 * widths. FitColumns, run from Layout and on a column-count change, makes the attribute columns
 * squares and gives column 0 the rest. DrawHeader paints column 0's title and one glyph per
 * attribute column. DrawRow sends column 0 to the base text cell and every other column to
 * DrawCell, which composes the value in an image the size of the cell's content and draws it
 * centred. Both callbacks store the grid's shared context, so setting either replaces the context
 * the grid's other shared callbacks receive.
 */
#include "ui/widgets/GridAttribute.h"

#include "engine/core/Value.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/AttributeRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

CGridAttribute::CGridAttribute(CArea* parent, CPrxGoboManager* goboManager, bool showSelection)
    : CGridSmart<CPrxFixtureSub>(parent, showSelection), m_goboManager(goboManager)
{
    SetName("CGridAttribute");
    // Set directly: the setters would repaint a grid not yet shown.
    m_columnCount = 2;
    m_equalWidths = false;
    SyncScrollBar();
}

void CGridAttribute::SetColumnCallback(void* context, ColumnCallback function)
{
    m_sharedContext = context;
    m_columnFunction = function;
}

void CGridAttribute::SetValueCallback(void* context, ValueCallback function)
{
    m_sharedContext = context;
    m_valueFunction = function;
}

void CGridAttribute::SetColumnCount(uint32_t count)
{
    // Example: 0 becomes 1 and 40 becomes 32. Only a real change refits the widths, resyncs the
    // scroll bar and repaints.
    count = std::max(1u, std::min(count, kMaxColumns));
    if (count == m_columnCount)
    {
        return;
    }
    m_columnCount = count;
    FitColumns();
    SyncScrollBar();
    Invalidate();
}

void CGridAttribute::Layout()
{
    CGrid::Layout();
    FitColumns();
}

void CGridAttribute::FitColumns()
{
    const int32_t width = GetWidth();
    if (width <= kFitWidth)
    {
        return;
    }
    // Example: width 600, header 35 and five columns give a square of 34, four columns of 34 each,
    // and column 0 of 600 - 4 - 35 - 136 = 425. The header height taken off matches the scroll
    // bar, which is as wide as the header is high.
    const int32_t square = m_headerHeight - 1;
    const int64_t attributes = static_cast<int64_t>(m_columnCount) - 1;
    for (uint32_t column = 1; column < m_columnCount; ++column)
    {
        // The size check stores a width even when the value read back already equals the square,
        // as it can for a column with no entry of its own.
        if (GetColumnWidth(column) != square || column >= m_columnWidths.size())
        {
            SetColumnWidth(column, square);
        }
    }
    const int64_t rest = static_cast<int64_t>(width) - 4 - m_headerHeight - square * attributes;
    const int32_t first = static_cast<int32_t>(rest);
    if (m_columnWidths.empty() || GetColumnWidth(0) != first)
    {
        SetColumnWidth(0, first);
    }
}

bool CGridAttribute::IsNarrowKind(uint32_t kind)
{
    // Only the kinds listed here are narrowed; every other value falls to false.
    switch (kind)
    {
    case utSpeed:
    case utDimmer:
    case utIris:
    case utFocus:
    case utZoom:
    case utFrost:
    case utStrobeLinear:
    case utStrobePulse:
    case utStrobeRandom:
    case utColour1Scroll:
    case utColour2Scroll:
    case utColour3Scroll:
    case utColour1Random:
    case utColour2Random:
    case utColour3Random:
    case utCtc:
    case utGobo1Rotation:
    case utGobo2Rotation:
    case utGobo3Rotation:
    case utGoboScroll:
    case utGoboIndex:
    case utPrismRotation:
    case utPrismIndex:
    case utFan:
        return true;
    default:
        return false;
    }
}

void CGridAttribute::DrawHeader()
{
    // Set directly: the setter would mark the grid for another full redraw.
    m_textColour = m_foregroundColour;
    // With a 35-pixel header the title's anchor sits at y 19 and each glyph is a 32-pixel square;
    // a header of 3 pixels or less gives glyphs of size 0.
    const int32_t y = m_headerHeight / 2 + 2;
    const int32_t side = std::max(m_headerHeight - 3, 0);
    // In equal mode each left edge comes from the column index; with own widths it starts at 2 and
    // adds each column's width in turn.
    int64_t x = m_equalWidths ? 0 : 2;
    for (uint32_t column = 0; column < m_columnCount; ++column)
    {
        if (m_equalWidths)
        {
            x = static_cast<int64_t>(column) * GetEqualWidth();
        }
        const int32_t left = static_cast<int32_t>(x);
        if (column == 0)
        {
            const std::string title = GetColumnTitle(0);
            DrawText(title, CPoint(left + 9, y), 0, 2, true);
            if (!m_enabled && !title.empty())
            {
                // The shade covers just the measured title, centred on the same line the title is
                // drawn on.
                CRect shade = MeasureText(title);
                shade.SetPosition(CPoint(left + 9, y - shade.GetHeight() / 2));
                DrawShade(shade, false);
            }
        }
        else if (m_columnFunction)
        {
            // Without a column callback the column has no kind to show.
            UnitType kind = utParked;
            // The kind starts as Parked, so a callback that leaves it alone shows the Parked
            // glyph.
            m_columnFunction(m_sharedContext, this, column, kind);
            CKelmarImage glyph(static_cast<uint32_t>(side), static_cast<uint32_t>(side));
            glyph.ScaleFrom(GetGlyphManager().GetGlyph("attribute", GetUnitTypeName(kind), 32), true);
            DrawImage(CPoint(left + 3, 4), glyph);
            if (!m_enabled)
            {
                CRect shade;
                shade.Set(left + 3, 4, side, side);
                DrawShade(shade, false);
            }
        }
        if (!m_equalWidths)
        {
            x += GetColumnWidth(column);
        }
    }
}

void CGridAttribute::DrawRow(uint32_t row)
{
    // The base cell must be named with CGrid::, since this class's DrawCell hides it; column 0
    // therefore draws through the grid's text-cell callbacks.
    CGrid::DrawCell(0, row);
    for (uint32_t column = 1; column < m_columnCount; ++column)
    {
        DrawCell(column, row);
    }
}

void CGridAttribute::DrawCell(uint32_t column, uint32_t row)
{
    CRect rect = GetCellRect(column, static_cast<int32_t>(row));
    // Without a value callback, or for a cell of no width, not even the background is drawn, and
    // the cell is not counted.
    if (!m_valueFunction || rect.GetWidth() <= 0)
    {
        return;
    }
    ++m_cellDraws;
    UnitType kind = utParked;
    CValue value;
    bool highlight = false;
    CPrxPersRef personality;
    int32_t number = -1;
    m_valueFunction(m_sharedContext, this, column, row, kind, value, highlight, personality, number);

    FillRect(rect, highlight ? GetHighlightColour() : m_backgroundColour);
    if (m_showSelection &&
        m_selection.Contains(CPoint(static_cast<int32_t>(column), static_cast<int32_t>(row))))
    {
        CRect frame = rect;
        frame.Shrink(1);
        DrawFrame(frame, m_foregroundColour);
    }
    rect.Shrink(2);
    if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0)
    {
        return;
    }
    CKelmarImage image(static_cast<uint32_t>(rect.GetWidth()), static_cast<uint32_t>(rect.GetHeight()));
    // A number of 1 or more wins over any value; 0 and the default -1 fall through to the value.
    if (number >= 1)
    {
        DrawNumber(image, number);
    }
    else if (value.GetType() != vtUnknown &&
             !(value.GetType() == vtFloat && !std::isfinite(value.GetFloat())))
    {
        // A level that is not a number draws no bar: it has no height.
        if (IsNarrowKind(kind) && image.GetWidth() > kNarrowWidth)
        {
            image.SetWidth(kNarrowWidth);
        }
        const CRgba foreground = highlight ? m_backgroundColour : m_foregroundColour;
        const CRgba background = highlight ? m_foregroundColour : m_backgroundColour;
        DrawAttributeValue(kind, value, foreground, background, personality, image, m_goboManager);
    }
    const CPoint centre = rect.Centre();
    DrawImage(CPoint(centre.x - static_cast<int32_t>(image.GetWidth() / 2),
                     centre.y - static_cast<int32_t>(image.GetHeight() / 2)),
              image);
}

void CGridAttribute::DrawNumber(CKelmarImage& image, int32_t number)
{
    Image_DrawText(image, std::to_string(number), m_backgroundColour, CRgba(0, 255, 0, 255),
                   static_cast<int>(image.GetWidth() / 2), static_cast<int>(image.GetHeight() / 2), "Arial",
                   12, 2, 2);
}
