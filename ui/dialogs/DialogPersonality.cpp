/*
 * A personality picker: manufacturer, model and mode are each listed in a grid that fills itself
 * through the GetColumnTitle and GetCell callbacks. These callbacks read the root's manager and
 * three shared selection objects. Presses, arrow keys and typed search text change those
 * selections. The selections then notify Update, which dispatches to the OnXSelectionChanged
 * handlers. The handlers drop choices that no longer fit, re-observe the child lists, fix row
 * counts and repaint the affected rows. Three observed sets carry notifications about single
 * items. Accept copies the current triple into m_result and sets result 1; "Cancel" sets 2 and
 * leaves m_result alone.
 */
#include "ui/dialogs/DialogPersonality.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/personality/PersonalityObservedSets.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxSelectionPersManufacturer.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/UpDownDual.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <cstdio>

namespace
{
const int kKeyBackspace = 8;
const int kKeyUp = 273;
const int kKeyDown = 274;
// The manufacturer's load states: models not yet read, and read.
const uint32_t kNotLoaded = 0;
const uint32_t kLoaded = 1;
const CRgba kFocusedColour(255, 255, 255, 255);
const CRgba kUnfocusedColour(208, 208, 208, 255);

// Formats an unsigned value in decimal; 16 bytes hold the ten digits of the largest 32-bit value
// plus the terminator.
std::string Number(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    return text;
}
} // namespace

CDialogPersonality::CDialogPersonality(CArea* parent, CProxyTavrik* root, bool addMode)
    : CArea(parent, 800, 300), m_addMode(addMode)
{
    SetName("CDialogPersonality");
    // With no root, every source stays null; the grids then get zero rows and GetCell leaves its
    // outputs untouched.
    m_manager = root ? root->GetPersManager() : nullptr;
    m_manufacturers = root ? root->GetSelectionPersManufacturer() : nullptr;
    m_models = root ? root->GetSelectionPersModel() : nullptr;
    m_modes = root ? root->GetSelectionPersMode() : nullptr;

    m_manufacturerGrid = new CGrid(this, false);
    m_manufacturerGrid->SetColumnTitleCallback(this, &CDialogPersonality::GetColumnTitle);
    m_manufacturerGrid->SetCellCallback(this, &CDialogPersonality::GetCell);
    m_manufacturerGrid->SetCellPressCallback(this, &CDialogPersonality::OnCellPress);
    AddChild(m_manufacturerGrid);
    // The model and mode grids get two columns, a label and a channel count. Only they accept a
    // double-click, because only a model or a mode can complete a choice.
    for (CGrid** grid : {&m_modelGrid, &m_modeGrid})
    {
        *grid = new CGrid(this, false);
        (*grid)->SetColumnTitleCallback(this, &CDialogPersonality::GetColumnTitle);
        (*grid)->SetCellCallback(this, &CDialogPersonality::GetCell);
        (*grid)->SetCellPressCallback(this, &CDialogPersonality::OnCellPress);
        (*grid)->SetCellDoubleClickCallback(this, &CDialogPersonality::OnCellDoubleClick);
        (*grid)->SetEqualColumns(false);
        (*grid)->SetColumnCount(2);
        AddChild(*grid);
    }
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogPersonality::OnButtonClick);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetText("Cancel", true, false);
    m_cancel->SetClickCallback(this, &CDialogPersonality::OnButtonClick);
    AddChild(m_cancel);
    if (m_addMode)
    {
        m_ok->SetText("Add", true, false);
        // Only add mode has a count control, so GetCount returns 0 and SetCount does nothing in
        // change mode.
        m_count = new CUpDownDual(this);
        m_count->SetMinimum(1);
        m_count->SetMaximum(512);
        m_count->SetValue(1);
        m_count->SetCallback(this, &CDialogPersonality::OnCountChanged);
        m_count->SetCaption("Count", true);
        AddChild(m_count);
    }
    else
    {
        m_ok->SetText("Ok", true, false);
        m_caption = new CCaptionBar(this, false);
        m_caption->SetCaption("Change fixture", true, true);
        AddChild(m_caption);
    }
    // Null subjects are skipped, so a dialog built without a root observes nothing.
    for (CSubject* subject : std::initializer_list<CSubject*>{m_manager, m_manufacturers, m_models, m_modes})
    {
        if (subject)
        {
            Observe(subject);
        }
    }
    SetFocus(m_manufacturerGrid);
    // m_lastManufacturer remembers the manufacturer whose load was already requested here.
    // OnManufacturerSelectionChanged compares against it, so a repeated notification for the same
    // manufacturer sends no second load request.
    m_lastManufacturer = SelectedManufacturer();
    if (m_lastManufacturer && m_lastManufacturer->GetState() != kLoaded)
    {
        m_lastManufacturer->Load();
    }
    ObserveLibrary();
    ObserveModes(this, &m_observedModes, SelectedModel());
    Relayout();
    ScrollToSelection();
    // Paired with ueHideKeyboard in the destructor.
    PushUserEvent(ueShowKeyboard);
}

