/*
 * Mirrors one stream of a cue as a child list of change nodes, plus a set of the attribute kinds
 * those changes touch, each kind listed once. A count answer reconciles the change list with the
 * engine. When the list's size moves, the stream marks its attributes dirty once and passes that
 * mark up to its cue. A later FlushAttributes rebuilds the set and notifies only if it differs. A
 * value write goes out as a batch: a set-argument on the existing change of that kind, or else an
 * add on the stream.
 */
#include "proxy/cues/PrxCueStream.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueTarget.h"

#include <algorithm>

CPrxCueStream::CPrxCueStream(CPrxCue* cue)
    : CPrxNode(cue, TCmdClass::CueStream), m_cue(cue),
      m_changes(
          AddChildList<CPrxCueChange>(TCmdClass::CueChange, [this]() { return new CPrxCueChange(this); }))
{
}

const CPrxNoticeTable& CPrxCueStream::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    // Only the count is asked for, both at start and on list notices; modified and release notices
    // are dropped.
    static const T table({TCmdCommand::GetCount}, {T::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
                                                   T::Ignores(NOTIFY_MODIFIED), T::Ignores(NOTIFY_RELEASE)});
    return table;
}

bool CPrxCueStream::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_UNKNOWN)
    {
        // An unknown notice only sets the flag, and the next count answer consumes it.
        m_refreshChanges = true;
    }
    return false;
}

void CPrxCueStream::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() == TCmdCommand::GetCount)
    {
        const size_t before = m_changes.GetCount();
        // The flag is read and cleared before Reconcile, so one unknown notice forces one refresh
        // and no more.
        const bool refresh = m_refreshChanges;
        m_refreshChanges = false;
        m_changes.Reconcile(macro.GetValue().GetUnsigned(), refresh);
        // Only a change in the number of changes marks the attributes; a refresh that keeps the
        // count leaves the set as it is.
        if (m_changes.GetCount() != before)
        {
            MarkAttributesChanged();
        }
        return;
    }
    CPrxNode::HandleMacro(macro);
}

uint32_t CPrxCueStream::GetCountChange() const
{
    return static_cast<uint32_t>(m_changes.GetCount());
}

CPrxCueChange* CPrxCueStream::GetChange(uint32_t index) const
{
    return m_changes.Get(index);
}

int CPrxCueStream::IndexOfChange(const CPrxCueChange* change) const
{
    return m_changes.IndexOf(change);
}

CPrxCueChange* CPrxCueStream::FindChange(uint32_t kind) const
{
    for (size_t i = 0; i < m_changes.GetCount(); ++i)
    {
        CPrxCueChange* change = m_changes.Get(i);
        // A linear scan, so when several changes share a kind the first one wins.
        if (change->GetAttribute() == kind)
        {
            return change;
        }
    }
    return nullptr;
}

uint32_t CPrxCueStream::GetAttribute(uint32_t index) const
{
    // An index past the end returns utParked rather than failing.
    return index < m_attributes.size() ? m_attributes[index] : static_cast<uint32_t>(utParked);
}

std::string CPrxCueStream::GetTargetLabel() const
{
    const CPrxCueList* list = m_cue ? m_cue->GetCueList() : nullptr;
    // The stream's own index picks the list's target of the same index, so stream 2 gets target 2;
    // a negative index gives "unknown".
    const int index = GetIndex();
    const CPrxCueTarget* target =
        list && index >= 0 ? list->GetTarget(static_cast<uint32_t>(index)) : nullptr;
    return target ? target->GetLabel() : std::string("unknown");
}

void CPrxCueStream::SetChange(uint32_t kind, const CValue& value)
{
    CMacroList batch;
    AddChangeTo(batch, kind, value);
    Send(batch);
}

void CPrxCueStream::AddChangeTo(CMacroList& batch, uint32_t kind, const CValue& value) const
{
    if (CPrxCueChange* change = FindChange(kind))
    {
        // An equal value adds nothing, so SetChange can send an empty batch.
        if (value != change->GetArgument())
        {
            CMacro forward = change->MakeMacro(TCmdCommand::ccSetArgument);
            forward.SetValue(value);
            batch.Add(forward);
        }
        return;
    }
    // With no change of the kind, the stream asks for an add, carrying the kind as the value and
    // the argument as the second value.
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetValue(CValue(kind));
    add.SetSecondValue(value);
    batch.Add(add);
}

void CPrxCueStream::MarkAttributesChanged()
{
    // The early return keeps the cue from being marked more than once before the next flush clears
    // the flag.
    if (m_attributesChanged)
    {
        return;
    }
    m_attributesChanged = true;
    if (m_cue)
    {
        m_cue->MarkAttributesChanged();
    }
}

void CPrxCueStream::FlushAttributes()
{
    if (!m_attributesChanged)
    {
        return;
    }
    m_attributesChanged = false;
    std::vector<uint32_t> attributes;
    for (size_t i = 0; i < m_changes.GetCount(); ++i)
    {
        const uint32_t kind = m_changes.Get(i)->GetAttribute();
        // Kinds at or above utParked are left out, and duplicates are kept once in first-seen
        // order; changes of kinds 3, 7, 3 and utParked give {3, 7}.
        if (kind < static_cast<uint32_t>(utParked) &&
            std::find(attributes.begin(), attributes.end(), kind) == attributes.end())
        {
            attributes.push_back(kind);
        }
    }
    // The vector comparison is order-sensitive, so the same kinds in a new order also replace the
    // set and notify.
    if (attributes != m_attributes)
    {
        m_attributes.swap(attributes);
        Notify(NOTIFY_POSITION);
    }
}

CDigest CPrxCueStream::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest covers only the change children, not the attribute set or the flags.
    m_changes.AddDigests(builder);
    return builder.GetDigest();
}
