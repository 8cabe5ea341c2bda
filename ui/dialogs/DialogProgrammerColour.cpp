/*
 * Lets the user choose a colour either from a colour library's swatch grid or by mixing red,
 * green, blue and white on four faders. Library buttons feed m_librarySelection and swatch clicks
 * feed m_colourSelection. Both selections are observed, so each change comes back through Update,
 * which redraws the swatches and calls Refresh. m_current holds the working colour and m_preset
 * the colour to restore on Cancel. Layout works out the swatch rows from the height, places the
 * button column with ArrangeButtons, then fills the space to the right with either the swatch grid
 * or the faders, only one of which is visible at a time.
 */
#include "ui/dialogs/DialogProgrammerColour.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Scrollbar.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/Swatch.h"
#include "ui/widgets/ViewButton.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kVertical = 0;
// Dialogs lower than kTallFrom get 8 swatch rows and others get 12. For example, the default
// height of 600 gives 12 rows, so 48 swatches at 4 columns.
const uint32_t kTallRows = 12;
const uint32_t kShortRows = 8;
const int32_t kTallFrom = 551;
const int32_t kColumnWidth = 100;
const int32_t kLibraryBarWidth = 30;
} // namespace

CDialogProgrammerColour::CDialogProgrammerColour(CArea* parent, CProxyPersonality* root)
    : CArea(parent, kWidth, kHeight)
{
    SetName("CDialogProgrammerColour");
    m_preset.SetBytes(0, 0, 0, 255);
    // Starting m_current equal to the preset keeps Ok disabled until the user changes the colour.
    m_current = m_preset;
    // The root may be null. m_manager is then null, and OnControl reacts only to Cancel.
    m_options = root ? root->GetOptions() : nullptr;
    m_manager = root ? root->GetColourManager() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("SELECT COLOUR", true, true);
    AddChild(m_caption);
    m_ok = new CViewButton(this, 0);
    m_ok->SetClickCallback(this, &CDialogProgrammerColour::OnButtonClick);
    m_ok->SetText("Ok", true, false);
    // Refresh enables Ok once m_current differs from m_preset. No code path shown disables it
    // again.
    m_ok->SetEnabled(false);
    AddChild(m_ok);
    m_cancel = new CViewButton(this, 0);
    m_cancel->SetClickCallback(this, &CDialogProgrammerColour::OnButtonClick);
    m_cancel->SetText("Cancel", true, false);
    AddChild(m_cancel);
    m_scrollbar = new CScrollbar(this, 0);
    m_scrollbar->SetCallback(this, &CDialogProgrammerColour::OnScroll);
    AddChild(m_scrollbar);
    m_libraryScrollbar = new CScrollbar(this, 0);
    m_libraryScrollbar->SetCallback(this, &CDialogProgrammerColour::OnLibraryScroll);
    AddChild(m_libraryScrollbar, true);
    // The fader colours follow channel order red, green, blue, white. Refresh and OnControl use
    // the same indices 0 to 3.
    const CRgba colours[4] = {CRgba(255, 0, 0, 255), CRgba(0, 255, 0, 255), CRgba(0, 0, 255, 255),
                              CRgba(255, 255, 255, 255)};
    for (int i = 0; i < 4; ++i)
    {
        m_faders[i] = new CSoftFader(this, kVertical, false);
        m_faders[i]->SetCallback(this, &CDialogProgrammerColour::OnFaderChange);
        m_faders[i]->SetValueColour(colours[i]);
        AddChild(m_faders[i], true);
    }
    if (root)
    {
        // Our own selections may outlive a library or colour the engine
        // removes: they drop it before its proxy goes.
        m_librarySelection.FollowReleases(root->GetCleaner());
        m_colourSelection.FollowReleases(root->GetCleaner());
    }
    Observe(&m_librarySelection);
    Observe(&m_colourSelection);
    // Select may call Update at once, and Update's Refresh uses the caption, the scroll bar and
    // the faders. That is why they are all created above this point.
    if (m_manager)
    {
        if (CPrxColourLibrary* standard = m_manager->FindLibrary("Standard"))
        {
            m_librarySelection.Select(standard);
        }
    }
    // The library buttons must exist before Relayout arranges them. Relayout also builds the
    // swatches, and the final Refresh lights the button of the selected library.
    BuildLibraryButtons();
    Relayout();
    Refresh();
}

