#pragma once

#include "ui/dialogs/DialogSelectList.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CGrid;
class CProxyTavrik;
class CPrxStackList;
class CPrxStackListManager;

// Picks one stack list of the show by its label. "Ok" is enabled only while
// a list is chosen; choosing and confirming are two steps (a double click
// means nothing here). The owner reads GetStackList after result 1.
class CDialogSelectStackList : public CDialogSelectList<CPrxStackListManager, CPrxStackList>
{
public:
    CDialogSelectStackList(CArea* parent, CProxyTavrik* root);

    // Null when nothing is chosen, or the chosen list was destroyed.
    CPrxStackList* GetStackList() const { return m_choice; }
    // Preselects a list (or none) and scrolls to it.
    void SetStackList(CPrxStackList* list);

    // The grid's cell callback (context: the dialog), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    uint32_t CountLists() const override;
    CPrxStackList* ListAt(uint32_t index) const override;
    int IndexOfList(const CPrxStackList* list) const override;
    void ObserveLists() override;
};
