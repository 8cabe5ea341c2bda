/*
 * Shows 64 playbacks of one kind, faders (0) or buttons (1), as eight banks of eight cells, with
 * bank and column labels, a caption and six action buttons. Refresh hands each cell its playback
 * from the playback manager, and the selection proxy decides which buttons are enabled. Touch,
 * drag and arrow keys change the selection. The buttons, keys, clipboard commands and two dialogs
 * then act on the selected playbacks through the manager. The manager, selection and options are
 * observed only while the view is visible, between StartObserving and StopObserving, and Update
 * routes each notification by its subject.
 */
#include "ui/main/AreaViewPlay.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/ClipboardKind.h"
#include "proxy/clipboard/ClipboardPlayback.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/main/AreaViewPlayback.h"
#include "ui/dialogs/DialogPlaybackAssignment.h"
#include "ui/dialogs/DialogPlaybackBundle.h"
#include "ui/main/PlaybackSupport.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <algorithm>
#include <cstdio>

namespace
{
const int kKeyTab = 9;
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyB = 98;
const int kKeyS = 115;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyRight = 275;
const int kKeyLeft = 276;
const int kKeyInsert = 277;
const int kWindowPlaybackSettings = 11;
const int kCodeLanguage = 120;
} // namespace

CAreaViewPlay::CAreaViewPlay(CArea* parent, CProxyTavrik* root) : CWindow(parent, 700, 300), m_root(root)
{
    SetName("CAreaViewPlay");
    if (root)
    {
        m_manager = root->GetPlaybackManager();
        m_options = root->GetOptions();
        m_selection = root->GetSelectionPlayback();
    }
    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);
    m_kindButton = new CViewButton(this, 0);
    m_clear = new CViewButton(this, 0);
    m_assign = new CViewButton(this, 0);
    m_bundle = new CViewButton(this, 0);
    m_bankSafe = new CViewButton(this, 0);
    m_swap = new CViewButton(this, 2);
    for (CViewButton* button : {m_kindButton, m_clear, m_assign, m_bundle, m_bankSafe, m_swap})
    {
        button->SetClickCallback(this, &CAreaViewPlay::OnButtonClicked);
        AddChild(button);
    }
    // Holding Clear, rather than clicking it, empties every playback of the shown kind.
    m_clear->SetHoldCallback(this, &CAreaViewPlay::OnClearHeld);
    for (unsigned bank = 1; bank <= kBankSize; ++bank)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "bank %u", bank);
        CLabel* label = new CLabel(this, 1);
        label->SetAlignment(0);
        // One line: wrapped, "BANK 1" broke in two in the 45 pixels it has.
        label->SetMultiline(false);
        label->SetText(text, false, true);
        AddChild(label);
        m_bankLabels.push_back(label);
    }
    // Cell i shows bank (row) i / 8 and column i % 8, so cell 19 is row 2, column 3.
    for (int i = 0; i < kCellCount; ++i)
    {
        CAreaViewPlayback* cell = new CAreaViewPlayback(this, root);
        cell->SetDoubleClickCallback(this, &CAreaViewPlay::OnCellDoubleClicked);
        AddChild(cell);
        m_cells.push_back(cell);
    }
    for (unsigned column = 1; column <= kBankSize; ++column)
    {
        CLabel* label = new CLabel(this, 1);
        label->SetAlignment(2);
        label->SetText(std::to_string(column), false, false);
        AddChild(label);
        m_columnLabels.push_back(label);
    }
    // The settings may not have arrived from the engine yet: the view
    // follows the stored kind again when it does (FollowStoredKind).
    m_followedTab = m_options ? m_options->GetTabPlay() : 0;
    // m_kind starts at 3, so this call never returns early, and the texts and cells are filled on
    // construction.
    SetKind(KindOfTab(m_followedTab));
    if (m_visible)
    {
        // A hidden view starts observing later, in OnVisibilityChanged.
        StartObserving();
    }
}

