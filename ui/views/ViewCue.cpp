/*
 * Edits the attribute values of the selected cue in a grid. Each row is a target of the cue's
 * list; column 0 holds the target's label with its fixture-class glyph, and each further column is
 * a list attribute showing the value that the row's cue stream changes. The editor follows the cue
 * selection, and it watches the cue, its list, their streams and changes, the selections and the
 * options only while visible: OnVisibilityChanged starts this and StopObserving ends it. Buttons
 * and keys add or remove attributes, open a value dialog whose answer OnModalClosed writes to
 * every selected row, step to the neighbouring cue, and copy and paste changes through the
 * clipboard.
 */
#include "ui/views/ViewCue.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/dialogs/DialogCoordinate.h"
#include "ui/dialogs/DialogFloat.h"
#include "ui/dialogs/DialogFx.h"
#include "ui/dialogs/DialogGobo.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/dialogs/DialogSelectAttribute.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/GridAttribute.h"
#include "ui/widgets/ViewButton.h"

#include <algorithm>

namespace
{
// ButtonForKey maps these keys onto the buttons. kCodeLanguage is the options code that, like
// NOTIFY_UNKNOWN, makes UpdateTexts set the button texts again.
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyRight = 275;
const int kKeyLeft = 276;
const int kKeyInsert = 277;
const int kKeyF2 = 283;
const int kCodeLanguage = 120;

// The header shrinks as attribute columns are added, less on wide grids.
int32_t HeaderHeight(uint32_t attributes, int32_t gridWidth)
{
    struct SStep
    {
        uint32_t upTo;
        int32_t narrow, wide;
    };
    static const SStep steps[] = {{5, 35, 35},  {10, 30, 35}, {15, 28, 35},
                                  {20, 26, 35}, {25, 23, 30}, {30, 20, 25}};
    // The first step whose upTo holds the count decides. For example, 12 attributes on a 700-pixel
    // grid fall in the 15 step and give 28, while on a 900-pixel grid they give 35. More than 30
    // attributes give 20 or 22.
    for (const SStep& step : steps)
    {
        if (attributes <= step.upTo)
        {
            return gridWidth <= 800 ? step.narrow : step.wide;
        }
    }
    return gridWidth <= 800 ? 20 : 22;
}
} // namespace

CViewCue::CViewCue(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_streams(CObservedSet<CPrxCueStream>::kMaxObserved),
      m_changes(CObservedSet<CPrxCueChange>::kMaxObserved)
{
    SetName("CViewCue");
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    m_fixtureSelection = root ? root->GetSelectionFixture() : nullptr;
    m_cueSelection = root ? root->GetSelectionCue() : nullptr;
    m_goboManager = root ? root->GetGoboManager() : nullptr;
    // This cue is taken for the first paint only. Neither it nor its list is observed until the
    // view is shown, and OnVisibilityChanged reads the selection again at that point.
    m_cue = m_cueSelection ? m_cueSelection->GetItem(0) : nullptr;
    m_options = root ? root->GetOptions() : nullptr;

    m_grid = new CGridAttribute(this, m_goboManager, true);
    m_grid->SetColumnTitleCallback(this, &CViewCue::GetColumnTitle);
    m_grid->SetCellCallback(this, &CViewCue::GetCell);
    m_grid->SetCellPressCallback(this, &CViewCue::OnCellPress);
    m_grid->SetCellDoubleClickCallback(this, &CViewCue::OnCellDoubleClick);
    m_grid->SetColumnCallback(this, &CViewCue::GetColumnAttribute);
    m_grid->SetValueCallback(this, &CViewCue::GetCellValue);
    m_grid->SetSelectionCallback(this, &CViewCue::OnGridSelection);
    AddChild(m_grid);

    // These four text buttons get their texts later, from UpdateTexts. The two arrow buttons
    // created next show only a glyph.
    for (CViewButton** button : {&m_insert, &m_delete, &m_change, &m_close})
    {
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CViewCue::OnButtonClick);
        AddChild(*button);
    }
    const char* glyphs[] = {"left", "right"};
    CViewButton** arrows[] = {&m_left, &m_right};
    for (int i = 0; i < 2; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetTintIcon(true);
        button->SetClickCallback(this, &CViewCue::OnButtonClick);
        button->SetIcon(GetGlyphManager().GetGlyph("display", glyphs[i], 32));
        button->SetIconVisible(true);
        button->SetTextVisible(false);
        AddChild(button);
        *arrows[i] = button;
    }
}

