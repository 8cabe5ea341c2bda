/*
 * Shows the members of one group in a single-column grid, each with its label and fixture-class
 * glyph, or in red when its label matches no patched sub. The grid pulls its row count, items and
 * cells through static callbacks that get the preview as context, so each draw reads the current
 * group directly. SetGroup observes the group. Update then keeps m_members observing each member,
 * recounts rows and redraws on group notices, and redraws single rows on member notices. Forget
 * drops the group and all observation; hiding calls it, so the owner must hand the group in again
 * on each show.
 */
#include "ui/PreviewGroup.h"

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

namespace
{
const int kCodeChase = 109;
const int kCodeCurrentCue = 92;
const int kCodeTempoDivider = 116;
} // namespace

// m_members is sized to the observed-set maximum up front; m_fixtures stays null without a root,
// which leaves every member red.
CPreviewGroup::CPreviewGroup(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 400, 300), m_members(CObservedSet<CPrxGroupMember>::kMaxObserved)
{
    SetName("CPreviewGroup");
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    // Each callback is registered with this as its context, which the static handlers cast back to
    // the preview.
    m_grid = new CGridSmart<CPrxGroupMember>(this, true);
    m_grid->SetColumnTitleCallback(this, &CPreviewGroup::GetColumnTitle);
    m_grid->SetCellCallback(this, &CPreviewGroup::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CPreviewGroup::OnCellDoubleClick);
    m_grid->SetCountCallback(this, &CPreviewGroup::GetRowCount);
    m_grid->SetItemCallback(this, &CPreviewGroup::GetRowItem);
    m_grid->SetColumnCount(1);
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);
}

CPreviewGroup::~CPreviewGroup()
{
    // Passing this lets the set stop this preview observing each member before the set goes.
    m_members.Clear(this);
}

void CPreviewGroup::SetGroup(CPrxGroup* group)
{
    // Handing in the group already shown does nothing, so it is never observed twice.
    if (group == m_group)
    {
        return;
    }
    if (m_group)
    {
        Unobserve(m_group);
    }
    m_group = group;
    if (m_group)
    {
        Observe(m_group);
    }
    // Fills the member set and row count for the new group; for a null group Update returns at
    // once, which is why the branch below clears things itself.
    Update(m_group, NOTIFY_UNKNOWN);
    if (!m_group)
    {
        m_members.Clear(this);
        SetRowCount();
        m_grid->Invalidate();
    }
}

void CPreviewGroup::Layout()
{
    m_grid->SetRect(GetLocalRect());
    // The single column takes all the free width.
    m_grid->SetColumnWidth(0, m_grid->GetFreeColumnWidth(0, 0));
}

void CPreviewGroup::SetRowCount()
{
    m_grid->SetRowCount(m_group ? m_group->GetCountMember() : 0);
}

int32_t CPreviewGroup::GetRowCount(void* context, CGridSmart<CPrxGroupMember>*)
{
    CPreviewGroup* self = static_cast<CPreviewGroup*>(context);
    // Counts from the group on each call rather than from a cached value.
    return self->m_group ? static_cast<int32_t>(self->m_group->GetCountMember()) : 0;
}

CPrxGroupMember* CPreviewGroup::GetRowItem(void* context, CGridSmart<CPrxGroupMember>*, int32_t row)
{
    CPreviewGroup* self = static_cast<CPreviewGroup*>(context);
    // A negative row gives null before the unsigned cast could turn it into a huge index.
    return self->m_group && row >= 0 ? self->m_group->GetMember(static_cast<uint32_t>(row)) : nullptr;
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
    CPrxGroupMember* member = self->m_group ? self->m_group->GetMember(row) : nullptr;
    // Rows past the member count and any column but 0 stay blank.
    if (!member || column != 0)
    {
        return;
    }
    colour = self->GetForegroundColour();
    text = member->GetLabel();
    // A member is matched to a patched sub only by its label text; with no fixture manager nothing
    // matches.
    CPrxFixtureSub* sub = self->m_fixtures ? self->m_fixtures->FindSubByName(text) : nullptr;
    if (sub)
    {
        icons.push_back(GetGlyphManager().GetGlyph(
            "class", GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
            32));
    }
    else
    {
        // No matching sub: red text and no icon.
        colour = CRgba(255, 0, 0, 255);
    }
}

void CPreviewGroup::OnCellDoubleClick(void*, CGrid*, uint32_t, int32_t)
{
    // A group has no running position to jump to.
}

void CPreviewGroup::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_group && subject == m_group)
    {
        switch (code)
        {
        case NOTIFY_UNKNOWN:
        case NOTIFY_LIST:
            // Re-syncs the observed members with the group's current list before counting, so
            // later member notices are recognised below.
            ObserveGroupMembers(this, &m_members, m_group);
            SetRowCount();
            m_grid->Invalidate();
            break;
        case NOTIFY_RELEASE:
            // The group went while shown (an undo of its creation).
            Forget();
            break;
        case kCodeChase:
            // A chase change can change the member count, so rows are recounted and the whole grid
            // redrawn.
            SetRowCount();
            m_grid->Invalidate();
            break;
        case kCodeCurrentCue:
            // A current-cue notice needs only a redraw; the row count is kept.
            m_grid->Invalidate();
            break;
        case NOTIFY_STATE:
        case NOTIFY_LOOP:
        case NOTIFY_SPEED:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case NOTIFY_TARGET:
        case NOTIFY_DELAY:
        case kCodeTempoDivider:
            // These notices recount rows without redrawing.
            SetRowCount();
            break;
        default:
            break;
        }
        return;
    }
    // Any other subject is looked for among the observed members; one not found is ignored.
    for (size_t i = 0; i < m_members.GetCount(); ++i)
    {
        CPrxGroupMember* member = m_members.Get(i);
        if (static_cast<CSubject*>(member) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            // A released member leaves the observed set; the row count is left as it is here.
            m_members.Remove(member, this);
        }
        else
        {
            // Only that member's row is redrawn, found by its current index; a member the group no
            // longer holds redraws nothing.
            const int index = m_group ? m_group->IndexOfMember(member) : -1;
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
}

void CPreviewGroup::Forget()
{
    if (m_group)
    {
        Unobserve(m_group);
    }
    m_group = nullptr;
    // Leaves an empty grid: no group, no observed members, zero rows.
    m_members.Clear(this);
    SetRowCount();
    m_grid->Invalidate();
}

void CPreviewGroup::OnVisibilityChanged()
{
    // Only hiding acts; showing waits for the owner to call SetGroup.
    if (!IsVisible())
    {
        Forget();
    }
}
