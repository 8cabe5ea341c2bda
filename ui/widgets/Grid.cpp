/*
 * Draws and drives a scrolling table whose cells take their texts, colours, icons and level bars
 * from callbacks, with a header row of column titles and a scroll bar at the right. Scroll state
 * lives in m_firstVisibleRow and m_visibleRowCount; SyncScrollBar pushes it to the bar after
 * changes, and moves of the bar come back through OnScrollBarMoved. Painting has two modes:
 * Invalidate marks a full redraw of frame, header and rows, while InvalidateRow only queues rows
 * for the next Draw to repaint alone. The selection is a rectangle in cell coordinates, x a column
 * and y a row, built by presses, drags and header double-clicks.
 */
#include "ui/widgets/Grid.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/PixelMath.h"
#include "ui/widgets/Scrollbar.h"
#include "util/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

CGrid::CGrid(CArea* parent, bool showSelection) : CArea(parent, 400, 250), m_showSelection(showSelection)
{
    SetName("CGrid");
    SetFontSize(11);
    // The bar's callback context is the grid itself, which OnScrollBarMoved casts back.
    m_scrollbar = new CScrollbar(this, 1);
    m_scrollbar->SetCallback(this, &CGrid::OnScrollBarMoved);
    m_scrollbar->SetHeaderBand(true);
    AddChild(m_scrollbar);
    SetTextColour(m_foregroundColour);
    SyncScrollBar();
    UpdateVisibleRows();
    m_selection = CRect();
}

// ---- Configuration ----

void CGrid::SetColumnCount(uint32_t count)
{
    // Clamped to 1 through kMaxColumns, so m_columnCount - 1 in GetCellRect and the divisions by
    // the column count never meet zero.
    count = std::max(1u, std::min(count, kMaxColumns));
    if (count != m_columnCount)
    {
        m_columnCount = count;
        SyncScrollBar();
        Invalidate();
    }
}

void CGrid::SetColumnWidth(uint32_t column, int32_t width)
{
    if (column >= kMaxColumns)
    {
        return;
    }
    if (m_columnWidths.size() <= column)
    {
        // Entries between the old end and the column take the default width; e.g. two stored
        // widths and column 4 grow the vector to five.
        m_columnWidths.resize(column + 1, kDefaultColumnWidth);
    }
    m_columnWidths[column] = width;
    SyncScrollBar();
    Invalidate();
}

int32_t CGrid::GetColumnWidth(uint32_t column) const
{
    return column < m_columnWidths.size() ? m_columnWidths[column] : kDefaultColumnWidth;
}

void CGrid::SetEqualColumns(bool equal)
{
    if (equal != m_equalWidths)
    {
        m_equalWidths = equal;
        SyncScrollBar();
        Invalidate();
    }
}

int32_t CGrid::GetFreeColumnWidth(uint32_t first, uint32_t last) const
{
    // Starts from the width less 15 pixels and the scroll bar, takes off each stored width outside
    // first..last, then splits the rest evenly over that range; columns with no stored width take
    // nothing off. E.g. 400 wide, a 20-pixel bar, widths 100, 50, 80 and range 1..2: (400 - 15 -
    // 20 - 100) / 2 = 132.
    int64_t free = static_cast<int64_t>(GetWidth()) - 15 - m_scrollbar->GetWidth();
    for (size_t i = 0; i < m_columnWidths.size(); ++i)
    {
        if (i < first || i > last)
        {
            free -= m_columnWidths[i];
        }
    }
    if (last < first)
    {
        return 0;
    }
    const int64_t width = free / (static_cast<int64_t>(last) - first + 1);
    // When the other columns already fill the width, the negative share gives 0.
    return width < 0 ? 0 : static_cast<int32_t>(width);
}

void CGrid::SetRowCount(uint32_t count)
{
    count = std::min(count, kMaxRows);
    if (count == m_rowCount)
    {
        return;
    }
    m_rowCount = count;
    // Keeps a full last page in view: with 10 visible rows, first row 90 and the count cut to 50,
    // the first row becomes 40; fewer rows than a page scroll to the top.
    const int32_t last = static_cast<int32_t>(m_rowCount) - static_cast<int32_t>(m_visibleRowCount);
    if (m_firstVisibleRow > last)
    {
        m_firstVisibleRow = std::max(last, 0);
    }
    SyncScrollBar();
    Invalidate();
}

