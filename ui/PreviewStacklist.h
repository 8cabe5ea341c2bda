#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"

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
class CPreviewStacklist : public CArea
{
public:
    CPreviewStacklist(CArea* parent, CProxyTavrik* root);
    ~CPreviewStacklist() override;

    void SetStackList(CPrxStackList* list);
    CPrxStackList* GetStackList() const { return m_list; }
    CGridSmart<CPrxStack>* GetGrid() const { return m_grid; }

    // The grid's cell callback (context: the preview), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnVisibilityChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxStack>* grid);
    static CPrxStack* GetRowItem(void* context, CGridSmart<CPrxStack>* grid, int32_t row);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    void SetRowCount();
    void Forget();

    CPrxStackList* m_list = nullptr;
    CGridSmart<CPrxStack>* m_grid = nullptr;
    CObservedSet<CPrxStack> m_stacks;
};
