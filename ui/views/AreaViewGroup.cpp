/*
 * Edits the show's groups and the members of the first selected group in two side-by-side grids,
 * each with a column of buttons. The grids hold no data. Their callbacks read the group manager
 * and the shared group and member selections, and picking in a grid writes those selections.
 * Commands go to the proxies, and the view redraws when their notifications come back through
 * Update. While visible, the view observes the manager, both selections and the options, and
 * through ObserveGroups and ObserveAllGroupMembers every group and member, for label and list
 * changes. Clipboard commands and keys act on whichever grid has focus.
 */
#include "ui/views/AreaViewGroup.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardGroup.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/ClipboardKind.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionGroupMember.h"
#include "ui/dialogs/DialogGroupMember.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

namespace
{
const int kKeyTab = 9;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyInsert = 277;
const int kKeyF2 = 283;
const int kCodeLanguage = 120;
const int kCodeLabel = 289;
const CRgba kWarningColour(255, 255, 0, 255);
const CRgba kMissingColour(255, 0, 0, 255);

// Lower-cases byte by byte. The cast to unsigned char keeps std::tolower defined for bytes above
// 127.
std::string Lower(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Groups of effects the operator must not fire by mistake stand out.
bool IsWarningLabel(const std::string& label)
{
    const std::string lower = Lower(label);
    return lower == "fog" || lower == "strobe" || lower == "blinder";
}

// Arrow buttons show only a tinted 32-pixel glyph from the "display" set and no text.
CViewButton* NewArrow(CArea* parent, const char* glyph)
{
    CViewButton* button = new CViewButton(parent, 0);
    button->SetTintIcon(true);
    button->SetIcon(GetGlyphManager().GetGlyph("display", glyph, 32));
    button->SetIconVisible(true);
    button->SetTextVisible(false);
    return button;
}
} // namespace

// The observed sets are sized to their type's maximum. Refresh at the end disables every button
// when root is null or lacks a manager or selection.
CAreaViewGroup::CAreaViewGroup(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_groups(CObservedSet<CPrxGroup>::kMaxObserved),
      m_members(CObservedSet<CPrxGroupMember>::kMaxObserved)
{
    SetName("CAreaViewGroup");
    if (root)
    {
        m_manager = root->GetGroupManager();
        m_fixtures = root->GetFixtureManager();
        m_selection = root->GetSelectionGroup();
        m_memberSelection = root->GetSelectionGroupMember();
        m_options = root->GetOptions();
    }

    m_groupGrid = new CGridSmart<CPrxGroup>(this, false);
    m_groupGrid->SetColumnTitleCallback(this, &CAreaViewGroup::GetColumnTitle);
    m_groupGrid->SetCellCallback(this, &CAreaViewGroup::GetCell);
    m_groupGrid->SetCountCallback(this, &CAreaViewGroup::GetRowCount<CPrxGroup>);
    m_groupGrid->SetItemCallback(this, &CAreaViewGroup::GetRowItem<CPrxGroup>);
    m_groupGrid->SetPickCallback(this, &CAreaViewGroup::OnPick<CPrxGroup>);
    m_groupGrid->SetCellDoubleClickCallback(this, &CAreaViewGroup::OnCellDoubleClick);
    m_groupGrid->SetColumnCount(1);
    AddChild(m_groupGrid);

    m_memberGrid = new CGridSmart<CPrxGroupMember>(this, false);
    m_memberGrid->SetColumnTitleCallback(this, &CAreaViewGroup::GetColumnTitle);
    m_memberGrid->SetCellCallback(this, &CAreaViewGroup::GetCell);
    m_memberGrid->SetCountCallback(this, &CAreaViewGroup::GetRowCount<CPrxGroupMember>);
    m_memberGrid->SetItemCallback(this, &CAreaViewGroup::GetRowItem<CPrxGroupMember>);
    m_memberGrid->SetPickCallback(this, &CAreaViewGroup::OnPick<CPrxGroupMember>);
    m_memberGrid->SetColumnCount(1);
    AddChild(m_memberGrid);

    for (CViewButton** button : {&m_add, &m_remove, &m_rename, &m_autoClass, &m_autoModel})
    {
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CAreaViewGroup::OnButtonClick);
        AddChild(*button);
    }
    m_remove->SetHoldCallback(this, &CAreaViewGroup::OnButtonHold);
    m_up = NewArrow(this, "up");
    m_down = NewArrow(this, "down");
    m_memberAdd = new CViewButton(this, 0);
    m_memberRemove = new CViewButton(this, 0);
    m_memberRemove->SetHoldCallback(this, &CAreaViewGroup::OnButtonHold);
    m_memberUp = NewArrow(this, "up");
    m_memberDown = NewArrow(this, "down");
    for (CViewButton* button : {m_up, m_down, m_memberAdd, m_memberRemove, m_memberUp, m_memberDown})
    {
        button->SetClickCallback(this, &CAreaViewGroup::OnButtonClick);
        AddChild(button);
    }
    Refresh();
}

CAreaViewGroup::~CAreaViewGroup()
{
    // Clearing with this as observer stops the view watching each group and member before it is
    // destroyed.
    m_groups.Clear(this);
    m_members.Clear(this);
}

void CAreaViewGroup::UpdateTexts(int code)
{
    // Any other options code leaves the labels as they are.
    if (code != NOTIFY_UNKNOWN && code != kCodeLanguage)
    {
        return;
    }
    m_add->SetText("Add", true, false);
    m_remove->SetText("Remove", true, false);
    m_rename->SetText("Rename", true, false);
    m_autoClass->SetText("Auto class", true, false);
    m_autoModel->SetText("Auto model", true, false);
    m_memberAdd->SetText("Add", true, false);
    m_memberRemove->SetText("Remove", true, false);
}

void CAreaViewGroup::Layout()
{
    // m_memberDown is the last child built, so its absence means the constructor has not finished.
    if (!m_memberDown)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The left column holds five buttons and the up arrow in six slots. The up arrow is then cut
    // to 48 pixels and the down arrow placed beside it at x 52, sharing that last slot.
    ArrangeEvenly({m_add, m_remove, m_rename, m_autoClass, m_autoModel, m_up},
                  SkinPictures::Box(0, 0, 100, height), 4, false);
    const CRect up = m_up->GetRect();
    m_up->SetRect(SkinPictures::Box(up.GetX(), up.GetY(), 48, up.GetHeight()));
    m_down->SetRect(SkinPictures::Box(52, up.GetY(), 48, up.GetHeight()));

    // The right column is divided as the left one: member Add and Remove
    // in the first two slots, the arrows in the last.
    const int32_t right = width - 100;
    m_memberAdd->SetRect(SkinPictures::Box(right, m_add->GetY(), 100, m_add->GetHeight()));
    m_memberRemove->SetRect(SkinPictures::Box(right, m_remove->GetY(), 100, m_remove->GetHeight()));
    m_memberUp->SetRect(SkinPictures::Box(right, up.GetY(), 100, up.GetHeight()));
    const CRect memberUp = m_memberUp->GetRect();
    m_memberUp->SetRect(SkinPictures::Box(memberUp.GetX(), memberUp.GetY(), 48, memberUp.GetHeight()));
    m_memberDown->SetRect(SkinPictures::Box(width - 48, memberUp.GetY(), 48, memberUp.GetHeight()));

    // Both grids split what lies between the button columns. For example, at width 600 with the
    // left buttons 100 wide at x 0: gridX is 104, each grid is (500 - 104 - 8) / 2 = 194 wide, and
    // the member grid starts at 302 with width 500 - 302 - 4 = 194.
    const int32_t gridX = m_add->GetX() + m_add->GetWidth() + 4;
    const int32_t gridWidth = std::max(0, (m_memberAdd->GetX() - gridX - 8) / 2);
    m_groupGrid->SetRect(SkinPictures::Box(gridX, 0, gridWidth, height));
    const int32_t memberX = m_groupGrid->GetX() + m_groupGrid->GetWidth() + 4;
    m_memberGrid->SetRect(SkinPictures::Box(memberX, m_groupGrid->GetY(),
                                            std::max(0, m_memberAdd->GetX() - memberX - 4),
                                            m_groupGrid->GetHeight()));
}

// The member grid always shows the first selected group, even when several are selected.
CPrxGroup* CAreaViewGroup::GetFirstGroup() const
{
    return m_selection ? m_selection->GetItem(0) : nullptr;
}

uint32_t CAreaViewGroup::CountMembersShown() const
{
    CPrxGroup* first = GetFirstGroup();
    return first ? first->GetCountMember() : 0;
}

void CAreaViewGroup::Refresh()
{
    if (!m_groupGrid || !m_memberDown)
    {
        return;
    }
    // Without a manager or selection, both grids empty and every button is disabled, including the
    // member buttons.
    if (!m_manager || !m_selection)
    {
        m_groupGrid->SetRowCount(0);
        m_memberGrid->SetRowCount(0);
        for (CViewButton* button : {m_add, m_remove, m_rename, m_autoClass, m_autoModel, m_up, m_down,
                                    m_memberAdd, m_memberRemove, m_memberUp, m_memberDown})
        {
            button->SetEnabled(false);
        }
        return;
    }
    const uint32_t count = m_manager->GetCountGroup();
    const uint32_t selected = m_selection->GetCount();
    const bool patched = m_fixtures && m_fixtures->GetCountFixture() > 0;
    m_groupGrid->SetRowCount(count);
    // kMaxGroupCount caps Add. Remove is enabled whenever there are groups; what it removes is the
    // selection.
    m_add->SetEnabled(count < kMaxGroupCount);
    m_remove->SetEnabled(count > 0);
    m_rename->SetEnabled(selected > 0);
    m_autoClass->SetEnabled(patched);
    m_autoModel->SetEnabled(patched);
    CPrxGroup* first = GetFirstGroup();
    // The arrows need exactly one selected group. For example, with 3 groups and index 2, Up is
    // enabled and Down is not (2 + 1 is not below 3). With two selected groups the index is -1 and
    // both are off.
    const int index = selected == 1 && first ? first->GetIndex() : -1;
    m_up->SetEnabled(index > 0);
    m_down->SetEnabled(index >= 0 && static_cast<uint32_t>(index) + 1 < count);
    if (!first)
    {
        m_memberGrid->SetRowCount(0);
        for (CViewButton* button : {m_memberAdd, m_memberRemove, m_memberUp, m_memberDown})
        {
            button->SetEnabled(false);
        }
        return;
    }
    const uint32_t members = first->GetCountMember();
    m_memberGrid->SetRowCount(members);
    m_memberAdd->SetEnabled(members < kMaxGroupMemberCount);
    m_memberRemove->SetEnabled(members > 0);
    // The member arrows likewise need exactly one selected member that belongs to the shown group.
    // IndexOfMember gives -1 otherwise, and that disables both.
    CPrxGroupMember* member =
        m_memberSelection && m_memberSelection->GetCount() == 1 ? m_memberSelection->GetItem(0) : nullptr;
    const int memberIndex = member ? first->IndexOfMember(member) : -1;
    m_memberUp->SetEnabled(memberIndex > 0);
    m_memberDown->SetEnabled(memberIndex >= 0 && static_cast<uint32_t>(memberIndex) + 1 < members);
}

// Group rows come from the manager; member rows from the first selected group, or 0 when none is
// selected.
template <class T> int32_t CAreaViewGroup::GetRowCount(void* context, CGridSmart<T>*)
{
    CAreaViewGroup* self = static_cast<CAreaViewGroup*>(context);
    if (std::is_same<T, CPrxGroup>::value)
    {
        return self->m_manager ? static_cast<int32_t>(self->m_manager->GetCountGroup()) : 0;
    }
    return static_cast<int32_t>(self->CountMembersShown());
}

template <class T> T* CAreaViewGroup::GetRowItem(void* context, CGridSmart<T>*, int32_t row)
{
    CAreaViewGroup* self = static_cast<CAreaViewGroup*>(context);
    if (row < 0)
    {
        return nullptr;
    }
    // A negative row from the grid yields null before either branch indexes its list.
    if constexpr (std::is_same<T, CPrxGroup>::value)
    {
        return self->m_manager ? self->m_manager->GetGroup(static_cast<uint32_t>(row)) : nullptr;
    }
    else
    {
        CPrxGroup* first = self->GetFirstGroup();
        return first ? first->GetMember(static_cast<uint32_t>(row)) : nullptr;
    }
}

template <class T> void CAreaViewGroup::OnPick(void* context, CGridSmart<T>* grid, PickReason reason)
{
    CAreaViewGroup* self = static_cast<CAreaViewGroup*>(context);
    CSelection<T>* selection = nullptr;
    // The same template writes either the group selection or the member selection, chosen by row
    // type at compile time.
    if constexpr (std::is_same<T, CPrxGroup>::value)
    {
        selection = self->m_selection;
    }
    else
    {
        selection = self->m_memberSelection;
    }
    if (!selection)
    {
        return;
    }
    const std::vector<T*>& picked = grid->GetPickedItems();
    // Reason 0 empties the selection. Reason 1 adds the picked items, 2 makes them the whole
    // selection and 3 toggles each. Any other reason changes nothing.
    switch (static_cast<int>(reason))
    {
    case 0:
        selection->Clear();
        break;
    case 1:
        selection->AddList(picked);
        break;
    case 2:
        selection->SelectList(picked);
        break;
    case 3:
        selection->ToggleList(picked);
        break;
    default:
        break;
    }
}

void CAreaViewGroup::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CAreaViewGroup* self = static_cast<CAreaViewGroup*>(context);
    if (column != 0)
    {
        return;
    }
    title = grid == self->m_groupGrid ? WidgetText("Groups", true, true) : WidgetText("Members", true, true);
}

