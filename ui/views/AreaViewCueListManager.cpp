/*
 * A list-manager view of cue lists: a six-column grid pulls its row count, row items and cell
 * contents from the cue list manager through static callbacks, and selection lives in the
 * selection cue list. Buttons, key commands and double clicks edit the lists, and the rename,
 * duration and wizard dialogs are tracked by pointer until OnModalClosed or hiding clears them.
 * While visible the view observes the manager, selection and options, plus each cue list and
 * target through two observed sets, and Update routes each notification to a full refresh, row
 * repaints or a text reload. Hiding and the destructor both end observation.
 */
#include "ui/views/AreaViewCueListManager.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "ui/views/ClipboardEntries.h"
#include "ui/dialogs/DialogCueListGenerator.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cstdio>

namespace
{
const int kKeyW = 119;
const int kCodeLanguage = 120;
const int kCodeReleaseTime = 196;
// Window number passed to NavigateTo for the edit button and for double clicks on the content
// columns.
const int32_t kWindowCueListEditor = 10;

// Grid column order, shared by titles, widths, cells and double clicks.
enum Column : uint32_t
{
    kColumnLabel = 0,
    kColumnCues = 1,
    kColumnAttributes = 2,
    kColumnTargets = 3,
    kColumnLoop = 4,
    kColumnRelease = 5,
    kColumnCount = 6
};
} // namespace

CAreaViewCueListManager::CAreaViewCueListManager(CArea* parent, CProxyTavrik* root)
    : CAreaViewListManager(parent, 400, 300), m_root(root), m_lists(CObservedSet<CPrxCueList>::kMaxObserved),
      m_targets(CObservedSet<CPrxCueTarget>::kMaxObserved)
{
    SetName("CAreaViewCueListManager");
    // A null root leaves all four model pointers null.
    m_manager = root ? root->GetCueListManager() : nullptr;
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    m_selection = root ? root->GetSelectionCueList() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;

    m_grid = new CGridSmart<CPrxCueList>(this, false);
    m_grid->SetColumnTitleCallback(this, &CAreaViewCueListManager::GetColumnTitle);
    m_grid->SetCellCallback(this, &CAreaViewCueListManager::GetCell);
    m_grid->SetCountCallback(this, &CAreaViewCueListManager::GetRowCount);
    m_grid->SetItemCallback(this, &CAreaViewCueListManager::GetRowItem);
    m_grid->SetPickCallback(this, &CAreaViewCueListManager::OnPick);
    m_grid->SetCellDoubleClickCallback(this, &CAreaViewCueListManager::OnCellDoubleClick);
    m_grid->SetWheelCallback(this, &CAreaViewCueListManager::OnWheel);
    m_grid->SetEqualColumns(false);
    m_grid->SetColumnCount(kColumnCount);
    AddChild(m_grid);

    AddListButtons(&m_wizard);
    // Must follow creating the grid, because UpdateButtons sets its row count.
    UpdateButtons();
}

CAreaViewCueListManager::~CAreaViewCueListManager()
{
    // Stops observing every cue list and target still in the sets.
    m_targets.Clear(this);
    m_lists.Clear(this);
}

void CAreaViewCueListManager::SetTexts()
{
    m_add->SetText("Add", true, false);
    m_remove->SetText("Remove", true, false);
    m_rename->SetText("Rename", true, false);
    m_edit->SetText("Edit", true, false);
    m_wizard->SetText("Wizard", true, false);
}

