/*
 * Holds a tagged value in which m_type picks the storage in use: m_value for floats and
 * percentages, m_text, m_path or m_image for the text-like kinds, and a fixed byte payload for
 * every record kind, read and written by memcpy through Load and Store. Construction and Reset
 * zero the payload and give time and DMX kinds their start bytes. Text goes out through
 * GetDisplayText and GetStorageText and comes back through FromText and ParseInto, which ReadXml
 * calls after matching the type attribute by name. Comparison, ordering and arithmetic switch on
 * the left value's kind and leave the kinds they do not handle unchanged.
 */
#include "engine/core/Value.h"

#include "util/TextScan.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace
{
// Payload records of the kinds whose value type is not a plain record of
// its own (the calendar types carry a virtual table) or has no type at all.
struct SDateAndTimePayload
{
    CDate date;
    CTimeValue time;
};

// Load and Store copy the whole record, so this field order fixes the byte layout that the getter,
// ParseInto and PayloadEqual all share.
struct SWeekdayAndTimePayload
{
    CTimeValue time;
    uint8_t mask;
};

struct SUdpMessagePayload
{
    CTimeValue time;
    uint8_t address[4];
    uint16_t port;
    uint8_t bytes[32];
};

struct SConnectionPayload
{
    uint8_t address[4];
    uint16_t port;
    uint16_t portIndex;
};

// Six bytes in display order, written by ParseInto and printed by GetDisplayText.
struct SMacAddressPayload
{
    uint8_t bytes[6];
};

// Colour slots sit back to back at offset slot * sizeof(CColour16). These asserts stop a record
// from outgrowing the payload, where Store would write past the array.
static_assert(sizeof(CColour16) * CValue::kColourSlots <= CValue::kPayloadSize, "colour slots must fit");
static_assert(sizeof(SUdpMessagePayload) <= CValue::kPayloadSize, "UDP record must fit");
static_assert(sizeof(SDateAndTimePayload) <= CValue::kPayloadSize, "date and time must fit");
static_assert(sizeof(CMidiEvent) <= CValue::kPayloadSize, "MIDI event must fit");

// Indexed by TValueType, so the order must follow the enumeration. The assert below checks only
// the count, not the order.
const char* const kTypeNames[] = {"Float",
                                  "Unsigned",
                                  "String",
                                  "Colour",
                                  "Play State",
                                  "Bool",
                                  "Coordinate",
                                  "Time",
                                  "MIDI Address",
                                  "Command",
                                  "Cue Condition",
                                  "Cue State",
                                  "Playback Function",
                                  "Shape",
                                  "Frame",
                                  "Date",
                                  "Date and Time",
                                  "Weekday and Time",
                                  "Tempo Divider",
                                  "Action",
                                  "Actionlist",
                                  "IpAddress",
                                  "Version",
                                  "Digest",
                                  "DmxAddress",
                                  "Range",
                                  "MacAddress",
                                  "Path",
                                  "Money",
                                  "Image",
                                  "Percentage",
                                  "Point",
                                  "Cue Number",
                                  "UDP Message",
                                  "MIDI Message",
                                  "Connection",
                                  "Timecode",
                                  "Unknown"};
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == vtUnknown + 1, "one name per kind");