CAreaViewPlay::~CAreaViewPlay()
{
    // The view reopens on the kind last shown; a stored kind that arrived
    // while the view was never shown is kept as it is.
    const int kind = HasNewStoredKind() ? KindOfTab(m_options->GetTabPlay()) : m_kind;
    if (m_options && (kind == 0 || kind == 1))
    {
        m_options->SetTabPlay(static_cast<uint32_t>(kind));
    }
    StopObserving();
}

int CAreaViewPlay::KindOfTab(uint32_t tab)
{
    // Any stored value other than 1 means faders: a stored 5 gives kind 0.
    return tab == 1 ? 1 : 0;
}

bool CAreaViewPlay::HasNewStoredKind() const
{
    // Without options nothing counts as new, so the view keeps its own kind.
    return m_options && m_options->GetTabPlay() != m_followedTab;
}

void CAreaViewPlay::FollowStoredKind()
{
    // Only a change of the setting counts, so that another setting's news
    // never undo the operator's own switch of kind.
    if (!HasNewStoredKind())
    {
        return;
    }
    // Recording the tab first makes later calls return early until the stored value changes again.
    m_followedTab = m_options->GetTabPlay();
    SetKind(KindOfTab(m_followedTab));
}

void CAreaViewPlay::SetKind(int kind)
{
    if (kind == m_kind)
    {
        return;
    }
    m_kind = kind;
    UpdateTexts();
    Refresh();
}

void CAreaViewPlay::UpdateTexts()
{
    if (m_kind == 0)
    {
        m_caption->SetCaption("Playback Faders", true, true);
        m_kindButton->SetText("Go Buttons", true, false);
    }
    else
    {
        m_caption->SetCaption("Playback Buttons", true, true);
        m_kindButton->SetText("Go Faders", true, false);
    }
    m_clear->SetText("Clear", true, false);
    m_assign->SetText("Assign", true, false);
    m_bundle->SetText("Set Bundle", true, false);
    m_bankSafe->SetText("Bank Safe", true, false);
    m_swap->SetText("Swap", true, false);
}

void CAreaViewPlay::Refresh()
{
    for (int i = 0; i < kCellCount; ++i)
    {
        // With no manager every cell is emptied.
        m_cells[static_cast<size_t>(i)]->SetPlayback(
            m_manager ? m_manager->GetPlayback(m_kind, static_cast<uint32_t>(i)) : nullptr);
    }
    const uint32_t count = m_selection ? m_selection->GetCount() : 0;
    // Clear is always enabled. Assign, Set Bundle and Bank Safe need at least one selected
    // playback, and Swap needs exactly one. Swap shows as on while a swap is armed.
    m_clear->SetEnabled(true);
    m_bundle->SetEnabled(count >= 1);
    m_assign->SetEnabled(count >= 1);
    m_bankSafe->SetEnabled(count >= 1);
    m_swap->SetEnabled(count == 1);
    m_swap->SetOn(m_swapSource != nullptr);
}