CViewCue::~CViewCue()
{
    // Both observed sets are emptied with the view as observer before the view goes.
    m_changes.Clear(this);
    m_streams.Clear(this);
}

void CViewCue::UpdateTexts(int code)
{
    // Any other options notification leaves the button texts as they are.
    if (code != NOTIFY_UNKNOWN && code != kCodeLanguage)
    {
        return;
    }
    const char* texts[] = {"Insert", "Delete", "Change", "Close"};
    CViewButton* buttons[] = {m_insert, m_delete, m_change, m_close};
    for (int i = 0; i < 4; ++i)
    {
        buttons[i]->SetText(texts[i], true, false);
    }
}

void CViewCue::Layout()
{
    // m_right is the last button the constructor creates, so a layout that comes before it has
    // nothing to place.
    if (!m_right)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The fifth slot stays empty: Close sits apart at the bottom.
    ArrangeEvenly({m_left, m_insert, m_delete, m_change, nullptr, m_close},
                  SkinPictures::Box(width - 100, 0, 100, height), 4, false);
    // The arrows are narrowed to 48 pixels after arranging. The left arrow keeps its slot's place,
    // and the right arrow moves to the right edge at the same height.
    const CRect arrows = m_left->GetRect();
    m_left->SetRect(SkinPictures::Box(arrows.GetX(), arrows.GetY(), 48, arrows.GetHeight()));
    m_right->SetRect(SkinPictures::Box(width - 48, arrows.GetY(), 48, arrows.GetHeight()));
    // The grid ends 4 pixels left of the button column, and its width never goes below zero.
    m_grid->SetRect(SkinPictures::Box(0, 0, std::max(0, m_delete->GetX() - 4), height));
    UpdateHeaderHeight();
}

void CViewCue::UpdateHeaderHeight()
{
    const uint32_t columns = m_grid->GetColumnCount();
    // Column 0 holds the target labels, so only the attribute columns are counted.
    m_grid->SetHeaderHeight(HeaderHeight(columns > 0 ? columns - 1 : 0, m_grid->GetWidth()));
}

void CViewCue::Refresh()
{
    const CRect cells = m_grid->GetSelection();
    uint32_t rows = 0;
    uint32_t columns = 0;
    bool insert = false, remove = false, change = false;
    if (m_cue)
    {
        // Delete needs an attribute on the cue, Insert needs room below kMaxAttributes on the
        // list, and Change needs one attribute column (x at least 1, width 1) over at least one
        // row. A selection at x 2, width 1, height 3 enables Change; one at x 0 does not.
        remove = m_cue->GetCountAttribute() > 0;
        if (CPrxCueList* list = m_cue->GetCueList())
        {
            rows = list->GetCountTarget();
            // There is one column more than the list has attributes, for the label column.
            columns = list->GetCountAttribute() + 1;
            insert = list->GetCountAttribute() < kMaxAttributes;
            change = cells.GetX() >= 1 && cells.GetWidth() == 1 && cells.GetHeight() >= 1;
        }
    }
    m_grid->SetRowCount(rows);
    m_grid->SetColumnCount(columns);
    m_insert->SetEnabled(insert);
    m_delete->SetEnabled(remove);
    m_change->SetEnabled(change);
    UpdateHeaderHeight();
}

void CViewCue::SetCue(CPrxCue* cue)
{
    if (cue == m_cue)
    {
        return;
    }
    // The old cue is unwatched before m_cue changes, because WatchCue(false) unobserves whatever
    // m_cue and m_list hold at that moment.
    WatchCue(false);
    m_cue = cue;
    WatchCue(true);
    RefillObserved();
    Refresh();
    m_grid->Invalidate();
}

