/*
 * Mirrors one engine cue and sends its edits. Notices and answers arrive through the notice table,
 * OnNotice, HandleMacro and TakeAnswer. The count answer keeps the stream children in step, and
 * the other answers fill the cached fields. The attribute kinds are the union of the streams'
 * kinds: a mark sets a dirty flag, passes up to the list once, and FlushAttributes rebuilds the
 * union. The edits build macro batches whose undo parts bring back earlier values.
 */
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxCue.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueStream.h"

#include <algorithm>

namespace
{
// Change codes of a cue that have no name of their own.
const uint32_t kNotifyCondition = 90;
const uint32_t kNotifyWait = 91;
} // namespace

// m_streams binds to the child list that AddChildList creates inside the node; its factory makes
// each new stream with this cue as owner.
CPrxCue::CPrxCue(CPrxCueList* list)
    : CPrxNode(list, TCmdClass::Cue), m_list(list),
      m_streams(
          AddChildList<CPrxCueStream>(TCmdClass::CueStream, [this]() { return new CPrxCueStream(this); })
              .Routes({TCmdClass::CueChange}))
{
}

// The first list names the answers asked for when everything is fetched; each notice code then
// asks for its own answers or is ignored. NOTIFY_LIST asks for the count, which HandleMacro turns
// into a stream reconcile.
const CPrxNoticeTable& CPrxCue::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    // The state comes with everything else: an idle cue would otherwise show
    // no state until it runs.
    static const T table(
        {TCmdCommand::GetCount, TCmdCommand::GetPosition, TCmdCommand::GetCondition, TCmdCommand::GetWait,
         TCmdCommand::GetDelay, TCmdCommand::GetFadeIn, TCmdCommand::GetFadeOut, TCmdCommand::GetLabel,
         TCmdCommand::GetState},
        {T::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}), T::Ignores(NOTIFY_MODIFIED),
         T::Ignores(NOTIFY_RELEASE), T::Asks(NOTIFY_STATE, {TCmdCommand::GetState}),
         T::Asks(NOTIFY_FADE_IN, {TCmdCommand::GetFadeIn}),
         T::Asks(NOTIFY_FADE_OUT, {TCmdCommand::GetFadeOut}), T::Asks(NOTIFY_DELAY, {TCmdCommand::GetDelay}),
         T::Asks(kNotifyCondition, {TCmdCommand::GetCondition}), T::Asks(kNotifyWait, {TCmdCommand::GetWait}),
         T::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
         T::Asks(NOTIFY_POSITION, {TCmdCommand::GetPosition})});
    return table;
}

bool CPrxCue::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_UNKNOWN)
    {
        // The flag waits for the next count answer, where HandleMacro passes it to Reconcile.
        m_refreshStreams = true;
    }
    return false;
}

void CPrxCue::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() == TCmdCommand::GetCount)
    {
        const size_t before = m_streams.GetCount();
        // Read and cleared before Reconcile runs, so one unknown notice forces at most one
        // refresh.
        const bool refresh = m_refreshStreams;
        m_refreshStreams = false;
        m_streams.Reconcile(macro.GetValue().GetUnsigned(), refresh);
        // Here only a change in the number of streams marks the attributes; a refresh that keeps
        // the count does not.
        if (m_streams.GetCount() != before)
        {
            MarkAttributesChanged();
        }
        return;
    }
    CPrxNode::HandleMacro(macro);
}

void CPrxCue::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::GetState:
        Take(m_state, value.GetCueState(), NOTIFY_STATE);
        break;
    case TCmdCommand::GetCondition:
        Take(m_condition, value.GetCueCondition(), static_cast<int>(kNotifyCondition));
        break;
    case TCmdCommand::GetPosition:
        Take(m_position, value.GetTimeOrTimecode(), NOTIFY_POSITION);
        break;
    case TCmdCommand::GetWait:
        Take(m_wait, value.GetTimeOrTimecode(), static_cast<int>(kNotifyWait));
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

uint32_t CPrxCue::GetCountStream() const
{
    return static_cast<uint32_t>(m_streams.GetCount());
}

CPrxCueStream* CPrxCue::GetStream(uint32_t index) const
{
    return m_streams.Get(index);
}

int CPrxCue::IndexOfStream(const CPrxCueStream* stream) const
{
    return m_streams.IndexOf(stream);
}

