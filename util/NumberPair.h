#pragma once

#include <cstdint>
#include <string>

// A number of two parts joined by a point, such as a cue number 3.5.
class CNumberPair
{
public:
    CNumberPair() = default;
    CNumberPair(uint16_t major, uint16_t minor) : m_major(major), m_minor(minor) {}

    // A text that cannot be read yields zeros.
    void Parse(const std::string& text);

    uint16_t GetMajor() const { return m_major; }
    uint16_t GetMinor() const { return m_minor; }
    bool operator==(const CNumberPair& other) const
    {
        return m_major == other.m_major && m_minor == other.m_minor;
    }

private:
    uint16_t m_major = 0;
    uint16_t m_minor = 0;
};
