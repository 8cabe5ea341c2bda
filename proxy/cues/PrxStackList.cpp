/*
 * Mirrors one stack list: its label, its loop flag and the current stack index taken from engine
 * answers, plus a child list of stacks. Edits go out as macro batches with an undo part. Label and
 * loop go through the guarded send. Add, insert, move, remove and clear go through the structural
 * send, with a guard path stating how the pending-additions counter expects the stack count to
 * change. Each undo rebuilds a removed stack by adding one and appending that stack's restore.
 */
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxStackList.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/ProxyIndexes.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackListManager.h"

namespace
{
// Change codes of a stack list that have no name of their own.
const uint32_t kNotifyCurrentStack = 92;
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyLevel = 300;
} // namespace

CPrxStackList::CPrxStackList(CPrxStackListManager* manager)
    : CPrxNode(manager, TCmdClass::StackList), m_manager(manager),
      m_stacks(AddChildList<CPrxStack>(TCmdClass::Stack, [this]() { return new CPrxStack(this); })
                   .Routes({TCmdClass::StackItem})),
      m_pending(m_stacks.GetPending())
{
}

const CPrxNoticeTable& CPrxStackList::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    // Label, count, current index and loop are asked for at start; release is relayed here,
    // whereas the stack and item tables ignore it.
    static const T table(
        {TCmdCommand::GetLabel, TCmdCommand::GetCount, TCmdCommand::ccGetIndex, TCmdCommand::ccGetLoop},
        {T::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}), T::Ignores(NOTIFY_MODIFIED),
         T::Relays(NOTIFY_RELEASE),
         // State and speed are not mirrored; their answers change nothing.
         T::Asks(NOTIFY_STATE, {TCmdCommand::GetState}), T::Asks(NOTIFY_SPEED, {TCmdCommand::GetSpeed}),
         T::Asks(NOTIFY_LOOP, {TCmdCommand::ccGetLoop}),
         T::Asks(kNotifyCurrentStack, {TCmdCommand::ccGetIndex}),
         T::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
         // A fader's level and flash: nothing mirrored.
         T::Ignores(kNotifyLevel), T::Ignores(kNotifyFlash)});
    return table;
}

void CPrxStackList::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::ccGetIndex:
        // 4294967295 (none) reads as -1.
        Take(m_currentStack, static_cast<int>(static_cast<int32_t>(value.GetUnsigned())),
             static_cast<int>(kNotifyCurrentStack));
        break;
    case TCmdCommand::ccGetLoop:
        Take(m_loop, value.GetBool(), NOTIFY_LOOP);
        break;
    default:
        break;
    }
}

uint32_t CPrxStackList::GetCountStack() const
{
    return static_cast<uint32_t>(m_stacks.GetCount());
}

CPrxStack* CPrxStackList::GetStack(uint32_t index) const
{
    return m_stacks.Get(index);
}

int CPrxStackList::IndexOfStack(const CPrxStack* stack) const
{
    return m_stacks.IndexOf(stack);
}

CMacro CPrxStackList::MakeStackMacro(TCmdCommand command, int32_t stack) const
{
    CMacro macro = MakeMacro(command);
    // Index slot 1 carries the stack position under the list; AppendRestore passes -1 there.
    macro.SetIndex(1, stack);
    return macro;
}

void CPrxStackList::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    back.SetValue(CValue(m_label));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    // The label is always sent, even when unchanged, unlike the loop below.
    SendGuarded(*this, batch);
}

void CPrxStackList::SetLoop(bool loop)
{
    // An unchanged loop flag sends nothing.
    if (loop == m_loop)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccSetLoop);
    forward.SetValue(CValue(loop));
    CMacro back = MakeMacro(TCmdCommand::ccSetLoop);
    back.SetValue(CValue(m_loop));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    SendGuarded(*this, batch);
}

void CPrxStackList::Jump(uint32_t stack)
{
    // A jump carries no undo part.
    CMacro jump = MakeMacro(TCmdCommand::ccJump);
    jump.SetValue(CValue(stack));
    CMacroList batch;
    batch.Add(jump);
    SendGuarded(*this, batch);
}

