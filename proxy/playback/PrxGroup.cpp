/*
 * Mirrors one engine group. Answers to GetLabel and ccGetSelection update the label and the
 * selected flag through Take, raising the matching notify code. Members live in a child list whose
 * entries are built as CPrxGroupMember with this group as their parent. The senders change no
 * mirrored field. Each one builds a CMacroList of forward macros together with the undo macros
 * that reverse them. Structural edits go out through SendStructural, guarded by the member-count
 * change they expect. AppendRestore supplies the macros that rebuild the group when the manager's
 * undo re-creates it.
 */
#include "proxy/playback/PrxGroup.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/HistoryGuard.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"

#include <algorithm>

namespace
{
const TCmdCommand kCommandToggleSelection = static_cast<TCmdCommand>(312);

// Where a move of delta places really ends (the engine stops at either end
// of the list), so that its undo starts from the right place.
int ClampedDelta(int index, int delta, size_t count)
{
    // An unknown index or an empty list passes the delta through unchanged.
    if (index < 0 || count == 0)
    {
        return delta;
    }
    const int64_t last = static_cast<int64_t>(count) - 1;
    // For example, index 2 with delta 5 in a list of 4 gives last 3 and target 3, so the result is
    // 1; delta -5 gives target 0 and a result of -2.
    const int64_t target = std::max<int64_t>(0, std::min<int64_t>(last, static_cast<int64_t>(index) + delta));
    return static_cast<int>(target - index);
}
} // namespace

CPrxGroup::CPrxGroup(CPrxGroupManager* manager)
    : CPrxNode(manager, TCmdClass::Group),
      m_members(AddChildList<CPrxGroupMember>(TCmdClass::GroupMember,
                                              [this]() { return new CPrxGroupMember(this); }))
{
}

const CPrxNoticeTable& CPrxGroup::GetNoticeTable() const
{
    // Level (300) and flash (151) are the engine's live state of the group
    // and mirrored nowhere: they are ignored like every other unlisted code.
    static const CPrxNoticeTable table(
        {TCmdCommand::GetLabel, TCmdCommand::GetCount, TCmdCommand::ccGetSelection},
        {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
         CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE),
         CPrxNoticeTable::Asks(NOTIFY_SELECTION, {TCmdCommand::ccGetSelection}),
         CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxGroup::TakeAnswer(const CMacro& answer)
{
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        // Any other answer, GetCount included, falls to default and changes nothing in this
        // method.
        Take(m_label, answer.GetValue().GetText(), NOTIFY_LABEL);
        break;
    case TCmdCommand::ccGetSelection:
        Take(m_selected, answer.GetValue().GetBool(), NOTIFY_SELECTION);
        break;
    default:
        break;
    }
}

uint32_t CPrxGroup::GetCountMember() const
{
    return static_cast<uint32_t>(m_members.GetCount());
}

CPrxGroupMember* CPrxGroup::GetMember(uint32_t index) const
{
    return m_members.Get(index);
}

int CPrxGroup::IndexOfMember(const CPrxGroupMember* member) const
{
    return m_members.IndexOf(member);
}

CPrxGroupMember* CPrxGroup::FindMember(const std::string& label) const
{
    for (size_t i = 0; i < m_members.GetCount(); ++i)
    {
        CPrxGroupMember* member = m_members.Get(i);
        // Members are searched in list order, and the first match wins.
        if (IsSameNameIgnoringCase(member->GetLabel(), label))
        {
            return member;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Senders

void CPrxGroup::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    // The undo carries the label the mirror held when the call was made, not the new one.
    back.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    // Addressed by the group's index: guarded against groups added or
    // removed behind the history's back.
    SendGuarded(*this, list);
}

void CPrxGroup::AddMembers(const std::vector<std::string>& labels)
{
    // For example, the labels "A", "a" and "B", with B already a member, leave only "A" to add.
    std::vector<std::string> added;
    for (const std::string& label : labels)
    {
        const bool listed =
            std::any_of(added.begin(), added.end(),
                        [&label](const std::string& other) { return IsSameNameIgnoringCase(other, label); });
        if (!listed && !FindMember(label))
        {
            added.push_back(label);
        }
    }
    if (added.empty())
    {
        return;
    }
    CMacroList list;
    for (const std::string& label : added)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex1(-1);
        add.SetValue(CValue(label));
        list.Add(add);
        // Each addition is paired with an undo that removes the same label, so undoing the batch
        // takes away only names that were new.
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(label));
        list.AddUndo(remove);
    }
    // The guard expects the member count to grow by the number of new names, for example +2 for
    // two names.
    SendStructural(list, GuardPath(*this, {ExpectCount(m_members, static_cast<int64_t>(added.size()))}));
    // Recorded after the send, so that the child list counts these members as pending until the
    // engine lists them.
    m_members.GetPending().Record(static_cast<uint32_t>(added.size()));
}

void CPrxGroup::RemoveMembers(const std::vector<CPrxGroupMember*>& members)
{
    std::vector<CPrxGroupMember*> removed;
    for (CPrxGroupMember* member : members)
    {
        // Only current members of this group are kept, each one once.
        if (IndexOfMember(member) >= 0 && std::find(removed.begin(), removed.end(), member) == removed.end())
        {
            removed.push_back(member);
        }
    }
    if (removed.empty())
    {
        return;
    }
    CMacroList list;
    for (CPrxGroupMember* member : removed)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(member->GetLabel()));
        list.Add(remove);
    }
    // Put back from the lowest index up, so each lands where it was.
    std::sort(removed.begin(), removed.end(),
              [this](const CPrxGroupMember* a, const CPrxGroupMember* b)
              { return IndexOfMember(a) < IndexOfMember(b); });
    for (CPrxGroupMember* member : removed)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        // For example, removing indices 1 and 4 from six members leaves 0, 2, 3 and 5; re-adding
        // at 1 and then at 4 restores the original order.
        add.SetIndex1(member->GetIndex());
        add.SetValue(CValue(member->GetLabel()));
        list.AddUndo(add);
    }
    SendStructural(list, GuardPath(*this, {ExpectCount(m_members, -static_cast<int64_t>(removed.size()))}));
}

