/*
 * Shows the show's cue lists in a three-column grid: the label, the glyphs of the list's attribute
 * kinds, and the fixture-class glyphs of its targets. It builds on the shared list-picking dialog
 * base, which holds the manager, the choice and the buttons. The constructor sets this dialog's
 * own title, cell and double-click callbacks on the base's grid before AddGridAndButtons, then
 * starts observing and fills the grid. The overrides at the end supply the base with its list
 * count, indexing, lookup and observation, all through the cue list manager.
 */
#include "ui/dialogs/DialogSelectCueList.h"

#include "ui/widgets/SkinPictures.h"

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

CDialogSelectCueList::CDialogSelectCueList(CArea* parent, CProxyTavrik* root)
    : CDialogSelectList<CPrxCueListManager, CPrxCueList>(parent, root ? root->GetCueListManager() : nullptr,
                                                         "Select Cuelist")
{
    SetName("CDialogSelectCueList");
    // Without a root, m_fixtures stays null and the Targets column draws no icons; the base then
    // gets a null manager, which GetCell checks for.
    m_fixtures = root ? root->GetFixtureManager() : nullptr;
    m_grid->SetColumnTitleCallback(this, &CDialogSelectCueList::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogSelectCueList::GetCell);
    m_grid->SetCellDoubleClickCallback(this, &CDialogSelectCueList::OnCellDoubleClick);
    m_grid->SetColumnCount(3);
    AddGridAndButtons();
    ObserveManager();
    Refresh();
    Relayout();
}

void CDialogSelectCueList::SetCueList(CPrxCueList* list)
{
    SetChoice(list);
}

void CDialogSelectCueList::OnKeyDown(int key, bool& consumed)
{
    // Every key stops here, not only the two the buttons take.
    consumed = true;
    // consumed is set before the base handler runs, so even keys the base ignores are reported as
    // consumed.
    CDialogSelectList::OnKeyDown(key, consumed);
}

void CDialogSelectCueList::GetColumnTitle(void*, CGrid*, uint32_t column, std::string& title)
{
    static const char* const titles[] = {"Cuelists", "Attributes", "Targets"};
    if (column < 3)
    {
        // titles has three entries, and the column < 3 check keeps any further column from
        // indexing past them.
        title = WidgetText(titles[column], true, true);
    }
}

void CDialogSelectCueList::GetCell(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text,
                                   CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogSelectCueList* dialog = static_cast<CDialogSelectCueList*>(context);
    CPrxCueList* list = dialog->m_manager ? dialog->m_manager->GetCueList(row) : nullptr;
    // Rows without a list are never highlighted but still get a colour, so they look like unchosen
    // rows.
    highlight = list && list == dialog->m_choice;
    colour = highlight ? dialog->GetBackgroundColour() : dialog->GetForegroundColour();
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
        // One 32 pixel glyph is added per attribute kind of the list, looked up by the kind's
        // name.
        for (uint32_t i = 0; i < list->GetCountAttribute(); ++i)
        {
            icons.push_back(GetGlyphManager().GetGlyph(
                "attribute", GetUnitTypeName(static_cast<UnitType>(list->GetAttribute(i))), 32));
        }
    }
    else if (column == 2)
    {
        for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
        {
            CPrxCueTarget* target = list->GetTarget(i);
            // A target is matched to a fixture sub by its label. Targets with no matching sub, or
            // a missing fixture manager, add no icon.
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

void CDialogSelectCueList::OnCellDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    CDialogSelectCueList* dialog = static_cast<CDialogSelectCueList*>(context);
    // Choose runs before SetResult(1), so the pick is made before the dialog reports its result.
    dialog->Choose(row);
    dialog->SetResult(1);
}

uint32_t CDialogSelectCueList::CountLists() const
{
    return m_manager->GetCountCueList();
}

CPrxCueList* CDialogSelectCueList::ListAt(uint32_t index) const
{
    return m_manager->GetCueList(index);
}

int CDialogSelectCueList::IndexOfList(const CPrxCueList* list) const
{
    return m_manager->IndexOfCueList(list);
}

void CDialogSelectCueList::ObserveLists()
{
    ObserveCueLists(this, &m_lists, m_manager);
}