void CAreaViewGroup::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                             CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CAreaViewGroup* self = static_cast<CAreaViewGroup*>(context);
    if (grid == self->m_groupGrid)
    {
        // The null group check also covers a missing manager or selection, so m_selection is known
        // to be set below.
        CPrxGroup* group = self->m_manager && self->m_selection ? self->m_manager->GetGroup(row) : nullptr;
        if (!group)
        {
            return;
        }
        if (column == 0)
        {
            text = group->GetLabel();
        }
        highlight = self->m_selection->IsSelected(group);
        // A warning label keeps its yellow even when highlighted. Other rows swap foreground and
        // background to show selection.
        if (IsWarningLabel(group->GetLabel()))
        {
            colour = kWarningColour;
        }
        else
        {
            colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
        }
        return;
    }
    CPrxGroup* first = self->GetFirstGroup();
    CPrxGroupMember* member = first ? first->GetMember(row) : nullptr;
    if (!member)
    {
        return;
    }
    highlight = self->m_memberSelection && self->m_memberSelection->IsSelected(member);
    if (column == 0)
    {
        text = member->GetLabel();
    }
    // Members are matched to patched fixtures by label. A member with no such fixture is drawn in
    // red and gets no class icon.
    CPrxFixtureSub* fixture =
        self->m_fixtures ? self->m_fixtures->FindSubByName(member->GetLabel()) : nullptr;
    if (!fixture)
    {
        colour = kMissingColour;
        return;
    }
    // The icon is the glyph named after the fixture's class, from the "class" set at size 32.
    icons.push_back(GetGlyphManager().GetGlyph(
        "class", GetFixtureClassName(static_cast<FixtureClass>(fixture->PeekPersRef().GetFixtureClass())),
        32));
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CAreaViewGroup::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CAreaViewGroup* self = static_cast<CAreaViewGroup*>(context);
    if (!self->m_manager)
    {
        return;
    }
    // The double-clicked group's selection is toggled first, so the editor opens on the selection
    // as it stands after the click. The editor opens even when the click hit no row.
    if (row >= 0)
    {
        if (CPrxGroup* group = self->m_manager->GetGroup(static_cast<uint32_t>(row)))
        {
            group->ToggleSelection();
        }
    }
    self->OpenMemberEditor();
}

