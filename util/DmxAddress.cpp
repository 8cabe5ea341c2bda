/*
 * Parses and prints DMX addresses written as a 1-based universe and a channel, stored with the
 * universe 0-based.
 */
#include "util/DmxAddress.h"

#include <boost/lexical_cast.hpp>

#include <cstdio>
#include <vector>

// Splits at every '.' or ':' and converts at most the first five parts; any of those that is not a
// number rejects the text, and parts after the second are otherwise ignored. "2:17" gives universe
// 1, channel 17; "2" alone changes only the universe.
bool CDmxAddress::Parse(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        const size_t separator = text.find_first_of(".:", start);
        parts.push_back(
            text.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
        if (separator == std::string::npos)
        {
            break;
        }
        start = separator + 1;
    }
    uint32_t numbers[5] = {0, 0, 0, 0, 0};
    const size_t count = parts.size() < 5 ? parts.size() : 5;
    for (size_t i = 0; i < count; ++i)
    {
        try
        {
            numbers[i] = boost::lexical_cast<uint32_t>(parts[i]);
        }
        catch (const boost::bad_lexical_cast&)
        {
            return false;
        }
    }
    // Universe 0 or a channel outside the universe would otherwise wrap onto
    // some other, valid-looking address.
    if (numbers[0] < 1 || numbers[0] > 256)
    {
        return false;
    }
    if (count >= 2 && (numbers[1] < 1 || numbers[1] > 512))
    {
        return false;
    }
    m_universe = static_cast<uint8_t>(numbers[0] - 1);
    if (count >= 2)
    {
        m_channel = static_cast<uint16_t>(numbers[1]);
    }
    return true;
}

std::string CDmxAddress::GetText() const
{
    char buffer[32];
    // Adds the 1 back, so "2:17" prints as it was parsed.
    std::snprintf(buffer, sizeof(buffer), "%u:%u", static_cast<unsigned int>(m_universe) + 1,
                  static_cast<unsigned int>(m_channel));
    return buffer;
}