void CGrid::SetHeaderHeight(int32_t height)
{
    if (height != m_headerHeight)
    {
        m_headerHeight = height;
        // The header height also becomes the scroll bar's width in Layout and the room kept for it
        // at the right in the column geometry.
        m_scrollbar->SetHeaderHeight(height);
        UpdateVisibleRows();
        Relayout();
    }
}

void CGrid::SetTallRows(bool tall)
{
    // UpdateVisibleRows repaints only if the count of whole rows changes.
    m_rowHeight = tall ? kTallRowHeight : kRowHeight;
    UpdateVisibleRows();
}

bool CGrid::IsRowVisible(uint32_t row) const
{
    // One unsigned compare covers both ends: with first row 5 and 10 visible, row 3 wraps to a
    // huge value and fails, row 14 gives 9 and passes, row 15 gives 10 and fails.
    return row - static_cast<uint32_t>(m_firstVisibleRow) < m_visibleRowCount;
}

CRgba CGrid::GetHighlightColour() const
{
    CRgba colour;
    colour.Scaled(m_foregroundColour, 0.6f);
    return colour;
}

void CGrid::UpdateVisibleRows()
{
    // A grid lower than its header and margins shows no row.
    const int32_t room = GetHeight() - m_headerHeight - 8;
    // Whole rows only: a 20-pixel header and 20-pixel rows in a 250-pixel grid give (250 - 20 - 8)
    // / 20 = 11.
    const uint32_t visible = (room > 0 && m_rowHeight > 0) ? static_cast<uint32_t>(room / m_rowHeight) : 0;
    if (visible != m_visibleRowCount)
    {
        m_visibleRowCount = visible;
        Invalidate();
    }
}

void CGrid::SyncScrollBar()
{
    m_scrollbar->SetEnabled(m_enabled);
    // Passes the total rows, the rows per page and the first shown row.
    m_scrollbar->SetRange(m_rowCount, m_visibleRowCount, static_cast<uint32_t>(m_firstVisibleRow));
}

// ---- Scrolling and selection ----

void CGrid::ScrollTo(uint32_t row)
{
    // Centres the row, then clamps to the last full page and only then to 0, so a table shorter
    // than a page starts at row 0. E.g. 100 rows, 10 visible: row 50 gives first row 45, row 98
    // gives 90, row 2 gives 0.
    int64_t first = static_cast<int64_t>(row) - static_cast<int64_t>(m_visibleRowCount / 2);
    first = std::min(first, static_cast<int64_t>(m_rowCount) - static_cast<int64_t>(m_visibleRowCount));
    first = std::max<int64_t>(first, 0);
    m_firstVisibleRow = static_cast<int32_t>(first);
    Invalidate();
    SyncScrollBar();
}

void CGrid::OnScrollBarMoved(void* context, CScrollbar* bar)
{
    CGrid* grid = static_cast<CGrid*>(context);
    // A disabled grid ignores the bar's position, and the sync below puts the grid's own position
    // back on the bar; an enabled one only queues its rows, leaving header and frame as drawn.
    if (grid->m_enabled)
    {
        const int32_t first = static_cast<int32_t>(std::min<uint32_t>(bar->GetPosition(), kMaxRows));
        if (first != grid->m_firstVisibleRow)
        {
            grid->m_firstVisibleRow = first;
            grid->InvalidateVisibleRows();
        }
    }
    grid->SyncScrollBar();
}

void CGrid::SetSelection(const CRect& selection)
{
    if (selection == m_selection)
    {
        return;
    }
    m_selection = selection;
    // A top row beyond the row count keeps its position but collapses to no cells; row -1 from a
    // header press is kept.
    if (m_selection.GetY() > static_cast<int64_t>(m_rowCount))
    {
        m_selection.SetWidth(0);
        m_selection.SetHeight(0);
    }
    Invalidate();
    // The callback runs after the repaint is requested, and only when both its context and
    // function are set.
    if (m_selectionContext && m_selectionFunction)
    {
        m_selectionFunction(m_selectionContext, this);
    }
}