void CAreaViewCueListManager::Layout()
{
    // Returns if Layout runs before the list buttons exist.
    if (!m_down)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The buttons stack in a 100-pixel column at the right; the up slot is then split into up at
    // its left 48 pixels and down at the right 48.
    ArrangeEvenly({m_add, m_remove, m_rename, m_edit, m_wizard, m_up},
                  SkinPictures::Box(width - 100, 0, 100, height), 4, false);
    const CRect upRect = m_up->GetRect();
    m_down->SetRect(SkinPictures::Box(width - 48, upRect.GetY(), 48, upRect.GetHeight()));
    m_up->SetRect(SkinPictures::Box(upRect.GetX(), upRect.GetY(), 48, upRect.GetHeight()));
    m_grid->SetRect(SkinPictures::Box(0, 0, std::max(0, m_add->GetX() - 4), height));
    // Example, grid width 400: quarter 100, fixed columns 50 + 100 + 100 + 50 + 70 = 370, and the
    // label takes whatever width remains.
    const int32_t quarter = m_grid->GetWidth() / 4;
    m_grid->SetColumnWidth(kColumnCues, 50);
    m_grid->SetColumnWidth(kColumnAttributes, quarter);
    m_grid->SetColumnWidth(kColumnTargets, quarter);
    m_grid->SetColumnWidth(kColumnLoop, 50);
    m_grid->SetColumnWidth(kColumnRelease, 70);
    m_grid->SetColumnWidth(kColumnLabel, m_grid->GetFreeColumnWidth(kColumnLabel, kColumnLabel));
}

int32_t CAreaViewCueListManager::GetRowCount(void* context, CGridSmart<CPrxCueList>*)
{
    CAreaViewCueListManager* self = static_cast<CAreaViewCueListManager*>(context);
    return self->HasModel() ? static_cast<int32_t>(self->m_manager->GetCountCueList()) : 0;
}

CPrxCueList* CAreaViewCueListManager::GetRowItem(void* context, CGridSmart<CPrxCueList>*, int32_t row)
{
    CAreaViewCueListManager* self = static_cast<CAreaViewCueListManager*>(context);
    if (!self->HasModel() || row < 0)
    {
        return nullptr;
    }
    return self->m_manager->GetCueList(static_cast<uint32_t>(row));
}

void CAreaViewCueListManager::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[kColumnCount] = {"Label",   "Cues", "Attributes",
                                                     "Targets", "Loop", "Release"};
    // An out-of-range column leaves the title unchanged.
    if (column < kColumnCount)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CAreaViewCueListManager::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                      CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CAreaViewCueListManager* self = static_cast<CAreaViewCueListManager*>(context);
    if (!self->HasModel())
    {
        return;
    }
    CPrxCueList* list = self->m_manager->GetCueList(row);
    if (!list)
    {
        return;
    }
    // Selected rows swap colours, so their text uses the view's background colour.
    highlight = self->m_selection->IsSelected(list);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
    switch (column)
    {
    case kColumnLabel:
        text = list->GetLabel();
        break;
    case kColumnCues:
    {
        char number[16];
        // 16 bytes hold any 32-bit unsigned number in decimal.
        std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(list->GetCountCue()));
        text = number;
        break;
    }
    case kColumnAttributes:
        for (uint32_t kind : list->GetAttributes())
        {
            icons.push_back(
                GetGlyphManager().GetGlyph("attribute", GetUnitTypeName(static_cast<UnitType>(kind)), 32));
        }
        break;
    case kColumnTargets:
        for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
        {
            CPrxCueTarget* target = list->GetTarget(i);
            // Targets are matched to fixture subs by label.
            CPrxFixtureSub* sub =
                target && self->m_fixtures ? self->m_fixtures->FindSubByName(target->GetLabel()) : nullptr;
            // A target naming no patched fixture or cell has nothing to show.
            if (sub)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "class",
                    GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
                    32));
            }
        }
        break;
    case kColumnLoop:
        // The loop column shows "loop" or "release".
        text = list->GetLoop() ? "loop" : "release";
        break;
    case kColumnRelease:
        text = list->GetReleaseTime().GetText(false, true, true);
        break;
    default:
        break;
    }
}

