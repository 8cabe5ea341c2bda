/*
 * Holds the condition that fires an action: a type and a specifier, plus a number, a date and
 * time, a time or a MIDI message, depending on the type. Matches, Equals and LessThan compare two
 * triggers only when type and specifier agree, and then compare just the field that type uses.
 * GetValueText writes that field as text and ReadValueText reads it back, and WriteXml and ReadXml
 * wrap both with the type and specifier attributes. Setters notify observers only on a real
 * change, and WriteXml clears the modified flag.
 */
#include "engine/actions/ActionTrigger.h"

#include "engine/core/Clock.h"
#include "engine/core/NotifyCode.h"

#include <tinyxml.h>

#include <cstdio>

CActionTrigger::CActionTrigger(const CMidiMessage& message) : m_type(ttMidi), m_message(message) {}

CActionTrigger::CActionTrigger(const CClock& clock) : m_type(ttClock)
{
    m_date = clock.GetDate();
    m_time = clock.GetTime();
}

// The copy constructor also copies the CSubject base, whereas assignment copies the trigger fields
// alone.
CActionTrigger::CActionTrigger(const CActionTrigger& other)
    : CSubject(other), m_type(other.m_type), m_specifier(other.m_specifier), m_date(other.m_date),
      m_time(other.m_time), m_message(other.m_message), m_value(other.m_value)
{
}

CActionTrigger& CActionTrigger::operator=(const CActionTrigger& other)
{
    if (this != &other)
    {
        m_type = other.m_type;
        m_specifier = other.m_specifier;
        m_date = other.m_date;
        m_time = other.m_time;
        m_message = other.m_message;
        m_value = other.m_value;
    }
    return *this;
}

void CActionTrigger::SetFromClock(const CClock& clock)
{
    // Resets the specifier and the number along with the type, so a clock trigger starts as a down
    // trigger, and notifies once for all fields.
    m_type = ttClock;
    m_specifier = tsDown;
    m_value = 0;
    m_date = clock.GetDate();
    m_time = clock.GetTime();
    Notify(NOTIFY_UNKNOWN);
}

bool CActionTrigger::Matches(const CActionTrigger& incoming) const
{
    if (m_type != incoming.m_type || m_specifier != incoming.m_specifier)
    {
        return false;
    }
    // Matches defers to the date, time and message Matches methods, where Equals uses exact
    // equality for dates and times; types without a field match on type and specifier alone.
    switch (m_type)
    {
    case ttUnsigned:
        return m_value == incoming.m_value;
    case ttClock:
        return m_date.Matches(incoming.m_date) && m_time.Matches(incoming.m_time);
    case ttTime:
        return m_time.Matches(incoming.m_time);
    case ttMidi:
        return m_message.Matches(incoming.m_message);
    default:
        return true;
    }
}

bool CActionTrigger::Equals(const CActionTrigger& other) const
{
    if (m_type != other.m_type || m_specifier != other.m_specifier)
    {
        return false;
    }
    switch (m_type)
    {
    case ttUnsigned:
        return m_value == other.m_value;
    case ttClock:
        return m_date == other.m_date && m_time == other.m_time;
    case ttTime:
        return m_time == other.m_time;
    case ttMidi:
        return m_message.Matches(other.m_message);
    default:
        return true;
    }
}

bool CActionTrigger::LessThan(const CActionTrigger& other) const
{
    if (m_type != other.m_type || m_specifier != other.m_specifier)
    {
        return false;
    }
    switch (m_type)
    {
    case ttUnsigned:
        return m_value < other.m_value;
    case ttClock:
        return m_date <= other.m_date && m_time < other.m_time;
    case ttTime:
        return m_time < other.m_time;
    case ttMidi:
        return m_message.IsLess(other.m_message);
    default:
        return true;
    }
}

void CActionTrigger::SetType(uint32_t type)
{
    if (type == m_type)
    {
        return;
    }
    m_type = type;
    Notify(NOTIFY_UNKNOWN);
}

void CActionTrigger::SetSpecifier(uint32_t specifier)
{
    if (specifier == m_specifier)
    {
        return;
    }
    m_specifier = specifier;
    Notify(NOTIFY_UNKNOWN);
}

void CActionTrigger::SetValue(uint32_t value)
{
    if (value == m_value)
    {
        return;
    }
    m_value = value;
    Notify(NOTIFY_UNKNOWN);
}

void CActionTrigger::SetDate(const CDate& date)
{
    if (date == m_date)
    {
        return;
    }
    m_date = date;
    Notify(NOTIFY_UNKNOWN);
}

void CActionTrigger::SetTime(const CTimeValue& time)
{
    if (time == m_time)
    {
        return;
    }
    m_time = time;
    Notify(NOTIFY_UNKNOWN);
}

