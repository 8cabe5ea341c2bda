#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CDialogSelectCueList;
class CProxyTavrik;
class CPrxCueListManager;
class CPrxFixtureManager;
class CPrxSelectionStack;
class CPrxSelectionStackItem;
class CPrxStack;
class CPrxStackItem;
class CViewButton;

// The stack editor, shown over the stack-list editor: the items of one stack
// (each starts a cue list, named by label, from a cue) with the icons of the
// attributes and fixture classes of the cue list it names. Items are added
// through the cue list picker, removed, cut, copied and pasted; the arrows
// page through the stacks of the list. The stack edited is the first
// selected stack, followed while the view is shown; a stack destroyed while
// shown is dropped and the view shows nothing.
class CViewStack : public CWindow
{
public:
    static constexpr uint32_t kMaxItems = 128;

    CViewStack(CArea* parent, CProxyTavrik* root);
    ~CViewStack() override;

    CPrxStack* GetStack() const { return m_stack; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGridSmart<CPrxStackItem>* GetGrid() const { return m_grid; }
    CViewButton* GetAddButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetLeftButton() const { return m_left; }
    CViewButton* GetRightButton() const { return m_right; }
    CViewButton* GetCloseButton() const { return m_close; }
    CDialogSelectCueList* GetPicker() const { return m_picker; }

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
    static int32_t GetRowCount(void* context, CGridSmart<CPrxStackItem>* grid);
    static CPrxStackItem* GetRowItem(void* context, CGridSmart<CPrxStackItem>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxStackItem>* grid, PickReason reason);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnRemoveHold(void* context, CAreaButton* button);

    void OnButton(CAreaButton* button);
    void Refresh();
    void TakeStack(CPrxStack* stack);
    void InvalidateItemRow(const CPrxStackItem* item);
    void ScrollToSelection();
    CAreaButton* ButtonForKey(int key) const;

    CProxyTavrik* m_root;
    CPrxCueListManager* m_cueLists = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CGridSmart<CPrxStackItem>* m_grid = nullptr;
    CViewButton* m_add = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_left = nullptr;
    CViewButton* m_right = nullptr;
    CViewButton* m_close = nullptr;
    CPrxStack* m_stack = nullptr;
    CPrxSelectionStack* m_stacks = nullptr;
    CPrxSelectionStackItem* m_items = nullptr;
    CObservedSet<CPrxStackItem> m_observed;
    CCaptionBar* m_caption = nullptr;
    CDialogSelectCueList* m_picker = nullptr;
};
