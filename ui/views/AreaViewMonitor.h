#pragma once

#include "ui/graphics/Area.h"
#include "ui/widgets/MonitorChannel.h"

#include <cstdint>
#include <vector>

class CCaptionBar;
class CControlMonitor;
class CProxyTavrik;
class CPrxOptions;
class CPrxUniverse;
class CPrxUniverseManager;
class CScrollbar;

// The "DMX Monitor" options page: the 512 levels of the first universe, 8
// channels a row and 6 rows at a time. A channel that changes flashes and
// fades back over 85 ticks; the wheel scrolls (the position is kept in the
// settings), Ctrl with the wheel nudges the channel under the pointer.
class CAreaViewMonitor : public CArea
{
public:
    static constexpr uint32_t kChannels = 512;
    static constexpr uint32_t kColumns = 8;
    static constexpr uint32_t kVisibleRows = 6;
    static constexpr uint32_t kRows = kChannels / kColumns;
    static constexpr uint32_t kCells = kColumns * kVisibleRows;
    static constexpr uint8_t kFadeStep = 3;

    CAreaViewMonitor(CArea* parent, CProxyTavrik* root);
    ~CAreaViewMonitor() override;

    void SetUniverse(CPrxUniverse* universe);
    CPrxUniverse* GetUniverse() const { return m_universe; }
    uint32_t GetFirstRow() const { return m_firstRow; }
    const CMonitorChannel& GetRecord(uint32_t channel) const { return m_channels[channel % kChannels]; }
    CControlMonitor* GetCell(uint32_t index) const;
    CScrollbar* GetScrollbar() const { return m_scrollbar; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;
    void OnTick(float seconds) override;
    void OnVisibilityChanged() override;

private:
    static void OnScroll(void* context, CScrollbar* bar);
    static void OnCellWheel(void* context, uint32_t channel, int step);
    void SetCell(uint32_t channel, const CMonitorChannel& record);
    void RefreshScroll();
    void RefreshAll();
    void FeedVisible();

    CScrollbar* m_scrollbar = nullptr;
    CCaptionBar* m_caption = nullptr;
    CPrxUniverseManager* m_universes = nullptr;
    CPrxUniverse* m_universe = nullptr;
    CPrxOptions* m_options = nullptr;
    std::vector<CMonitorChannel> m_channels;
    std::vector<CControlMonitor*> m_cells;
    uint32_t m_firstRow = 0;
    // The stored row when the page was built, and whether the operator has
    // scrolled since.
    uint32_t m_storedRowSeen = 0;
    bool m_scrolled = false;
    bool m_shown = false;
};