void CViewCue::WatchCue(bool watch)
{
    if (!watch)
    {
        for (CSubject* subject : std::initializer_list<CSubject*>{m_cue, m_list})
        {
            if (subject)
            {
                Unobserve(subject);
            }
        }
        m_list = nullptr;
        return;
    }
    // m_list is set even while the view is hidden, but only an observing editor registers with the
    // cue and the list.
    m_list = m_cue ? m_cue->GetCueList() : nullptr;
    if (!m_observing)
    {
        return;
    }
    for (CSubject* subject : std::initializer_list<CSubject*>{m_cue, m_list})
    {
        if (subject)
        {
            Observe(subject);
        }
    }
}

void CViewCue::DropCue()
{
    // Used when the cue or its list is released. Every reference to the cue's content is dropped,
    // and the grid empties because Refresh then finds no cue.
    WatchCue(false);
    m_cue = nullptr;
    m_changes.Clear(this);
    m_streams.Clear(this);
    Refresh();
    m_grid->Invalidate();
}

UnitType CViewCue::ColumnKind(uint32_t column) const
{
    CPrxCueList* list = m_cue ? m_cue->GetCueList() : nullptr;
    // Column c shows the list's attribute c - 1. Column 0, and any column past the attribute
    // count, gives utParked, which callers treat as no attribute.
    if (!list || column < 1 || column - 1 >= list->GetCountAttribute())
    {
        return utParked;
    }
    return static_cast<UnitType>(list->GetAttribute(column - 1));
}

void CViewCue::SetValueOnSelectedRows(UnitType kind, const CValue& value)
{
    if (!m_cue)
    {
        return;
    }
    // One batch for all rows: the left menu's Undo takes the whole Change
    // back in one step.
    const CRect cells = m_grid->GetSelection();
    std::vector<uint32_t> rows;
    // Rows run from the selection's top row, clamped at 0, over its height: y 2 with height 3
    // gives rows 2, 3 and 4.
    for (int32_t row = std::max(0, cells.GetY()); row < cells.GetY() + cells.GetHeight(); ++row)
    {
        rows.push_back(static_cast<uint32_t>(row));
    }
    m_cue->SetChanges(rows, kind, value);
}

CValue CViewCue::CurrentValue(uint32_t row, UnitType kind) const
{
    CPrxCueStream* stream = m_cue ? m_cue->GetStream(row) : nullptr;
    if (!stream)
    {
        return CValue();
    }
    // A change in the cue takes precedence. Without one, the patched fixture's own value for that
    // attribute is used, found by the target's label; with neither, the result is an empty value.
    if (CPrxCueChange* change = stream->FindChange(kind))
    {
        return change->GetArgument();
    }
    CPrxCueList* list = m_cue->GetCueList();
    CPrxCueTarget* target = list ? list->GetTarget(row) : nullptr;
    CPrxFixtureSub* sub = target && m_fixtures ? m_fixtures->FindSubByName(target->GetLabel()) : nullptr;
    return sub ? sub->GetAttribute(kind) : CValue();
}

void CViewCue::EditCell(uint32_t column, int32_t row)
{
    // Cleared first, so that a refused edit leaves no attribute for OnModalClosed to write.
    m_editedAttribute = utParked;
    if (!m_cue || !m_cue->GetCueList() || column < 1 || row < 0)
    {
        return;
    }
    const UnitType kind = ColumnKind(column);
    // Column 0, an unknown column, or a row without a stream opens no editor.
    if (kind == utParked || !m_cue->GetStream(static_cast<uint32_t>(row)))
    {
        return;
    }
    m_editedAttribute = kind;
    OpenValueEditor(kind, CurrentValue(static_cast<uint32_t>(row), kind));
}

