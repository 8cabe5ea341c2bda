#pragma once

#include <cstdint>
#include <string>

// The high four bits of a MIDI status byte; every system message counts as
// a clock message.
enum MidiMessageKind : uint32_t
{
    mmNoteOff = 8,
    mmNoteOn = 9,
    mmAfterTouch = 10,
    mmControlChange = 11,
    mmProgramChange = 12,
    mmChannelPressure = 13,
    mmPitchWheel = 14,
    mmClock = 15,
};

// "Unknown" for any code outside 8..15.
std::string GetMidiKindName(uint32_t kind);

// The address of a MIDI message: its kind, its channel and its first data
// byte. It is the key by which MIDI input finds its action triggers.
class CMidiMessage
{
public:
    static constexpr int32_t kAnyChannel = -1;

    CMidiMessage() = default;
    CMidiMessage(uint32_t kind, int32_t channel, uint32_t index);

    void Assign(const CMidiMessage& other) { *this = other; }
    // Status byte in bits 8 to 15, first data byte in bits 0 to 7.
    void FromPacked(uint32_t packed);

    uint32_t GetKind() const { return m_kind; }
    void SetKind(uint32_t kind) { m_kind = kind; }
    int32_t GetChannel() const { return m_channel; }
    void SetChannel(int32_t channel) { m_channel = channel; }
    uint8_t GetIndex() const { return m_index; }
    void SetIndex(uint32_t index) { m_index = static_cast<uint8_t>(index & 0xFF); }

    // Equal kind and index on the same channel, or on any channel when
    // either side names channel -1.
    bool Matches(const CMidiMessage& other) const;
    bool Differs(const CMidiMessage& other) const { return !Matches(other); }
    // Messages order by channel alone.
    bool IsLess(const CMidiMessage& other) const { return m_channel < other.m_channel; }
    bool IsGreater(const CMidiMessage& other) const { return m_channel > other.m_channel; }
    bool operator<(const CMidiMessage& other) const { return IsLess(other); }

    // "Channel %i - Message %u - Index %u".
    std::string ToText() const;
    // Reads the storage text; parts that do not read take their defaults
    // (channel -1, kind Note Off, index 0). The numbers are decimal and
    // must fit 32 bits (signed for the channel), else their part does not
    // read; the index keeps the low 8 bits. Never fails.
    void Parse(const std::string& text);
    // "%s - Index %u" with the kind's name.
    std::string ToDisplayText() const;

private:
    uint32_t m_kind = mmNoteOn;
    int32_t m_channel = 0;
    uint8_t m_index = 0;
};
