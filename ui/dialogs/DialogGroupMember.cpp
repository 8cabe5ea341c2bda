/*
 * Edits the members of one group: fixtures and subs on the left, the group's members on the right,
 * and between them buttons that add fixtures from the selection, by class, or by odd or even
 * position. Remove drops the selected members or, when held, all of them. The group is taken from
 * the group selection each time the editor is shown and let go when it is hidden. While shown, the
 * dialog observes the group, its members through m_members, and the member and fixture selections;
 * Update turns their notices into redraws and Refresh calls, and Refresh sets row counts and
 * button states.
 */
#include "ui/dialogs/DialogGroupMember.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionGroupMember.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <type_traits>

namespace
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyUp = 273;
const int kKeyDown = 274;
// The colour of a member whose label names no fixture or sub.
const CRgba kMissingColour(255, 0, 0, 255);

// The icon is looked up, at size 32, by the class name of the entry's personality.
CKelmarImage ClassIcon(const CPrxFixtureSub* entry)
{
    return GetGlyphManager().GetGlyph(
        "class", GetFixtureClassName(static_cast<FixtureClass>(entry->PeekPersRef().GetFixtureClass())), 32);
}
} // namespace

CDialogGroupMember::CDialogGroupMember(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 800, 300), m_root(root), m_members(CObservedSet<CPrxGroupMember>::kMaxObserved)
{
    SetName("CDialogGroupMember");
    if (root)
    {
        // Without a root, the manager and all selections stay null, so the dialog shows empty
        // grids with only Close enabled.
        m_fixtures = root->GetFixtureManager();
        m_groupSelection = root->GetSelectionGroup();
        m_memberSelection = root->GetSelectionGroupMember();
        m_fixtureSelection = root->GetSelectionFixture();
    }

    // The member grid works on group members; the fixture and sub grids below share one set of
    // CPrxFixtureSub callbacks and are told apart by pointer inside them.
    m_memberGrid = new CGridSmart<CPrxGroupMember>(this, false);
    m_memberGrid->SetCountCallback(this, &CDialogGroupMember::GetRowCount<CPrxGroupMember>);
    m_memberGrid->SetItemCallback(this, &CDialogGroupMember::GetRowItem<CPrxGroupMember>);
    m_memberGrid->SetPickCallback(this, &CDialogGroupMember::OnPick<CPrxGroupMember>);
    m_fixtureGrid = new CGridSmart<CPrxFixtureSub>(this, false);
    m_cellGrid = new CGridSmart<CPrxFixtureSub>(this, false);
    for (CGridSmart<CPrxFixtureSub>* grid : {m_fixtureGrid, m_cellGrid})
    {
        grid->SetCountCallback(this, &CDialogGroupMember::GetRowCount<CPrxFixtureSub>);
        grid->SetItemCallback(this, &CDialogGroupMember::GetRowItem<CPrxFixtureSub>);
        grid->SetPickCallback(this, &CDialogGroupMember::OnPick<CPrxFixtureSub>);
    }
    // Only the fixture grid takes a double click, which selects all subs of that fixture.
    m_fixtureGrid->SetCellDoubleClickCallback(this, &CDialogGroupMember::OnCellDoubleClick);
    for (CGrid* grid : std::initializer_list<CGrid*>{m_memberGrid, m_fixtureGrid, m_cellGrid})
    {
        grid->SetColumnTitleCallback(this, &CDialogGroupMember::GetColumnTitle);
        grid->SetCellCallback(this, &CDialogGroupMember::GetCell);
        AddChild(grid);
    }

    m_close = new CViewButton(this, 0);
    m_close->SetText("Close", true, false);
    m_class = new CViewButton(this, 0);
    m_class->SetText(">>", false, false);
    m_class->SetIconVisible(true);
    m_class->SetTextVisible(true);
    m_add = new CViewButton(this, 0);
    m_add->SetText(">>", false, false);
    m_odd = new CViewButton(this, 0);
    m_odd->SetText(WidgetText("Odd", true, false) + " >>", false, false);
    m_even = new CViewButton(this, 0);
    m_even->SetText(WidgetText("Even", true, false) + " >>", false, false);
    m_remove = new CViewButton(this, 0);
    m_remove->SetText("Remove", true, false);
    // Holding Remove clears the whole group, while a click removes only the selected members.
    m_remove->SetHoldCallback(this, &CDialogGroupMember::OnButtonHold);
    for (CViewButton* button : {m_close, m_class, m_add, m_odd, m_even, m_remove})
    {
        button->SetClickCallback(this, &CDialogGroupMember::OnButtonClick);
        AddChild(button);
    }

    // A member that is already selected is scrolled to on creation.
    if (CPrxGroupMember* member = m_memberSelection ? m_memberSelection->GetItem(0) : nullptr)
    {
        const int index = member->GetIndex();
        if (index >= 0)
        {
            m_memberGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
    // m_group is still null here, so Refresh empties the grids and leaves only Close enabled until
    // the dialog is shown.
    Refresh();
}

CDialogGroupMember::~CDialogGroupMember()
{
    // Whatever members the set still watches are let go with the dialog.
    m_members.Clear(this);
}

void CDialogGroupMember::Layout()
{
    // Remove is the last control built; until it exists, Layout has nothing to place.
    if (!m_remove)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The fixture and sub grids each take a quarter of the width: an 800-wide dialog gives 200
    // each, with the sub grid starting at 204.
    const int32_t quarter = static_cast<int32_t>(static_cast<float>(width) * 0.25f);
    m_fixtureGrid->SetRect(SkinPictures::Box(0, 0, quarter, height));
    m_cellGrid->SetRect(SkinPictures::Box(quarter + 4, 0, quarter, height));
    const int32_t buttonsX = m_cellGrid->GetX() + m_cellGrid->GetWidth() + 4;
    // The four add buttons share a 60-wide column right of the sub grid, 4 apart.
    ArrangeEvenly({m_class, m_odd, m_even, m_add}, SkinPictures::Box(buttonsX, 0, 60, height), 4, false);
    // "Remove" at the top and "Close" at the bottom of six equal slots.
    const int32_t slot = std::max(0, (height - 5 * 4) / 6);
    // With height 300, each slot is (300 − 20) / 6 = 46 high.
    m_remove->SetRect(SkinPictures::Box(width - 100, 0, 100, slot));
    m_close->SetRect(SkinPictures::Box(width - 100, height - slot, 100, slot));
    // The member grid spans from the add buttons to the Close column, and matches the sub grid's
    // top and height.
    const int32_t memberX = m_add->GetX() + m_add->GetWidth() + 4;
    m_memberGrid->SetRect(SkinPictures::Box(
        memberX, m_cellGrid->GetY(), std::max(0, m_close->GetX() - memberX - 4), m_cellGrid->GetHeight()));
}

void CDialogGroupMember::Refresh()
{
    if (!m_remove)
    {
        return;
    }
    m_close->SetEnabled(true);
    // With no group every grid is empty, and only Close can be used.
    if (!m_group)
    {
        m_memberGrid->SetRowCount(0);
        m_fixtureGrid->SetRowCount(0);
        m_cellGrid->SetRowCount(0);
        for (CViewButton* button : {m_class, m_add, m_odd, m_even, m_remove})
        {
            button->SetEnabled(false);
        }
        return;
    }
    const uint32_t fixtures = m_fixtures ? m_fixtures->GetCountFixture() : 0;
    const uint32_t selected = m_fixtureSelection ? m_fixtureSelection->GetCount() : 0;
    m_memberGrid->SetRowCount(m_group->GetCountMember());
    m_fixtureGrid->SetRowCount(fixtures);
    m_cellGrid->SetRowCount(m_fixtures ? m_fixtures->GetCountTotalSub() : 0);
    // Class and the plain add need at least one selected entry; Odd needs one fixture and Even
    // two, since Even starts at the second. Remove needs the group to have members, selected or
    // not.
    m_class->SetEnabled(selected > 0);
    m_add->SetEnabled(selected > 0);
    m_odd->SetEnabled(fixtures > 0);
    m_even->SetEnabled(fixtures > 1);
    m_remove->SetEnabled(m_group->GetCountMember() > 0);
    // The class button shows the class of the first selected entry; with none selected, its icon
    // stays as it was.
    if (CPrxFixtureSub* first = m_fixtureSelection ? m_fixtureSelection->GetFixtureSub(0) : nullptr)
    {
        m_class->SetIcon(ClassIcon(first));
    }
}

template <class T> int32_t CDialogGroupMember::GetRowCount(void* context, CGridSmart<T>* grid)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    // if constexpr picks the branch at compile time, so each instantiation touches only the group
    // or only the manager.
    if constexpr (std::is_same<T, CPrxGroupMember>::value)
    {
        return self->m_group ? static_cast<int32_t>(self->m_group->GetCountMember()) : 0;
    }
    else
    {
        if (!self->m_fixtures)
        {
            return 0;
        }
        // For subs the grid pointer decides: the fixture grid counts fixtures, and any other grid
        // counts every sub.
        return static_cast<int32_t>(grid == self->m_fixtureGrid ? self->m_fixtures->GetCountFixture()
                                                                : self->m_fixtures->GetCountTotalSub());
    }
}

template <class T> T* CDialogGroupMember::GetRowItem(void* context, CGridSmart<T>* grid, int32_t row)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    if (row < 0)
    {
        return nullptr;
    }
    if constexpr (std::is_same<T, CPrxGroupMember>::value)
    {
        return self->m_group ? self->m_group->GetMember(static_cast<uint32_t>(row)) : nullptr;
    }
    else
    {
        if (!self->m_fixtures)
        {
            return nullptr;
        }
        if (grid == self->m_fixtureGrid)
        {
            // A fixture row yields the fixture itself, which converts to a CPrxFixtureSub pointer.
            return self->m_fixtures->GetFixture(static_cast<uint32_t>(row));
        }
        return self->m_fixtures->GetSubByTotalIndex(static_cast<uint32_t>(row));
    }
}