CDialogProgrammerColour::~CDialogProgrammerColour()
{
    Unobserve(&m_librarySelection);
    Unobserve(&m_colourSelection);
    // Libraries that were already released have null entries here, because Update unobserved them
    // then.
    for (CPrxColourLibrary* library : m_buttonLibraries)
    {
        if (library)
        {
            Unobserve(library);
        }
    }
    CPrxColourLibrary* library = GetLibrary();
    // Manual Mix (no library) or a negative index leaves the stored setting unchanged.
    if (m_options && library && library->GetIndex() >= 0)
    {
        m_options->SetTabColour(static_cast<uint32_t>(library->GetIndex()));
    }
}

void CDialogProgrammerColour::SetColour(const CColour16& colour)
{
    // Replacing both the preset and the current colour means the Ok button and Cancel now compare
    // against this colour.
    m_preset = colour;
    m_current = colour;
    Refresh();
}

void CDialogProgrammerColour::SetChangeCallback(void* context, ChangeCallback function)
{
    m_context = context;
    m_function = function;
}

CPrxColourLibrary* CDialogProgrammerColour::GetLibrary() const
{
    return m_librarySelection.GetItem(0);
}

CPrxColourItem* CDialogProgrammerColour::GetPickedColour() const
{
    return m_colourSelection.GetItem(0);
}

void CDialogProgrammerColour::CallChange()
{
    if (m_context && m_function)
    {
        m_function(m_context, this);
    }
}

void CDialogProgrammerColour::BuildLibraryButtons()
{
    // Old buttons are removed last to first before the column is rebuilt. The loop then creates
    // count + 1 buttons, with "Manual Mix" last. m_buttonLibraries gets only count entries, so a
    // button index equal to its size means Manual Mix. For example, 3 libraries give 4 buttons and
    // 3 entries.
    for (size_t i = m_libraryButtons.size(); i-- > 0;)
    {
        RemoveChild(m_libraryButtons[i]);
    }
    m_libraryButtons.clear();
    m_buttonLibraries.clear();
    const uint32_t count = m_manager ? m_manager->GetCountLibrary() : 0;
    for (uint32_t i = 0; i <= count; ++i)
    {
        CPrxColourLibrary* library = i < count ? m_manager->GetLibrary(i) : nullptr;
        CViewButton* button = new CViewButton(this, 0);
        button->SetClickCallback(this, &CDialogProgrammerColour::OnButtonClick);
        if (library)
        {
            button->SetText(library->GetLabel());
            // Told when the library goes, so that its button can be disabled.
            Observe(library);
        }
        else
        {
            button->SetText("Manual Mix", true, false);
        }
        AddChild(button);
        m_libraryButtons.push_back(button);
        if (i < count)
        {
            m_buttonLibraries.push_back(library);
        }
    }
}

void CDialogProgrammerColour::BuildSwatches()
{
    m_columns = kColumns;
    m_rows = GetHeight() < kTallFrom ? kShortRows : kTallRows;
    // Swatches are rebuilt only when the grid size changes. For example, shrinking the height from
    // 600 to 500 drops from 48 swatches to 32.
    if (m_swatches.size() != m_columns * m_rows)
    {
        for (size_t i = m_swatches.size(); i-- > 0;)
        {
            RemoveChild(m_swatches[i]);
        }
        m_swatches.clear();
        for (uint32_t i = 0; i < m_columns * m_rows; ++i)
        {
            CSwatch* swatch = new CSwatch(this);
            swatch->SetClickCallback(this, &CDialogProgrammerColour::OnSwatchClick);
            swatch->SetDoubleClickCallback(this, &CDialogProgrammerColour::OnSwatchDoubleClickCallback);
            AddChild(swatch);
            m_swatches.push_back(swatch);
        }
    }
    UpdateSwatches();
}

