/*
 * Holds a version number as three unsigned parts, each zero by default. Equality and greater-than
 * are the base comparisons, and !=, >= and <= are built from them.
 */
#pragma once

#include <cstdint>
#include <string>

// A version number major.minor.build.
class CVersion
{
public:
    CVersion() = default;
    CVersion(uint32_t major, uint32_t minor, uint32_t build) : m_major(major), m_minor(minor), m_build(build)
    {
    }

    void Parse(const std::string& text);
    std::string GetText() const;

    bool operator==(const CVersion& other) const;
    bool operator!=(const CVersion& other) const { return !(*this == other); }
    bool operator>(const CVersion& other) const;
    bool operator>=(const CVersion& other) const { return *this > other || *this == other; }
    // Defined as "not greater", so it holds for equal versions without calling ==.
    bool operator<=(const CVersion& other) const { return !(*this > other); }

    uint32_t GetMajor() const { return m_major; }
    uint32_t GetMinor() const { return m_minor; }
    uint32_t GetBuild() const { return m_build; }

private:
    uint32_t m_major = 0;
    uint32_t m_minor = 0;
    uint32_t m_build = 0;
};