void CActionTrigger::SetMidiMessage(const CMidiMessage& message)
{
    // Exact comparison: a change from a channel to any channel is a change.
    if (message.GetKind() == m_message.GetKind() && message.GetChannel() == m_message.GetChannel() &&
        message.GetIndex() == m_message.GetIndex())
    {
        return;
    }
    m_message = message;
    Notify(NOTIFY_UNKNOWN);
}

// Sets type, specifier and message with no change check and no notification.
void CActionTrigger::AssignMidiMessage(const CMidiMessage& message)
{
    m_type = ttMidi;
    m_specifier = tsDown;
    m_message = message;
}

void CActionTrigger::SetModified(bool modified)
{
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    // This flag has its own notification code, separate from the one the field setters send.
    Notify(NOTIFY_MODIFIED);
}

std::string CActionTrigger::GetText() const
{
    switch (m_type)
    {
    case ttUnsigned:
    {
        // Sixteen bytes hold any 32-bit unsigned number in decimal, with its terminator.
        char text[16];
        std::snprintf(text, sizeof(text), "%u", m_value);
        return text;
    }
    case ttClock:
        return m_date.GetText() + " " + m_time.GetText(true, true, false);
    case ttTime:
        return m_time.GetText(true, true, true);
    case ttMidi:
        return m_message.ToDisplayText();
    default:
        return "-";
    }
}

std::string CActionTrigger::GetValueText() const
{
    switch (m_type)
    {
    case ttUnsigned:
    {
        // A code with a name is written by its name (the one without a name,
        // load mode, as the empty text that reads back to it); any other
        // number as a decimal, so that it reads back too.
        if (m_value < afUnknown)
        {
            return GetActionFeatureName(m_value);
        }
        char text[16];
        std::snprintf(text, sizeof(text), "%u", m_value);
        return text;
    }
    case ttClock:
        // Date and time are joined by a dash here but by a space in GetText, so only this form is
        // read back by ReadValueText.
        return m_date.GetText() + "-" + m_time.GetStorageText();
    case ttTime:
        return m_time.GetStorageText();
    case ttMidi:
        return m_message.ToText();
    default:
        return std::string();
    }
}

void CActionTrigger::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    const std::string type = GetTriggerTypeName(m_type);
    const std::string specifier = GetTriggerSpecifierName(m_specifier);
    element->SetAttribute("type", ActionCodeText(m_type, type, ParseTriggerType(type)));
    element->SetAttribute("specifier",
                          ActionCodeText(m_specifier, specifier, ParseTriggerSpecifier(specifier)));
    element->InsertEndChild(TiXmlText(GetValueText()));
    // After writing, the trigger is marked unmodified.
    SetModified(false);
}

void CActionTrigger::ReadValueText(const std::string& text)
{
    switch (m_type)
    {
    case ttUnsigned:
    {
        const ActionFeature feature = ParseActionFeature(text);
        uint32_t number = 0;
        // A name is tried first and a plain number second; text that is neither leaves the value
        // as it was.
        if (feature != afUnknown)
        {
            SetValue(feature);
        }
        else if (ParseActionNumber(text, number))
        {
            SetValue(number);
        }
        break;
    }
    case ttClock:
    {
        // Date and time are parsed into copies of the current fields and stored through the
        // setters, so an unchanged result sends no notification.
        CDate date = m_date;
        date.Parse(text);
        std::string rest = text;
        // At most three cuts are made, each at the first remaining dash: a date written with two
        // dashes, followed by the joining dash, leaves just the time text, and with fewer dashes
        // the text after the last one is kept.
        for (int cut = 0; cut < 3; ++cut)
        {
            const size_t dash = rest.find('-');
            if (dash != std::string::npos)
            {
                rest = rest.substr(dash + 1);
            }
        }
        CTimeValue time = m_time;
        time.Parse(rest);
        SetDate(date);
        SetTime(time);
        break;
    }
    case ttTime:
    {
        CTimeValue time = m_time;
        time.Parse(text);
        SetTime(time);
        break;
    }
    case ttMidi:
    {
        CMidiMessage message = m_message;
        message.Parse(text);
        SetMidiMessage(message);
        break;
    }
    default:
        break;
    }
}

void CActionTrigger::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    // A missing attribute keeps the current type or specifier; both are set before the value text,
    // because ReadValueText chooses its parse by m_type.
    if (const char* type = element->Attribute("type"))
    {
        SetType(ActionCodeOf(type, ParseTriggerType(type), ttUnknown));
    }
    if (const char* specifier = element->Attribute("specifier"))
    {
        SetSpecifier(ActionCodeOf(specifier, ParseTriggerSpecifier(specifier), tsUnknown));
    }
    const char* text = element->GetText();
    // An element without text is read as empty text.
    ReadValueText(text ? text : "");
}