// Output longer than 255 characters is cut by vsnprintf, which still ends the buffer with a null.
std::string Format(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// The lengths must match exactly, so "ON " differs from "on". The casts to unsigned char keep
// toupper defined for bytes above 127.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
    {
        return false;
    }
    for (size_t i = 0; i < length; ++i)
    {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

// The whole text as a float: optional sign, digits with an optional point,
// an optional exponent, or nan/infinity. Nothing else, not even blanks.
bool ConvertFloat(const std::string& text, float& value)
{
    try
    {
        // lexical_cast throws on any character left over, which is what makes the whole text
        // count.
        value = boost::lexical_cast<float>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
}

// The whole text as a decimal number with an optional "+"; a "-" negates
// it modulo 2^32. Numbers beyond 32 bits do not convert.
bool ConvertUnsigned(const std::string& text, uint32_t& value)
{
    try
    {
        value = boost::lexical_cast<uint32_t>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
}

// Reads exactly two characters at text, so the caller must make sure both exist. For "3F" the
// result is 3 * 16 + 15 = 63.
bool ConvertHexByte(const char* text, uint8_t& value)
{
    int result = 0;
    for (int i = 0; i < 2; ++i)
    {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
        {
            digit = c - '0';
        }
        else if (c >= 'A' && c <= 'F')
        {
            digit = c - 'A' + 10;
        }
        else if (c >= 'a' && c <= 'f')
        {
            digit = c - 'a' + 10;
        }
        else
        {
            return false;
        }
        result = result * 16 + digit;
    }
    value = static_cast<uint8_t>(result);
    return true;
}

// A slot is free when every channel is zero, so an all-zero colour cannot be told apart from an
// empty slot.
bool IsColourFree(const CColour16& colour)
{
    for (int channel = 0; channel < CColour16::kChannels; ++channel)
    {
        if (colour.GetChannel(channel) != 0)
        {
            return false;
        }
    }
    return true;
}

// Zeroed channel by channel, so the result is free by IsColourFree whatever the default CColour16
// holds.
CColour16 FreeColour()
{
    CColour16 colour;
    for (int channel = 0; channel < CColour16::kChannels; ++channel)
    {
        colour.SetChannel(channel, 0);
    }
    return colour;
}

// Only kind, channel and index are compared; the message's other fields play no part in
// PayloadEqual.
bool SameMidiMessage(const CMidiMessage& a, const CMidiMessage& b)
{
    return a.GetKind() == b.GetKind() && a.GetChannel() == b.GetChannel() && a.GetIndex() == b.GetIndex();
}

// The word of a blank-separated text that starts at start, and the start of
// the rest after its blank (npos when there is no further blank).
std::string WordAt(const std::string& text, size_t start, size_t& rest)
{
    // For "a b c": from 0 the blank is at 1, giving "a" and rest 2; from 2 it gives "b" and rest
    // 4; from 4 there is no blank, giving "c" and rest npos.
    const size_t blank = text.find(' ', start);
    rest = blank == std::string::npos ? std::string::npos : blank + 1;
    return text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
}
} // namespace

// memcpy reads the bytes without needing alignment. The caller must keep offset + sizeof(T) within
// the payload.
template <class T> T CValue::Load(size_t offset) const
{
    static_assert(std::is_trivially_copyable<T>::value, "payload types are copied as bytes");
    T value;
    std::memcpy(static_cast<void*>(&value), m_payload + offset, sizeof(T));
    return value;
}

// Only sizeof(T) bytes at offset are overwritten and the bytes after them keep what they held,
// which is why PayloadEqual also compares the tail.
template <class T> void CValue::Store(const T& value, size_t offset)
{
    static_assert(std::is_trivially_copyable<T>::value, "payload types are copied as bytes");
    std::memcpy(m_payload + offset, static_cast<const void*>(&value), sizeof(T));
}

void CValue::ZeroPayload()
{
    std::memset(m_payload, 0, sizeof(m_payload));
}

// ---------------------------------------------------------------------------
// Construction and copy

CValue::CValue()
{
    // Zeroed so that a later Load never reads indeterminate bytes.
    ZeroPayload();
}

CValue::CValue(TValueType type)
{
    Reset(type);
}

CValue::CValue(const CValue& other)
{
    // Zeroed first because assigning a text-like kind copies only the text and would leave these
    // bytes unset.
    ZeroPayload();
    *this = other;
}

CValue::~CValue() = default;

CValue::CValue(float value)
{
    Reset(vtFloat);
    // Reset has already set the 0 to 1 bounds before the number is placed.
    m_value = value;
}

CValue::CValue(uint32_t value)
{
    Reset(vtUnsigned);
    Store(value);
}

CValue::CValue(const std::string& text)
{
    Reset(vtString);
    m_text = text;
}

CValue::CValue(const char* text)
{
    Reset(vtString);
    m_text = text ? text : "";
}

CValue::CValue(bool value)
{
    Reset(vtBool);
    // A bool is the first payload byte, holding 0 or 1, which operator== compares.
    m_payload[0] = value ? 1 : 0;
}

CValue::CValue(const CColour16& colour)
{
    Reset(vtColour);
    Store(colour);
}

CValue::CValue(const CRgba& colour)
{
    Reset(vtColour);
    // Converted to the 16-bit colour first, so a colour is always stored in one layout.
    Store(CColour16(colour));
}

CValue::CValue(const CCoordinate& coordinate)
{
    Reset(vtCoordinate);
    Store(coordinate);
}

CValue::CValue(const CTimeValue& time)
{
    Reset(vtTime);
    Store(time);
}

CValue::CValue(const CMidiMessage& message)
{
    Reset(vtMidiAddress);
    Store(message);
}

CValue::CValue(const CFx& fx)
{
    Reset(vtShape);
    Store(fx);
}

CValue::CValue(const CFrame& frame)
{
    Reset(vtFrame);
    Store(frame);
}

CValue::CValue(const CDate& date)
{
    Reset(vtDate);
    Store(date);
}

CValue::CValue(const CDigest& digest)
{
    Reset(vtDigest);
    Store(digest);
}

CValue::CValue(const CPersRangeValue& range)
{
    Reset(vtRange);
    Store(range);
}

CValue::CValue(const CDmxAddress& address)
{
    Reset(vtDmxAddress);
    Store(address);
}

CValue::CValue(CueListState state)
{
    Reset(vtPlayState);
    // Enumerations are stored as 32-bit words, so GetUnsigned, the text forms and the comparisons
    // treat them like unsigned numbers.
    Store(static_cast<uint32_t>(state));
}

CValue::CValue(CueCondition condition)
{
    Reset(vtCueCondition);
    Store(static_cast<uint32_t>(condition));
}

CValue::CValue(CueState state)
{
    Reset(vtCueState);
    Store(static_cast<uint32_t>(state));
}

CValue::CValue(TempoDivision division)
{
    Reset(vtTempoDivider);
    Store(static_cast<uint32_t>(division));
}

CValue& CValue::operator=(const CValue& other)
{
    if (this == &other)
    {
        return *this;
    }
    // The kind is always taken over, but only the storage that kind uses is copied. Assigning a
    // string, for example, leaves this value's old payload bytes, bounds and number in place.
    m_type = other.m_type;
    switch (other.m_type)
    {
    case vtString:
    case vtAction:
    case vtActionlist:
        m_text = other.m_text;
        break;
    case vtPath:
        m_path = other.m_path;
        break;
    case vtImage:
        m_image = other.m_image;
        break;
    default:
        m_value = other.m_value;
        m_minimum = other.m_minimum;
        m_maximum = other.m_maximum;
        std::memcpy(m_payload, other.m_payload, sizeof(m_payload));
        break;
    }
    return *this;
}

CValue& CValue::operator=(float value)
{
    // Only the kind and the number change; the bounds and the payload stay as they were.
    m_type = vtFloat;
    m_value = value;
    return *this;
}

CValue& CValue::operator=(uint32_t value)
{
    m_type = vtUnsigned;
    Store(value);
    return *this;
}

CValue& CValue::operator=(const std::string& text)
{
    m_type = vtString;
    m_text = text;
    return *this;
}

CValue& CValue::operator=(const char* text)
{
    // A null pointer becomes an empty string.
    return *this = std::string(text ? text : "");
}

CValue& CValue::operator=(bool value)
{
    m_type = vtBool;
    m_payload[0] = value ? 1 : 0;
    return *this;
}

CValue& CValue::operator=(const CColour16& colour)
{
    m_type = vtColour;
    Store(colour);
    return *this;
}

CValue& CValue::operator=(const CRgba& colour)
{
    return *this = CColour16(colour);
}

CValue& CValue::operator=(const CCoordinate& coordinate)
{
    m_type = vtCoordinate;
    Store(coordinate);
    return *this;
}

CValue& CValue::operator=(const CFrame& frame)
{
    m_type = vtFrame;
    Store(frame);
    return *this;
}

// ---------------------------------------------------------------------------
// Kind and bounds

void CValue::Reset(TValueType type)
{
    m_type = type;
    m_value = 0.0f;
    m_minimum = 0.0f;
    // A fresh value ranges from 0 to 1.
    m_maximum = 1.0f;
    ZeroPayload();
    // All-zero bytes would read as a negative zero time (the sign is a flag
    // that is set for positive times); a new time is a positive zero. A new
    // DMX address is the first channel, which its text can be read back as
    // (channel 0 is refused).
    switch (type)
    {
    case vtTime:
    case vtWeekdayAndTime:
        Store(CTimeValue());
        break;
    case vtDmxAddress:
        Store(CDmxAddress());
        break;
    case vtDateAndTime:
    {
        // Only the time part becomes a positive zero; the date keeps its zero bytes.
        SDateAndTimePayload payload = Load<SDateAndTimePayload>();
        payload.time = CTimeValue();
        Store(payload);
        break;
    }
    default:
        break;
    }
}

void CValue::StartNewKind()
{
    // The payload still holds another kind's bytes, usually the zeros of a
    // fresh value. All-zero bytes read as a negative zero time, and the
    // date-and-time and weekday readers leave the sign as they find it: the
    // time of a schedule read from a file would print as "-21:15:05", which
    // the next load no longer reads. A DMX address text without a channel
    // keeps channel 0, which is written as "1:0" and refused on reading.
    // Both start as a new value of the kind has them.
    auto isNegativeZero = [](const CTimeValue& time)
    {
        // Negative zero means a clear sign flag with every field zero. A time with any non-zero
        // field keeps its sign.
        return !time.IsPositive() && time.GetHours() == 0 && time.GetMinutes() == 0 &&
               time.GetWholeSeconds() == 0 && time.GetMillisecondsField() == 0;
    };
    switch (m_type)
    {
    case vtTime:
    case vtWeekdayAndTime:
        if (isNegativeZero(Load<CTimeValue>()))
        {
            Store(CTimeValue());
        }
        break;
    case vtDateAndTime:
    {
        SDateAndTimePayload payload = Load<SDateAndTimePayload>();
        if (isNegativeZero(payload.time))
        {
            payload.time = CTimeValue();
            Store(payload);
        }
        break;
    }
    case vtDmxAddress:
    {
        const CDmxAddress address = GetDmxAddress();
        if (address.GetChannel() == 0)
        {
            // The universe is kept and only the channel moves to 1.
            Store(CDmxAddress(address.GetUniverse(), 1));
        }
        break;
    }
    default:
        break;
    }
}

// Only the tag changes: the payload keeps the old kind's bytes and is then read as the new kind.
// Returns whether the kind changed.
bool CValue::SetType(TValueType type)
{
    if (type == m_type)
    {
        return false;
    }
    m_type = type;
    return true;
}

std::string CValue::GetTypeName(uint32_t type)
{
    // An index past vtUnknown gives an empty name instead of reading beyond the table.
    return type <= vtUnknown ? kTypeNames[type] : "";
}

TValueType CValue::FindType(const std::string& name)
{
    // The loop stops before vtUnknown, so the name "Unknown" never matches and an unmatched name
    // also yields vtUnknown; ReadXml refuses both.
    for (uint32_t type = 0; type < vtUnknown; ++type)
    {
        if (EqualsIgnoringCase(name, kTypeNames[type]))
        {
            return static_cast<TValueType>(type);
        }
    }
    return vtUnknown;
}

// ---------------------------------------------------------------------------
// Getters

uint32_t CValue::GetUnsigned() const
{
    return Load<uint32_t>();
}

CCoordinate CValue::GetCoordinate() const
{
    return Load<CCoordinate>();
}

CDate CValue::GetDate() const
{
    return Load<CDate>();
}

CDigest CValue::GetDigest() const
{
    return Load<CDigest>();
}

CDmxAddress CValue::GetDmxAddress() const
{
    return Load<CDmxAddress>();
}

CMidiMessage CValue::GetMidiAddress() const
{
    return Load<CMidiMessage>();
}

CPersRangeValue CValue::GetRange() const
{
    return Load<CPersRangeValue>();
}

CFrame CValue::GetFrame() const
{
    return Load<CFrame>();
}

CFx CValue::GetShape() const
{
    return Load<CFx>();
}

// Assembled through the setters because CDateAndTime is not copied as bytes; only its date and its
// time travel in the payload.
CDateAndTime CValue::GetDateAndTime() const
{
    const SDateAndTimePayload payload = Load<SDateAndTimePayload>();
    CDateAndTime value;
    value.SetDate(payload.date);
    value.SetTime(payload.time);
    return value;
}

CWeekdayAndTime CValue::GetWeekdayAndTime() const
{
    const SWeekdayAndTimePayload payload = Load<SWeekdayAndTimePayload>();
    CWeekdayAndTime value;
    value.SetTime(payload.time);
    value.SetMask(payload.mask);
    return value;
}

CIpAddress CValue::GetIpAddress() const
{
    return Load<CIpAddress>();
}

CVersion CValue::GetVersion() const
{
    return Load<CVersion>();
}

CNumberPair CValue::GetCueNumber() const
{
    return Load<CNumberPair>();
}

CTimecode CValue::GetTimecode() const
{
    return Load<CTimecode>();
}

CMidiEvent CValue::GetMidiEvent() const
{
    return Load<CMidiEvent>();
}

CPoint CValue::GetPoint() const
{
    return Load<CPoint>();
}

int32_t CValue::GetMoney() const
{
    return Load<int32_t>();
}

CTimeValue CValue::GetTime() const
{
    // In the two combined kinds the time sits inside their own record, so each reads that record;
    // every other kind reads a time at offset 0.
    switch (m_type)
    {
    case vtDateAndTime:
        return Load<SDateAndTimePayload>().time;
    case vtWeekdayAndTime:
        return Load<SWeekdayAndTimePayload>().time;
    default:
        return Load<CTimeValue>();
    }
}

CTimeValue CValue::GetTimeOrTimecode() const
{
    // A timecode gives its time, and any other kind is read as a time at offset 0. This lets
    // arithmetic and ordering on vtTime take either kind as the other value.
    if (m_type == vtTimecode)
    {
        return GetTimecode().GetTime();
    }
    return Load<CTimeValue>();
}

// ---------------------------------------------------------------------------
// Colour slots

void CValue::AddColour(const CColour16& colour)
{
    // Makes the value a colour without clearing its slots. The colour goes to the first free slot
    // and is dropped when none is free: with slots 0 and 1 filled, it lands in slot 2.
    m_type = vtColour;
    const int slot = GetColourCount();
    if (slot < kColourSlots)
    {
        Store(colour, slot * sizeof(CColour16));
    }
}

int CValue::GetColourCount() const
{
    // Counts the used slots up to the first free one, so a colour after a free slot is not
    // counted.
    for (int slot = 0; slot < kColourSlots; ++slot)
    {
        if (IsColourFree(GetColourAt(slot)))
        {
            return slot;
        }
    }
    return kColourSlots;
}

CColour16 CValue::GetColourAt(int index) const
{
    if (index < 0 || index >= kColourSlots)
    {
        // An index out of range reads as a free colour.
        return FreeColour();
    }
    return Load<CColour16>(index * sizeof(CColour16));
}

// ---------------------------------------------------------------------------
// Text forms

std::string CValue::GetDisplayText() const
{
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
        // 0.5 is shown as "50%"; %.0f rounds to a whole percent.
        return Format("%.0f%%", static_cast<double>(m_value) * 100.0);
    case vtUnsigned:
    case vtCueCondition:
    case vtCueState:
    case vtPlaybackFunction:
    case vtTempoDivider:
        return Format("%u", GetUnsigned());
    case vtPlayState:
    case vtCommand:
        // Play states and commands have no display text.
        return "";
    case vtString:
    case vtAction:
    case vtActionlist:
        return m_text;
    case vtColour:
        // Only slot 0 is shown.
        return GetColourAt(0).GetHexText();
    case vtBool:
        return GetBool() ? "On" : "Off";
    case vtCoordinate:
    {
        const CCoordinate coordinate = GetCoordinate();
        return Format("%.0f%% : %.0f%%", static_cast<double>(coordinate.GetX()) * 100.0,
                      static_cast<double>(coordinate.GetY()) * 100.0);
    }
    case vtTime:
        return GetTime().GetShortText();
    case vtMidiAddress:
        return GetMidiAddress().ToDisplayText();
    case vtShape:
        return Format("%u", GetShape().GetAlgorithm());
    case vtFrame:
        return GetFrame().GetText();
    case vtDate:
        return GetDate().GetText();
    case vtDateAndTime:
        return GetDateAndTime().GetText();
    case vtWeekdayAndTime:
        return GetWeekdayAndTime().GetText();
    case vtIpAddress:
    {
        const CIpAddress address = GetIpAddress();
        return Format("%u.%u.%u.%u:%u", address.GetPart(0), address.GetPart(1), address.GetPart(2),
                      address.GetPart(3), address.GetPort());
    }
    case vtVersion:
    {
        const CVersion version = GetVersion();
        return Format("%u.%u.%u", version.GetMajor(), version.GetMinor(), version.GetBuild());
    }
    case vtDigest:
        return GetDigest().ToText();
    case vtDmxAddress:
    {
        const CDmxAddress address = GetDmxAddress();
        // The universe is shown counting from 1 and the channel as stored: universe 0, channel 12
        // reads "1:12".
        return Format("%u:%u", address.GetUniverse() + 1u, static_cast<unsigned>(address.GetChannel()));
    }
    case vtMacAddress:
    {
        const SMacAddressPayload mac = Load<SMacAddressPayload>();
        // Each byte is written as two uppercase hex digits with ':' between them, the 17-character
        // form that ParseInto reads back.
        return Format("%02X:%02X:%02X:%02X:%02X:%02X", mac.bytes[0], mac.bytes[1], mac.bytes[2], mac.bytes[3],
                      mac.bytes[4], mac.bytes[5]);
    }
    case vtPath:
        return m_path.string();
    case vtCueNumber:
    {
        const CNumberPair number = GetCueNumber();
        return Format("%u.%u", number.GetMajor(), number.GetMinor());
    }
    case vtTimecode:
        return GetTimecode().GetText();
    case vtUnknown:
        return "-";
    default:
        return "";
    }
}

std::string CValue::GetStorageText() const
{
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
        // Four decimals: 0.12345 is stored as "0.1235". With no '%' in it, ParseInto reads the
        // text back as a plain float.
        return Format("%0.04f", static_cast<double>(m_value));
    case vtPlayState:
        // A play state is stored as its number, although its display text is empty.
        return Format("%u", GetUnsigned());
    case vtColour:
    {
        // Slot 0 is written even when free; the first free slot after it
        // ends the text.
        std::string text = GetColourAt(0).GetRgbcwauText();
        for (int slot = 1; slot < kColourSlots; ++slot)
        {
            const CColour16 colour = GetColourAt(slot);
            if (IsColourFree(colour))
            {
                break;
            }
            text += " " + colour.GetRgbcwauText();
        }
        return text;
    }
    case vtCoordinate:
        return GetCoordinate().GetText();
    case vtTime:
        return GetTime().GetStorageText();
    case vtMidiAddress:
        return GetMidiAddress().ToText();
    case vtShape:
        return GetShape().GetText();
    default:
        // Every other kind stores its display text, so its reader in ParseInto must accept that
        // form.
        return GetDisplayText();
    }
}

bool CValue::FromText(const std::string& text)
{
    try
    {
        return ParseInto(text);
    }
    catch (...)
    {
        // Every reader below parses into a copy and stores only what it
        // read in full, so nothing has changed when one of them throws.
        return false;
    }
}

bool CValue::ParseInto(const std::string& text)
{
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
    {
        float value = 0.0f;
        // Text up to '%' is read as a percentage and anything after the '%' is ignored: "50%"
        // gives 0.5.
        const size_t percent = text.find('%');
        if (percent != std::string::npos)
        {
            if (!ConvertFloat(text.substr(0, percent), value))
            {
                return false;
            }
            value /= 100.0f;
        }
        else if (!ConvertFloat(text, value))
        {
            return false;
        }
        m_value = value;
        return true;
    }
    case vtUnsigned:
    case vtPlayState:
    case vtCueCondition:
    case vtCueState:
    case vtPlaybackFunction:
    case vtTempoDivider:
    {
        uint32_t value = 0;
        if (!ConvertUnsigned(text, value))
        {
            return false;
        }
        Store(value);
        return true;
    }
    case vtString:
    case vtAction:
    case vtActionlist:
        m_text = text;
        return true;
    case vtColour:
    {
        // Starts from the current slots, so slots the text gives no word for keep their colours.
        // Words after the third are ignored.
        CColour16 slots[kColourSlots] = {GetColourAt(0), GetColourAt(1), GetColourAt(2)};
        size_t rest = 0;
        slots[0].Parse(WordAt(text, 0, rest));
        if (rest != std::string::npos)
        {
            slots[1].Parse(WordAt(text, rest, rest));
            if (rest != std::string::npos)
            {
                slots[2].Parse(WordAt(text, rest, rest));
            }
        }
        for (int slot = 0; slot < kColourSlots; ++slot)
        {
            Store(slots[slot], slot * sizeof(CColour16));
        }
        return true;
    }
    case vtBool:
        // Any text other than "on" in any case, including "1", reads as off, and the read always
        // succeeds.
        m_payload[0] = EqualsIgnoringCase(text, "on") ? 1 : 0;
        return true;
    case vtCoordinate:
    {
        double numbers[2] = {0.0, 0.0};
        // Both numbers must be found; otherwise the stored coordinate stays as it was.
        if (ScanText(text.c_str(), "%f %f", numbers, 2) != 2)
        {
            return false;
        }
        CCoordinate coordinate = GetCoordinate();
        coordinate.SetX(static_cast<float>(numbers[0]));
        coordinate.SetY(static_cast<float>(numbers[1]));
        Store(coordinate);
        return true;
    }
    case vtTime:
    {
        // Parsed into a copy of the stored time, so fields the text does not give keep their
        // stored values.
        CTimeValue time = Load<CTimeValue>();
        time.Parse(text);
        Store(time);
        return true;
    }
    case vtMidiAddress:
    {
        CMidiMessage message = GetMidiAddress();
        message.Parse(text);
        Store(message);
        return true;
    }
    case vtShape:
    {
        CFx fx = GetShape();
        fx.FromText(text);
        Store(fx);
        return true;
    }
    case vtFrame:
    {
        CFrame frame = GetFrame();
        frame.Parse(text);
        Store(frame);
        return true;
    }
    case vtDate:
    {
        CDate date = GetDate();
        date.Parse(text);
        Store(date);
        return true;
    }
    case vtDateAndTime:
    {
        CDateAndTime value = GetDateAndTime();
        value.Parse(text.c_str());
        Store(SDateAndTimePayload{value.GetDate(), value.GetTime()});
        return true;
    }
    case vtWeekdayAndTime:
    {
        CWeekdayAndTime value = GetWeekdayAndTime();
        value.Parse(text.c_str());
        // Reloaded so that the payload bytes after the mask stay as they are.
        SWeekdayAndTimePayload payload = Load<SWeekdayAndTimePayload>();
        payload.time = value.GetTime();
        payload.mask = value.GetMask();
        Store(payload);
        return true;
    }
    case vtIpAddress:
    {
        CIpAddress address = GetIpAddress();
        if (!address.Parse(text))
        {
            return false;
        }
        Store(address);
        return true;
    }
    case vtVersion:
    {
        CVersion version = GetVersion();
        version.Parse(text);
        Store(version);
        return true;
    }
    case vtDigest:
    {
        CDigest digest = GetDigest();
        if (!digest.FromText(text))
        {
            return false;
        }
        Store(digest);
        return true;
    }
    case vtDmxAddress:
    {
        CDmxAddress address = GetDmxAddress();
        if (!address.Parse(text))
        {
            return false;
        }
        Store(address);
        return true;
    }
    case vtMacAddress:
    {
        // Six two-digit hexadecimal bytes separated by ":", as written.
        SMacAddressPayload mac = Load<SMacAddressPayload>();
        // 17 is six pairs of digits plus five colons, as in "00:11:22:33:44:55".
        if (text.size() != 17)
        {
            return false;
        }
        for (int i = 0; i < 6; ++i)
        {
            // Byte i starts at i * 3 and its colon sits at i * 3 - 1. A bad digit or separator
            // returns before Store, so the value is left untouched.
            if ((i > 0 && text[i * 3 - 1] != ':') || !ConvertHexByte(text.c_str() + i * 3, mac.bytes[i]))
            {
                return false;
            }
        }
        Store(mac);
        return true;
    }
    case vtPath:
        m_path = text;
        return true;
    case vtCueNumber:
    {
        CNumberPair number = GetCueNumber();
        number.Parse(text);
        Store(number);
        return true;
    }
    case vtTimecode:
    {
        CTimecode timecode = GetTimecode();
        if (!timecode.ParseChecked(text))
        {
            return false;
        }
        Store(timecode);
        return true;
    }
    default:
        // Command, Range, Money, Image, Point, UDP Message, MIDI Message,
        // Connection and Unknown have no text to read.
        return true;
    }
}