void CAreaViewCueListManager::OnPick(void* context, CGridSmart<CPrxCueList>* grid, PickReason reason)
{
    CAreaViewCueListManager* self = static_cast<CAreaViewCueListManager*>(context);
    if (!self->HasModel())
    {
        return;
    }
    const std::vector<CPrxCueList*>& picked = grid->GetPickedItems();
    // 0 clears the selection, 1 adds the picked lists, 2 selects only them, 3 toggles them; other
    // reasons are ignored.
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

void CAreaViewCueListManager::UpdateButtons()
{
    if (!HasModel())
    {
        // Without a model the grid is emptied and every button except the wizard is disabled.
        m_grid->SetRowCount(0);
        for (CViewButton* button : {m_add, m_remove, m_rename, m_edit, m_up, m_down})
        {
            button->SetEnabled(false);
        }
        m_wizard->SetEnabled(true);
        return;
    }
    const uint32_t count = m_manager->GetCountCueList();
    const uint32_t selected = m_selection->GetCount();
    m_grid->SetRowCount(count);
    // Adding stops at kMaxCueLists.
    m_add->SetEnabled(count < kMaxCueLists);
    m_remove->SetEnabled(count > 0);
    m_rename->SetEnabled(selected > 0);
    m_edit->SetEnabled(selected == 1);
    // Moving needs exactly one selected list. Example, count 5: index 0 disables up, index 4
    // disables down because 5 < 5 fails.
    const int index = selected == 1 ? m_manager->IndexOfCueList(m_selection->GetItem(0)) : -1;
    m_up->SetEnabled(index > 0);
    m_down->SetEnabled(index >= 0 && static_cast<uint32_t>(index) + 1 < count);
    m_wizard->SetEnabled(true);
}

void CAreaViewCueListManager::Refresh()
{
    // Re-observes lists and then all targets before the buttons and the grid are refreshed.
    ObserveCueLists(this, &m_lists, m_manager);
    ObserveAllCueTargets(this, &m_targets, m_manager);
    UpdateButtons();
    m_grid->Invalidate();
}

void CAreaViewCueListManager::InvalidateListRow(const CPrxCueList* list)
{
    // A list that is no longer in the manager gives -1 and repaints nothing.
    const int index = m_manager ? m_manager->IndexOfCueList(list) : -1;
    if (index >= 0)
    {
        m_grid->InvalidateRow(static_cast<uint32_t>(index));
    }
}

void CAreaViewCueListManager::ScrollToSelection()
{
    if (!HasModel())
    {
        return;
    }
    const int index = m_manager->IndexOfCueList(m_selection->GetItem(0));
    if (index >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(index));
    }
}

void CAreaViewCueListManager::OnRemoveHold()
{
    if (HasModel())
    {
        m_manager->ClearCueLists();
    }
}

void CAreaViewCueListManager::OpenRename(const std::vector<CPrxCueList*>& lists)
{
    // Kept so OnModalClosed can recognise this dialog when it closes.
    m_renameDialog = new CDialogRename(this, m_manager);
    m_renameDialog->SetCueLists(lists);
    ShowModal(m_renameDialog);
}

void CAreaViewCueListManager::OnButton(CAreaButton* button)
{
    if (!HasModel())
    {
        return;
    }
    if (button == m_add)
    {
        m_manager->AddCueList("");
    }
    else if (button == m_remove)
    {
        // Copied before removal, so the removed set is the one taken at the moment of the press.
        const std::vector<CPrxCueList*> lists = m_selection->GetItems();
        m_manager->RemoveCueLists(lists);
    }
    else if (button == m_rename)
    {
        if (m_selection->GetItem(0))
        {
            OpenRename(m_selection->GetItems());
        }
    }
    else if (button == m_edit)
    {
        NavigateTo(kWindowCueListEditor);
    }
    else if (button == m_wizard)
    {
        // Only one generator at a time; the pointer is cleared in OnModalClosed or on hiding.
        if (!m_generator)
        {
            // The wizard covers the whole view until it closes.
            m_generator = new CDialogCueListGenerator(this, m_root);
            ShowModal(m_generator, true);
        }
    }
    else if (button == m_up || button == m_down)
    {
        CPrxCueList* list = m_selection->GetCount() == 1 ? m_selection->GetItem(0) : nullptr;
        if (!list)
        {
            return;
        }
        if (button == m_up)
        {
            // The selection steps the same way as the move, so the moved list stays selected.
            m_manager->MoveCueList(list, -1);
            m_selection->SelectPrevious();
        }
        else
        {
            m_manager->MoveCueList(list, 1);
            m_selection->SelectNext();
        }
    }
}