void CViewCue::OpenValueEditor(UnitType kind, const CValue& value)
{
    const std::string caption = "set " + GetUnitTypeName(kind);
    // Each dialog is kept in its own member, so OnModalClosed can tell which one answered and
    // which type of value to read from it.
    switch (kind)
    {
    case utPosition:
        m_positionDialog = new CDialogCoordinate(this);
        m_positionDialog->SetCaption(caption);
        m_positionDialog->SetCoordinate(value.GetCoordinate());
        ShowModal(m_positionDialog);
        return;
    case utShape:
    case utIntensityFx:
    case utIrisFx:
    case utColourMixFx:
        m_effectDialog = new CDialogFx(this, m_root, kind, {});
        m_effectDialog->SetFx(value.GetShape());
        ShowModal(m_effectDialog);
        return;
    case utShutter:
    case utLampOn:
    case utLampOff:
    case utReset:
    case utLad:
    case utStandAlone:
    case utDisplay:
        // Switches flip at once: every selected row takes the opposite of
        // the value shown.
        SetValueOnSelectedRows(kind, CValue(!value.GetBool()));
        return;
    case utColourRgb:
    case utColourCmy:
    case utColour1:
    case utColour2:
    case utColour3:
        m_colourPicker = new CDialogProgrammerColour(this, m_root);
        // The picker starts from the value's first colour.
        m_colourPicker->SetColour(value.GetColourAt(0));
        ShowModal(m_colourPicker, true);
        return;
    case utGobo1:
    case utGobo2:
    case utGobo3:
        OpenGoboPicker(value);
        return;
    // Prism, macro and frame cells open no editor.
    case utPrism:
    case utMacro:
    case utFrame:
        return;
    default:
        break;
    }
    // utParked and the kinds after it get no editor; every other kind left is a number, edited in
    // the float dialog.
    if (kind >= utParked)
    {
        return;
    }
    m_valueDialog = new CDialogFloat(this);
    // Like the position dialog's: "set" and the attribute's name, as is.
    m_valueDialog->SetTitle(caption, false);
    // The range first: a value outside 0..1 is then shown as it is.
    m_valueDialog->SetMinimum(value.GetMinimum());
    m_valueDialog->SetMaximum(value.GetMaximum());
    m_valueDialog->SetValue(value.GetFloat());
    ShowModal(m_valueDialog);
}

void CViewCue::OpenGoboPicker(const CValue& value)
{
    m_goboPicker = new CDialogGobo(this, m_root);
    // The picker opens on the gobo named by the value's text.
    m_goboPicker->SelectGobo(value.GetText());
    ShowModal(m_goboPicker, true);
}

void CViewCue::StepCue(int direction)
{
    CPrxCueList* list = m_cue ? m_cue->GetCueList() : nullptr;
    const int index = list ? list->IndexOfCue(m_cue) : -1;
    const int count = list ? static_cast<int>(list->GetCountCue()) : 0;
    if (index < 0 || count == 0 || !m_cueSelection)
    {
        return;
    }
    // The index wraps both ways. With 5 cues, stepping left from index 0 gives (0 - 1 + 5) % 5 =
    // 4, and stepping right from 4 gives 0. This only selects the cue; m_cue is not set here.
    const int next = (index + direction + count) % count;
    if (CPrxCue* cue = list->GetCue(static_cast<uint32_t>(next)))
    {
        m_cueSelection->Select(cue);
    }
}

void CViewCue::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CViewCue*>(context)->OnButton(button);
}

void CViewCue::OnGridSelection(void* context, CGrid*)
{
    // A new grid selection updates the button states, because whether Change is enabled depends on
    // the selection.
    static_cast<CViewCue*>(context)->Refresh();
}

void CViewCue::OnCellPress(void*, CGrid*, uint32_t, int32_t, int) {}

