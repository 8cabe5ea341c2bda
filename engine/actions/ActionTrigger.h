#pragma once

#include "engine/actions/ActionVocabulary.h"
#include "engine/core/MidiMessage.h"
#include "engine/core/Subject.h"
#include "util/Date.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>

class CClock;
class TiXmlElement;
class TiXmlNode;

// The event that input sources fire and actions answer to: the kind of
// value it carries, the edge it stands for and the value itself. An action
// holds one as its pattern; a source builds a temporary one per event.
// Only the part of the type counts: the value for Unsigned, date and time
// for Clock, the time for Time, the message for Midi.
class CActionTrigger : public CSubject
{
public:
    // Kinds of trigger value.
    static const uint32_t kTypeUnsigned = ttUnsigned;
    // Edges: a continuous change, a press, a release.
    static const uint32_t kSpecifierChange = tsChange;
    static const uint32_t kSpecifierDown = tsDown;
    static const uint32_t kSpecifierUp = tsUp;

    CActionTrigger() = default;
    explicit CActionTrigger(uint32_t value) : m_value(value) {}
    // A Midi trigger on a press of the message.
    explicit CActionTrigger(const CMidiMessage& message);
    // A Clock trigger at the clock's current date and time.
    explicit CActionTrigger(const CClock& clock);
    // A copy starts unchanged; assignment keeps the own changed flag.
    CActionTrigger(const CActionTrigger& other);
    CActionTrigger& operator=(const CActionTrigger& other);

    void SetFromClock(const CClock& clock);

    // Called on an action's own trigger with an incoming one: the
    // wildcards (any year, month, day, hour, minute, second, channel) count
    // on this side only, except that MIDI channel -1 matches on either.
    bool Matches(const CActionTrigger& incoming) const;
    // Exact equality, as learning and taking over a trigger use it.
    bool Equals(const CActionTrigger& other) const;
    bool Differs(const CActionTrigger& other) const { return !Equals(other); }
    bool LessThan(const CActionTrigger& other) const;

    uint32_t GetType() const { return m_type; }
    void SetType(uint32_t type);
    uint32_t GetSpecifier() const { return m_specifier; }
    void SetSpecifier(uint32_t specifier);
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value);
    const CDate& GetDate() const { return m_date; }
    void SetDate(const CDate& date);
    const CTimeValue& GetTime() const { return m_time; }
    void SetTime(const CTimeValue& time);
    const CMidiMessage& GetMidiMessage() const { return m_message; }
    void SetMidiMessage(const CMidiMessage& message);
    // Makes this a Midi trigger on a press of the message, silently.
    void AssignMidiMessage(const CMidiMessage& message);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The display text of the part that belongs to the type.
    std::string GetText() const;
    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlNode* node);

private:
    std::string GetValueText() const;
    void ReadValueText(const std::string& text);

    uint32_t m_type = ttUnsigned;
    uint32_t m_specifier = tsDown;
    CDate m_date;
    CTimeValue m_time;
    CMidiMessage m_message;
    uint32_t m_value = 0;
    bool m_modified = false;
};
