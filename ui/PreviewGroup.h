#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"

#include <cstdint>
#include <string>
#include <vector>

class CProxyTavrik;
class CPrxFixtureManager;
class CPrxGroup;
class CPrxGroupMember;

// A read-only look at the members of the group a playback drives, each with
// the icon of its fixture class; a member naming no patched fixture or cell
// is red. The owner gives the group each time it shows the preview; hidden,
// it forgets it.
class CPreviewGroup : public CArea
{
public:
    CPreviewGroup(CArea* parent, CProxyTavrik* root);
    ~CPreviewGroup() override;

    void SetGroup(CPrxGroup* group);
    CPrxGroup* GetGroup() const { return m_group; }
    CGridSmart<CPrxGroupMember>* GetGrid() const { return m_grid; }

    // The grid's cell callback (context: the preview), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnVisibilityChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxGroupMember>* grid);
    static CPrxGroupMember* GetRowItem(void* context, CGridSmart<CPrxGroupMember>* grid, int32_t row);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    void SetRowCount();
    void Forget();

    CPrxGroup* m_group = nullptr;
    CGridSmart<CPrxGroupMember>* m_grid = nullptr;
    CObservedSet<CPrxGroupMember> m_members;
    CPrxFixtureManager* m_fixtures = nullptr;
};