void CViewCue::OnButton(CAreaButton* button)
{
    // Without a cue only Close answers, since the other buttons all act on the cue.
    if (!m_cue)
    {
        if (button == m_close)
        {
            SetResult(1);
        }
        return;
    }
    if (button == m_insert)
    {
        m_addPicker = new CDialogSelectAttribute(this);
        ShowModal(m_addPicker);
    }
    else if (button == m_delete)
    {
        m_removePicker = new CDialogSelectAttribute(this);
        // The remove picker is offered the attributes the cue holds.
        m_removePicker->SetAttributes(m_cue->GetAttributes());
        ShowModal(m_removePicker);
    }
    else if (button == m_change)
    {
        const CRect cells = m_grid->GetSelection();
        m_editedAttribute = utParked;
        if (cells.GetWidth() == 1 && cells.GetHeight() >= 1)
        {
            // The selection's left column is clamped at 0 and its top row is passed as it is;
            // EditCell then refuses column 0 and a negative row.
            EditCell(static_cast<uint32_t>(std::max(0, cells.GetX())), cells.GetY());
        }
    }
    else if (button == m_left || button == m_right)
    {
        StepCue(button == m_left ? -1 : 1);
    }
    else if (button == m_close)
    {
        SetResult(1);
    }
}

void CViewCue::OnCellDoubleClick(void* context, CGrid*, uint32_t column, int32_t row)
{
    static_cast<CViewCue*>(context)->EditCell(column, row);
}

void CViewCue::OnModalClosed(CArea* dialog, int result)
{
    // A dialog's answer is written only for Ok (result 1) and only while a cue is still shown.
    // Each branch clears its pointer either way.
    const bool ok = result == 1 && m_cue;
    if (dialog == m_valueDialog)
    {
        if (ok)
        {
            // m_editedAttribute was set by EditCell when the dialog opened.
            SetValueOnSelectedRows(m_editedAttribute, CValue(m_valueDialog->GetValue()));
        }
        m_valueDialog = nullptr;
    }
    else if (dialog == m_positionDialog)
    {
        if (ok)
        {
            SetValueOnSelectedRows(m_editedAttribute, CValue(m_positionDialog->GetCoordinate()));
        }
        m_positionDialog = nullptr;
    }
    else if (dialog == m_effectDialog)
    {
        if (ok)
        {
            SetValueOnSelectedRows(m_editedAttribute, CValue(m_effectDialog->GetFx()));
        }
        m_effectDialog = nullptr;
    }
    else if (dialog == m_colourPicker)
    {
        if (ok)
        {
            CValue colour;
            colour.SetColour(m_colourPicker->GetColour());
            SetValueOnSelectedRows(m_editedAttribute, colour);
        }
        m_colourPicker = nullptr;
    }
    else if (dialog == m_goboPicker)
    {
        const std::string gobo = ok ? m_goboPicker->GetGoboName() : std::string();
        // Ok with no gobo chosen names none: the cells keep their gobo.
        if (!gobo.empty())
        {
            SetValueOnSelectedRows(m_editedAttribute, CValue(gobo));
        }
        m_goboPicker = nullptr;
    }
    else if (dialog == m_addPicker)
    {
        if (ok)
        {
            m_cue->AddAttribute(m_addPicker->GetAttribute());
        }
        m_addPicker = nullptr;
    }
    else if (dialog == m_removePicker)
    {
        if (ok)
        {
            m_cue->RemoveAttribute(m_removePicker->GetAttribute());
        }
        m_removePicker = nullptr;
    }
}

void CViewCue::GetColumnTitle(void* context, CGrid*, uint32_t column, std::string& title)
{
    CViewCue* self = static_cast<CViewCue*>(context);
    if (!self->m_cue)
    {
        return;
    }
    if (column == 0)
    {
        CPrxCueList* list = self->m_cue->GetCueList();
        const int index = list ? list->IndexOfCue(self->m_cue) : -1;
        // Column 0 is titled with the cue's 1-based place in its list: index 2 gives CUE 3, and a
        // cue that is not found gives CUE 0.
        title = "CUE " + std::to_string(index + 1);
        return;
    }
    const UnitType kind = self->ColumnKind(column);
    if (kind != utParked)
    {
        title = GetUnitTypeName(kind);
    }
}

