#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CProxyTavrik;
class CPrxFixtureManager;
class CPrxGroup;
class CPrxGroupManager;
class CPrxSelectionGroup;
class CViewButton;

// Picks one group: every group with its label and the class icons of its
// members. The pick is the root's group selection, so the group stays
// selected in the group view afterwards. After result 1 the owner reads
// GetGroup.
class CDialogSelectGroup : public CArea
{
public:
    static constexpr int32_t kWidth = 700;
    static constexpr int32_t kHeight = 300;

    CDialogSelectGroup(CArea* parent, CProxyTavrik* root);
    ~CDialogSelectGroup() override;

    // The first selected group, or null.
    CPrxGroup* GetGroup() const;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGrid* GetGrid() const { return m_grid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    // The grid's cell callback (context: the dialog), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnButtonClick(void* context, CAreaButton* button);
    void Refresh();

    CCaptionBar* m_caption = nullptr;
    CGrid* m_grid = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CPrxGroupManager* m_manager = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxSelectionGroup* m_selection = nullptr;
    CObservedSet<CPrxGroup> m_groups;
};