template <class T> void CDialogGroupMember::OnPick(void* context, CGridSmart<T>* grid, PickReason reason)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    // Picks are dropped unless both selections exist, even though each grid writes to only one of
    // them.
    if (!self->m_memberSelection || !self->m_fixtureSelection)
    {
        return;
    }
    const std::vector<T*>& picked = grid->GetPickedItems();
    // Both kinds of selection have the same four operations.
    auto apply = [&](auto* selection)
    {
        // Reason 0 clears, 1 adds the picked items, 2 makes them the whole selection and 3 toggles
        // each; any other reason changes nothing.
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
    };
    if constexpr (std::is_same<T, CPrxGroupMember>::value)
    {
        // Members go to the member selection; picks in the fixture and sub grids both go to the
        // fixture selection.
        apply(self->m_memberSelection);
    }
    else
    {
        apply(self->m_fixtureSelection);
    }
}

void CDialogGroupMember::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    if (column != 0)
    {
        return;
    }
    if (grid == self->m_memberGrid)
    {
        title = WidgetText("Members", true, true);
    }
    else if (grid == self->m_fixtureGrid)
    {
        title = WidgetText("Fixtures", true, true);
    }
    else
    {
        // Any grid that is neither the member grid nor the fixture grid is the sub grid.
        title = WidgetText("Subs", true, true);
    }
}

