/*
 * Builds a chase or a test cue list from chosen fixtures and cells through a paged wizard. From
 * the start page, Chase seeds a member list from the console selection and leads to a fixture
 * page, then a parameters page (attribute, order, high and low values); Test leads to a fixture
 * page alone. Three item grids and two plain grids share static callbacks and tell each other
 * apart by grid pointer. m_members is the wizard's own ordered list, m_picks marks rows within it,
 * and the fixtures and subs grids read and edit the console's fixture selection. Every change ends
 * in Refresh, which sets what each page shows and enables; Finish puts the members into the
 * selection and asks the cue-list manager to generate.
 */
#include "ui/dialogs/DialogCueListGenerator.h"

#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/widgets/SkinPictures.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "util/BaseOptions.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ControlArgument.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>

namespace
{
// Key codes matched in ButtonForKey and OnKeyDown.
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyInsert = 277;

CKelmarImage ClassGlyph(const CPrxFixtureSub* item)
{
    // The 32-pixel glyph of the sub's fixture class, as the grids and the class button show it.
    return GetGlyphManager().GetGlyph(
        "class", GetFixtureClassName(static_cast<FixtureClass>(item->PeekPersRef().GetFixtureClass())), 32);
}

// Shows or hides without touching an area whose state is already right.
void Show(CArea* area, bool shown)
{
    if (area && area->IsVisible() != shown)
    {
        area->SetVisible(shown);
    }
}
} // namespace

CDialogCueListGenerator::CDialogCueListGenerator(CArea* parent, CProxyTavrik* root)
    : CArea(parent, kWidth, kHeight), m_root(root)
{
    SetName("CDialogCueListGenerator");
    // Without a root the managers stay null and no release hook is set; the fixture grids are then
    // empty.
    if (root)
    {
        m_fixtures = root->GetFixtureManager();
        m_cueLists = root->GetCueListManager();
        m_options = root->GetOptions();
        m_selection = root->GetSelectionFixture();
        // Members are plain pointers: a fixture going away leaves the list
        // before anything can draw it.
        m_releases = CPrxCleanerLink(root->GetCleaner(),
                                     [this](CPrxNode* node)
                                     {
                                         // Only fixture subs matter; other released nodes pass
                                         // through.
                                         if (CPrxFixtureSub* item = dynamic_cast<CPrxFixtureSub*>(node))
                                         {
                                             DropMember(item);
                                         }
                                     });
    }
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    // The three item grids share one set of callbacks, which find out which grid called by
    // comparing pointers.
    for (CGridSmart<CPrxFixtureSub>** grid : {&m_membersGrid, &m_fixturesGrid, &m_subsGrid})
    {
        *grid = new CGridSmart<CPrxFixtureSub>(this, false);
        (*grid)->SetColumnTitleCallback(this, &CDialogCueListGenerator::GetColumnTitle);
        (*grid)->SetCellCallback(this, &CDialogCueListGenerator::GetCell);
        (*grid)->SetCountCallback(this, &CDialogCueListGenerator::GetRowCount);
        (*grid)->SetItemCallback(this, &CDialogCueListGenerator::GetRowItem);
        (*grid)->SetPickCallback(this, &CDialogCueListGenerator::OnPick);
        (*grid)->SetColumnCount(1);
        AddChild(*grid);
    }
    // The attribute and order grids have no item type; a press sets the options instead of
    // picking.
    for (CGrid** grid : {&m_attributesGrid, &m_orderGrid})
    {
        *grid = new CGrid(this, false);
        (*grid)->SetColumnTitleCallback(this, &CDialogCueListGenerator::GetColumnTitle);
        (*grid)->SetCellCallback(this, &CDialogCueListGenerator::GetCell);
        (*grid)->SetCellPressCallback(this, &CDialogCueListGenerator::OnCellPress);
        (*grid)->SetColumnCount(1);
        AddChild(*grid);
    }
    for (CControlArgument** control : {&m_high, &m_low})
    {
        *control = new CControlArgument(this);
        (*control)->SetCallback(this, &CDialogCueListGenerator::OnValueChanged);
        AddChild(*control, true);
    }
    // All seven buttons share OnButtonClick, which tells them apart by pointer; m_test is created
    // last, so its being set means every widget exists.
    for (CViewButton** button :
         {&m_previous, &m_next, &m_classAdd, &m_selectionAdd, &m_remove, &m_chase, &m_test})
    {
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CDialogCueListGenerator::OnButtonClick);
        AddChild(*button);
    }
    m_classAdd->SetText(">>", false, false);
    m_classAdd->SetIconVisible(true);
    m_classAdd->SetTextVisible(true);
    m_selectionAdd->SetText(">>", false, false);
    // Holding Remove empties the whole list, where a click removes only the picked members.
    m_remove->SetHoldCallback(this, &CDialogCueListGenerator::OnRemoveHeld);
    // Picks are observed for the wizard's whole life; the managers are observed only while it is
    // shown.
    Observe(&m_picks);
}

