/*
 * Shows the channel levels of one universe on a fixed grid of cells. A full table of records, one
 * per channel, holds each level and flash; the cells show only a window of it, starting at channel
 * kColumns times the first row. While the page is visible it observes the universe manager and the
 * chosen universe. Channel notifications update a record and set its flash to full, and OnTick
 * fades it down. The first row comes from the options, is clamped by the scrollbar and is written
 * back when the page is destroyed.
 */
#include "ui/views/AreaViewMonitor.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ControlMonitor.h"
#include "ui/widgets/Scrollbar.h"

namespace
{
// A universe announces the level of channel c with this code plus c.
const int kCodeChannel = 1000;
} // namespace

CAreaViewMonitor::CAreaViewMonitor(CArea* parent, CProxyTavrik* root) : CArea(parent, 700, 300)
{
    SetName("CAreaViewMonitor");
    m_universes = root ? root->GetUniverseManager() : nullptr;
    m_options = root ? root->GetOptions() : nullptr;
    m_caption = new CCaptionBar(this, false);
    m_caption->SetCaption("DMX Monitor", true, true);
    AddChild(m_caption);
    m_scrollbar = new CScrollbar(this, 1);
    m_scrollbar->SetCallback(this, &CAreaViewMonitor::OnScroll);
    AddChild(m_scrollbar);
    for (uint32_t i = 0; i < kCells; ++i)
    {
        CControlMonitor* cell = new CControlMonitor(this);
        cell->SetCallback(this, &CAreaViewMonitor::OnCellWheel);
        AddChild(cell);
        m_cells.push_back(cell);
    }
    m_channels.resize(kChannels);
    for (uint32_t i = 0; i < kChannels; ++i)
    {
        m_channels[i] = CMonitorChannel(0, 0, i);
    }
    // Without options the page starts at the top.
    m_firstRow = m_options ? m_options->GetScrollMonitor() : 0;
    m_storedRowSeen = m_firstRow;
    // No universe is chosen yet, so every cell starts at level 0.
    FeedVisible();
}

CAreaViewMonitor::~CAreaViewMonitor()
{
    // The row shown is kept for the next time, unless the stored one
    // arrived from the engine after the page was built and the operator
    // never scrolled: a row the page has not seen is not overwritten.
    if (m_options && (m_scrolled || m_options->GetScrollMonitor() == m_storedRowSeen))
    {
        m_options->SetScrollMonitor(m_firstRow);
    }
}

CControlMonitor* CAreaViewMonitor::GetCell(uint32_t index) const
{
    return index < m_cells.size() ? m_cells[index] : nullptr;
}

void CAreaViewMonitor::SetUniverse(CPrxUniverse* universe)
{
    if (universe == m_universe)
    {
        return;
    }
    if (m_universe)
    {
        Unobserve(m_universe);
    }
    m_universe = universe;
    if (m_universe)
    {
        Observe(m_universe);
    }
    RefreshScroll();
    RefreshAll();
}

void CAreaViewMonitor::SetCell(uint32_t channel, const CMonitorChannel& record)
{
    // For example, with first row 2 the window starts at channel 16: channel 20 goes to cell 4,
    // while channel 10 (position -6) and channel 64 (position 48, equal to kCells) are not on
    // screen and are skipped.
    const int64_t position = static_cast<int64_t>(channel) - static_cast<int64_t>(kColumns * m_firstRow);
    if (position >= 0 && position < static_cast<int64_t>(kCells))
    {
        m_cells[static_cast<size_t>(position)]->SetChannel(record);
    }
}

void CAreaViewMonitor::FeedVisible()
{
    for (uint32_t k = 0; k < kCells; ++k)
    {
        const uint32_t channel = kColumns * m_firstRow + k;
        // The last first row that fits is kRows - kVisibleRows = 58, whose last cell is channel
        // 58*8+47 = 511. A larger stored row, not yet clamped, would run past the table, and this
        // check leaves those cells unchanged.
        if (channel < kChannels)
        {
            m_cells[k]->SetChannel(m_channels[channel]);
        }
    }
}

void CAreaViewMonitor::RefreshScroll()
{
    m_scrollbar->SetEnabled(IsEnabled());
    // The bar spans kRows = 64 rows and shows kVisibleRows = 6 of them.
    m_scrollbar->SetRange(kRows, kVisibleRows, m_firstRow);
    // The bar limits the position; a stored row past the end follows it.
    if (m_scrollbar->GetPosition() != m_firstRow)
    {
        m_firstRow = m_scrollbar->GetPosition();
        FeedVisible();
    }
}

void CAreaViewMonitor::RefreshAll()
{
    for (uint32_t i = 0; i < kChannels; ++i)
    {
        CMonitorChannel& record = m_channels[i];
        // Flashes are cleared so that a universe switch does not light up every channel.
        record.highlight = 0;
        record.level = m_universe ? m_universe->GetLevel(i) : 0;
        SetCell(i, record);
    }
}

