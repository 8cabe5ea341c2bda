/*
 * Lets the user choose one gobo from a manager's libraries, with two selections as the shared
 * state. Choosing a library, by a press or through SetGobo, changes m_librarySelection; its notice
 * in Update clears the gobo choice, resets the gobo grid's rows, selection and scroll, and redraws
 * both grids. A change of the gobo grid's selected cell runs ChooseFromGrid, which turns that cell
 * into the entry held in m_goboSelection. Both grids draw through one GetCellContent, which tells
 * them apart by pointer. Ok and Cancel set results 1 and 2.
 */
#include "ui/dialogs/DialogGobo.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"

#include "proxy/ProxyPersonality.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "proxy/library/PrxGoboManager.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>

CDialogGobo::CDialogGobo(CArea* parent, CProxyPersonality* root) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogGobo");
    // Without a manager both grids stay empty, and every lookup yields no library and no gobo.
    m_manager = root ? root->GetGoboManager() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Select Gobo", true, true);
    AddChild(m_caption);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogGobo::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogGobo::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_libraryGrid = new CGrid(this, false);
    m_libraryGrid->SetColumnTitleCallback(this, &CDialogGobo::GetColumnTitle);
    m_libraryGrid->SetCellCallback(this, &CDialogGobo::GetCellContent);
    m_libraryGrid->SetCellPressCallback(this, &CDialogGobo::OnLibraryPress);
    AddChild(m_libraryGrid);
    m_goboGrid = new CGrid(this, true);
    m_goboGrid->SetColumnTitleCallback(this, &CDialogGobo::GetColumnTitle);
    m_goboGrid->SetCellCallback(this, &CDialogGobo::GetCellContent);
    m_goboGrid->SetCellDoubleClickCallback(this, &CDialogGobo::OnGoboDoubleClick);
    m_goboGrid->SetSelectionCallback(this, &CDialogGobo::OnGoboSelection);
    m_goboGrid->SetColumnCount(kColumns);
    AddChild(m_goboGrid);
    // The selections are observed before the first library is selected, so that selection already
    // reaches Update and sets up the gobo grid.
    Observe(&m_librarySelection);
    Observe(&m_goboSelection);
    UpdateRows();
    // The first library, if there is one, is shown on opening.
    m_librarySelection.Select(m_manager ? m_manager->GetLibrary(0) : nullptr);
    Relayout();
}

CDialogGobo::~CDialogGobo()
{
    // The selections go with the dialog; their last notice must not reach
    // a dialog that is half gone.
    Unobserve(&m_librarySelection);
    Unobserve(&m_goboSelection);
}

void CDialogGobo::SelectGobo(const std::string& identifier)
{
    // An empty identifier, or a missing manager, clears the choice through SetGobo(nullptr).
    SetGobo(m_manager && !identifier.empty() ? m_manager->FindGobo(identifier) : nullptr);
}

void CDialogGobo::SetGobo(const CPrxGobo* gobo)
{
    // Clearing first means a gobo without a library leaves nothing chosen, rather than the
    // previous library.
    m_librarySelection.Clear();
    const CPrxGoboLibrary* library = gobo ? gobo->GetLibrary() : nullptr;
    if (!library)
    {
        return;
    }
    // The gobo is selected after its library, because a change of library clears the gobo choice
    // in Update.
    m_librarySelection.Select(library);
    m_goboSelection.Select(gobo);
    const int libraryIndex = library->GetIndex();
    // A negative index skips the scroll and leaves the grid where it is.
    if (libraryIndex >= 0)
    {
        m_libraryGrid->ScrollTo(static_cast<uint32_t>(libraryIndex));
    }
    const int goboIndex = gobo->GetIndex();
    if (goboIndex >= 0)
    {
        const uint32_t index = static_cast<uint32_t>(goboIndex);
        // The grid holds kColumns gobos to a row: gobo 4 is in row 4 / 3 = 1, column 4 % 3 = 1.
        m_goboGrid->ScrollTo(index / kColumns);
        // The frame of the grid marks the preset gobo as it marks a picked one.
        CRect cell;
        cell.Set(static_cast<int32_t>(index % kColumns), static_cast<int32_t>(index / kColumns), 1, 1);
        m_goboGrid->SetSelection(cell);
    }
}

std::string CDialogGobo::GetGoboName() const
{
    return CPrxGoboManager::GetIdOf(m_goboSelection.GetItem(0));
}

void CDialogGobo::UpdateRows()
{
    m_libraryGrid->SetRowCount(m_manager ? m_manager->GetCountLibrary() : 0);
    const CPrxGoboLibrary* library = m_librarySelection.GetItem(0);
    // One row more than whole rows need: 6 gobos give 3 rows, the last empty.
    m_goboGrid->SetRowCount(library ? library->GetCountGobo() / kColumns + 1 : 0);
}

void CDialogGobo::Update(CSubject* subject, int code)
{
    // A subject that is being released is no longer observed, and nothing else is done for it.
    if (code == NOTIFY_RELEASE)
    {
        Unobserve(subject);
        return;
    }
    // Library and gobo notices are told apart by address; any other subject is ignored.
    if (subject == &m_librarySelection)
    {
        // Another library: its gobos, none of them chosen yet.
        m_goboSelection.Clear();
        m_goboGrid->ClearSelection();
        UpdateRows();
        m_goboGrid->ScrollToTop();
        m_libraryGrid->Invalidate();
        m_goboGrid->Invalidate();
    }
    else if (subject == &m_goboSelection)
    {
        m_goboGrid->Invalidate();
    }
}

