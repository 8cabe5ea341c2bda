/*
 * Lets the user choose what a set of playbacks will drive: cue lists, groups or stack lists picked
 * in three grids, or no target at all. The grids draw their rows through static callbacks that
 * read the root proxy's managers and mark rows that are selected in the shared selection objects.
 * Grid picks, arrow keys and PreselectList change those selections, and m_mode records which kind
 * is active. Update keeps the grids current as managers, selections and individual cue lists
 * notify, and nulls pointers when they are released. ApplyList writes the choice into playbacks
 * according to m_mode.
 */
#include "ui/dialogs/DialogPlaybackAssignment.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>

namespace
{
// Key codes matched by ButtonOfKey. Up and Down are handled separately in OnKeyDown to step the
// active selection.
const int kKeyTab = 9;
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;

// Every item of the selection gets i-th playback, or the one item all of
// them; nothing for an empty selection.
template <typename T, typename Assign>
void Deal(const std::vector<T*>& targets, const std::vector<CPrxPlayback*>& playbacks, Assign assign)
{
    // With no item selected, no assign call is made, so every playback keeps its current target.
    if (targets.empty())
    {
        return;
    }
    // One selected item goes to every non-null playback: one cue list and four playbacks assigns
    // that same list four times.
    if (targets.size() == 1)
    {
        for (CPrxPlayback* playback : playbacks)
        {
            if (playback)
            {
                assign(playback, targets[0]);
            }
        }
        return;
    }
    // Several items are paired by index, and the loop stops at the shorter vector. Three lists and
    // five playbacks assign lists 0 to 2 to playbacks 0 to 2 and leave playbacks 3 and 4 alone.
    // Five lists and two playbacks use only the first two lists.
    for (size_t i = 0; i < targets.size() && i < playbacks.size(); ++i)
    {
        // A null playback slot skips its item rather than shifting the pairing, so later items
        // still go to the playback at their own index.
        if (playbacks[i])
        {
            assign(playbacks[i], targets[i]);
        }
    }
}

} // namespace

