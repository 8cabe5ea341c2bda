/*
 * A programmer change pushes its kind and value to its stream's fixture sub as soon as it is
 * built, and releases that source with the parked kind when destroyed. SetValue only stores and
 * announces a new value. Reapply, called by the stream, pushes it again, and for command kinds it
 * pushes only while a setting is pending. Macros read the kind or value, set the value, or ask for
 * a digest built from both.
 */
#include "engine/playback/ProgrammerChange.h"

#include "engine/patch/FixtureSub.h"
#include "engine/playback/ProgrammerStream.h"

CProgrammerChange::CProgrammerChange(CProgrammerStream* stream, UnitType unitType, const CValue& value)
    : CEnginePart(stream, TCmdClass::ProgrammerChange), m_stream(stream), m_unitType(unitType), m_value(value)
{
    // The sub gets the value as soon as the change exists, before any Reapply.
    Push();
}

CProgrammerChange::~CProgrammerChange()
{
    // With no stream or no sub, Push never reached a sub, so there is nothing to release.
    if (CFixtureSub* sub = m_stream ? m_stream->GetFixtureSub() : nullptr)
    {
        // Every kind: the sub's other sources take the attribute back at once.
        sub->ReleaseSource(this, utParked);
    }
}

bool CProgrammerChange::IsCommandType(UnitType type)
{
    return type == utLampOn || type == utLampOff || type == utReset;
}

int CProgrammerChange::GetIndex() const
{
    return m_stream ? m_stream->IndexOfChange(this) : -1;
}

void CProgrammerChange::SetValue(const CValue& value)
{
    // An equal value stores nothing and sends no notification; only a command kind is marked to be
    // handed over again.
    if (value == m_value)
    {
        // Setting a command again asks the fixture to carry it out again.
        if (IsCommandType(m_unitType))
        {
            m_commandPending = true;
        }
        return;
    }
    m_value = value;
    // A new value of a command kind waits for Reapply to push it once; other kinds are pushed at
    // every Reapply anyway.
    m_commandPending = IsCommandType(m_unitType);
    CMacro macro(TCmdClass::ProgrammerChange, TCmdCommand::GetValue);
    // Index 0 locates the stream and index 1 this change within it; either is -1 where it is
    // unknown.
    macro.SetIndex(0, m_stream ? m_stream->GetIndex() : -1);
    macro.SetIndex(1, GetIndex());
    macro.SetValue(m_value);
    Notify(macro);
}

void CProgrammerChange::Reapply()
{
    if (IsCommandType(m_unitType))
    {
        // With no pending setting the command is skipped, so the fixture does not carry it out
        // again on every reapply.
        if (!m_commandPending)
        {
            return;
        }
        m_commandPending = false;
    }
    Push();
}

void CProgrammerChange::Push()
{
    if (CFixtureSub* sub = m_stream ? m_stream->GetFixtureSub() : nullptr)
    {
        sub->PushSourceValue(this, m_unitType, m_value);
    }
}

void CProgrammerChange::HandleMacro(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetAttribute:
        PostAnswer(macro, CValue(static_cast<uint32_t>(m_unitType)));
        break;
    case TCmdCommand::GetValue:
        PostAnswer(macro, m_value);
        break;
    case TCmdCommand::SetValue:
        SetValue(macro.GetValue());
        break;
    case TCmdCommand::ccDigest:
        AnswerDigest(macro);
        break;
    default:
        break;
    }
}

CDigest CProgrammerChange::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddInt(static_cast<int32_t>(m_unitType));
    builder.AddValue(m_value);
    return builder.GetDigest();
}