CPrxColourItem* CDialogProgrammerColour::ColourAt(size_t swatchIndex) const
{
    CPrxColourLibrary* library = GetLibrary();
    if (!library)
    {
        return nullptr;
    }
    // The grid starts m_scrollRow rows into the library. With 4 columns and m_scrollRow 2, swatch
    // 5 shows colour 13. Any index past the library's end yields null.
    const size_t index = swatchIndex + static_cast<size_t>(m_columns) * m_scrollRow;
    return index < library->GetCountColour() ? library->GetColour(static_cast<uint32_t>(index)) : nullptr;
}

void CDialogProgrammerColour::UpdateSwatches()
{
    const CPrxColourItem* picked = GetPickedColour();
    for (size_t i = 0; i < m_swatches.size(); ++i)
    {
        CSwatch* swatch = m_swatches[i];
        CPrxColourItem* colour = ColourAt(i);
        if (colour)
        {
            swatch->SetColour(colour->GetColour());
            swatch->SetName(colour->GetLabel());
            // The mark follows the colour when the rows scroll.
            swatch->SetSelected(colour == picked);
            swatch->SetVisible(true);
        }
        else
        {
            // Swatches past the library's last colour are hidden. In Manual Mix every swatch is
            // hidden, because ColourAt returns null without a library.
            swatch->SetVisible(false);
        }
    }
}

void CDialogProgrammerColour::Refresh()
{
    CPrxColourLibrary* library = GetLibrary();
    if (library)
    {
        // This is the row count rounded up. For example, 10 colours in 4 columns need 3 rows.
        // Without a library the range is left as it was, but the scroll bar is hidden below.
        const uint32_t total = (library->GetCountColour() + m_columns - 1) / m_columns;
        m_scrollbar->SetRange(total, m_rows, m_scrollRow);
    }
    const int libraryIndex = library ? library->GetIndex() : -1;
    for (size_t i = 0; i < m_libraryButtons.size(); ++i)
    {
        const bool manual = i + 1 == m_libraryButtons.size();
        // The last button, Manual Mix, is lit when no library is selected. A library button is lit
        // when its position equals the selected library's index.
        m_libraryButtons[i]->SetOn(manual ? library == nullptr : static_cast<int>(i) == libraryIndex);
    }
    m_caption->SetForegroundColour(m_current.GetRgba());
    // The caption draws in the current colour, on black for a bright colour and on light grey
    // otherwise.
    m_caption->SetBackgroundColour(m_current.GetBrightness() > 0.5f ? CRgba(0, 0, 0, 255)
                                                                    : CRgba(208, 208, 208, 255));
    m_scrollbar->SetVisible(library != nullptr);
    for (CSoftFader* fader : m_faders)
    {
        fader->SetVisible(library == nullptr);
    }
    // The faders track m_current even while hidden, so switching to Manual Mix starts from the
    // last picked colour.
    m_faders[0]->SetValue(m_current.GetRed());
    m_faders[1]->SetValue(m_current.GetGreen());
    m_faders[2]->SetValue(m_current.GetBlue());
    m_faders[3]->SetValue(m_current.GetColdWhite());
    if (m_current != m_preset)
    {
        m_ok->SetEnabled(true);
    }
}

