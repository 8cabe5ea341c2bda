#pragma once

#include "ui/dialogs/DialogSelectList.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CGrid;
class CProxyTavrik;
class CPrxCueList;
class CPrxCueListManager;
class CPrxFixtureManager;

// Picks one cue list of the show, shown with its label, the icons of its
// attribute kinds and those of the fixture classes it targets, so that
// lists of similar names can be told apart. "Ok" is enabled only while a
// list is chosen; a double click chooses and confirms at once. The owner
// reads GetCueList after result 1.
class CDialogSelectCueList : public CDialogSelectList<CPrxCueListManager, CPrxCueList>
{
public:
    CDialogSelectCueList(CArea* parent, CProxyTavrik* root);

    // Null when nothing is chosen, or the chosen list was destroyed.
    CPrxCueList* GetCueList() const { return m_choice; }
    // Preselects a list (or none) and scrolls to it.
    void SetCueList(CPrxCueList* list);

    // The grid's cell callback (context: the dialog), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void OnKeyDown(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    uint32_t CountLists() const override;
    CPrxCueList* ListAt(uint32_t index) const override;
    int IndexOfList(const CPrxCueList* list) const override;
    void ObserveLists() override;
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);

    CPrxFixtureManager* m_fixtures = nullptr;
};
