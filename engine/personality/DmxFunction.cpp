/*
 * Implements the range value: clamping setters, scaling of levels into the from..to span, packing
 * into a three-word range value, and the XML range element. The static readers check their text
 * and log a problem before they touch their outputs. ReadXml builds on them, so a bad attribute
 * leaves the old field in place.
 */
#include "engine/personality/DmxFunction.h"

#include "util/Log.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* const kLogSource = "Model";

int Clamp(int value, int lowest, int highest)
{
    return value < lowest ? lowest : (value > highest ? highest : value);
}

// Reads a decimal integer that fills the text (blanks around it allowed).
bool ParseInteger(const char* text, long& value)
{
    if (!text)
    {
        return false;
    }
    // errno is reset first so that an ERANGE left by an earlier call cannot reject a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    // Rejects text with no digits, such as "" or "x", and values outside the range of long; strtol
    // itself skips leading blanks.
    if (end == text || errno == ERANGE)
    {
        return false;
    }
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
    {
        ++end;
    }
    // Anything left after the trailing blanks fails the parse, so "12 " passes and "12a" does not.
    return *end == '\0';
}

std::string Quoted(const char* text)
{
    return std::string("\"") + (text ? text : "") + "\"";
}
} // namespace

void CDmxFunction::Set(ChannelFunction function, uint32_t offset, uint8_t from, uint8_t to)
{
    m_function = function;
    m_offset = offset;
    m_from = from;
    m_to = to;
    m_defined = true;
}

bool CDmxFunction::operator==(const CDmxFunction& other) const
{
    return m_function == other.m_function && m_from == other.m_from && m_to == other.m_to &&
           m_offset == other.m_offset && m_defined == other.m_defined;
}

void CDmxFunction::SetOffset(int offset)
{
    // Out-of-range input is clamped, not rejected: 600 becomes 511 and -3 becomes 0.
    m_offset = static_cast<uint32_t>(Clamp(offset, 0, kMaxOffset));
    m_defined = true;
}

void CDmxFunction::SetFrom(int from)
{
    m_from = static_cast<uint8_t>(Clamp(from, 0, 255));
    m_defined = true;
}

void CDmxFunction::SetTo(int to)
{
    m_to = static_cast<uint8_t>(Clamp(to, 0, 255));
    m_defined = true;
}

int CDmxFunction::ScaleByte(uint8_t level) const
{
    // Exact in integers: the result is never negative, so the division
    // truncates the way the worked values expect (255..0 at level 1 is 254).
    const int span = static_cast<int>(m_to) - static_cast<int>(m_from);
    // Example: from 10, to 20 and level 128 give (2550 + 1280) / 255 = 15.
    return (static_cast<int>(m_from) * 255 + static_cast<int>(level) * span) / 255;
}

int CDmxFunction::ScaleNormalised(float level) const
{
    if (!(level > 0.0f))
    {
        level = 0.0f; // NaN too
    }
    else if (level > 1.0f)
    {
        level = 1.0f;
    }
    const int span = static_cast<int>(m_to) - static_cast<int>(m_from);
    // The product is truncated toward zero, so level 0.5 on 0..255 gives 127.
    return static_cast<int>(m_from + static_cast<double>(level) * span);
}

float CDmxFunction::GetPosition(uint8_t value) const
{
    // A range of one value would divide by zero, so its position is 0.
    if (m_to == m_from)
    {
        return 0.0f;
    }
    // The position is measured from from toward to, so a falling range 200..100 gives 0.5 at 150.
    // Values outside the range give results outside 0..1.
    return (static_cast<float>(value) - m_from) / (static_cast<float>(m_to) - m_from);
}

CPersRangeValue CDmxFunction::ToRangeValue() const
{
    // Word 1 holds from in bits 0-7, to in bits 8-15 and the defined flag in bit 16. For example,
    // from 10, to 20 and defined give 0x1140A.
    const uint32_t bytes =
        m_from | (static_cast<uint32_t>(m_to) << 8) | (static_cast<uint32_t>(m_defined) << 16);
    return CPersRangeValue(m_offset, bytes, m_function);
}