void CDialogProgrammerColour::Update(CSubject* subject, int code)
{
    if (subject == &m_librarySelection)
    {
        // The scroll row is reset before the swatches are redrawn so a new library starts at its
        // top. Clearing the picked colour notifies Update again through the branch below.
        m_scrollRow = 0;
        UpdateSwatches();
        m_colourSelection.Clear();
        Refresh();
        return;
    }
    if (subject == &m_colourSelection)
    {
        UpdateSwatches();
        Refresh();
        return;
    }
    // The only other subjects are the libraries observed in BuildLibraryButtons, and of their
    // notices only the release matters here.
    if (code != NOTIFY_RELEASE)
    {
        return;
    }
    for (size_t i = 0; i < m_buttonLibraries.size(); ++i)
    {
        if (m_buttonLibraries[i] == subject)
        {
            // The selection drops it on its own; the button stays, disabled.
            Unobserve(subject);
            m_buttonLibraries[i] = nullptr;
            m_libraryButtons[i]->SetEnabled(false);
        }
    }
}

int32_t CDialogProgrammerColour::ArrangeButtons()
{
    const int32_t height = GetHeight();
    const int32_t columnX = m_caption->IsVisible() ? m_caption->GetX() + m_caption->GetWidth() + 4 : 0;
    const size_t buttons = m_libraryButtons.size();
    // slots is how many buttons fit at full height. Together with the library buttons, Ok and
    // Cancel need buttons + 2 slots.
    const size_t slots = static_cast<size_t>(std::max(0, height / CViewButton::kHeight));
    std::vector<CArea*> column;
    if (buttons + 2 <= slots)
    {
        // Every button fits at its height: all of them share the height.
        m_libraryScrolled = 0;
        m_libraryRows = 0;
        m_libraryRow = 0;
        m_libraryWheelArea = CRect();
        for (CViewButton* button : m_libraryButtons)
        {
            button->SetVisible(true);
            column.push_back(button);
        }
        column.push_back(m_ok);
        column.push_back(m_cancel);
        ArrangeEvenly(column, SkinPictures::Box(columnX, 0, kColumnWidth, height), 0, false);
        m_libraryScrollbar->SetVisible(false);
        return columnX + kColumnWidth;
    }
    // "Manual Mix" stays with Ok and Cancel while a library button still
    // has a slot above them; in a lower dialog it scrolls with the
    // libraries.
    const size_t kept = buttons > 1 && slots >= 4 ? 3 : 2;
    m_libraryScrolled = static_cast<uint32_t>(buttons + 2 - kept);
    m_libraryRows = static_cast<uint32_t>(std::max<size_t>(1, slots > kept ? slots - kept : 0));
    // Here m_libraryScrolled is never below m_libraryRows, so the subtraction cannot wrap. The
    // clamp keeps the window inside the list: for example, 4 scrolled buttons with 3 shown allow
    // rows 0 and 1.
    m_libraryRow = std::min(m_libraryRow, m_libraryScrolled - m_libraryRows);
    for (size_t i = 0; i < buttons; ++i)
    {
        const bool scrolled = i < m_libraryScrolled;
        const bool shown = !scrolled || (i >= m_libraryRow && i < m_libraryRow + m_libraryRows);
        m_libraryButtons[i]->SetVisible(shown);
        if (shown)
        {
            column.push_back(m_libraryButtons[i]);
        }
    }
    column.push_back(m_ok);
    column.push_back(m_cancel);
    ArrangeEvenly(column, SkinPictures::Box(columnX, 0, kColumnWidth, height), 0, false);
    const CViewButton* lastShown = m_libraryButtons[m_libraryRow + m_libraryRows - 1];
    // The library scroll bar reaches only down to the last scrolled button shown, leaving the
    // fixed buttons beside it free.
    const int32_t barHeight = lastShown->GetY() + lastShown->GetHeight();
    const int32_t barX = columnX + kColumnWidth + 4;
    m_libraryScrollbar->SetRect(SkinPictures::Box(barX, 0, kLibraryBarWidth, barHeight));
    m_libraryScrollbar->SetRange(m_libraryScrolled, m_libraryRows, m_libraryRow);
    m_libraryScrollbar->SetVisible(true);
    // The wheel area covers the scrolling buttons and their bar, above the buttons that stay
    // fixed.
    m_libraryWheelArea = SkinPictures::Box(columnX, 0, barX + kLibraryBarWidth - columnX, barHeight);
    return barX + kLibraryBarWidth;
}

