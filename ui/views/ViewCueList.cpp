/*
 * Shows one cue list as two switchable pages, a cue grid and a target grid, with side buttons,
 * loop and chase boxes and a release time. The list shown is the first of the list selection,
 * taken each time the view becomes visible; the list, the three selections and the options are
 * observed while visible, and the observed sets follow every cue and target of the list so that
 * single rows can repaint. Grids draw through static callbacks that receive the view as context,
 * and picks in the grids write the shared cue and target selections, whose notifications return
 * through Update to repaint rows and re-enable buttons in Refresh. Dialogs are opened modal and
 * remembered in members; OnModalClosed matches the closed dialog against them, applies the answer
 * only on result 1, and clears the member.
 */
#include "ui/views/ViewCueList.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionCueTarget.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/views/ClipboardEntries.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/dialogs/DialogSelectFixture.h"
#include "ui/views/ViewCue.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/AreaGroup.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cstdio>

namespace
{
const int kKeyTab = 9;
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyDelete = 127;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyInsert = 277;
const int kKeyF2 = 283;
const int kCodeLanguage = 120;
const int kCodeChase = 109;
const int kCodeCurrentCue = 92;
const int kCodeTempoDivider = 116;
const int kCodeReleaseTime = 196;

// Column indices of the cue grid; kCueColumns is their count and sizes the title and width tables.
enum CueColumn : uint32_t
{
    kColumnCue = 0,
    kColumnPosition = 1,
    kColumnLabel = 2,
    kColumnCondition = 3,
    kColumnDelay = 4,
    kColumnFadeIn = 5,
    kColumnFadeOut = 6,
    kCueColumns = 7
};

// A share of a time; an immediate step (zero time) shows no bar.
float Progress(double done, double total)
{
    // A zero or negative total returns -1, which the grid takes as no bar at all.
    if (total <= 0.0)
    {
        return -1.0f;
    }
    // Clamped to 0..1: done 1 of total 4 gives 0.25, done 3 of total 2 gives 1, a negative done
    // (still inside the delay) gives 0.
    return static_cast<float>(std::min(1.0, std::max(0.0, done / total)));
}

bool Contains(const CRect& cells, uint32_t column, int32_t row)
{
    // Half-open test on the selected cell rectangle: with x 4 and width 3 the columns 4, 5 and 6
    // are inside and 7 is not.
    return static_cast<int32_t>(column) >= cells.GetX() &&
           static_cast<int32_t>(column) < cells.GetX() + cells.GetWidth() && row >= cells.GetY() &&
           row < cells.GetY() + cells.GetHeight();
}
} // namespace

CViewCueList::CViewCueList(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 400, 300), m_root(root), m_observedTargets(CObservedSet<CPrxCueTarget>::kMaxObserved),
      m_observedCues(CObservedSet<CPrxCue>::kMaxObserved)
{
    SetName("CViewCueList");
    // A null root leaves every manager, selection and the options null; the later methods check
    // most of these before use.
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    m_fixtureSelection = root ? root->GetSelectionFixture() : nullptr;
    m_listSelection = root ? root->GetSelectionCueList() : nullptr;
    m_targetSelection = root ? root->GetSelectionCueTarget() : nullptr;
    m_cueSelection = root ? root->GetSelectionCue() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;

    m_caption = new CCaptionBar(this, false);
    AddChild(m_caption);

    // Two fixed columns, number and target label; the cue grid's column widths depend on its width
    // and are set in Layout.
    m_targetGrid = new CGridSmart<CPrxCueTarget>(this, true);
    m_targetGrid->SetColumnTitleCallback(this, &CViewCueList::GetColumnTitle);
    m_targetGrid->SetCellCallbackEx(this, &CViewCueList::GetCell);
    m_targetGrid->SetCountCallback(this, &CViewCueList::GetTargetCount);
    m_targetGrid->SetItemCallback(this, &CViewCueList::GetTargetItem);
    m_targetGrid->SetCellDoubleClickCallback(this, &CViewCueList::OnCellDoubleClick);
    m_targetGrid->SetPickCallback(this, &CViewCueList::OnTargetPick);
    m_targetGrid->SetColumnCount(2);
    m_targetGrid->SetEqualColumns(false);
    m_targetGrid->SetColumnWidth(0, 60);
    m_targetGrid->SetColumnWidth(1, 300);
    AddChild(m_targetGrid);

    m_cueGrid = new CGridSmart<CPrxCue>(this, true);
    m_cueGrid->SetColumnTitleCallback(this, &CViewCueList::GetColumnTitle);
    m_cueGrid->SetCellCallbackEx(this, &CViewCueList::GetCell);
    m_cueGrid->SetCountCallback(this, &CViewCueList::GetCueCount);
    m_cueGrid->SetItemCallback(this, &CViewCueList::GetCueItem);
    m_cueGrid->SetCellDoubleClickCallback(this, &CViewCueList::OnCellDoubleClick);
    m_cueGrid->SetPickCallback(this, &CViewCueList::OnCuePick);
    m_cueGrid->SetSelectionCallback(this, &CViewCueList::OnGridSelection);
    m_cueGrid->SetColumnCount(kCueColumns);
    m_cueGrid->SetEqualColumns(false);
    AddChild(m_cueGrid);

    // Five text buttons share one click callback, which tells them apart by pointer in OnButton.
    for (CViewButton** button : {&m_add, &m_remove, &m_edit, &m_change, &m_close})
    {
        *button = new CViewButton(this, 0);
        (*button)->SetClickCallback(this, &CViewCueList::OnButtonClick);
        AddChild(*button);
    }
    // Holding Remove clears the whole page's cues or targets, while a click removes only the
    // selection.
    m_remove->SetHoldCallback(this, &CViewCueList::OnRemoveHold);
    const char* glyphs[] = {"up", "down"};
    CViewButton** arrows[] = {&m_up, &m_down};
    for (int i = 0; i < 2; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetTintIcon(true);
        button->SetClickCallback(this, &CViewCueList::OnButtonClick);
        // The up and down arrows show only a tinted glyph; their slot is split between them in
        // Layout.
        button->SetIcon(GetGlyphManager().GetGlyph("display", glyphs[i], 32));
        button->SetIconVisible(true);
        button->SetTextVisible(false);
        AddChild(button);
        *arrows[i] = button;
    }
    m_releaseGroup = new CAreaGroup(this);
    // Both the group frame and its label open the same release dialog.
    m_releaseGroup->SetClickCallback(this, &CViewCueList::OnReleaseGroup);
    AddChild(m_releaseGroup);
    m_releaseLabel = new CLabel(m_releaseGroup, 1);
    m_releaseLabel->SetReleaseCallback(this, &CViewCueList::OnReleaseLabel);
    m_releaseLabel->SetAlignment(2);
    m_releaseLabel->SetFontSize(12);
    m_releaseGroup->AddChild(m_releaseLabel);
    for (CViewButton** button : {&m_cues, &m_targets})
    {
        *button = new CViewButton(this, 2);
        (*button)->SetClickCallback(this, &CViewCueList::OnButtonClick);
        AddChild(*button);
    }
    for (CCheckbox** box : {&m_loop, &m_chase})
    {
        *box = new CCheckbox(this);
        (*box)->SetCallback(this, &CViewCueList::OnBoxChanged);
        AddChild(*box);
    }
    // Starts on the cue page; m_list is still null here, so Refresh shows the placeholder caption
    // with every button disabled.
    SetMode(0);
    if (CPrxCue* cue = m_cueSelection ? m_cueSelection->GetItem(0) : nullptr)
    {
        const int index = m_list ? m_list->IndexOfCue(cue) : -1;
        if (index >= 0)
        {
            m_cueGrid->ScrollTo(static_cast<uint32_t>(index));
        }
    }
}