void CDialogGobo::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    CDialogGobo* self = static_cast<CDialogGobo*>(context);
    if (column == 0)
    {
        title = WidgetText(grid == self->m_libraryGrid ? "Library" : "Gobo", true, true);
    }
}

void CDialogGobo::GetCellContent(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                                 CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
{
    CDialogGobo* self = static_cast<CDialogGobo*>(context);
    if (grid == self->m_libraryGrid)
    {
        // The row is passed to GetLibrary as it is; a row with no library leaves the cell blank.
        const CPrxGoboLibrary* library = self->m_manager ? self->m_manager->GetLibrary(row) : nullptr;
        if (library)
        {
            text = library->GetLabel();
            highlight = self->m_librarySelection.IsSelected(library);
        }
    }
    else if (grid == self->m_goboGrid)
    {
        const CPrxGoboLibrary* library = self->m_librarySelection.GetItem(0);
        // Gobos fill the rows left to right: row 1, column 2 is gobo 1 × 3 + 2 = 5; a cell past
        // the last gobo stays blank.
        CPrxGobo* gobo = library ? library->GetGobo(column + row * kColumns) : nullptr;
        if (gobo)
        {
            text = gobo->GetStem();
            CKelmarImage image = gobo->GetImage();
            if (image.GetWidth() <= 0 || image.GetHeight() <= 0)
            {
                // Unreadable, refused or absent: the loader has said why.
                image = GetGlyphManager().GetGlyph("display", "missing", 32);
            }
            icons.push_back(image);
        }
    }
    // Library rows set the highlight themselves; gobo cells leave it as the grid passed it.
    colour = highlight ? self->GetBackgroundColour() : self->GetForegroundColour();
}

void CDialogGobo::OnLibraryPress(void* context, CGrid* grid, uint32_t, int32_t row, int)
{
    CDialogGobo* self = static_cast<CDialogGobo*>(context);
    // Presses from another grid, and negative rows, are ignored.
    if (grid != self->m_libraryGrid || row < 0)
    {
        return;
    }
    // A row below the libraries chooses none.
    self->m_librarySelection.Select(self->m_manager ? self->m_manager->GetLibrary(static_cast<uint32_t>(row))
                                                    : nullptr);
}

void CDialogGobo::ChooseFromGrid()
{
    const CPrxGoboLibrary* library = m_librarySelection.GetItem(0);
    if (!library)
    {
        return;
    }
    const CRect cell = m_goboGrid->GetSelection();
    const CPrxGobo* gobo = nullptr;
    // Only a cell with a non-empty size and a non-negative corner counts; its top-left cell names
    // the gobo, so (x 2, y 1) is gobo 1 × 3 + 2 = 5.
    if (cell.GetWidth() > 0 && cell.GetHeight() > 0 && cell.GetX() >= 0 && cell.GetY() >= 0)
    {
        gobo = library->GetGobo(static_cast<uint32_t>(cell.GetY()) * kColumns +
                                static_cast<uint32_t>(cell.GetX()));
    }
    if (gobo)
    {
        m_goboSelection.Select(gobo);
    }
    else
    {
        // An empty or out-of-range cell clears the choice, so GetGoboName then gives an empty
        // identifier.
        m_goboSelection.Clear();
    }
}

void CDialogGobo::OnGoboDoubleClick(void* context, CGrid* grid, uint32_t, int32_t)
{
    CDialogGobo* self = static_cast<CDialogGobo*>(context);
    // With no library shown, a double click does nothing and the dialog stays open.
    if (grid != self->m_goboGrid || !self->m_librarySelection.GetItem(0))
    {
        return;
    }
    // An empty cell confirms too, with no gobo chosen.
    self->ChooseFromGrid();
    self->SetResult(1);
}

void CDialogGobo::OnButtonClick(void* context, CAreaButton* button)
{
    static_cast<CDialogGobo*>(context)->OnControl(button);
}

void CDialogGobo::OnGoboSelection(void* context, CGrid* grid)
{
    static_cast<CDialogGobo*>(context)->OnControl(grid);
}

void CDialogGobo::OnControl(CArea* area)
{
    // Ok gives result 1 and Cancel 2; the choice made so far is left for the owner to read.
    if (area == m_ok)
    {
        SetResult(1);
    }
    else if (area == m_cancel)
    {
        SetResult(2);
    }
    else if (area == m_goboGrid)
    {
        // A change of the gobo grid's selection becomes the choice at once, without closing.
        ChooseFromGrid();
    }
}

void CDialogGobo::OnKeyDown(int key, bool& consumed)
{
    // Keys other than Return and Escape leave consumed as it was.
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogGobo::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogGobo::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_caption->SetHeight(height);
    // The gobo grid is built last; before it exists, only the caption is sized.
    if (!m_goboGrid)
    {
        return;
    }
    // Cancel sits in the bottom right corner, 100 by 40, with Ok 4 above it.
    m_cancel->SetRect(SkinPictures::Box(width - 100, height - 40, 100, 40));
    m_ok->SetRect(SkinPictures::Box(width - 100, m_cancel->GetY() - 4 - 40, 100, 40));
    const int32_t libraryX = m_caption->GetX() + m_caption->GetWidth() + 4;
    m_libraryGrid->SetRect(SkinPictures::Box(libraryX, 0, 150, height));
    const int32_t goboX = libraryX + 150 + 4;
    // The gobo grid fills the width between the library list and the buttons; std::max keeps that
    // width from going negative when the dialog is narrow.
    m_goboGrid->SetRect(SkinPictures::Box(goboX, 0, std::max(0, m_ok->GetX() - goboX - 4), height));
}