CDialogPersonality::~CDialogPersonality()
{
    PushUserEvent(ueHideKeyboard);
    // Clearing the three observed sets stops every observed item from notifying this dialog once
    // it is gone.
    m_observedManufacturers.Clear(this);
    m_observedModels.Clear(this);
    m_observedModes.Clear(this);
}

uint32_t CDialogPersonality::GetCount() const
{
    return m_count ? m_count->GetValue() : 0;
}

void CDialogPersonality::SetCount(uint32_t count)
{
    if (m_count)
    {
        m_count->SetValue(count);
    }
}

// The manufacturer is selected first. A manufacturer change clears a chosen model that the new
// manufacturer does not list, so a model selected before its manufacturer could be dropped again.
void CDialogPersonality::SetPersonality(const CPrxPersRef& reference)
{
    if (m_manufacturers)
    {
        m_manufacturers->Select(reference.GetManufacturer());
    }
    if (m_models)
    {
        m_models->Select(reference.GetModel());
    }
    if (m_modes)
    {
        m_modes->Select(reference.GetMode());
    }
}

// The shared selection's first item counts as the choice; with no selection object the result is
// null.
CPrxPersManufacturer* CDialogPersonality::SelectedManufacturer() const
{
    return m_manufacturers ? m_manufacturers->GetItem(0) : nullptr;
}

CPrxPersModel* CDialogPersonality::SelectedModel() const
{
    return m_models ? m_models->GetItem(0) : nullptr;
}

CPrxPersMode* CDialogPersonality::SelectedMode() const
{
    return m_modes ? m_modes->GetItem(0) : nullptr;
}

// Re-observes the manager's current manufacturers, then the selected manufacturer's models, then
// refreshes. It is called after construction and whenever the manager reports a change.
void CDialogPersonality::ObserveLibrary()
{
    ObserveManufacturers(this, &m_observedManufacturers, m_manager);
    RefillModels();
    Refresh();
}

void CDialogPersonality::RefillModels()
{
    if (CPrxPersManufacturer* manufacturer = SelectedManufacturer())
    {
        ObserveModels(this, &m_observedModels, manufacturer);
    }
    else
    {
        // With no manufacturer chosen, the dialog stops observing all models, so no stale model
        // rows get invalidated.
        m_observedModels.Clear(this);
    }
}

