/*
 * Mirrors the engine's cue-list manager as an ordered list of cue-list proxies. Most notices only
 * request a fresh count; a deletion notice first destroys the proxy at its index and then asks the
 * count. Add, remove, move and clear build forward and undo batches, sent with count expectations
 * on the pending additions. Remove and clear also give back the items of every stack that starts a
 * deleted list. Tick, called once a frame, flushes the attribute sets of the lists when any list
 * has marked them.
 */
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxCueListManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/core/Proxy.h"
#include "proxy/cues/ProxyIndexes.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"

// Lists route cue, target, stream and change macros down to the cue-list proxies. m_pending comes
// from m_lists, which is declared before it.
CPrxCueListManager::CPrxCueListManager(CProxy* root)
    : CPrxNode(root, TCmdClass::CueListManager),
      m_lists(
          AddChildList<CPrxCueList>(TCmdClass::CueList, [this]() { return new CPrxCueList(this); })
              .Routes({TCmdClass::Cue, TCmdClass::CueTarget, TCmdClass::CueStream, TCmdClass::CueChange})),
      m_pending(m_lists.GetPending())
{
}

const CPrxNoticeTable& CPrxCueListManager::GetNoticeTable() const
{
    // Only the count is asked for; modified notices are ignored and release notices relayed.
    static const CPrxNoticeTable table({TCmdCommand::GetCount}, {CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                                                 CPrxNoticeTable::Relays(NOTIFY_RELEASE)});
    return table;
}

bool CPrxCueListManager::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == kNotifyRemoved)
    {
        // The engine has deleted the list at that index: its proxy goes now
        // and the ones behind it move up, as the engine's lists did.
        const int32_t index = notice.GetIndex(0);
        // A negative index, or one that DestroyAt refuses, raises no NOTIFY_LIST, but the count is
        // still asked below.
        if (index >= 0 && m_lists.DestroyAt(static_cast<size_t>(index)))
        {
            Notify(NOTIFY_LIST);
        }
        // Requests the lists behind it made this frame went out with their
        // old index and reach their neighbours; the count's digest round
        // finds the lists whose own answers went astray.
        Request(TCmdCommand::GetCount);
        return true;
    }
    // These are the two codes the table ignores or relays; here they ask for nothing.
    if (code == NOTIFY_MODIFIED || code == NOTIFY_RELEASE)
    {
        return false;
    }
    // The list of lists, the global lists, a clearing: the count tells.
    Request(TCmdCommand::GetCount);
    return true;
}

uint32_t CPrxCueListManager::GetCountCueList() const
{
    return static_cast<uint32_t>(m_lists.GetCount());
}

CPrxCueList* CPrxCueListManager::GetCueList(uint32_t index) const
{
    return m_lists.Get(index);
}

int CPrxCueListManager::IndexOfCueList(const CPrxCueList* list) const
{
    return m_lists.IndexOf(list);
}

CPrxCueList* CPrxCueListManager::FindCueList(const std::string& label) const
{
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        CPrxCueList* list = m_lists.Get(i);
        if (IsSameNameIgnoringCase(list->GetLabel(), label))
        {
            return list;
        }
    }
    return nullptr;
}

void CPrxCueListManager::AppendStackRestore(CMacroList& batch, const std::vector<std::string>& labels,
                                            std::vector<SPrxCountExpectation>& counts) const
{
    // Without a root or a stack-list manager, nothing is added.
    CPrxStackListManager* stackLists = GetRoot() ? GetRoot()->GetStackListManager() : nullptr;
    for (uint32_t l = 0; stackLists && l < stackLists->GetCountStackList(); ++l)
    {
        const CPrxStackList* stackList = stackLists->GetStackList(l);
        for (uint32_t s = 0; s < stackList->GetCountStack(); ++s)
        {
            CPrxStack* stack = stackList->GetStack(s);
            // Counts the items whose label matches any deleted list, ignoring case; the break
            // counts an item once even if two labels match it.
            uint32_t starting = 0;
            for (uint32_t i = 0; i < stack->GetCountItem(); ++i)
            {
                const std::string item = stack->GetItem(i)->GetLabel();
                for (const std::string& label : labels)
                {
                    if (IsSameNameIgnoringCase(item, label))
                    {
                        ++starting;
                        break;
                    }
                }
            }
            // Stacks the deletion does not touch add no undo.
            if (starting == 0)
            {
                continue;
            }
            // The engine drops the items that start a deleted list; the undo
            // gives the stack back all its items, in their order, once the
            // lists are there again.
            batch.AddUndo(stack->MakeMacro(TCmdCommand::Clear));
            for (uint32_t i = 0; i < stack->GetCountItem(); ++i)
            {
                // Each item is added with an empty label, then given its values by its own restore
                // steps.
                CMacro add = stack->MakeMacro(TCmdCommand::Add);
                add.SetValue(CValue(std::string()));
                batch.AddUndo(add);
                stack->GetItem(i)->AppendRestore(batch);
            }
            // The step expects the stack to lose exactly the matching items: a stack of 5 with 2
            // of them expects -2.
            counts.push_back(stack->GetPendingItems().Expect(-static_cast<int64_t>(starting)));
        }
    }
}

