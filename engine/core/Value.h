#pragma once

#include "engine/core/CueVocabulary.h"
#include "engine/core/Digest.h"
#include "engine/core/Fx.h"
#include "engine/core/MidiEvent.h"
#include "engine/core/MidiMessage.h"
#include "engine/core/PersRangeValue.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"
#include "util/Date.h"
#include "util/DateAndTime.h"
#include "util/DmxAddress.h"
#include "util/Frame.h"
#include "util/IpAddress.h"
#include "util/KelmarImage.h"
#include "util/NumberPair.h"
#include "util/Point.h"
#include "util/Rgba.h"
#include "util/TimeValue.h"
#include "util/Timecode.h"
#include "util/Version.h"
#include "util/WeekdayAndTime.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

class TiXmlNode;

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

// The typed value carried by every message, task argument, cue change,
// attribute and setting. Each kind keeps its value in one member (a float,
// the text, a path, an image or the payload bytes) and leaves the others as
// they were, so a value may carry stale content in members its kind does not
// use. The payload is zeroed whenever the kind is set by a constructor or
// Reset: the kinds that compare bytewise rely on that.
class CValue
{
public:
    static constexpr int kColourSlots = 3;
    static constexpr size_t kPayloadSize = 56;

    CValue();
    explicit CValue(TValueType type);
    CValue(const CValue& other);
    ~CValue();

    CValue(float value);
    CValue(uint32_t value);
    CValue(const std::string& text);
    // Keeps a string literal from choosing the bool constructor.
    CValue(const char* text);
    CValue(bool value);
    CValue(const CColour16& colour);
    CValue(const CRgba& colour);
    CValue(const CCoordinate& coordinate);
    CValue(const CTimeValue& time);
    CValue(const CMidiMessage& message);
    CValue(const CFx& fx);
    CValue(const CFrame& frame);
    CValue(const CDate& date);
    CValue(const CDigest& digest);
    CValue(const CDmxAddress& address);
    // A channel-function range as personality messages carry it.
    explicit CValue(const CPersRangeValue& range);
    CValue(CueListState state);
    CValue(CueCondition condition);
    CValue(CueState state);
    CValue(TempoDivision division);

    // Copies the kind and only the storage that the source's kind uses.
    CValue& operator=(const CValue& other);
    // Set the kind and write the member; nothing else is reset.
    CValue& operator=(float value);
    CValue& operator=(uint32_t value);
    CValue& operator=(const std::string& text);
    CValue& operator=(const char* text);
    CValue& operator=(bool value);
    CValue& operator=(const CColour16& colour);
    CValue& operator=(const CRgba& colour);
    CValue& operator=(const CCoordinate& coordinate);
    CValue& operator=(const CFrame& frame);
    void SetColour(const CColour16& colour) { *this = colour; }

    // Kind and bounds.
    void Reset(TValueType type);
    TValueType GetType() const { return m_type; }
    // Changes only the kind; false when it already was that kind.
    bool SetType(TValueType type);
    float GetMinimum() const { return m_minimum; }
    void SetMinimum(float minimum) { m_minimum = minimum; }
    float GetMaximum() const { return m_maximum; }
    void SetMaximum(float maximum) { m_maximum = maximum; }
    // The kind's name, also its key in XML; empty above 37.
    static std::string GetTypeName(uint32_t type);
    // Ignores letter case; Unknown when no kind has the name.
    static TValueType FindType(const std::string& name);

    // The getters read their member whatever the kind is.
    float GetFloat() const { return m_value; }
    uint32_t GetUnsigned() const;
    bool GetBool() const { return m_payload[0] != 0; }
    const std::string& GetString() const { return m_text; }
    const std::string& GetText() const { return m_text; }
    CColour16 GetColour() const { return GetColourAt(0); }
    CColour16 ToColour() const { return GetColourAt(0); }
    CCoordinate GetCoordinate() const;
    CDate GetDate() const;
    CDigest GetDigest() const;
    CDmxAddress GetDmxAddress() const;
    CMidiMessage GetMidiAddress() const;
    CPersRangeValue GetRange() const;
    CFrame GetFrame() const;
    CFx GetShape() const;
    uint32_t GetPlayState() const { return GetUnsigned(); }
    uint32_t GetCueCondition() const { return GetUnsigned(); }
    uint32_t GetCueState() const { return GetUnsigned(); }
    uint32_t GetTempoDivider() const { return GetUnsigned(); }
    uint32_t GetPlaybackFunction() const { return GetUnsigned(); }
    CDateAndTime GetDateAndTime() const;
    CWeekdayAndTime GetWeekdayAndTime() const;
    CIpAddress GetIpAddress() const;
    CVersion GetVersion() const;
    CNumberPair GetCueNumber() const;
    CTimecode GetTimecode() const;
    CMidiEvent GetMidiEvent() const;
    CPoint GetPoint() const;
    int32_t GetMoney() const;
    const boost::filesystem::path& GetPath() const { return m_path; }
    const CKelmarImage& GetImage() const { return m_image; }
    // The time part of a Date and Time or a Weekday and Time; otherwise the
    // payload read as a time.
    CTimeValue GetTime() const;
    // A Timecode converted to a time; otherwise the payload read as a time.
    CTimeValue GetTimeOrTimecode() const;

    // Colour slots: the slots in use are the leading ones; a slot is free
    // when all its channels are 0.
    void AddColour(const CColour16& colour);
    int GetColourCount() const;
    // A free (all-zero) colour for an index past the last slot.
    CColour16 GetColourAt(int index) const;

    // Text forms.
    std::string GetDisplayText() const;
    std::string GetStorageText() const;
    // Sets the value of the current kind from a text; the kind stays. A
    // text that does not convert leaves the value unchanged and gives false.
    bool FromText(const std::string& text);

    // Appends one "argument" element to the parent.
    void WriteXml(TiXmlNode* parent) const;
    // Reads an "argument" element. False, with the value left exactly as it
    // was, when the node is no such element, names no kind, or holds a text
    // that does not convert.
    bool ReadXml(const TiXmlNode* node);

    // Comparison and arithmetic.
    bool operator==(const CValue& other) const;
    bool operator!=(const CValue& other) const { return !(*this == other); }
    // True only for a Float holding exactly that number.
    bool operator==(float value) const;
    bool EqualsFloat(float value) const { return *this == value; }
    // True when this is not a String or holds another text.
    bool operator!=(const std::string& text) const;
    bool operator<(const CValue& other) const;
    CValue& operator-=(const CValue& other);
    CValue& operator+=(const CValue& other);
    CValue& Scale(float factor);

private:
    template <class T> T Load(size_t offset = 0) const;
    template <class T> void Store(const T& value, size_t offset = 0);
    void ZeroPayload();
    bool PayloadEqual(const CValue& other) const;
    bool ParseInto(const std::string& text);
    void StartNewKind();

    TValueType m_type = vtUnknown;
    float m_value = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    std::string m_text;
    boost::filesystem::path m_path;
    CKelmarImage m_image;
    alignas(8) unsigned char m_payload[kPayloadSize];
};
