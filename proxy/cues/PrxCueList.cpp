/*
 * Mirrors one engine cue list on the proxy side. Answers pass through TakeAnswer, which stores
 * each field with Take and the notice code that field raises. Count answers in HandleMacro
 * reconcile the cue and target child lists against the engine's counts. A notice with an unknown
 * code arms one-shot refresh flags, and the next count of each child kind consumes them. Edits
 * build a batch of forward and undo macros and send it with count expectations on the pending
 * additions, so a second add before the count answer goes to the next free index.
 * MarkAttributesChanged collects attribute changes lazily, and FlushAttributes rebuilds the union
 * when the manager ticks.
 */
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxCueList.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/ProxyIndexes.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"

#include <algorithm>

namespace
{
// Change codes of a list that have no name of their own.
const uint32_t kNotifyAttack = 66;
const uint32_t kNotifyCurrentCue = 92;
const uint32_t kNotifyChase = 109;
const uint32_t kNotifyTempoDivider = 116;
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyReleaseTime = 196;
const uint32_t kNotifyLevel = 300;
} // namespace

// Cues also route cue-stream and cue-change macros, and targets are counted with GetCountTarget
// and announce NOTIFY_TARGET. The pending references come from the child lists, so they depend on
// m_cues and m_targets being declared, and so initialised, before them.
CPrxCueList::CPrxCueList(CPrxCueListManager* manager)
    : CPrxNode(manager, TCmdClass::CueList), m_manager(manager),
      m_cues(AddChildList<CPrxCue>(TCmdClass::Cue, [this]() { return new CPrxCue(this); })
                 .Routes({TCmdClass::CueStream, TCmdClass::CueChange})),
      m_targets(
          AddChildList<CPrxCueTarget>(
              TCmdClass::CueTarget, [this]() { return new CPrxCueTarget(this); }, TCmdCommand::GetCountTarget)
              .SetListCode(NOTIFY_TARGET)),
      m_pendingCues(m_cues.GetPending()), m_pendingTargets(m_targets.GetPending())
{
}

const CPrxNoticeTable& CPrxCueList::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    // Built once, on the first call. The first brace list names the commands of this list's state.
    // The second says, per notice code, which commands to ask again, or whether to ignore or relay
    // the notice.
    static const T table({TCmdCommand::GetLabel, TCmdCommand::GetCount, TCmdCommand::GetCountTarget,
                          TCmdCommand::ccGetReleaseTime, TCmdCommand::ccGetIndex, TCmdCommand::ccGetLoop,
                          TCmdCommand::ccGetChase, TCmdCommand::GetState, TCmdCommand::ccGetTempoDivider},
                         {T::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}), T::Ignores(NOTIFY_MODIFIED),
                          T::Relays(NOTIFY_RELEASE), T::Asks(NOTIFY_STATE, {TCmdCommand::GetState}),
                          T::Asks(NOTIFY_LOOP, {TCmdCommand::ccGetLoop}),
                          T::Asks(NOTIFY_TARGET, {TCmdCommand::GetCountTarget}),
                          T::Asks(kNotifyCurrentCue, {TCmdCommand::ccGetIndex}),
                          T::Asks(kNotifyChase, {TCmdCommand::ccGetChase}),
                          T::Asks(kNotifyTempoDivider, {TCmdCommand::ccGetTempoDivider}),
                          T::Asks(kNotifyReleaseTime, {TCmdCommand::ccGetReleaseTime}),
                          T::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                          // A fader drives these many times a second; the list mirrors none
                          // of them (a speed that changes the divider announces that too).
                          T::Ignores(kNotifyLevel), T::Ignores(NOTIFY_SPEED), T::Ignores(kNotifyAttack),
                          T::Ignores(kNotifyFlash)});
    return table;
}

bool CPrxCueList::OnNotice(uint32_t code, const CMacro& notice)
{
    // An unknown change arms both refresh flags, so the next count of cues and of targets makes
    // every child ask for everything instead of comparing digests.
    if (code == NOTIFY_UNKNOWN)
    {
        m_refreshCues = true;
        m_refreshTargets = true;
    }
    return false;
}

