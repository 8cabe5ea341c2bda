#pragma once

#include "engine/core/PersRangeValue.h"
#include "engine/personality/ChannelFunction.h"

#include <cstdint>
#include <string>

class TiXmlElement;
class TiXmlNode;

// One channel-function range: on the channel at offset from the fixture's
// start, the DMX values from..to mean the function. A cleared value is the
// answer of every lookup that finds nothing; callers test IsDefined.
class CDmxFunction
{
public:
    static const uint32_t kMaxOffset = 511;

    CDmxFunction() = default;
    explicit CDmxFunction(ChannelFunction function) : m_function(function) {}

    void Clear() { *this = CDmxFunction(); }
    // Stores the fields as given and marks the value defined.
    void Set(ChannelFunction function, uint32_t offset, uint8_t from, uint8_t to);
    void Assign(const CDmxFunction& other) { *this = other; }

    bool operator==(const CDmxFunction& other) const;
    bool operator!=(const CDmxFunction& other) const { return !(*this == other); }

    uint32_t GetOffset() const { return m_offset; }
    uint8_t GetFrom() const { return m_from; }
    uint8_t GetTo() const { return m_to; }
    ChannelFunction GetFunction() const { return m_function; }
    bool IsDefined() const { return m_defined; }
    uint8_t GetLowest() const { return m_from < m_to ? m_from : m_to; }
    uint8_t GetHighest() const { return m_from < m_to ? m_to : m_from; }

    // The setters clamp and mark the value defined.
    void SetOffset(int offset);
    void SetFrom(int from);
    void SetTo(int to);
    void SetFunction(ChannelFunction function) { m_function = function; }
    void SetDefined(bool defined) { m_defined = defined; }

    bool Contains(int value) const { return value >= GetLowest() && value <= GetHighest(); }
    int ScaleByte(uint8_t level) const;
    int ScaleNormalised(float level) const;
    float GetPosition(uint8_t value) const;

    // The form a range travels in as a typed value.
    CPersRangeValue ToRangeValue() const;
    static CDmxFunction FromRangeValue(const CPersRangeValue& value);

    void WriteXml(TiXmlNode* parent) const;
    void ReadXml(const TiXmlNode* node);

    // Readers and writer of a range element, shared with the range objects. Each
    // answers false, logging why, when the element holds something it must
    // not store: an offset past the last channel, a DMX value outside a byte
    // or text that is no number. The outputs are then left untouched.
    static bool ReadXmlOffset(const TiXmlElement* element, uint32_t& offset);
    static bool ReadXmlValues(const TiXmlElement* element, uint8_t& from, uint8_t& to);
    static void WriteXmlElement(TiXmlNode* parent, ChannelFunction function, uint32_t offset, uint8_t from,
                                uint8_t to);

private:
    uint32_t m_offset = 0;
    uint8_t m_from = 0;
    uint8_t m_to = 255;
    bool m_defined = false;
    ChannelFunction m_function = cfUnknown;
};
