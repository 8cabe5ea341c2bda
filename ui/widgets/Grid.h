#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CScrollbar;
struct SDL_Surface;

// The table of the toolkit: a header row of column titles over rows of
// equal height, with a scroll bar along the right edge as wide as the header
// is high. It holds no data: every title and every cell is asked of the
// owner through a callback when it is drawn, and presses, double clicks,
// wheel steps and selection changes are reported the same way. The mouse
// drives a rectangular selection of cells (in cell units: x the first
// column, y the first row).
//
// At most 32 columns and 1024 rows. Rows beyond 1024 are cut without a
// word: an owner with more items (a long folder in the file dialog) shows
// the first 1024.
//
// Redrawing: Invalidate repaints frame, header and every visible row;
// InvalidateRow queues one row, and a paint pass with only queued rows
// repaints just those. Each cell is composed off-screen at its own size
// and drawn in one piece. Grids of 60 pixels or less wide (or above 1999)
// draw only their background and frame.
//
// Callbacks: the column-title, cell-press, double-click and wheel callbacks
// share one context (the setter called last gives it to all four) and
// count as set when their function is; the cell, extended cell, subtitle
// and selection callbacks each have their own context and count as set
// when it is.
class CGrid : public CArea
{
public:
    typedef void (*ColumnTitleCallback)(void* context, CGrid* grid, uint32_t column, std::string& title);
    typedef void (*CellCallback)(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                                 CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    // The level is -1 for none, else a bar of 0..1 along the cell's bottom.
    typedef void (*CellCallbackEx)(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                   std::string& text, CRgba& colour, bool& highlight,
                                   std::vector<CKelmarImage>& icons, float& level);
    typedef void (*SubtitleCallback)(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                     std::string& subtitle);
    // Row -1 is the header; button 0 left, 1 right, 2 middle.
    typedef void (*CellPressCallback)(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    typedef void (*DoubleClickCallback)(void* context, CGrid* grid, uint32_t column, int32_t row);
    // Setting consumed stops the grid's own scrolling.
    typedef void (*WheelCallback)(void* context, CGrid* grid, uint32_t column, int32_t row, int step,
                                  bool& consumed);
    typedef void (*SelectionCallback)(void* context, CGrid* grid);

    static constexpr uint32_t kMaxColumns = 32;
    static constexpr uint32_t kMaxRows = 1024;
    // A column without a width of its own.
    static constexpr int32_t kDefaultColumnWidth = 50;
    static constexpr int32_t kRowHeight = 35;
    static constexpr int32_t kTallRowHeight = 51;

    // 400 x 250; with showSelection a frame marks every selected cell.
    CGrid(CArea* parent, bool showSelection);

    // 0 becomes 1, above 32 becomes 32.
    virtual void SetColumnCount(uint32_t count);
    uint32_t GetColumnCount() const { return m_columnCount; }
    uint32_t GetRowCount() const { return m_rowCount; }
    uint32_t GetVisibleRowCount() const { return m_visibleRowCount; }
    int32_t GetFirstVisibleRow() const { return m_firstVisibleRow; }
    // A column from 32 on has no place in the table and is ignored.
    void SetColumnWidth(uint32_t column, int32_t width);
    int32_t GetColumnWidth(uint32_t column) const;
    void SetEqualColumns(bool equal);
    bool HasEqualColumns() const { return m_equalWidths; }
    // The width each of the columns first..last gets when every other column
    // keeps its own width; 0 when there is no room.
    int32_t GetFreeColumnWidth(uint32_t first, uint32_t last) const;
    // Limited to 1024.
    void SetRowCount(uint32_t count);
    void SetHeaderHeight(int32_t height);
    int32_t GetHeaderHeight() const { return m_headerHeight; }
    void SetTallRows(bool tall);
    int32_t GetRowHeight() const { return m_rowHeight; }
    bool IsRowVisible(uint32_t row) const;
    // Foreground x 0.6: the background of highlighted cells.
    CRgba GetHighlightColour() const;

    // The row in the middle of the visible rows, as far as the rows allow.
    void ScrollTo(uint32_t row);
    void ScrollToTop() { ScrollTo(0); }
    void ScrollToBottom() { ScrollTo(m_rowCount); }

    // Emptied when it starts below the rows; repaints and calls back when
    // it changed.
    void SetSelection(const CRect& selection);
    CRect GetSelection() const { return m_selection; }
    // Empties it without a repaint or a callback.
    void ClearSelection();

    void InvalidateRow(uint32_t row);
    void InvalidateVisibleRows();
    const std::vector<uint32_t>& GetQueuedRows() const { return m_queuedRows; }
    bool IsFullRedrawPending() const { return m_fullRedraw; }

    // In the grid's own coordinates; the column limited to the last one.
    CRect GetCellRect(uint32_t column, int32_t row) const;
    // Row -1 on the header; points below the rows give rows at or beyond
    // the row count, points right of the table the last column.
    void CellAt(const CPoint& point, uint32_t& column, int32_t& row) const;

    void SetColumnTitleCallback(void* context, ColumnTitleCallback function);
    void SetCellCallback(void* context, CellCallback function);
    void SetCellCallbackEx(void* context, CellCallbackEx function);
    void SetSubtitleCallback(void* context, SubtitleCallback function);
    void SetCellPressCallback(void* context, CellPressCallback function);
    void SetCellDoubleClickCallback(void* context, DoubleClickCallback function);
    void SetWheelCallback(void* context, WheelCallback function);
    void SetSelectionCallback(void* context, SelectionCallback function);

    CScrollbar* GetScrollbar() const { return m_scrollbar; }
    bool IsShowingSelection() const { return m_showSelection; }
    bool IsDragging() const { return m_dragging; }
    const CKelmarImage& GetFrameImage() const { return m_frameImage; }
    // Cells composed since construction (tests and benchmarks).
    uint64_t GetCellDrawCount() const { return m_cellDraws; }

    // One step of middle shortening as the grid does it, repeated while the
    // text is wider than the room in the font and longer than 6 bytes.
    static std::string ShortenText(TTF_Font* font, const std::string& text, int32_t room);

    virtual std::string GetColumnTitle(uint32_t column);
    virtual void DrawRows();
    virtual void DrawHeader();
    virtual void DrawRow(uint32_t row);

    void SetForegroundColour(const CRgba& colour) override;
    void SetEnabled(bool enabled) override;
    void Invalidate() override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;
    void OnDoubleClick(const CPoint& point, int button) override;

protected:
    // One text cell, composed off-screen and drawn once.
    void DrawCell(uint32_t column, uint32_t row);
    // Inside the rectangle, pixels of colour a become b and all others a.
    static void SwapColours(SDL_Surface* surface, const CRgba& a, const CRgba& b, const CRect& rect);
    void SyncScrollBar();
    void UpdateVisibleRows();
    void BuildFrameImage();
    // The width of equal columns: (width - header height - 6) / count.
    int32_t GetEqualWidth() const;
    // The column's width in the current mode (not for the last column of
    // own widths, which takes the rest).
    int32_t GetModeWidth(uint32_t column) const;
    // Starts a drag at the cell and remembers it as the anchor.
    void StartDrag(uint32_t column, int32_t row);
    // The rectangle from the anchor to the cell, both included, rows and
    // columns compared unsigned.
    CRect SpanFromAnchor(uint32_t column, int32_t row) const;

    void* m_sharedContext = nullptr;
    uint32_t m_columnCount = 1;
    uint32_t m_rowCount = 0;
    int32_t m_firstVisibleRow = 0;
    uint32_t m_visibleRowCount = 0;
    int32_t m_headerHeight = 35;
    int32_t m_rowHeight = kRowHeight;
    bool m_equalWidths = true;
    bool m_fullRedraw = true;
    std::vector<int32_t> m_columnWidths;
    std::vector<uint32_t> m_queuedRows;
    CScrollbar* m_scrollbar = nullptr;
    void* m_cellContext = nullptr;
    CellCallback m_cellFunction = nullptr;
    void* m_cellExContext = nullptr;
    CellCallbackEx m_cellExFunction = nullptr;
    void* m_subtitleContext = nullptr;
    SubtitleCallback m_subtitleFunction = nullptr;
    void* m_selectionContext = nullptr;
    SelectionCallback m_selectionFunction = nullptr;
    CRect m_selection;
    bool m_showSelection;
    uint32_t m_dragAnchorRow = 0;
    uint32_t m_dragAnchorColumn = 0;
    bool m_dragging = false;
    ColumnTitleCallback m_columnTitleFunction = nullptr;
    CellPressCallback m_cellPressFunction = nullptr;
    DoubleClickCallback m_doubleClickFunction = nullptr;
    WheelCallback m_wheelFunction = nullptr;
    CKelmarImage m_frameImage;
    uint64_t m_cellDraws = 0;

private:
    static void OnScrollBarMoved(void* context, CScrollbar* bar);
};
