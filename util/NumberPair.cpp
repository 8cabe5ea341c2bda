/*
 * Splits a "major.minor" text at its first point and reads each side as a number, keeping its low
 * 16 bits. The part between the first and second points is the minor, so "3.5.2" splits into "3"
 * and "5".
 */
#include "util/NumberPair.h"

#include "util/TextScan.h"

namespace
{
uint16_t ReadLow16(const std::string& text)
{
    double number = 0.0;
    if (ScanText(text.c_str(), "%u", &number, 1) != 1)
    {
        return 0;
    }
    // The low 16 bits are kept: 70000 becomes 4464.
    return static_cast<uint16_t>(static_cast<uint32_t>(number) & 0xFFFF);
}
} // namespace

void CNumberPair::Parse(const std::string& text)
{
    m_major = 0;
    m_minor = 0;
    if (text.empty())
    {
        return;
    }
    const size_t point = text.find('.');
    std::string minorText;
    if (point != std::string::npos)
    {
        const size_t next = text.find('.', point + 1);
        minorText = text.substr(point + 1, next == std::string::npos ? std::string::npos : next - point - 1);
    }
    m_major = ReadLow16(text.substr(0, point));
    m_minor = ReadLow16(minorText);
}
