#pragma once

#include <cstdint>
#include <string>

// A DMX start address: universe counted from 0, channel 1..512.
class CDmxAddress
{
public:
    CDmxAddress() = default;
    CDmxAddress(uint8_t universe, uint16_t channel) : m_universe(universe), m_channel(channel) {}

    // Reads "universe:channel" (universe counted from 1; "." also separates).
    // A text without a separator sets only the universe. False, leaving the
    // address unchanged, when a part is not a number, the universe is not
    // 1..256 or the channel not 1..512.
    bool Parse(const std::string& text);
    // "%u:%u" of the universe counted from 1 and the channel.
    std::string GetText() const;

    uint8_t GetUniverse() const { return m_universe; }
    uint16_t GetChannel() const { return m_channel; }
    bool operator==(const CDmxAddress& other) const
    {
        return m_universe == other.m_universe && m_channel == other.m_channel;
    }

private:
    uint8_t m_universe = 0;
    uint16_t m_channel = 1;
};