void CPrxGroup::ClearMembers()
{
    CMacroList list;
    // The undo re-adds every current member at its old index, starting from 0, and the guard
    // expects the count to drop to zero.
    list.Add(MakeMacro(TCmdCommand::Clear));
    for (size_t i = 0; i < m_members.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex1(static_cast<int32_t>(i));
        add.SetValue(CValue(m_members.Get(i)->GetLabel()));
        list.AddUndo(add);
    }
    SendStructural(list,
                   GuardPath(*this, {ExpectCount(m_members, -static_cast<int64_t>(m_members.GetCount()))}));
}

void CPrxGroup::MoveMember(CPrxGroupMember* member, int delta)
{
    const int index = IndexOfMember(member);
    // A null member, or one not in this group, sends nothing.
    if (!member || index < 0)
    {
        return;
    }
    delta = ClampedDelta(index, delta, m_members.GetCount());
    CMacro forward = member->MakeMacro(TCmdCommand::Move);
    forward.SetValue(CValue(static_cast<float>(delta)));
    CMacro back = member->MakeMacro(TCmdCommand::Move);
    // The undo addresses the member where the clamped move leaves it. For example, index 1 with
    // delta +2 undoes as a move of -2 from index 3.
    back.SetIndex1(index + delta);
    back.SetValue(CValue(static_cast<float>(-delta)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    // A move keeps the member count, so the guard expects a change of 0.
    SendStructural(list, GuardPath(*this, {ExpectCount(m_members, 0)}));
}

void CPrxGroup::ToggleSelection()
{
    CMacroList list;
    // This goes through plain Send, with no undo part and no count guard.
    list.Add(MakeMacro(kCommandToggleSelection));
    Send(list);
}

void CPrxGroup::AppendRestore(CMacroList& list) const
{
    // The label comes first, then each member at its index from 0 up. Only undo entries are added,
    // and the forward part of the list is left alone.
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    for (size_t i = 0; i < m_members.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex1(static_cast<int32_t>(i));
        add.SetValue(CValue(m_members.Get(i)->GetLabel()));
        list.AddUndo(add);
    }
}

CDigest CPrxGroup::ComputeDigest()
{
    CDigestBuilder builder;
    // The label goes into the digest ahead of the members' digests, which are added in list order.
    builder.AddString(m_label);
    m_members.AddDigests(builder);
    return builder.GetDigest();
}