CDialogCueListGenerator::~CDialogCueListGenerator()
{
    // Dropping the release link first stops the cleaner from calling DropMember on a wizard being
    // torn down.
    m_releases.Reset();
    // The picks go with the wizard; their last notice must not reach it.
    Unobserve(&m_picks);
    UnobserveAll();
}

// ---- Observation ----

void CDialogCueListGenerator::OnVisibilityChanged()
{
    // A null entry, never set or already released, is skipped both ways.
    CSubject* subjects[] = {m_options, m_selection, m_fixtures};
    if (IsVisible())
    {
        // Each show starts over at the start page; members and the attribute list are kept.
        m_page = gpStart;
        for (CSubject* subject : subjects)
        {
            // Checked first so a second show does not observe a manager twice.
            if (subject && !IsObserving(subject))
            {
                Observe(subject);
            }
        }
        UpdateTexts();
        Refresh();
        return;
    }
    for (CSubject* subject : subjects)
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
}

void CDialogCueListGenerator::SetVisible(bool visible)
{
    CArea::SetVisible(visible);
    // A null m_test means construction has not finished, so no Refresh yet.
    if (visible && m_test)
    {
        Refresh();
    }
}

void CDialogCueListGenerator::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // A release from any subject: stop observing, null the matching pointer so nothing uses it
    // again, and refresh with what is left.
    if (code == NOTIFY_RELEASE)
    {
        Unobserve(subject);
        if (subject == m_options)
        {
            m_options = nullptr;
        }
        else if (subject == m_selection)
        {
            m_selection = nullptr;
        }
        else if (subject == m_fixtures)
        {
            m_fixtures = nullptr;
        }
        Refresh();
        return;
    }
    if (m_options && subject == m_options)
    {
        // A language change rewrites texts, attribute and order changes redraw their highlight
        // grid, and every options notice refreshes so Next follows.
        if (code == NOTIFY_UNKNOWN || code == ochLanguage)
        {
            UpdateTexts();
        }
        else if (code == ochGeneratorAttribute)
        {
            m_attributesGrid->Invalidate();
        }
        else if (code == ochGeneratorOrder)
        {
            m_orderGrid->Invalidate();
        }
        Refresh();
    }
    else if (m_selection && subject == m_selection)
    {
        // Selection changes move the highlights in both fixture grids.
        m_fixturesGrid->Invalidate();
        m_subsGrid->Invalidate();
        Refresh();
    }
    else if (m_fixtures && subject == m_fixtures)
    {
        // Fixtures patched or removed: the rows follow.
        if (code != NOTIFY_MODIFIED)
        {
            m_fixturesGrid->Invalidate();
            m_subsGrid->Invalidate();
            Refresh();
        }
    }
    else if (subject == &m_picks)
    {
        // Pick changes move highlights in the members grid.
        m_membersGrid->Invalidate();
        Refresh();
    }
}