void CGrid::ClearSelection()
{
    // Keeps the position; neither repaints nor calls the selection callback.
    m_selection.SetWidth(0);
    m_selection.SetHeight(0);
}

void CGrid::InvalidateRow(uint32_t row)
{
    // Rows off screen are dropped, and a row already queued is not queued twice.
    if (!IsRowVisible(row))
    {
        return;
    }
    if (std::find(m_queuedRows.begin(), m_queuedRows.end(), row) != m_queuedRows.end())
    {
        return;
    }
    m_queuedRows.push_back(row);
    // Dirty without the full redraw: the next paint draws only the queue.
    if (m_visible)
    {
        m_dirty = true;
    }
}

void CGrid::InvalidateVisibleRows()
{
    const uint32_t first = static_cast<uint32_t>(m_firstVisibleRow);
    const uint32_t end = std::min(m_rowCount, first + m_visibleRowCount);
    for (uint32_t row = first; row < end; ++row)
    {
        InvalidateRow(row);
    }
}

// ---- Geometry ----

int32_t CGrid::GetEqualWidth() const
{
    // The room left of the scroll bar less 6 pixels, split evenly: 400 wide, a 20-pixel header and
    // 4 columns give 374 / 4 = 93.
    const int32_t room = GetWidth() - m_headerHeight - 6;
    return room > 0 ? room / static_cast<int32_t>(m_columnCount) : 0;
}

int32_t CGrid::GetModeWidth(uint32_t column) const
{
    return m_equalWidths ? GetEqualWidth() : GetColumnWidth(column);
}

CRect CGrid::GetCellRect(uint32_t column, int32_t row) const
{
    // A column past the last gets the last column's rectangle.
    column = std::min(column, m_columnCount - 1);
    const int32_t width = GetWidth();
    // Cells start 5 pixels in, each after the widths of the columns before it.
    int64_t x = 5;
    for (uint32_t i = 0; i < column; ++i)
    {
        x += GetModeWidth(i);
    }
    int64_t cellWidth;
    if (m_equalWidths)
    {
        cellWidth = GetEqualWidth();
        // The last equal column also takes the remainder: with the numbers above, (400 - 20 - 5) %
        // 4 = 3, so it is 96 wide at x 5 + 3 * 93 = 284 and ends at 380, where the bar starts.
        if (column == m_columnCount - 1)
        {
            const int32_t rest = width - m_headerHeight - 5;
            cellWidth += rest > 0 ? rest % static_cast<int32_t>(m_columnCount) : 0;
        }
        cellWidth = std::min<int64_t>(cellWidth, width);
    }
    else if (column == m_columnCount - 1)
    {
        // With stored widths the last column stretches to 2 pixels short of the bar, whatever its
        // own width; if it comes out zero or negative, DrawCell skips it.
        cellWidth = width - m_headerHeight - 2 - x;
    }
    else
    {
        cellWidth = GetColumnWidth(column);
    }
    // Placed relative to the first shown row, so rows above it get negative y; each cell is one
    // pixel lower than the row pitch, leaving a gap.
    const int64_t y = m_headerHeight + 4 + (static_cast<int64_t>(row) - m_firstVisibleRow) * m_rowHeight;
    CRect rect;
    rect.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(cellWidth),
             m_rowHeight - 1);
    return rect;
}

void CGrid::CellAt(const CPoint& point, uint32_t& column, int32_t& row) const
{
    // The header, its last pixel line included, gives row -1; rows are not clamped to the row
    // count.
    if (point.y <= m_headerHeight)
    {
        row = -1;
    }
    else
    {
        row = m_firstVisibleRow + (point.y - m_headerHeight - 1) / m_rowHeight;
    }
    column = 0;
    // Walks right through the column widths while the point lies beyond them; the last column
    // takes every point further right. E.g. widths 100 and 50: x 120 leaves 20 after column 0 and
    // lands in column 1, x 100 leaves 0 and stays in column 0.
    int64_t x = static_cast<int64_t>(point.x) - GetCellRect(0, 0).GetWidth();
    while (x > 0 && column + 1 < m_columnCount)
    {
        ++column;
        x -= GetCellRect(column, 0).GetWidth();
    }
}

// ---- Callbacks ----