CViewCueList::~CViewCueList()
{
    // Clearing with this as observer makes the sets stop observing every cue and target before the
    // view goes.
    m_observedCues.Clear(this);
    m_observedTargets.Clear(this);
}

void CViewCueList::UpdateTexts(int code)
{
    // Only the language code or an unspecified change rewrites the captions; other option
    // notifications are ignored.
    if (code != NOTIFY_UNKNOWN && code != kCodeLanguage)
    {
        return;
    }
    const char* texts[] = {"Add", "Remove", "Edit", "Change", "Close", "Cues", "Targets"};
    CViewButton* buttons[] = {m_add, m_remove, m_edit, m_change, m_close, m_cues, m_targets};
    for (int i = 0; i < 7; ++i)
    {
        buttons[i]->SetText(texts[i], true, false);
    }
    m_releaseGroup->SetCaption("Release", true);
    m_loop->SetText("Loop", true);
    m_chase->SetText("Chase", true);
}

void CViewCueList::Layout()
{
    // m_chase is the last child the constructor creates, so a layout requested before that point
    // returns without touching null members.
    if (!m_chase)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption strip is 40 wide on screens under 800 and 50 otherwise, and runs the full
    // height.
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    const int32_t leftX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // A 90-wide column right of the caption holds the page buttons, the two boxes and the release
    // group.
    ArrangeEvenly({m_targets, m_cues, m_loop, m_chase, m_releaseGroup},
                  SkinPictures::Box(leftX, 0, 90, m_caption->GetHeight()), 4, false);
    // Six slots on the right edge; the up slot is later split so up and down share it.
    ArrangeEvenly({m_add, m_remove, m_change, m_edit, m_up, m_close},
                  SkinPictures::Box(width - 90, 0, 90, height), 4, false);
    const CRect upRect = m_up->GetRect();
    // Half of the 90 column minus the 4 gap is 43: at width 1000 up keeps x 910 with width 43 and
    // down sits at 957, leaving a gap of 4.
    const int32_t half = (90 - 4) / 2;
    m_down->SetRect(SkinPictures::Box(width - half, upRect.GetY(), half, upRect.GetHeight()));
    m_up->SetRect(SkinPictures::Box(upRect.GetX(), upRect.GetY(), half, upRect.GetHeight()));
    const int32_t gridX = m_cues->GetX() + m_cues->GetWidth() + 4;
    // The grid fills the space between the left column and the arrows, never less than zero wide.
    m_cueGrid->SetRect(
        SkinPictures::Box(gridX, 0, std::max(0, m_up->GetX() - 4 - gridX), m_caption->GetHeight()));
    const int32_t grid = m_cueGrid->GetWidth();
    // The label column takes what the fixed columns leave: the narrow set uses 340 fixed and grid
    // minus 380 for the label, the wide set 425 fixed and grid minus 450; a grid of 400 gives the
    // label 20.
    const int32_t narrow[kCueColumns] = {30, 60, grid - 380, 70, 60, 60, 60};
    const int32_t wide[kCueColumns] = {35, 70, grid - 450, 80, 80, 80, 80};
    for (uint32_t column = 0; column < kCueColumns; ++column)
    {
        // Grids of 450 or less use the narrow set; max keeps a too small label width at zero.
        m_cueGrid->SetColumnWidth(column, std::max(0, grid <= 450 ? narrow[column] : wide[column]));
    }
    // Both grids share one rectangle since only the one of the current page is visible.
    m_targetGrid->SetRect(m_cueGrid->GetRect());
    const CRect content = m_releaseGroup->GetContentRect();
    m_releaseLabel->SetRect(content);
}