void CDialogCueListGenerator::DropMember(CPrxFixtureSub* item)
{
    // The picks lose the item even when the member list does not hold it.
    m_picks.DropReleased(item);
    // AppendMember keeps members unique, so erasing the first match removes the item entirely.
    const auto it = std::find(m_members.begin(), m_members.end(), item);
    if (it == m_members.end())
    {
        return;
    }
    m_members.erase(it);
    if (m_membersGrid)
    {
        // The row count is set here directly, since this path does not go through Refresh.
        m_membersGrid->SetRowCount(static_cast<uint32_t>(m_members.size()));
        m_membersGrid->Invalidate();
    }
}

// ---- Grids ----

CPrxFixtureSub* CDialogCueListGenerator::ItemOf(const CGrid* grid, uint32_t row) const
{
    if (grid == m_membersGrid)
    {
        // Rows past the member list give null.
        return row < m_members.size() ? m_members[row] : nullptr;
    }
    if (!m_fixtures)
    {
        return nullptr;
    }
    if (grid == m_fixturesGrid)
    {
        // The fixtures grid lists whole fixtures by index and the subs grid every sub by total
        // index; both need the fixture manager.
        return m_fixtures->GetFixture(row);
    }
    if (grid == m_subsGrid)
    {
        return m_fixtures->GetSubByTotalIndex(row);
    }
    return nullptr;
}

int32_t CDialogCueListGenerator::GetRowCount(void* context, CGridSmart<CPrxFixtureSub>* grid)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    if (grid == self->m_membersGrid)
    {
        return static_cast<int32_t>(self->m_members.size());
    }
    if (!self->m_fixtures)
    {
        return 0;
    }
    // Any grid but members and fixtures counts all subs; only the three item grids use this
    // callback.
    return static_cast<int32_t>(grid == self->m_fixturesGrid ? self->m_fixtures->GetCountFixture()
                                                             : self->m_fixtures->GetCountTotalSub());
}

CPrxFixtureSub* CDialogCueListGenerator::GetRowItem(void* context, CGridSmart<CPrxFixtureSub>* grid,
                                                    int32_t row)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    // A negative row gives null.
    return row < 0 ? nullptr : self->ItemOf(grid, static_cast<uint32_t>(row));
}

void CDialogCueListGenerator::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    if (column != 0)
    {
        return;
    }
    if (grid == self->m_membersGrid)
    {
        title = WidgetText("Members", true, true);
    }
    else if (grid == self->m_fixturesGrid)
    {
        title = WidgetText("Fixtures", true, true);
    }
    else if (grid == self->m_subsGrid)
    {
        title = WidgetText("Subs", true, true);
    }
    else if (grid == self->m_attributesGrid)
    {
        title = WidgetText("Attributes", true, true);
    }
    else if (grid == self->m_orderGrid)
    {
        title = WidgetText("Order", true, true);
    }
}

