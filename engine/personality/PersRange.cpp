/*
 * Holds one channel-function range (offset, from and to values, function) as an engine object
 * owned by either a slot or a wheel, whichever constructor was used. Every edit goes through a
 * setter that ignores unchanged values, raises the modified flag up the owner chain and sends a
 * notify macro whose path comes from the owner's FillPath plus this range's own index. Offset
 * changes also mark the owner's channel span or footprint stale, since the offset decides how many
 * channels the owner covers. HandleMacro answers and applies command macros, and ReadXml and
 * WriteXml move the range to and from its XML element.
 */
#include "engine/personality/PersRange.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"

#include <tinyxml.h>

namespace
{
const TCmdCommand kGetOffsetAndType = static_cast<TCmdCommand>(459);
const uint32_t kNotifyFunction = 22;

// Keeps only the low eight bits, so 300 becomes 44 and 255 stays 255; from and to are single DMX
// bytes.
uint8_t LowByte(const CValue& value)
{
    return static_cast<uint8_t>(value.GetUnsigned() & 0xFF);
}
} // namespace

CPersRange::CPersRange(CPersSlot* slot, TCmdClass classId, const CDmxFunction& value)
    : CEnginePart(slot, classId), m_offset(value.GetOffset()), m_from(value.GetFrom()), m_to(value.GetTo()),
      m_function(value.GetFunction()), m_slot(slot)
{
    // A new range may reach past the slot's current highest offset, so the slot must recount its
    // channel span.
    MarkOwnerChannelsStale();
}

CPersRange::CPersRange(CPersWheel* wheel, TCmdClass classId, const CDmxFunction& value)
    : CEnginePart(wheel, classId), m_offset(value.GetOffset()), m_from(value.GetFrom()), m_to(value.GetTo()),
      m_function(value.GetFunction()), m_wheel(wheel)
{
    // Same reason as the slot constructor, but a wheel keeps its footprint rather than a channel
    // span.
    MarkOwnerChannelsStale();
}

CPersRange::~CPersRange() = default;

void CPersRange::MarkOwnerChannelsStale()
{
    // Only one of the two owner pointers is set, by whichever constructor built the range.
    if (m_slot)
    {
        m_slot->MarkChannelsStale();
    }
    else if (m_wheel)
    {
        m_wheel->MarkFootprintStale();
    }
}

CDmxFunction CPersRange::ToDmxFunction() const
{
    // A fresh copy on each call; editing it does not change this range.
    CDmxFunction value;
    value.Set(m_function, m_offset, m_from, m_to);
    return value;
}

int CPersRange::GetIndex() const
{
    if (m_slot)
    {
        return m_slot->IndexOfRange(this);
    }
    if (m_wheel)
    {
        return m_wheel->IndexOfRange(this);
    }
    // A range that its owner does not list, or that has no owner, reports -1.
    return -1;
}

void CPersRange::SetFrom(uint8_t from)
{
    if (from == m_from)
    {
        return;
    }
    m_from = from;
    SetModified(true);
    NotifyProperty(NOTIFY_MIN);
}

void CPersRange::SetTo(uint8_t to)
{
    if (to == m_to)
    {
        return;
    }
    m_to = to;
    SetModified(true);
    NotifyProperty(NOTIFY_MAX);
}

void CPersRange::Flip()
{
    if (m_from == m_to)
    {
        return;
    }
    // Both bounds change, so both properties are notified; equal bounds are left alone and send
    // nothing.
    std::swap(m_from, m_to);
    SetModified(true);
    NotifyProperty(NOTIFY_MIN);
    NotifyProperty(NOTIFY_MAX);
}

void CPersRange::SetFunction(ChannelFunction function)
{
    if (function == m_function)
    {
        return;
    }
    m_function = function;
    SetModified(true);
    NotifyProperty(kNotifyFunction);
}

void CPersRange::SetOffset(uint32_t offset, bool silent)
{
    // The value is clamped before the comparison, so any offset above kMaxOffset, when the range
    // already sits at kMaxOffset, is a no-op.
    if (offset > CDmxFunction::kMaxOffset)
    {
        offset = CDmxFunction::kMaxOffset;
    }
    if (offset == m_offset)
    {
        return;
    }
    m_offset = offset;
    // The owner is marked stale in both modes, because the channel span depends on the offset
    // whether or not the change is reported.
    MarkOwnerChannelsStale();
    if (silent)
    {
        // Silent changes, as used while loading, drop the cached digest but neither raise the
        // modified flag nor notify.
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyProperty(NOTIFY_OFFSET);
    }
}