void CAreaViewPlay::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetX(0);
    m_caption->SetY(0);
    m_caption->SetHeight(height);
    // The caption runs the full height: 40 pixels wide below a width of 800, otherwise 50. The six
    // buttons share a 90-pixel column at the right edge.
    m_caption->SetWidth(width < 800 ? 40 : 50);
    ArrangeEvenly({m_kindButton, m_assign, m_clear, m_bundle, m_bankSafe, m_swap},
                  SkinPictures::Box(width - 90, 0, 90, height), 4, false);
    const int32_t x0 = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The bank label pitch splits the caption height, less 23 pixels, in eight. With a height of
    // 300, b = 277 / 8 = 34, so bank label 2 is at y = 89 and is 33 high.
    const int32_t b = (m_caption->GetHeight() - 23) / 8;
    for (int j = 0; j < kBankSize; ++j)
    {
        m_bankLabels[static_cast<size_t>(j)]->SetRect(
            SkinPictures::Box(x0, 21 + j * b, 45, std::max(0, b - 1)));
    }
    const int32_t x1 = x0 + 45;
    // The column pitch reads the kind button's position, so the buttons must be arranged before
    // this line. At width 700, x1 = 89, and with the button at x 610, c = (610 - 4 - 89) / 8 = 64.
    // The clamp keeps a narrow view from giving a negative pitch.
    const int32_t c = std::max(0, m_kindButton->GetX() - 4 - x1) / 8;
    for (int k = 0; k < kBankSize; ++k)
    {
        CLabel* label = m_columnLabels[static_cast<size_t>(k)];
        label->SetX(x1 + k * c);
        label->SetWidth(std::max(0, c - 1));
        label->SetHeight(20);
    }
    // With a height of 300, r = 280 / 8 = 35, so cell 19 sits at x1 + 3c, y = 90. Each cell is one
    // pixel short of its pitch, leaving a gap.
    const int32_t r = (m_caption->GetHeight() - 20) / 8;
    for (int i = 0; i < kCellCount; ++i)
    {
        m_cells[static_cast<size_t>(i)]->SetRect(
            SkinPictures::Box(x1 + (i % 8) * c, 20 + (i / 8) * r, std::max(0, c - 1), std::max(0, r - 1)));
    }
}

int CAreaViewPlay::CellAt(const CPoint& point)
{
    // Points over labels, buttons or the caption give -1.
    CArea* child = GetChildAt(point);
    for (int i = 0; i < kCellCount; ++i)
    {
        if (m_cells[static_cast<size_t>(i)] == child)
        {
            return i;
        }
    }
    return -1;
}

CPrxPlayback* CAreaViewPlay::PlaybackAt(const CPoint& cell) const
{
    if (!m_manager)
    {
        return nullptr;
    }
    // The cell holds the column in x and the bank in y: column 3 of bank 2 is index 3 + 8 * 2 =
    // 19.
    return m_manager->GetPlayback(m_kind, static_cast<uint32_t>(cell.x + kBankSize * cell.y));
}

void CAreaViewPlay::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // Clicks are consumed even outside the cells.
    consumed = true;
    const int index = CellAt(point);
    if (index < 0)
    {
        return;
    }
    m_dragStart = CPoint(index % kBankSize, index / kBankSize);
    m_dragCurrent = m_dragStart;
    CPrxPlayback* playback = PlaybackAt(m_dragStart);
    // While a swap is armed, the click completes it instead of starting a drag selection; the
    // clicked playback is selected either way.
    if (m_swapSource)
    {
        SwapWith(playback);
    }
    else
    {
        m_dragging = true;
    }
    if (m_selection)
    {
        m_selection->Select(playback, false);
    }
}

void CAreaViewPlay::SwapWith(CPrxPlayback* playback)
{
    CPrxPlayback* source = m_swapSource;
    // Disarming before the swap lets the Refresh below show the Swap button off.
    m_swapSource = nullptr;
    if (m_manager && source)
    {
        // An armed swap survives a switch of kind: the positions count, in
        // the kind now shown.
        const int position = m_manager->IndexOfPlayback(source->GetKind(), source);
        // If the source is no longer found in its own kind, the position is -1 and null is passed
        // as the first playback.
        CPrxPlayback* first =
            position < 0 ? nullptr : m_manager->GetPlayback(m_kind, static_cast<uint32_t>(position));
        m_manager->SwapPlaybacks(m_kind == 1, first, playback);
    }
    Refresh();
}

void CAreaViewPlay::OnMouseMove(const CPoint& point)
{
    if (!m_dragging)
    {
        return;
    }
    const int index = CellAt(point);
    // Outside any cell, the last cell under the pointer stays the corner of the span.
    if (index >= 0)
    {
        m_dragCurrent = CPoint(index % kBankSize, index / kBankSize);
    }
    SelectSpan();
}

