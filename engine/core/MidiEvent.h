#pragma once

#include "engine/core/MidiMessage.h"
#include "util/TimeValue.h"

#include <cstdint>

// One received or outgoing MIDI message: its address, the second data byte
// and the time of day it was read at.
class CMidiEvent
{
public:
    CMidiEvent() = default;
    explicit CMidiEvent(const CTimeValue& time) : m_time(time) {}

    const CMidiMessage& GetMessage() const { return m_message; }
    void SetMessage(const CMidiMessage& message) { m_message = message; }
    uint8_t GetValue() const { return m_value; }
    void SetValue(uint8_t value) { m_value = value; }
    // The data byte spread over 0..255, so that 127 reaches exactly 255.
    uint32_t GetScaledValue() const { return m_value == 127 ? 255u : 2u * m_value; }
    const CTimeValue& GetTime() const { return m_time; }

    // Equal data bytes and matching addresses.
    bool Equals(const CMidiEvent& other) const
    {
        return m_value == other.m_value && m_message.Matches(other.m_message);
    }

private:
    uint8_t m_value = 0;
    CMidiMessage m_message;
    CTimeValue m_time;
};