void CAreaViewGroup::OpenMemberEditor()
{
    // The dialog is built on the root and reads the selections itself. The view passes it nothing.
    ShowModal(new CDialogGroupMember(this, m_root), true);
}

void CAreaViewGroup::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewGroup*>(context)->OnButton(button);
}

void CAreaViewGroup::OnButtonHold(void* context, CAreaButton* button)
{
    static_cast<CAreaViewGroup*>(context)->OnHold(button);
}

void CAreaViewGroup::OnButton(CAreaButton* button)
{
    if (!m_manager || !m_selection)
    {
        return;
    }
    CPrxGroup* first = GetFirstGroup();
    if (button == m_add)
    {
        m_manager->AddGroup("");
    }
    else if (button == m_remove)
    {
        // The selection is copied before removal, because removing groups can change the live
        // selection while RemoveGroups walks the list.
        const std::vector<CPrxGroup*> groups = m_selection->GetItems();
        m_manager->RemoveGroups(groups);
    }
    else if (button == m_rename)
    {
        if (m_selection->GetCount() == 0)
        {
            return;
        }
        // Renaming works on every selected group, and the dialog applies the result through the
        // manager.
        CDialogRename* dialog = new CDialogRename(this, m_manager);
        dialog->SetGroups(m_selection->GetItems());
        ShowModal(dialog);
    }
    else if (button == m_autoClass)
    {
        m_manager->AutoCreateClass();
    }
    else if (button == m_autoModel)
    {
        m_manager->AutoCreateModel();
    }
    else if (button == m_up || button == m_down)
    {
        if (m_selection->GetCount() != 1 || !first)
        {
            return;
        }
        // The mirror's groups keep their rows and take the moved contents,
        // so the selection moves one row with the group.
        m_manager->MoveGroup(first, button == m_up ? -1 : 1);
        button == m_up ? m_selection->SelectPrevious() : m_selection->SelectNext();
    }
    else if (button == m_memberAdd)
    {
        OpenMemberEditor();
    }
    else if (button == m_memberRemove)
    {
        if (first && m_memberSelection)
        {
            // Only members of the shown group are removed. Selected members of other groups are
            // passed to that group's RemoveMembers as they stand.
            const std::vector<CPrxGroupMember*> members = m_memberSelection->GetItems();
            first->RemoveMembers(members);
        }
    }
    else if (button == m_memberUp || button == m_memberDown)
    {
        MoveMember(button == m_memberUp ? -1 : 1);
    }
}