uint32_t CPrxCue::GetAttribute(uint32_t index) const
{
    // 60 is also the value AppendChanges reads as every kind.
    return index < m_attributes.size() ? m_attributes[index] : static_cast<uint32_t>(utParked);
}

void CPrxCue::MarkAttributesChanged()
{
    // Once dirty, later marks return at once, so many marks in one pass reach the list only once
    // until FlushAttributes clears the flag.
    if (m_attributesChanged)
    {
        return;
    }
    m_attributesChanged = true;
    if (m_list)
    {
        m_list->MarkAttributesChanged();
    }
}

void CPrxCue::FlushAttributes()
{
    if (!m_attributesChanged)
    {
        return;
    }
    // Cleared before the streams are flushed, so a mark raised during the pass sets it again for
    // the next flush.
    m_attributesChanged = false;
    std::vector<uint32_t> attributes;
    for (size_t i = 0; i < m_streams.GetCount(); ++i)
    {
        CPrxCueStream* stream = m_streams.Get(i);
        stream->FlushAttributes();
        // Kinds are kept in first-seen order without repeats: streams with kinds 3,5 and 5,7 give
        // 3,5,7.
        for (uint32_t kind : stream->GetAttributes())
        {
            if (std::find(attributes.begin(), attributes.end(), kind) == attributes.end())
            {
                attributes.push_back(kind);
            }
        }
    }
    // Notifies only when the union differs, and does so under NOTIFY_POSITION.
    if (attributes != m_attributes)
    {
        m_attributes.swap(attributes);
        Notify(NOTIFY_POSITION);
    }
}

// ---------------------------------------------------------------------------
// Senders

void CPrxCue::SendSetter(TCmdCommand command, const CValue& value, const CValue& undo)
{
    SendGuardedSetter(*this, command, value, undo);
}

void CPrxCue::SetCondition(CueCondition condition)
{
    // The undo carries the mirror's condition at send time; an equal value sends nothing and
    // records no step.
    if (condition != m_condition)
    {
        SendSetter(TCmdCommand::SetCondition, CValue(condition),
                   CValue(static_cast<CueCondition>(m_condition)));
    }
}

void CPrxCue::SetDelay(const CTimeValue& delay)
{
    if (delay != m_delay)
    {
        SendSetter(TCmdCommand::SetDelay, CValue(delay), CValue(m_delay));
    }
}

void CPrxCue::SetFadeIn(const CTimeValue& fadeIn)
{
    SendSetter(TCmdCommand::SetFadeIn, CValue(fadeIn), CValue(m_fadeIn));
}

void CPrxCue::SetFadeOut(const CTimeValue& fadeOut)
{
    SendSetter(TCmdCommand::SetFadeOut, CValue(fadeOut), CValue(m_fadeOut));
}

void CPrxCue::SetLabel(const std::string& label)
{
    SendSetter(TCmdCommand::SetLabel, CValue(label), CValue(m_label));
}

void CPrxCue::AppendChanges(CMacroList& list, uint32_t onlyKind) const
{
    // A cue without a list addresses level 0 as -1.
    const int32_t listIndex = m_list ? m_list->GetIndex() : -1;
    const int32_t cueIndex = GetIndex();
    for (size_t s = 0; s < m_streams.GetCount(); ++s)
    {
        const CPrxCueStream* stream = m_streams.Get(s);
        // Each change is restored by its stream's target label, not the stream's index; the list
        // and cue indexes are those at build time, which the counts from GuardPath protect.
        const std::string label = stream->GetTargetLabel();
        for (uint32_t k = 0; k < stream->GetCountChange(); ++k)
        {
            const CPrxCueChange* change = stream->GetChange(k);
            // 60 lets every change through; any other value keeps that kind alone, so onlyKind 5
            // over changes of kinds 5 and 7 appends one macro.
            if (onlyKind != static_cast<uint32_t>(utParked) && change->GetAttribute() != onlyKind)
            {
                continue;
            }
            CMacro add(TCmdClass::Cue, TCmdCommand::ccAddChange);
            add.SetIndex(0, listIndex);
            add.SetIndex(1, cueIndex);
            add.SetIndex(2, static_cast<int32_t>(change->GetAttribute()));
            add.SetValue(CValue(label));
            add.SetSecondValue(change->GetArgument());
            list.AddUndo(add);
        }
    }
}

