/*
 * Lets the user pick one cue list from a three-column grid: the label, one glyph per attribute and
 * one fixture-class glyph per target. The grid asks for titles and cells through static callbacks
 * that cast their context back to the dialog and read the cue-list manager row by row. The dialog
 * observes the manager and, through m_lists, each cue list. A cell press chooses a list, a double
 * click chooses and closes with result 1, Ok gives 1 and Cancel gives 2.
 */
#include "ui/DialogSelectCueList.h"

#include "ui/SkinPictures.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/cues/CueObservedSets.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

namespace
{
const int kKeyReturn = 13;
const int kKeyEscape = 27;
} // namespace

CDialogSelectCueList::CDialogSelectCueList(CArea* parent, CProxyTavrik* root)
    : CArea(parent, kWidth, kHeight), m_lists(CObservedSet<CPrxCueList>::kMaxObserved)
{
    SetName("CDialogSelectCueList");
    // With a null root both managers stay null; each use checks them first, and the grid then has
    // no rows.
    m_manager = root ? root->GetCueListManager() : nullptr;
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Select Cuelist", true, true);
    AddChild(m_caption);
    m_grid = new CGrid(this, false);
    m_grid->SetColumnTitleCallback(this, &CDialogSelectCueList::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogSelectCueList::GetCell);
    m_grid->SetCellPressCallback(this, &CDialogSelectCueList::OnCellPress);
    m_grid->SetCellDoubleClickCallback(this, &CDialogSelectCueList::OnCellDoubleClick);
    m_grid->SetColumnCount(3);
    AddChild(m_grid);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogSelectCueList::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogSelectCueList::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    if (m_manager)
    {
        Observe(m_manager);
    }
    // Each cue list is watched through m_lists as well as the manager, so Update hears both kinds
    // of change.
    ObserveCueLists(this, &m_lists, m_manager);
    Refresh();
    Relayout();
}

CDialogSelectCueList::~CDialogSelectCueList()
{
    m_lists.Clear(this);
}

void CDialogSelectCueList::SetCueList(CPrxCueList* list)
{
    // Choosing the same list again neither scrolls nor refreshes.
    if (list == m_choice)
    {
        return;
    }
    m_choice = list;
    // The index is -1 without a manager or a list; a negative index keeps the scroll as it is
    // while the choice still changes.
    const int index = m_manager && list ? m_manager->IndexOfCueList(list) : -1;
    if (index >= 0)
    {
        m_grid->ScrollTo(static_cast<uint32_t>(index));
    }
    Refresh();
}

void CDialogSelectCueList::Refresh()
{
    // Rows are counted from the manager, zero without one. Ok is enabled only while a choice
    // exists, and invalidating repaints the highlight.
    m_grid->SetRowCount(m_manager ? m_manager->GetCountCueList() : 0);
    m_ok->SetEnabled(m_choice != nullptr);
    m_grid->Invalidate();
}

void CDialogSelectCueList::Layout()
{
    // The caption, created first, is sized even if Layout runs before the buttons exist; the rest
    // waits for m_ok, the last child made.
    m_caption->SetHeight(GetHeight());
    if (!m_ok)
    {
        return;
    }
    // Six equal slots 4 pixels apart down the right edge: four empty ones,
    // then "Ok", then "Cancel" flush with the bottom.
    const int32_t slot = (GetHeight() - 5 * 4) / 6;
    // For a height of 250, each slot is (250 - 20) / 6 = 38, so Cancel spans 212..250 and Ok spans
    // 170..208.
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - slot, 100, slot));
    m_ok->SetRect(SkinPictures::Box(GetWidth() - 100, m_cancel->GetY() - 4 - slot, 100, slot));
    // The grid fills the gap between the caption and the buttons with 4 pixels on each side, from
    // the caption's top to the bottom.
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_grid->SetRect(SkinPictures::Box(gridX, m_caption->GetY(), m_ok->GetX() - gridX - 4,
                                      GetHeight() - m_caption->GetY()));
}

void CDialogSelectCueList::OnKeyDown(int key, bool& consumed)
{
    // Every key down is consumed, even an unused one, while key up consumes only Return and
    // Escape.
    consumed = true;
    if (key == kKeyReturn)
    {
        m_ok->Press();
    }
    else if (key == kKeyEscape)
    {
        m_cancel->Press();
    }
}