void CAreaViewCueListManager::OnCellDoubleClick(void* context, CGrid*, uint32_t column, int32_t row)
{
    CAreaViewCueListManager* self = static_cast<CAreaViewCueListManager*>(context);
    if (!self->HasModel() || row < 0)
    {
        return;
    }
    CPrxCueList* list = self->m_manager->GetCueList(static_cast<uint32_t>(row));
    if (!list)
    {
        return;
    }
    // The double-clicked list becomes the only selection; the duration result is later written to
    // selection item 0, which is this list.
    self->m_selection->Select(list);
    switch (column)
    {
    case kColumnLabel:
        self->OpenRename({list});
        break;
    case kColumnCues:
    case kColumnAttributes:
    case kColumnTargets:
        self->NavigateTo(kWindowCueListEditor);
        break;
    case kColumnLoop:
        // The loop flag toggles at once, with no dialog.
        list->SetLoop(!list->GetLoop());
        break;
    case kColumnRelease:
        // Preloaded with the list's release time; the new time is applied in OnModalClosed.
        self->m_durationDialog = new CDialogDuration(self);
        self->m_durationDialog->SetTime(list->GetReleaseTime());
        self->ShowModal(self->m_durationDialog);
        break;
    default:
        break;
    }
}

void CAreaViewCueListManager::OnWheel(void* context, CGrid*, uint32_t, int32_t row, int, bool& consumed)
{
    CAreaViewCueListManager* self = static_cast<CAreaViewCueListManager*>(context);
    // With Ctrl the wheel is taken from the grid, so that it does not scroll,
    // and nothing is changed: no time is edited by the wheel here.
    if (IsCtrlDown() && self->HasModel() && row >= 0 &&
        self->m_manager->GetCueList(static_cast<uint32_t>(row)))
    {
        consumed = true;
    }
}

void CAreaViewCueListManager::OnModalClosed(CArea* dialog, int result)
{
    if (dialog == m_durationDialog)
    {
        CPrxCueList* list = m_selection ? m_selection->GetItem(0) : nullptr;
        // Only result 1 applies the time; any other result discards it.
        if (result == 1 && list)
        {
            list->SetReleaseTime(m_durationDialog->GetTime());
        }
        // Each pointer is cleared so a later close cannot match a dialog that is gone.
        m_durationDialog = nullptr;
    }
    else if (dialog == m_renameDialog)
    {
        m_renameDialog = nullptr;
    }
    else if (dialog == m_generator)
    {
        m_generator = nullptr;
    }
}

CAreaButton* CAreaViewCueListManager::ButtonForKey(int key) const
{
    // W opens the generator, a command only cue lists have.
    if (key == kKeyW)
    {
        return m_wizard;
    }
    // Every other key is handled by the base list manager.
    return CAreaViewListManager::ButtonForKey(key);
}

bool CAreaViewCueListManager::StepSelection(bool up)
{
    if (!m_selection)
    {
        return false;
    }
    if (up)
    {
        m_selection->SelectPrevious();
    }
    else
    {
        m_selection->SelectNext();
    }
    // False only when there is no selection object.
    return true;
}