void CDialogProgrammerColour::Layout()
{
    // The swatches are built first because the row count depends on the current height.
    BuildSwatches();
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption appears only when the dialog is wider than its default width.
    m_caption->SetVisible(width > kWidth);
    m_caption->SetHeight(height);
    if (width <= 200 || !m_scrollbar)
    {
        return;
    }
    const int32_t right = ArrangeButtons();
    m_scrollbar->SetRect(SkinPictures::Box(width - 42, 0, 40, height));
    const int32_t left = right + 4;
    // For example, at 600 by 600 with the caption hidden and no library scrolling, right is 100,
    // left is 104 and the scroll bar starts at 558. Each cell is then (558 - 104 - 4) / 4 = 112
    // wide and 600 / 12 = 50 high.
    const int32_t cellWidth = (m_scrollbar->GetX() - left - 4) / static_cast<int32_t>(m_columns);
    const int32_t cellHeight = height / static_cast<int32_t>(m_rows);
    for (size_t i = 0; i < m_swatches.size(); ++i)
    {
        const int32_t x = left + cellWidth * static_cast<int32_t>(i % m_columns);
        const int32_t y = cellHeight * static_cast<int32_t>(i / m_columns);
        m_swatches[i]->SetRect(
            SkinPictures::Box(x, y, std::max(0, cellWidth - 2), std::max(0, cellHeight - 2)));
    }
    const int32_t faderWidth = m_faders[0]->GetWidth();
    // The four faders share the same area as the swatches, with five equal gaps around and between
    // them.
    const int32_t gap = (width - right - 4 * faderWidth) / 5;
    int32_t x = right + gap;
    for (CSoftFader* fader : m_faders)
    {
        fader->SetRect(SkinPictures::Box(x, 0, faderWidth, height));
        x += faderWidth + gap;
    }
}

void CDialogProgrammerColour::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    if (!IsEnabled())
    {
        return;
    }
    // Over the library column the wheel moves the buttons and never the swatches.
    if (m_libraryScrolled > 0 && m_libraryWheelArea.Contains(point))
    {
        // A step of zero or less moves down toward later rows, and a positive step moves up.
        if (step <= 0 && m_libraryScrollbar->CanScrollDown())
        {
            ++m_libraryRow;
        }
        else if (step > 0 && m_libraryScrollbar->CanScrollUp())
        {
            --m_libraryRow;
        }
        ArrangeButtons();
        Invalidate();
        consumed = true;
        return;
    }
    if (step <= 0 && m_scrollbar->CanScrollDown())
    {
        ++m_scrollRow;
    }
    else if (step > 0 && m_scrollbar->CanScrollUp())
    {
        --m_scrollRow;
    }
    // Refresh passes m_scrollRow to the scroll bar first, so when OnControl reads the position
    // back it gets the same row.
    Refresh();
    OnControl(m_scrollbar);
    consumed = true;
}

