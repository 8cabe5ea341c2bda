/*
 * A programmer stream owns the changes of one fixture sub, one per kind when added through
 * SetChangeValue, and forwards macros of the change class to the change at index 1. Adding,
 * removing and clearing notify listeners with the stream's index at position 0. Removals and
 * clears set the emptied flag that the programmer reads at its next tick. Its digest joins the
 * sub's name with each change's digest in list order.
 */
#include "engine/playback/ProgrammerStream.h"

#include "engine/core/NotifyCode.h"
#include "engine/patch/FixtureSub.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/ProgrammerChange.h"

#include <algorithm>

CProgrammerStream::CProgrammerStream(CProgrammer* programmer, CFixtureSub* fixtureSub)
    : CEnginePart(programmer, TCmdClass::ProgrammerStream), m_programmer(programmer), m_fixtureSub(fixtureSub)
{
}

CProgrammerStream::~CProgrammerStream()
{
    // Each change leaves the sub's merge as it goes.
    while (!m_changes.empty())
    {
        m_changes.pop_back();
    }
}

int CProgrammerStream::GetIndex() const
{
    // Gives -1 when the stream has no programmer.
    return m_programmer ? m_programmer->IndexOfStream(this) : -1;
}

CProgrammerChange* CProgrammerStream::GetChange(int index) const
{
    // Out of range, including the -1 from IndexOfChangeType, gives null; FindChange relies on
    // this.
    if (index < 0 || index >= static_cast<int>(m_changes.size()))
    {
        return nullptr;
    }
    return m_changes[static_cast<size_t>(index)].get();
}

CProgrammerChange* CProgrammerStream::FindChange(UnitType unitType) const
{
    return GetChange(IndexOfChangeType(unitType));
}

int CProgrammerStream::IndexOfChangeType(UnitType unitType) const
{
    // Linear scan; the first change of the kind is the one found.
    for (size_t i = 0; i < m_changes.size(); ++i)
    {
        if (m_changes[i]->GetUnitType() == unitType)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CProgrammerStream::IndexOfChange(const CProgrammerChange* change) const
{
    for (size_t i = 0; i < m_changes.size(); ++i)
    {
        if (m_changes[i].get() == change)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CProgrammerStream::GetLabel() const
{
    return m_fixtureSub ? m_fixtureSub->GetName() : std::string();
}

CMacro CProgrammerStream::MakeMessage(TCmdCommand command) const
{
    CMacro macro(TCmdClass::ProgrammerStream, command);
    macro.SetIndex(0, GetIndex());
    return macro;
}

CProgrammerChange* CProgrammerStream::SetChangeValue(UnitType unitType, const CValue& value)
{
    // An existing change of the kind keeps its place in the list and only takes the new value.
    if (CProgrammerChange* change = FindChange(unitType))
    {
        change->SetValue(value);
        return change;
    }
    // The new change pushes itself to the sub in its constructor, before the Add notification goes
    // out.
    m_changes.emplace_back(new CProgrammerChange(this, unitType, value));
    CProgrammerChange* change = m_changes.back().get();
    // A stream that holds a value again is no longer up for deletion, or a
    // value set between a removal and the next tick would be lost with it.
    m_emptied = false;
    CMacro macro = MakeMessage(TCmdCommand::Add);
    // The notification carries the kind as its value and the value that was set as its second
    // value.
    macro.SetValue(CValue(static_cast<uint32_t>(unitType)));
    macro.SetSecondValue(value);
    Notify(macro);
    return change;
}

void CProgrammerStream::RemoveChange(UnitType unitType)
{
    // Matching changes are moved aside and destroyed only after m_changes no longer holds them;
    // their destructors release their sub sources.
    std::vector<std::unique_ptr<CProgrammerChange>> removed;
    for (auto it = m_changes.begin(); it != m_changes.end();)
    {
        if ((*it)->GetUnitType() == unitType)
        {
            removed.push_back(std::move(*it));
            it = m_changes.erase(it);
        }
        else
        {
            ++it;
        }
    }
    if (!removed.empty())
    {
        removed.clear();
        // The count notification, with zero as its second value, goes out only when something was
        // removed.
        CMacro macro = MakeMessage(TCmdCommand::GetCount);
        macro.SetValue(CValue(GetCountChange()));
        macro.SetSecondValue(CValue(0u));
        Notify(macro);
    }
    // Set on every call: removing a kind the stream lacks from an already empty stream still marks
    // it emptied.
    m_emptied = m_changes.empty();
}

void CProgrammerStream::ReapplyValues()
{
    for (const std::unique_ptr<CProgrammerChange>& change : m_changes)
    {
        change->Reapply();
    }
}

void CProgrammerStream::Clear()
{
    if (m_changes.empty())
    {
        return;
    }
    std::vector<std::unique_ptr<CProgrammerChange>> removed;
    // Swapping leaves m_changes empty before any change's destructor runs.
    removed.swap(m_changes);
    removed.clear();
    // Emptied like the removal of its last change, so the next tick deletes
    // it rather than keeping an empty stream for good.
    m_emptied = true;
    Notify(NOTIFY_LIST);
}

void CProgrammerStream::Notify(uint32_t code)
{
    CMacro macro = MakeMessage(TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    CEnginePart::Notify(macro);
}

void CProgrammerStream::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::ProgrammerChange)
    {
        if (CProgrammerChange* change = GetChange(macro.GetIndex(1)))
        {
            change->HandleMacro(macro);
        }
        return;
    }
    if (macro.GetClassId() != TCmdClass::ProgrammerStream)
    {
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCountChange()));
        break;
    case TCmdCommand::Clear:
        Clear();
        break;
    case TCmdCommand::Add:
    {
        // Add takes the kind from index 1 and the value from the macro's value; kinds from
        // utParked up are refused.
        const uint32_t kind = static_cast<uint32_t>(macro.GetIndex(1));
        if (kind < utParked)
        {
            SetChangeValue(static_cast<UnitType>(kind), macro.GetValue());
        }
        break;
    }
    case TCmdCommand::Remove:
    {
        // Unlike Add, Remove reads the kind from the macro's value, not from index 1.
        const uint32_t kind = macro.GetValue().GetUnsigned();
        if (kind < utParked)
        {
            RemoveChange(static_cast<UnitType>(kind));
        }
        break;
    }
    case TCmdCommand::GetFixture:
        PostAnswer(macro, CValue(GetLabel()));
        break;
    case TCmdCommand::ccDigest:
        AnswerDigest(macro);
        break;
    default:
        break;
    }
}

CDigest CProgrammerStream::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(GetLabel());
    for (const std::unique_ptr<CProgrammerChange>& change : m_changes)
    {
        // Change digests go in in list order.
        builder.AddDigest(change->GetDigest());
    }
    return builder.GetDigest();
}