void CPrxCueListManager::AddCueList(const std::string& label)
{
    // The add appends (index -1); the undo removes by the index the list will have, counting
    // pending adds.
    const uint32_t index = m_pending.GetNextIndex();
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetIndex(0, -1);
    add.SetValue(CValue(label));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(index));
    CMacroList list;
    list.Add(add);
    list.AddUndo(remove);
    SendStructural(list, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}

void CPrxCueListManager::RemoveCueLists(const std::vector<CPrxCueList*>& lists)
{
    const std::vector<CPrxCueList*> sorted =
        SortByIndex<CPrxCueList>(lists, [this](const CPrxCueList* list) { return m_lists.IndexOf(list); });
    if (sorted.empty())
    {
        return;
    }
    CMacroList batch;
    // By label, from the last down.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue((*it)->GetLabel()));
        batch.Add(remove);
    }
    // Each list again where it was, from the first up, and refilled before
    // the next one comes.
    std::vector<std::string> labels;
    // Labels are kept so that AppendStackRestore can find the stacks that start these lists.
    for (CPrxCueList* list : sorted)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex(0, list->GetIndex());
        add.SetValue(CValue(list->GetLabel()));
        batch.AddUndo(add);
        list->AppendRestore(batch);
        labels.push_back(list->GetLabel());
    }
    // Begins with the drop in the list count; AppendStackRestore adds one expectation for each
    // stack it restores.
    std::vector<SPrxCountExpectation> counts = {m_pending.Expect(-static_cast<int64_t>(sorted.size()))};
    AppendStackRestore(batch, labels, counts);
    SendStructural(batch, counts);
}

void CPrxCueListManager::MoveCueList(CPrxCueList* list, int offset)
{
    const int index = m_lists.IndexOf(list);
    if (index < 0)
    {
        return;
    }
    // Clamped so that the undo, moving back by -places from index + places, returns the list to
    // where it was.
    const int places = ClampMoveOffset(index, offset, GetCountCueList());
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

void CPrxCueListManager::ClearCueLists()
{
    CMacroList batch;
    batch.Add(MakeMacro(TCmdCommand::Clear));
    std::vector<std::string> labels;
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        // Each list comes back at its old index with no value, and AppendRestore then sets its
        // label and content.
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex(0, static_cast<int32_t>(i));
        batch.AddUndo(add);
        m_lists.Get(i)->AppendRestore(batch);
        labels.push_back(m_lists.Get(i)->GetLabel());
    }
    // The expected drop counts lists not yet counted as well as the mirrored ones.
    std::vector<SPrxCountExpectation> counts = {
        m_pending.Expect(-static_cast<int64_t>(m_pending.GetNextIndex()))};
    // With no lists there is no undo step, so stack items are restored only when some list was
    // cleared.
    if (batch.IsUndoable())
    {
        AppendStackRestore(batch, labels, counts);
    }
    SendStructural(batch, counts);
}

void CPrxCueListManager::ReleaseAll()
{
    CMacroList batch;
    batch.Add(MakeMacro(TCmdCommand::ReleaseAll));
    // Guarded rather than structural: releasing changes no count.
    SendGuarded(*this, batch);
}

void CPrxCueListManager::GenerateTestList()
{
    CMacro generate = MakeMacro(TCmdCommand::ccGenerate);
    // This value selects the test list; GenerateChase sends 0 instead.
    generate.SetValue(CValue(1u));
    CMacroList batch;
    batch.Add(generate);
    // A new list the history knows nothing of.
    SendStructural(batch, {});
}

void CPrxCueListManager::GenerateChase()
{
    CMacro generate = MakeMacro(TCmdCommand::ccGenerate);
    generate.SetValue(CValue(0u));
    CMacroList batch;
    batch.Add(generate);
    // Sent without expectations, like the test generator.
    SendStructural(batch, {});
}

void CPrxCueListManager::Tick(float seconds)
{
    // Nothing to do unless a list marked a change since the last tick; the flag is cleared before
    // flushing.
    if (!m_attributesChanged)
    {
        return;
    }
    m_attributesChanged = false;
    for (size_t i = 0; i < m_lists.GetCount(); ++i)
    {
        // A list that marked nothing returns at once from its flush.
        m_lists.Get(i)->FlushAttributes();
    }
}

CDigest CPrxCueListManager::ComputeDigest()
{
    // Only the children's digests go in; the manager adds no fields of its own.
    CDigestBuilder builder;
    m_lists.AddDigests(builder);
    return builder.GetDigest();
}