// ---------------------------------------------------------------------------
// XML

void CValue::WriteXml(TiXmlNode* parent) const
{
    if (!parent)
    {
        return;
    }
    // Written as an "argument" element with a type attribute and the storage text. A shape writes
    // its own content into the element instead.
    TiXmlElement element("argument");
    element.SetAttribute("type", GetTypeName(m_type));
    if (m_type == vtShape)
    {
        GetShape().WriteXml(&element);
    }
    else
    {
        element.InsertEndChild(TiXmlText(GetStorageText()));
    }
    // InsertEndChild adds a copy, so the local element may go out of scope.
    parent->InsertEndChild(element);
}

bool CValue::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return false;
    }
    const char* typeName = element->Attribute("type");
    if (!typeName)
    {
        return false;
    }
    const TValueType type = FindType(typeName);
    if (type == vtUnknown)
    {
        return false;
    }

    const TValueType previous = m_type;
    // The kind is switched before reading because ParseInto picks its reader by m_type; each
    // failure path below restores the previous kind.
    m_type = type;
    if (type != previous)
    {
        // Repairs payload bytes that would read as a negative zero time or as DMX channel 0.
        StartNewKind();
    }
    if (type == vtShape)
    {
        // An effect read over a value of another kind starts from the plain
        // effect: the other kind's bytes are no effect parameters.
        CFx fx = previous == vtShape ? GetShape() : CFx();
        if (!fx.ReadXml(element))
        {
            m_type = previous;
            return false;
        }
        Store(fx);
        return true;
    }
    const TiXmlNode* child = element->FirstChild();
    // An element with no child, or whose first child is not text, is accepted and leaves the
    // payload as StartNewKind left it.
    if (child && child->ToText() && !FromText(child->ValueStr()))
    {
        // A broken file must not end the program nor leave a half-changed
        // value: the value stays exactly as it was, kind included.
        m_type = previous;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Comparison and arithmetic

bool CValue::PayloadEqual(const CValue& other) const
{
    // Records with gaps between their fields are compared field by field
    // (the gap bytes are not defined), the bytes after them bytewise.
    auto tailEqual = [this, &other](size_t from)
    { return std::memcmp(m_payload + from, other.m_payload + from, kPayloadSize - from) == 0; };
    switch (m_type)
    {
    case vtTime:
        // The record is compared through its own equality and the bytes after it bytewise. Two
        // equal times match only if their remaining payload bytes match as well.
        return Load<CTimeValue>() == other.Load<CTimeValue>() && tailEqual(sizeof(CTimeValue));
    case vtMidiAddress:
        return SameMidiMessage(GetMidiAddress(), other.GetMidiAddress()) && tailEqual(sizeof(CMidiMessage));
    case vtDate:
        return GetDate() == other.GetDate() && tailEqual(sizeof(CDate));
    case vtDateAndTime:
    {
        const SDateAndTimePayload a = Load<SDateAndTimePayload>();
        const SDateAndTimePayload b = other.Load<SDateAndTimePayload>();
        return a.date == b.date && a.time == b.time && tailEqual(sizeof(SDateAndTimePayload));
    }
    case vtWeekdayAndTime:
    {
        const SWeekdayAndTimePayload a = Load<SWeekdayAndTimePayload>();
        const SWeekdayAndTimePayload b = other.Load<SWeekdayAndTimePayload>();
        return a.time == b.time && a.mask == b.mask && tailEqual(sizeof(SWeekdayAndTimePayload));
    }
    case vtDmxAddress:
        return GetDmxAddress() == other.GetDmxAddress() && tailEqual(sizeof(CDmxAddress));
    case vtMidiMessage:
    {
        const CMidiEvent a = GetMidiEvent();
        const CMidiEvent b = other.GetMidiEvent();
        return a.GetValue() == b.GetValue() && SameMidiMessage(a.GetMessage(), b.GetMessage()) &&
               a.GetTime() == b.GetTime() && tailEqual(sizeof(CMidiEvent));
    }
    case vtUdpMessage:
        return Load<CTimeValue>() == other.Load<CTimeValue>() && tailEqual(sizeof(CTimeValue));
    default:
        // Every other record kind compares all payload bytes, so bytes left over from an earlier
        // kind make two otherwise equal values differ.
        return tailEqual(0);
    }
}

bool CValue::operator==(const CValue& other) const
{
    // Values of different kinds never compare equal, not even a Float and a Percentage holding the
    // same number.
    if (m_type != other.m_type)
    {
        return false;
    }
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
        // Compared with ==, so a NaN never equals itself.
        return m_value == other.m_value;
    case vtUnsigned:
    case vtPlayState:
    case vtCommand:
    case vtCueCondition:
    case vtCueState:
    case vtPlaybackFunction:
    case vtTempoDivider:
        return GetUnsigned() == other.GetUnsigned();
    case vtString:
    case vtAction:
    case vtActionlist:
        return m_text == other.m_text;
    case vtBool:
        return m_payload[0] == other.m_payload[0];
    case vtPath:
        return m_path == other.m_path;
    default:
        return PayloadEqual(other);
    }
}

