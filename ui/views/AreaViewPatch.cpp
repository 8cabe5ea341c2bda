/*
 * Shows the fixture patch as a six-column grid fed by the fixture manager and the fixture
 * selection. Buttons, keys, clipboard commands and double clicks open dialogs or call the manager
 * directly. Each open dialog is held in its own pointer so that OnModalClosed can tell which one
 * answered. Observation of the manager, selection, options and fixtures runs only while the window
 * is visible; hiding it unobserves them all and drops any open dialogs. New addresses are chained,
 * so each selected fixture starts where the previous one's footprint ends.
 */
#include "ui/views/AreaViewPatch.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "ui/dialogs/DialogDmxAddress.h"
#include "ui/dialogs/DialogFixtureProperties.h"
#include "ui/dialogs/DialogPersonality.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <cstdio>

namespace
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyInsert = 277;
const int kKeyF2 = 283;
const int kKeyF3 = 284;
// An options notification code which, like NOTIFY_UNKNOWN, makes UpdateTexts rewrite the button
// captions.
const int kCodeLanguage = 120;
// Channels per universe and the highest universe number, used by ChainAddresses when a chain runs
// past the end of a universe.
const uint32_t kLastChannel = 512;
const uint32_t kLastUniverse = 255;
// Address cells are drawn in this red when the manager reports that the address is not free.
const CRgba kConflictColour(255, 0, 0, 255);
} // namespace

CAreaViewPatch::CAreaViewPatch(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_fixtures(CObservedSet<CPrxFixtureSub>::kMaxObserved)
{
    SetName("CAreaViewPatch");
    // The root may be null. Any of these pointers may then be null, and UpdateButtons disables
    // every button.
    m_manager = root ? root->GetFixtureManager() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;
    m_selection = root ? root->GetSelectionFixture() : nullptr;

    m_grid = new CGridSmart<CPrxFixtureSub>(this, false);
    m_grid->SetColumnTitleCallback(this, &CAreaViewPatch::GetColumnTitle);
    m_grid->SetCellCallback(this, &CAreaViewPatch::GetCell);
    m_grid->SetCountCallback(this, &CAreaViewPatch::GetRowCount);
    m_grid->SetItemCallback(this, &CAreaViewPatch::GetRowItem);
    m_grid->SetPickCallback(this, &CAreaViewPatch::OnPick);
    m_grid->SetCellDoubleClickCallback(this, &CAreaViewPatch::OnCellDoubleClick);
    // Unequal columns let Layout give each of the six columns its own width.
    m_grid->SetEqualColumns(false);
    m_grid->SetColumnCount(6);
    AddChild(m_grid);

    // The six captioned buttons share OnButtonClick, and OnButton tells them apart by pointer.
    for (CViewButton** button : {&m_add, &m_remove, &m_rename, &m_replace, &m_address, &m_properties})
    {
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CAreaViewPatch::OnButtonClick);
        AddChild(*button);
    }
    // Holding Remove clears the whole patch, whereas a click removes only the selection.
    m_remove->SetHoldCallback(this, &CAreaViewPatch::OnRemoveHold);
    // The arrow buttons show a tinted icon and no text.
    const char* glyphs[] = {"up", "down"};
    CViewButton** arrows[] = {&m_up, &m_down};
    for (int i = 0; i < 2; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetIcon(GetGlyphManager().GetGlyph("display", glyphs[i], 32));
        button->SetTintIcon(true);
        button->SetIconVisible(true);
        button->SetTextVisible(false);
        button->SetClickCallback(this, &CAreaViewPatch::OnButtonClick);
        AddChild(button);
        *arrows[i] = button;
    }
    // Sets row counts and button states at construction; observation does not begin until the
    // window becomes visible.
    UpdateButtons();
}

CAreaViewPatch::~CAreaViewPatch()
{
    m_fixtures.Clear(this);
}

void CAreaViewPatch::UpdateTexts(int code)
{
    // Every other options notification leaves the captions untouched.
    if (code != NOTIFY_UNKNOWN && code != kCodeLanguage)
    {
        return;
    }
    m_add->SetText("Add", true, false);
    m_remove->SetText("Remove", true, false);
    m_rename->SetText("Rename", true, false);
    m_replace->SetText("Replace", true, false);
    m_address->SetText("Address", true, false);
    m_properties->SetText("Properties", true, false);
}

