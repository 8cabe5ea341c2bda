#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CCheckbox;
class CDialogDuration;
class CDialogRename;
class CProxyTavrik;
class CPrxSelectionStack;
class CPrxSelectionStackList;
class CPrxStack;
class CPrxStackList;
class CViewButton;

// The stack-list editor (window 7, or shown over the stack-list manager):
// the stacks of one stack list in playing order, with their number (">" on
// the current one), running position, label, condition and delay. It adds,
// inserts, removes, reorders, cuts, copies and pastes stacks, sets their
// condition, delay and label, jumps the running list, and switches the
// list's loop flag. The list edited is the first selected stack list at the
// time the view is shown; a list destroyed while shown (an undo of its
// creation) is dropped and the view shows nothing.
class CViewStackList : public CWindow
{
public:
    static constexpr uint32_t kMaxStacks = 256;

    CViewStackList(CArea* parent, CProxyTavrik* root);
    ~CViewStackList() override;

    CPrxStackList* GetStackList() const { return m_list; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGridSmart<CPrxStack>* GetGrid() const { return m_grid; }
    CViewButton* GetAddButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetEditButton() const { return m_edit; }
    CViewButton* GetChangeButton() const { return m_change; }
    CViewButton* GetCloseButton() const { return m_close; }
    CViewButton* GetUpButton() const { return m_up; }
    CViewButton* GetDownButton() const { return m_down; }
    CCheckbox* GetLoopBox() const { return m_loop; }
    CDialogDuration* GetDelayDialog() const { return m_delayDialog; }
    CDialogRename* GetRenameDialog() const { return m_renameDialog; }

    // The grid's cell callback (context: the view), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxStack>* grid);
    static CPrxStack* GetRowItem(void* context, CGridSmart<CPrxStack>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxStack>* grid, PickReason reason);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnGridSelection(void* context, CGrid* grid);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnLoopChanged(void* context, CCheckbox* checkbox);
    static void OnRemoveHold(void* context, CAreaButton* button);

    bool HasModel() const { return m_list && m_stacks; }
    void OnButton(CAreaButton* button);
    void Change();
    void OpenDelayDialog();
    void OpenRenameDialog(CPrxStack* stack);
    void ApplyDelay();
    void Refresh();
    void InvalidateStackRow(const CPrxStack* stack);
    void ScrollToSelection();
    void StopObserving();
    CAreaButton* ButtonForKey(int key) const;

    CProxyTavrik* m_root;
    CGridSmart<CPrxStack>* m_grid = nullptr;
    CViewButton* m_add = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_up = nullptr;
    CViewButton* m_down = nullptr;
    CViewButton* m_edit = nullptr;
    CViewButton* m_change = nullptr;
    CViewButton* m_close = nullptr;
    CPrxStackList* m_list = nullptr;
    CCheckbox* m_loop = nullptr;
    CPrxSelectionStackList* m_lists = nullptr;
    CPrxSelectionStack* m_stacks = nullptr;
    CObservedSet<CPrxStack> m_observed;
    CDialogRename* m_renameDialog = nullptr;
    CDialogDuration* m_delayDialog = nullptr;
    CCaptionBar* m_caption = nullptr;
};
