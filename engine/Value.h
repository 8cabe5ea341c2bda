#pragma once

#include <cstdint>
#include <string>

// The kinds of typed value. The numbers are stored in files and messages.
enum TValueType : uint32_t
{
    vtFloat = 0,
    vtUnsigned = 1,
    vtString = 2,
    vtColour = 3,
    vtPlayState = 4,
    vtBool = 5,
    vtCoordinate = 6,
    vtTime = 7,
    vtMidiAddress = 8,
    vtCommand = 9,
    vtCueCondition = 10,
    vtCueState = 11,
    vtPlaybackFunction = 12,
    vtShape = 13,
    vtFrame = 14,
    vtDate = 15,
    vtDateAndTime = 16,
    vtWeekdayAndTime = 17,
    vtTempoDivider = 18,
    vtAction = 19,
    vtActionlist = 20,
    vtIpAddress = 21,
    vtVersion = 22,
    vtDigest = 23,
    vtDmxAddress = 24,
    vtRange = 25,
    vtMacAddress = 26,
    vtPath = 27,
    vtMoney = 28,
    vtImage = 29,
    vtPercentage = 30,
    vtPoint = 31,
    vtCueNumber = 32,
    vtUdpMessage = 33,
    vtMidiMessage = 34,
    vtConnection = 35,
    vtTimecode = 36,
    vtUnknown = 37,
};

// The typed value carried by every message, task, trigger and attribute.
// This holds the scalar kinds; the payload kinds are filled in as their
// value types arrive.
class CValue
{
public:
    CValue();
    explicit CValue(TValueType type);
    CValue(float value);
    CValue(uint32_t value);
    CValue(const std::string& text);
    CValue(bool value);

    void Reset(TValueType type);

    TValueType GetType() const { return m_type; }
    float GetFloat() const { return m_value; }
    uint32_t GetUnsigned() const { return m_unsigned; }
    bool GetBool() const { return m_unsigned != 0; }
    const std::string& GetString() const { return m_text; }

    bool operator==(const CValue& other) const;
    bool operator!=(const CValue& other) const { return !(*this == other); }

private:
    TValueType m_type = vtUnknown;
    float m_value = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    std::string m_text;
    uint32_t m_unsigned = 0;
};
