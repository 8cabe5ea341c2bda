/*
 * Turns an action's value into commands on the fixture selection. The command, set by SetCommand,
 * read from XML or copied from another task, decides what Execute does. The step commands run on
 * every execution whatever the value, while highlight and wiggle pass on a press state read
 * through ReadButton. These commands take no function, so the function list stays empty and both
 * argument types stay unknown. Every command change rebuilds them and notifies observers.
 */
#include "engine/actions/ActionTaskSelection.h"

#include "engine/core/NotifyCode.h"
#include "engine/playback/SelectionFixture.h"

#include <tinyxml.h>

CActionTaskSelection::CActionTaskSelection(CAction* action, CSelectionFixture* selection)
    : CActionTask(action, tkSelection), m_selection(selection)
{
    // The function starts as Unknown, which ReadButton's default branch treats as a plain press
    // reading.
    m_function = tfUnknown;
    BuildFunctions();
    ConfigureArguments();
}

CActionTaskSelection::~CActionTaskSelection() = default;

void CActionTaskSelection::SetCommand(uint32_t command)
{
    // An unchanged command returns early, so no rebuild or notification is sent.
    if (command == m_command)
    {
        return;
    }
    m_command = command;
    BuildFunctions();
    ConfigureArguments();
    Notify(NOTIFY_UNKNOWN);
}

void CActionTaskSelection::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    if (const char* command = element->Attribute("feature"))
    {
        // The command is stored under the attribute name feature, as in the other task kinds; a
        // missing attribute keeps the current command.
        SetCommand(ActionCodeOf(command, ParseSelectionCommand(command), scUnknown));
    }
    CActionTask::ReadXml(element);
}

void CActionTaskSelection::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    CActionTask::WriteXml(element);
    const std::string name = GetSelectionCommandName(m_command);
    element->SetAttribute("feature", ActionCodeText(m_command, name, ParseSelectionCommand(name)));
}

void CActionTaskSelection::CopyFrom(const CActionTask& other)
{
    if (const CActionTaskSelection* selection = dynamic_cast<const CActionTaskSelection*>(&other))
    {
        SetCommand(selection->m_command);
    }
    CActionTask::CopyFrom(other);
}

void CActionTaskSelection::BuildFunctions()
{
    // The commands take no function; a stored one is read over Unknown.
    m_functions.clear();
}

void CActionTaskSelection::ConfigureArguments()
{
    m_arguments[0].SetType(vtUnknown);
    m_arguments[1].SetType(vtUnknown);
}

bool CActionTaskSelection::ReadButton(const CValue& value, bool& pressed) const
{
    switch (m_function)
    {
    // Set ignores the incoming value and uses the stored argument, so each execution gives the
    // same press state.
    case tfSet:
        pressed = m_arguments[0].GetBool();
        return true;
    case tfInvertedControl:
        return ReadPressedInverted(value, pressed);
    default:
        return ReadPressed(value, pressed);
    }
}

void CActionTaskSelection::Execute(const CValue& value, uint32_t)
{
    if (!m_selection)
    {
        return;
    }
    bool pressed = false;
    switch (m_command)
    {
    // These four run once per call, for a release as much as a press, because the value is never
    // read.
    case scAll:
        m_selection->SelectAll();
        break;
    case scClear:
        m_selection->Clear();
        break;
    case scNext:
        m_selection->SelectNext();
        break;
    case scPrevious:
        m_selection->SelectPrevious();
        break;
    case scHighlight:
        if (ReadButton(value, pressed))
        {
            m_selection->SetHighlightButton(pressed);
        }
        break;
    case scWiggle:
        if (ReadButton(value, pressed))
        {
            m_selection->SetWiggleButton(pressed);
        }
        break;
    default:
        // Set, Toggle, Odd, Even and Invert are kept and read back only.
        break;
    }
}