void CAreaViewPatch::Layout()
{
    // m_down is created last, so its presence means that every widget exists.
    if (!m_down)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Seven buttons are spread down a 100 px column, with Up taking the last slot. That slot is
    // then split: Up keeps 48 px on the left, and Down gets 48 px at x = 100 - 48 = 52, leaving a
    // 4 px gap between them.
    ArrangeEvenly({m_add, m_remove, m_replace, m_rename, m_address, m_properties, m_up},
                  SkinPictures::Box(0, 0, 100, height), 3, false);
    const CRect upRect = m_up->GetRect();
    m_down->SetRect(SkinPictures::Box(100 - 48, upRect.GetY(), 48, upRect.GetHeight()));
    m_up->SetRect(SkinPictures::Box(upRect.GetX(), upRect.GetY(), 48, upRect.GetHeight()));
    const int32_t gridX = m_add->GetX() + m_add->GetWidth() + 4;
    m_grid->SetRect(SkinPictures::Box(gridX, 0, std::max(0, width - gridX), height));
    m_grid->SetColumnWidth(1, 60);
    m_grid->SetColumnWidth(2, 50);
    m_grid->SetColumnWidth(3, 130);
    m_grid->SetColumnWidth(4, 130);
    m_grid->SetColumnWidth(5, 130);
    // The fixed columns total 60 + 50 + 3 × 130 = 500 px. The label column gets the grid width
    // minus 520, never less than 0; a 900 px grid, for example, gives it 380.
    m_grid->SetColumnWidth(0, std::max(0, m_grid->GetWidth() - 520));
}

int32_t CAreaViewPatch::GetRowCount(void* context, CGridSmart<CPrxFixtureSub>*)
{
    CAreaViewPatch* self = static_cast<CAreaViewPatch*>(context);
    // Zero rows without a manager.
    return self->m_manager ? static_cast<int32_t>(self->m_manager->GetCountFixture()) : 0;
}

CPrxFixtureSub* CAreaViewPatch::GetRowItem(void* context, CGridSmart<CPrxFixtureSub>*, int32_t row)
{
    CAreaViewPatch* self = static_cast<CAreaViewPatch*>(context);
    // Negative rows have no item.
    if (!self->m_manager || row < 0)
    {
        return nullptr;
    }
    return self->m_manager->GetFixture(static_cast<uint32_t>(row));
}

void CAreaViewPatch::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    switch (column)
    {
    case 0:
        title = WidgetText("label", true, true);
        break;
    case 1:
        title = WidgetText("Address", true, true);
        break;
    case 2:
        title = WidgetText("prop.", true, true);
        break;
    case 3:
        title = WidgetText("manufacturer", true, true);
        break;
    case 4:
        title = WidgetText("model", true, true);
        break;
    case 5:
        title = WidgetText("mode", true, true);
        break;
    default:
        break;
    }
}

void CAreaViewPatch::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                             CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CAreaViewPatch* self = static_cast<CAreaViewPatch*>(context);
    // Without a manager or selection, the cell keeps the grid's defaults.
    if (!self->m_manager || !self->m_selection)
    {
        return;
    }
    CPrxFixture* fixture = self->m_manager->GetFixture(row);
    if (!fixture)
    {
        return;
    }
    // Selected fixtures are highlighted and drawn with swapped colours; column 1 may override the
    // colour with red.
    highlight = self->m_selection->IsSelected(fixture);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
    const CPrxPersRef& reference = fixture->PeekPersRef();
    switch (column)
    {
    case 0:
        text = fixture->GetLabel();
        // The icon is chosen by the class name of the fixture's personality.
        icons.push_back(GetGlyphManager().GetGlyph(
            "class", GetFixtureClassName(static_cast<FixtureClass>(reference.GetFixtureClass())), 32));
        break;
    case 1:
    {
        char number[16];
        // Only the channel is shown; the universe is not part of the cell text.
        std::snprintf(number, sizeof(number), "%u",
                      static_cast<unsigned>(fixture->GetAddress().GetChannel()));
        text = number;
        if (!self->m_manager->IsAddressFree(fixture))
        {
            colour = kConflictColour;
        }
        break;
    }
    case 2:
        text = fixture->GetOptionsText();
        break;
    case 3:
        if (CPrxPersManufacturer* manufacturer = reference.GetManufacturer())
        {
            // Manufacturers the user has defined are marked with a "[User]" prefix.
            text = (manufacturer->IsUser() ? "[User]" : "") + manufacturer->GetLabel();
        }
        break;
    case 4:
        if (CPrxPersModel* model = reference.GetModel())
        {
            text = model->GetLabel();
        }
        break;
    case 5:
        if (CPrxPersMode* mode = reference.GetMode())
        {
            text = mode->GetLabel();
        }
        break;
    default:
        break;
    }
}

