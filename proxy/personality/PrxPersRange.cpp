/*
 * Mirrors one range of a wheel or of a slot: its offset, function, and minimum and maximum bytes.
 * Refresh notices send requests that carry the mirror's current values, and answers pass through
 * Take helpers that notify only on change. An offset change marks the owning wheel's or slot's
 * channels stale. Setters send a forward macro paired with an undo macro holding the old values.
 * AppendRestore and ComputeDigest build on the same fields for restore and resync.
 */
#include "proxy/personality/PrxPersRange.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "proxy/personality/PrxPersWheel.h"

// A wheel's range starts with the function cfControl.
CPrxPersRange::CPrxPersRange(CPrxPersWheel* wheel, TCmdClass classId)
    : CPrxNode(wheel, classId), m_wheel(wheel), m_function(cfControl)
{
}

// A slot's range starts with the function cfOn.
CPrxPersRange::CPrxPersRange(CPrxPersSlot* slot, TCmdClass classId)
    : CPrxNode(slot, classId), m_slot(slot), m_function(cfOn)
{
}

CDmxFunction CPrxPersRange::ToDmxFunction() const
{
    CDmxFunction value;
    // Uses GetFunction, not the field directly.
    value.Set(GetFunction(), m_offset, m_minimum, m_maximum);
    return value;
}

bool CPrxPersRange::OnNotice(uint32_t code, const CMacro& notice)
{
    // The requests carry what the mirror holds; the engine answers only
    // where its own value differs.
    switch (code)
    {
    // An unknown notice asks for everything, in two requests.
    case NOTIFY_UNKNOWN:
    {
        CMacro offset = MakeMacro(PrxPers::kGetOffsetAndFunction);
        offset.SetValue(CValue(m_offset));
        offset.SetSecondValue(CValue(m_function));
        Request(offset);
        CMacro values = MakeMacro(TCmdCommand::ccGetMinMax);
        values.SetValue(CValue(static_cast<uint32_t>(m_minimum)));
        values.SetSecondValue(CValue(static_cast<uint32_t>(m_maximum)));
        Request(values);
        return true;
    }
    case PrxPers::kCodeFunction:
    {
        CMacro function = MakeMacro(TCmdCommand::ccGetType);
        function.SetValue(CValue(m_function));
        Request(function);
        return true;
    }
    case NOTIFY_OFFSET:
    {
        CMacro offset = MakeMacro(TCmdCommand::ccGetOffset);
        offset.SetValue(CValue(m_offset));
        Request(offset);
        return true;
    }
    case NOTIFY_MAX:
        Request(TCmdCommand::ccGetMax);
        return true;
    case NOTIFY_MIN:
        Request(TCmdCommand::ccGetMin);
        return true;
    case NOTIFY_RELEASE:
        // Release is passed on to this range's observers.
        Notify(NOTIFY_RELEASE);
        return true;
    default:
        // Every other code is consumed without a request.
        return true;
    }
}

void CPrxPersRange::TakeOffset(uint32_t offset)
{
    if (Take(m_offset, offset, NOTIFY_OFFSET))
    {
        // An offset change alters the channels used, so the owner's offset sets must be rebuilt.
        MarkOwnerChannelsStale();
    }
}

void CPrxPersRange::TakeMinimum(uint32_t minimum)
{
    // The whole answer is compared with the stored byte; its low byte is
    // kept.
    if (minimum != m_minimum)
    {
        // An answer of 256 differs from a stored 0 but stores 0 again, and NOTIFY_MIN still fires.
        m_minimum = static_cast<uint8_t>(minimum & 0xFF);
        Notify(NOTIFY_MIN);
    }
}

void CPrxPersRange::TakeMaximum(uint32_t maximum)
{
    if (maximum != m_maximum)
    {
        m_maximum = static_cast<uint8_t>(maximum & 0xFF);
        Notify(NOTIFY_MAX);
    }
}