void CViewCueList::SetMode(int mode)
{
    m_mode = mode;
    // Mode 0 is the cue page and 1 the target page; any other value keeps the grids' visibility
    // but still relays out and refreshes.
    if (mode == 0 || mode == 1)
    {
        m_cueGrid->SetVisible(mode == 0);
        m_targetGrid->SetVisible(mode == 1);
        for (CViewButton* button : {m_add, m_remove, m_edit, m_change, m_up, m_down})
        {
            button->SetVisible(true);
        }
    }
    Relayout();
    Refresh();
}

bool CViewCueList::CanChangeCues() const
{
    // The answer depends on where the grid's selected cell rectangle starts and how wide it is.
    const CRect cells = m_cueGrid->GetSelection();
    const int32_t w = cells.GetWidth();
    const bool chase = m_list->GetChase();
    switch (cells.GetX())
    {
    case kColumnLabel:
        // Renaming works on one cell of one cue only.
        return w == 1 && m_cueSelection->GetCount() == 1;
    case kColumnCondition:
    case kColumnFadeOut:
        // Condition and fade out take a single column, and timing and conditions are not editable
        // while the list chases.
        return w == 1 && !chase;
    case kColumnDelay:
        // From delay a width up to 3 reaches fade out; from fade in a width up to 2 does the same,
        // matching what ApplyTimes writes.
        return w <= 3 && !chase;
    case kColumnFadeIn:
        return w <= 2 && !chase;
    default:
        return false;
    }
}

void CViewCueList::Refresh()
{
    // Every flag starts off, so with no list or no cue selection all buttons are disabled and the
    // caption reads unknown.
    std::string caption = "unknown";
    std::string release;
    bool add = false, remove = false, edit = false, change = false, up = false, down = false;
    bool loop = false, chase = false;
    uint32_t cueRows = 0;
    uint32_t targetRows = 0;
    m_cues->SetOn(m_mode == 0);
    m_targets->SetOn(m_mode == 1);
    if (m_list && m_cueSelection)
    {
        release = m_list->GetReleaseTime().GetText(false, true, true);
        chase = m_list->GetChase();
        loop = m_list->GetLoop();
        caption = m_list->GetLabel();
        if (m_mode == 0)
        {
            const uint32_t count = m_list->GetCountCue();
            remove = count > 0;
            // kMaxCues caps Add, while Remove needs at least one cue.
            add = count < kMaxCues;
            cueRows = count;
            // The arrows and Edit need exactly one selected cue that belongs to this list; up is
            // off on the first row and down on the last.
            CPrxCue* only = m_cueSelection->GetCount() == 1 ? m_cueSelection->GetItem(0) : nullptr;
            const int index = only ? m_list->IndexOfCue(only) : -1;
            if (index >= 0)
            {
                up = index > 0;
                down = static_cast<uint32_t>(index) + 1 < count;
                edit = true;
            }
            change = CanChangeCues();
        }
        else if (m_mode == 1 && m_targetSelection)
        {
            const uint32_t count = m_list->GetCountTarget();
            remove = count > 0;
            add = count < kMaxTargets;
            targetRows = count;
            // No operation moves a target: the arrows stay off on this page.
            change = m_targetSelection->GetCount() > 0;
        }
    }
    m_caption->SetCaption(caption, false, true);
    m_cueGrid->SetRowCount(cueRows);
    m_targetGrid->SetRowCount(targetRows);
    m_add->SetEnabled(add);
    m_remove->SetEnabled(remove);
    m_edit->SetEnabled(edit);
    m_change->SetEnabled(change);
    m_up->SetEnabled(up);
    m_down->SetEnabled(down);
    // Loop is only settable when the list does not chase; its box still shows the stored value.
    m_loop->SetEnabled(!chase);
    m_loop->SetChecked(loop);
    m_chase->SetChecked(chase);
    m_releaseLabel->SetText(release, false, false);
}

int32_t CViewCueList::GetCueCount(void* context, CGridSmart<CPrxCue>*)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    // The smart grids ask for counts and items through these; without a list they see no rows.
    return self->m_list ? static_cast<int32_t>(self->m_list->GetCountCue()) : 0;
}

CPrxCue* CViewCueList::GetCueItem(void* context, CGridSmart<CPrxCue>*, int32_t row)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    // Negative rows map to no item rather than a wrapped index.
    return self->m_list && row >= 0 ? self->m_list->GetCue(static_cast<uint32_t>(row)) : nullptr;
}

int32_t CViewCueList::GetTargetCount(void* context, CGridSmart<CPrxCueTarget>*)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    return self->m_list ? static_cast<int32_t>(self->m_list->GetCountTarget()) : 0;
}

CPrxCueTarget* CViewCueList::GetTargetItem(void* context, CGridSmart<CPrxCueTarget>*, int32_t row)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    return self->m_list && row >= 0 ? self->m_list->GetTarget(static_cast<uint32_t>(row)) : nullptr;
}