void CAreaViewPlay::SelectSpan()
{
    if (!m_selection || !m_manager)
    {
        return;
    }
    // The span is the rectangle between the start and current cells in either direction. Start
    // (3,0) and current (1,2) cover columns 1 to 3 and rows 0 to 2: nine cells.
    const int left = std::min(m_dragStart.x, m_dragCurrent.x);
    const int right = std::max(m_dragStart.x, m_dragCurrent.x);
    const int top = std::min(m_dragStart.y, m_dragCurrent.y);
    const int bottom = std::max(m_dragStart.y, m_dragCurrent.y);
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCellCount); ++i)
    {
        CPrxPlayback* playback = m_manager->GetPlayback(m_kind, i);
        if (!playback)
        {
            continue;
        }
        const int index = m_manager->IndexOfPlayback(m_kind, playback);
        const int column = index % kBankSize;
        const int row = index / kBankSize;
        // Playbacks inside are added and all others removed, so shrinking a drag deselects cells
        // again.
        if (column >= left && column <= right && row >= top && row <= bottom)
        {
            m_selection->Add(playback, false);
        }
        else
        {
            m_selection->Remove(playback, false);
        }
    }
}

void CAreaViewPlay::OnMouseUp(const CPoint& point, bool& consumed)
{
    m_dragging = false;
    consumed = true;
}

CAreaButton* CAreaViewPlay::ButtonOfKey(int key) const
{
    switch (key)
    {
    case kKeyTab:
        return m_kindButton;
    case kKeyReturn:
    // Return and Insert both press Assign.
    case kKeyInsert:
        return m_assign;
    case kKeyB:
        return m_bundle;
    case kKeyS:
        return m_swap;
    case kKeyDelete:
        return m_clear;
    default:
        return nullptr;
    }
}

void CAreaViewPlay::OnKeyDown(int key, bool& consumed)
{
    // Every key is consumed, even an unmapped one.
    consumed = true;
    if (CAreaButton* button = ButtonOfKey(key))
    {
        // The button is pressed here and released in OnKeyUp, so a key acts as if the button were
        // touched.
        button->Press();
        return;
    }
    switch (key)
    {
    case kKeyEscape:
        NavigateTo(kWindowBack);
        break;
    case kKeyLeft:
        if (m_selection)
        {
            // Left and right move the selection by one playback, and up and down by one bank,
            // within the shown kind.
            m_selection->SelectPrevious(m_kind);
        }
        break;
    case kKeyRight:
        if (m_selection)
        {
            m_selection->SelectNext(m_kind);
        }
        break;
    case kKeyUp:
        if (m_selection)
        {
            m_selection->SelectPreviousBank(m_kind);
        }
        break;
    case kKeyDown:
        if (m_selection)
        {
            m_selection->SelectNextBank(m_kind);
        }
        break;
    default:
        break;
    }
}

void CAreaViewPlay::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    if (CAreaButton* button = ButtonOfKey(key))
    {
        button->Release();
    }
}