void CDialogGroupMember::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                                 CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    // Nothing is drawn without a group or either selection, or outside column 0.
    if (!self->m_group || !self->m_memberSelection || !self->m_fixtureSelection || column != 0)
    {
        return;
    }
    if (grid == self->m_memberGrid)
    {
        CPrxGroupMember* member = self->m_group->GetMember(row);
        if (!member)
        {
            return;
        }
        text = member->GetLabel();
        highlight = self->m_memberSelection->IsSelected(member);
        // A member is matched to the patch by its label; one with no fixture or sub of that name
        // is drawn red, without an icon.
        CPrxFixtureSub* entry =
            self->m_fixtures ? self->m_fixtures->FindSubByName(member->GetLabel()) : nullptr;
        if (!entry)
        {
            colour = kMissingColour;
            // Returning here skips the colour step below, so a missing member stays red even when
            // selected.
            return;
        }
        icons.push_back(ClassIcon(entry));
    }
    else
    {
        if (!self->m_fixtures)
        {
            return;
        }
        CPrxFixtureSub* entry = grid == self->m_fixtureGrid ? self->m_fixtures->GetFixture(row)
                                                            : self->m_fixtures->GetSubByTotalIndex(row);
        if (!entry)
        {
            return;
        }
        text = entry->GetLabel();
        highlight = self->m_fixtureSelection->IsSelected(entry);
        icons.push_back(ClassIcon(entry));
    }
    // Highlighted rows take the background colour, others the foreground colour.
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CDialogGroupMember::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    if (!self->m_group || !self->m_memberSelection || !self->m_fixtureSelection || !self->m_fixtures ||
        row < 0)
    {
        return;
    }
    // The row is a fixture index, because this callback is set on the fixture grid only.
    CPrxFixture* fixture = self->m_fixtures->GetFixture(static_cast<uint32_t>(row));
    if (!fixture)
    {
        return;
    }
    // The fixture selection is replaced by every sub of the fixture; a fixture with no subs leaves
    // it empty.
    self->m_fixtureSelection->Clear();
    for (uint32_t i = 0; i < fixture->GetCountSub(); ++i)
    {
        self->m_fixtureSelection->Add(fixture->GetSub(i));
    }
}