// Without a root, every manager and selection pointer stays null. Refresh, GetCell and the row
// callbacks then return early or report zero rows.
CDialogPlaybackAssignment::CDialogPlaybackAssignment(CArea* parent, CProxyTavrik* root)
    : CArea(parent, 700, 350)
{
    SetName("CDialogPlaybackAssignment");
    if (root)
    {
        m_stackLists = root->GetStackListManager();
        m_cueLists = root->GetCueListManager();
        m_groups = root->GetGroupManager();
        m_fixtures = root->GetFixtureManager();
        m_selectionStackList = root->GetSelectionStackList();
        m_selectionCueList = root->GetSelectionCueList();
        m_selectionGroup = root->GetSelectionGroup();
    }
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Assign Playback", true, true);
    AddChild(m_caption);
    // The three grids share one rectangle in Layout, and Refresh shows only the one matching
    // m_mode. Column counts of 1, 3 and 2 match the title tables in GetColumnTitle.
    m_stackListGrid = new CGridSmart<CPrxStackList>(this, false);
    m_cueListGrid = new CGridSmart<CPrxCueList>(this, false);
    m_groupGrid = new CGridSmart<CPrxGroup>(this, false);
    // The overloads are chosen by the grid's item type, so each grid's count, item and pick
    // callbacks read its own manager and selection.
    m_stackListGrid->SetCountCallback(this, &CDialogPlaybackAssignment::GetRowCount);
    m_stackListGrid->SetItemCallback(this, &CDialogPlaybackAssignment::GetRowItem);
    m_stackListGrid->SetPickCallback(this, &CDialogPlaybackAssignment::OnPick);
    m_stackListGrid->SetColumnCount(1);
    m_cueListGrid->SetCountCallback(this, &CDialogPlaybackAssignment::GetRowCount);
    m_cueListGrid->SetItemCallback(this, &CDialogPlaybackAssignment::GetRowItem);
    m_cueListGrid->SetPickCallback(this, &CDialogPlaybackAssignment::OnPick);
    m_cueListGrid->SetColumnCount(3);
    m_groupGrid->SetCountCallback(this, &CDialogPlaybackAssignment::GetRowCount);
    m_groupGrid->SetItemCallback(this, &CDialogPlaybackAssignment::GetRowItem);
    m_groupGrid->SetPickCallback(this, &CDialogPlaybackAssignment::OnPick);
    m_groupGrid->SetColumnCount(2);
    // Titles and cells go through a single CGrid-level callback each, which tells the grids apart
    // by comparing the grid pointer with the three members.
    for (CGrid* grid : {static_cast<CGrid*>(m_stackListGrid), static_cast<CGrid*>(m_cueListGrid),
                        static_cast<CGrid*>(m_groupGrid)})
    {
        grid->SetColumnTitleCallback(this, &CDialogPlaybackAssignment::GetColumnTitle);
        grid->SetCellCallback(this, &CDialogPlaybackAssignment::GetCell);
        AddChild(grid);
    }
    m_stackListsButton = new CViewButton(this, 0);
    m_cueListsButton = new CViewButton(this, 0);
    m_groupsButton = new CViewButton(this, 0);
    m_clear = new CViewButton(this, 0);
    m_cancel = new CViewButton(this, 0);
    m_ok = new CViewButton(this, 0);
    m_stackListsButton->SetText("Stacklists", true, false);
    m_cueListsButton->SetText("Cuelists", true, false);
    m_groupsButton->SetText("Groups", true, false);
    m_clear->SetText("Clear", true, false);
    m_cancel->SetText("Cancel", true, false);
    m_ok->SetText("Ok", true, false);
    // All six buttons share OnButtonClick, which dispatches on the button pointer.
    for (CViewButton* button :
         {m_stackListsButton, m_cueListsButton, m_groupsButton, m_clear, m_cancel, m_ok})
    {
        button->SetClickCallback(this, &CDialogPlaybackAssignment::OnButtonClick);
        AddChild(button);
    }
    // The cue list manager is observed alongside the three selections so that list additions and
    // removals can re-run ObserveCueLists. Null subjects are skipped.
    for (CSubject* subject :
         {static_cast<CSubject*>(m_selectionStackList), static_cast<CSubject*>(m_selectionCueList),
          static_cast<CSubject*>(m_selectionGroup), static_cast<CSubject*>(m_cueLists)})
    {
        if (subject)
        {
            Observe(subject);
        }
    }
    // Each cue list is also observed through m_observed, so a change to one list redraws only its
    // own row in Update.
    ObserveCueLists(this, &m_observed, m_cueLists);
    // Row counts and visibility are set first, then the rows of already-changed selection items
    // are redrawn. Finally each grid scrolls to its first selected item, so the opening view shows
    // the current choice.
    Refresh();
    InvalidateChanged();
    ScrollGrids();
}

CDialogPlaybackAssignment::~CDialogPlaybackAssignment()
{
    // Empties m_observed, passing the dialog as the observer to detach from each cue list still in
    // it.
    m_observed.Clear(this);
}

void CDialogPlaybackAssignment::Refresh()
{
    // Nothing is updated until all three managers exist, so a dialog built without a root keeps
    // its grids and buttons in their initial state.
    if (!m_stackLists || !m_cueLists || !m_groups)
    {
        return;
    }
    // Row counts are reloaded on every call because Update calls Refresh after the cue list
    // manager reports a change.
    m_cueListGrid->SetRowCount(m_cueLists->GetCountCueList());
    m_groupGrid->SetRowCount(m_groups->GetCountGroup());
    m_stackListGrid->SetRowCount(m_stackLists->GetCountStackList());
    // Clear mode has no grid of its own. It keeps the cue list grid visible and lights both the
    // Cuelists and Clear buttons.
    m_cueListGrid->SetVisible(m_mode == kModeCueLists || m_mode == kModeClear);
    m_groupGrid->SetVisible(m_mode == kModeGroups);
    m_stackListGrid->SetVisible(m_mode == kModeStackLists);
    m_stackListsButton->SetOn(m_mode == kModeStackLists);
    m_cueListsButton->SetOn(m_mode == kModeCueLists || m_mode == kModeClear);
    m_groupsButton->SetOn(m_mode == kModeGroups);
    m_clear->SetOn(m_mode == kModeClear);
}

