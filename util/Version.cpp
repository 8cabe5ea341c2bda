/*
 * Reads, prints and compares three-part version numbers major.minor.build. Parse splits the text
 * at its first two dots and reads each part, so a missing or unreadable part stays 0. Comparisons
 * go part by part from the major number down.
 */
#include "util/Version.h"

#include "util/TextScan.h"

#include <cstdio>

namespace
{
uint32_t ReadPart(const std::string& text)
{
    double number = 0.0;
    // An empty part, as in "1..3", or one that ScanText cannot read, gives 0.
    if (text.empty() || ScanText(text.c_str(), "%u", &number, 1) != 1)
    {
        return 0;
    }
    return static_cast<uint32_t>(number);
}
} // namespace

void CVersion::Parse(const std::string& text)
{
    // All three parts are reset first, so "2" gives 2.0.0 and an empty text gives 0.0.0.
    m_major = 0;
    m_minor = 0;
    m_build = 0;
    if (text.empty())
    {
        return;
    }
    const size_t first = text.find('.');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    m_major = ReadPart(text.substr(0, first));
    if (first != std::string::npos)
    {
        // second - first - 1 is the length between the dots: in "1.22.3", first is 1 and second is
        // 4, so the minor part is "22".
        m_minor = ReadPart(
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
    if (second != std::string::npos)
    {
        m_build = ReadPart(text.substr(second + 1));
    }
}

std::string CVersion::GetText() const
{
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%u.%u.%u", m_major, m_minor, m_build);
    return buffer;
}

bool CVersion::operator==(const CVersion& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_build == other.m_build;
}

bool CVersion::operator>(const CVersion& other) const
{
    if (m_major != other.m_major)
    {
        return m_major > other.m_major;
    }
    if (m_minor != other.m_minor)
    {
        return m_minor > other.m_minor;
    }
    return m_build > other.m_build;
}
