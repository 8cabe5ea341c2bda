#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxStack.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/ProxyIndexes.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"

namespace
{
// Change codes of a stack that have no name of their own.
const uint32_t kNotifyCondition = 90;
} // namespace

CPrxStack::CPrxStack(CPrxStackList* list)
    : CPrxNode(list, TCmdClass::Stack), m_list(list),
      m_items(
          AddChildList<CPrxStackItem>(TCmdClass::StackItem, [this]() { return new CPrxStackItem(this); })),
      m_pending(m_items.GetPending())
{
}

const CPrxNoticeTable& CPrxStack::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    static const T table({TCmdCommand::GetCount, TCmdCommand::GetPosition, TCmdCommand::GetCondition,
                          TCmdCommand::GetDelay, TCmdCommand::GetLabel, TCmdCommand::GetState},
                         {T::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}), T::Ignores(NOTIFY_MODIFIED),
                          T::Ignores(NOTIFY_RELEASE), T::Asks(NOTIFY_STATE, {TCmdCommand::GetState}),
                          T::Asks(NOTIFY_DELAY, {TCmdCommand::GetDelay}),
                          T::Asks(kNotifyCondition, {TCmdCommand::GetCondition}),
                          T::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                          T::Asks(NOTIFY_POSITION, {TCmdCommand::GetPosition})});
    return table;
}

void CPrxStack::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetState:
        Take(m_state, value.GetCueState(), NOTIFY_STATE);
        break;
    case TCmdCommand::GetCondition:
        Take(m_condition, value.GetCueCondition(), static_cast<int>(kNotifyCondition));
        break;
    case TCmdCommand::GetPosition:
        Take(m_position, value.GetTimeOrTimecode(), NOTIFY_POSITION);
        break;
    case TCmdCommand::GetDelay:
        Take(m_delay, value.GetTimeOrTimecode(), NOTIFY_DELAY);
        break;
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    default:
        break;
    }
}

uint32_t CPrxStack::GetCountItem() const
{
    return static_cast<uint32_t>(m_items.GetCount());
}

CPrxStackItem* CPrxStack::GetItem(uint32_t index) const
{
    return m_items.Get(index);
}

int CPrxStack::IndexOfItem(const CPrxStackItem* item) const
{
    return m_items.IndexOf(item);
}

void CPrxStack::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    back.SetValue(CValue(m_label));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    SendGuarded(*this, batch);
}

void CPrxStack::SetCondition(uint32_t condition)
{
    if (condition == m_condition)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::SetCondition);
    forward.SetValue(CValue(static_cast<CueCondition>(condition)));
    CMacro back = MakeMacro(TCmdCommand::SetCondition);
    back.SetValue(CValue(static_cast<CueCondition>(m_condition)));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    SendGuarded(*this, batch);
}

void CPrxStack::SetDelay(const CTimeValue& delay)
{
    if (!(delay != m_delay))
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::SetDelay);
    forward.SetValue(CValue(delay));
    CMacro back = MakeMacro(TCmdCommand::SetDelay);
    back.SetValue(CValue(m_delay));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    SendGuarded(*this, batch);
}

void CPrxStack::AddCueList(const CPrxCueList* list)
{
    if (!list)
    {
        return;
    }
    const std::string label = list->GetLabel();
    // The engine starts a cue list once per stack and adds no second item;
    // the undo would then remove another one.
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        if (IsSameNameIgnoringCase(m_items.Get(i)->GetLabel(), label))
        {
            return;
        }
    }
    const uint32_t index = m_pending.GetNextIndex();
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetValue(CValue(label));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(index));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}

void CPrxStack::RemoveItems(const std::vector<CPrxStackItem*>& items)
{
    const std::vector<CPrxStackItem*> sorted = SortByIndex<CPrxStackItem>(
        items, [this](const CPrxStackItem* item) { return m_items.IndexOf(item); });
    if (sorted.empty())
    {
        return;
    }
    CMacroList batch;
    // By index, from the last down: two items may start one cue list, and a
    // removal by label takes the first of them.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(static_cast<uint32_t>((*it)->GetIndex())));
        batch.Add(remove);
    }
    // The engine appends an item it adds, and adds none for a cue list the
    // stack starts already. So the undo takes away the items behind the
    // first removed one and appends every item from there on again, in
    // order, each as an item of no list that its restore then points at its
    // list, with its level and cue: the stack gets back its order too.
    const int first = sorted.front()->GetIndex();
    const int count = static_cast<int>(m_items.GetCount());
    const int left = count - static_cast<int>(sorted.size());
    for (int index = left - 1; index >= first; --index)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(static_cast<uint32_t>(index)));
        batch.AddUndo(remove);
    }
    for (int index = first; index < count; ++index)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetValue(CValue(std::string()));
        batch.AddUndo(add);
        m_items.Get(static_cast<size_t>(index))->AppendRestore(batch);
    }
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(-static_cast<int64_t>(sorted.size()))}));
}

void CPrxStack::ClearItems()
{
    CMacroList batch;
    batch.Add(MakeMacro(TCmdCommand::Clear));
    // Not undoable: the history's steps address the items by index.
    SendStructural(batch, {});
}

void CPrxStack::AppendRestore(CMacroList& list) const
{
    CMacro condition = MakeMacro(TCmdCommand::SetCondition);
    condition.SetValue(CValue(static_cast<CueCondition>(m_condition)));
    list.AddUndo(condition);
    CMacro delay = MakeMacro(TCmdCommand::SetDelay);
    delay.SetValue(CValue(m_delay));
    list.AddUndo(delay);
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        // An item of no list (an empty label names none); its restore gives
        // it its list, so a list the stack starts twice comes back twice.
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetValue(CValue(std::string()));
        list.AddUndo(add);
        m_items.Get(i)->AppendRestore(list);
    }
}

CDigest CPrxStack::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddTime(m_position);
    builder.AddTime(m_delay);
    builder.AddInt(static_cast<int32_t>(m_state));
    builder.AddInt(static_cast<int32_t>(m_condition));
    builder.AddString(m_label);
    m_items.AddDigests(builder);
    return builder.GetDigest();
}