void CAreaViewCueListManager::OnCommand(int code, bool& consumed)
{
    // Without the clipboard or a model, consumed is left untouched and the command passes on.
    if (!g_clipboard || !HasModel())
    {
        return;
    }
    switch (code)
    {
    case ueCut:
    case ueCopy:
    {
        const std::vector<CPrxCueList*> lists = m_selection->GetItems();
        CopyToClipboard(lists, &CClipboardItem::SetCueList);
        if (code == ueCut)
        {
            // Cut copies the same lists first, then removes them.
            m_manager->RemoveCueLists(lists);
        }
        consumed = true;
        break;
    }
    case uePaste:
    {
        // Only cue-list items are taken; a paste with nothing usable is still consumed.
        const std::vector<CClipboardCueList> payloads =
            ClipboardPayloads(ckCueList, &CClipboardItem::GetCueList);
        if (!payloads.empty())
        {
            m_manager->PasteCueList(payloads);
        }
        consumed = true;
        break;
    }
    case ueSelectAll:
        m_selection->SelectAll();
        consumed = true;
        break;
    default:
        break;
    }
}

void CAreaViewCueListManager::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_manager && subject == m_manager)
    {
        // Manager changes rebuild the observed sets, buttons and grid.
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            Refresh();
        }
        return;
    }
    if (m_selection && subject == m_selection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Selection changes repaint only the rows reported as changed, then update the
            // buttons.
            for (CPrxCueList* list : m_selection->GetChanged())
            {
                InvalidateListRow(list);
            }
            UpdateButtons();
        }
        return;
    }
    if (m_options && subject == m_options)
    {
        if (code == NOTIFY_UNKNOWN || code == kCodeLanguage)
        {
            SetTexts();
        }
        return;
    }
    // Any other subject is looked for first among the observed cue lists, then among the targets;
    // the first match handles it and returns.
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CPrxCueList* list = m_lists.Get(i);
        if (static_cast<CSubject*>(list) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_RELEASE:
            m_lists.Remove(list, this);
            break;
        case NOTIFY_UNKNOWN:
            UpdateButtons();
            // Target changes re-observe all targets, since this list's set of targets may have
            // changed.
            ObserveAllCueTargets(this, &m_targets, m_manager);
            InvalidateListRow(list);
            break;
        case NOTIFY_TARGET:
            ObserveAllCueTargets(this, &m_targets, m_manager);
            InvalidateListRow(list);
            break;
        case NOTIFY_LIST:
        case NOTIFY_LOOP:
        case kCodeReleaseTime:
        case NOTIFY_LABEL:
        case NOTIFY_POSITION:
            InvalidateListRow(list);
            break;
        default:
            break;
        }
        return;
    }
    for (size_t i = 0; i < m_targets.GetCount(); ++i)
    {
        CPrxCueTarget* target = m_targets.Get(i);
        if (static_cast<CSubject*>(target) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_targets.Remove(target, this);
        }
        else if (code == NOTIFY_UNKNOWN || code == NOTIFY_LABEL)
        {
            // The targets column finds its glyph by target label, so a renamed target repaints its
            // list's row.
            InvalidateListRow(target->GetCueList());
        }
        return;
    }
}

void CAreaViewCueListManager::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // Observation starts only when the view is shown; Refresh then also observes the lists and
        // targets.
        for (CSubject* subject : std::initializer_list<CSubject*>{m_manager, m_selection, m_options})
        {
            if (subject)
            {
                Observe(subject);
            }
        }
        SetTexts();
        Refresh();
        ScrollToSelection();
        return;
    }
    // A half-finished wizard is thrown away with everything typed into it,
    // and so is any other dialog: left open it would wait, hidden, for the
    // operator's return (one with a text entry keeping the keyboard over the
    // next view).
    m_generator = nullptr;
    m_renameDialog = nullptr;
    m_durationDialog = nullptr;
    // Removes whichever dialog is currently modal.
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
    // While hidden nothing is observed; the next show rebuilds everything through Refresh.
    for (CSubject* subject : std::initializer_list<CSubject*>{m_manager, m_selection, m_options})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_targets.Clear(this);
    m_lists.Clear(this);
}
