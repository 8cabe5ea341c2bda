#pragma once

#include "ui/graphics/Area.h"
#include "ui/widgets/MonitorChannel.h"
#include "util/Rgba.h"

#include <cstdint>

// One cell of the DMX monitor page: the 1-based channel number in a green
// strip over the channel's level, both in three digits. The green brightens
// with the change highlight. A wheel step with Ctrl held asks the owner to
// change the channel and goes no further; without Ctrl the step passes on
// (the page scrolls). 100 x 40; a cell of 50 x 30 or less draws nothing.
class CControlMonitor : public CArea
{
public:
    // Called as (context, channel index, step); counts as set when the
    // context is.
    typedef void (*Callback)(void* context, uint32_t channel, int step);

    static const CRgba kDarkGreen;
    static const CRgba kBrightGreen;

    explicit CControlMonitor(CArea* parent);

    // Repaints only when the record differs from the one shown.
    void SetChannel(const CMonitorChannel& channel);
    const CMonitorChannel& GetChannel() const { return m_channel; }
    void SetCallback(void* context, Callback function);

    void Draw() override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;

private:
    CMonitorChannel m_channel;
    void* m_context = nullptr;
    Callback m_function = nullptr;
};