void CGrid::SetColumnTitleCallback(void* context, ColumnTitleCallback function)
{
    // Titles, presses, double-clicks and the wheel share one context, so the last of these four
    // setters chooses the context all four receive.
    m_sharedContext = context;
    m_columnTitleFunction = function;
}

void CGrid::SetCellCallback(void* context, CellCallback function)
{
    m_cellContext = context;
    m_cellFunction = function;
}

void CGrid::SetCellCallbackEx(void* context, CellCallbackEx function)
{
    m_cellExContext = context;
    m_cellExFunction = function;
}

void CGrid::SetSubtitleCallback(void* context, SubtitleCallback function)
{
    m_subtitleContext = context;
    m_subtitleFunction = function;
}

void CGrid::SetCellPressCallback(void* context, CellPressCallback function)
{
    m_sharedContext = context;
    m_cellPressFunction = function;
}

void CGrid::SetCellDoubleClickCallback(void* context, DoubleClickCallback function)
{
    m_sharedContext = context;
    m_doubleClickFunction = function;
}

void CGrid::SetWheelCallback(void* context, WheelCallback function)
{
    m_sharedContext = context;
    m_wheelFunction = function;
}

void CGrid::SetSelectionCallback(void* context, SelectionCallback function)
{
    m_selectionContext = context;
    m_selectionFunction = function;
}

// ---- Overridden area operations ----

void CGrid::SetForegroundColour(const CRgba& colour)
{
    // Relayout rebuilds the frame image, which is filled with the foreground colour.
    CArea::SetForegroundColour(colour);
    Relayout();
}

void CGrid::SetEnabled(bool enabled)
{
    if (enabled != m_enabled)
    {
        m_enabled = enabled;
        SyncScrollBar();
        Invalidate();
    }
}

void CGrid::Invalidate()
{
    // Every full invalidation, including those of the setters, makes the next Draw repaint
    // everything and drop the row queue.
    m_fullRedraw = true;
    CArea::Invalidate();
}

void CGrid::Layout()
{
    BuildFrameImage();
    // The bar is as wide as the header is high and spans the full height at the right edge.
    m_scrollbar->SetWidth(m_headerHeight);
    m_scrollbar->SetHeight(GetHeight());
    m_scrollbar->SetX(GetWidth() - m_scrollbar->GetWidth());
    UpdateVisibleRows();
    SyncScrollBar();
}

void CGrid::BuildFrameImage()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    GetGlyphManager().GetOnOffFrame(m_frameImage, width, height, false, false);
    // The frame is white while the parent reports this grid focused, else the foreground colour.
    const bool focused = m_parent && m_parent->IsFocused(this);
    const CRgba colour = focused ? CRgba(255, 255, 255, 255) : m_foregroundColour;
    m_frameImage.Fill(colour, true);
    // The header separator is drawn only on grids over 60 wide and 100 high, from x 3 to the
    // scroll bar, in the frame colour scaled by 0.6.
    if (width > 60 && height > 100)
    {
        CRgba line;
        line.Scaled(colour, 0.6f);
        m_frameImage.DrawLine(3, m_headerHeight + 1, width - m_headerHeight, m_headerHeight + 1, line);
    }
}

std::string CGrid::ShortenText(TTF_Font* font, const std::string& text, int32_t room)
{
    std::string shown = text;
    int width = 0;
    int height = 0;
    Screen_MeasureText(font, shown, width, height);
    // Shortens from the middle step by step until the text fits or is down to six bytes, so a text
    // can stay wider than the room.
    while (width > room && shown.size() > 6)
    {
        Utf8ShortenMiddleStep(shown);
        Screen_MeasureText(font, shown, width, height);
    }
    return shown;
}

std::string CGrid::GetColumnTitle(uint32_t column)
{
    std::string title;
    if (m_columnTitleFunction)
    {
        m_columnTitleFunction(m_sharedContext, this, column, title);
    }
    return title;
}

