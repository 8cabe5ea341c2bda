#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CProxyTavrik;
class CPrxCueList;
class CPrxCueListManager;
class CPrxFixtureManager;
class CPrxGroup;
class CPrxGroupManager;
class CPrxPlayback;
class CPrxSelectionCueList;
class CPrxSelectionGroup;
class CPrxSelectionStackList;
class CPrxStackList;
class CPrxStackListManager;
class CViewButton;

// Chooses what playbacks drive: cue lists, groups or stack lists, picked in
// the shared selections of the root proxy (so the pick stays selected in
// the other views), or nothing ("Clear"). It sends nothing itself: after
// "Ok" or "Clear" the owner applies the choice to its playbacks, each
// assignment an undoable batch.
class CDialogPlaybackAssignment : public CArea
{
public:
    // The mode numbers are the playback's functions.
    enum TMode
    {
        kModeCueLists = 0,
        kModeGroups = 1,
        kModeStackLists = 2,
        kModeClear = 3,
    };

    CDialogPlaybackAssignment(CArea* parent, CProxyTavrik* root);
    ~CDialogPlaybackAssignment() override;

    void Preselect(CPrxPlayback* playback);
    void PreselectList(const std::vector<CPrxPlayback*>& playbacks);
    void Apply(CPrxPlayback* playback);
    // One chosen target goes to every playback; several are dealt out in
    // order and the playbacks left over keep theirs.
    void ApplyList(const std::vector<CPrxPlayback*>& playbacks);
    void Refresh();
    int GetMode() const { return m_mode; }

    CGridSmart<CPrxStackList>* GetStackListGrid() const { return m_stackListGrid; }
    CGridSmart<CPrxCueList>* GetCueListGrid() const { return m_cueListGrid; }
    CGridSmart<CPrxGroup>* GetGroupGrid() const { return m_groupGrid; }
    CViewButton* GetStackListsButton() const { return m_stackListsButton; }
    CViewButton* GetCueListsButton() const { return m_cueListsButton; }
    CViewButton* GetGroupsButton() const { return m_groupsButton; }
    CViewButton* GetClearButton() const { return m_clear; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    const CObservedSet<CPrxCueList>& GetObservedCueLists() const { return m_observed; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static int32_t GetRowCount(void* context, CGridSmart<CPrxStackList>* grid);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxCueList>* grid);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxGroup>* grid);
    static CPrxStackList* GetRowItem(void* context, CGridSmart<CPrxStackList>* grid, int32_t row);
    static CPrxCueList* GetRowItem(void* context, CGridSmart<CPrxCueList>* grid, int32_t row);
    static CPrxGroup* GetRowItem(void* context, CGridSmart<CPrxGroup>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxStackList>* grid, PickReason reason);
    static void OnPick(void* context, CGridSmart<CPrxCueList>* grid, PickReason reason);
    static void OnPick(void* context, CGridSmart<CPrxGroup>* grid, PickReason reason);
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void OnButtonClick(void* context, CAreaButton* button);
    // The icon of the fixture class of the patched fixture or cell of that
    // name; empty for none.
    CKelmarImage ClassIcon(const std::string& name) const;
    void InvalidateChanged();
    void ScrollGrids();
    CAreaButton* ButtonOfKey(int key) const;

    CCaptionBar* m_caption = nullptr;
    CGridSmart<CPrxStackList>* m_stackListGrid = nullptr;
    CGridSmart<CPrxCueList>* m_cueListGrid = nullptr;
    CGridSmart<CPrxGroup>* m_groupGrid = nullptr;
    CViewButton* m_stackListsButton = nullptr;
    CViewButton* m_cueListsButton = nullptr;
    CViewButton* m_groupsButton = nullptr;
    CViewButton* m_clear = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CPrxStackListManager* m_stackLists = nullptr;
    CPrxCueListManager* m_cueLists = nullptr;
    CPrxGroupManager* m_groups = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxSelectionStackList* m_selectionStackList = nullptr;
    CPrxSelectionCueList* m_selectionCueList = nullptr;
    CPrxSelectionGroup* m_selectionGroup = nullptr;
    CObservedSet<CPrxCueList> m_observed{8192};
    int m_mode = kModeCueLists;
};