void CDialogCueListGenerator::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                      std::string& text, CRgba& colour, bool& highlight,
                                      std::vector<CKelmarImage>& icons)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    if (column != 0)
    {
        return;
    }
    if (grid == self->m_attributesGrid)
    {
        // Rows past the built attribute list stay blank.
        if (row < self->m_attributes.size())
        {
            const uint32_t kind = self->m_attributes[row];
            text = GetUnitTypeName(static_cast<UnitType>(kind));
            // The attribute the options hold is highlighted.
            highlight = self->m_options && self->m_options->GetGeneratorAttribute() == kind;
            icons.push_back(GetGlyphManager().GetGlyph("attribute", text, 32));
        }
    }
    else if (grid == self->m_orderGrid)
    {
        if (row < kOrderCount)
        {
            const std::string name = GetGeneratorOrderName(row);
            // Order names show translated, but the glyph is looked up by the untranslated name.
            text = WidgetText(name, true, false);
            highlight = self->m_options && self->m_options->GetGeneratorOrder() == row;
            icons.push_back(GetGlyphManager().GetGlyph("order", name, 32));
        }
    }
    else if (CPrxFixtureSub* item = self->ItemOf(grid, row))
    {
        text = item->GetLabel();
        // In the members grid highlight means picked in the wizard; in the fixture grids it means
        // selected at the console.
        highlight = grid == self->m_membersGrid ? self->m_picks.IsSelected(item)
                                                : self->m_selection && self->m_selection->IsSelected(item);
        icons.push_back(ClassGlyph(item));
    }
    // Highlighted cells take the background colour; the colour follows highlight whatever value it
    // holds.
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CDialogCueListGenerator::OnPick(void* context, CGridSmart<CPrxFixtureSub>* grid, PickReason reason)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    // The picked items are copied once, before any change below.
    const std::vector<CPrxFixtureSub*> picked = grid->GetPickedItems();
    if (grid == self->m_membersGrid)
    {
        // Reason values 0 to 3 call Clear, AddList, SelectList and ToggleList on the wizard's
        // picks; any other value does nothing.
        switch (static_cast<int>(reason))
        {
        case 0:
            self->m_picks.Clear();
            break;
        case 1:
            self->m_picks.AddList(picked);
            break;
        case 2:
            self->m_picks.SelectList(picked);
            break;
        case 3:
            self->m_picks.ToggleList(picked);
            break;
        default:
            break;
        }
        self->Refresh();
        return;
    }
    if (!self->m_selection)
    {
        return;
    }
    // The same mapping, applied to the console selection.
    switch (static_cast<int>(reason))
    {
    case 0:
        self->m_selection->Clear();
        break;
    case 1:
        self->m_selection->AddList(picked);
        break;
    case 2:
        self->m_selection->SelectList(picked);
        break;
    case 3:
        self->m_selection->ToggleList(picked);
        break;
    default:
        break;
    }
}

void CDialogCueListGenerator::OnCellPress(void* context, CGrid* grid, uint32_t, int32_t row, int)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    if (!self->m_options || row < 0)
    {
        return;
    }
    const uint32_t index = static_cast<uint32_t>(row);
    if (grid == self->m_attributesGrid)
    {
        // A press past the attribute list stores kNoAttribute, which keeps Next disabled.
        self->m_options->SetGeneratorAttribute(index < self->m_attributes.size() ? self->m_attributes[index]
                                                                                 : kNoAttribute);
    }
    else if (grid == self->m_orderGrid)
    {
        // Likewise a press past kOrderCount stores kNoOrder.
        self->m_options->SetGeneratorOrder(index < kOrderCount ? index : kNoOrder);
    }
}

// ---- Buttons ----

void CDialogCueListGenerator::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogCueListGenerator*>(context)->OnButton(button);
}

void CDialogCueListGenerator::OnRemoveHeld(void* context, CAreaButton*)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    // Members and picks are cleared; Refresh then disables Remove and, on fixture pages, Next.
    self->m_members.clear();
    self->m_picks.Clear();
    self->Refresh();
}

void CDialogCueListGenerator::OnValueChanged(void* context, CControlArgument* control)
{
    CDialogCueListGenerator* self = static_cast<CDialogCueListGenerator*>(context);
    self->ChangeValue(control);
    // Refresh reloads both controls from the stored values on the parameters page.
    self->Refresh();
}

