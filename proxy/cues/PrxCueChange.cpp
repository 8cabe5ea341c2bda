/*
 * Mirrors one change of a cue stream: answers fill the kind, value and times, and a value edit
 * goes to the engine as a plain macro without an undo part. A new kind is passed on to the owning
 * stream through MarkAttributesChanged.
 */
#include "proxy/cues/PrxCueChange.h"

#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCueStream.h"

CPrxCueChange::CPrxCueChange(CPrxCueStream* stream) : CPrxNode(stream, TCmdClass::CueChange), m_stream(stream)
{
}

const CPrxNoticeTable& CPrxCueChange::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    static const T table({TCmdCommand::GetAttribute, TCmdCommand::GetArgument, TCmdCommand::GetDelay,
                          TCmdCommand::GetFadeIn, TCmdCommand::GetFadeOut},
                         {T::Ignores(NOTIFY_MODIFIED), T::Ignores(NOTIFY_RELEASE),
                          T::Asks(NOTIFY_ARGUMENT, {TCmdCommand::GetArgument}),
                          T::Asks(NOTIFY_DELAY, {TCmdCommand::GetDelay}),
                          T::Asks(NOTIFY_FADE_IN, {TCmdCommand::GetFadeIn}),
                          T::Asks(NOTIFY_FADE_OUT, {TCmdCommand::GetFadeOut})});
    return table;
}

void CPrxCueChange::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetAttribute:
        // The stream is marked only when Take reports true and a stream exists; the kind itself is
        // notified under NOTIFY_POSITION.
        if (Take(m_kind, value.GetUnsigned(), NOTIFY_POSITION) && m_stream)
        {
            m_stream->MarkAttributesChanged();
        }
        break;
    case TCmdCommand::GetArgument:
        // The argument is compared and stored by hand, notifying NOTIFY_ARGUMENT only when it
        // differs.
        if (value != m_argument)
        {
            m_argument = value;
            Notify(NOTIFY_ARGUMENT);
        }
        break;
    case TCmdCommand::GetDelay:
        Take(m_delay, value.GetTimeOrTimecode(), NOTIFY_DELAY);
        break;
    case TCmdCommand::GetFadeIn:
        Take(m_fadeIn, value.GetTimeOrTimecode(), NOTIFY_FADE_IN);
        break;
    case TCmdCommand::GetFadeOut:
        Take(m_fadeOut, value.GetTimeOrTimecode(), NOTIFY_FADE_OUT);
        break;
    default:
        break;
    }
}

void CPrxCueChange::SetArgument(const CValue& value)
{
    if (!(value != m_argument))
    {
        return;
    }
    // The mirror keeps its old value here; m_argument changes only when an answer reaches
    // TakeAnswer.
    CMacro forward = MakeMacro(TCmdCommand::ccSetArgument);
    forward.SetValue(value);
    CMacroList batch;
    batch.Add(forward);
    Send(batch);
}

CDigest CPrxCueChange::ComputeDigest()
{
    CDigestBuilder builder;
    // Only kind and value enter the digest, so a change of the times leaves it unchanged.
    builder.AddInt(static_cast<int32_t>(m_kind));
    builder.AddValue(m_argument);
    return builder.GetDigest();
}