void CViewCue::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text, CRgba& colour,
                       bool& highlight, std::vector<CKelmarImage>& icons)
{
    CViewCue* self = static_cast<CViewCue*>(context);
    // A highlighted cell is drawn in the background colour.
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
    CPrxCueList* list = self->m_cue ? self->m_cue->GetCueList() : nullptr;
    // Only column 0 gets text and icons here; the attribute columns are left to the value
    // callback.
    CPrxCueTarget* target = list && column == 0 ? list->GetTarget(row) : nullptr;
    if (!target)
    {
        return;
    }
    text = target->GetLabel();
    CPrxFixtureSub* sub = self->m_fixtures ? self->m_fixtures->FindSubByName(text) : nullptr;
    if (sub)
    {
        icons.push_back(GetGlyphManager().GetGlyph(
            "class", GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
            32));
    }
    else
    {
        colour = CRgba(255, 0, 0, 255);
    }
}

void CViewCue::GetColumnAttribute(void* context, CGridAttribute*, uint32_t column, UnitType& kind)
{
    CViewCue* self = static_cast<CViewCue*>(context);
    const UnitType found = self->ColumnKind(column);
    // Column 0 and unknown columns leave the grid's kind as it was.
    if (found != utParked)
    {
        kind = found;
    }
}

void CViewCue::GetCellValue(void* context, CGridAttribute*, uint32_t column, uint32_t row, UnitType& kind,
                            CValue& value, bool&, CPrxPersRef& personality, int32_t&)
{
    CViewCue* self = static_cast<CViewCue*>(context);
    // Defaults to no attribute, so column 0 and rows without a list draw no value.
    kind = utParked;
    CPrxCueList* list = self->m_cue ? self->m_cue->GetCueList() : nullptr;
    if (!list)
    {
        return;
    }
    if (CPrxCueTarget* target = list->GetTarget(row))
    {
        if (CPrxFixtureSub* sub =
                self->m_fixtures ? self->m_fixtures->FindSubByName(target->GetLabel()) : nullptr)
        {
            // The personality is filled for every column, column 0 included, whenever the target
            // names a patched fixture.
            personality = sub->GetPersRef();
        }
    }
    if (column < 1)
    {
        return;
    }
    kind = self->ColumnKind(column);
    CPrxCueStream* stream = self->m_cue->GetStream(row);
    CPrxCueChange* change = stream && kind != utParked ? stream->FindChange(kind) : nullptr;
    // Without a change, value is left as the grid passed it.
    if (change)
    {
        value = change->GetArgument();
    }
}

void CViewCue::CopyCells()
{
    // The clipboard is cleared even when the selection holds no changes, so such a copy leaves it
    // empty.
    g_clipboard->Clear();
    const CRect cells = m_grid->GetSelection();
    for (int32_t row = std::max(0, cells.GetY()); row < cells.GetY() + cells.GetHeight(); ++row)
    {
        CPrxCueStream* stream = m_cue->GetStream(static_cast<uint32_t>(row));
        if (!stream)
        {
            continue;
        }
        // Columns start at 1 to skip the labels. Only cells holding a change are copied, row by
        // row and left to right.
        for (int32_t column = std::max(1, cells.GetX()); column < cells.GetX() + cells.GetWidth(); ++column)
        {
            const UnitType kind = ColumnKind(static_cast<uint32_t>(column));
            CPrxCueChange* change = kind != utParked ? stream->FindChange(kind) : nullptr;
            if (change)
            {
                CClipboardItem item;
                item.SetCueChange(*change);
                g_clipboard->Append(item);
            }
        }
    }
}

bool CViewCue::FindClipboardChange(uint32_t kind, CValue& value) const
{
    // The first cue change of that attribute on the clipboard wins.
    for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
    {
        const CClipboardItem item = g_clipboard->GetItem(i);
        if (item.GetKind() == ckCueChange && item.GetCueChange().GetAttribute() == kind)
        {
            value = item.GetCueChange().GetArgument();
            return true;
        }
    }
    return false;
}