void CPrxStackList::ClearStacks()
{
    CMacroList batch;
    batch.Add(MakeMacro(TCmdCommand::Clear));
    // The undo re-adds each stack at its own index, in ascending order, and appends that stack's
    // restore right after its add.
    for (size_t i = 0; i < m_stacks.GetCount(); ++i)
    {
        batch.AddUndo(MakeStackMacro(TCmdCommand::Add, static_cast<int32_t>(i)));
        m_stacks.Get(i)->AppendRestore(batch);
    }
    SendStructural(batch,
                   GuardPath(*this, {m_pending.Expect(-static_cast<int64_t>(m_pending.GetNextIndex()))}));
}

void CPrxStackList::AddStack(bool flag)
{
    // Record(1) after the send counts this add, so a second add sent before the engine answers
    // takes the following index.
    const uint32_t index = m_pending.GetNextIndex();
    CMacro add = MakeStackMacro(TCmdCommand::Add, static_cast<int32_t>(index));
    add.SetValue(CValue(flag));
    CMacro remove = MakeStackMacro(TCmdCommand::Remove, static_cast<int32_t>(index));
    remove.SetValue(CValue(index));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}

void CPrxStackList::InsertStack(uint32_t index)
{
    // The index is clamped to the next index, so a position past the end appends: index 9 with a
    // next index of 4 inserts at 4, and the undo removes at 4.
    const uint32_t at = std::min(index, m_pending.GetNextIndex());
    CMacro add = MakeStackMacro(TCmdCommand::Add, static_cast<int32_t>(at));
    add.SetValue(CValue(false));
    CMacro remove = MakeStackMacro(TCmdCommand::Remove, static_cast<int32_t>(at));
    remove.SetValue(CValue(at));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}

void CPrxStackList::MoveStack(CPrxStack* stack, int delta)
{
    const int index = m_stacks.IndexOf(stack);
    if (index < 0)
    {
        return;
    }
    // The undo moves back from the landing index by the negated offset: from index 2 by 3 places,
    // the undo moves the stack at 5 by -3.
    const int places = ClampMoveOffset(index, delta, GetCountStack());
    CMacro move = MakeStackMacro(TCmdCommand::Move, index);
    move.SetValue(CValue(static_cast<float>(places)));
    CMacro back = MakeStackMacro(TCmdCommand::Move, index + places);
    back.SetValue(CValue(static_cast<float>(-places)));
    CMacroList batch;
    batch.Add(move);
    batch.AddUndo(back);
    // A move leaves the count unchanged, so it expects zero.
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(0)}));
}

void CPrxStackList::RemoveStacks(const std::vector<CPrxStack*>& stacks)
{
    const std::vector<CPrxStack*> sorted =
        SortByIndex<CPrxStack>(stacks, [this](const CPrxStack* stack) { return m_stacks.IndexOf(stack); });
    // Nothing is sent when sorting leaves no stacks.
    if (sorted.empty())
    {
        return;
    }
    CMacroList batch;
    // From the last down: each index still names its stack when it goes.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(static_cast<uint32_t>((*it)->GetIndex())));
        batch.Add(remove);
    }
    // The undo re-adds in ascending order, so each stack lands at its old index: removing stacks 1
    // and 3 re-adds at 1 and then at 3.
    for (CPrxStack* stack : sorted)
    {
        batch.AddUndo(MakeStackMacro(TCmdCommand::Add, stack->GetIndex()));
        stack->AppendRestore(batch);
    }
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(-static_cast<int64_t>(sorted.size()))}));
}

void CPrxStackList::AppendRestore(CMacroList& list) const
{
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro loop = MakeMacro(TCmdCommand::ccSetLoop);
    loop.SetValue(CValue(m_loop));
    list.AddUndo(loop);
    for (size_t i = 0; i < m_stacks.GetCount(); ++i)
    {
        // Each stack is appended in order after the list's label and loop, then given its restore.
        list.AddUndo(MakeStackMacro(TCmdCommand::Add, -1));
        m_stacks.Get(i)->AppendRestore(list);
    }
}

CDigest CPrxStackList::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest takes label, current stack, loop and then each stack's digest, in that order.
    builder.AddString(m_label);
    builder.AddInt(m_currentStack);
    builder.AddInt(m_loop ? 1 : 0);
    m_stacks.AddDigests(builder);
    return builder.GetDigest();
}