// Redraws only the rows of items that each selection reports as changed. An item no longer in its
// manager gives index -1 and is skipped before the unsigned cast.
void CDialogPlaybackAssignment::InvalidateChanged()
{
    if (m_selectionStackList && m_stackLists)
    {
        for (CPrxStackList* list : m_selectionStackList->GetChanged())
        {
            const int index = m_stackLists->IndexOfStackList(list);
            if (index >= 0)
            {
                m_stackListGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
    }
    if (m_selectionCueList && m_cueLists)
    {
        for (CPrxCueList* list : m_selectionCueList->GetChanged())
        {
            const int index = m_cueLists->IndexOfCueList(list);
            if (index >= 0)
            {
                m_cueListGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
    }
    if (m_selectionGroup && m_groups)
    {
        for (CPrxGroup* group : m_selectionGroup->GetChanged())
        {
            const int index = m_groups->IndexOfGroup(group);
            if (index >= 0)
            {
                m_groupGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
    }
}

// Brings each grid to the row of the first item in its selection. An empty selection, or a first
// item no longer in the manager, leaves that grid where it is.
void CDialogPlaybackAssignment::ScrollGrids()
{
    if (m_selectionStackList && m_stackLists && m_selectionStackList->GetCount() > 0)
    {
        const int index = m_stackLists->IndexOfStackList(m_selectionStackList->GetItem(0));
        if (index >= 0)
        {
            m_stackListGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
    if (m_selectionCueList && m_cueLists && m_selectionCueList->GetCount() > 0)
    {
        const int index = m_cueLists->IndexOfCueList(m_selectionCueList->GetItem(0));
        if (index >= 0)
        {
            m_cueListGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
    if (m_selectionGroup && m_groups && m_selectionGroup->GetCount() > 0)
    {
        const int index = m_groups->IndexOfGroup(m_selectionGroup->GetItem(0));
        if (index >= 0)
        {
            m_groupGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
}

// Wraps the playback in a one-element vector. A null playback still clears the selections, leaves
// the mode unchanged, and runs Refresh and ScrollGrids.
void CDialogPlaybackAssignment::Preselect(CPrxPlayback* playback)
{
    PreselectList(std::vector<CPrxPlayback*>(1, playback));
}

void CDialogPlaybackAssignment::PreselectList(const std::vector<CPrxPlayback*>& playbacks)
{
    // Starting from empty selections means only the given playbacks' targets end up selected.
    if (m_selectionCueList)
    {
        m_selectionCueList->Clear(false);
    }
    if (m_selectionStackList)
    {
        m_selectionStackList->Clear(false);
    }
    if (m_selectionGroup)
    {
        m_selectionGroup->Clear(false);
    }
    for (CPrxPlayback* playback : playbacks)
    {
        if (!playback)
        {
            continue;
        }
        // The mode follows each playback in turn, so with mixed functions the last non-null
        // playback decides. A function of 2 gives kModeStackLists, and any function above
        // kModeClear, say 7, falls back to kModeClear.
        const uint32_t function = playback->GetFunction();
        m_mode = function <= kModeClear ? static_cast<int>(function) : kModeClear;
        // The target is looked up by the playback's label in the matching manager, so preselection
        // goes by name, not by pointer.
        const std::string label = playback->GetLabel();
        if (function == CPrxPlayback::kFunctionGroup && m_groups && m_selectionGroup)
        {
            m_selectionGroup->Add(m_groups->FindGroup(label), false);
        }
        else if (function == CPrxPlayback::kFunctionStackList && m_stackLists && m_selectionStackList)
        {
            m_selectionStackList->Add(m_stackLists->FindStackList(label), false);
        }
        else if (function == CPrxPlayback::kFunctionCueList && m_cueLists && m_selectionCueList)
        {
            m_selectionCueList->Add(m_cueLists->FindCueList(label), false);
        }
    }
    // Refresh shows the grid of the final mode, and ScrollGrids brings the first preselected item
    // into view.
    Refresh();
    ScrollGrids();
}

void CDialogPlaybackAssignment::Apply(CPrxPlayback* playback)
{
    ApplyList(std::vector<CPrxPlayback*>(1, playback));
}

void CDialogPlaybackAssignment::ApplyList(const std::vector<CPrxPlayback*>& playbacks)
{
    // The mode picks which selection is dealt to the playbacks. The selections of the other two
    // kinds are ignored.
    switch (m_mode)
    {
    case kModeCueLists:
        if (m_selectionCueList)
        {
            Deal(m_selectionCueList->GetItems(), playbacks,
                 [](CPrxPlayback* playback, CPrxCueList* list) { playback->AssignCueList(list); });
        }
        break;
    case kModeGroups:
        if (m_selectionGroup)
        {
            Deal(m_selectionGroup->GetItems(), playbacks,
                 [](CPrxPlayback* playback, CPrxGroup* group) { playback->AssignGroup(group); });
        }
        break;
    case kModeStackLists:
        if (m_selectionStackList)
        {
            Deal(m_selectionStackList->GetItems(), playbacks,
                 [](CPrxPlayback* playback, CPrxStackList* list) { playback->AssignStackList(list); });
        }
        break;
    // kModeClear, and any mode value not matched above, removes the target of every non-null
    // playback instead of assigning one.
    default:
        for (CPrxPlayback* playback : playbacks)
        {
            if (playback)
            {
                playback->ClearTarget();
            }
        }
        break;
    }
}

void CDialogPlaybackAssignment::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption spans the full dialog height. Its position and width then decide where the grids
    // start.
    m_caption->SetHeight(height);
    // This empty local area fills the fourth slot of the button column, leaving a gap between the
    // three mode buttons and Clear, Ok and Cancel. It only has to live through the ArrangeEvenly
    // call.
    CArea spacer(nullptr);
    // The seven areas are arranged in a 100-wide box at the right edge starting at x = width -
    // 100. With the default 700 width, that box starts at x 600.
    ArrangeEvenly({m_stackListsButton, m_cueListsButton, m_groupsButton, &spacer, m_clear, m_ok, m_cancel},
                  SkinPictures::Box(width - 100, 0, 100, height), 1, false);
    // The caption and m_ok are read after ArrangeEvenly, so m_ok's x reflects this layout. The
    // grids run from 4 past the caption to 4 before the button column, and std::max stops the
    // width and height from going negative on a small dialog.
    const int32_t x = m_caption->GetX() + m_caption->GetWidth() + 4;
    const int32_t y = m_caption->GetY();
    const CRect rect = SkinPictures::Box(x, y, std::max(0, m_ok->GetX() - x - 4), std::max(0, height - y));
    // All three grids get the same rectangle and overlap; only the one Refresh made visible is
    // seen.
    m_stackListGrid->SetRect(rect);
    m_cueListGrid->SetRect(rect);
    m_groupGrid->SetRect(rect);
}

// Once the manager pointer is null, for instance after its release in Update, the grid is told it
// has zero rows.
int32_t CDialogPlaybackAssignment::GetRowCount(void* context, CGridSmart<CPrxStackList>* grid)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    return dialog->m_stackLists ? static_cast<int32_t>(dialog->m_stackLists->GetCountStackList()) : 0;
}

int32_t CDialogPlaybackAssignment::GetRowCount(void* context, CGridSmart<CPrxCueList>* grid)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    return dialog->m_cueLists ? static_cast<int32_t>(dialog->m_cueLists->GetCountCueList()) : 0;
}

int32_t CDialogPlaybackAssignment::GetRowCount(void* context, CGridSmart<CPrxGroup>* grid)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    return dialog->m_groups ? static_cast<int32_t>(dialog->m_groups->GetCountGroup()) : 0;
}

// A negative row yields null before the unsigned cast, so row -1 never becomes a huge index.
CPrxStackList* CDialogPlaybackAssignment::GetRowItem(void* context, CGridSmart<CPrxStackList>* grid,
                                                     int32_t row)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    return dialog->m_stackLists && row >= 0 ? dialog->m_stackLists->GetStackList(static_cast<uint32_t>(row))
                                            : nullptr;
}

CPrxCueList* CDialogPlaybackAssignment::GetRowItem(void* context, CGridSmart<CPrxCueList>* grid, int32_t row)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    return dialog->m_cueLists && row >= 0 ? dialog->m_cueLists->GetCueList(static_cast<uint32_t>(row))
                                          : nullptr;
}

CPrxGroup* CDialogPlaybackAssignment::GetRowItem(void* context, CGridSmart<CPrxGroup>* grid, int32_t row)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    return dialog->m_groups && row >= 0 ? dialog->m_groups->GetGroup(static_cast<uint32_t>(row)) : nullptr;
}

namespace
{
// Maps the grid's pick reason onto the selection. Reason 0 clears it, and reasons 1 to 3 hand the
// picked items to AddList, SelectList and ToggleList. Other values change nothing, and a null
// selection, as after its release, ignores the pick.
template <typename T, typename Selection>
void ChangeSelection(Selection* selection, const std::vector<T*>& picked, PickReason reason)
{
    if (!selection)
    {
        return;
    }
    switch (static_cast<int>(reason))
    {
    case 0:
        selection->Clear(false);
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
} // namespace

// Only the selection changes here. Grid redraws come from Update when the selection notifies
// NOTIFY_UNKNOWN or NOTIFY_LIST.
void CDialogPlaybackAssignment::OnPick(void* context, CGridSmart<CPrxStackList>* grid, PickReason reason)
{
    CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    ChangeSelection(dialog->m_selectionStackList, grid->GetPickedItems(), reason);
}

void CDialogPlaybackAssignment::OnPick(void* context, CGridSmart<CPrxCueList>* grid, PickReason reason)
{
    CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    // A pick among the cue lists leaves the "Clear" mode.
    dialog->m_mode = kModeCueLists;
    ChangeSelection(dialog->m_selectionCueList, grid->GetPickedItems(), reason);
    // Unlike the other two picks, this one calls Refresh because the mode may have just left
    // Clear, and the Clear button must go off.
    dialog->Refresh();
}

void CDialogPlaybackAssignment::OnPick(void* context, CGridSmart<CPrxGroup>* grid, PickReason reason)
{
    CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    ChangeSelection(dialog->m_selectionGroup, grid->GetPickedItems(), reason);
}

void CDialogPlaybackAssignment::GetColumnTitle(void* context, CGrid* grid, uint32_t column,
                                               std::string& title)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    const char* text = "";
    // Titles are chosen by grid pointer. A column past a table's end, or an unknown grid, gets an
    // empty title.
    if (grid == dialog->m_stackListGrid)
    {
        text = "Stacklists";
    }
    else if (grid == dialog->m_cueListGrid)
    {
        static const char* const kTitles[] = {"Cuelists", "Attributes", "Targets"};
        text = column < 3 ? kTitles[column] : "";
    }
    else if (grid == dialog->m_groupGrid)
    {
        static const char* const kTitles[] = {"Groups", "Members"};
        text = column < 2 ? kTitles[column] : "";
    }
    title = WidgetText(text, true, true);
}

CKelmarImage CDialogPlaybackAssignment::ClassIcon(const std::string& name) const
{
    // The name is looked up as a fixture sub. No fixture manager or no match gives an empty image,
    // which GetCell filters out.
    const CPrxFixtureSub* sub = m_fixtures ? m_fixtures->FindSubByName(name) : nullptr;
    if (!sub)
    {
        return CKelmarImage();
    }
    // The personality's fixture class selects a 32-pixel glyph from the class set, keyed by the
    // class's name.
    const FixtureClass fixtureClass = static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass());
    return GetGlyphManager().GetGlyph("class", GetFixtureClassName(fixtureClass), 32);
}

void CDialogPlaybackAssignment::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                        std::string& text, CRgba& colour, bool& highlight,
                                        std::vector<CKelmarImage>& icons)
{
    const CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    // Until all managers exist, the outputs are left untouched, including highlight and colour.
    // The same holds below for a row the manager cannot supply.
    if (!dialog->m_stackLists || !dialog->m_cueLists || !dialog->m_groups)
    {
        return;
    }
    bool selected = false;
    if (grid == dialog->m_stackListGrid)
    {
        const CPrxStackList* list = dialog->m_stackLists->GetStackList(row);
        if (!list)
        {
            return;
        }
        text = list->GetLabel();
        selected = dialog->m_selectionStackList && dialog->m_selectionStackList->IsSelected(list);
    }
    else if (grid == dialog->m_cueListGrid)
    {
        const CPrxCueList* list = dialog->m_cueLists->GetCueList(row);
        if (!list)
        {
            return;
        }
        if (column == 0)
        {
            text = list->GetLabel();
        }
        else if (column == 1)
        {
            // Column 1 shows one 32-pixel attribute glyph per attribute of the list, named by
            // casting the stored attribute to a UnitType.
            for (uint32_t i = 0; i < list->GetCountAttribute(); ++i)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "attribute", GetUnitTypeName(static_cast<UnitType>(list->GetAttribute(i))), 32));
            }
        }
        else
        {
            // Column 2 and any higher column show one class icon per target that resolves to a
            // fixture sub. Null or unresolved targets add no icon, so there can be fewer icons
            // than targets.
            for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
            {
                const CPrxCueTarget* target = list->GetTarget(i);
                CKelmarImage icon = target ? dialog->ClassIcon(target->GetLabel()) : CKelmarImage();
                if (!icon.IsEmpty())
                {
                    icons.push_back(icon);
                }
            }
        }
        selected = dialog->m_selectionCueList && dialog->m_selectionCueList->IsSelected(list);
    }
    else if (grid == dialog->m_groupGrid)
    {
        const CPrxGroup* group = dialog->m_groups->GetGroup(row);
        if (!group)
        {
            return;
        }
        if (column == 0)
        {
            text = group->GetLabel();
        }
        else
        {
            // Column 1 and above show member class icons the same way. Members that do not resolve
            // add nothing.
            for (uint32_t i = 0; i < group->GetCountMember(); ++i)
            {
                const CPrxGroupMember* member = group->GetMember(i);
                CKelmarImage icon = member ? dialog->ClassIcon(member->GetLabel()) : CKelmarImage();
                if (!icon.IsEmpty())
                {
                    icons.push_back(icon);
                }
            }
        }
        selected = dialog->m_selectionGroup && dialog->m_selectionGroup->IsSelected(group);
    }
    // Selected rows are highlighted and drawn in the background colour instead of the foreground
    // colour.
    highlight = selected;
    colour = selected ? dialog->m_backgroundColour : dialog->m_foregroundColour;
}

void CDialogPlaybackAssignment::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogPlaybackAssignment* dialog = static_cast<CDialogPlaybackAssignment*>(context);
    // Cancel sets result 2 and Ok sets result 1. The three mode buttons only switch grids and
    // leave the dialog open.
    if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
    else if (button == dialog->m_stackListsButton)
    {
        dialog->m_mode = kModeStackLists;
        dialog->Refresh();
    }
    else if (button == dialog->m_cueListsButton)
    {
        dialog->m_mode = kModeCueLists;
        dialog->Refresh();
    }
    else if (button == dialog->m_groupsButton)
    {
        dialog->m_mode = kModeGroups;
        dialog->Refresh();
    }
    else if (button == dialog->m_clear)
    {
        // Clear sets the mode and finishes at once with result 1, so a later ApplyList sees
        // kModeClear and removes targets rather than assigning any.
        dialog->m_mode = kModeClear;
        dialog->Refresh();
        dialog->SetResult(1);
    }
}