void CViewCueList::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    // The two grids share this callback and are told apart by pointer; the target grid has only
    // number and label titles.
    if (grid == self->m_targetGrid)
    {
        if (column == 0)
        {
            title = "#";
        }
        else if (column == 1)
        {
            title = WidgetText("target", true, true);
        }
        return;
    }
    static const char* const titles[kCueColumns] = {"cue",   "position", "label",   "condition",
                                                    "delay", "fade in",  "fade out"};
    if (column < kCueColumns)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CViewCueList::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                           CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons, float& level)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    // Without a list or cue selection every cell stays at the grid's defaults.
    if (!self->m_list || !self->m_cueSelection)
    {
        return;
    }
    char number[16];
    if (grid == self->m_targetGrid)
    {
        CPrxCueTarget* target = self->m_list->GetTarget(row);
        if (!target)
        {
            return;
        }
        highlight = self->m_targetSelection && self->m_targetSelection->IsSelected(target);
        if (column == 0)
        {
            // Row numbers shown start at 1.
            std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
            text = number;
        }
        else if (column == 1)
        {
            text = target->GetLabel();
            // Targets name their fixture by label: a known fixture gets its class glyph, an
            // unknown label is painted red.
            CPrxFixtureSub* sub = self->m_fixtures ? self->m_fixtures->FindSubByName(text) : nullptr;
            if (sub)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "class",
                    GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
                    32));
            }
            else
            {
                colour = CRgba(255, 0, 0, 255);
            }
        }
        return;
    }
    CPrxCue* cue = self->m_list->GetCue(row);
    if (!cue)
    {
        return;
    }
    highlight = self->m_cueSelection->IsSelected(cue);
    // Selected cue rows derive their colour from the background via Scaled at 0.5, others use the
    // window's foreground colour.
    if (highlight)
    {
        colour.Scaled(self->GetBackgroundColour(), 0.5f);
    }
    else
    {
        colour = self->GetForegroundColour();
    }
    const bool chase = self->m_list->GetChase();
    const double position = cue->GetPosition().GetSeconds();
    const double delay = cue->GetDelay().GetSeconds();
    const double fadeIn = cue->GetFadeIn().GetSeconds();
    const double fadeOut = cue->GetFadeOut().GetSeconds();
    switch (column)
    {
    case kColumnCue:
        std::snprintf(number, sizeof(number), "%i", static_cast<int>(row) + 1);
        text = number;
        // The current cue gets a trailing >, and its row is remembered so MoveCueMarker can later
        // repaint the row that lost the mark.
        if (row == self->m_list->GetCurrentCue())
        {
            text += ">";
            self->m_markedCue = static_cast<int>(row);
        }
        break;
    case kColumnPosition:
    {
        text = cue->GetPosition().GetText(false, true, true);
        // The position bar covers delay plus the longer fade: delay 2, fade in 3, fade out 5 and
        // position 4.5 give 4.5 of 7, about 0.64.
        level = Progress(position, delay + std::max(fadeIn, fadeOut));
        static const CRgba states[] = {CRgba(87, 253, 233, 255), CRgba(255, 255, 0, 255),
                                       CRgba(0, 255, 0, 255), CRgba(255, 0, 0, 255)};
        // States 0 to 3 pick a colour from the table; any other state keeps the colour chosen
        // above.
        if (cue->GetState() < 4)
        {
            colour = states[cue->GetState()];
        }
        break;
    }
    case kColumnLabel:
        text = cue->GetLabel();
        break;
    case kColumnCondition:
        // In a chase the condition and timing columns show the word Chase instead of values.
        if (chase)
        {
            text = WidgetText("Chase", true, false);
            break;
        }
        text = GetCueConditionName(cue->GetCondition());
        // Condition 0 is painted yellow and conditions 1 and 2 green.
        if (cue->GetCondition() == 0)
        {
            colour = CRgba(255, 255, 0, 255);
        }
        else if (cue->GetCondition() == 1 || cue->GetCondition() == 2)
        {
            colour = CRgba(0, 255, 0, 255);
        }
        break;
    case kColumnDelay:
        // The delay bar runs from the cue's start to the end of its delay.
        level = Progress(position, delay);
        text = chase ? WidgetText("Chase", true, false) : cue->GetDelay().GetText(false, true, true);
        break;
    case kColumnFadeIn:
        // Fade bars start after the delay: position 4.5 with delay 2 is 2.5 into the fades, 0.83
        // of a fade in of 3 and 0.5 of a fade out of 5.
        level = Progress(position - delay, fadeIn);
        text = chase ? WidgetText("Chase", true, false) : cue->GetFadeIn().GetText(false, true, true);
        break;
    case kColumnFadeOut:
        level = Progress(position - delay, fadeOut);
        text = chase ? WidgetText("Chase", true, false) : cue->GetFadeOut().GetText(false, true, true);
        break;
    default:
        break;
    }
}

void CViewCueList::OnCuePick(void* context, CGridSmart<CPrxCue>* grid, PickReason reason)
{
    CPrxSelectionCue* selection = static_cast<CViewCueList*>(context)->m_cueSelection;
    if (!selection)
    {
        return;
    }
    const std::vector<CPrxCue*> picked = grid->GetPickedItems();
    // The pick reason selects the selection call: 0 clears, 1 adds, 2 selects the picked list, 3
    // toggles it; the selection's own notification then repaints rows in Update.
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

void CViewCueList::OnTargetPick(void* context, CGridSmart<CPrxCueTarget>* grid, PickReason reason)
{
    CPrxSelectionCueTarget* selection = static_cast<CViewCueList*>(context)->m_targetSelection;
    if (!selection)
    {
        return;
    }
    const std::vector<CPrxCueTarget*> picked = grid->GetPickedItems();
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

void CViewCueList::OnGridSelection(void* context, CGrid*)
{
    static_cast<CViewCueList*>(context)->Refresh();
}

void CViewCueList::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CViewCueList*>(context)->OnButton(button);
}

void CViewCueList::OnBoxChanged(void* context, CCheckbox* checkbox)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    if (!self->m_list)
    {
        return;
    }
    // The box only writes the list; its displayed state is read back in Refresh when the list
    // reports the change.
    if (checkbox == self->m_loop)
    {
        self->m_list->SetLoop(checkbox->IsChecked());
    }
    else if (checkbox == self->m_chase)
    {
        self->m_list->SetChase(checkbox->IsChecked());
    }
}