void CAreaViewPlay::OnButtonClicked(void* context, CAreaButton* button)
{
    CAreaViewPlay* view = static_cast<CAreaViewPlay*>(context);
    CPrxSelectionPlayback* selection = view->m_selection;
    // first is the first selected playback, or null without a selection. Assign and Set Bundle do
    // nothing when it is null.
    CPrxPlayback* first = selection ? selection->GetItem(0) : nullptr;
    if (button == view->m_kindButton)
    {
        view->SetKind(view->m_kind == 0 ? 1 : 0);
        if (selection)
        {
            // Switching kind also empties the selection, so no playback of the hidden kind stays
            // selected.
            selection->Clear(false);
        }
    }
    else if (button == view->m_clear)
    {
        if (selection)
        {
            // The loop runs over a copy of the list, so selection changes caused by the calls
            // cannot disturb it.
            const std::vector<CPrxPlayback*> items = selection->GetItems();
            for (CPrxPlayback* playback : items)
            {
                playback->ClearTarget();
            }
        }
    }
    else if (button == view->m_assign)
    {
        // Only one dialog of each kind opens at a time. The pointer is cleared in OnModalClosed,
        // or when the view is hidden.
        if (first && !view->m_assignmentDialog)
        {
            view->m_assignmentDialog = new CDialogPlaybackAssignment(view, view->m_root);
            view->ShowModal(view->m_assignmentDialog);
        }
    }
    else if (button == view->m_bundle)
    {
        if (first && !view->m_bundleDialog)
        {
            view->m_bundleDialog = new CDialogPlaybackBundle(view, view->m_root);
            view->m_bundleDialog->Preselect(first);
            view->ShowModal(view->m_bundleDialog);
        }
    }
    else if (button == view->m_bankSafe)
    {
        if (selection && view->m_manager)
        {
            const std::vector<CPrxPlayback*> items = selection->GetItems();
            for (CPrxPlayback* playback : items)
            {
                view->m_manager->MakeBankSafe(playback);
            }
        }
    }
    else if (button == view->m_swap)
    {
        // A second press disarms. With no selection, first is null and the swap stays unarmed.
        view->m_swapSource = view->m_swapSource ? nullptr : first;
        view->Refresh();
    }
}

void CAreaViewPlay::OnClearHeld(void* context, CAreaButton* button)
{
    CAreaViewPlay* view = static_cast<CAreaViewPlay*>(context);
    if (view->m_manager)
    {
        view->m_manager->ClearAll(view->m_kind == 1);
    }
}

void CAreaViewPlay::OnCellDoubleClicked(void* context, CAreaViewPlayback* cell)
{
    CAreaViewPlay* view = static_cast<CAreaViewPlay*>(context);
    // Only the view's own cells lead to the playback settings window.
    if (std::find(view->m_cells.begin(), view->m_cells.end(), cell) != view->m_cells.end())
    {
        view->NavigateTo(kWindowPlaybackSettings);
    }
}

void CAreaViewPlay::OnModalClosed(CArea* dialog, int result)
{
    if (dialog == m_assignmentDialog)
    {
        // Result 1 applies the dialog to a copy of the selected list; any other result only closes
        // it. The pointer is cleared either way, so the button can open a new dialog.
        if (result == 1 && m_selection)
        {
            m_assignmentDialog->ApplyList(std::vector<CPrxPlayback*>(m_selection->GetItems()));
        }
        m_assignmentDialog = nullptr;
    }
    else if (dialog == m_bundleDialog)
    {
        if (result == 1)
        {
            PlaybackSupport::ApplyToSelection(*m_bundleDialog, m_selection);
        }
        m_bundleDialog = nullptr;
    }
}

void CAreaViewPlay::Copy()
{
    // The clipboard is emptied first, so copying with no selection leaves it empty.
    g_clipboard->Clear();
    if (!m_selection)
    {
        return;
    }
    for (CPrxPlayback* playback : m_selection->GetItems())
    {
        CClipboardItem item;
        item.SetPlayback(*playback);
        g_clipboard->Append(item);
    }
}

void CAreaViewPlay::Paste()
{
    if (!m_selection)
    {
        return;
    }
    const std::vector<CPrxPlayback*> items = m_selection->GetItems();
    // Clipboard entries and selected playbacks pair up by position, up to the shorter list. Three
    // entries and two selected apply only the first two. An entry of another kind still uses up
    // its slot.
    for (uint32_t i = 0; i < g_clipboard->GetCount() && i < items.size(); ++i)
    {
        const CClipboardItem item = g_clipboard->GetItem(i);
        if (item.GetKind() == ckPlayback)
        {
            item.GetPlayback().Apply(items[i]);
        }
    }
}

