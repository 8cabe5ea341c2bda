#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/views/AreaViewListManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CProxyTavrik;
class CPrxOptions;
class CPrxSelectionStackList;
class CPrxStackList;
class CPrxStackListManager;
class CViewButton;
class CViewStackList;

// The stack-list manager (window 6): every stack list of the show in a grid
// (label, number of stacks, loop mode) with the commands to add, remove,
// rename, reorder and edit them. The view holds no show data: it calls the
// stack-list proxies and follows their notifications. Its selection is the
// shared stack-list selection, which the stack-list editor opens on; "Edit"
// shows that editor over this view.
class CAreaViewStackListManager : public CAreaViewListManager
{
public:
    static constexpr uint32_t kMaxStackLists = 256;

    CAreaViewStackListManager(CArea* parent, CProxyTavrik* root);
    ~CAreaViewStackListManager() override;

    CGridSmart<CPrxStackList>* GetGrid() const { return m_grid; }
    CViewStackList* GetEditor() const { return m_editor; }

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
    static int32_t GetRowCount(void* context, CGridSmart<CPrxStackList>* grid);
    static CPrxStackList* GetRowItem(void* context, CGridSmart<CPrxStackList>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxStackList>* grid, PickReason reason);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);

    bool HasModel() const { return m_manager && m_selection; }
    void OnButton(CAreaButton* button) override;
    void OnRemoveHold() override;
    bool StepSelection(bool up) override;
    void UpdateTexts(int code);
    void Refresh();
    void ReobserveStackLists();
    void InvalidateListRow(const CPrxStackList* list);
    void ScrollToSelection() override;
    void OpenEditor();
    void OpenRename(const std::vector<CPrxStackList*>& lists);
    void OnEscape() override;

    CProxyTavrik* m_root;
    CGridSmart<CPrxStackList>* m_grid = nullptr;
    CViewStackList* m_editor = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxStackListManager* m_manager = nullptr;
    CPrxSelectionStackList* m_selection = nullptr;
    CObservedSet<CPrxStackList> m_lists;
};