// Moves the one selected member by delta within the shown group. For example, delta -1 on the
// member at index 2 takes it to index 1, and SelectPrevious moves the selection to row 1 with it.
void CAreaViewGroup::MoveMember(int delta)
{
    CPrxGroup* first = GetFirstGroup();
    if (!first || !m_memberSelection || m_memberSelection->GetCount() != 1)
    {
        return;
    }
    // As with the groups, the selection moves one row with the member.
    first->MoveMember(m_memberSelection->GetItem(0), delta);
    delta < 0 ? m_memberSelection->SelectPrevious(first) : m_memberSelection->SelectNext(first);
}

// Holding Remove clears everything: all groups, or all members of the shown group, whatever is
// selected.
void CAreaViewGroup::OnHold(CAreaButton* button)
{
    if (!m_manager || !m_selection)
    {
        return;
    }
    if (button == m_remove)
    {
        m_manager->ClearGroups();
    }
    else if (button == m_memberRemove)
    {
        if (CPrxGroup* first = GetFirstGroup())
        {
            first->ClearMembers();
        }
    }
}

void CAreaViewGroup::OnModalClosed(CArea*, int) {}

void CAreaViewGroup::CopyToClipboard(bool members)
{
    // The clipboard is emptied first, so copying with no member selection leaves it empty.
    g_clipboard->Clear();
    if (members)
    {
        if (!m_memberSelection)
        {
            return;
        }
        for (CPrxGroupMember* member : m_memberSelection->GetItems())
        {
            CClipboardItem item;
            item.SetGroupMember(*member);
            g_clipboard->Append(item);
        }
        return;
    }
    for (CPrxGroup* group : m_selection->GetItems())
    {
        CClipboardItem item;
        item.SetGroup(*group);
        g_clipboard->Append(item);
    }
}

