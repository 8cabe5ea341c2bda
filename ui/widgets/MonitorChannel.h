#pragma once

#include <cstdint>

// One channel of the DMX monitor page, as its cells show it: the level, a
// change highlight the page sets to 255 when the level changes and lets
// fade, and the channel's 0-based index.
class CMonitorChannel
{
public:
    CMonitorChannel() = default;
    CMonitorChannel(uint8_t level, uint8_t highlight, uint32_t channel)
        : level(level), highlight(highlight), channel(channel)
    {
    }

    // Level, highlight and channel all 0.
    void Clear()
    {
        level = 0;
        highlight = 0;
        channel = 0;
    }
    // Level and highlight compared together, then the channel.
    bool Differs(const CMonitorChannel& other) const
    {
        return level != other.level || highlight != other.highlight || channel != other.channel;
    }

    uint8_t level = 0;
    uint8_t highlight = 0;
    uint32_t channel = 0;
};