void CViewCueList::OnReleaseGroup(void* context, CAreaGroup*)
{
    static_cast<CViewCueList*>(context)->OpenReleaseDialog();
}

void CViewCueList::OnReleaseLabel(void* context, CLabel*)
{
    static_cast<CViewCueList*>(context)->OpenReleaseDialog();
}

void CViewCueList::OpenReleaseDialog()
{
    if (!m_list)
    {
        return;
    }
    // The answer is read in OnModalClosed, which recognises this dialog by the member and writes
    // the release time on OK.
    m_releaseDialog = new CDialogDuration(this);
    m_releaseDialog->SetTime(m_list->GetReleaseTime());
    m_releaseDialog->SetTitle("Set CueList Release time");
    ShowModal(m_releaseDialog);
}

void CViewCueList::OnRemoveHold(void* context, CAreaButton*)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    if (!self->m_list)
    {
        return;
    }
    if (self->m_mode == 0)
    {
        // Mode 0 clears every cue, mode 1 every target; other modes do nothing.
        self->m_list->ClearCues();
    }
    else if (self->m_mode == 1)
    {
        self->m_list->ClearTarget();
    }
}

void CViewCueList::OpenTimeDialog(uint32_t column, int32_t row)
{
    // The dialog is preset from the clicked row's value for that column; without a cue it opens
    // with a default time.
    CPrxCue* cue = row >= 0 ? m_list->GetCue(static_cast<uint32_t>(row)) : nullptr;
    CTimeValue time;
    if (cue)
    {
        // Any column other than delay or fade in presets from fade out.
        time = column == kColumnDelay    ? cue->GetDelay()
               : column == kColumnFadeIn ? cue->GetFadeIn()
                                         : cue->GetFadeOut();
    }
    // The answer goes through ApplyTimes to every timing cell of the grid selection, not just the
    // row given here.
    m_timeDialog = new CDialogDuration(this);
    m_timeDialog->SetTime(time);
    ShowModal(m_timeDialog);
}

void CViewCueList::OpenRename(CPrxCue* cue)
{
    // The rename dialog gets the list and the cue and applies its own result; OnModalClosed only
    // forgets it.
    m_rename = new CDialogRename(this, m_list);
    m_rename->SetCue(cue);
    ShowModal(m_rename);
}

void CViewCueList::OpenTargetPicker(bool add)
{
    CDialogSelectFixture* picker = new CDialogSelectFixture(this, m_root);
    (add ? m_addTarget : m_changeTarget) = picker;
    ShowModal(picker);
}

void CViewCueList::ToggleCondition(CPrxCue* first, uint32_t firstRow, uint32_t rows)
{
    // The next condition comes from the first cue and is written to every row, so a mixed range
    // becomes uniform: a first condition of 2 gives (2 + 1) % 3 = 0 for all rows.
    const CueCondition next = static_cast<CueCondition>((first->GetCondition() + 1) % 3);
    for (uint32_t row = firstRow; row < firstRow + rows; ++row)
    {
        // Rows past the list's end yield no cue and are skipped.
        if (CPrxCue* cue = m_list->GetCue(row))
        {
            cue->SetCondition(next);
        }
    }
}

void CViewCueList::ChangeCues()
{
    const CRect cells = m_cueGrid->GetSelection();
    const int32_t x = cells.GetX();
    const int32_t w = cells.GetWidth();
    CPrxCue* cue = cells.GetY() >= 0 ? m_list->GetCue(static_cast<uint32_t>(cells.GetY())) : nullptr;
    // The action follows the selection's first column and width, as CanChangeCues allows; renaming
    // also needs a single row.
    if (x == kColumnLabel && w == 1 && cells.GetHeight() == 1)
    {
        if (cue)
        {
            OpenRename(cue);
        }
    }
    else if (x == kColumnCondition && w == 1)
    {
        if (cue)
        {
            ToggleCondition(cue, static_cast<uint32_t>(cells.GetY()),
                            static_cast<uint32_t>(cells.GetHeight()));
        }
    }
    else if ((x == kColumnDelay && w <= 3) || (x == kColumnFadeIn && w <= 2) ||
             (x == kColumnFadeOut && w == 1))
    {
        // The top row of the selection presets the dialog; ApplyTimes later covers the whole
        // rectangle.
        OpenTimeDialog(static_cast<uint32_t>(x), cells.GetY());
    }
}