// Clipboard groups win when pasting in the group grid and replace any member entries. Otherwise
// member labels are added by name to every selected group, including when pasting in the member
// grid while groups are on the clipboard.
void CAreaViewGroup::Paste(bool membersOnly)
{
    std::vector<CClipboardGroup> groups;
    std::vector<std::string> names;
    for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
    {
        const CClipboardItem item = g_clipboard->GetItem(i);
        if (item.GetKind() == ckGroup)
        {
            groups.push_back(item.GetGroup());
        }
        else if (item.GetKind() == ckGroupMember)
        {
            names.push_back(item.GetGroupMember().GetLabel());
        }
    }
    if (!membersOnly && !groups.empty())
    {
        m_manager->PasteGroup(groups);
        return;
    }
    if (names.empty())
    {
        return;
    }
    const std::vector<CPrxGroup*> targets = m_selection->GetItems();
    for (CPrxGroup* group : targets)
    {
        group->AddMembers(names);
    }
}

void CAreaViewGroup::OnCommand(int code, bool& consumed)
{
    if (!g_clipboard || !m_manager || !m_selection)
    {
        return;
    }
    // Other commands are left unconsumed for the parent to handle.
    if (code != ueCut && code != ueCopy && code != uePaste && code != ueSelectAll)
    {
        return;
    }
    consumed = true;
    // Focus decides the target: the member grid when it has focus, the groups otherwise.
    const bool members = IsFocused(m_memberGrid);
    switch (code)
    {
    case ueCopy:
        CopyToClipboard(members);
        break;
    case ueCut:
        CopyToClipboard(members);
        if (!members)
        {
            const std::vector<CPrxGroup*> groups = m_selection->GetItems();
            m_manager->RemoveGroups(groups);
        }
        else if (CPrxGroup* first = GetFirstGroup())
        {
            if (m_memberSelection)
            {
                const std::vector<CPrxGroupMember*> selected = m_memberSelection->GetItems();
                first->RemoveMembers(selected);
            }
        }
        break;
    case uePaste:
        Paste(members);
        break;
    case ueSelectAll:
        // Select-all acts only in the group grid. In the member grid it is consumed but does
        // nothing.
        if (!members)
        {
            m_selection->SelectAll();
        }
        break;
    default:
        break;
    }
}