bool CValue::operator==(float value) const
{
    // Only a Float can match; a Percentage with the same number does not.
    return m_type == vtFloat && m_value == value;
}

bool CValue::operator!=(const std::string& text) const
{
    // True for any kind other than String, whatever its text.
    return m_type != vtString || m_text != text;
}

bool CValue::operator<(const CValue& other) const
{
    // Switches on this value's kind only and reads the other value as that kind. A Time compared
    // with a Timecode goes through GetTimeOrTimecode.
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
        return m_value < other.m_value;
    case vtUnsigned:
    case vtCommand:
    case vtCueCondition:
    case vtCueState:
    case vtPlaybackFunction:
    case vtTempoDivider:
        return GetUnsigned() < other.GetUnsigned();
    case vtString:
        // std::string orders its bytes as unsigned characters.
        return m_text < other.m_text;
    case vtColour:
        // Colours are ordered by the brightness of slot 0 only.
        return GetColourAt(0).GetBrightness() < other.GetColourAt(0).GetBrightness();
    case vtBool:
        // Only false orders before true.
        return !GetBool() && other.GetBool();
    case vtTime:
        return Load<CTimeValue>() < other.GetTimeOrTimecode();
    case vtMidiAddress:
        return GetMidiAddress() < other.GetMidiAddress();
    case vtShape:
        return GetShape() < other.GetShape();
    case vtFrame:
        return GetFrame() < other.GetFrame();
    case vtDate:
        // Dates are ordered by their day count.
        return GetDate().GetDayCount() < other.GetDate().GetDayCount();
    case vtTimecode:
        return GetTimecode() < other.GetTimecode();
    case vtUnknown:
        // Below every value, but not below another Unknown, so that the
        // ordering stays irreflexive and sorting never misbehaves.
        return other.m_type != vtUnknown;
    default:
        // Kinds not listed never order before anything, so any two of them sort as equivalent.
        return false;
    }
}