void CDialogCueListGenerator::OnButton(CAreaButton* button)
{
    if (button == m_previous)
    {
        // From the start page Previous cancels with result 2; from parameters it goes back to
        // chase fixtures; any other page goes back to start.
        switch (m_page)
        {
        case gpStart:
            SetResult(2);
            break;
        case gpChaseParameters:
            m_page = gpChaseFixtures;
            break;
        default:
            m_page = gpStart;
            break;
        }
    }
    else if (button == m_next)
    {
        // Chase fixtures leads to parameters after building the attribute list for the current
        // members; either last page finishes with result 1; the start page does nothing.
        switch (m_page)
        {
        case gpChaseFixtures:
            m_page = gpChaseParameters;
            BuildAttributeList();
            break;
        case gpTestFixtures:
            FinishTest();
            SetResult(1);
            break;
        case gpChaseParameters:
            FinishChase();
            SetResult(1);
            break;
        default:
            break;
        }
    }
    else if (button == m_chase)
    {
        // Chase starts a fresh member list from the selection's fixture subs.
        m_members.clear();
        m_picks.Clear();
        if (m_selection)
        {
            for (CPrxFixtureSub* item : m_selection->GetFixtureSubs())
            {
                AppendMember(item);
            }
        }
        m_page = gpChaseFixtures;
    }
    else if (button == m_test)
    {
        m_page = gpTestFixtures;
        if (m_selection)
        {
            // Test leaves the member list as it is and clears the sub part of the console
            // selection.
            m_selection->ClearSubs();
        }
    }
    else if (button == m_classAdd)
    {
        AddSameClass();
    }
    else if (button == m_selectionAdd)
    {
        AddSelection();
    }
    else if (button == m_remove)
    {
        RemovePicked();
    }
    // Every button ends in Refresh, so pages, counts and enables follow.
    Refresh();
}

bool CDialogCueListGenerator::IsMember(const CPrxFixtureSub* item) const
{
    return std::find(m_members.begin(), m_members.end(), item) != m_members.end();
}

void CDialogCueListGenerator::AppendMember(CPrxFixtureSub* item)
{
    // Nulls and repeats are skipped, keeping members unique and in order of first addition.
    if (item && !IsMember(item))
    {
        m_members.push_back(item);
    }
}

void CDialogCueListGenerator::AddSameClass()
{
    // With nothing selected or no fixture manager this adds nothing.
    const CPrxFixtureSub* first = m_selection ? m_selection->GetFixtureSub(0) : nullptr;
    if (!first || !m_fixtures)
    {
        return;
    }
    // The class of the cell itself: a pixel cell of a panel brings the
    // pixel cells, not the whole panels.
    const uint32_t fixtureClass = first->PeekPersRef().GetFixtureClass();
    // Every sub whose class matches is appended in flat order after the existing members.
    const uint32_t count = m_fixtures->GetCountFlatSub();
    for (uint32_t i = 0; i < count; ++i)
    {
        CPrxFixtureSub* item = m_fixtures->GetSubByFlatIndex(i);
        if (item && item->PeekPersRef().GetFixtureClass() == fixtureClass)
        {
            AppendMember(item);
        }
    }
}

void CDialogCueListGenerator::AddSelection()
{
    if (!m_selection)
    {
        return;
    }
    // Selected items are appended in selection order, repeats skipped.
    const uint32_t count = m_selection->GetCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        AppendMember(m_selection->GetFixtureSub(i));
    }
}

void CDialogCueListGenerator::RemovePicked()
{
    // Copied before the picks are cleared below.
    const std::vector<CPrxFixtureSub*> picked = m_picks.GetItems();
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [&picked](CPrxFixtureSub* item)
                                   { return std::find(picked.begin(), picked.end(), item) != picked.end(); }),
                    m_members.end());
    m_picks.Clear();
}

