#pragma once

// A list manager view (cue lists or stack lists) in the UI harness on a show
// of its own: a cell as the grid draws it, and a double click on a cell.

#include "support/CueViewSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

template <typename T> struct SListManagerView : SCueView<T>
{
    using SCueView<T>::SCueView;

    std::string CellText(uint32_t column, uint32_t row) { return DrawCell(column, row, nullptr, nullptr); }
    // With whether the row is drawn highlighted.
    std::string CellText(uint32_t column, uint32_t row, bool* highlight)
    {
        return DrawCell(column, row, highlight, nullptr);
    }
    // With how many icons the cell shows.
    std::string CellText(uint32_t column, uint32_t row, size_t* iconCount)
    {
        return DrawCell(column, row, nullptr, iconCount);
    }
    void DoubleClickCell(uint32_t column, uint32_t row)
    {
        const CPoint point = this->Cell(this->view->GetGrid(), column, row);
        this->ui.DoubleClick(point.x, point.y);
    }

private:
    std::string DrawCell(uint32_t column, uint32_t row, bool* highlight, size_t* iconCount)
    {
        std::string text;
        CRgba colour;
        bool lit = false;
        std::vector<CKelmarImage> icons;
        T::GetCell(this->view, this->view->GetGrid(), column, row, text, colour, lit, icons);
        if (highlight)
        {
            *highlight = lit;
        }
        if (iconCount)
        {
            *iconCount = icons.size();
        }
        return text;
    }
};