void CViewCueList::OnButton(CAreaButton* button)
{
    // Page switching and Close come first so they work even with no list shown.
    if (button == m_cues || button == m_targets)
    {
        SetMode(button == m_cues ? 0 : 1);
        return;
    }
    if (button == m_close)
    {
        SetResult(1);
        NavigateTo(kWindowBack);
        return;
    }
    if (!m_list || !m_cueSelection || !m_targetSelection)
    {
        return;
    }
    if (button == m_add)
    {
        if (m_mode == 1)
        {
            OpenTargetPicker(true);
            return;
        }
        // A new cue goes right after the first selected cue; with no selected cue in this list it
        // is appended instead.
        const int index = m_list->IndexOfCue(m_cueSelection->GetItem(0));
        if (index >= 0)
        {
            m_list->InsertCue(static_cast<uint32_t>(index) + 1);
        }
        else
        {
            m_list->AddCue(false);
        }
    }
    else if (button == m_remove)
    {
        if (m_mode == 0)
        {
            const std::vector<CPrxCue*> cues = m_cueSelection->GetItems();
            m_list->RemoveCues(cues);
        }
        else
        {
            const std::vector<CPrxCueTarget*> targets = m_targetSelection->GetItems();
            m_list->RemoveTargets(targets);
        }
    }
    else if (button == m_up || button == m_down)
    {
        CPrxCue* cue = m_cueSelection->GetCount() == 1 ? m_cueSelection->GetItem(0) : nullptr;
        if (m_mode != 0 || !cue)
        {
            return;
        }
        if (button == m_up)
        {
            // The cue moves one row, then the cue selection steps the same direction.
            m_list->MoveCue(cue, -1);
            m_cueSelection->SelectPrevious(m_list);
        }
        else
        {
            m_list->MoveCue(cue, 1);
            m_cueSelection->SelectNext(m_list);
        }
    }
    else if (button == m_edit)
    {
        // The cue editor edits the first selected cue; nothing is read back.
        if (m_mode == 0 && m_cueSelection->GetItem(0))
        {
            // The editor takes its cue from the shared cue selection, so it is opened only when a
            // cue is selected.
            ShowModal(new CViewCue(this, m_root), true);
        }
    }
    else if (button == m_change)
    {
        // On the target page Change picks a fixture for the selected targets; on the cue page it
        // edits the selected cells.
        if (m_mode == 1)
        {
            OpenTargetPicker(false);
        }
        else
        {
            ChangeCues();
        }
    }
}

void CViewCueList::OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row)
{
    CViewCueList* self = static_cast<CViewCueList*>(context);
    if (!self->m_list || !self->m_cueSelection)
    {
        return;
    }
    if (grid == self->m_targetGrid)
    {
        // Any double click on the target grid opens the repoint picker for the selected targets.
        self->OpenTargetPicker(false);
        return;
    }
    CPrxCue* cue = row >= 0 ? self->m_list->GetCue(static_cast<uint32_t>(row)) : nullptr;
    if (!cue)
    {
        return;
    }
    // The double-clicked cue becomes selected before its cell is edited.
    self->m_cueSelection->Select(cue);
    const bool chase = self->m_list->GetChase();
    switch (column)
    {
    case kColumnLabel:
        self->OpenRename(cue);
        break;
    case kColumnCondition:
        if (!chase)
        {
            // A double click toggles only its own row, unlike Change, which toggles the whole
            // selected column.
            self->ToggleCondition(cue, static_cast<uint32_t>(row), 1);
        }
        break;
    case kColumnDelay:
    case kColumnFadeIn:
    case kColumnFadeOut:
        if (!chase)
        {
            self->OpenTimeDialog(column, row);
        }
        break;
    default:
        break;
    }
}

void CViewCueList::ApplyTimes()
{
    const CRect cells = m_cueGrid->GetSelection();
    const CTimeValue time = m_timeDialog->GetTime();
    // Rows from the selection's top, never below 0, through its height; each cue gets the time in
    // every timing column the rectangle covers, so x 4 and width 2 over rows 3 to 5 sets delay and
    // fade in of those cues and leaves fade out.
    for (int32_t row = std::max(0, cells.GetY()); row < cells.GetY() + cells.GetHeight(); ++row)
    {
        CPrxCue* cue = m_list->GetCue(static_cast<uint32_t>(row));
        if (!cue)
        {
            continue;
        }
        if (Contains(cells, kColumnDelay, row))
        {
            cue->SetDelay(time);
        }
        if (Contains(cells, kColumnFadeIn, row))
        {
            cue->SetFadeIn(time);
        }
        if (Contains(cells, kColumnFadeOut, row))
        {
            cue->SetFadeOut(time);
        }
    }
}

void CViewCueList::RepointTargets()
{
    // No fixture chosen leaves the targets unchanged.
    CPrxFixtureSub* fixture = m_changeTarget->GetFixture();
    if (!fixture)
    {
        return;
    }
    const std::string label = fixture->GetLabel();
    const CRect cells = m_targetGrid->GetSelection();
    // Every selected target row takes the fixture's label, which is how a target names its
    // fixture.
    for (int32_t row = std::max(0, cells.GetY()); row < cells.GetY() + cells.GetHeight(); ++row)
    {
        if (CPrxCueTarget* target = m_list->GetTarget(static_cast<uint32_t>(row)))
        {
            target->SetLabel(label);
        }
    }
}

void CViewCueList::OnModalClosed(CArea* dialog, int result)
{
    // Only result 1 applies an answer, and only while a list is still shown, since the list may
    // have been dropped with a dialog open.
    const bool ok = result == 1 && m_list;
    if (dialog == m_timeDialog)
    {
        if (ok)
        {
            ApplyTimes();
        }
        // Each member is cleared on close so a later close cannot be matched to a dialog that is
        // gone.
        m_timeDialog = nullptr;
    }
    else if (dialog == m_releaseDialog)
    {
        if (ok)
        {
            m_list->SetReleaseTime(m_releaseDialog->GetTime());
        }
        m_releaseDialog = nullptr;
    }
    else if (dialog == m_rename)
    {
        m_rename = nullptr;
    }
    else if (dialog == m_addTarget)
    {
        // A canceled picker or one closed without a fixture adds nothing.
        CPrxFixtureSub* fixture = ok ? m_addTarget->GetFixture() : nullptr;
        if (fixture)
        {
            m_list->AddTarget(fixture->GetLabel());
        }
        m_addTarget = nullptr;
    }
    else if (dialog == m_changeTarget)
    {
        if (ok)
        {
            RepointTargets();
        }
        m_changeTarget = nullptr;
    }
}