CAreaButton* CDialogPlaybackAssignment::ButtonOfKey(int key) const
{
    switch (key)
    {
    // From kModeClear, as from groups, Tab leads to the stack lists button.
    case kKeyTab:
        // Cue lists, groups, stack lists, and round again.
        return m_mode == kModeCueLists ? m_groupsButton
                                       : (m_mode == kModeStackLists ? m_cueListsButton : m_stackListsButton);
    case kKeyReturn:
        return m_ok;
    case kKeyEscape:
        return m_cancel;
    case kKeyDelete:
        return m_clear;
    default:
        return nullptr;
    }
}

void CDialogPlaybackAssignment::OnKeyDown(int key, bool& consumed)
{
    // The flag is set before any check, so every key counts as consumed whether or not it does
    // anything here.
    consumed = true;
    // Mapped keys only press their button now; OnKeyUp releases it.
    if (CAreaButton* button = ButtonOfKey(key))
    {
        button->Press();
        return;
    }
    if (key != kKeyUp && key != kKeyDown)
    {
        return;
    }
    // Up steps back and Down steps forward in the selection of the active mode, then ScrollGrids
    // follows the new first item.
    const bool up = key == kKeyUp;
    if (m_mode == kModeStackLists && m_selectionStackList)
    {
        up ? m_selectionStackList->SelectPrevious() : m_selectionStackList->SelectNext();
    }
    else if (m_mode == kModeCueLists && m_selectionCueList)
    {
        up ? m_selectionCueList->SelectPrevious() : m_selectionCueList->SelectNext();
    }
    else if ((m_mode == kModeGroups || m_mode == kModeClear) && m_selectionGroup)
    {
        up ? m_selectionGroup->SelectPrevious() : m_selectionGroup->SelectNext();
    }
    ScrollGrids();
}