void CAreaViewPatch::OnPick(void* context, CGridSmart<CPrxFixtureSub>* grid, PickReason reason)
{
    CAreaViewPatch* self = static_cast<CAreaViewPatch*>(context);
    if (!self->m_selection)
    {
        return;
    }
    const std::vector<CPrxFixtureSub*>& picked = grid->GetPickedItems();
    // The pick reason is read as a number: 0 clears the selection, 1 adds the picked items, 2
    // replaces the selection with them, and 3 toggles them. Any other value does nothing.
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

void CAreaViewPatch::UpdateButtons()
{
    // With either source missing, the grid shows no rows and all eight buttons are disabled.
    if (!m_manager || !m_selection)
    {
        m_grid->SetRowCount(0);
        for (CViewButton* button :
             {m_add, m_remove, m_rename, m_replace, m_address, m_properties, m_up, m_down})
        {
            button->SetEnabled(false);
        }
        return;
    }
    const uint32_t count = m_manager->GetCountFixture();
    const uint32_t whole = m_selection->CountWholeFixtures();
    CPrxFixture* first = m_selection->GetWholeFixture(0);
    m_grid->SetRowCount(count);
    // Adding stops once the patch holds kMaxFixtures.
    m_add->SetEnabled(count < kMaxFixtures);
    m_remove->SetEnabled(count > 0);
    // Replace, Properties and Rename need at least one whole fixture in the selection, and Address
    // needs the same through the count.
    m_replace->SetEnabled(first != nullptr);
    m_properties->SetEnabled(first != nullptr);
    m_rename->SetEnabled(first != nullptr);
    m_address->SetEnabled(whole > 0);
    // The arrows work only when exactly one whole fixture is selected. With 5 fixtures, index 0
    // enables only Down, and index 4 enables only Up, because 4 + 1 < 5 is false.
    const int index = whole == 1 && first ? first->GetIndex() : -1;
    m_up->SetEnabled(index > 0);
    m_down->SetEnabled(index >= 0 && static_cast<uint32_t>(index) + 1 < count);
}

void CAreaViewPatch::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CAreaViewPatch*>(context)->OnButton(button);
}

void CAreaViewPatch::OnRemoveHold(void* context, CAreaButton*)
{
    CAreaViewPatch* self = static_cast<CAreaViewPatch*>(context);
    if (self->m_manager && self->m_selection)
    {
        // Holding Remove works regardless of what is selected.
        self->m_manager->RemoveAllFixtures();
    }
}

void CAreaViewPatch::OpenAddressDialog()
{
    CPrxFixture* first = m_selection ? m_selection->GetWholeFixture(0) : nullptr;
    if (!first)
    {
        return;
    }
    // The dialog opens showing the first whole fixture's address; on OK, ApplyAddress chains every
    // selected fixture from the address chosen.
    m_addressDialog = new CDialogDmxAddress(this);
    m_addressDialog->SetAddress(first->GetAddress());
    ShowModal(m_addressDialog);
}

