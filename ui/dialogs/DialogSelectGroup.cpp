/*
 * Lets the user pick one group from a two-column grid showing each group's label and the
 * fixture-class glyphs of its members. It works on the shared group selection, whose first item
 * GetGroup returns. A press on a group selects it, a press elsewhere clears the selection, and
 * "Ok" is enabled only while the selection is non-empty. The dialog observes the group manager,
 * the selection and each group through m_groups. On a release it only drops its pointer or the set
 * entry; other notices rebuild the set or repaint the grid.
 */
#include "ui/dialogs/DialogSelectGroup.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

CDialogSelectGroup::CDialogSelectGroup(CArea* parent, CProxyTavrik* root)
    : CArea(parent, kWidth, kHeight), m_groups(CObservedSet<CPrxGroup>::kMaxObserved)
{
    SetName("CDialogSelectGroup");
    // Without a root, all three pointers stay null; Refresh then shows no rows and keeps "Ok"
    // disabled.
    if (root)
    {
        m_manager = root->GetGroupManager();
        m_fixtures = root->GetFixtureManager();
        m_selection = root->GetSelectionGroup();
    }
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Select Group", true, true);
    AddChild(m_caption);
    m_grid = new CGrid(this, false);
    m_grid->SetColumnTitleCallback(this, &CDialogSelectGroup::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogSelectGroup::GetCell);
    m_grid->SetCellPressCallback(this, &CDialogSelectGroup::OnCellPress);
    m_grid->SetColumnCount(2);
    m_grid->SetEqualColumns(false);
    m_grid->SetColumnWidth(0, 200);
    // The second column is sized from the grid's width at construction, before Layout has placed
    // the grid: that width minus 220.
    m_grid->SetColumnWidth(1, m_grid->GetWidth() - 220);
    AddChild(m_grid);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_ok = new CViewButton(this, 0);
    m_ok->SetText("Ok", true, false);
    for (CViewButton* button : {m_cancel, m_ok})
    {
        button->SetClickCallback(this, &CDialogSelectGroup::OnButtonClick);
        AddChild(button);
    }
    // The manager and the selection are observed directly and each group through m_groups, so a
    // change to any of them reaches Update.
    if (m_manager)
    {
        Observe(m_manager);
    }
    if (m_selection)
    {
        Observe(m_selection);
    }
    ObserveGroups(this, &m_groups, m_manager);
    Refresh();
    Relayout();
}

CDialogSelectGroup::~CDialogSelectGroup()
{
    // m_groups is emptied with the dialog passed in, as Update does with Remove for single groups.
    m_groups.Clear(this);
}

CPrxGroup* CDialogSelectGroup::GetGroup() const
{
    // Null when nothing is selected or the selection has been released.
    return m_selection ? m_selection->GetItem(0) : nullptr;
}

void CDialogSelectGroup::Refresh()
{
    if (!m_manager)
    {
        m_grid->SetRowCount(0);
        m_ok->SetEnabled(false);
        return;
    }
    m_grid->SetRowCount(m_manager->GetCountGroup());
    // With a manager present, "Ok" still needs a live selection holding at least one group.
    m_ok->SetEnabled(m_selection && m_selection->GetCount() > 0);
}

void CDialogSelectGroup::Layout()
{
    // m_ok is the last child created; until it exists nothing, not even the caption, is laid out.
    if (!m_ok)
    {
        return;
    }
    m_caption->SetHeight(GetHeight());
    // Six equal slots 4 pixels apart down the right edge: four empty ones,
    // then "Ok", then "Cancel" flush with the bottom.
    const int32_t slot = std::max(0, (GetHeight() - 5 * 4) / 6);
    // The max keeps slot at 0 when the height is below 20. At a height of 300, a slot is (300 -
    // 20) / 6 = 46, placing "Cancel" at y 254 and "Ok" at y 204.
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - slot, 100, slot));
    m_ok->SetRect(SkinPictures::Box(GetWidth() - 100, m_cancel->GetY() - 4 - slot, 100, slot));
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The grid starts at the caption's top, reaches the bottom and stops 4 pixels before "Ok";
    // both sizes are clamped at 0.
    m_grid->SetRect(SkinPictures::Box(gridX, m_caption->GetY(), std::max(0, m_ok->GetX() - gridX - 4),
                                      std::max(0, GetHeight() - m_caption->GetY())));
}

