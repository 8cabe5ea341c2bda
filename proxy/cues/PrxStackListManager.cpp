/*
 * Mirrors the engine's stack-list manager as an ordered child list of stack-list proxies, and
 * turns edits of that list into undoable macro batches. The child list made in the constructor
 * also routes stack and stack-item messages down to the lists. Most notices make it ask the engine
 * for the count again. Each edit builds its forward macros and the undo macros that rebuild what
 * it changes, then sends them through SendStructural with the count change it expects from the
 * pending additions.
 */
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxStackListManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/ProxyIndexes.h"
#include "proxy/cues/PrxStackList.h"

// m_pending is bound to the child list's pending additions, so it relies on m_lists being
// initialised first, which its earlier declaration in the header ensures.
CPrxStackListManager::CPrxStackListManager(CProxy* root)
    : CPrxNode(root, TCmdClass::StackListManager),
      m_lists(AddChildList<CPrxStackList>(TCmdClass::StackList, [this]() { return new CPrxStackList(this); })
                  .Routes({TCmdClass::Stack, TCmdClass::StackItem})),
      m_pending(m_lists.GetPending())
{
}

const CPrxNoticeTable& CPrxStackListManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetCount}, {CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                                                 CPrxNoticeTable::Relays(NOTIFY_RELEASE)});
    return table;
}

// Modified and release notices return false and are left to the table. Every other code asks for
// the count and reports the notice as handled.
bool CPrxStackListManager::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_MODIFIED || code == NOTIFY_RELEASE)
    {
        return false;
    }
    Request(TCmdCommand::GetCount);
    return true;
}

uint32_t CPrxStackListManager::GetCountStackList() const
{
    return static_cast<uint32_t>(m_lists.GetCount());
}

CPrxStackList* CPrxStackListManager::GetStackList(uint32_t index) const
{
    return m_lists.Get(index);
}

int CPrxStackListManager::IndexOfStackList(const CPrxStackList* list) const
{
    return m_lists.IndexOf(list);
}

CPrxStackList* CPrxStackListManager::FindStackList(const std::string& label) const
{
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CPrxStackList* list = m_lists.Get(i);
        if (IsSameNameIgnoringCase(list->GetLabel(), label))
        {
            return list;
        }
    }
    return nullptr;
}

// The undo part re-adds each list at its old index in ascending order, each followed by its own
// restore macros. That way each re-added empty list gets its label, loop flag, stacks and items
// back before the next one is added. The expected change is minus the next index, the same index
// AddStackList gives a new list.
void CPrxStackListManager::ClearStackLists()
{
    CMacroList batch;
    batch.Add(MakeMacro(TCmdCommand::Clear));
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex(0, static_cast<int32_t>(i));
        batch.AddUndo(add);
        m_lists.Get(i)->AppendRestore(batch);
    }
    SendStructural(batch,
                   GuardPath(*this, {m_pending.Expect(-static_cast<int64_t>(m_pending.GetNextIndex()))}));
}

// Index -1 appends the new list. The undo removes the index read from the pending next index
// before Record(1) raises it, so two quick adds undo their own lists: with next index 2, the first
// undo removes 2 and the second removes 3.
void CPrxStackListManager::AddStackList(const std::string& label)
{
    const uint32_t index = m_pending.GetNextIndex();
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetIndex(0, -1);
    add.SetValue(CValue(label));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(index));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}

// A list this manager does not hold is ignored. The offset travels as a float and is held to the
// ends: index 1 of 3 with delta 5 moves 1 place to index 2, and the undo moves index 2 by -1. The
// count is expected unchanged.
void CPrxStackListManager::MoveStackList(CPrxStackList* list, int delta)
{
    const int index = m_lists.IndexOf(list);
    if (index < 0)
    {
        return;
    }
    const int places = ClampMoveOffset(index, delta, GetCountStackList());
    CMacro move = MakeMacro(TCmdCommand::Move);
    move.SetIndex(0, index);
    move.SetValue(CValue(static_cast<float>(places)));
    CMacro back = MakeMacro(TCmdCommand::Move);
    back.SetIndex(0, index + places);
    back.SetValue(CValue(static_cast<float>(-places)));
    CMacroList batch;
    batch.Add(move);
    batch.AddUndo(back);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(0)}));
}

// Removes run from the highest index down and name each list by its label. The undo re-adds in
// ascending order at the old indexes, so each index is valid when its Add runs: removing 1 and 3
// of 5 sends removes for 3 then 1, and the undo adds at 1 then 3.
void CPrxStackListManager::RemoveStackLists(const std::vector<CPrxStackList*>& lists)
{
    const std::vector<CPrxStackList*> sorted = SortByIndex<CPrxStackList>(
        lists, [this](const CPrxStackList* list) { return m_lists.IndexOf(list); });
    if (sorted.empty())
    {
        return;
    }
    CMacroList batch;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue((*it)->GetLabel()));
        batch.Add(remove);
    }
    for (CPrxStackList* list : sorted)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex(0, list->GetIndex());
        add.SetValue(CValue(list->GetLabel()));
        batch.AddUndo(add);
        list->AppendRestore(batch);
    }
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(-static_cast<int64_t>(sorted.size()))}));
}

// The manager has no fields of its own, so its digest is built only from the lists' digests.
CDigest CPrxStackListManager::ComputeDigest()
{
    CDigestBuilder builder;
    m_lists.AddDigests(builder);
    return builder.GetDigest();
}
