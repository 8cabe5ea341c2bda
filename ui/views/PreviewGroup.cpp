/*
 * Draws the members of a group in one column, each under its label and marked with the glyph of
 * the fixture class found by that label in the fixture manager. The manager is taken once from the
 * root in the constructor; with no root, no member finds a fixture. Member notifications repaint
 * the member's row, except a release, which drops the member from the observed set.
 */
#include "ui/views/PreviewGroup.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/WidgetText.h"

CPreviewGroup::CPreviewGroup(CArea* parent, CProxyTavrik* root)
    : CPreviewList<CPrxGroup, CPrxGroupMember>(parent, true)
{
    SetName("CPreviewGroup");
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    m_grid->SetColumnTitleCallback(this, &CPreviewGroup::GetColumnTitle);
    m_grid->SetCellCallback(this, &CPreviewGroup::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CPreviewGroup::OnCellDoubleClick);
    SetRowCallbacks();
    m_grid->SetColumnCount(1);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
}

void CPreviewGroup::SetGroup(CPrxGroup* group)
{
    SetOwner(group);
}

void CPreviewGroup::Layout()
{
    m_grid->SetRect(GetLocalRect());
    // The only column takes all the width the grid leaves.
    m_grid->SetColumnWidth(0, m_grid->GetFreeColumnWidth(0, 0));
}

void CPreviewGroup::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    if (column == 0)
    {
        title = WidgetText("member", true, true);
    }
}

void CPreviewGroup::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                            CRgba& colour, bool&, std::vector<CKelmarImage>& icons)
{
    CPreviewGroup* self = static_cast<CPreviewGroup*>(context);
    CPrxGroupMember* member = self->m_owner ? self->m_owner->GetMember(row) : nullptr;
    // The cell stays empty when there is no owner, the row is past the last member, or the column
    // is anything but 0.
    if (!member || column != 0)
    {
        return;
    }
    colour = self->GetForegroundColour();
    text = member->GetLabel();
    // When the label names a fixture sub, its personality's fixture class picks the glyph; when it
    // does not, the cell gets no icon.
    CPrxFixtureSub* sub = self->m_fixtures ? self->m_fixtures->FindSubByName(text) : nullptr;
    if (sub)
    {
        icons.push_back(GetGlyphManager().GetGlyph(
            "class", GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
            32));
    }
    else
    {
        colour = CRgba(255, 0, 0, 255);
    }
}

void CPreviewGroup::OnCellDoubleClick(void*, CGrid*, uint32_t, int32_t)
{
    // A group has no running position to jump to.
}

uint32_t CPreviewGroup::CountItems() const
{
    return m_owner->GetCountMember();
}

CPrxGroupMember* CPreviewGroup::GetItemAt(uint32_t index) const
{
    return m_owner->GetMember(index);
}

int CPreviewGroup::IndexOfItem(const CPrxGroupMember* item) const
{
    return m_owner->IndexOfMember(item);
}

void CPreviewGroup::ObserveItems()
{
    ObserveGroupMembers(this, &m_items, m_owner);
}

// Everything a member says may change its row; only its release is more.
void CPreviewGroup::OnItemChanged(CPrxGroupMember* item, int code)
{
    // Unlike the base, NOTIFY_UNKNOWN does not recount rows here. Every code except a release only
    // repaints the row, and an item no longer in the group repaints nothing.
    if (code == NOTIFY_RELEASE)
    {
        m_items.Remove(item, this);
    }
    else
    {
        InvalidateItemRow(item);
    }
}
