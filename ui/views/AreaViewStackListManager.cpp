/*
 * Shows every stack list of the manager proxy in a three-column grid (label, stack count, loop
 * mode), with buttons to add, remove, rename, edit and move them. The grid asks for rows through
 * static callbacks that read the manager on demand, and picks, buttons, double-clicks and
 * clipboard commands go straight to the manager and the shared selection proxy. While the view is
 * visible it observes the manager, the selection and the options, and each stack list through
 * m_lists. Their notifications lead to re-observing the lists, refreshing the row count and button
 * states, or redrawing single rows. Hiding the view drops any open modal dialog and every
 * observation, so a hidden view gets no notifications.
 */
#include "ui/views/AreaViewStackListManager.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "ui/views/ClipboardEntries.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/views/ViewStackList.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Notification codes compared in UpdateTexts and Update, next to the NOTIFY_ codes.
const int kCodeLanguage = 120;
const int kCodeStackListLive = 66;

enum Column : uint32_t
{
    kColumnLabel = 0,
    kColumnStacks = 1,
    kColumnLoop = 2,
    kColumnCount = 3
};
} // namespace

// With a null root, manager, selection and options all stay null, so HasModel is false and Refresh
// disables every button.
CAreaViewStackListManager::CAreaViewStackListManager(CArea* parent, CProxyTavrik* root)
    : CAreaViewListManager(parent, 400, 300), m_root(root), m_lists(CObservedSet<CPrxStackList>::kMaxObserved)
{
    SetName("CAreaViewStackListManager");
    m_manager = root ? root->GetStackListManager() : nullptr;
    m_selection = root ? root->GetSelectionStackList() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;

    // Each callback gets this view as its context, and the static handlers cast it back.
    m_grid = new CGridSmart<CPrxStackList>(this, false);
    m_grid->SetColumnTitleCallback(this, &CAreaViewStackListManager::GetColumnTitle);
    m_grid->SetCellCallback(this, &CAreaViewStackListManager::GetCell);
    m_grid->SetCountCallback(this, &CAreaViewStackListManager::GetRowCount);
    m_grid->SetItemCallback(this, &CAreaViewStackListManager::GetRowItem);
    m_grid->SetPickCallback(this, &CAreaViewStackListManager::OnPick);
    m_grid->SetCellDoubleClickCallback(this, &CAreaViewStackListManager::OnCellDoubleClick);
    m_grid->SetColumnCount(kColumnCount);
    // Columns are unequal because Layout gives Stacks and Loop fixed widths and the label the
    // rest.
    m_grid->SetEqualColumns(false);
    AddChild(m_grid);

    AddListButtons(nullptr);
    // Refresh comes last, so the row count and button states start from the model as it is now.
    Refresh();
}

CAreaViewStackListManager::~CAreaViewStackListManager()
{
    // Releases the observation of every stack list still held.
    m_lists.Clear(this);
}

void CAreaViewStackListManager::UpdateTexts(int code)
{
    // Texts are rebuilt only on a full refresh (NOTIFY_UNKNOWN) or on the language code sent by
    // the options.
    if (code != NOTIFY_UNKNOWN && code != kCodeLanguage)
    {
        return;
    }
    m_add->SetText("Add", true, false);
    m_remove->SetText("Remove", true, false);
    m_rename->SetText("Rename", true, false);
    m_edit->SetText("Edit", true, false);
}

void CAreaViewStackListManager::Layout()
{
    // Layout does nothing until the buttons exist, which it checks through m_down.
    if (!m_down)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The five buttons fill a 100-pixel column at the right edge. Down is left out of the
    // arrangement because it shares up's slot: up keeps the left 48 pixels and down takes the
    // right 48. With width 500, down sits at x 452, and if m_add lands at x 400 the grid gets 396.
    ArrangeEvenly({m_add, m_remove, m_rename, m_edit, m_up}, SkinPictures::Box(width - 100, 0, 100, height),
                  4, false);
    const CRect upRect = m_up->GetRect();
    m_down->SetRect(SkinPictures::Box(width - 48, upRect.GetY(), 48, upRect.GetHeight()));
    m_up->SetRect(SkinPictures::Box(upRect.GetX(), upRect.GetY(), 48, upRect.GetHeight()));
    m_grid->SetRect(SkinPictures::Box(0, 0, std::max(0, m_add->GetX() - 4), height));
    m_grid->SetColumnWidth(kColumnStacks, 60);
    m_grid->SetColumnWidth(kColumnLoop, 60);
    // The label column takes whatever width the two 60-pixel columns leave.
    m_grid->SetColumnWidth(kColumnLabel, m_grid->GetFreeColumnWidth(kColumnLabel, kColumnLabel));
}

