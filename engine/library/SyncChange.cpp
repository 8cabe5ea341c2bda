/*
 * Holds one file entry of the data sync and, for an entry in a CSyncClient's change list, answers
 * the interface's queries about it. HandleMessage puts the field a command asks for into a copy of
 * the incoming macro and posts that copy through the client's engine. Notify posts a Notify macro
 * carrying the entry's list position as index 0. An entry with no client, or one not in its
 * client's list, posts nothing.
 */
#include "engine/library/SyncChange.h"

#include "engine/core/EngineServices.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "engine/library/SyncClient.h"

CSyncChange::CSyncChange(CSyncClient* client) : m_client(client) {}

void CSyncChange::SetName(const std::string& name)
{
    m_name = name;
}

void CSyncChange::SetCategory(SyncCategory category)
{
    m_category = category;
}

void CSyncChange::SetAction(SyncAction action)
{
    m_action = action;
}

void CSyncChange::SetRevision(uint32_t revision)
{
    m_revision = revision;
}

void CSyncChange::SetCheck(bool check)
{
    // Only a real change notifies, so a repeated tick from the interface queues nothing.
    if (m_check != check)
    {
        m_check = check;
        Notify(NOTIFY_CHECK);
    }
}

void CSyncChange::Post(const CMacro& macro) const
{
    if (!m_client || !m_client->GetEngine())
    {
        return;
    }
    CMacroList list;
    list.Add(macro);
    m_client->GetEngine()->Post(list);
}

void CSyncChange::Notify(uint32_t code)
{
    // Only a change in the client's list has an address the interface knows.
    const int index = m_client ? m_client->IndexOfChange(this) : -1;
    if (index < 0)
    {
        return;
    }
    CMacro macro(TCmdClass::SyncChange, TCmdCommand::Notify);
    macro.SetIndex0(index);
    macro.SetValue(CValue(code));
    Post(macro);
}

void CSyncChange::HandleMessage(const CMacro& macro)
{
    // The answer starts as a copy of the request, and only its value is replaced.
    CMacro answer(macro);
    switch (static_cast<int32_t>(macro.GetCommand()))
    {
    case static_cast<int32_t>(TCmdCommand::GetLabel):
        answer.SetValue(CValue(m_name));
        break;
    case ccGetCategory:
        answer.SetValue(CValue(static_cast<uint32_t>(m_category)));
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetAction):
        answer.SetValue(CValue(static_cast<uint32_t>(m_action)));
        break;
    case ccGetCheck:
        answer.SetValue(CValue(m_check));
        break;
    // A set gets no direct answer; any change arrives as NOTIFY_CHECK through SetCheck.
    case ccSetCheck:
        SetCheck(macro.GetValue().GetBool());
        return;
    case ccGetRevision:
        answer.SetValue(CValue(m_revision));
        break;
    // Unknown commands get no answer.
    default:
        return;
    }
    Post(answer);
}