void CPrxCue::AddAttribute(uint32_t kind)
{
    CMacro forward = MakeMacro(TCmdCommand::AddAttribute);
    forward.SetValue(CValue(kind));
    CMacro back = MakeMacro(TCmdCommand::RemoveAttribute);
    back.SetValue(CValue(kind));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    // The streams that held the kind already keep their values through the
    // undo: the removal takes the kind from every stream.
    if (kind < static_cast<uint32_t>(utParked))
    {
        // 60 would make AppendChanges take every kind, so only kinds below it restore values.
        AppendChanges(batch, kind);
    }
    SendGuarded(*this, batch);
}

void CPrxCue::RemoveAttribute(uint32_t kind)
{
    CMacro forward = MakeMacro(TCmdCommand::RemoveAttribute);
    forward.SetValue(CValue(kind));
    CMacroList batch;
    batch.Add(forward);
    // Only the streams that held the kind get it back, each with its value;
    // an added kind would hold no value at all.
    if (kind < static_cast<uint32_t>(utParked))
    {
        // When no stream holds the kind, or the kind is 60 or more, the batch has no undo part and
        // SendGuarded sends it plainly, with no undo step.
        AppendChanges(batch, kind);
    }
    SendGuarded(*this, batch);
}

void CPrxCue::SetChanges(const std::vector<uint32_t>& streams, uint32_t kind, const CValue& value)
{
    if (kind >= static_cast<uint32_t>(utParked))
    {
        return;
    }
    CMacroList batch;
    for (uint32_t index : streams)
    {
        CPrxCueStream* stream = m_streams.Get(index);
        if (!stream)
        {
            continue;
        }
        const CPrxCueChange* held = stream->FindChange(kind);
        // Equal values are skipped and different ones overwritten. Example: indexes 0, 2 and 9
        // over three streams, stream 0 holding the value and stream 2 lacking the kind: 9 is
        // dropped, 0 skipped, and only stream 2 gets an Add with a RemoveAttribute undo.
        if (held && !(held->GetArgument() != value))
        {
            continue;
        }
        // The stream's Add takes the value into a change it holds, or makes
        // one; its undo addresses the stream, not the change, whose index
        // may differ by then.
        CMacro add = stream->MakeMacro(TCmdCommand::Add);
        add.SetValue(CValue(kind));
        add.SetSecondValue(value);
        batch.Add(add);
        // The undo restores the held value through another Add, or takes the kind out of a stream
        // that had none.
        CMacro back = stream->MakeMacro(held ? TCmdCommand::Add : TCmdCommand::RemoveAttribute);
        back.SetValue(CValue(kind));
        if (held)
        {
            back.SetSecondValue(held->GetArgument());
        }
        batch.AddUndo(back);
    }
    // The streams are addressed by index: their count guards the step too.
    SendStructural(batch, GuardPath(*this, {ExpectCount(m_streams, 0)}));
}

void CPrxCue::AppendRestore(CMacroList& list) const
{
    const auto restore = [this, &list](TCmdCommand command, const CValue& value)
    {
        CMacro macro = MakeMacro(command);
        macro.SetValue(value);
        list.AddUndo(macro);
    };
    // Position and state are not part of the restore.
    restore(TCmdCommand::SetCondition, CValue(static_cast<CueCondition>(m_condition)));
    restore(TCmdCommand::SetWait, CValue(m_wait));
    restore(TCmdCommand::SetDelay, CValue(m_delay));
    restore(TCmdCommand::SetFadeIn, CValue(m_fadeIn));
    restore(TCmdCommand::SetFadeOut, CValue(m_fadeOut));
    restore(TCmdCommand::SetLabel, CValue(m_label));
    // The changes follow the cue's own fields; 60 takes every change of every stream.
    AppendChanges(list, static_cast<uint32_t>(utParked));
}

CDigest CPrxCue::ComputeDigest()
{
    // Fields go in a fixed order before the streams' digests, leaving out state and attributes;
    // reordering any line changes the digest.
    CDigestBuilder builder;
    builder.AddTime(m_position);
    builder.AddTime(m_wait);
    builder.AddTime(m_delay);
    builder.AddTime(m_fadeIn);
    builder.AddTime(m_fadeOut);
    builder.AddInt(static_cast<int32_t>(m_condition));
    builder.AddString(m_label);
    m_streams.AddDigests(builder);
    return builder.GetDigest();
}