CValue& CValue::operator-=(const CValue& other)
{
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
    case vtUnknown:
        // Unknown also does float arithmetic on m_value.
        m_value -= other.m_value;
        break;
    case vtUnsigned:
        // The subtraction wraps modulo 2^32: 3 - 5 gives 4294967294.
        Store(GetUnsigned() - other.GetUnsigned());
        break;
    case vtColour:
    {
        CColour16 colour = GetColourAt(0);
        colour -= other.GetColourAt(0);
        // Only slot 0 takes part and it is stored back at offset 0; any later slots keep their
        // colours.
        Store(colour);
        break;
    }
    case vtCoordinate:
    {
        CCoordinate coordinate = GetCoordinate();
        coordinate -= other.GetCoordinate();
        Store(coordinate);
        break;
    }
    case vtTime:
    {
        CTimeValue time = Load<CTimeValue>();
        // The other value may be a time or a timecode.
        time -= other.GetTimeOrTimecode();
        Store(time);
        break;
    }
    case vtShape:
    {
        CFx fx = GetShape();
        fx -= other.GetShape();
        Store(fx);
        break;
    }
    case vtFrame:
    {
        CFrame frame = GetFrame();
        frame -= other.GetFrame();
        Store(frame);
        break;
    }
    case vtTimecode:
    {
        CTimecode timecode = GetTimecode();
        timecode -= other.GetTimecode();
        Store(timecode);
        break;
    }
    default:
        break;
    }
    return *this;
}