void CPrxCueList::HandleMacro(const CMacro& macro)
{
    const TCmdCommand command = macro.GetCommand();
    if (command == TCmdCommand::GetCount)
    {
        // The count is taken before reconciling so that a cue coming or going marks the attribute
        // set; a count that changes nothing leaves the set alone.
        const size_t before = m_cues.GetCount();
        // The flag is read and cleared before reconciling, so it applies to exactly one count
        // answer.
        const bool refresh = m_refreshCues;
        m_refreshCues = false;
        m_cues.Reconcile(macro.GetValue().GetUnsigned(), refresh);
        if (m_cues.GetCount() != before)
        {
            MarkAttributesChanged();
        }
        return;
    }
    if (command == TCmdCommand::GetCountTarget)
    {
        // The same one-shot rule as for cues, but a target count never marks the attribute set.
        const bool refresh = m_refreshTargets;
        m_refreshTargets = false;
        m_targets.Reconcile(macro.GetValue().GetUnsigned(), refresh);
        return;
    }
    // Any other command gets the base node's handling.
    CPrxNode::HandleMacro(macro);
}

void CPrxCueList::TakeAnswer(const CMacro& answer)
{
    // Each case stores one field and names the notice to raise when it differs; commands that the
    // table does not ask for fall to default and change nothing.
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::ccGetReleaseTime:
        Take(m_releaseTime, value.GetTimeOrTimecode(), static_cast<int>(kNotifyReleaseTime));
        break;
    case TCmdCommand::GetState:
        Take(m_state, value.GetPlayState(), NOTIFY_STATE);
        break;
    case TCmdCommand::ccGetIndex:
        Take(m_currentCue, value.GetUnsigned(), static_cast<int>(kNotifyCurrentCue));
        break;
    case TCmdCommand::ccGetLoop:
        Take(m_loop, value.GetBool(), NOTIFY_LOOP);
        break;
    case TCmdCommand::ccGetChase:
        Take(m_chase, value.GetBool(), static_cast<int>(kNotifyChase));
        break;
    case TCmdCommand::ccGetTempoDivider:
        Take(m_tempoDivider, value.GetTempoDivider(), static_cast<int>(kNotifyTempoDivider));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Children

uint32_t CPrxCueList::GetCountCue() const
{
    return static_cast<uint32_t>(m_cues.GetCount());
}

CPrxCue* CPrxCueList::GetCue(uint32_t index) const
{
    return m_cues.Get(index);
}

int CPrxCueList::IndexOfCue(const CPrxCue* cue) const
{
    return m_cues.IndexOf(cue);
}

uint32_t CPrxCueList::GetCountTarget() const
{
    return static_cast<uint32_t>(m_targets.GetCount());
}

CPrxCueTarget* CPrxCueList::GetTarget(uint32_t index) const
{
    return m_targets.Get(index);
}

int CPrxCueList::IndexOfTarget(const CPrxCueTarget* target) const
{
    return m_targets.IndexOf(target);
}

CPrxCueTarget* CPrxCueList::FindTarget(const std::string& label) const
{
    // A linear scan in list order, so of two labels that differ only in case, the earlier target
    // wins.
    for (size_t i = 0; i < m_targets.GetCount(); ++i)
    {
        CPrxCueTarget* target = m_targets.Get(i);
        if (IsSameNameIgnoringCase(target->GetLabel(), label))
        {
            return target;
        }
    }
    return nullptr;
}

uint32_t CPrxCueList::GetAttribute(uint32_t index) const
{
    // An index past the end gives utParked instead of failing: with three kinds gathered, index 3
    // returns utParked.
    return index < m_attributes.size() ? m_attributes[index] : static_cast<uint32_t>(utParked);
}

// ---------------------------------------------------------------------------
// Attribute set

void CPrxCueList::MarkAttributesChanged()
{
    // Only the first mark before a flush reaches the manager; later ones stop here until
    // FlushAttributes clears the flag.
    if (m_attributesChanged)
    {
        return;
    }
    m_attributesChanged = true;
    // A list without a manager keeps only its own flag, and nothing calls its flush from a tick.
    if (m_manager)
    {
        m_manager->MarkAttributesChanged();
    }
}

void CPrxCueList::FlushAttributes()
{
    if (!m_attributesChanged)
    {
        return;
    }
    // Cleared before rebuilding, so a mark raised while the cues flush starts a fresh round.
    m_attributesChanged = false;
    std::vector<uint32_t> attributes;
    for (size_t i = 0; i < m_cues.GetCount(); ++i)
    {
        CPrxCue* cue = m_cues.Get(i);
        // Each cue rebuilds its own set first, so the union below sees its current kinds.
        cue->FlushAttributes();
        for (uint32_t kind : cue->GetAttributes())
        {
            // Keeps first-use order and drops repeats: cues with kinds {3,5} and {5,2} give
            // {3,5,2}.
            if (std::find(attributes.begin(), attributes.end(), kind) == attributes.end())
            {
                attributes.push_back(kind);
            }
        }
    }
    // The comparison includes order, so the same kinds in a new order also announce; an identical
    // set raises nothing.
    if (attributes != m_attributes)
    {
        m_attributes.swap(attributes);
        Notify(NOTIFY_POSITION);
    }
}

// ---------------------------------------------------------------------------
// Senders

CMacro CPrxCueList::MakeCueMacro(TCmdCommand command, int32_t cue) const
{
    CMacro macro = MakeMacro(command);
    // Index level 1 carries the cue number, beneath what MakeMacro puts in for this list.
    macro.SetIndex(1, cue);
    return macro;
}

void CPrxCueList::SendOwn(TCmdCommand command, const CValue& value, const CValue& undo, bool undoable)
{
    CMacro forward = MakeMacro(command);
    forward.SetValue(value);
    CMacroList batch;
    batch.Add(forward);
    // Without undoable the batch has no undo part, and the undo value is ignored.
    if (undoable)
    {
        CMacro back = MakeMacro(command);
        back.SetValue(undo);
        batch.AddUndo(back);
    }
    // Guarded rather than structural: these commands change no child count, so no expectation goes
    // with them.
    SendGuarded(*this, batch);
}

void CPrxCueList::SetLabel(const std::string& label)
{
    SendOwn(TCmdCommand::SetLabel, CValue(label), CValue(m_label), true);
}

void CPrxCueList::SetLoop(bool loop)
{
    // An unchanged value sends nothing, so no step records a no-op.
    if (loop != m_loop)
    {
        SendOwn(TCmdCommand::ccSetLoop, CValue(loop), CValue(m_loop), true);
    }
}

void CPrxCueList::SetChase(bool chase)
{
    if (chase != m_chase)
    {
        SendOwn(TCmdCommand::ccSetChase, CValue(chase), CValue(m_chase), true);
    }
}

void CPrxCueList::SetReleaseTime(const CTimeValue& time)
{
    if (time != m_releaseTime)
    {
        SendOwn(TCmdCommand::ccSetReleaseTime, CValue(time), CValue(m_releaseTime), true);
    }
}

void CPrxCueList::Jump(uint32_t cue)
{
    // The empty CValue only fills the undo slot, which SendOwn skips because undoable is false.
    SendOwn(TCmdCommand::ccJump, CValue(cue), CValue(), false);
}

void CPrxCueList::AddTarget(const std::string& label)
{
    // The engine keeps the target it has; an undo would take that one, and
    // its stream in every cue, away.
    if (FindTarget(label))
    {
        return;
    }
    // The add and its undo both address the target by label, not by index.
    CMacro add = MakeMacro(TCmdCommand::AddTarget);
    add.SetValue(CValue(label));
    CMacro remove = MakeMacro(TCmdCommand::RemoveTarget);
    remove.SetValue(CValue(label));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    // Expect is taken before Record, so the guard expects one target more than now; Record then
    // lets a second add before the count answer see this one.
    SendStructural(batch, GuardPath(*this, {m_pendingTargets.Expect(1)}));
    m_pendingTargets.Record(1);
}

void CPrxCueList::RemoveTargets(const std::vector<CPrxCueTarget*>& targets)
{
    // The lambda gives each target's current index for sorting; an empty result, as from an empty
    // input, sends nothing.
    const std::vector<CPrxCueTarget*> sorted = SortByIndex<CPrxCueTarget>(
        targets, [this](const CPrxCueTarget* target) { return m_targets.IndexOf(target); });
    if (sorted.empty())
    {
        return;
    }
    CMacroList batch;
    // Removal goes by label, from the highest index down.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::RemoveTarget);
        remove.SetValue(CValue((*it)->GetLabel()));
        batch.Add(remove);
    }
    // The engine appends a target it adds: each comes back at the end of the
    // list, and its stream in every cue gets back the values it held.
    for (CPrxCueTarget* target : sorted)
    {
        // Label and index are read before sending, while the target still holds its place; the
        // index picks this target's stream in every cue.
        const std::string label = target->GetLabel();
        const int index = target->GetIndex();
        CMacro add = MakeMacro(TCmdCommand::AddTarget);
        add.SetValue(CValue(label));
        batch.AddUndo(add);
        for (size_t c = 0; c < m_cues.GetCount(); ++c)
        {
            const CPrxCueStream* stream = m_cues.Get(c)->GetStream(static_cast<uint32_t>(index));
            // A cue with no stream at that index adds nothing, because the loop condition checks
            // stream for null.
            for (uint32_t k = 0; stream && k < stream->GetCountChange(); ++k)
            {
                const CPrxCueChange* change = stream->GetChange(k);
                // Built on the cue class directly: level 0 is this list's index, level 1 the cue,
                // level 2 the change's attribute kind. The value names the target and the second
                // value carries the change's argument.
                CMacro restore(TCmdClass::Cue, TCmdCommand::ccAddChange);
                restore.SetIndex(0, GetIndex());
                restore.SetIndex(1, static_cast<int32_t>(c));
                restore.SetIndex(2, static_cast<int32_t>(change->GetAttribute()));
                restore.SetValue(CValue(label));
                restore.SetSecondValue(change->GetArgument());
                batch.AddUndo(restore);
            }
        }
    }
    // The values go back to the cues by index.
    SendStructural(batch, GuardPath(*this, {m_pendingTargets.Expect(-static_cast<int64_t>(sorted.size())),
                                            m_pendingCues.Expect(0)}));
}

