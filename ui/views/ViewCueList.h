#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CAreaGroup;
class CCaptionBar;
class CCheckbox;
class CDialogDuration;
class CDialogRename;
class CDialogSelectFixture;
class CLabel;
class CProxyTavrik;
class CPrxCue;
class CPrxCueList;
class CPrxCueTarget;
class CPrxFixtureManager;
class CPrxOptions;
class CPrxSelectionCue;
class CPrxSelectionCueList;
class CPrxSelectionCueTarget;
class CPrxSelectionFixture;
class CViewButton;

// The cue-list editor (window 10): one cue list's cues (number with ">" on
// the current cue, running position, label, condition, delay, fade times)
// on one page and its targets on the other, with the list's loop and chase
// flags and release time. One entered time or condition applies to every
// selected cell of its column. The list edited is the first selected cue
// list at the time the view is shown; a list destroyed while shown (an undo
// of its creation) is dropped and the view shows nothing.
class CViewCueList : public CWindow
{
public:
    static constexpr uint32_t kMaxCues = 256;
    static constexpr uint32_t kMaxTargets = 256;

    CViewCueList(CArea* parent, CProxyTavrik* root);
    ~CViewCueList() override;

    // 0 cues, 1 targets.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }

    CPrxCueList* GetCueList() const { return m_list; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGridSmart<CPrxCue>* GetCueGrid() const { return m_cueGrid; }
    CGridSmart<CPrxCueTarget>* GetTargetGrid() const { return m_targetGrid; }
    CViewButton* GetCuesButton() const { return m_cues; }
    CViewButton* GetTargetsButton() const { return m_targets; }
    CViewButton* GetAddButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetUpButton() const { return m_up; }
    CViewButton* GetDownButton() const { return m_down; }
    CViewButton* GetEditButton() const { return m_edit; }
    CViewButton* GetChangeButton() const { return m_change; }
    CViewButton* GetCloseButton() const { return m_close; }
    CCheckbox* GetLoopBox() const { return m_loop; }
    CCheckbox* GetChaseBox() const { return m_chase; }
    CAreaGroup* GetReleaseGroup() const { return m_releaseGroup; }
    CLabel* GetReleaseLabel() const { return m_releaseLabel; }
    CDialogSelectFixture* GetAddTargetPicker() const { return m_addTarget; }
    CDialogSelectFixture* GetChangeTargetPicker() const { return m_changeTarget; }
    CDialogRename* GetRenameDialog() const { return m_rename; }
    CDialogDuration* GetTimeDialog() const { return m_timeDialog; }
    CDialogDuration* GetReleaseDialog() const { return m_releaseDialog; }

    // The grids' cell callback (context: the view), as a grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons, float& level);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    void ForgetDialogs();
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetCueCount(void* context, CGridSmart<CPrxCue>* grid);
    static CPrxCue* GetCueItem(void* context, CGridSmart<CPrxCue>* grid, int32_t row);
    static int32_t GetTargetCount(void* context, CGridSmart<CPrxCueTarget>* grid);
    static CPrxCueTarget* GetTargetItem(void* context, CGridSmart<CPrxCueTarget>* grid, int32_t row);
    static void OnCuePick(void* context, CGridSmart<CPrxCue>* grid, PickReason reason);
    static void OnTargetPick(void* context, CGridSmart<CPrxCueTarget>* grid, PickReason reason);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnGridSelection(void* context, CGrid* grid);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnBoxChanged(void* context, CCheckbox* checkbox);
    static void OnReleaseGroup(void* context, CAreaGroup* group);
    static void OnReleaseLabel(void* context, CLabel* label);
    static void OnRemoveHold(void* context, CAreaButton* button);

    void OnButton(CAreaButton* button);
    void UpdateTexts(int code);
    void Refresh();
    bool CanChangeCues() const;
    void ChangeCues();
    void ToggleCondition(CPrxCue* cue, uint32_t firstRow, uint32_t rows);
    void OpenTimeDialog(uint32_t column, int32_t row);
    void OpenRename(CPrxCue* cue);
    void OpenTargetPicker(bool add);
    void OpenReleaseDialog();
    void ApplyTimes();
    void RepointTargets();
    void SelectTargetFixtures();
    void Refill();
    void DropList();
    void InvalidateCueRow(const CPrxCue* cue);
    // The current cue moved: the row that showed the marker and the row
    // that takes it.
    void MoveCueMarker();
    void InvalidateTargetRow(const CPrxCueTarget* target);
    CAreaButton* ButtonForKey(int key) const;

    CProxyTavrik* m_root;
    CGridSmart<CPrxCueTarget>* m_targetGrid = nullptr;
    CGridSmart<CPrxCue>* m_cueGrid = nullptr;
    CViewButton* m_cues = nullptr;
    CViewButton* m_targets = nullptr;
    CViewButton* m_add = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_up = nullptr;
    CViewButton* m_down = nullptr;
    CViewButton* m_edit = nullptr;
    CViewButton* m_change = nullptr;
    CViewButton* m_close = nullptr;
    CPrxCueList* m_list = nullptr;
    CCheckbox* m_loop = nullptr;
    CCheckbox* m_chase = nullptr;
    CPrxSelectionFixture* m_fixtureSelection = nullptr;
    CPrxSelectionCueList* m_listSelection = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxSelectionCueTarget* m_targetSelection = nullptr;
    CPrxSelectionCue* m_cueSelection = nullptr;
    CObservedSet<CPrxCueTarget> m_observedTargets;
    CObservedSet<CPrxCue> m_observedCues;
    CDialogSelectFixture* m_addTarget = nullptr;
    CDialogSelectFixture* m_changeTarget = nullptr;
    CDialogRename* m_rename = nullptr;
    int m_mode = 2;
    // The cue row last drawn with the current-cue marker; -1 before any.
    int m_markedCue = -1;
    CDialogDuration* m_timeDialog = nullptr;
    CDialogDuration* m_releaseDialog = nullptr;
    CCaptionBar* m_caption = nullptr;
    CAreaGroup* m_releaseGroup = nullptr;
    CLabel* m_releaseLabel = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
};
