#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/views/AreaViewListManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CDialogDuration;
class CDialogRename;
class CProxyTavrik;
class CPrxCueList;
class CPrxCueListManager;
class CPrxCueTarget;
class CPrxFixtureManager;
class CPrxOptions;
class CPrxSelectionCueList;
class CViewButton;

// The cue-list manager (window 9): every cue list of the show in a grid
// (label, cues, attribute icons, target icons, loop mode, release time) with
// the commands to add, remove, rename, reorder and edit them. Loop mode and
// release time are edited in place by a double click. The view holds no show
// data: it calls the cue-list proxies and follows their notifications; its
// selection is the shared cue-list selection, so "Edit" opens the editor on
// what is picked here.
class CAreaViewCueListManager : public CAreaViewListManager
{
public:
    static constexpr uint32_t kMaxCueLists = 256;

    CAreaViewCueListManager(CArea* parent, CProxyTavrik* root);
    ~CAreaViewCueListManager() override;

    CGridSmart<CPrxCueList>* GetGrid() const { return m_grid; }
    CViewButton* GetWizardButton() const { return m_wizard; }
    CDialogRename* GetRenameDialog() const { return m_renameDialog; }
    CDialogDuration* GetDurationDialog() const { return m_durationDialog; }
    CArea* GetGenerator() const { return m_generator; }

    // The grid's cell callback (context: the view), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxCueList>* grid);
    static CPrxCueList* GetRowItem(void* context, CGridSmart<CPrxCueList>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxCueList>* grid, PickReason reason);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnWheel(void* context, CGrid* grid, uint32_t column, int32_t row, int step, bool& consumed);

    bool HasModel() const { return m_manager && m_selection; }
    void OnButton(CAreaButton* button) override;
    void OnRemoveHold() override;
    bool StepSelection(bool up) override;
    void SetTexts();
    void UpdateButtons();
    void Refresh();
    void InvalidateListRow(const CPrxCueList* list);
    void ScrollToSelection() override;
    void OpenRename(const std::vector<CPrxCueList*>& lists);
    CAreaButton* ButtonForKey(int key) const override;

    // The cue-list generator opens over this view with it.
    CProxyTavrik* m_root;
    CPrxCueListManager* m_manager = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxSelectionCueList* m_selection = nullptr;
    CPrxOptions* m_options = nullptr;
    CGridSmart<CPrxCueList>* m_grid = nullptr;
    CViewButton* m_wizard = nullptr;
    CDialogRename* m_renameDialog = nullptr;
    CDialogDuration* m_durationDialog = nullptr;
    CArea* m_generator = nullptr;
    CObservedSet<CPrxCueList> m_lists;
    CObservedSet<CPrxCueTarget> m_targets;
};
