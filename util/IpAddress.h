#pragma once

#include <cstdint>
#include <string>

// An IPv4 address with a port (0 when none was given).
class CIpAddress
{
public:
    CIpAddress() = default;

    // True when the text was taken; otherwise the address is unchanged.
    bool Parse(const std::string& text);

    uint8_t GetPart(int index) const { return m_parts[index]; }
    uint16_t GetPort() const { return m_port; }

private:
    uint8_t m_parts[4] = {0, 0, 0, 0};
    uint16_t m_port = 0;
};