void CDialogGroupMember::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogGroupMember*>(context)->OnButton(button);
}

void CDialogGroupMember::OnButtonHold(void* context, CAreaButton*)
{
    CDialogGroupMember* self = static_cast<CDialogGroupMember*>(context);
    if (self->m_group)
    {
        // Clears every member, whatever is selected.
        self->m_group->ClearMembers();
    }
}

void CDialogGroupMember::OnButton(CAreaButton* button)
{
    if (button == m_close)
    {
        SetResult(1);
        // Close both sets the result and goes back a window.
        NavigateTo(kWindowBack);
        return;
    }
    // Without a group, every other button does nothing.
    if (!m_group)
    {
        return;
    }
    if (button == m_remove)
    {
        if (m_memberSelection)
        {
            // The selected members are copied into a local list before the group removes them.
            const std::vector<CPrxGroupMember*> members = m_memberSelection->GetItems();
            m_group->RemoveMembers(members);
        }
        return;
    }
    if (!m_fixtures)
    {
        return;
    }
    std::vector<CPrxFixtureSub*> entries;
    if (button == m_class)
    {
        CPrxFixtureSub* first = m_fixtureSelection ? m_fixtureSelection->GetFixtureSub(0) : nullptr;
        if (!first)
        {
            return;
        }
        // Class adds every sub in the flat list whose personality has the same class as the first
        // selected entry, selected or not.
        const uint32_t wanted = first->PeekPersRef().GetFixtureClass();
        for (uint32_t i = 0; i < m_fixtures->GetCountFlatSub(); ++i)
        {
            CPrxFixtureSub* entry = m_fixtures->GetSubByFlatIndex(i);
            if (entry && entry->PeekPersRef().GetFixtureClass() == wanted)
            {
                entries.push_back(entry);
            }
        }
    }
    else if (button == m_odd || button == m_even)
    {
        // Odd starts at index 0 and Even at 1, each taking every second fixture: of 5 fixtures,
        // Odd adds 0, 2 and 4, and Even adds 1 and 3.
        for (uint32_t i = button == m_odd ? 0 : 1; i < m_fixtures->GetCountFixture(); i += 2)
        {
            entries.push_back(m_fixtures->GetFixture(i));
        }
    }
    else if (button == m_add)
    {
        if (m_fixtureSelection)
        {
            // Add takes the fixture selection as it stands.
            entries = m_fixtureSelection->GetFixtureSubs();
        }
    }
    // An empty list never reaches the group.
    if (!entries.empty())
    {
        m_group->AddFixtures(entries);
    }
}

void CDialogGroupMember::StepMember(int delta)
{
    CPrxGroupMember* current = m_memberSelection ? m_memberSelection->GetItem(0) : nullptr;
    if (!m_group || !current)
    {
        return;
    }
    // The position comes from the group, so a selected member that is not in the group changes
    // nothing.
    const int index = m_group->IndexOfMember(current);
    if (index < 0)
    {
        return;
    }
    const int next = index + delta;
    // Stepping before the first member gives no member, and nothing moves; the same holds past the
    // last whenever GetMember returns null.
    CPrxGroupMember* member = next >= 0 ? m_group->GetMember(static_cast<uint32_t>(next)) : nullptr;
    if (!member)
    {
        return;
    }
    // Update redraws the grid on the selection's notice; the scroll keeps the new member in view.
    m_memberSelection->Select(member);
    m_memberGrid->ScrollTo(static_cast<uint32_t>(next));
}

void CDialogGroupMember::OnKeyDown(int key, bool& consumed)
{
    // Return and Escape both work Close, which is held down while the key is.
    if (key == kKeyReturn || key == kKeyEscape)
    {
        m_close->Press();
        consumed = true;
    }
}