CAreaButton* CViewCueList::ButtonForKey(int key) const
{
    switch (key)
    {
    case kKeyTab:
        // Tab presses the other page's button, so it toggles between the two pages.
        return m_mode == 0 ? m_targets : m_cues;
    case kKeyReturn:
        return m_edit;
    case kKeyEscape:
        return m_close;
    case kKeyDelete:
        return m_remove;
    case kKeyInsert:
        return m_add;
    case kKeyF2:
        return m_change;
    default:
        return nullptr;
    }
}

void CViewCueList::OnKeyDown(int key, bool& consumed)
{
    // Every key is reported consumed, including keys with no action.
    consumed = true;
    if (key == kKeyUp || key == kKeyDown)
    {
        const bool up = key == kKeyUp;
        // Up and down step the cue selection when the cue grid has focus and the target selection
        // otherwise, then scroll to the first selected item.
        if (IsFocused(m_cueGrid))
        {
            if (!m_cueSelection)
            {
                return;
            }
            up ? m_cueSelection->SelectPrevious(m_list) : m_cueSelection->SelectNext(m_list);
            const int index = m_list ? m_list->IndexOfCue(m_cueSelection->GetItem(0)) : -1;
            if (index >= 0)
            {
                m_cueGrid->ScrollTo(static_cast<uint32_t>(index));
            }
            return;
        }
        if (!m_targetSelection)
        {
            return;
        }
        up ? m_targetSelection->SelectPrevious(m_list) : m_targetSelection->SelectNext(m_list);
        const int index = m_list ? m_list->IndexOfTarget(m_targetSelection->GetItem(0)) : -1;
        if (index >= 0)
        {
            m_targetGrid->ScrollTo(static_cast<uint32_t>(index));
        }
        return;
    }
    if (CAreaButton* button = ButtonForKey(key))
    {
        // Keys press their button here and release it in OnKeyUp, so a key acts like a press and
        // release of that button.
        button->Press();
    }
}

void CViewCueList::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    if (CAreaButton* button = ButtonForKey(key))
    {
        button->Release();
    }
}

void CViewCueList::OnCommand(int code, bool& consumed)
{
    // Without a clipboard the command is left unconsumed for other handlers.
    if (!g_clipboard)
    {
        return;
    }
    switch (code)
    {
    case ueCut:
    case ueCopy:
    {
        const std::vector<CPrxCue*> cues =
            m_cueSelection ? m_cueSelection->GetItems() : std::vector<CPrxCue*>();
        // Cut copies first and then removes the same cues from the list.
        CopyToClipboard(cues, &CClipboardItem::SetCue);
        if (code == ueCut && m_list)
        {
            m_list->RemoveCues(cues);
        }
        consumed = true;
        break;
    }
    case uePaste:
        if (m_list)
        {
            // Every clipboard payload of cue kind is pasted into the list in turn.
            for (const CClipboardCue& payload : ClipboardPayloads(ckCue, &CClipboardItem::GetCue))
            {
                m_list->PasteCues(payload);
            }
        }
        consumed = true;
        break;
    case ueSelectAll:
        // Select all only acts on the cue page; it is still consumed on the target page.
        if (m_mode == 0 && m_cueSelection && m_list)
        {
            m_cueSelection->SelectAll(m_list);
        }
        consumed = true;
        break;
    default:
        break;
    }
}

void CViewCueList::Refill()
{
    // Brings the observed sets in line with the list's current targets and cues, so that later
    // notifications from each can repaint its row.
    ObserveCueTargets(this, &m_observedTargets, m_list);
    ObserveCues(this, &m_observedCues, m_list);
}

void CViewCueList::DropList()
{
    // The sets stop observing before the list is forgotten; Refresh then shows the placeholder
    // caption with all buttons off.
    m_observedCues.Clear(this);
    m_observedTargets.Clear(this);
    m_list = nullptr;
    Refresh();
    m_cueGrid->Invalidate();
    m_targetGrid->Invalidate();
}

void CViewCueList::InvalidateCueRow(const CPrxCue* cue)
{
    // A cue not found in the list has no row to repaint.
    const int index = m_list ? m_list->IndexOfCue(cue) : -1;
    if (index >= 0)
    {
        m_cueGrid->InvalidateRow(static_cast<uint32_t>(index));
    }
}

void CViewCueList::InvalidateTargetRow(const CPrxCueTarget* target)
{
    const int index = m_list ? m_list->IndexOfTarget(target) : -1;
    if (index >= 0)
    {
        m_targetGrid->InvalidateRow(static_cast<uint32_t>(index));
    }
}

void CViewCueList::MoveCueMarker()
{
    // A running chase moves the current cue every step: repainting the
    // whole grid each time would cost every visible row.
    const int current = m_list ? static_cast<int>(m_list->GetCurrentCue()) : -1;
    // With neither a marked row nor a current cue the whole grid repaints.
    if (current < 0 && m_markedCue < 0)
    {
        m_cueGrid->Invalidate();
        return;
    }
    // Repaints the row that carried the mark and the new current row; painting the latter updates
    // m_markedCue in GetCell.
    for (int row : {m_markedCue, current})
    {
        if (row >= 0)
        {
            m_cueGrid->InvalidateRow(static_cast<uint32_t>(row));
        }
    }
}

void CViewCueList::SelectTargetFixtures()
{
    if (!m_fixtureSelection || !m_fixtures)
    {
        return;
    }
    std::vector<CPrxFixtureSub*> fixtures;
    // Mirrors the target selection into the fixture selection through the label lookup; targets
    // whose label names no fixture are left out.
    for (CPrxCueTarget* target : m_targetSelection->GetItems())
    {
        if (CPrxFixtureSub* sub = m_fixtures->FindSubByName(target->GetLabel()))
        {
            fixtures.push_back(sub);
        }
    }
    m_fixtureSelection->SelectList(fixtures);
}