void CDialogProgrammerColour::OnKeyDown(int key, bool& consumed)
{
    if (DialogFrame::PressOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogProgrammerColour::OnKeyUp(int key, bool& consumed)
{
    if (DialogFrame::ReleaseOkCancel(key, m_ok, m_cancel))
    {
        consumed = true;
    }
}

void CDialogProgrammerColour::OnButtonClick(void* context, CAreaButton* button)
{
    // Each of these static callbacks casts the context back to the dialog that registered itself
    // with the widget.
    static_cast<CDialogProgrammerColour*>(context)->OnControl(button);
}

void CDialogProgrammerColour::OnFaderChange(void* context, CSoftFader* fader)
{
    static_cast<CDialogProgrammerColour*>(context)->OnControl(fader);
}

void CDialogProgrammerColour::OnScroll(void* context, CScrollbar* bar)
{
    static_cast<CDialogProgrammerColour*>(context)->OnControl(bar);
}

void CDialogProgrammerColour::OnLibraryScroll(void* context, CScrollbar* bar)
{
    static_cast<CDialogProgrammerColour*>(context)->OnControl(bar);
}

void CDialogProgrammerColour::OnSwatchClick(void* context, CSwatch* swatch)
{
    static_cast<CDialogProgrammerColour*>(context)->OnControl(swatch);
}

void CDialogProgrammerColour::OnSwatchDoubleClickCallback(void* context, CSwatch* swatch)
{
    static_cast<CDialogProgrammerColour*>(context)->OnSwatchDoubleClick(swatch);
}

void CDialogProgrammerColour::OnControl(CArea* area)
{
    // Without a colour manager only Cancel does anything: it restores the preset and reports it.
    if (!m_manager)
    {
        if (area == m_cancel)
        {
            m_current = m_preset;
            SetResult(2);
            CallChange();
        }
        return;
    }
    if (area == m_ok)
    {
        // Ok only ends the dialog, because every change was already reported through the callback
        // as it happened.
        SetResult(1);
        return;
    }
    if (area == m_cancel)
    {
        // Cancel reports the restored preset, so the callback sees the original colour once more.
        SetResult(2);
        m_current = m_preset;
        CallChange();
        return;
    }
    for (size_t i = 0; i < m_libraryButtons.size(); ++i)
    {
        if (area == m_libraryButtons[i])
        {
            // "Manual Mix" stands after the last library: no library.
            m_librarySelection.Select(i < m_buttonLibraries.size() ? m_buttonLibraries[i] : nullptr);
            if (!GetLibrary() && m_librarySelection.GetCount() == 0)
            {
                // Select(null) on an empty selection announces nothing.
                Refresh();
            }
            return;
        }
    }
    for (size_t i = 0; i < m_swatches.size(); ++i)
    {
        if (area == m_swatches[i])
        {
            CPrxColourItem* colour = ColourAt(i);
            if (!colour)
            {
                return;
            }
            // Select may already have run Refresh through Update before m_current changed. The
            // Refresh after the callback therefore redraws the caption and faders with the new
            // colour.
            m_colourSelection.Select(colour);
            m_current = colour->GetColour();
            CallChange();
            Refresh();
            return;
        }
    }
    if (area == m_scrollbar)
    {
        // Dragging the bar only moves the grid, so only the swatches are redrawn.
        m_scrollRow = m_scrollbar->GetPosition();
        UpdateSwatches();
        return;
    }
    if (area == m_libraryScrollbar)
    {
        m_libraryRow = m_libraryScrollbar->GetPosition();
        ArrangeButtons();
        Invalidate();
        return;
    }
    if (area == m_faders[0] || area == m_faders[1] || area == m_faders[2] || area == m_faders[3])
    {
        // Every fader change reads all four levels. If any level is not finite, the whole change
        // is dropped and m_current stays as it was.
        float levels[4];
        for (int i = 0; i < 4; ++i)
        {
            levels[i] = m_faders[i]->GetValue();
            if (!std::isfinite(levels[i]))
            {
                return;
            }
        }
        m_current.SetRed(levels[0]);
        m_current.SetGreen(levels[1]);
        m_current.SetBlue(levels[2]);
        m_current.SetColdWhite(levels[3]);
        Refresh();
        CallChange();
    }
}

void CDialogProgrammerColour::OnSwatchDoubleClick(CSwatch* swatch)
{
    const auto it = std::find(m_swatches.begin(), m_swatches.end(), swatch);
    if (it == m_swatches.end())
    {
        return;
    }
    // The swatch's position in the grid is turned back into an index so that ColourAt applies the
    // current scroll row.
    CPrxColourItem* colour = ColourAt(static_cast<size_t>(it - m_swatches.begin()));
    if (!colour)
    {
        return;
    }
    // A double click picks the swatch's colour item, tells the callback, and ends the dialog as if
    // Ok had been pressed.
    m_colourSelection.Select(colour);
    Refresh();
    CallChange();
    SetResult(1);
}
