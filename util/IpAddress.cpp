/*
 * Parses dotted IPv4 text, with an optional port after a colon, into four byte parts and a 16-bit
 * port. The text must first match one of two whole-string patterns. The numbers are then cut out
 * at each '.' or ':' and converted. The parts and port are written only once every check has
 * passed, so a refused text leaves the address as it was.
 */
#include "util/IpAddress.h"

#include <boost/regex.hpp>

#include <cstdlib>

namespace
{
const char* const kAddressPattern =
    "\\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
    "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b";
const char* const kAddressWithPortPattern =
    "\\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
    "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\:([0-9][0-9]?[0-9]?[0-"
    "9]?[0-9]?)\\b";
} // namespace

bool CIpAddress::Parse(const std::string& text)
{
    // Static, so each pattern is compiled once, on the first call.
    static const boost::regex address(kAddressPattern);
    static const boost::regex addressWithPort(kAddressWithPortPattern);
    try
    {
        // regex_match needs the whole text to match, so surrounding spaces or extra text make it
        // refuse.
        if (!boost::regex_match(text, address) && !boost::regex_match(text, addressWithPort))
        {
            return false;
        }
    }
    catch (const std::exception&)
    {
        return false;
    }
    // The fifth slot stays 0 when the text has no port, which gives port 0.
    unsigned long numbers[5] = {0, 0, 0, 0, 0};
    int count = 0;
    size_t start = 0;
    while (count < 5)
    {
        const size_t delimiter = text.find_first_of(".:", start);
        const std::string part =
            text.substr(start, delimiter == std::string::npos ? std::string::npos : delimiter - start);
        numbers[count++] = std::strtoul(part.c_str(), nullptr, 10);
        if (delimiter == std::string::npos)
        {
            break;
        }
        start = delimiter + 1;
    }
    // The pattern admits five port digits; a port beyond 16 bits is refused
    // rather than wrapped onto some other port.
    if (numbers[4] > 65535)
    {
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        m_parts[i] = static_cast<uint8_t>(numbers[i]);
    }
    m_port = static_cast<uint16_t>(numbers[4]);
    return true;
}