int32_t CAreaViewStackListManager::GetRowCount(void* context, CGridSmart<CPrxStackList>*)
{
    CAreaViewStackListManager* self = static_cast<CAreaViewStackListManager*>(context);
    // Without a manager the grid shows no rows.
    return self->m_manager ? static_cast<int32_t>(self->m_manager->GetCountStackList()) : 0;
}

CPrxStackList* CAreaViewStackListManager::GetRowItem(void* context, CGridSmart<CPrxStackList>*, int32_t row)
{
    CAreaViewStackListManager* self = static_cast<CAreaViewStackListManager*>(context);
    // A negative row or a missing manager gives no item.
    if (!self->m_manager || row < 0)
    {
        return nullptr;
    }
    return self->m_manager->GetStackList(static_cast<uint32_t>(row));
}

void CAreaViewStackListManager::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    // Indexed by the Column enum; for a column out of range the title is left as passed in.
    static const char* const titles[kColumnCount] = {"Label", "Stacks", "Loop"};
    if (column < kColumnCount)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CAreaViewStackListManager::GetCell(void* context, CGrid*, uint32_t column, uint32_t row,
                                        std::string& text, CRgba& colour, bool& highlight,
                                        std::vector<CKelmarImage>&)
{
    CAreaViewStackListManager* self = static_cast<CAreaViewStackListManager*>(context);
    // Without a model the outputs stay as the grid passed them.
    if (!self->HasModel())
    {
        return;
    }
    CPrxStackList* list = self->m_manager->GetStackList(row);
    if (!list)
    {
        return;
    }
    // Selected rows are highlighted and drawn in the background colour, so the text stays readable
    // on the highlight.
    highlight = self->m_selection->IsSelected(list);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
    switch (column)
    {
    case kColumnLabel:
        text = list->GetLabel();
        break;
    case kColumnStacks:
    {
        // 16 bytes hold any unsigned value in decimal.
        char number[16];
        std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(list->GetCountStack()));
        text = number;
        break;
    }
    case kColumnLoop:
        // A list without loop shows "release".
        text = list->GetLoop() ? "loop" : "release";
        break;
    default:
        break;
    }
}