void CGrid::Draw()
{
    // Paints the frame built at the last layout or draw; header and rows are drawn only from 61 to
    // 1999 pixels wide.
    if (m_fullRedraw)
    {
        const int32_t width = GetWidth();
        Clear(m_backgroundColour);
        DrawImage(CPoint(0, 0), m_frameImage);
        if (width > 60 && width < 2000)
        {
            // Built now for the next full redraw, so a change of focus shows
            // then.
            BuildFrameImage();
            DrawHeader();
            DrawRows();
        }
        m_fullRedraw = false;
        // Every row was just painted, so the queue is dropped.
        m_queuedRows.clear();
        return;
    }
    for (uint32_t row : m_queuedRows)
    {
        // Rows may have scrolled out or been cut from the count since they were queued.
        if (IsRowVisible(row) && row < m_rowCount)
        {
            DrawRow(row);
        }
    }
    m_queuedRows.clear();
}

void CGrid::DrawHeader()
{
    // Set directly: the setter would mark the grid for another full redraw.
    m_textColour = m_foregroundColour;
    // Titles sit 9 pixels from each column's start, 4 inside its cells, near mid-header.
    const int32_t y = m_headerHeight / 2 + 2;
    int64_t offset = 0;
    for (uint32_t column = 0; column < m_columnCount; ++column)
    {
        const int32_t width = GetModeWidth(column);
        std::string title = GetColumnTitle(column);
        int textWidth = 0;
        int textHeight = 0;
        GetTextSize(title, textWidth, textHeight);
        while (width < textWidth && title.size() > 6)
        {
            Utf8ShortenMiddleStep(title);
            GetTextSize(title, textWidth, textHeight);
        }
        const int32_t x = 9 + static_cast<int32_t>(offset);
        DrawText(title, CPoint(x, y), 0, 2, true);
        // A disabled grid shades each non-empty title over its measured size, centred on the
        // title's line.
        if (!m_enabled && !title.empty())
        {
            CRect shade = MeasureText(title);
            shade.SetPosition(CPoint(x, y - shade.GetHeight() / 2));
            DrawShade(shade, false);
        }
        offset += width;
    }
}

void CGrid::DrawRows()
{
    // A grid no wider than twice the header leaves no room for cells and draws no rows.
    if (GetWidth() <= 2 * m_headerHeight)
    {
        return;
    }
    const uint32_t first = static_cast<uint32_t>(m_firstVisibleRow);
    const uint32_t end = std::min(m_rowCount, first + m_visibleRowCount);
    for (uint32_t row = first; row < end; ++row)
    {
        DrawRow(row);
    }
}

void CGrid::DrawRow(uint32_t row)
{
    for (uint32_t column = 0; column < m_columnCount; ++column)
    {
        DrawCell(column, row);
    }
}