void CPrxCueList::ClearTarget()
{
    CMacroList batch;
    // Sent with no count expectations at all.
    batch.Add(MakeMacro(TCmdCommand::ClearTarget));
    // Not undoable: the history's steps address the targets by index.
    SendStructural(batch, {});
}

void CPrxCueList::InsertCue(uint32_t index)
{
    // The index is held to the next free one, counting pending adds: with 4 cues and 1 add
    // pending, next is 5, so index 9 inserts at 5.
    const uint32_t next = m_pendingCues.GetNextIndex();
    const uint32_t at = std::min(index, next);
    CMacro add = MakeCueMacro(TCmdCommand::Add, static_cast<int32_t>(at));
    // False: an inserted cue starts empty, whereas AddCue passes its record flag here.
    add.SetValue(CValue(false));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    // The undo removes at the same clamped index the cue went to.
    remove.SetValue(CValue(at));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pendingCues.Expect(1)}));
    m_pendingCues.Record(1);
}

void CPrxCueList::AddCue(bool record)
{
    // Goes after any pending cues: two adds before the count answer go to n and n+1, each undo
    // removing its own index.
    const uint32_t at = m_pendingCues.GetNextIndex();
    CMacro add = MakeCueMacro(TCmdCommand::Add, static_cast<int32_t>(at));
    add.SetValue(CValue(record));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(at));
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pendingCues.Expect(1)}));
    m_pendingCues.Record(1);
}