CValue& CValue::operator+=(const CValue& other)
{
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
    case vtUnknown:
        m_value += other.m_value;
        break;
    case vtUnsigned:
        // Wraps modulo 2^32 when the sum overflows.
        Store(GetUnsigned() + other.GetUnsigned());
        break;
    case vtColour:
    {
        CColour16 colour = GetColourAt(0);
        colour += other.GetColourAt(0);
        Store(colour);
        break;
    }
    case vtCoordinate:
    {
        CCoordinate coordinate = GetCoordinate();
        coordinate += other.GetCoordinate();
        Store(coordinate);
        break;
    }
    case vtTime:
    {
        CTimeValue time = Load<CTimeValue>();
        time += other.GetTimeOrTimecode();
        Store(time);
        break;
    }
    case vtShape:
    {
        CFx fx = GetShape();
        fx += other.GetShape();
        Store(fx);
        break;
    }
    case vtFrame:
    {
        CFrame frame = GetFrame();
        frame += other.GetFrame();
        Store(frame);
        break;
    }
    case vtTimecode:
    {
        CTimecode timecode = GetTimecode();
        timecode += other.GetTimecode();
        Store(timecode);
        break;
    }
    default:
        break;
    }
    return *this;
}

CValue& CValue::Scale(float factor)
{
    switch (m_type)
    {
    case vtFloat:
    case vtPercentage:
        m_value *= factor;
        break;
    case vtUnsigned:
    {
        // Truncated toward zero; a product outside 0..2^32-1 (or a factor
        // that is not a number) is held at the nearest end.
        const double product = static_cast<double>(GetUnsigned()) * static_cast<double>(factor);
        uint32_t result = 0;
        // 5 * 0.5 = 2.5 stores 2, 5 * -1 stores 0, and a NaN product fails both tests and stores
        // 0.
        if (product >= 4294967295.0)
        {
            result = 0xFFFFFFFFu;
        }
        else if (product > 0.0)
        {
            result = static_cast<uint32_t>(product);
        }
        Store(result);
        break;
    }
    case vtColour:
    {
        CColour16 colour = GetColourAt(0);
        colour.Scale(factor);
        Store(colour);
        break;
    }
    case vtBool:
        // A true value stays true only for a factor of at least 0.5. The negated test also turns
        // it off for a NaN factor, and a false value is never turned on.
        if (GetBool() && !(factor >= 0.5f))
        {
            m_payload[0] = 0;
        }
        break;
    case vtCoordinate:
    {
        CCoordinate coordinate = GetCoordinate();
        coordinate *= factor;
        Store(coordinate);
        break;
    }
    case vtShape:
    {
        CFx fx = GetShape();
        fx.Scale(factor);
        Store(fx);
        break;
    }
    case vtFrame:
    {
        CFrame frame = GetFrame();
        frame *= factor;
        Store(frame);
        break;
    }
    default:
        // Every other kind is left unchanged by scaling.
        break;
    }
    return *this;
}