void CAreaViewPatch::OpenRenameDialog(bool firstOnly)
{
    std::vector<CPrxFixture*> fixtures;
    // firstOnly limits renaming to the first whole fixture; otherwise every whole fixture in the
    // selection is renamed.
    const uint32_t count = firstOnly ? 1 : m_selection->CountWholeFixtures();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (CPrxFixture* fixture = m_selection->GetWholeFixture(i))
        {
            fixtures.push_back(fixture);
        }
    }
    if (fixtures.empty())
    {
        return;
    }
    // The rename dialog is given the manager; OnModalClosed only forgets it and ignores its
    // result.
    CDialogRename* dialog = new CDialogRename(this, m_manager);
    dialog->SetFixtures(fixtures);
    m_renameDialog = dialog;
    ShowModal(dialog);
}

void CAreaViewPatch::OpenPropertiesDialog()
{
    // Nothing is checked here: the button and the double click both require a whole fixture before
    // this is reached.
    m_propertiesDialog = new CDialogFixtureProperties(this, m_root);
    ShowModal(m_propertiesDialog);
}

void CAreaViewPatch::OnButton(CAreaButton* button)
{
    // Without a manager or selection, clicks do nothing, matching the disabled buttons.
    if (!m_manager || !m_selection)
    {
        return;
    }
    if (button == m_add)
    {
        m_addChooser = new CDialogPersonality(this, m_root, true);
        ShowModal(m_addChooser, true);
    }
    else if (button == m_replace)
    {
        if (m_selection->GetWholeFixture(0))
        {
            m_replaceChooser = new CDialogPersonality(this, m_root, false);
            ShowModal(m_replaceChooser, true);
        }
    }
    else if (button == m_remove)
    {
        // Removes every selected fixture sub-item, not only whole fixtures.
        m_manager->RemoveFixtures(m_selection->GetFixtureSubs());
    }
    else if (button == m_address)
    {
        OpenAddressDialog();
    }
    else if (button == m_properties)
    {
        OpenPropertiesDialog();
    }
    else if (button == m_rename)
    {
        OpenRenameDialog(false);
    }
    else if (button == m_up || button == m_down)
    {
        // Moves only when the selection holds exactly one item, one row up (-1) or down (+1).
        if (m_selection->GetCount() != 1)
        {
            return;
        }
        CPrxFixtureSub* item = m_selection->GetFixtureSub(0);
        if (item && item->GetFixture())
        {
            m_manager->MoveFixture(item->GetFixture(), button == m_up ? -1 : 1);
        }
    }
}

// Column 0 renames the first whole fixture, column 1 sets addresses, and column 2 opens the
// properties; other columns do nothing.
void CAreaViewPatch::OnCellDoubleClick(void* context, CGrid*, uint32_t column, int32_t)
{
    CAreaViewPatch* self = static_cast<CAreaViewPatch*>(context);
    if (!self->m_manager || !self->m_selection || !self->m_selection->GetWholeFixture(0))
    {
        return;
    }
    // A double click names one fixture: the one under the pointer leads the
    // selection, and numbering the others would surprise.
    if (column == 0)
    {
        self->OpenRenameDialog(true);
    }
    else if (column == 1)
    {
        self->OpenAddressDialog();
    }
    else if (column == 2)
    {
        self->OpenPropertiesDialog();
    }
}

// Gives each footprint the next free address after the one before it. For example, starting at
// universe 0, channel 500, with footprints 10, 20 and 8: the first fixture gets 0/500, the second
// gets 0/510, and 510 + 20 = 530 passes 512, so the third gets universe 1, channel 18. Starting at
// 255/500 with footprints 20 and 8, the sum 520 passes 512 in the last universe, so only one
// address is returned.
std::vector<CDmxAddress> CAreaViewPatch::ChainAddresses(const CDmxAddress& start,
                                                        const std::vector<uint32_t>& footprints)
{
    std::vector<CDmxAddress> addresses;
    uint32_t universe = start.GetUniverse();
    uint16_t channel = start.GetChannel();
    for (uint32_t footprint : footprints)
    {
        // The universe never exceeds kLastUniverse, so it fits the uint8_t cast.
        addresses.push_back(CDmxAddress(static_cast<uint8_t>(universe), channel));
        uint16_t sum = static_cast<uint16_t>(channel + footprint);
        if (sum > kLastChannel)
        {
            sum = static_cast<uint16_t>(sum - kLastChannel);
            // Past the last universe the chain stops: wrapping to universe 0
            // would patch over the fixtures there.
            if (universe >= kLastUniverse)
            {
                break;
            }
            ++universe;
        }
        channel = sum;
    }
    return addresses;
}