void CAreaViewStackListManager::OnPick(void* context, CGridSmart<CPrxStackList>* grid, PickReason reason)
{
    CAreaViewStackListManager* self = static_cast<CAreaViewStackListManager*>(context);
    if (!self->m_selection)
    {
        return;
    }
    // Reason 0 clears the selection, 1 adds the picked items, 2 replaces the selection with them
    // and 3 toggles them; other values are ignored. The change comes back through Update, which
    // redraws rows and refreshes buttons.
    const std::vector<CPrxStackList*> picked = grid->GetPickedItems();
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

void CAreaViewStackListManager::Refresh()
{
    if (!m_grid)
    {
        return;
    }
    // Without a model the grid empties and all six buttons are disabled.
    if (!HasModel())
    {
        m_grid->SetRowCount(0);
        for (CViewButton* button : {m_add, m_remove, m_rename, m_edit, m_up, m_down})
        {
            button->SetEnabled(false);
        }
        return;
    }
    const uint32_t count = m_manager->GetCountStackList();
    const uint32_t selected = m_selection->GetCount();
    m_grid->SetRowCount(count);
    // Add stops at kMaxStackLists. Rename needs any selection, and edit and moving need exactly
    // one. Example: with 3 lists and the single selection at index 2, up is enabled, while down is
    // not because 2 + 1 < 3 fails. If more or fewer than one list is selected, index is -1 and
    // both stay off.
    m_add->SetEnabled(count < kMaxStackLists);
    m_remove->SetEnabled(count > 0);
    m_rename->SetEnabled(selected > 0);
    m_edit->SetEnabled(selected == 1);
    const int index = selected == 1 ? m_manager->IndexOfStackList(m_selection->GetItem(0)) : -1;
    m_up->SetEnabled(index > 0);
    m_down->SetEnabled(index >= 0 && static_cast<uint32_t>(index) + 1 < count);
}

void CAreaViewStackListManager::ReobserveStackLists()
{
    // Called when the manager reports its lists changed, so the observed set, row count, buttons
    // and every row follow the new contents.
    ObserveStackLists(this, &m_lists, m_manager);
    Refresh();
    m_grid->Invalidate();
}

void CAreaViewStackListManager::InvalidateListRow(const CPrxStackList* list)
{
    // Only lists the manager still holds are redrawn; an unknown list yields -1 and nothing
    // happens.
    const int index = m_manager ? m_manager->IndexOfStackList(list) : -1;
    if (index >= 0)
    {
        m_grid->InvalidateRow(static_cast<uint32_t>(index));
    }
}

void CAreaViewStackListManager::ScrollToSelection()
{
    if (!HasModel())
    {
        return;
    }
    // Scrolls to the first selected list, but only when the manager finds it.
    const int index = m_manager->IndexOfStackList(m_selection->GetItem(0));
    if (index >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(index));
    }
}

void CAreaViewStackListManager::OnRemoveHold()
{
    // Holding Remove clears every stack list, while a click removes only the selection.
    if (HasModel())
    {
        m_manager->ClearStackLists();
    }
}

void CAreaViewStackListManager::OpenEditor()
{
    // m_editor is kept until OnModalClosed or until the view hides.
    m_editor = new CViewStackList(this, m_root);
    ShowModal(m_editor, true);
}

void CAreaViewStackListManager::OpenRename(const std::vector<CPrxStackList*>& lists)
{
    // The rename dialog is not kept in a member; hiding the view removes it as the modal child.
    CDialogRename* rename = new CDialogRename(this, m_manager);
    rename->SetStackLists(lists);
    ShowModal(rename);
}

void CAreaViewStackListManager::OnButton(CAreaButton* button)
{
    if (!HasModel())
    {
        return;
    }
    if (button == m_add)
    {
        // New lists start with an empty label.
        m_manager->AddStackList("");
    }
    else if (button == m_remove)
    {
        const std::vector<CPrxStackList*> lists = m_selection->GetItems();
        m_manager->RemoveStackLists(lists);
    }
    else if (button == m_rename)
    {
        // Rename acts only when at least one list is selected.
        if (m_selection->GetItem(0))
        {
            OpenRename(m_selection->GetItems());
        }
    }
    else if (button == m_edit)
    {
        OpenEditor();
    }
    else if (button == m_up || button == m_down)
    {
        // Moving needs exactly one selected list; the selection is then stepped in the same
        // direction as the move.
        CPrxStackList* list = m_selection->GetCount() == 1 ? m_selection->GetItem(0) : nullptr;
        if (!list)
        {
            return;
        }
        if (button == m_up)
        {
            m_manager->MoveStackList(list, -1);
            m_selection->SelectPrevious();
        }
        else
        {
            m_manager->MoveStackList(list, 1);
            m_selection->SelectNext();
        }
    }
}

void CAreaViewStackListManager::OnCellDoubleClick(void* context, CGrid*, uint32_t column, int32_t row)
{
    CAreaViewStackListManager* self = static_cast<CAreaViewStackListManager*>(context);
    if (!self->HasModel() || row < 0)
    {
        return;
    }
    CPrxStackList* list = self->m_manager->GetStackList(static_cast<uint32_t>(row));
    if (!list)
    {
        return;
    }
    // The double-clicked row becomes the selection first, so rename and the editor act on that one
    // list. The label column renames it, the stacks column opens the editor and the loop column
    // toggles its loop mode.
    self->m_selection->Select(list);
    switch (column)
    {
    case kColumnLabel:
        self->OpenRename({list});
        break;
    case kColumnStacks:
        self->OpenEditor();
        break;
    case kColumnLoop:
        list->SetLoop(!list->GetLoop());
        break;
    default:
        break;
    }
}