CDmxFunction CDmxFunction::FromRangeValue(const CPersRangeValue& value)
{
    CDmxFunction result;
    const uint32_t offset = value.GetWord(0);
    // Offsets above 511 are clamped and function numbers of 64 or more become cfUnknown, so the
    // result stays within the setters' ranges.
    result.m_offset = offset > kMaxOffset ? kMaxOffset : offset;
    const uint32_t bytes = value.GetWord(1);
    result.m_from = static_cast<uint8_t>(bytes & 0xFF);
    result.m_to = static_cast<uint8_t>((bytes >> 8) & 0xFF);
    result.m_defined = ((bytes >> 16) & 1) != 0;
    const uint32_t function = value.GetWord(2);
    result.m_function = function < kChannelFunctionCount ? static_cast<ChannelFunction>(function) : cfUnknown;
    return result;
}

void CDmxFunction::WriteXmlElement(TiXmlNode* parent, ChannelFunction function, uint32_t offset, uint8_t from,
                                   uint8_t to)
{
    if (!parent)
    {
        return;
    }
    // Cold white is written by its old name, which every reader understands.
    std::string name;
    if (function == cfColdWhite)
    {
        name = "White";
    }
    else if (function == cfColdWhiteLsb)
    {
        name = "White LSB";
    }
    else
    {
        name = GetChannelFunctionName(function);
    }
    // The element text holds both bytes as "from,to", such as "0,255", and ReadXmlValues splits it
    // at the first comma.
    TiXmlElement element("range");
    element.SetAttribute("function", name);
    element.SetAttribute("offset", static_cast<int>(offset));
    char text[16];
    std::snprintf(text, sizeof(text), "%u,%u", static_cast<unsigned>(from), static_cast<unsigned>(to));
    element.InsertEndChild(TiXmlText(text));
    parent->InsertEndChild(element);
}

void CDmxFunction::WriteXml(TiXmlNode* parent) const
{
    WriteXmlElement(parent, m_function, m_offset, m_from, m_to);
}

bool CDmxFunction::ReadXmlOffset(const TiXmlElement* element, uint32_t& offset)
{
    // A missing attribute returns false without logging; only text that is present but bad is
    // logged.
    const char* text = element ? element->Attribute("offset") : nullptr;
    if (!text)
    {
        return false;
    }
    long value = 0;
    if (!ParseInteger(text, value) || value < 0 || value > static_cast<long>(kMaxOffset))
    {
        LogMessage(kLogSource, "ERROR: Invalid range offset " + Quoted(text) + ".");
        return false;
    }
    offset = static_cast<uint32_t>(value);
    return true;
}

bool CDmxFunction::ReadXmlValues(const TiXmlElement* element, uint8_t& from, uint8_t& to)
{
    const char* text = element ? element->GetText() : nullptr;
    if (!text)
    {
        return false;
    }
    const std::string all(text);
    // The text is split at the first comma, so "10,20,30" fails because the second part is
    // "20,30". Blanks after the comma pass because strtol skips them.
    const size_t comma = all.find(',');
    long first = 0;
    long last = 0;
    if (comma == std::string::npos || !ParseInteger(all.substr(0, comma).c_str(), first) ||
        !ParseInteger(all.substr(comma + 1).c_str(), last) || first < 0 || first > 255 || last < 0 ||
        last > 255)
    {
        LogMessage(kLogSource, "ERROR: Invalid range values " + Quoted(text) + ".");
        return false;
    }
    from = static_cast<uint8_t>(first);
    to = static_cast<uint8_t>(last);
    return true;
}

void CDmxFunction::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    if (const char* name = element->Attribute("function"))
    {
        const ChannelFunction function = ParseChannelFunction(name);
        // An unknown function name keeps the current function rather than storing cfUnknown.
        if (function != cfUnknown)
        {
            m_function = function;
        }
    }
    // Each reader leaves its fields unchanged when it fails, yet the value is marked defined
    // afterwards whatever they returned.
    ReadXmlOffset(element, m_offset);
    ReadXmlValues(element, m_from, m_to);
    m_defined = true;
}
