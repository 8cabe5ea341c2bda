#pragma once

#include "ui/widgets/Grid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// What a smart grid asks its owner to do with the objects it picked.
enum PickReason
{
    // The picked objects become the owner's whole selection
    // (CSelection::SelectList).
    PickReplace = 2,
    // Each picked object is toggled in it (CSelection::ToggleList).
    PickToggle = 3,
};

// A grid whose rows are model objects: row i shows the object the owner's
// item callback gives for i. A plain press picks its row's object, a
// Ctrl-press toggles it, a Shift-press picks the span from the row pressed
// before, and a drag picks the span from the press to the pointer on every
// move; each list goes to the owner's pick callback with its reason. The
// grid keeps only the pointers it was handed and touches no object; the
// list is valid during the pick callback only.
//
// A press on a row without an object (the header, below the last item)
// picks nothing, and a drag that starts on the header reports empty lists,
// which empties the owner's selection. The second press of a double click
// arrives as a double click and picks nothing. The grid's cell-press
// callback is never called; everything else is the grid's.
template <class T> class CGridSmart : public CGrid
{
public:
    // Each counts as set when its context is.
    typedef int32_t (*CountCallback)(void* context, CGridSmart<T>* grid);
    typedef T* (*ItemCallback)(void* context, CGridSmart<T>* grid, int32_t row);
    typedef void (*PickCallback)(void* context, CGridSmart<T>* grid, PickReason reason);

    CGridSmart(CArea* parent, bool showSelection) : CGrid(parent, showSelection) {}

    void SetCountCallback(void* context, CountCallback function)
    {
        m_countContext = context;
        m_countFunction = function;
    }
    void SetItemCallback(void* context, ItemCallback function)
    {
        m_itemContext = context;
        m_itemFunction = function;
    }
    void SetPickCallback(void* context, PickCallback function)
    {
        m_pickContext = context;
        m_pickFunction = function;
    }
    const std::vector<T*>& GetPickedItems() const { return m_pickedItems; }
    int32_t GetLastClickedRow() const { return m_lastClickedRow; }

    void OnMouseDown(const CPoint& point, int button, bool& consumed) override
    {
        consumed = true;
        if (!m_enabled)
        {
            return;
        }
        uint32_t column = 0;
        int32_t row = 0;
        CellAt(point, column, row);
        m_pickedItems.clear();
        const int32_t count = GetCount();
        T* item = GetItem(row);
        if (IsShiftDown())
        {
            if (m_lastClickedRow >= count)
            {
                m_lastClickedRow = count - 1;
            }
            if (HasPick() && item)
            {
                const int32_t first = std::min(m_lastClickedRow, row);
                const int32_t last = std::max(m_lastClickedRow, row);
                for (int32_t i = first; i <= last; ++i)
                {
                    m_pickedItems.push_back(GetItem(i));
                }
                Pick(PickReplace);
            }
        }
        else if (IsCtrlDown())
        {
            if (HasPick() && item)
            {
                m_pickedItems.push_back(item);
                Pick(PickToggle);
            }
        }
        else
        {
            if (HasPick() && item)
            {
                m_pickedItems.push_back(item);
                Pick(PickReplace);
            }
            StartDrag(column, row);
            CRect cell;
            cell.SetX(static_cast<int32_t>(column));
            cell.SetY(row);
            cell.SetWidth(1);
            cell.SetHeight(1);
            SetSelection(cell);
        }
        m_lastClickedRow = row;
    }

    void OnMouseMove(const CPoint& point) override
    {
        if (!m_dragging)
        {
            return;
        }
        uint32_t column = 0;
        int32_t row = 0;
        CellAt(point, column, row);
        m_pickedItems.clear();
        const int32_t anchor = static_cast<int32_t>(m_dragAnchorRow);
        int32_t firstRow = 0;
        int32_t rowCount = 0;
        if (anchor < row)
        {
            if (anchor == -1)
            {
                // The press was on the header: the rows follow, nothing is
                // picked.
                firstRow = 0;
                rowCount = row + 2;
            }
            else
            {
                Append(anchor, row);
                firstRow = anchor;
                rowCount = row - anchor + 1;
            }
        }
        else if (anchor > row)
        {
            const int32_t top = std::max(row, 0);
            Append(top, anchor);
            firstRow = top;
            rowCount = anchor - top + 1;
        }
        else if (row == -1)
        {
            firstRow = 0;
            rowCount = 0;
        }
        else
        {
            Append(row, row);
            firstRow = row;
            rowCount = 1;
        }
        const uint32_t firstColumn = std::min(m_dragAnchorColumn, column);
        const uint32_t lastColumn = std::max(m_dragAnchorColumn, column);
        CRect span;
        span.SetX(static_cast<int32_t>(firstColumn));
        span.SetY(firstRow);
        span.SetWidth(static_cast<int32_t>(lastColumn - firstColumn + 1));
        span.SetHeight(rowCount);
        SetSelection(span);
        if (HasPick())
        {
            Pick(PickReplace);
        }
    }

    void OnMouseUp(const CPoint& point, bool& consumed) override
    {
        m_dragging = false;
        consumed = true;
    }

private:
    bool HasPick() const { return m_pickContext && m_pickFunction; }
    int32_t GetCount()
    {
        return (m_countContext && m_countFunction) ? m_countFunction(m_countContext, this) : 0;
    }
    T* GetItem(int32_t row)
    {
        return (m_itemContext && m_itemFunction) ? m_itemFunction(m_itemContext, this, row) : nullptr;
    }
    // The objects of the rows first..last, null ones as they come; nothing
    // without an item callback.
    void Append(int32_t first, int32_t last)
    {
        if (!(m_itemContext && m_itemFunction))
        {
            return;
        }
        for (int32_t i = first; i <= last; ++i)
        {
            m_pickedItems.push_back(GetItem(i));
        }
    }
    void Pick(PickReason reason) { m_pickFunction(m_pickContext, this, reason); }

    void* m_countContext = nullptr;
    CountCallback m_countFunction = nullptr;
    void* m_itemContext = nullptr;
    ItemCallback m_itemFunction = nullptr;
    void* m_pickContext = nullptr;
    PickCallback m_pickFunction = nullptr;
    int32_t m_lastClickedRow = -1;
    std::vector<T*> m_pickedItems;
};