// Insert adds, Delete removes and F2 renames, on the focused grid's buttons. F2 has no member
// counterpart.
CAreaButton* CAreaViewGroup::ButtonForKey(int key, bool groupFocused) const
{
    switch (key)
    {
    case kKeyInsert:
        return groupFocused ? m_add : m_memberAdd;
    case kKeyDelete:
        return groupFocused ? m_remove : m_memberRemove;
    case kKeyF2:
        return groupFocused ? m_rename : nullptr;
    default:
        return nullptr;
    }
}

void CAreaViewGroup::ScrollToSelection(bool groups)
{
    if (groups)
    {
        CPrxGroup* first = GetFirstGroup();
        const int index = first ? first->GetIndex() : -1;
        if (index >= 0)
        {
            m_groupGrid->ScrollTo(static_cast<uint32_t>(index));
        }
        return;
    }
    CPrxGroup* first = GetFirstGroup();
    // Only the first selected member is brought into view, and only when it belongs to the shown
    // group.
    CPrxGroupMember* member = m_memberSelection ? m_memberSelection->GetItem(0) : nullptr;
    const int index = first && member ? first->IndexOfMember(member) : -1;
    if (index >= 0)
    {
        m_memberGrid->ScrollTo(static_cast<uint32_t>(index));
    }
}

void CAreaViewGroup::OnKeyDown(int key, bool& consumed)
{
    // Every key is consumed, so none reach the parent while this window has key focus.
    consumed = true;
    const bool groupFocused = IsFocused(m_groupGrid);
    if (key == kKeyTab)
    {
        SetFocus(groupFocused ? static_cast<CArea*>(m_memberGrid) : static_cast<CArea*>(m_groupGrid));
        return;
    }
    if (key == kKeyUp || key == kKeyDown)
    {
        if (groupFocused)
        {
            if (m_selection)
            {
                key == kKeyUp ? m_selection->SelectPrevious() : m_selection->SelectNext();
                ScrollToSelection(true);
            }
        }
        else if (m_memberSelection && GetFirstGroup())
        {
            key == kKeyUp ? m_memberSelection->SelectPrevious(GetFirstGroup())
                          : m_memberSelection->SelectNext(GetFirstGroup());
            ScrollToSelection(false);
        }
        return;
    }
    // Escape leaves on key-down only from the member grid. From the group grid OnKeyUp does it, so
    // a single press never acts twice.
    if (key == kKeyEscape)
    {
        if (!groupFocused)
        {
            SetResult(1);
            NavigateTo(kWindowBack);
        }
        return;
    }
    // Press here and Release in OnKeyUp give keys the same click and hold behaviour as the mouse,
    // so a held Delete clears.
    if (CAreaButton* button = ButtonForKey(key, groupFocused))
    {
        button->Press();
    }
}

void CAreaViewGroup::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    const bool groupFocused = IsFocused(m_groupGrid);
    if (key == kKeyEscape)
    {
        if (groupFocused)
        {
            SetResult(1);
            NavigateTo(kWindowBack);
        }
        return;
    }
    if (CAreaButton* button = ButtonForKey(key, groupFocused))
    {
        button->Release();
    }
}

void CAreaViewGroup::OnGroupsChanged()
{
    // Re-syncs the observed sets with the manager's current groups and all their members before
    // repainting, so new items get notifications and removed ones stop.
    ObserveGroups(this, &m_groups, m_manager);
    ObserveAllGroupMembers(this, &m_members, m_manager);
    Refresh();
    m_groupGrid->Invalidate();
}

