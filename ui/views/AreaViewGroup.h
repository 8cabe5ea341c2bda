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
class CPrxGroup;
class CPrxGroupManager;
class CPrxGroupMember;
class CPrxOptions;
class CPrxSelectionGroup;
class CPrxSelectionGroupMember;
class CViewButton;

// The groups (window 3): every group in the left grid, the members of the
// first selected group in the right one, with the commands to add, remove,
// rename and reorder both and to build groups from the patch by fixture
// class or model. It changes nothing itself: it calls the group proxies and
// follows their notifications. The member editor opens over it.
class CAreaViewGroup : public CWindow
{
public:
    // The Add buttons stop at these counts; the engine keeps its own limits.
    static constexpr uint32_t kMaxGroupCount = 256;
    static constexpr uint32_t kMaxGroupMemberCount = 512;

    CAreaViewGroup(CArea* parent, CProxyTavrik* root);
    ~CAreaViewGroup() override;

    CGridSmart<CPrxGroup>* GetGroupGrid() const { return m_groupGrid; }
    CGridSmart<CPrxGroupMember>* GetMemberGrid() const { return m_memberGrid; }
    CViewButton* GetAddButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetRenameButton() const { return m_rename; }
    CViewButton* GetAutoClassButton() const { return m_autoClass; }
    CViewButton* GetAutoModelButton() const { return m_autoModel; }
    CViewButton* GetUpButton() const { return m_up; }
    CViewButton* GetDownButton() const { return m_down; }
    CViewButton* GetMemberAddButton() const { return m_memberAdd; }
    CViewButton* GetMemberRemoveButton() const { return m_memberRemove; }
    CViewButton* GetMemberUpButton() const { return m_memberUp; }
    CViewButton* GetMemberDownButton() const { return m_memberDown; }
    const CObservedSet<CPrxGroup>& GetObservedGroups() const { return m_groups; }
    const CObservedSet<CPrxGroupMember>& GetObservedMembers() const { return m_members; }

    // The grids' cell callback (context: the view), as the grids draw.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Refresh();
    void UpdateTexts(int code);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnCommand(int code, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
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
    void OnHold(CAreaButton* button);
    void OnGroupsChanged();
    void OpenMemberEditor();
    void MoveMember(int delta);
    void CopyToClipboard(bool members);
    void Paste(bool membersOnly);
    void ScrollToSelection(bool groups);
    CAreaButton* ButtonForKey(int key, bool groupFocused) const;
    // The first selected group, the one whose members are shown.
    CPrxGroup* GetFirstGroup() const;
    uint32_t CountMembersShown() const;

    CProxyTavrik* m_root;
    CPrxGroupManager* m_manager = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxSelectionGroup* m_selection = nullptr;
    CPrxSelectionGroupMember* m_memberSelection = nullptr;
    CPrxOptions* m_options = nullptr;
    CGridSmart<CPrxGroup>* m_groupGrid = nullptr;
    CGridSmart<CPrxGroupMember>* m_memberGrid = nullptr;
    CViewButton* m_add = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_rename = nullptr;
    CViewButton* m_autoClass = nullptr;
    CViewButton* m_autoModel = nullptr;
    CViewButton* m_up = nullptr;
    CViewButton* m_down = nullptr;
    CViewButton* m_memberAdd = nullptr;
    CViewButton* m_memberRemove = nullptr;
    CViewButton* m_memberUp = nullptr;
    CViewButton* m_memberDown = nullptr;
    CObservedSet<CPrxGroup> m_groups;
    CObservedSet<CPrxGroupMember> m_members;
};