void CAreaViewMonitor::OnScroll(void* context, CScrollbar* bar)
{
    CAreaViewMonitor* self = static_cast<CAreaViewMonitor*>(context);
    self->m_scrolled = true;
    self->m_firstRow = bar->GetPosition();
    self->FeedVisible();
    // The bar is set again after the move so that its range and enabled state match the new row.
    self->RefreshScroll();
}

void CAreaViewMonitor::OnCellWheel(void* context, uint32_t channel, int step)
{
    CAreaViewMonitor* self = static_cast<CAreaViewMonitor*>(context);
    if (self->m_universe)
    {
        self->m_universe->Increment(channel, step);
    }
}

void CAreaViewMonitor::OnMouseWheel(const CPoint&, int step, bool& consumed)
{
    // A wheel event that something earlier has already consumed is left alone.
    if (!IsEnabled() || consumed)
    {
        return;
    }
    m_scrolled = true;
    // A zero step counts as downward.
    if (step <= 0)
    {
        if (m_scrollbar->CanScrollDown())
        {
            ++m_firstRow;
            FeedVisible();
        }
    }
    else if (m_scrollbar->CanScrollUp())
    {
        --m_firstRow;
        FeedVisible();
    }
    RefreshScroll();
    consumed = true;
}

void CAreaViewMonitor::OnTick(float)
{
    for (uint32_t i = 0; i < kChannels; ++i)
    {
        CMonitorChannel& record = m_channels[i];
        if (record.highlight == 0)
        {
            continue;
        }
        // From the flash value 255, a step of 3 per tick reaches 0 after exactly 85 ticks. Any
        // remainder below the step drops straight to 0, so the value cannot wrap.
        record.highlight =
            record.highlight < kFadeStep ? 0 : static_cast<uint8_t>(record.highlight - kFadeStep);
        SetCell(i, record);
    }
}

void CAreaViewMonitor::Update(CSubject* subject, int code)
{
    if (!subject)
    {
        return;
    }
    if (m_universes && subject == m_universes)
    {
        // A page shown before the engine announced its universes takes
        // the first one when it arrives.
        if (m_shown && !m_universe)
        {
            // The manager only reports that it changed, so the page picks universe 0 itself.
            SetUniverse(m_universes->GetUniverse(0));
        }
        RefreshScroll();
        return;
    }
    if (m_universe && subject == m_universe)
    {
        if (code == NOTIFY_RELEASE)
        {
            // The released universe is dropped, which also resets every record to level 0.
            SetUniverse(nullptr);
            return;
        }
        // Only the channel codes index the table; anything else is ignored.
        if (code >= kCodeChannel && code < kCodeChannel + static_cast<int>(kChannels))
        {
            // For example, code 1005 is channel 5; code 1512 is one past the table and is ignored.
            const uint32_t channel = static_cast<uint32_t>(code - kCodeChannel);
            CMonitorChannel& record = m_channels[channel];
            record.level = m_universe->GetLevel(channel);
            record.highlight = 255;
            SetCell(channel, record);
        }
    }
}

void CAreaViewMonitor::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // A second "visible" notice without a hide in between would observe the manager twice, so
        // it is ignored.
        if (m_shown)
        {
            return;
        }
        m_shown = true;
        if (m_universes)
        {
            Observe(m_universes);
        }
        SetUniverse(m_universes ? m_universes->GetUniverse(0) : nullptr);
        RefreshScroll();
        return;
    }
    m_shown = false;
    if (m_universes)
    {
        Unobserve(m_universes);
    }
    // Hiding stops all notifications: it releases the manager here and the universe through
    // SetUniverse.
    SetUniverse(nullptr);
}

void CAreaViewMonitor::Layout()
{
    // Layout can run before the constructor has built all the cells.
    if (m_cells.size() != kCells)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The caption is 40 wide on pages narrower than 800 and 50 wide otherwise.
    m_caption->SetRect(SkinPictures::Box(0, 0, width < 800 ? 40 : 50, height));
    m_scrollbar->SetRect(SkinPictures::Box(std::max(0, width - m_scrollbar->GetWidth()), 0, 40, height));
    const int32_t left = m_caption->GetX() + m_caption->GetWidth();
    // For example, on a 700 by 300 page with a 40-wide caption and bar, left is 40 and the bar
    // starts at 660, so each cell is (660 - 40 - 8) / 8 = 76 wide and 300 / 6 = 50 high. Each cell
    // is drawn 2 pixels smaller, at 74 by 48.
    const int32_t cellWidth = (m_scrollbar->GetX() - left - 8) / static_cast<int32_t>(kColumns);
    const int32_t cellHeight = height / static_cast<int32_t>(kVisibleRows);
    for (uint32_t k = 0; k < kCells; ++k)
    {
        const int32_t column = static_cast<int32_t>(k % kColumns);
        const int32_t row = static_cast<int32_t>(k / kColumns);
        m_cells[k]->SetRect(SkinPictures::Box(left + 4 + cellWidth * column, cellHeight * row,
                                              std::max(0, cellWidth - 2), std::max(0, cellHeight - 2)));
    }
}