void CDialogCueListGenerator::ChangeValue(CControlArgument* control)
{
    if (!m_options || (control != m_high && control != m_low))
    {
        return;
    }
    // Records which value is edited, 0 for high and 1 for low, for OnModalClosed to write back.
    m_editedValue = control == m_high ? 0 : 1;
    const bool second = m_editedValue == 1;
    const CValue stored = m_options->GetGeneratorValue(second);
    // The stored value's type picks the editor; floats and bools are written straight from the
    // control.
    switch (stored.GetType())
    {
    case vtFloat:
    case vtBool:
        m_options->SetGeneratorValue(second, control->GetValue());
        break;
    case vtColour:
        // A colour opens the colour dialog once; while it is open, further changes do nothing.
        if (!m_colourDialog)
        {
            m_colourDialog = new CDialogProgrammerColour(this, m_root);
            // Seeded with the stored value's first colour and made 10 less than the wizard in
            // height, never below 0.
            m_colourDialog->SetColour(stored.GetColourAt(0));
            m_colourDialog->SetHeight(std::max(0, GetHeight() - 10));
            ShowModal(m_colourDialog, false);
        }
        break;
    default:
        // Other kinds of value have no editor here.
        break;
    }
}

void CDialogCueListGenerator::OnModalClosed(CArea* dialog, int result)
{
    if (dialog != m_colourDialog)
    {
        return;
    }
    // Only result 1 writes: the chosen colour goes into a copy of the stored value, which is then
    // stored back.
    if (result == 1 && m_options)
    {
        const bool second = m_editedValue == 1;
        CValue value = m_options->GetGeneratorValue(second);
        value.SetColour(m_colourDialog->GetColour());
        m_options->SetGeneratorValue(second, value);
    }
    // Cleared on every close so the next colour change opens a new dialog.
    m_colourDialog = nullptr;
}

// ---- Pages ----

void CDialogCueListGenerator::BuildAttributeList()
{
    m_attributes.clear();
    // Every attribute kind below kNoAttribute is tried except position and shape.
    for (uint32_t kind = 0; kind < kNoAttribute; ++kind)
    {
        if (kind == utPosition || kind == utShape)
        {
            continue;
        }
        bool supported = true;
        // A kind stays only if every member supports it; with no members, every remaining kind
        // stays.
        for (const CPrxFixtureSub* member : m_members)
        {
            if (!member->Supports(kind))
            {
                supported = false;
                break;
            }
        }
        if (supported)
        {
            m_attributes.push_back(kind);
        }
    }
    // A stored attribute the new list lacks is reset, so Next stays off until one is pressed.
    if (m_options && std::find(m_attributes.begin(), m_attributes.end(),
                               m_options->GetGeneratorAttribute()) == m_attributes.end())
    {
        m_options->SetGeneratorAttribute(kNoAttribute);
    }
}

void CDialogCueListGenerator::FinishChase()
{
    if (m_selection)
    {
        // The members become the console selection before the chase is generated.
        m_selection->SelectList(m_members);
    }
    if (m_cueLists)
    {
        m_cueLists->GenerateChase();
    }
}

void CDialogCueListGenerator::FinishTest()
{
    if (m_selection)
    {
        m_selection->SelectList(m_members);
    }
    if (m_cueLists)
    {
        m_cueLists->GenerateTestList();
    }
}

void CDialogCueListGenerator::UpdateTexts()
{
    // Fixed labels first; Previous and Next change wording by page.
    m_caption->SetCaption("Wizard", true, true);
    m_high->SetCaption("High value", true);
    m_low->SetCaption("Low value", true);
    m_remove->SetText("Remove", true, false);
    m_chase->SetText("Chase", true, false);
    m_test->SetText("Test Sequence", true, false);
    if (m_page == gpStart)
    {
        m_previous->SetText("Cancel", true, false);
    }
    else
    {
        m_previous->SetText("Previous", true, false);
    }
    if (m_page == gpTestFixtures || m_page == gpChaseParameters)
    {
        m_next->SetText("Finish", true, false);
    }
    else
    {
        m_next->SetText("Next", true, false);
    }
}