void CAreaViewStackListManager::OnModalClosed(CArea* dialog, int)
{
    // Only the editor is tracked; the dialog's result is ignored.
    if (dialog == m_editor)
    {
        m_editor = nullptr;
    }
}

void CAreaViewStackListManager::OnEscape()
{
    // Escape goes back to the previous window with result 1.
    NavigateTo(kWindowBack);
    SetResult(1);
}

bool CAreaViewStackListManager::StepSelection(bool up)
{
    // Returns false only when there is no selection proxy to step.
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
    return true;
}

void CAreaViewStackListManager::OnCommand(int code, bool& consumed)
{
    // Without the clipboard or a model, no command is consumed.
    if (!g_clipboard || !HasModel())
    {
        return;
    }
    switch (code)
    {
    case ueCut:
    case ueCopy:
    {
        const std::vector<CPrxStackList*> lists = m_selection->GetItems();
        // Cut copies first and then removes the same lists, so the clipboard holds them before
        // they go.
        CopyToClipboard(lists, &CClipboardItem::SetStackList);
        if (code == ueCut)
        {
            m_manager->RemoveStackLists(lists);
        }
        consumed = true;
        break;
    }
    case uePaste:
    {
        // Only stack-list payloads are taken. The command is consumed even when there are none, so
        // it is not passed on.
        const std::vector<CClipboardStackList> payloads =
            ClipboardPayloads(ckStackList, &CClipboardItem::GetStackList);
        if (!payloads.empty())
        {
            m_manager->PasteStackList(payloads);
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

void CAreaViewStackListManager::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_manager && subject == m_manager)
    {
        // Other manager codes are ignored; only a full or list change re-observes.
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            ReobserveStackLists();
        }
        return;
    }
    // Finds which observed list sent the notification. After handling it, the method returns, so
    // the subject is never also tested against the selection or options.
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CPrxStackList* list = m_lists.Get(i);
        if (static_cast<CSubject*>(list) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_RELEASE:
            // A released list only leaves the observed set; its row goes when the manager's list
            // change arrives.
            m_lists.Remove(list, this);
            break;
        case NOTIFY_UNKNOWN:
            // A full change can alter the counts that drive the buttons, so Refresh runs before
            // the row is redrawn.
            Refresh();
            InvalidateListRow(list);
            break;
        case NOTIFY_LIST:
        case NOTIFY_LOOP:
        case NOTIFY_SPEED:
        case kCodeStackListLive:
        case NOTIFY_LABEL:
        case NOTIFY_POSITION:
            InvalidateListRow(list);
            break;
        default:
            break;
        }
        return;
    }
    if (m_selection && subject == m_selection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Only rows whose selection state changed are redrawn; then the buttons follow the new
            // selection count.
            for (CPrxStackList* list : m_selection->GetChanged())
            {
                InvalidateListRow(list);
            }
            Refresh();
        }
        return;
    }
    if (m_options && subject == m_options)
    {
        // Options notifications only affect the button texts.
        UpdateTexts(code);
    }
}

void CAreaViewStackListManager::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // Observers are attached only while visible. On showing, texts, the list observations,
        // buttons and scroll position are brought up to date, since no notifications arrived while
        // hidden.
        for (CSubject* subject : std::initializer_list<CSubject*>{m_manager, m_selection, m_options})
        {
            if (subject)
            {
                Observe(subject);
            }
        }
        UpdateTexts(NOTIFY_UNKNOWN);
        ReobserveStackLists();
        Refresh();
        ScrollToSelection();
        return;
    }
    // The editor goes, and so does the rename dialog: left open it would
    // wait, hidden, for the operator's return and keep the keyboard over the
    // next view.
    m_editor = nullptr;
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
    // Detaches the same three subjects and drops every stack-list observation, so the hidden view
    // receives nothing.
    for (CSubject* subject : std::initializer_list<CSubject*>{m_manager, m_selection, m_options})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_lists.Clear(this);
}
