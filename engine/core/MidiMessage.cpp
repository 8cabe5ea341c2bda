#include "engine/core/MidiMessage.h"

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

    int channel = 0;
    if (std::sscanf(text.c_str(), "Channel %i", &channel) == 1 ||
        std::sscanf(text.c_str(), "channel %i", &channel) == 1)
    {
        m_channel = channel;
    }
    else
    {
        m_channel = kAnyChannel;
    }

    unsigned kind = 0;
    m_kind = std::sscanf(second.c_str(), " Message %u", &kind) == 1 ? kind : static_cast<uint32_t>(mmNoteOff);

    unsigned index = 0;
    SetIndex(std::sscanf(third.c_str(), " Index %u", &index) == 1 ? index : 0);
}

std::string CMidiMessage::ToDisplayText() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "%s - Index %u", GetMidiKindName(m_kind).c_str(),
                  static_cast<unsigned>(m_index));
    return buffer;
}