void CAreaViewPatch::ApplyAddress(const CDmxAddress& start)
{
    std::vector<CPrxFixture*> fixtures;
    std::vector<uint32_t> footprints;
    const uint32_t count = m_selection->CountWholeFixtures();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (CPrxFixture* fixture = m_selection->GetWholeFixture(i))
        {
            fixtures.push_back(fixture);
            footprints.push_back(fixture->GetPersRef().GetFootprint());
        }
    }
    const std::vector<CDmxAddress> addresses = ChainAddresses(start, footprints);
    for (size_t i = 0; i < addresses.size(); ++i)
    {
        // The list of addresses can be shorter than the list of fixtures; only the first
        // addresses.size() fixtures move, and the rest keep their old addresses.
        fixtures[i]->SetAddress(addresses[i]);
    }
}

void CAreaViewPatch::OnModalClosed(CArea* dialog, int result)
{
    if (dialog == m_addChooser)
    {
        if (result == 1 && m_manager)
        {
            // Adds as many fixtures of the chosen personality as the dialog's count asks for.
            m_manager->AddFixtures(m_addChooser->GetPersonality(), m_addChooser->GetCount());
        }
        m_addChooser = nullptr;
    }
    else if (dialog == m_replaceChooser)
    {
        if (result == 1 && m_manager && m_selection)
        {
            // The chosen personality is copied once and then applied to each whole fixture, from
            // the last to the first.
            const CPrxPersRef reference = m_replaceChooser->GetPersonality();
            for (uint32_t i = m_selection->CountWholeFixtures(); i > 0; --i)
            {
                if (CPrxFixture* fixture = m_selection->GetWholeFixture(i - 1))
                {
                    fixture->SetPersonality(reference);
                }
            }
        }
        m_replaceChooser = nullptr;
    }
    else if (dialog == m_addressDialog)
    {
        if (result == 1 && m_selection)
        {
            ApplyAddress(m_addressDialog->GetAddress());
        }
        m_addressDialog = nullptr;
    }
    else if (dialog == m_propertiesDialog)
    {
        // Closing the properties or rename dialog only clears its pointer.
        m_propertiesDialog = nullptr;
    }
    else if (dialog == m_renameDialog)
    {
        m_renameDialog = nullptr;
    }
}

// OnKeyDown and OnKeyUp share this mapping, so each key presses and then releases the same button.
CAreaButton* CAreaViewPatch::ButtonForKey(int key) const
{
    switch (key)
    {
    case kKeyInsert:
        return m_add;
    case kKeyDelete:
        return m_remove;
    case kKeyF2:
        return m_rename;
    case kKeyF3:
        return m_properties;
    case kKeyReturn:
        return m_address;
    default:
        return nullptr;
    }
}

void CAreaViewPatch::OnKeyDown(int key, bool& consumed)
{
    // Every key is consumed, including keys that map to nothing.
    consumed = true;
    if (key == kKeyUp || key == kKeyDown)
    {
        if (!m_selection)
        {
            return;
        }
        if (key == kKeyUp)
        {
            m_selection->SelectPreviousFixture();
        }
        else
        {
            m_selection->SelectNextFixture();
        }
        // After stepping, the grid scrolls to the first whole fixture's row.
        if (CPrxFixture* first = m_selection->GetWholeFixture(0))
        {
            const int index = first->GetIndex();
            if (index >= 0)
            {
                m_grid->ScrollTo(static_cast<uint32_t>(index));
            }
        }
        return;
    }
    if (key == kKeyEscape)
    {
        NavigateTo(kWindowBack);
        return;
    }
    if (CAreaButton* button = ButtonForKey(key))
    {
        // The press is paired with the Release in OnKeyUp.
        button->Press();
    }
}