void CGrid::DrawCell(uint32_t column, uint32_t row)
{
    const CRect rect = GetCellRect(column, static_cast<int32_t>(row));
    // Returns when neither cell context is set; a context without its function still draws a cell
    // with the defaults below.
    if ((!m_cellContext && !m_cellExContext) || rect.GetWidth() <= 0)
    {
        return;
    }
    ++m_cellDraws;
    CRgba background = m_backgroundColour;
    CRgba colour = m_foregroundColour;
    std::string text;
    std::string subtitle;
    bool highlight = false;
    std::vector<CKelmarImage> icons;
    float level = -1.0f;

    // The extended callback, which also gives a level, wins over the plain one when both are set.
    if (m_cellExContext && m_cellExFunction)
    {
        m_cellExFunction(m_cellExContext, this, column, row, text, colour, highlight, icons, level);
    }
    else if (m_cellContext && m_cellFunction)
    {
        m_cellFunction(m_cellContext, this, column, row, text, colour, highlight, icons);
    }
    const bool tall = m_rowHeight == kTallRowHeight;
    // Subtitles are asked for only in tall rows.
    if (tall && m_subtitleContext && m_subtitleFunction)
    {
        m_subtitleFunction(m_subtitleContext, this, column, row, subtitle);
    }
    if (highlight)
    {
        background = GetHighlightColour();
        // Highlighted text in the default colour turns to the background colour so it stays
        // readable; a colour the callback chose is kept.
        if (colour == m_foregroundColour)
        {
            colour = m_backgroundColour;
        }
    }

    // The cell is composed in a surface of its own size and drawn in one
    // blit: a scrolled table composes every visible cell, so no picture
    // makes a round trip between image and surface here. An opaque cell is
    // composed in the screen's own pixel format, so that its blit is a plain
    // copy instead of a conversion of every pixel (24-bit screens).
    const bool opaque = background.GetAlpha() == 255 && colour.GetAlpha() == 255;
    // Cell surfaces are capped at 4096 pixels each way and are at least one pixel high.
    const int cellWidth = std::min(rect.GetWidth(), 4096);
    const int cellHeight = std::min(std::max(rect.GetHeight(), 1), 4096);
    SDL_Surface* screen = Screen_GetSurface();
    SDL_Surface* created = nullptr;
    // The screen-format surface has no alpha mask; other cases, including no screen, use 32-bit
    // RGBA with the CSurface masks.
    if (opaque && screen && screen->format->BytesPerPixel >= 3)
    {
        const SDL_PixelFormat* format = screen->format;
        created = SDL_CreateRGBSurface(SDL_SWSURFACE, cellWidth, cellHeight, format->BitsPerPixel,
                                       format->Rmask, format->Gmask, format->Bmask, 0);
    }
    else
    {
        created = SDL_CreateRGBSurface(SDL_SWSURFACE, cellWidth, cellHeight, 32, CSurface::kRedMask,
                                       CSurface::kGreenMask, CSurface::kBlueMask, CSurface::kAlphaMask);
    }
    // Frees the surface on every return below, including the one for a failed creation.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> cell(created, &SDL_FreeSurface);
    SDL_Surface* surface = cell.get();
    if (!surface)
    {
        return;
    }
    const int32_t width = surface->w;
    const int32_t height = surface->h;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, background.GetRed(), background.GetGreen(),
                             background.GetBlue(), background.GetAlpha()));

    // Icons take one square per icon plus a pixel each and 2 more, from the left, and text starts
    // 5 pixels after them; e.g. two icons in a 19-pixel-high cell reserve 2 * 20 + 2 = 42 pixels.
    const int32_t iconArea =
        icons.empty() ? 0 : static_cast<int32_t>(icons.size()) * (rect.GetHeight() + 1) + 2;
    // A negative room (compared unsigned) shortens nothing.
    const int32_t room = rect.GetWidth() - iconArea - 8;
    TTF_Font* font = GetFont();
    if (!text.empty())
    {
        if (room >= 0)
        {
            text = ShortenText(font, text, room);
        }
        // Text sits at 30 % of the height in tall rows, above the subtitle at 70 %, and at
        // mid-height otherwise.
        const int32_t y = TruncatePixels(height * (tall ? 0.3 : 0.5));
        Surface_DrawTextFit(font, surface, text, colour, CPoint(iconArea + 5, y), 0, 2, true, width, height);
    }
    if (!subtitle.empty())
    {
        if (room >= 0)
        {
            subtitle = ShortenText(font, subtitle, room);
        }
        Surface_DrawTextFit(font, surface, subtitle, colour,
                            CPoint(iconArea + 5, TruncatePixels(height * 0.7)), 0, 2, true, width, height);
    }
    // The selection is in cell coordinates, so the cell's own column and row are tested; a
    // selected cell gets a one-pixel frame inset by one pixel.
    if (m_showSelection &&
        m_selection.Contains(CPoint(static_cast<int32_t>(column), static_cast<int32_t>(row))))
    {
        CRect frame;
        frame.Set(1, 1, width - 2, height - 2);
        Surface_DrawRect(surface, frame, m_foregroundColour);
    }
    if (!icons.empty())
    {
        CRect square = rect;
        square.FitAspect(1.0f, true);
        // Each icon is scaled to the side of the cell fitted to a square and placed left to right
        // at the top, one pixel apart.
        const int32_t side = std::max(std::min(square.GetWidth(), square.GetHeight()), 0);
        int32_t x = 0;
        for (const CKelmarImage& icon : icons)
        {
            CKelmarImage scaled(static_cast<uint32_t>(side), static_cast<uint32_t>(side));
            scaled.ScaleFrom(icon, true);
            CSurface picture(scaled);
            SDL_Rect place = {static_cast<Sint16>(x), 0, 0, 0};
            if (picture.Get() && side > 0)
            {
                SDL_BlitSurface(picture.Get(), nullptr, surface, &place);
            }
            x += side + 1;
        }
    }
    // A level that is not a number draws no bar.
    if (level >= 0.0f && std::isfinite(level))
    {
        // Levels above 1 fill the whole width; the bar is the bottom fifth of the cell and its
        // width the level's share of the cell, e.g. 0.42 of 100 pixels is 42.
        level = std::min(level, 1.0f);
        const int32_t barHeight = height / 5;
        CRect bar;
        bar.Set(0, height - barHeight, TruncatePixels(width * level), barHeight);
        if (bar.GetWidth() > 0)
        {
            // Inverted: the background's pixels take the colour and every
            // other pixel, the text among them, the background.
            if (highlight)
            {
                // The colours go the other way round, so pixels of the text colour become the
                // highlight colour and all others the text colour.
                SwapColours(surface, colour, background, bar);
            }
            else
            {
                SwapColours(surface, background, colour, bar);
            }
        }
    }
    // Where the surface has an alpha mask, an opaque cell turns off alpha blending so its blit
    // copies.
    if (opaque && surface->format->Amask)
    {
        // Every pixel is opaque: a plain copy shows the same.
        SDL_SetAlpha(surface, 0, 255);
    }
    BlitSurface(rect.GetPosition(), surface);
}