void CPrxPersRange::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    const CValue second = answer.GetSecondValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::ccGetType:
        Take(m_function, value.GetUnsigned(), PrxPers::kCodeFunction);
        break;
    case TCmdCommand::ccGetOffset:
        TakeOffset(value.GetUnsigned());
        break;
    case TCmdCommand::ccGetMinMax:
        TakeMinimum(value.GetUnsigned());
        TakeMaximum(second.GetUnsigned());
        break;
    case TCmdCommand::ccGetMin:
        TakeMinimum(value.GetUnsigned());
        break;
    case TCmdCommand::ccGetMax:
        TakeMaximum(value.GetUnsigned());
        break;
    default:
        // One answer carries both the offset and the function.
        if (answer.GetCommand() == PrxPers::kGetOffsetAndFunction)
        {
            TakeOffset(value.GetUnsigned());
            Take(m_function, second.GetUnsigned(), PrxPers::kCodeFunction);
        }
        break;
    }
}

void CPrxPersRange::MarkOwnerChannelsStale()
{
    // The wheel is checked first; the slot is used only when there is no wheel.
    if (m_wheel)
    {
        m_wheel->MarkChannelsStale();
    }
    else if (m_slot)
    {
        m_slot->MarkChannelsStale();
    }
}

void CPrxPersRange::SendEdit(TCmdCommand command, const CValue& value, const CValue& second,
                             const CValue& oldValue, const CValue& oldSecond)
{
    CMacro forward = MakeMacro(command);
    forward.SetValue(value);
    forward.SetSecondValue(second);
    CMacro back = MakeMacro(command);
    back.SetValue(oldValue);
    back.SetSecondValue(oldSecond);
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersRange::SetOffset(uint32_t offset)
{
    if (offset != m_offset)
    {
        SendEdit(TCmdCommand::ccSetOffset, CValue(offset), CValue(), CValue(m_offset), CValue());
    }
}

void CPrxPersRange::SetMinimum(uint32_t minimum)
{
    if (minimum != m_minimum)
    {
        SendEdit(TCmdCommand::ccSetMin, CValue(minimum), CValue(), CValue(static_cast<uint32_t>(m_minimum)),
                 CValue());
    }
}

void CPrxPersRange::SetMaximum(uint32_t maximum)
{
    if (maximum != m_maximum)
    {
        SendEdit(TCmdCommand::ccSetMax, CValue(maximum), CValue(), CValue(static_cast<uint32_t>(m_maximum)),
                 CValue());
    }
}

void CPrxPersRange::SetMinMax(uint32_t minimum, uint32_t maximum)
{
    if (minimum != m_minimum || maximum != m_maximum)
    {
        SendEdit(TCmdCommand::ccSetMinMax, CValue(minimum), CValue(maximum),
                 CValue(static_cast<uint32_t>(m_minimum)), CValue(static_cast<uint32_t>(m_maximum)));
    }
}

void CPrxPersRange::Flip()
{
    // Flip carries no values, and its undo is the same command.
    SendEdit(TCmdCommand::ccFlip, CValue(), CValue(), CValue(), CValue());
}

void CPrxPersRange::Reset()
{
    // Local only: nothing is sent, nobody is notified, and the function is kept.
    m_minimum = 0;
    m_maximum = 255;
    m_offset = 0;
}

void CPrxPersRange::AppendRestore(CMacroList& list) const
{
    // Restores offset, minimum and maximum; the function is not restored.
    CMacro offset = MakeMacro(TCmdCommand::ccSetOffset);
    offset.SetValue(CValue(m_offset));
    list.AddUndo(offset);
    CMacro minimum = MakeMacro(TCmdCommand::ccSetMin);
    minimum.SetValue(CValue(static_cast<uint32_t>(m_minimum)));
    list.AddUndo(minimum);
    CMacro maximum = MakeMacro(TCmdCommand::ccSetMax);
    maximum.SetValue(CValue(static_cast<uint32_t>(m_maximum)));
    list.AddUndo(maximum);
}

CDigest CPrxPersRange::ComputeDigest()
{
    CDigestBuilder builder;
    // The function is hashed along with offset, minimum and maximum, so a change to any of them
    // changes the digest.
    builder.AddUnsigned(m_offset);
    builder.AddInt(m_minimum);
    builder.AddInt(m_maximum);
    builder.AddInt(static_cast<int32_t>(m_function));
    return builder.GetDigest();
}
