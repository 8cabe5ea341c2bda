#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CProxyTavrik;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxGroup;
class CPrxGroupMember;
class CPrxSelectionFixture;
class CPrxSelectionGroup;
class CPrxSelectionGroupMember;
class CViewButton;

// Fills one group with fixtures and cells (window 4, and the modal editor
// of the group view): the patched fixtures, every cell and the group's
// members side by side, with buttons that add the selected entries, every
// other fixture or every entry of one fixture class. The edited group is
// the first selected group when the editor is shown; picks in the fixture
// and cell lists are the engine's fixture selection.
class CDialogGroupMember : public CWindow
{
public:
    CDialogGroupMember(CArea* parent, CProxyTavrik* root);
    ~CDialogGroupMember() override;

    CPrxGroup* GetGroup() const { return m_group; }
    CGridSmart<CPrxGroupMember>* GetMemberGrid() const { return m_memberGrid; }
    CGridSmart<CPrxFixtureSub>* GetFixtureGrid() const { return m_fixtureGrid; }
    CGridSmart<CPrxFixtureSub>* GetCellGrid() const { return m_cellGrid; }
    CViewButton* GetCloseButton() const { return m_close; }
    CViewButton* GetClassButton() const { return m_class; }
    CViewButton* GetOddButton() const { return m_odd; }
    CViewButton* GetEvenButton() const { return m_even; }
    CViewButton* GetSelectionButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    const CObservedSet<CPrxGroupMember>& GetObservedMembers() const { return m_members; }

    // The grids' cell callback (context: the editor), as the grids draw.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Refresh();

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    template <class T> static int32_t GetRowCount(void* context, CGridSmart<T>* grid);
    template <class T> static T* GetRowItem(void* context, CGridSmart<T>* grid, int32_t row);
    template <class T> static void OnPick(void* context, CGridSmart<T>* grid, PickReason reason);
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnButtonHold(void* context, CAreaButton* button);

    void OnButton(CAreaButton* button);
    // Stops observing the group and its members and forgets them.
    void DropGroup();
    void StepMember(int delta);

    CProxyTavrik* m_root;
    CPrxGroup* m_group = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxSelectionGroup* m_groupSelection = nullptr;
    CPrxSelectionGroupMember* m_memberSelection = nullptr;
    CPrxSelectionFixture* m_fixtureSelection = nullptr;
    CGridSmart<CPrxGroupMember>* m_memberGrid = nullptr;
    CGridSmart<CPrxFixtureSub>* m_fixtureGrid = nullptr;
    CGridSmart<CPrxFixtureSub>* m_cellGrid = nullptr;
    CViewButton* m_close = nullptr;
    CViewButton* m_class = nullptr;
    CViewButton* m_add = nullptr;
    CViewButton* m_odd = nullptr;
    CViewButton* m_even = nullptr;
    CViewButton* m_remove = nullptr;
    CObservedSet<CPrxGroupMember> m_members;
};