void CPrxCueList::RemoveCues(const std::vector<CPrxCue*>& cues)
{
    const std::vector<CPrxCue*> sorted =
        SortByIndex<CPrxCue>(cues, [this](const CPrxCue* cue) { return m_cues.IndexOf(cue); });
    if (sorted.empty())
    {
        return;
    }
    CMacroList batch;
    // Removal by index from the highest down, so each index still names its cue when it is
    // removed: removing cues 1 and 3 sends 3, then 1.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(static_cast<uint32_t>((*it)->GetIndex())));
        batch.Add(remove);
    }
    // The undo re-adds from the lowest index up, and refills each cue before the next, so every
    // later index lands where it was.
    for (CPrxCue* cue : sorted)
    {
        CMacro add = MakeCueMacro(TCmdCommand::Add, cue->GetIndex());
        add.SetValue(CValue(false));
        batch.AddUndo(add);
        cue->AppendRestore(batch);
    }
    SendStructural(batch, GuardPath(*this, {m_pendingCues.Expect(-static_cast<int64_t>(sorted.size()))}));
}

void CPrxCueList::ClearCues()
{
    CMacroList batch;
    batch.Add(MakeMacro(TCmdCommand::Clear));
    // The undo rebuilds cues 0, 1, 2… in order, each refilled right after it is added.
    for (size_t i = 0; i < m_cues.GetCount(); ++i)
    {
        CMacro add = MakeCueMacro(TCmdCommand::Add, static_cast<int32_t>(i));
        add.SetValue(CValue(false));
        batch.AddUndo(add);
        m_cues.Get(i)->AppendRestore(batch);
    }
    // The expected drop is the pending next index, which covers counted cues and those asked for
    // but not yet counted.
    SendStructural(
        batch, GuardPath(*this, {m_pendingCues.Expect(-static_cast<int64_t>(m_pendingCues.GetNextIndex()))}));
}