void CViewCue::PasteCells()
{
    const CRect cells = m_grid->GetSelection();
    for (int32_t row = std::max(0, cells.GetY()); row < cells.GetY() + cells.GetHeight(); ++row)
    {
        CPrxCueStream* stream = m_cue->GetStream(static_cast<uint32_t>(row));
        if (!stream)
        {
            continue;
        }
        for (int32_t column = std::max(1, cells.GetX()); column < cells.GetX() + cells.GetWidth(); ++column)
        {
            const UnitType kind = ColumnKind(static_cast<uint32_t>(column));
            CValue value;
            // Only cells that already hold a change are overwritten; none is created. Every cell
            // of one attribute takes the same first clipboard value, so copying an attribute from
            // rows 1 and 2 and pasting over rows 5 and 6 gives both rows the value from row 1.
            // Each cell is set through its own stream, not as one batch.
            if (kind != utParked && stream->FindChange(kind) && FindClipboardChange(kind, value))
            {
                stream->SetChange(kind, value);
            }
        }
    }
}

void CViewCue::OnCommand(int code, bool& consumed)
{
    // CopyCells and PasteCells rely on this check for both the clipboard and the cue.
    if (!g_clipboard || !m_cue)
    {
        return;
    }
    switch (code)
    {
    case ueCut:
    case ueCopy:
        // Cut copies only: a cue's values are removed by Delete.
        CopyCells();
        consumed = true;
        break;
    case uePaste:
        PasteCells();
        consumed = true;
        break;
    default:
        break;
    }
}

CAreaButton* CViewCue::ButtonForKey(int key) const
{
    switch (key)
    {
    case kKeyEscape:
        return m_close;
    case kKeyDelete:
        return m_delete;
    case kKeyRight:
        return m_right;
    case kKeyLeft:
        return m_left;
    case kKeyInsert:
        return m_insert;
    case kKeyF2:
        return m_change;
    default:
        return nullptr;
    }
}

void CViewCue::OnKeyDown(int key, bool& consumed)
{
    if (CAreaButton* button = ButtonForKey(key))
    {
        // The button is pressed here and released in OnKeyUp, so a key acts on the button as a
        // pointer would.
        button->Press();
        consumed = true;
    }
}

void CViewCue::OnKeyUp(int key, bool& consumed)
{
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
        consumed = true;
    }
}

void CViewCue::RefillObserved()
{
    // While hidden, or without a cue, nothing of a cue's content is observed.
    if (!m_observing || !m_cue)
    {
        m_changes.Clear(this);
        m_streams.Clear(this);
        return;
    }
    ObserveCueStreams(this, &m_streams, m_cue);
    ObserveCueChanges(this, &m_changes, m_cue);
}

void CViewCue::ObserveContent()
{
    RefillObserved();
    Refresh();
    m_grid->Invalidate();
}

void CViewCue::StopObserving()
{
    // Unwatches the cue and its list and clears m_list. m_cue stays as it is, but it is read again
    // on the next show.
    WatchCue(false);
    for (CSubject* subject : std::initializer_list<CSubject*>{m_options, m_cueSelection, m_fixtureSelection})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_changes.Clear(this);
    m_streams.Clear(this);
    // Cleared last. OnVisibilityChanged uses this flag to start observing only once per show.
    m_observing = false;
}

