/*
 * Lets the user pick fixtures or fixture cells in two grids, whole fixtures on the left and every
 * cell of every fixture on the right. Both grids work directly on the shared fixture selection,
 * whose first entry GetFixture returns. Both grids use the same static callbacks, which tell them
 * apart by comparing the grid pointer with m_fixtureGrid. The dialog observes the fixture manager,
 * the selection and each fixture and cell. Structural changes to the manager re-observe
 * everything, selection changes repaint both grids and re-check "Ok", and a change to one item
 * repaints only its row.
 */
#include "ui/dialogs/DialogSelectFixture.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PatchObservedSets.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>

namespace
{
const int kKeyTab = 9;
const int kKeyReturn = 13;
const int kKeyEscape = 27;
const int kKeyUp = 273;
const int kKeyDown = 274;
const int kKeyRight = 275;
const int kKeyLeft = 276;
} // namespace

CDialogSelectFixture::CDialogSelectFixture(CArea* parent, CProxyTavrik* root)
    : CArea(parent, kWidth, kHeight), m_fixtures(CObservedSet<CPrxFixtureSub>::kMaxObserved),
      m_cells(CObservedSet<CPrxFixtureSub>::kMaxObserved)
{
    SetName("CDialogSelectFixture");
    m_manager = root ? root->GetFixtureManager() : nullptr;
    m_selection = root ? root->GetSelectionFixture() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Select Fixture", true, true);
    AddChild(m_caption);
    // Both grids are set up alike; each grid passes itself to the callbacks, which use that
    // pointer to pick the fixture or the cell rows.
    for (CGridSmart<CPrxFixtureSub>** grid : {&m_fixtureGrid, &m_cellGrid})
    {
        *grid = new CGridSmart<CPrxFixtureSub>(this, false);
        (*grid)->SetColumnTitleCallback(this, &CDialogSelectFixture::GetColumnTitle);
        (*grid)->SetCellCallback(this, &CDialogSelectFixture::GetCell);
        (*grid)->SetCountCallback(this, &CDialogSelectFixture::GetRowCount);
        (*grid)->SetItemCallback(this, &CDialogSelectFixture::GetRowItem);
        (*grid)->SetPickCallback(this, &CDialogSelectFixture::OnPick);
        (*grid)->SetColumnCount(1);
        AddChild(*grid);
    }
    // Only the fixture grid confirms on a double click.
    m_fixtureGrid->SetCellDoubleClickCallback(this, &CDialogSelectFixture::OnDoubleClick);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogSelectFixture::OnButton);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogSelectFixture::OnButton);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    // Without a root, the manager and the selection stay null, and every callback checks for that
    // before use.
    if (m_manager)
    {
        Observe(m_manager);
    }
    if (m_selection)
    {
        Observe(m_selection);
    }
    // ObserveAll ends in Refresh, which uses m_ok, so it has to come after the buttons are
    // created.
    ObserveAll();
    Relayout();
}

CDialogSelectFixture::~CDialogSelectFixture()
{
    // Both sets are emptied with the dialog passed in, as Update does with Remove for single
    // items.
    m_cells.Clear(this);
    m_fixtures.Clear(this);
}

CPrxFixtureSub* CDialogSelectFixture::GetFixture() const
{
    // Entry 0 of the selection can be a whole fixture or a cell.
    return m_selection ? m_selection->GetFixtureSub(0) : nullptr;
}

void CDialogSelectFixture::ObserveAll()
{
    ObserveFixtures(this, &m_fixtures, m_manager);
    ObserveAllSubs(this, &m_cells, m_manager);
    Refresh();
}

void CDialogSelectFixture::Refresh()
{
    m_fixtureGrid->SetRowCount(m_manager ? m_manager->GetCountFixture() : 0);
    m_cellGrid->SetRowCount(m_manager ? m_manager->GetCountTotalSub() : 0);
    // "Ok" is enabled only while the selection holds at least one entry.
    m_ok->SetEnabled(m_selection && m_selection->GetCount() > 0);
}