void CPrxCueList::MoveCue(CPrxCue* cue, int offset)
{
    const int index = m_cues.IndexOf(cue);
    // A cue this list does not hold gives a negative index and sends nothing.
    if (index < 0)
    {
        return;
    }
    // Because the offset is clamped, the undo starts from index + places and moves by -places: if
    // the clamp gives 2 for cue 1, the undo moves cue 3 by -2.
    const int places = ClampMoveOffset(index, offset, GetCountCue());
    CMacro move = MakeCueMacro(TCmdCommand::Move, index);
    move.SetValue(CValue(static_cast<float>(places)));
    CMacro back = MakeCueMacro(TCmdCommand::Move, index + places);
    back.SetValue(CValue(static_cast<float>(-places)));
    CMacroList batch;
    batch.Add(move);
    batch.AddUndo(back);
    // Expect(0): a move must leave the cue count as it was.
    SendStructural(batch, GuardPath(*this, {m_pendingCues.Expect(0)}));
}

void CPrxCueList::AppendRestore(CMacroList& list) const
{
    // Every step goes to the undo part only, in the order the engine must replay it: list
    // settings, then targets, then cues.
    const auto restore = [this, &list](TCmdCommand command, const CValue& value)
    {
        CMacro macro = MakeMacro(command);
        macro.SetValue(value);
        list.AddUndo(macro);
    };
    restore(TCmdCommand::SetLabel, CValue(m_label));
    restore(TCmdCommand::ccSetLoop, CValue(m_loop));
    restore(TCmdCommand::ccSetChase, CValue(m_chase));
    restore(TCmdCommand::ccSetReleaseTime, CValue(m_releaseTime));
    // Targets come back in their current order, each followed by its own restore steps.
    for (size_t i = 0; i < m_targets.GetCount(); ++i)
    {
        const CPrxCueTarget* target = m_targets.Get(i);
        restore(TCmdCommand::AddTarget, CValue(target->GetLabel()));
        target->AppendRestore(list);
    }
    for (size_t i = 0; i < m_cues.GetCount(); ++i)
    {
        // Index -1 appends, so taken in order, cue i lands at index i of the new, empty list and
        // is refilled before the next comes.
        CMacro add = MakeCueMacro(TCmdCommand::Add, -1);
        add.SetValue(CValue(false));
        list.AddUndo(add);
        m_cues.Get(i)->AppendRestore(list);
    }
}

CDigest CPrxCueList::ComputeDigest()
{
    // Loop and chase enter as integers 0 or 1, and cue digests are added before target digests.
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddTime(m_releaseTime);
    builder.AddInt(m_loop ? 1 : 0);
    builder.AddInt(m_chase ? 1 : 0);
    m_cues.AddDigests(builder);
    m_targets.AddDigests(builder);
    return builder.GetDigest();
}