void CDialogPlaybackAssignment::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    // The button pressed on key down: Tab's target moved with the mode.
    if (key == kKeyTab)
    {
        // All three mode buttons are checked because m_mode may differ from key down, so
        // ButtonOfKey could now name another button. Returning keeps Tab away from the generic
        // release below.
        for (CViewButton* button : {m_stackListsButton, m_cueListsButton, m_groupsButton})
        {
            if (button->IsPressed())
            {
                button->Release();
            }
        }
        return;
    }
    if (CAreaButton* button = ButtonOfKey(key))
    {
        button->Release();
    }
}

void CDialogPlaybackAssignment::Update(CSubject* subject, int code)
{
    // A released subject is forgotten by nulling its pointer, so later callbacks skip it. A
    // released subject that is none of these is searched for in m_observed and removed.
    if (code == NOTIFY_RELEASE)
    {
        if (subject == m_cueLists)
        {
            // With the manager gone, its lists are no longer tracked, so the observed set is
            // emptied as well.
            m_cueLists = nullptr;
            m_observed.Clear(nullptr);
        }
        else if (subject == m_selectionCueList)
        {
            m_selectionCueList = nullptr;
        }
        else if (subject == m_selectionStackList)
        {
            m_selectionStackList = nullptr;
        }
        else if (subject == m_selectionGroup)
        {
            m_selectionGroup = nullptr;
        }
        else
        {
            for (size_t i = 0; i < m_observed.GetCount(); ++i)
            {
                CPrxCueList* member = m_observed.Get(i);
                if (static_cast<CSubject*>(member) == subject)
                {
                    m_observed.Remove(member, this);
                    break;
                }
            }
        }
        return;
    }
    // A manager notification other than code 4 rebuilds the observed set, since lists may have
    // been added or removed, and reloads row counts.
    if (subject == m_cueLists)
    {
        if (code != 4)
        {
            ObserveCueLists(this, &m_observed, m_cueLists);
            Refresh();
        }
        return;
    }
    if (subject == m_selectionCueList || subject == m_selectionStackList || subject == m_selectionGroup)
    {
        // Only NOTIFY_UNKNOWN and NOTIFY_LIST redraw; other selection codes are ignored.
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            InvalidateChanged();
            Refresh();
        }
        return;
    }
    // Remaining subjects are individual cue lists. A change redraws only that list's row, found
    // first in m_observed and then by its index in the manager.
    if (code == 4 || !m_cueLists)
    {
        return;
    }
    for (size_t i = 0; i < m_observed.GetCount(); ++i)
    {
        CPrxCueList* member = m_observed.Get(i);
        if (static_cast<CSubject*>(member) == subject)
        {
            const int index = m_cueLists->IndexOfCueList(member);
            if (index >= 0)
            {
                m_cueListGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
            return;
        }
    }
}