void CDialogSelectFixture::Layout()
{
    m_caption->SetHeight(GetHeight());
    // m_ok is the last child created, so until it exists only the caption is sized.
    if (!m_ok)
    {
        return;
    }
    const int32_t height = GetHeight();
    // Six equal slots 4 pixels apart down the right edge: four empty ones,
    // then "Ok", then "Cancel" flush with the bottom.
    const int32_t slot = (height - 5 * 4) / 6;
    // At a height of 300, each slot is (300 - 20) / 6 = 46. "Cancel" then sits at y 254 and "Ok"
    // at y 204, both 100 wide at x 600 for a width of 700.
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, height - slot, 100, slot));
    m_ok->SetRect(SkinPictures::Box(GetWidth() - 100, m_cancel->GetY() - 4 - slot, 100, slot));
    const int32_t fixturesX = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_fixtureGrid->SetRect(SkinPictures::Box(fixturesX, 0, 250, height));
    const int32_t cellsX = fixturesX + 250 + 4;
    // The fixture grid has a fixed width of 250. The cell grid takes the rest, up to 4 pixels
    // before "Ok", clamped at 0 so a narrow dialog never gives it a negative width.
    m_cellGrid->SetRect(SkinPictures::Box(cellsX, 0, std::max(0, m_ok->GetX() - 4 - cellsX), height));
}

CPrxFixtureSub* CDialogSelectFixture::ItemOf(const CGrid* grid, uint32_t row) const
{
    if (!m_manager)
    {
        return nullptr;
    }
    // A fixture row is the manager's fixture at that index. A cell row is indexed across the subs
    // of all fixtures together, matching GetCountTotalSub.
    if (grid == m_fixtureGrid)
    {
        return m_manager->GetFixture(row);
    }
    return m_manager->GetSubByTotalIndex(row);
}

int32_t CDialogSelectFixture::GetRowCount(void* context, CGridSmart<CPrxFixtureSub>* grid)
{
    CDialogSelectFixture* self = static_cast<CDialogSelectFixture*>(context);
    if (!self->m_manager)
    {
        return 0;
    }
    // Gives the same counts that Refresh sets on the grids.
    return static_cast<int32_t>(grid == self->m_fixtureGrid ? self->m_manager->GetCountFixture()
                                                            : self->m_manager->GetCountTotalSub());
}

CPrxFixtureSub* CDialogSelectFixture::GetRowItem(void* context, CGridSmart<CPrxFixtureSub>* grid, int32_t row)
{
    CDialogSelectFixture* self = static_cast<CDialogSelectFixture*>(context);
    // Negative rows map to null before the unsigned cast.
    return row < 0 ? nullptr : self->ItemOf(grid, static_cast<uint32_t>(row));
}

void CDialogSelectFixture::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CDialogSelectFixture* self = static_cast<CDialogSelectFixture*>(context);
    if (column == 0)
    {
        title = WidgetText(grid == self->m_fixtureGrid ? "Fixtures" : "Subs", true, true);
    }
}

