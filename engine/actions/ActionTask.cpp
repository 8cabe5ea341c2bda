/*
 * Holds the behaviour all action tasks share: two argument slots, a current function, and the set
 * of allowed functions that subclasses fill in BuildFunctions and shape in ConfigureArguments. It
 * also stores tasks as XML and has helpers that turn trigger values into pressed states, MIDI data
 * bytes and encoder steps. Setters notify and raise the modified flag, and WriteXml clears it.
 * SetFunction reshapes the arguments without checking the allowed set; CheckFunction does that
 * check.
 */
#include "engine/actions/ActionTask.h"

#include "engine/actions/Action.h"
#include "engine/actions/MidiScale.h"
#include "engine/core/NotifyCode.h"
#include "util/Log.h"

#include <tinyxml.h>

#include <cstring>

CActionTask::CActionTask(CAction* action, uint32_t type) : m_action(action), m_type(type) {}

CActionTask::~CActionTask() = default;

void CActionTask::Advance(float) {}

void CActionTask::SetArgument(uint32_t index, const CValue& value)
{
    // Index 0 writes the first slot and every other index writes the second, so index 5 writes the
    // second.
    CValue& argument = m_arguments[index == 0 ? 0 : 1];
    if (value == argument)
    {
        return;
    }
    argument = value;
    SetModified(true);
    Notify(NOTIFY_UNKNOWN);
}

void CActionTask::SetModified(bool modified)
{
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

void CActionTask::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    if (const char* function = element->Attribute("function"))
    {
        // The function is set before the arguments are read. ConfigureArguments has therefore
        // already given the slots their kinds when the stored values are read into them.
        SetFunction(ActionCodeOf(function, ParseTaskFunction(function), tfUnknown));
    }
    // Arguments count by position, also one that does not read: a stored
    // placeholder keeps a lone second argument in second place.
    uint32_t position = 0;
    // Argument elements past the second are ignored.
    for (const TiXmlElement* child = element->FirstChildElement("argument"); child && position < 2;
         child = child->NextSiblingElement("argument"), ++position)
    {
        // A failed read leaves the slot as it was. The Unknown-typed placeholder that WriteXml
        // emits fails without being logged.
        if (!m_arguments[position].ReadXml(child))
        {
            const char* type = child->Attribute("type");
            if (!type || std::strcmp(type, CValue::GetTypeName(vtUnknown).c_str()) != 0)
            {
                LogMessage("ActionTask", std::string("Argument of a \"") + GetTaskTypeName(m_type) +
                                             "\" task could not be read; it keeps its value");
            }
        }
    }
}

void CActionTask::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("type", GetTaskTypeName(m_type));
    const std::string function = GetTaskFunctionName(m_function);
    element->SetAttribute("function", ActionCodeText(m_function, function, ParseTaskFunction(function)));
    // A slot counts as present when its kind is not Unknown. First only gives one element, both
    // give two, and second only gives the placeholder followed by the second.
    const bool first = m_arguments[0].GetType() != vtUnknown;
    const bool second = m_arguments[1].GetType() != vtUnknown;
    if (first)
    {
        m_arguments[0].WriteXml(element);
    }
    else if (second)
    {
        // Without the first argument the second would read back as the
        // first; an empty Unknown placeholder holds its place.
        TiXmlElement placeholder("argument");
        placeholder.SetAttribute("type", CValue::GetTypeName(vtUnknown));
        element->InsertEndChild(placeholder);
    }
    if (second)
    {
        m_arguments[1].WriteXml(element);
    }
    // Writing counts as saving, so the task reads as unmodified afterwards.
    SetModified(false);
}

void CActionTask::CopyFrom(const CActionTask& other)
{
    // m_function is taken even on a copy onto itself, while the allowed set and arguments are
    // taken only from another task. Either way the task ends up modified.
    m_function = other.m_function;
    if (&other != this)
    {
        m_functions = other.m_functions;
        m_arguments[0] = other.m_arguments[0];
        m_arguments[1] = other.m_arguments[1];
    }
    SetModified(true);
}

int CActionTask::IndexInAction() const
{
    return m_action ? m_action->IndexOfTask(this) : -1;
}

void CActionTask::SetFunction(uint32_t function)
{
    if (function == m_function)
    {
        return;
    }
    m_function = function;
    ConfigureArguments();
    Notify(NOTIFY_UNKNOWN);
}

void CActionTask::CheckFunction()
{
    // An allowed current function stays unchanged.
    if (m_functions.count(m_function) != 0)
    {
        return;
    }
    // Walks codes upward from tfSet, so the first hit is the lowest allowed code. With {tfSet,
    // tfControl} and a current function outside it, tfSet is chosen; an empty set ends on
    // tfUnknown.
    for (uint32_t function = tfSet; function < tfUnknown; ++function)
    {
        if (m_functions.count(function) != 0)
        {
            m_function = function;
            return;
        }
    }
    m_function = tfUnknown;
}

CValue CActionTask::GetArgument(uint32_t index) const
{
    // Only index 1 reads the second slot; every other index, 5 included, reads the first.
    return m_arguments[index == 1 ? 1 : 0];
}

void CActionTask::SetArgumentText(const std::string& text)
{
    // Compares through CValue's != with the text, and equal text changes nothing. The new CValue
    // replaces the whole slot, including the kind ConfigureArguments gave it.
    if (!(m_arguments[0] != text))
    {
        return;
    }
    m_arguments[0] = CValue(text);
    SetModified(true);
    Notify(NOTIFY_UNKNOWN);
}

bool CActionTask::ReadPressed(const CValue& value, bool& pressed)
{
    switch (value.GetType())
    {
    case vtFloat:
        // Float 0.6 is pressed and 0.5 is not.
        pressed = value.GetFloat() > 0.5f;
        return true;
    case vtBool:
        pressed = value.GetBool();
        return true;
    default:
        return false;
    }
}

bool CActionTask::ReadPressedInverted(const CValue& value, bool& pressed)
{
    switch (value.GetType())
    {
    case vtFloat:
        // Float 0.3 becomes 0.7 and reads as pressed; 0.5 reads as not pressed.
        pressed = 1.0f - value.GetFloat() > 0.5f;
        return true;
    case vtBool:
        pressed = !value.GetBool();
        return true;
    default:
        return false;
    }
}

bool CActionTask::IsOn(const CValue& value)
{
    switch (value.GetType())
    {
    case vtFloat:
        return value.GetFloat() > 0.0f;
    case vtBool:
        return value.GetBool();
    default:
        // A value of any other kind counts as on, so it never reads as a release.
        return true;
    }
}

uint32_t CActionTask::DataByteOf(const CValue& value)
{
    // A Float goes through MidiByteFromUnit; any other kind is read as its unsigned number.
    return value.GetType() == vtFloat ? MidiByteFromUnit(value.GetFloat()) : value.GetUnsigned();
}

int32_t CActionTask::EncoderSteps(uint32_t data)
{
    // 0x43 gives magnitude 3, and bit 0x40 makes it -3; 0x05 gives +5. Bit 0x80 and above are
    // ignored.
    const int32_t magnitude = static_cast<int32_t>(data & 0x3F);
    return (data & 0x40) != 0 ? -magnitude : magnitude;
}
