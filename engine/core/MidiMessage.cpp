#include "engine/core/MidiMessage.h"

#include <cstdint>
#include <cstdio>

namespace
{
const char* const kKindNames[] = {"Note Off",       "Note On",          "AfterTouch",  "Control Change",
                                  "Program Change", "Channel Pressure", "Pitch Wheel", "Clock"};

// The part after the separator that ends the first field. Texts written by
// this program separate the fields by " - "; looking for that first keeps a
// negative channel ("Channel -1 - ...") from being taken for the separator.
// Texts without it fall back to the first dash, and a text without any dash
// is its own next part.
std::string NextPart(const std::string& part)
{
    size_t dash = part.find(" - ");
    if (dash != std::string::npos)
    {
        return part.substr(dash + 2);
    }
    dash = part.find('-');
    return dash == std::string::npos ? part : part.substr(dash + 1);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads "<word> <number>" at the start of text, blanks allowed before the
// number (and before the word when leadingBlanks). The number is decimal
// only, so that a zero-padded "08" reads as 8, and must lie within minimum
// and maximum; anything after it is ignored. False when the word or a
// number in range is not there.
bool ReadWordNumber(const std::string& text, const char* word, bool leadingBlanks, int64_t minimum,
                    int64_t maximum, int64_t& value)
{
    size_t pos = 0;
    if (leadingBlanks)
    {
        while (pos < text.size() && IsBlank(text[pos]))
        {
            ++pos;
        }
    }
    const std::string expected(word);
    if (text.compare(pos, expected.size(), expected) != 0)
    {
        return false;
    }
    pos += expected.size();
    while (pos < text.size() && IsBlank(text[pos]))
    {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        negative = text[pos] == '-';
        ++pos;
    }
    const int64_t limit = negative ? -minimum : maximum;
    int64_t number = 0;
    size_t digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits)
    {
        number = number * 10 + (text[pos] - '0');
        if (number > limit)
        {
            return false;
        }
    }
    if (digits == 0)
    {
        return false;
    }
    value = negative ? -number : number;
    return true;
}
} // namespace

std::string GetMidiKindName(uint32_t kind)
{
    if (kind >= mmNoteOff && kind <= mmClock)
    {
        return kKindNames[kind - mmNoteOff];
    }
    return "Unknown";
}

CMidiMessage::CMidiMessage(uint32_t kind, int32_t channel, uint32_t index) : m_kind(kind), m_channel(channel)
{
    SetIndex(index);
}

void CMidiMessage::FromPacked(uint32_t packed)
{
    m_channel = static_cast<int32_t>((packed >> 8) & 15);
    m_kind = (packed >> 12) & 15;
    m_index = static_cast<uint8_t>(packed & 255);
}

bool CMidiMessage::Matches(const CMidiMessage& other) const
{
    if (m_channel != kAnyChannel && other.m_channel != kAnyChannel && m_channel != other.m_channel)
    {
        return false;
    }
    return m_kind == other.m_kind && m_index == other.m_index;
}

std::string CMidiMessage::ToText() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "Channel %i - Message %u - Index %u", m_channel, m_kind,
                  static_cast<unsigned>(m_index));
    return buffer;
}

void CMidiMessage::Parse(const std::string& text)
{
    const std::string second = NextPart(text);
    const std::string third = NextPart(second);

    int64_t number = 0;
    if (ReadWordNumber(text, "Channel", false, INT32_MIN, INT32_MAX, number) ||
        ReadWordNumber(text, "channel", false, INT32_MIN, INT32_MAX, number))
    {
        m_channel = static_cast<int32_t>(number);
    }
    else
    {
        m_channel = kAnyChannel;
    }

    m_kind = ReadWordNumber(second, "Message", true, 0, UINT32_MAX, number)
                 ? static_cast<uint32_t>(number)
                 : static_cast<uint32_t>(mmNoteOff);

    SetIndex(ReadWordNumber(third, "Index", true, 0, UINT32_MAX, number) ? static_cast<uint32_t>(number) : 0);
}

std::string CMidiMessage::ToDisplayText() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "%s - Index %u", GetMidiKindName(m_kind).c_str(),
                  static_cast<unsigned>(m_index));
    return buffer;
}