void CDialogSelectFixture::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                   std::string& text, CRgba& colour, bool& highlight,
                                   std::vector<CKelmarImage>& icons)
{
    CDialogSelectFixture* self = static_cast<CDialogSelectFixture*>(context);
    // Only column 0 is drawn, and nothing at all without a selection, since the highlight depends
    // on it.
    if (column != 0 || !self->m_selection)
    {
        return;
    }
    CPrxFixtureSub* item = self->ItemOf(grid, row);
    if (!item)
    {
        return;
    }
    text = item->GetLabel();
    icons.push_back(GetGlyphManager().GetGlyph(
        "class", GetFixtureClassName(static_cast<FixtureClass>(item->PeekPersRef().GetFixtureClass())), 32));
    // Highlighted rows are those in the shared selection, whichever grid selected them.
    highlight = self->m_selection->IsSelected(item);
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CDialogSelectFixture::OnPick(void* context, CGridSmart<CPrxFixtureSub>* grid, PickReason reason)
{
    CDialogSelectFixture* self = static_cast<CDialogSelectFixture*>(context);
    if (!self->m_selection)
    {
        return;
    }
    // The grid's picked items are read once, and the pick reason decides how they change the
    // selection: 0 clears it, 1 adds them, 2 selects them, 3 toggles them.
    const std::vector<CPrxFixtureSub*> picked = grid->GetPickedItems();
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

void CDialogSelectFixture::OnDoubleClick(void* context, CGrid*, uint32_t, int32_t row)
{
    // The title row is not a choice; any other row, empty or not, confirms.
    if (row >= 0)
    {
        static_cast<CDialogSelectFixture*>(context)->SetResult(1);
    }
}

void CDialogSelectFixture::OnButton(void* context, CAreaButton* button)
{
    CDialogSelectFixture* self = static_cast<CDialogSelectFixture*>(context);
    if (button == self->m_ok)
    {
        self->SetResult(1);
    }
    else if (button == self->m_cancel)
    {
        self->SetResult(2);
    }
}

void CDialogSelectFixture::OnKeyDown(int key, bool& consumed)
{
    // Every key counts as consumed, including keys with no case below.
    consumed = true;
    switch (key)
    {
    case kKeyReturn:
        // Return and Escape only press the buttons here; the matching release is in OnKeyUp.
        m_ok->Press();
        break;
    case kKeyEscape:
        m_cancel->Press();
        break;
    case kKeyUp:
    case kKeyDown:
        // Up and Down step the selection to the previous or next fixture, then scroll the fixture
        // grid to the first whole fixture now selected.
        if (m_selection)
        {
            if (key == kKeyUp)
            {
                m_selection->SelectPreviousFixture();
            }
            else
            {
                m_selection->SelectNextFixture();
            }
            // index stays -1 without a manager or when that fixture is not found, and then no
            // scroll is made.
            const int index = m_manager ? m_manager->IndexOf(m_selection->GetWholeFixture(0)) : -1;
            if (index >= 0)
            {
                m_fixtureGrid->ScrollTo(static_cast<uint32_t>(index));
            }
        }
        break;
    case kKeyRight:
        SetFocus(m_cellGrid);
        break;
    case kKeyLeft:
        SetFocus(m_fixtureGrid);
        break;
    case kKeyTab:
        // The cast gives both branches the type CArea*. When neither grid has the focus, Tab goes
        // to the fixture grid.
        SetFocus(GetFocusedChild() == m_fixtureGrid ? static_cast<CArea*>(m_cellGrid) : m_fixtureGrid);
        break;
    default:
        break;
    }
}

void CDialogSelectFixture::OnKeyUp(int key, bool& consumed)
{
    consumed = true;
    if (key == kKeyReturn)
    {
        m_ok->Release();
    }
    else if (key == kKeyEscape)
    {
        m_cancel->Release();
    }
}

void CDialogSelectFixture::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_manager && subject == m_manager)
    {
        // For the manager, only structural notices rebuild the observed sets; a plain modification
        // or a release does not.
        if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
        {
            ObserveAll();
        }
        return;
    }
    if (m_selection && subject == m_selection)
    {
        // A selection change can move highlights anywhere in either grid and can change whether
        // "Ok" is enabled.
        m_fixtureGrid->Invalidate();
        m_cellGrid->Invalidate();
        Refresh();
        return;
    }
    // The fixture set is searched before the cell set, and the search ends at the first set
    // holding the subject.
    for (CObservedSet<CPrxFixtureSub>* set : {&m_fixtures, &m_cells})
    {
        for (size_t i = 0; i < set->GetCount(); ++i)
        {
            CPrxFixtureSub* item = set->Get(i);
            if (static_cast<CSubject*>(item) != subject)
            {
                continue;
            }
            if (code == NOTIFY_RELEASE)
            {
                set->Remove(item, this);
            }
            else if (code != NOTIFY_MODIFIED && m_manager)
            {
                // The row is found again through the manager: the fixture index for the fixture
                // grid, or the total sub index for the cell grid.
                const int index =
                    set == &m_fixtures ? m_manager->IndexOf(item) : m_manager->IndexOfTotalSub(item);
                if (index >= 0)
                {
                    (set == &m_fixtures ? m_fixtureGrid : m_cellGrid)
                        ->InvalidateRow(static_cast<uint32_t>(index));
                }
            }
            return;
        }
    }
}