void CDialogSelectGroup::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    if (column == 0)
    {
        title = WidgetText("Groups", true, true);
    }
    else if (column == 1)
    {
        title = WidgetText("Members", true, true);
    }
}

void CDialogSelectGroup::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                 CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogSelectGroup* self = static_cast<CDialogSelectGroup*>(context);
    // Without a manager or a selection, the cell is left untouched, its colour included.
    if (!self->m_manager || !self->m_selection)
    {
        return;
    }
    CPrxGroup* group = self->m_manager->GetGroup(row);
    if (!group)
    {
        return;
    }
    if (column == 0)
    {
        text = group->GetLabel();
    }
    else if (column == 1 && self->m_fixtures)
    {
        for (uint32_t i = 0; i < group->GetCountMember(); ++i)
        {
            CPrxGroupMember* member = group->GetMember(i);
            // Members are matched to fixture subs by label; members with no matching sub add no
            // glyph.
            CPrxFixtureSub* entry = member ? self->m_fixtures->FindSubByName(member->GetLabel()) : nullptr;
            if (entry)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "class",
                    GetFixtureClassName(static_cast<FixtureClass>(entry->PeekPersRef().GetFixtureClass())),
                    32));
            }
        }
    }
    // A row is highlighted while its group is in the shared selection.
    highlight = self->m_selection->IsSelected(group);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CDialogSelectGroup::OnCellPress(void* context, CGrid*, uint32_t, int32_t row, int)
{
    CDialogSelectGroup* self = static_cast<CDialogSelectGroup*>(context);
    if (!self->m_manager || !self->m_selection)
    {
        return;
    }
    // Negative rows and rows past the last group give no group, so such a press clears the
    // selection.
    CPrxGroup* group = row >= 0 ? self->m_manager->GetGroup(static_cast<uint32_t>(row)) : nullptr;
    if (group)
    {
        self->m_selection->Select(group);
    }
    else
    {
        self->m_selection->Clear();
    }
}

void CDialogSelectGroup::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogSelectGroup* self = static_cast<CDialogSelectGroup*>(context);
    if (button == self->m_cancel)
    {
        self->SetResult(2);
    }
    else if (button == self->m_ok)
    {
        self->SetResult(1);
    }
}

void CDialogSelectGroup::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogSelectGroup::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogSelectGroup::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // Only the address of a subject on its way out may be used.
        if (subject == m_manager)
        {
            // The groups are dropped together with the manager; the cell and press callbacks then
            // do nothing, since they check the manager first.
            m_groups.Clear(this);
            m_manager = nullptr;
        }
        else if (subject == m_selection)
        {
            // Only the pointer is dropped; GetGroup, Refresh, GetCell and OnCellPress check it
            // before use.
            m_selection = nullptr;
        }
        else
        {
            for (size_t i = 0; i < m_groups.GetCount(); ++i)
            {
                if (static_cast<CSubject*>(m_groups.Get(i)) == subject)
                {
                    m_groups.Remove(m_groups.Get(i), this);
                    // The set has just changed, so the loop stops instead of going on over it.
                    break;
                }
            }
        }
        return;
    }
    if (m_manager && subject == m_manager)
    {
        // Any manager notice other than a plain modification can change which groups exist, so the
        // set is rebuilt and the row count refreshed.
        if (code != NOTIFY_MODIFIED)
        {
            ObserveGroups(this, &m_groups, m_manager);
            Refresh();
        }
        return;
    }
    if (m_selection && subject == m_selection)
    {
        // The whole grid repaints, since a selection change can move the highlight between any
        // rows.
        m_grid->Invalidate();
        Refresh();
        return;
    }
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
    {
        CPrxGroup* group = m_groups.Get(i);
        if (static_cast<CSubject*>(group) == subject)
        {
            // A plain modification of a group is ignored; other notices repaint only that group's
            // row, found through the manager.
            if (code != NOTIFY_MODIFIED && m_manager)
            {
                const int index = m_manager->IndexOfGroup(group);
                if (index >= 0)
                {
                    m_grid->InvalidateRow(static_cast<uint32_t>(index));
                }
            }
            return;
        }
    }
}