void CAreaViewPatch::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
    }
}

void CAreaViewPatch::OnCommand(int code, bool& consumed)
{
    // Without a clipboard, manager or selection, no command is consumed.
    if (!g_clipboard || !m_manager || !m_selection)
    {
        return;
    }
    switch (code)
    {
    case ueCut:
    case ueCopy:
    {
        // The clipboard is emptied first, so a copy replaces its contents. Only items without a
        // parent are copied.
        g_clipboard->Clear();
        for (uint32_t i = 0; i < m_selection->GetCount(); ++i)
        {
            CPrxFixtureSub* item = m_selection->GetFixtureSub(i);
            if (item && !item->GetParent())
            {
                CClipboardItem entry;
                entry.SetFixture(*static_cast<CPrxFixture*>(item));
                g_clipboard->Append(entry);
            }
        }
        if (code == ueCut)
        {
            // Cut is a copy followed by removal of every selected sub-item.
            m_manager->RemoveFixtures(m_selection->GetFixtureSubs());
        }
        consumed = true;
        break;
    }
    case uePaste:
        m_manager->PasteFixtures(*g_clipboard);
        consumed = true;
        break;
    case ueSelectAll:
        m_selection->SelectAll();
        consumed = true;
        break;
    default:
        break;
    }
}

void CAreaViewPatch::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_manager && subject == m_manager)
    {
        // Only list-level changes re-observe the fixtures, update the buttons and redraw; other
        // manager codes are ignored.
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            ObserveFixtures(this, &m_fixtures, m_manager);
            UpdateButtons();
            m_grid->Invalidate();
        }
        return;
    }
    // Selection changes redraw the highlights and re-check which buttons apply.
    if (m_selection && subject == m_selection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            m_grid->Invalidate();
            UpdateButtons();
        }
        return;
    }
    if (m_options && subject == m_options)
    {
        UpdateTexts(code);
        return;
    }
    // A fixture's own notification: a release drops it from the set, and each code listed below
    // redraws either the whole grid or just its row. Any other code does nothing.
    for (size_t i = 0; i < m_fixtures.GetCount(); ++i)
    {
        CPrxFixtureSub* fixture = m_fixtures.Get(i);
        if (static_cast<CSubject*>(fixture) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_fixtures.Remove(fixture, this);
        }
        else if (code == 20)
        {
            // One fixture's address changes the conflict colour of others.
            m_grid->Invalidate();
        }
        else if (code == 24 || code == 32 || code == 130 || code == 206 || code == 289)
        {
            const int index = fixture->GetIndex();
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
}

void CAreaViewPatch::ForgetDialogs()
{
    // Open dialogs are removed without an answer. The pointers are then cleared, so OnModalClosed
    // matches none of them afterwards.
    for (CArea* dialog : std::initializer_list<CArea*>{m_addChooser, m_replaceChooser, m_propertiesDialog,
                                                       m_renameDialog, m_addressDialog})
    {
        if (dialog)
        {
            RemoveChild(dialog);
        }
    }
    m_addChooser = nullptr;
    m_replaceChooser = nullptr;
    m_propertiesDialog = nullptr;
    m_renameDialog = nullptr;
    m_addressDialog = nullptr;
}

void CAreaViewPatch::OnVisibilityChanged()
{
    // On showing, observation resumes and the captions and buttons are brought up to date.
    if (IsVisible())
    {
        if (m_manager)
        {
            Observe(m_manager);
        }
        if (m_selection)
        {
            Observe(m_selection);
        }
        ObserveFixtures(this, &m_fixtures, m_manager);
        if (m_options)
        {
            Observe(m_options);
        }
        UpdateTexts(NOTIFY_UNKNOWN);
        UpdateButtons();
        return;
    }
    // On hiding, dialogs are dropped and every subject is unobserved, so no notifications arrive
    // until the window is shown again.
    ForgetDialogs();
    if (m_manager)
    {
        Unobserve(m_manager);
    }
    if (m_selection)
    {
        Unobserve(m_selection);
    }
    if (m_options)
    {
        Unobserve(m_options);
    }
    m_fixtures.Clear(this);
}