void CAreaViewGroup::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // The subject is on its way out: only its address may be used. A
        // group or member leaves its set here; the sets and selections also
        // drop it through the mirror's cleaner.
        for (size_t i = 0; i < m_groups.GetCount(); ++i)
        {
            if (static_cast<CSubject*>(m_groups.Get(i)) == subject)
            {
                m_groups.Remove(m_groups.Get(i), this);
                return;
            }
        }
        for (size_t i = 0; i < m_members.GetCount(); ++i)
        {
            if (static_cast<CSubject*>(m_members.Get(i)) == subject)
            {
                m_members.Remove(m_members.Get(i), this);
                return;
            }
        }
        if (subject == m_manager)
        {
            m_manager = nullptr;
        }
        else if (subject == m_selection)
        {
            m_selection = nullptr;
        }
        else if (subject == m_memberSelection)
        {
            m_memberSelection = nullptr;
        }
        else if (subject == m_options)
        {
            m_options = nullptr;
        }
        return;
    }
    if (m_manager && subject == m_manager)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            OnGroupsChanged();
        }
        return;
    }
    // A group's list change can add or remove members, so the member set is re-synced before the
    // member grid repaints.
    for (size_t i = 0; i < m_groups.GetCount(); ++i)
    {
        CPrxGroup* group = m_groups.Get(i);
        if (static_cast<CSubject*>(group) != subject)
        {
            continue;
        }
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            ObserveAllGroupMembers(this, &m_members, m_manager);
            Refresh();
            m_memberGrid->Invalidate();
        }
        else if (code == kCodeLabel)
        {
            // A label change repaints just that group's row, found by its index.
            const int index = group->GetIndex();
            if (index >= 0)
            {
                m_groupGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
    for (size_t i = 0; i < m_members.GetCount(); ++i)
    {
        CPrxGroupMember* member = m_members.Get(i);
        if (static_cast<CSubject*>(member) != subject)
        {
            continue;
        }
        if (code == kCodeLabel)
        {
            const int index = member->GetIndex();
            if (index >= 0)
            {
                m_memberGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
    if (m_selection && subject == m_selection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Only rows whose selection state changed are repainted. The whole member grid
            // repaints because the first selected group may now be another one.
            for (CPrxGroup* group : m_selection->GetChanged())
            {
                const int index = m_manager ? m_manager->IndexOfGroup(group) : -1;
                if (index >= 0)
                {
                    m_groupGrid->InvalidateRow(static_cast<uint32_t>(index));
                }
            }
            m_memberGrid->Invalidate();
            Refresh();
        }
        return;
    }
    if (m_memberSelection && subject == m_memberSelection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            CPrxGroup* first = GetFirstGroup();
            for (CPrxGroupMember* member : m_memberSelection->GetChanged())
            {
                const int index = first ? first->IndexOfMember(member) : -1;
                if (index >= 0)
                {
                    m_memberGrid->InvalidateRow(static_cast<uint32_t>(index));
                }
            }
            Refresh();
        }
        return;
    }
    if (m_options && subject == m_options)
    {
        UpdateTexts(code);
    }
}

void CAreaViewGroup::OnVisibilityChanged()
{
    if (IsVisible())
    {
        for (CSubject* subject :
             std::initializer_list<CSubject*>{m_manager, m_selection, m_memberSelection, m_options})
        {
            // Shown twice in a row, a subject must still call only once.
            if (subject && !IsObserving(subject))
            {
                Observe(subject);
            }
        }
        // Sets are rebuilt on each show because hiding cleared them. Texts are forced with
        // NOTIFY_UNKNOWN so they are set even before the options notify.
        OnGroupsChanged();
        UpdateTexts(NOTIFY_UNKNOWN);
        Refresh();
        return;
    }
    // A dialog left open would wait, hidden, for the operator's return
    // (one with a text entry keeping the keyboard over the next view): it
    // goes without an answer.
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
    for (CSubject* subject :
         std::initializer_list<CSubject*>{m_manager, m_selection, m_memberSelection, m_options})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    // Clearing the sets stops observing every group and member while hidden. They are rebuilt on
    // the next show.
    m_groups.Clear(this);
    m_members.Clear(this);
}
