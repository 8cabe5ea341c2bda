/*
 * Lets the user pick one attribute kind from a one-column grid in which each row shows the kind's
 * name and its glyph. The grid pulls its titles and cells through static callbacks, which get the
 * dialog back from their context pointer. A press stores the row's kind in m_choice, and Refresh
 * then enables "Ok" while m_choice differs from kNone. "Ok" or a double click ends with result 1
 * and "Cancel" with result 2, while Return and Escape press and release the same two buttons
 * through DialogFrame.
 */
#include "ui/dialogs/DialogSelectAttribute.h"

#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"

namespace
{
} // namespace

CDialogSelectAttribute::CDialogSelectAttribute(CArea* parent) : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogSelectAttribute");
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("Select Attribute", true, true);
    AddChild(m_caption);
    m_grid = new CGrid(this, false);
    m_grid->SetColumnTitleCallback(this, &CDialogSelectAttribute::GetColumnTitle);
    m_grid->SetCellCallback(this, &CDialogSelectAttribute::GetCell);
    m_grid->SetCellPressCallback(this, &CDialogSelectAttribute::OnCellPress);
    m_grid->SetCellDoubleClickCallback(this, &CDialogSelectAttribute::OnCellDoubleClick);
    AddChild(m_grid);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogSelectAttribute::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogSelectAttribute::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    AddChild(m_ok);
    // Until SetAttributes is called, the rows are every kind numbered from 0 up to but not
    // including kNone, so kNone itself is never offered as a row.
    for (uint32_t kind = 0; kind < kNone; ++kind)
    {
        m_attributes.push_back(kind);
    }
    Refresh();
    Relayout();
}

CDialogSelectAttribute::~CDialogSelectAttribute() = default;

void CDialogSelectAttribute::SetAttributes(const std::vector<uint32_t>& attributes)
{
    m_attributes = attributes;
    Refresh();
}

void CDialogSelectAttribute::Refresh()
{
    // Only the row count goes to the grid; the contents of each row are read back later through
    // GetCell.
    m_grid->SetRowCount(static_cast<uint32_t>(m_attributes.size()));
    // m_choice is not checked against the new rows, so a choice made before SetAttributes keeps
    // "Ok" enabled.
    m_ok->SetEnabled(m_choice != kNone);
    m_grid->Invalidate();
}

void CDialogSelectAttribute::Layout()
{
    m_caption->SetHeight(GetHeight());
    // m_ok is the last child the constructor creates, so while it is still null nothing but the
    // caption is placed.
    if (!m_ok)
    {
        return;
    }
    // Six equal slots 4 pixels apart down the right edge: four empty ones,
    // then "Ok", then "Cancel" flush with the bottom.
    const int32_t slot = (GetHeight() - 5 * 4) / 6;
    // At a height of 300, each slot is (300 - 20) / 6 = 46 pixels. "Cancel" then starts at y 254
    // and "Ok" at 254 - 4 - 46 = 204, both 100 pixels wide against the right edge.
    m_cancel->SetRect(SkinPictures::Box(GetWidth() - 100, GetHeight() - slot, 100, slot));
    m_ok->SetRect(SkinPictures::Box(GetWidth() - 100, m_cancel->GetY() - 4 - slot, 100, slot));
    const int32_t gridX = m_caption->GetX() + m_caption->GetWidth() + 4;
    // The grid fills the full height between the caption's right edge and "Ok", with a 4 pixel gap
    // on each side.
    m_grid->SetRect(SkinPictures::Box(gridX, 0, m_ok->GetX() - gridX - 4, GetHeight()));
}

void CDialogSelectAttribute::OnKeyDown(int key, bool& consumed)
{
    // consumed is set only when DialogFrame reports that the key belonged to one of the two
    // buttons, so other keys pass on.
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogSelectAttribute::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogSelectAttribute::GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title)
{
    if (column == 0)
    {
        title = "ATTRIBUTES";
    }
}

void CDialogSelectAttribute::GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row,
                                     std::string& text, CRgba& colour, bool& highlight,
                                     std::vector<CKelmarImage>& icons)
{
    CDialogSelectAttribute* dialog = static_cast<CDialogSelectAttribute*>(context);
    // Rows past the end of m_attributes get no text and no icon.
    if (column == 0 && row < dialog->m_attributes.size())
    {
        const uint32_t kind = dialog->m_attributes[row];
        text = GetUnitTypeName(static_cast<UnitType>(kind));
        highlight = kind == dialog->m_choice;
        // The glyph is looked up by the kind's display name, the same text that is shown in the
        // cell.
        icons.push_back(GetGlyphManager().GetGlyph("attribute", text, 32));
    }
    colour = highlight ? dialog->GetBackgroundColour() : dialog->GetForegroundColour();
}

void CDialogSelectAttribute::OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button)
{
    CDialogSelectAttribute* dialog = static_cast<CDialogSelectAttribute*>(context);
    // row can be negative, so it is checked at both ends before indexing.
    if (row >= 0 && static_cast<size_t>(row) < dialog->m_attributes.size())
    {
        dialog->m_choice = dialog->m_attributes[row];
        dialog->Refresh();
    }
}

void CDialogSelectAttribute::OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row)
{
    // Confirms with whatever m_choice already holds; the double click itself does not change the
    // choice.
    static_cast<CDialogSelectAttribute*>(context)->SetResult(1);
}

void CDialogSelectAttribute::OnButtonClick(void* context, CAreaButton* button)
{
    CDialogSelectAttribute* dialog = static_cast<CDialogSelectAttribute*>(context);
    if (button == dialog->m_cancel)
    {
        dialog->SetResult(2);
    }
    else if (button == dialog->m_ok)
    {
        dialog->SetResult(1);
    }
}