void CDialogCueListGenerator::Refresh()
{
    // fixturePage covers both the chase and the test fixture pages.
    const bool fixturePage = m_page == gpChaseFixtures || m_page == gpTestFixtures;
    const bool parameters = m_page == gpChaseParameters;
    // Next stays off on the start page, which leads on only through Chase or Test.
    bool nextEnabled = false;
    if (fixturePage)
    {
        // Fixture pages need at least one member.
        nextEnabled = !m_members.empty();
    }
    else if (parameters && m_options)
    {
        // The attribute must also be one the members take: the settings'
        // copy may still hold a kind the list has just dropped.
        const uint32_t attribute = m_options->GetGeneratorAttribute();
        nextEnabled = attribute != kNoAttribute && m_options->GetGeneratorOrder() < kNoOrder &&
                      std::find(m_attributes.begin(), m_attributes.end(), attribute) != m_attributes.end();
    }
    const CPrxFixtureSub* first = m_selection ? m_selection->GetFixtureSub(0) : nullptr;
    // With nothing selected the class button keeps its last icon.
    if (first)
    {
        m_classAdd->SetIcon(ClassGlyph(first));
    }
    Show(m_membersGrid, fixturePage);
    Show(m_fixturesGrid, fixturePage);
    // The subs grid shows only on the chase fixtures page; the test page lists whole fixtures
    // only.
    Show(m_subsGrid, m_page == gpChaseFixtures);
    Show(m_attributesGrid, parameters);
    Show(m_orderGrid, parameters);
    // Counts are pushed to every grid, shown or not.
    m_membersGrid->SetRowCount(static_cast<uint32_t>(m_members.size()));
    m_fixturesGrid->SetRowCount(m_fixtures ? m_fixtures->GetCountFixture() : 0);
    m_subsGrid->SetRowCount(m_fixtures ? m_fixtures->GetCountTotalSub() : 0);
    m_attributesGrid->SetRowCount(static_cast<uint32_t>(m_attributes.size()));
    m_orderGrid->SetRowCount(kOrderCount);
    UpdateTexts();
    m_previous->SetEnabled(true);
    m_next->SetEnabled(nextEnabled);
    const bool anySelected = m_selection && m_selection->GetCount() > 0;
    Show(m_classAdd, fixturePage);
    Show(m_selectionAdd, fixturePage);
    Show(m_remove, fixturePage);
    // The add buttons need a selection; Remove needs at least one member.
    m_classAdd->SetEnabled(anySelected);
    m_selectionAdd->SetEnabled(anySelected);
    m_remove->SetEnabled(!m_members.empty());
    Show(m_chase, m_page == gpStart);
    Show(m_test, m_page == gpStart);
    Show(m_high, parameters);
    Show(m_low, parameters);
    // The value controls are reloaded from the options on the parameters page.
    if (parameters && m_options)
    {
        m_high->SetValue(m_options->GetGeneratorValue(false));
        m_low->SetValue(m_options->GetGeneratorValue(true));
    }
    // Comes last because Layout sizes the fixtures grid by whether the subs grid is now visible.
    Relayout();
}

// ---- Keys ----

CAreaButton* CDialogCueListGenerator::ButtonForKey(int key) const
{
    switch (key)
    {
    case kKeyEscape:
        return m_previous;
    case kKeyReturn:
        return m_next;
    case kKeyDelete:
        return m_remove;
    case kKeyInsert:
        return m_selectionAdd;
    default:
        return nullptr;
    }
}

