#pragma once

#include "ui/views/PreviewList.h"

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
class CPreviewGroup : public CPreviewList<CPrxGroup, CPrxGroupMember>
{
public:
    CPreviewGroup(CArea* parent, CProxyTavrik* root);

    void SetGroup(CPrxGroup* group);
    CPrxGroup* GetGroup() const { return m_owner; }

    // The grid's cell callback (context: the preview), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Layout() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    uint32_t CountItems() const override;
    CPrxGroupMember* GetItemAt(uint32_t index) const override;
    int IndexOfItem(const CPrxGroupMember* item) const override;
    void ObserveItems() override;
    void OnItemChanged(CPrxGroupMember* item, int code) override;

    CPrxFixtureManager* m_fixtures = nullptr;
};