void CAreaViewPlay::OnCommand(int code, bool& consumed)
{
    // Other commands, and any command when there is no clipboard, stay unconsumed.
    if (!g_clipboard || (code != ueCut && code != ueCopy && code != uePaste))
    {
        return;
    }
    consumed = true;
    if (code == uePaste)
    {
        Paste();
        return;
    }
    // Cut copies first, then clears the selected playbacks through the manager.
    Copy();
    if (code == ueCut && m_manager && m_selection)
    {
        m_manager->ClearPlaybacks(std::vector<CPrxPlayback*>(m_selection->GetItems()));
    }
}

void CAreaViewPlay::StartObserving()
{
    // The guard keeps repeated shows from observing twice.
    if (m_observing)
    {
        return;
    }
    m_observing = true;
    for (CSubject* subject : {static_cast<CSubject*>(m_manager), static_cast<CSubject*>(m_selection),
                              static_cast<CSubject*>(m_options)})
    {
        if (subject)
        {
            Observe(subject);
        }
    }
    // Settings that changed while the view was hidden are taken up here, before the texts and
    // cells are refreshed.
    FollowStoredKind();
    UpdateTexts();
    ObservePlaybacks(this, &m_observed, m_manager);
    Refresh();
}

void CAreaViewPlay::StopObserving()
{
    if (!m_observing)
    {
        return;
    }
    m_observing = false;
    for (CSubject* subject : {static_cast<CSubject*>(m_manager), static_cast<CSubject*>(m_selection),
                              static_cast<CSubject*>(m_options)})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_observed.Clear(this);
}

void CAreaViewPlay::OnVisibilityChanged()
{
    if (m_visible)
    {
        StartObserving();
    }
    else
    {
        // A dialog left open would wait, hidden, for the operator's return,
        // and come back over the view as it was left: it goes without an
        // answer.
        m_assignmentDialog = nullptr;
        m_bundleDialog = nullptr;
        // With the pointers already null, a close of the removed dialog no longer matches in
        // OnModalClosed and applies nothing.
        if (CArea* dialog = GetModalChild())
        {
            RemoveChild(dialog);
        }
        StopObserving();
    }
}

void CAreaViewPlay::Update(CSubject* subject, int code)
{
    if (code == NOTIFY_RELEASE)
    {
        if (subject == m_manager)
        {
            m_manager = nullptr;
            // The swap source and observed playbacks come from the manager, so they are dropped
            // with it.
            m_swapSource = nullptr;
            m_observed.Clear(nullptr);
        }
        else if (subject == m_selection)
        {
            m_selection = nullptr;
        }
        else if (subject == m_options)
        {
            m_options = nullptr;
        }
        else
        {
            // Any other released subject is looked up among the observed playbacks and removed. If
            // it was the armed swap source, the swap is disarmed.
            for (size_t i = 0; i < m_observed.GetCount(); ++i)
            {
                CPrxPlayback* member = m_observed.Get(i);
                if (static_cast<CSubject*>(member) == subject)
                {
                    m_observed.Remove(member, this);
                    break;
                }
            }
            if (m_swapSource && static_cast<CSubject*>(m_swapSource) == subject)
            {
                m_swapSource = nullptr;
            }
        }
        return;
    }
    if (subject == m_manager)
    {
        // Only a full change re-observes the playbacks and refreshes the cells.
        if (code == NOTIFY_UNKNOWN)
        {
            ObservePlaybacks(this, &m_observed, m_manager);
            Refresh();
        }
        return;
    }
    if (subject == m_selection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            Refresh();
        }
        return;
    }
    if (subject == m_options)
    {
        // Only a full options notification can bring a new stored kind; the language code only
        // renews the texts.
        if (code == NOTIFY_UNKNOWN)
        {
            FollowStoredKind();
        }
        if (code == NOTIFY_UNKNOWN || code == kCodeLanguage)
        {
            UpdateTexts();
        }
        return;
    }
    // Function and label changes are left to the cell, which rebuilds its label on those codes
    // itself; other playback news refresh the whole grid.
    if (code == NOTIFY_FUNCTION || code == NOTIFY_LABEL)
    {
        return;
    }
    Refresh();
}