void CViewCueList::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    // Notifications are matched in order: the list, an observed target, an observed cue, then the
    // list, target and cue selections and the options; each branch returns after its match.
    if (m_list && subject == m_list)
    {
        switch (code)
        {
        case NOTIFY_UNKNOWN:
        case NOTIFY_LIST:
            Refill();
            Refresh();
            m_cueGrid->Invalidate();
            m_targetGrid->Invalidate();
            break;
        case NOTIFY_TARGET:
            // A new target arrives before its label: observe it, so that the
            // label repaints its row when it comes.
            Refill();
            Refresh();
            m_targetGrid->Invalidate();
            break;
        case NOTIFY_RELEASE:
            // The list went while shown (an undo of its creation): nothing
            // of it may be touched again.
            DropList();
            break;
        case kCodeChase:
            // Chasing changes how every condition and timing cell is drawn and whether Loop is
            // enabled, so the whole grid repaints.
            Refresh();
            m_cueGrid->Invalidate();
            break;
        case kCodeCurrentCue:
            MoveCueMarker();
            break;
        case NOTIFY_STATE:
        case NOTIFY_LOOP:
        case NOTIFY_SPEED:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case NOTIFY_DELAY:
        case kCodeTempoDivider:
        case kCodeReleaseTime:
            Refresh();
            break;
        default:
            break;
        }
        return;
    }
    for (size_t i = 0; i < m_observedTargets.GetCount(); ++i)
    {
        CPrxCueTarget* target = m_observedTargets.Get(i);
        if (static_cast<CSubject*>(target) != subject)
        {
            continue;
        }
        if (code == NOTIFY_UNKNOWN)
        {
            Refresh();
        }
        else if (code == NOTIFY_RELEASE)
        {
            // A released target leaves the observed set so it is never touched again.
            m_observedTargets.Remove(target, this);
        }
        else if (code == 96 || code == NOTIFY_LABEL)
        {
            InvalidateTargetRow(target);
        }
        return;
    }
    for (size_t i = 0; i < m_observedCues.GetCount(); ++i)
    {
        CPrxCue* cue = m_observedCues.Get(i);
        if (static_cast<CSubject*>(cue) != subject)
        {
            continue;
        }
        switch (code)
        {
        case NOTIFY_UNKNOWN:
            Refresh();
            break;
        case NOTIFY_RELEASE:
            // A released cue leaves the observed set; other listed codes repaint only that cue's
            // row.
            m_observedCues.Remove(cue, this);
            break;
        case NOTIFY_STATE:
        case NOTIFY_FADE_IN:
        case NOTIFY_FADE_OUT:
        case NOTIFY_DELAY:
        case 90:
        case 91:
        case 93:
        case 94:
        case 95:
        case NOTIFY_LABEL:
        case NOTIFY_POSITION:
            InvalidateCueRow(cue);
            break;
        default:
            break;
        }
        return;
    }
    if (m_listSelection && subject == m_listSelection)
    {
        // The shown list stays the one taken when the view became visible; a list selection change
        // only repaints and refreshes.
        if (code == NOTIFY_UNKNOWN)
        {
            m_cueGrid->Invalidate();
            Refresh();
        }
        else if (code == NOTIFY_LIST)
        {
            Refresh();
        }
        return;
    }
    if (m_targetSelection && subject == m_targetSelection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Only targets whose selection state changed repaint, then the fixture selection
            // follows the targets.
            for (CPrxCueTarget* target : m_targetSelection->GetChanged())
            {
                InvalidateTargetRow(target);
            }
            Refresh();
            SelectTargetFixtures();
        }
        return;
    }
    if (m_cueSelection && subject == m_cueSelection)
    {
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            // Only cues whose selection state changed repaint; Refresh then updates the arrows,
            // Edit and Change.
            for (CPrxCue* cue : m_cueSelection->GetChanged())
            {
                InvalidateCueRow(cue);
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

void CViewCueList::ForgetDialogs()
{
    // A dialog or the cue editor left open would wait, hidden, for the
    // operator's return (one with a text entry keeping the keyboard over the
    // next view): it goes without an answer.
    m_addTarget = nullptr;
    m_changeTarget = nullptr;
    m_rename = nullptr;
    m_timeDialog = nullptr;
    m_releaseDialog = nullptr;
    if (CArea* dialog = GetModalChild())
    {
        RemoveChild(dialog);
    }
}

void CViewCueList::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // The list is taken from the list selection each time the view is shown and kept until the
        // next show.
        m_list = m_listSelection ? m_listSelection->GetItem(0) : nullptr;
        for (CSubject* subject : std::initializer_list<CSubject*>{m_list, m_listSelection, m_targetSelection,
                                                                  m_cueSelection, m_options})
        {
            if (subject)
            {
                Observe(subject);
            }
        }
        // Observed sets are filled after the list is known; SetMode then lays out and refreshes
        // with it.
        Refill();
        SetMode(m_mode);
        UpdateTexts(NOTIFY_UNKNOWN);
        return;
    }
    // Dialogs are dropped first, then every observation ends, so a hidden view receives no
    // notifications.
    ForgetDialogs();
    for (CSubject* subject : std::initializer_list<CSubject*>{m_list, m_options, m_listSelection,
                                                              m_targetSelection, m_cueSelection})
    {
        if (subject)
        {
            Unobserve(subject);
        }
    }
    m_observedCues.Clear(this);
    m_observedTargets.Clear(this);
}