void CGrid::SwapColours(SDL_Surface* surface, const CRgba& a, const CRgba& b, const CRect& rect)
{
    // Within the part of rect inside the surface, pixels of colour a become b and every other
    // pixel becomes a.
    if (!surface || !surface->pixels)
    {
        return;
    }
    if (surface->format->BytesPerPixel != 4)
    {
        // Other formats pixel by pixel: the bar is a few rows only.
        const Uint32 first =
            SDL_MapRGBA(surface->format, a.GetRed(), a.GetGreen(), a.GetBlue(), a.GetAlpha());
        const Uint32 second =
            SDL_MapRGBA(surface->format, b.GetRed(), b.GetGreen(), b.GetBlue(), b.GetAlpha());
        for (int32_t y = std::max(rect.GetY(), 0); y < std::min(rect.Bottom(), surface->h); ++y)
        {
            for (int32_t x = std::max(rect.GetX(), 0); x < std::min(rect.Right(), surface->w); ++x)
            {
                const CPoint at(x, y);
                Surface_SetRawPixel(surface, at,
                                    Surface_GetRawPixelValue(surface, at) == first ? second : first);
            }
        }
        return;
    }
    const Uint32 first = SDL_MapRGBA(surface->format, a.GetRed(), a.GetGreen(), a.GetBlue(), a.GetAlpha());
    const Uint32 second = SDL_MapRGBA(surface->format, b.GetRed(), b.GetGreen(), b.GetBlue(), b.GetAlpha());
    const int32_t left = std::max(rect.GetX(), 0);
    const int32_t top = std::max(rect.GetY(), 0);
    const int32_t right = std::min(rect.Right(), surface->w);
    const int32_t bottom = std::min(rect.Bottom(), surface->h);
    // If the lock fails, the pixels stay unchanged.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
    {
        return;
    }
    for (int32_t y = top; y < bottom; ++y)
    {
        Uint32* pixels = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int32_t x = left; x < right; ++x)
        {
            pixels[x] = pixels[x] == first ? second : first;
        }
    }
    if (SDL_MUSTLOCK(surface))
    {
        SDL_UnlockSurface(surface);
    }
}

// ---- Mouse ----

CRect CGrid::SpanFromAnchor(uint32_t column, int32_t row) const
{
    const uint32_t pointerRow = static_cast<uint32_t>(row);
    // E.g. anchor column 1 row 5 and pointer column 3 row 2 give a span at column 1, row 2, 3
    // columns by 4 rows.
    const uint32_t firstRow = std::min(m_dragAnchorRow, pointerRow);
    const uint32_t lastRow = std::max(m_dragAnchorRow, pointerRow);
    const uint32_t firstColumn = std::min(m_dragAnchorColumn, column);
    const uint32_t lastColumn = std::max(m_dragAnchorColumn, column);
    // With one end on the header (row -1) the unsigned span wraps: the
    // rectangle gets no rows; with both there it covers row 0.
    CRect span;
    span.SetX(static_cast<int32_t>(firstColumn));
    span.SetY(static_cast<int32_t>(firstRow));
    span.SetWidth(static_cast<int32_t>(lastColumn - firstColumn + 1));
    span.SetHeight(static_cast<int32_t>(lastRow - firstRow + 1));
    return span;
}

