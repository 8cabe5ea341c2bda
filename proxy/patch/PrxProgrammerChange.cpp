/*
 * Mirrors one programmer value. Engine notices turn into requests for the unit type, the value or
 * both, and the answers update the fields. The digest covers the unit type and the value.
 */
#include "proxy/patch/PrxProgrammerChange.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/patch/PrxProgrammerStream.h"

CPrxProgrammerChange::CPrxProgrammerChange(CPrxProgrammerStream* stream, uint32_t unitType)
    : CPrxNode(stream, TCmdClass::ProgrammerChange), m_stream(stream), m_unitType(unitType)
{
}

bool CPrxProgrammerChange::OnNotice(uint32_t code, const CMacro& notice)
{
    // An argument notice asks for the value only and a unit-type notice for the type only. A
    // release asks for nothing, and any other code asks for both.
    switch (code)
    {
    case NOTIFY_ARGUMENT:
        Request(TCmdCommand::GetValue);
        break;
    case kCodeUnitType:
        Request(TCmdCommand::GetAttribute);
        break;
    case NOTIFY_RELEASE:
        break;
    default:
        Request(TCmdCommand::GetAttribute);
        Request(TCmdCommand::GetValue);
        break;
    }
    return true;
}

void CPrxProgrammerChange::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetAttribute)
    {
        Take(m_unitType, answer.GetValue().GetUnsigned(), kCodeUnitType);
    }
    else if (answer.GetCommand() == TCmdCommand::GetValue)
    {
        const CValue value = answer.GetValue();
        // Only a different value notifies, so an answer that repeats the held value stays silent.
        if (value != m_value)
        {
            m_value = value;
            Notify(NOTIFY_ARGUMENT);
        }
    }
}

CDigest CPrxProgrammerChange::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddInt(static_cast<int32_t>(m_unitType));
    builder.AddValue(m_value);
    return builder.GetDigest();
}