void CPersRange::SetModified(bool modified)
{
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    // Only a rise to true travels up to the owner; clearing the flag stays local, and the equality
    // test above means the owner hears of it once per rise.
    if (modified)
    {
        if (m_slot)
        {
            m_slot->SetModified(true);
        }
        else if (m_wheel)
        {
            m_wheel->SetModified(true);
        }
    }
}

void CPersRange::NotifyProperty(uint32_t code)
{
    CMacro macro(GetClassId(), TCmdCommand::Notify);
    int level = 1;
    if (m_slot)
    {
        // The owner fills its part of the path and returns the level where this range's index
        // goes; with no owner the index goes at level 1.
        level = m_slot->FillPath(macro);
    }
    else if (m_wheel)
    {
        level = m_wheel->FillPath(macro);
    }
    macro.SetIndex(level, GetIndex());
    macro.SetValue(CValue(code));
    Notify(macro);
}

void CPersRange::HandleMacro(const CMacro& macro)
{
    CMacroList answers;
    const CValue first = macro.GetValue();
    const CValue second = macro.GetSecondValue();
    switch (macro.GetCommand())
    {
    case TCmdCommand::ccFlip:
        Flip();
        break;
    case TCmdCommand::ccGetType:
        // The asker sends the value it already has and gets an answer only when that value is
        // stale; ccGetMin and ccGetMax below always answer.
        if (first.GetUnsigned() != m_function)
        {
            AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_function)));
        }
        break;
    case TCmdCommand::ccGetMin:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_from)));
        break;
    case TCmdCommand::ccSetMin:
        SetFrom(LowByte(first));
        break;
    case TCmdCommand::ccGetMax:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_to)));
        break;
    case TCmdCommand::ccSetMax:
        SetTo(LowByte(first));
        break;
    case TCmdCommand::ccGetMinMax:
        if (LowByte(first) != m_from || LowByte(second) != m_to)
        {
            AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_from)),
                      CValue(static_cast<uint32_t>(m_to)));
        }
        break;
    case TCmdCommand::ccSetMinMax:
        SetFrom(LowByte(first));
        SetTo(LowByte(second));
        break;
    case TCmdCommand::ccGetOffset:
        if (first.GetUnsigned() != m_offset)
        {
            AddAnswer(answers, macro, CValue(m_offset));
        }
        break;
    case TCmdCommand::ccSetOffset:
        SetOffset(first.GetUnsigned(), false);
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    default:
        // kGetOffsetAndType has no case label of its own, so it is matched here and answers only
        // when either the offset or the function differs from what the asker sent.
        if (macro.GetCommand() == kGetOffsetAndType &&
            (first.GetUnsigned() != m_offset || second.GetUnsigned() != m_function))
        {
            AddAnswer(answers, macro, CValue(m_offset), CValue(static_cast<uint32_t>(m_function)));
        }
        break;
    }
    // Answers gathered above are posted in one batch; setters and Flip leave the list empty.
    PostAnswers(*this, answers);
}

CDigest CPersRange::ComputeDigest()
{
    // The digest covers offset, both bounds and function in this order, and not the modified flag.
    CDigestBuilder builder;
    builder.AddUnsigned(m_offset);
    builder.AddInt(m_from);
    builder.AddInt(m_to);
    builder.AddInt(static_cast<int32_t>(m_function));
    return builder.GetDigest();
}

void CPersRange::WriteXml(TiXmlNode* parent)
{
    CDmxFunction::WriteXmlElement(parent, m_function, m_offset, m_from, m_to);
    // The flag is cleared directly instead of through SetModified, so the owner is not told;
    // saving clears each level on its own.
    m_modified = false;
}

void CPersRange::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    if (const char* name = element->Attribute("function"))
    {
        const ChannelFunction function = ParseChannelFunction(name);
        // An unreadable function name keeps the function the range already had.
        if (function != cfUnknown)
        {
            m_function = function;
        }
    }
    uint32_t offset = m_offset;
    if (CDmxFunction::ReadXmlOffset(element, offset))
    {
        // Goes through SetOffset so the value is clamped and the owner's span marked stale,
        // silently.
        SetOffset(offset, true);
    }
    CDmxFunction::ReadXmlValues(element, m_from, m_to);
    m_modified = false;
    Invalidate();
}