void CDialogGroupMember::OnKeyUp(int key, bool& consumed)
{
    if (key == kKeyReturn || key == kKeyEscape)
    {
        m_close->Release();
        consumed = true;
        return;
    }
    // The arrows step through the members on key up only, and they leave consumed as it was.
    if (key == kKeyUp || key == kKeyDown)
    {
        StepMember(key == kKeyUp ? -1 : 1);
    }
}

void CDialogGroupMember::OnCommand(int code, bool& consumed)
{
    // Only Select All is handled, and only while the fixture selection exists.
    if (code != ueSelectAll || !m_fixtureSelection)
    {
        return;
    }
    // The command is consumed even when the member grid has the focus, though nothing is done
    // there.
    consumed = true;
    if (IsFocused(m_fixtureGrid))
    {
        m_fixtureSelection->SelectAllFixtures();
    }
    else if (IsFocused(m_cellGrid))
    {
        m_fixtureSelection->SelectAllSubs();
    }
}

void CDialogGroupMember::DropGroup()
{
    if (m_group)
    {
        // The group stops calling before its members are let go and the pointer is forgotten.
        Unobserve(m_group);
    }
    m_members.Clear(this);
    m_group = nullptr;
}

void CDialogGroupMember::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_group && subject == m_group)
    {
        if (code == NOTIFY_RELEASE)
        {
            // The group is going: nothing of it may be read any more, and
            // the editor goes on as one opened without a group.
            DropGroup();
            Refresh();
            m_memberGrid->Invalidate();
        }
        else if (code != NOTIFY_MODIFIED)
        {
            ObserveGroupMembers(this, &m_members, m_group);
            Refresh();
            m_memberGrid->Invalidate();
        }
        return;
    }
    // A member's own notice: a released member leaves the set, and any other notice redraws just
    // its row.
    for (size_t i = 0; i < m_members.GetCount(); ++i)
    {
        CPrxGroupMember* member = m_members.Get(i);
        if (static_cast<CSubject*>(member) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_members.Remove(member, this);
        }
        else
        {
            // A member with a negative index is not redrawn.
            const int index = member->GetIndex();
            if (index >= 0)
            {
                m_memberGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // A member already forgotten by the set, or one of the selections
        // at the mirror's end: only the address is compared.
        if (subject == m_memberSelection)
        {
            // With the selection gone, the picks, double clicks and buttons that need it return
            // early.
            m_memberSelection = nullptr;
        }
        else if (subject == m_fixtureSelection)
        {
            m_fixtureSelection = nullptr;
        }
        return;
    }
    if (m_memberSelection && subject == m_memberSelection)
    {
        // Rows of members whose selection changed are redrawn, then Refresh and a full redraw
        // follow.
        for (CPrxGroupMember* member : m_memberSelection->GetChanged())
        {
            const int index = m_group ? m_group->IndexOfMember(member) : -1;
            if (index >= 0)
            {
                m_memberGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        Refresh();
        m_memberGrid->Invalidate();
        return;
    }
    if (m_fixtureSelection && subject == m_fixtureSelection)
    {
        // Both fixture-side grids redraw, and Refresh updates the add buttons and the class icon
        // for the new selection.
        m_fixtureGrid->Invalidate();
        m_cellGrid->Invalidate();
        Refresh();
    }
}

void CDialogGroupMember::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // Any group held from before is let go before the current one is read.
        DropGroup();
        // The group selection is read here and not observed, so a different group chosen while the
        // editor is shown takes effect at the next show.
        m_group = m_groupSelection ? m_groupSelection->GetItem(0) : nullptr;
        for (CSubject* subject :
             std::initializer_list<CSubject*>{m_group, m_memberSelection, m_fixtureSelection})
        {
            // Shown twice in a row, a subject must still call only once.
            if (subject && !IsObserving(subject))
            {
                Observe(subject);
            }
        }
        // The members are observed once the group is, so their notices reach Update too.
        ObserveGroupMembers(this, &m_members, m_group);
        Refresh();
        Invalidate();
        return;
    }
    // On hiding, both selections stop calling, and Update hears nothing from them until the next
    // show.
    for (CSubject* subject : std::initializer_list<CSubject*>{m_memberSelection, m_fixtureSelection})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    // A hidden editor hears nothing, so it keeps no group that could go
    // meanwhile; the next show takes the first selected group again.
    DropGroup();
}
