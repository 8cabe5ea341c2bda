#pragma once

#include "ui/views/PreviewList.h"

#include <cstdint>
#include <string>
#include <vector>

class CProxyTavrik;
class CPrxStack;
class CPrxStackList;

// A read-only look at the stacks of the stack list a playback drives:
// number (">" on the current stack), running position coloured by state,
// label, condition and delay. A double click jumps the list to that stack.
// The owner gives the list each time it shows the preview; hidden, it
// forgets it.
class CPreviewStacklist : public CPreviewList<CPrxStackList, CPrxStack>
{
public:
    CPreviewStacklist(CArea* parent, CProxyTavrik* root);

    void SetStackList(CPrxStackList* list);
    CPrxStackList* GetStackList() const { return m_owner; }

    // The grid's cell callback (context: the preview), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Layout() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    uint32_t CountItems() const override;
    CPrxStack* GetItemAt(uint32_t index) const override;
    int IndexOfItem(const CPrxStack* item) const override;
    void ObserveItems() override;
    int GetCurrentRow() const override;
};