void CGrid::StartDrag(uint32_t column, int32_t row)
{
    m_dragging = true;
    // Row -1 is stored as the largest unsigned value.
    m_dragAnchorRow = static_cast<uint32_t>(row);
    m_dragAnchorColumn = column;
}

void CGrid::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // Presses are consumed even on a disabled grid, which then changes nothing.
    consumed = true;
    if (!m_enabled)
    {
        return;
    }
    uint32_t column = 0;
    int32_t row = 0;
    CellAt(point, column, row);
    if (m_cellPressFunction)
    {
        // The press callback runs before the selection changes and gets the raw row, -1 on the
        // header.
        m_cellPressFunction(m_sharedContext, this, column, row, button);
    }
    StartDrag(column, row);
    CRect selection;
    // Shift spans from the current selection's top-left cell, not from the anchor, which is the
    // pressed cell: a selection at column 2 row 4 and a press at column 0 row 7 give column 0, row
    // 4, 3 by 4.
    if (IsShiftDown())
    {
        const int32_t x = m_selection.GetX();
        const int32_t y = m_selection.GetY();
        const int32_t firstColumn = std::min(x, static_cast<int32_t>(column));
        const int32_t lastColumn = std::max(x, static_cast<int32_t>(column));
        const int32_t firstRow = std::min(y, row);
        const int32_t lastRow = std::max(y, row);
        selection.SetX(firstColumn);
        selection.SetY(firstRow);
        selection.SetWidth(lastColumn - firstColumn + 1);
        selection.SetHeight(lastRow - firstRow + 1);
    }
    else
    {
        selection.SetX(static_cast<int32_t>(column));
        selection.SetY(row);
        selection.SetWidth(1);
        selection.SetHeight(1);
    }
    SetSelection(selection);
}

void CGrid::OnMouseMove(const CPoint& point)
{
    // Only moves between a press and its release change the selection.
    if (!m_dragging)
    {
        return;
    }
    uint32_t column = 0;
    int32_t row = 0;
    CellAt(point, column, row);
    SetSelection(SpanFromAnchor(column, row));
}

void CGrid::OnMouseUp(const CPoint& point, bool& consumed)
{
    m_dragging = false;
    consumed = true;
}

void CGrid::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    // A disabled grid leaves the wheel unconsumed.
    if (!m_enabled)
    {
        return;
    }
    if (m_wheelFunction)
    {
        uint32_t column = 0;
        int32_t row = 0;
        CellAt(point, column, row);
        // The callback may set consumed to keep the grid from scrolling.
        m_wheelFunction(m_sharedContext, this, column, row, step, consumed);
    }
    if (!consumed)
    {
        const int32_t before = m_firstVisibleRow;
        // One row per event whatever the step's size, positive steps upwards, bounded by what the
        // scroll bar says it can still scroll.
        if (step > 0)
        {
            if (m_scrollbar->CanScrollUp())
            {
                --m_firstVisibleRow;
            }
        }
        else if (m_scrollbar->CanScrollDown())
        {
            ++m_firstVisibleRow;
        }
        if (m_firstVisibleRow != before)
        {
            InvalidateVisibleRows();
        }
        SyncScrollBar();
    }
    consumed = true;
}

void CGrid::OnDoubleClick(const CPoint& point, int button)
{
    if (!m_enabled)
    {
        return;
    }
    uint32_t column = 0;
    int32_t row = 0;
    CellAt(point, column, row);
    // Any row below the header, even past the row count, goes to the double-click callback; only
    // the header selects.
    if (row >= 0)
    {
        if (m_doubleClickFunction)
        {
            m_doubleClickFunction(m_sharedContext, this, column, row);
        }
        return;
    }
    CRect whole;
    // Selects the whole column from row 0; the explicit Invalidate repaints even when that
    // selection was already set.
    whole.Set(static_cast<int32_t>(column), 0, 1, static_cast<int32_t>(m_rowCount));
    SetSelection(whole);
    Invalidate();
}