void CViewCue::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Checks run in order: list, cue, streams, changes, then the selections and options. Each
    // match returns, so a subject found early is not looked for further on.
    if (m_list && subject == m_list)
    {
        if (code == NOTIFY_RELEASE)
        {
            // The list goes with all its cues.
            DropCue();
        }
        else if (code == NOTIFY_POSITION || code == NOTIFY_LIST || code == NOTIFY_TARGET ||
                 code == NOTIFY_UNKNOWN)
        {
            // Its attributes or targets changed: the columns or rows.
            Refresh();
            m_grid->Invalidate();
        }
        return;
    }
    if (m_cue && subject == m_cue)
    {
        if (code == NOTIFY_RELEASE)
        {
            // The cue went while shown (an undo): nothing of it may be
            // touched again.
            DropCue();
        }
        else if (code == NOTIFY_UNKNOWN)
        {
            ObserveContent();
        }
        else if (code == NOTIFY_POSITION)
        {
            Refresh();
            m_grid->Invalidate();
        }
        return;
    }
    for (size_t i = 0; i < m_streams.GetCount(); ++i)
    {
        CPrxCueStream* stream = m_streams.Get(i);
        if (static_cast<CSubject*>(stream) != subject)
        {
            continue;
        }
        if (code == NOTIFY_UNKNOWN)
        {
            // An unknown change on a stream re-observes every change of the cue, then repaints
            // that stream's row.
            ObserveCueChanges(this, &m_changes, m_cue);
            Refresh();
            const int index = m_cue ? m_cue->IndexOfStream(stream) : -1;
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        else if (code == NOTIFY_LIST || code == NOTIFY_POSITION)
        {
            // A change added or removed (a value set on an empty cell, or
            // its undo) comes as the stream's list code, its attribute set
            // after. A new change is observed at once, before its attribute
            // and value arrive, so they repaint the row too; only this
            // stream's changes are taken, as a Change over many rows brings
            // one such code per row.
            if (code == NOTIFY_LIST && m_observing)
            {
                for (uint32_t c = 0; c < stream->GetCountChange(); ++c)
                {
                    m_changes.Add(stream->GetChange(c), this);
                }
            }
            const int index = m_cue ? m_cue->IndexOfStream(stream) : -1;
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        else if (code == NOTIFY_RELEASE)
        {
            m_streams.Remove(stream, this);
        }
        return;
    }
    for (size_t i = 0; i < m_changes.GetCount(); ++i)
    {
        CPrxCueChange* change = m_changes.Get(i);
        if (static_cast<CSubject*>(change) != subject)
        {
            continue;
        }
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_ARGUMENT || code == NOTIFY_POSITION)
        {
            // A change's notification repaints the row of the stream it belongs to.
            const int index = m_cue ? m_cue->IndexOfStream(change->GetStream()) : -1;
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        else if (code == NOTIFY_RELEASE)
        {
            m_changes.Remove(change, this);
        }
        return;
    }
    if (m_cueSelection && subject == m_cueSelection)
    {
        if (code == NOTIFY_UNKNOWN)
        {
            // The editor shows the first selected cue, or none when nothing is selected.
            SetCue(m_cueSelection->GetItem(0));
        }
        return;
    }
    if (m_fixtureSelection && subject == m_fixtureSelection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            m_grid->Invalidate();
        }
        return;
    }
    if (m_options && subject == m_options)
    {
        UpdateTexts(code);
    }
}

void CViewCue::ForgetDialogs()
{
    // A dialog left open would wait, hidden, for the operator's return,
    // and come back over the view as it was left: it goes without an
    // answer.
    m_addPicker = nullptr;
    // With these pointers cleared, a dialog that closes later matches none of them in
    // OnModalClosed and writes nothing.
    m_removePicker = nullptr;
    m_valueDialog = nullptr;
    m_positionDialog = nullptr;
    m_effectDialog = nullptr;
    m_colourPicker = nullptr;
    m_goboPicker = nullptr;
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
}

void CViewCue::OnVisibilityChanged()
{
    if (!IsVisible())
    {
        // Dialogs are dropped before observing stops, while the view still holds them.
        ForgetDialogs();
        StopObserving();
        return;
    }
    if (m_observing)
    {
        // Already observing, so a second show registers nothing twice.
        return;
    }
    // Set before WatchCue and ObserveContent, which register with the cue and fill the observed
    // sets only while m_observing is true.
    m_observing = true;
    // The cue is taken again: it may have gone while the editor was hidden,
    // and the editor follows the cue selection anyway.
    m_cue = m_cueSelection ? m_cueSelection->GetItem(0) : nullptr;
    WatchCue(true);
    for (CSubject* subject : std::initializer_list<CSubject*>{m_cueSelection, m_fixtureSelection, m_options})
    {
        if (subject)
        {
            Observe(subject);
        }
    }
    ObserveContent();
    // Texts are set on every show, because language changes are not followed while the view is
    // hidden.
    UpdateTexts(NOTIFY_UNKNOWN);
    Refresh();
}