void CDialogSelectCueList::OnKeyUp(int key, bool& consumed)
{
    if (key == kKeyReturn)
    {
        m_ok->Release();
        consumed = true;
    }
    else if (key == kKeyEscape)
    {
        m_cancel->Release();
        consumed = true;
    }
}

void CDialogSelectCueList::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"Cuelists", "Attributes", "Targets"};
    if (column < 3)
    {
        title = WidgetText(titles[column], true, true);
    }
}

void CDialogSelectCueList::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                   CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogSelectCueList* dialog = static_cast<CDialogSelectCueList*>(context);
    CPrxCueList* list = dialog->m_manager ? dialog->m_manager->GetCueList(row) : nullptr;
    // Only the chosen list's row is highlighted, and its colour comes from the background instead
    // of the foreground.
    highlight = list && list == dialog->m_choice;
    colour = highlight ? dialog->GetBackgroundColour() : dialog->GetForegroundColour();
    // Without a list, the cell keeps just its colour and highlight.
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
        for (uint32_t i = 0; i < list->GetCountAttribute(); ++i)
        {
            // Adds one 32-pixel glyph per attribute, taken from the "attribute" page under the
            // unit type's name.
            icons.push_back(GetGlyphManager().GetGlyph(
                "attribute", GetUnitTypeName(static_cast<UnitType>(list->GetAttribute(i))), 32));
        }
    }
    else if (column == 2)
    {
        for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
        {
            CPrxCueTarget* target = list->GetTarget(i);
            // Targets are matched to fixture subs by label. A target with no match, or no fixture
            // manager, adds no glyph, so a cell can show fewer glyphs than there are targets.
            CPrxFixtureSub* sub = target && dialog->m_fixtures
                                      ? dialog->m_fixtures->FindSubByName(target->GetLabel())
                                      : nullptr;
            if (sub)
            {
                icons.push_back(GetGlyphManager().GetGlyph(
                    "class",
                    GetFixtureClassName(static_cast<FixtureClass>(sub->PeekPersRef().GetFixtureClass())),
                    32));
            }
        }
    }
}

void CDialogSelectCueList::Choose(int32_t row)
{
    if (!m_manager)
    {
        return;
    }
    // A negative row clears the choice, and Refresh then disables Ok.
    m_choice = row >= 0 ? m_manager->GetCueList(static_cast<uint32_t>(row)) : nullptr;
    Refresh();
}

void CDialogSelectCueList::OnCellPress(void* context, CGrid*, uint32_t, int32_t row, int)
{
    static_cast<CDialogSelectCueList*>(context)->Choose(row);
}

void CDialogSelectCueList::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CDialogSelectCueList* dialog = static_cast<CDialogSelectCueList*>(context);
    // Choosing first makes the closing result refer to the clicked list.
    dialog->Choose(row);
    dialog->SetResult(1);
}

void CDialogSelectCueList::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogSelectCueList* dialog = static_cast<CDialogSelectCueList*>(context);
    if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
}

void CDialogSelectCueList::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_manager && subject == m_manager)
    {
        // Manager codes other than modified and release re-observe the cue lists and recount the
        // rows; modified and release are ignored here.
        if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
        {
            ObserveCueLists(this, &m_lists, m_manager);
            Refresh();
        }
        return;
    }
    // Any other subject is looked up among the observed lists, and only the first match is
    // handled.
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CPrxCueList* list = m_lists.Get(i);
        if (static_cast<CSubject*>(list) != subject)
        {
            continue;
        }
        if (code == NOTIFY_RELEASE)
        {
            // The choice must not outlive the list it names.
            if (list == m_choice)
            {
                m_choice = nullptr;
                m_ok->SetEnabled(false);
            }
            // The released list also leaves m_lists, so it is not looked up again.
            m_lists.Remove(list, this);
        }
        else if (code != NOTIFY_MODIFIED && m_manager)
        {
            // Other codes except modified repaint just that list's row, if the manager still lists
            // it.
            const int index = m_manager->IndexOfCueList(list);
            if (index >= 0)
            {
                m_grid->InvalidateRow(static_cast<uint32_t>(index));
            }
        }
        return;
    }
}