// Each grid scrolls only when its item is found in its parent's list. A model index needs the
// manufacturer, and a mode index needs the model, so a missing parent skips the scrolls below it.
void CDialogPersonality::ScrollToSelection()
{
    CPrxPersManufacturer* manufacturer = SelectedManufacturer();
    if (manufacturer && m_manager)
    {
        const int index = m_manager->IndexOfManufacturer(manufacturer);
        if (index >= 0)
        {
            m_manufacturerGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
    CPrxPersModel* model = SelectedModel();
    if (model && manufacturer)
    {
        const int index = manufacturer->IndexOfModel(model);
        if (index >= 0)
        {
            m_modelGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
    CPrxPersMode* mode = SelectedMode();
    if (mode && model)
    {
        const int index = model->IndexOfMode(mode);
        if (index >= 0)
        {
            m_modeGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
}

void CDialogPersonality::Refresh()
{
    for (CGrid* grid : {m_manufacturerGrid, m_modelGrid, m_modeGrid})
    {
        grid->SetForegroundColour(IsFocused(grid) ? kFocusedColour : kUnfocusedColour);
    }
    // Row counts are recomputed from the sources each time; a grid past its data simply draws
    // fewer rows.
    m_manufacturerGrid->SetRowCount(m_manager ? m_manager->GetCountManufacturer() : 0);
    CPrxPersManufacturer* manufacturer = SelectedManufacturer();
    if (!manufacturer)
    {
        m_modelGrid->SetRowCount(0);
    }
    else if (manufacturer->GetState() == kNotLoaded)
    {
        // An unloaded manufacturer shows a single "Loading..." row, supplied by GetCell for row 0.
        // A state other than these two leaves the model row count as it was.
        m_modelGrid->SetRowCount(1);
    }
    else if (manufacturer->GetState() == kLoaded)
    {
        m_modelGrid->SetRowCount(manufacturer->GetCountModel());
    }
    CPrxPersModel* model = SelectedModel();
    if (!model)
    {
        m_modeGrid->SetRowCount(0);
        m_ok->SetEnabled(false);
    }
    else
    {
        m_modeGrid->SetRowCount(model->GetCountMode());
        // "Ok" needs a model, plus a chosen mode whenever the model lists any; OnCellDoubleClick
        // accepts under the same condition.
        m_ok->SetEnabled(model->GetCountMode() == 0 || SelectedMode() != nullptr);
    }
    // Only the manufacturer grid is repainted here; callers repaint the model and mode grids
    // themselves when those change.
    m_manufacturerGrid->Invalidate();
}

std::string CDialogPersonality::GetSearchSuffix() const
{
    // With nothing typed, the header shows the translated word "search" in brackets; after typing
    // "ab" it shows " [ab...]".
    if (m_search.empty())
    {
        return " [" + WidgetText("search", true, false) + "]";
    }
    return " [" + m_search + "...]";
}

void CDialogPersonality::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CDialogPersonality* self = static_cast<CDialogPersonality*>(context);
    if (grid == self->m_manufacturerGrid)
    {
        title = column == 0 ? WidgetText("manufacturer", true, true) : std::string();
    }
    else if (grid == self->m_modelGrid)
    {
        title = column == 0 ? WidgetText("model", true, true) : WidgetText("chn", true, true);
    }
    else
    {
        title = column == 0 ? WidgetText("mode", true, true) : WidgetText("chn", true, true);
    }
    // The suffix goes only on the focused manufacturer or model grid, because Search never acts on
    // the mode grid.
    if (column == 0 && grid != self->m_modeGrid && self->IsFocused(grid))
    {
        title += self->GetSearchSuffix();
    }
}

void CDialogPersonality::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                                 CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogPersonality* self = static_cast<CDialogPersonality*>(context);
    // m_modes is not required here, so the mode branch checks it before use.
    if (!self->m_manager || !self->m_manufacturers || !self->m_models)
    {
        return;
    }
    // Cells start in the dialog's foreground colour. Highlighted rows switch to the background
    // colour at the end, so selected text contrasts with its highlight.
    colour = self->GetForegroundColour();
    if (grid == self->m_manufacturerGrid)
    {
        CPrxPersManufacturer* manufacturer = self->m_manager->GetManufacturer(row);
        if (!manufacturer)
        {
            return;
        }
        highlight = self->m_manufacturers->IsSelected(manufacturer);
        if (column == 0)
        {
            text = (manufacturer->IsUser() ? "[User]" : "") + manufacturer->GetLabel();
        }
    }
    else if (grid == self->m_modelGrid)
    {
        CPrxPersManufacturer* manufacturer = self->SelectedManufacturer();
        if (!manufacturer)
        {
            return;
        }
        // Matches the single row Refresh gives an unloaded manufacturer: only cell (0, 0) gets
        // text.
        if (manufacturer->GetState() == kNotLoaded)
        {
            if (column == 0 && row == 0)
            {
                text = "Loading...";
            }
            return;
        }
        CPrxPersModel* model = manufacturer->GetModel(row);
        if (!model)
        {
            return;
        }
        highlight = self->m_models->IsSelected(model);
        if (column == 0)
        {
            text = model->GetLabel();
            icons.push_back(GetGlyphManager().GetGlyph(
                "class", GetFixtureClassName(static_cast<FixtureClass>(model->GetFixtureClass())), 32));
        }
        else
        {
            const uint32_t minimum = model->GetMinFootprint();
            const uint32_t maximum = model->GetMaxFootprint();
            // Footprint text, for example: minimum and maximum both 0 gives "?", 8 and 8 gives
            // "8", and 4 and 16 gives "4-16".
            if (minimum == 0 && maximum == 0)
            {
                text = "?";
            }
            else if (minimum == maximum)
            {
                text = Number(minimum);
            }
            else
            {
                text = Number(minimum) + "-" + Number(maximum);
            }
        }
    }
    else
    {
        CPrxPersModel* model = self->SelectedModel();
        CPrxPersMode* mode = model ? model->GetMode(row) : nullptr;
        if (!mode)
        {
            return;
        }
        highlight = self->m_modes && self->m_modes->IsSelected(mode);
        if (column == 0)
        {
            text = mode->GetLabel();
        }
        else
        {
            const uint32_t footprint = model->GetFootprint(mode);
            text = footprint == 0 ? "?" : Number(footprint);
        }
    }
    if (highlight)
    {
        colour = self->GetBackgroundColour();
    }
}

void CDialogPersonality::OnCellPress(void* context, CGrid* grid, uint32_t, int32_t row, int)
{
    CDialogPersonality* self = static_cast<CDialogPersonality*>(context);
    // A negative row is a press outside the rows and is ignored; the column and the mouse button
    // play no part.
    if (!self->m_manager || !self->m_manufacturers || row < 0)
    {
        return;
    }
    // Focus follows the press, so later arrow keys and typed text act on this grid.
    self->SetFocus(grid);
    const uint32_t index = static_cast<uint32_t>(row);
    if (grid == self->m_manufacturerGrid)
    {
        if (CPrxPersManufacturer* manufacturer = self->m_manager->GetManufacturer(index))
        {
            self->m_manufacturers->Select(manufacturer);
        }
    }
    else if (grid == self->m_modelGrid && self->m_models)
    {
        CPrxPersManufacturer* manufacturer = self->SelectedManufacturer();
        CPrxPersModel* model =
            manufacturer && manufacturer->GetState() == kLoaded ? manufacturer->GetModel(index) : nullptr;
        if (model)
        {
            self->m_models->Select(model);
        }
        else if (!manufacturer)
        {
            // With no manufacturer chosen, the model choice is cleared rather than left pointing
            // into another list.
            self->m_models->Clear();
        }
    }
    else if (grid == self->m_modeGrid && self->m_modes)
    {
        CPrxPersModel* model = self->SelectedModel();
        if (CPrxPersMode* mode = model ? model->GetMode(index) : nullptr)
        {
            self->m_modes->Select(mode);
        }
        else if (!model)
        {
            self->m_modes->Clear();
        }
    }
}

void CDialogPersonality::OnCellDoubleClick(void* context, CGrid* grid, uint32_t, int32_t)
{
    CDialogPersonality* self = static_cast<CDialogPersonality*>(context);
    CPrxPersModel* model = self->SelectedModel();
    if (!model)
    {
        return;
    }
    if ((grid == self->m_modelGrid && model->GetCountMode() == 0) ||
        (grid == self->m_modeGrid && self->SelectedMode()))
    {
        self->Accept();
    }
}

void CDialogPersonality::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogPersonality* self = static_cast<CDialogPersonality*>(context);
    if (button == self->m_ok)
    {
        self->Accept();
    }
    else if (button == self->m_cancel)
    {
        self->SetResult(2);
    }
}

// The count is read through GetCount when needed, so changes need no handling.
void CDialogPersonality::OnCountChanged(void*, CUpDownSingle*) {}

void CDialogPersonality::Accept()
{
    // The mode can be null when the model lists no modes; Refresh allows "Ok" in that case.
    m_result = CPrxPersRef(SelectedManufacturer(), SelectedModel(), SelectedMode());
    SetResult(1);
}

void CDialogPersonality::OnManufacturerSelectionChanged()
{
    CPrxPersManufacturer* manufacturer = SelectedManufacturer();
    // Only a manufacturer not yet loaded, and not the one already asked for, is sent a load
    // request.
    if (manufacturer && manufacturer->GetState() != kLoaded && manufacturer != m_lastManufacturer)
    {
        manufacturer->Load();
    }
    // A model of another manufacturer must not stay chosen: "Add" would send
    // the old model with the new manufacturer.
    CPrxPersModel* model = SelectedModel();
    if (model && m_models && (!manufacturer || manufacturer->IndexOfModel(model) < 0))
    {
        m_models->Clear();
    }
    m_lastManufacturer = manufacturer;
    RefillModels();
    if (m_manufacturers && m_manager)
    {
        // The selection reports which manufacturers changed, typically the old and the new choice,
        // so only their rows are repainted.
        for (CPrxPersManufacturer* changed : m_manufacturers->GetChanged())
        {
            const int index = m_manager->IndexOfManufacturer(changed);
            if (index >= 0)
            {
                m_manufacturerGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
    }
    Refresh();
    m_modelGrid->Invalidate();
}

void CDialogPersonality::OnModelSelectionChanged()
{
    CPrxPersManufacturer* manufacturer = SelectedManufacturer();
    if (m_models && manufacturer)
    {
        for (CPrxPersModel* changed : m_models->GetChanged())
        {
            const int index = manufacturer->IndexOfModel(changed);
            if (index >= 0)
            {
                m_modelGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
    }
    CPrxPersModel* model = SelectedModel();
    CPrxPersMode* mode = SelectedMode();
    // As for manufacturers, a mode that the newly chosen model does not list is cleared.
    if (mode && m_modes && (!model || model->IndexOfMode(mode) < 0))
    {
        m_modes->Clear();
    }
    ObserveModes(this, &m_observedModes, model);
    Refresh();
    m_modeGrid->Invalidate();
}

void CDialogPersonality::OnModeSelectionChanged()
{
    CPrxPersModel* model = SelectedModel();
    if (m_modes && model)
    {
        for (CPrxPersMode* changed : m_modes->GetChanged())
        {
            const int index = model->IndexOfMode(changed);
            if (index >= 0)
            {
                m_modeGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
    }
    // Refresh re-evaluates "Ok", which depends on whether a mode is chosen.
    Refresh();
}

void CDialogPersonality::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Each pointer is checked before comparing, so a source that has been set to null never
    // matches a subject.
    if (m_manager && subject == m_manager)
    {
        // On release the dialog drops the manager and stops observing its manufacturers, so no
        // later callback uses it. Code 4 is ignored, and every other code rebuilds the lists.
        if (code == NOTIFY_RELEASE)
        {
            m_observedManufacturers.Clear(this);
            Unobserve(m_manager);
            m_manager = nullptr;
        }
        else if (code != 4)
        {
            ObserveLibrary();
        }
        return;
    }
    if (m_manufacturers && subject == m_manufacturers)
    {
        OnManufacturerSelectionChanged();
        return;
    }
    if (m_models && subject == m_models)
    {
        OnModelSelectionChanged();
        return;
    }
    if (m_modes && subject == m_modes)
    {
        OnModeSelectionChanged();
        return;
    }
    // Notifications from single items are matched against the observed sets. The first match
    // handles the notification and ends the search.
    for (size_t i = 0; i < m_observedManufacturers.GetCount(); ++i)
    {
        CPrxPersManufacturer* manufacturer = m_observedManufacturers.Get(i);
        if (static_cast<CSubject*>(manufacturer) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_observedManufacturers.Remove(manufacturer, this);
        }
        else if (code != 4 && code != 71)
        {
            Refresh();
            if (manufacturer == SelectedManufacturer())
            {
                RefillModels();
                m_modelGrid->Invalidate();
            }
        }
        return;
    }
    for (size_t i = 0; i < m_observedModels.GetCount(); ++i)
    {
        CPrxPersModel* model = m_observedModels.Get(i);
        if (static_cast<CSubject*>(model) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_observedModels.Remove(model, this);
        }
        else
        {
            // A changed model repaints only its own row, and only if the selected manufacturer
            // lists it.
            CPrxPersManufacturer* manufacturer = SelectedManufacturer();
            const int index = manufacturer ? manufacturer->IndexOfModel(model) : -1;
            if (index >= 0)
            {
                m_modelGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
    for (size_t i = 0; i < m_observedModes.GetCount(); ++i)
    {
        CPrxPersMode* mode = m_observedModes.Get(i);
        if (static_cast<CSubject*>(mode) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            m_observedModes.Remove(mode, this);
        }
        else
        {
            CPrxPersModel* model = SelectedModel();
            const int index = model ? model->IndexOfMode(mode) : -1;
            if (index >= 0)
            {
                m_modeGrid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
}

// Letters, digits and the listed punctuation extend the search; every other key goes unconsumed
// here.
bool CDialogPersonality::IsSearchKey(int key)
{
    if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    {
        return true;
    }
    switch (key)
    {
    case ' ':
    case '.':
    case '_':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '<':
    case '>':
        return true;
    default:
        return false;
    }
}

void CDialogPersonality::OnKeyDown(int key, bool& consumed)
{
    if (key == DialogFrame::kKeyEscape)
    {
        // Escape and Return press the buttons here; ReleaseOkCancel in OnKeyUp handles their
        // release.
        m_cancel->Press();
        consumed = true;
        return;
    }
    if (key == DialogFrame::kKeyReturn)
    {
        m_ok->Press();
        consumed = true;
        return;
    }
    if (key == kKeyUp || key == kKeyDown)
    {
        // Arrow keys are consumed even when the mode grid has focus, where they move nothing.
        consumed = true;
        if (IsFocused(m_manufacturerGrid) && m_manufacturers && m_manager)
        {
            // Down with no manufacturer chosen does nothing, while up still calls SelectPrevious.
            if (key == kKeyDown && !SelectedManufacturer())
            {
                return;
            }
            if (key == kKeyUp)
            {
                m_manufacturers->SelectPrevious(m_manager);
            }
            else
            {
                m_manufacturers->SelectNext(m_manager);
            }
            ScrollToSelection();
        }
        else if (IsFocused(m_modelGrid) && m_models && SelectedManufacturer())
        {
            if (key == kKeyUp)
            {
                m_models->SelectPrevious(SelectedManufacturer());
            }
            else
            {
                m_models->SelectNext(SelectedManufacturer());
            }
            ScrollToSelection();
        }
        return;
    }
    if (key == kKeyBackspace)
    {
        consumed = true;
        if (!m_search.empty())
        {
            m_search.pop_back();
            // Deleting the last character only repaints the headers back to the plain suffix. With
            // characters left, Search runs again with the shorter text.
            if (m_search.empty())
            {
                Refresh();
                m_manufacturerGrid->Invalidate();
                m_modelGrid->Invalidate();
                return;
            }
        }
        Search();
        return;
    }
    if (IsSearchKey(key))
    {
        consumed = true;
        m_search += static_cast<char>(key);
        Search();
    }
}

void CDialogPersonality::Search()
{
    if (m_search.empty())
    {
        return;
    }
    if (IsFocused(m_manufacturerGrid) && m_manager && m_manufacturers)
    {
        if (CPrxPersManufacturer* found = m_manager->FindManufacturer(m_search))
        {
            m_manufacturers->Select(found);
            ScrollToSelection();
        }
    }
    else if (IsFocused(m_modelGrid) && m_models && SelectedManufacturer())
    {
        CPrxPersManufacturer* manufacturer = SelectedManufacturer();
        // LowerBoundModel gives the first model at or after the text. If the text sorts after
        // every model, for example "zz", the last model is chosen so the jump still lands
        // somewhere.
        CPrxPersModel* found = manufacturer->LowerBoundModel(m_search);
        if (!found && manufacturer->GetCountModel() > 0)
        {
            found = manufacturer->GetModel(manufacturer->GetCountModel() - 1);
        }
        if (found)
        {
            m_models->Select(found);
            ScrollToSelection();
        }
    }
    // The reset timer restarts even when nothing matched or the mode grid has focus.
    m_sinceKey = 0.0f;
    // The header shows what was typed.
    m_manufacturerGrid->Invalidate();
    m_modelGrid->Invalidate();
}

void CDialogPersonality::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
    else if (key == kKeyUp || key == kKeyDown || key == kKeyBackspace || IsSearchKey(key))
    {
        consumed = true;
    }
}

void CDialogPersonality::OnTick(float seconds)
{
    // The timer runs only while search text exists.
    if (m_search.empty())
    {
        return;
    }
    m_sinceKey += seconds;
    // The comparison is strict, so text idle for exactly 2 seconds survives until the next tick
    // adds more time.
    if (m_sinceKey > kSearchResetSeconds)
    {
        m_search.clear();
        Refresh();
        m_manufacturerGrid->Invalidate();
        m_modelGrid->Invalidate();
    }
}

void CDialogPersonality::OnFocusChanged()
{
    m_search.clear();
    // m_modeGrid is the last grid created; a focus change before the grids exist only clears the
    // text.
    if (m_modeGrid)
    {
        Refresh();
        m_manufacturerGrid->Invalidate();
        m_modelGrid->Invalidate();
        m_modeGrid->Invalidate();
    }
}

void CDialogPersonality::Layout()
{
    // Layout can run before the constructor has built every widget; these checks skip it until the
    // mode grid and "Cancel" exist.
    if (!m_modeGrid || !m_cancel)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // b is the button height: at a height of 300 it is (300 - 16) / 5 = 56.
    const int32_t b = (height - 16) / 5;
    if (m_count)
    {
        // The count box sits at the right edge, 100 wide and using the top half of the height.
        m_count->SetRect(SkinPictures::Box(width - 100, 0, 100, (height - 4) / 2));
    }
    int32_t gridX = 0;
    if (m_caption)
    {
        m_caption->SetHeight(height);
        gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    }
    const int32_t right = m_count ? m_count->GetX() - 4 : width;
    const int32_t available = right - gridX;
    // The manufacturer grid asks for 27% of the free width and the model grid for 40%. In add mode
    // at width 800, available is 796 - 100 = 696, so they ask for 187 and 278. The mode grid takes
    // what remains.
    m_manufacturerGrid->SetRect(SkinPictures::Box(gridX, 0, static_cast<int32_t>(available * 0.27), height));
    const int32_t modelX = m_manufacturerGrid->GetX() + m_manufacturerGrid->GetWidth() + 4;
    m_modelGrid->SetRect(SkinPictures::Box(modelX, 0, static_cast<int32_t>(available * 0.4), height));
    m_modelGrid->SetColumnWidth(1, 60);
    // Column 0 is the grid width minus 80, which leaves 20 pixels beyond the 60-pixel channel
    // column.
    m_modelGrid->SetColumnWidth(0, m_modelGrid->GetWidth() - 80);
    const int32_t modeX = m_modelGrid->GetX() + m_modelGrid->GetWidth() + 4;
    if (m_count)
    {
        m_modeGrid->SetRect(SkinPictures::Box(modeX, 0, m_count->GetX() - 4 - modeX, height));
        // In add mode the buttons stack under the count: at height 300, "Cancel" sits at y 244 and
        // "Ok" at 184, each 56 high.
        m_cancel->SetRect(SkinPictures::Box(width - 100, height - b, 100, b));
        m_ok->SetRect(SkinPictures::Box(width - 100, height - 2 * b - 4, 100, b));
    }
    else
    {
        // In change mode the mode grid stops b + 4 above the bottom. "Cancel" takes the right half
        // of that width, and "Ok" fills from the mode grid's left edge to 4 pixels short of
        // "Cancel".
        m_modeGrid->SetRect(SkinPictures::Box(modeX, 0, width - modeX, height - b - 4));
        const int32_t cancelWidth = (m_modeGrid->GetWidth() - 4) / 2;
        m_cancel->SetRect(SkinPictures::Box(width - cancelWidth, height - b, cancelWidth, b));
        m_ok->SetRect(SkinPictures::Box(modeX, height - b, m_cancel->GetX() - 4 - modeX, b));
    }
    m_modeGrid->SetColumnWidth(1, 60);
    m_modeGrid->SetColumnWidth(0, m_modeGrid->GetWidth() - 80);
}