void CDialogCueListGenerator::OnKeyDown(int key, bool& consumed)
{
    // Every key is consumed, handled or not.
    consumed = true;
    CAreaButton* button = ButtonForKey(key);
    // A key works only a button the page shows.
    if (button && button->IsVisible())
    {
        button->Press();
        return;
    }
    // Up and Down with the fixtures grid focused step the console selection by one fixture and
    // scroll to the first selected whole fixture; an index of -1 scrolls nothing.
    if ((key == kKeyUp || key == kKeyDown) && m_selection && GetFocusedChild() == m_fixturesGrid)
    {
        if (key == kKeyUp)
        {
            m_selection->SelectPreviousFixture();
        }
        else
        {
            m_selection->SelectNextFixture();
        }
        const int index = m_fixtures ? m_fixtures->IndexOf(m_selection->GetWholeFixture(0)) : -1;
        if (index >= 0)
        {
            m_fixturesGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
}

void CDialogCueListGenerator::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    CAreaButton* button = ButtonForKey(key);
    // A release works the button as a click would: only one the page shows.
    if (button && button->IsVisible())
    {
        button->Release();
    }
}

// ---- Layout ----

void CDialogCueListGenerator::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetHeight(height);
    // Before the widgets exist only the caption is sized.
    if (!m_membersGrid || !m_test)
    {
        return;
    }
    // Six places down the right edge: "Remove" on top, three empty, then
    // "Next" and "Previous" at the bottom.
    const int32_t columnX = width - 100;
    // With a height of 300: slot = (300 - 20) / 6 = 46, Remove at 0, Previous at 254, Next 4 above
    // Previous.
    const int32_t slot = std::max(0, (height - 5 * 4) / 6);
    m_remove->SetRect(SkinPictures::Box(columnX, 0, 100, slot));
    m_previous->SetRect(SkinPictures::Box(columnX, height - slot, 100, slot));
    m_next->SetRect(SkinPictures::Box(columnX, m_previous->GetY() - 4 - slot, 100, slot));

    const int32_t left = m_caption->GetX() + m_caption->GetWidth() + 4;
    const bool subsShown = m_subsGrid->IsVisible();
    // With a width of 800: subs shown gives fixtures and subs 200 each; without them the fixtures
    // grid alone is 404.
    const int32_t fixturesWidth = subsShown ? width / 4 : width / 2 + 4;
    m_fixturesGrid->SetRect(SkinPictures::Box(left, 0, fixturesWidth, height));
    m_subsGrid->SetRect(SkinPictures::Box(left + fixturesWidth + 4, 0, fixturesWidth, height));

    const int32_t quarter = width / 4;
    m_attributesGrid->SetRect(SkinPictures::Box(left, 0, quarter, height));
    // The attribute grid is the left quarter and the order grid a quarter ending 4 before the
    // button column; the value controls fill the space between, High over Low.
    m_orderGrid->SetRect(SkinPictures::Box(m_next->GetX() - 4 - quarter, 0, quarter, height));
    const int32_t valuesX = left + quarter + 4;
    const int32_t valuesWidth = std::max(0, m_orderGrid->GetX() - 4 - valuesX);
    const int32_t valueHeight = std::max(0, (height - 4) / 2);
    m_high->SetRect(SkinPictures::Box(valuesX, 0, valuesWidth, valueHeight));
    const int32_t lowY = valueHeight + 4;
    m_low->SetRect(SkinPictures::Box(valuesX, lowY, valuesWidth, std::max(0, height - lowY)));

    const CArea* beside = subsShown ? static_cast<CArea*>(m_subsGrid) : m_fixturesGrid;
    const int32_t addX = beside->GetX() + beside->GetWidth() + 4;
    // Two 60x90 add buttons; a height of 300 gives gap (300 - 180) / 3 = 40, so they sit at 40 and
    // 170.
    const int32_t gap = std::max(0, (height - 2 * 90) / 3);
    m_classAdd->SetRect(SkinPictures::Box(addX, gap, 60, 90));
    m_selectionAdd->SetRect(SkinPictures::Box(addX, std::max(0, height - gap - 90), 60, 90));
    const int32_t membersX = addX + 60 + 4;
    // The members grid fills from the add buttons to 4 before the button column, never below zero
    // width.
    m_membersGrid->SetRect(SkinPictures::Box(membersX, 0, std::max(0, columnX - 4 - membersX), height));

    // Chase and Test are 160x60, centred across, 2 above and 2 below the middle.
    m_chase->SetRect(SkinPictures::Box(width / 2 - 80, std::max(0, height / 2 - 2 - 60), 160, 60));
    m_test->SetRect(SkinPictures::Box(width / 2 - 80, height / 2 + 2, 160, 60));
}
