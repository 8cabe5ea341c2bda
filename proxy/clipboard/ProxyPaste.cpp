// The paste operations of the mirrors. They are members of the container
// proxies, declared there, but they read the clipboard's payloads, which
// sit above every mirror in the layer order (a payload is filled from the
// proxies); so they are defined here. Each sends one batch whose undo part
// removes exactly what the batch creates, addresses new objects past the
// additions still on their way, and is guarded by the counts of the
// containers it changes.

#include "engine/core/CueVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "engine/patch/FixtureManager.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/playback/PrxGroupManager.h"
#include "util/Log.h"
#include "engine/core/AttributeVocabulary.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// The undo of a paste that appended count objects from index first on:
// removals by index, the last one first, so that each names its own.
void AppendRemovals(CMacroList& batch, const CMacro& remove, uint32_t first, uint32_t count)
{
    CMacro macro = remove;
    for (uint32_t k = count; k > 0; --k)
    {
        macro.SetValue(CValue(first + k - 1));
        batch.AddUndo(macro);
    }
}

// Whole lists pasted into their manager: each payload added by its label at
// the next place past the additions still on their way and filled there;
// the undo removes them all again, guarded by the manager's count.
template <typename Manager, typename Payload>
void PasteLists(Manager& manager, CPrxPendingAdditions& pending, const std::vector<Payload>& payloads)
{
    if (payloads.empty())
    {
        return;
    }
    const uint32_t first = pending.GetNextIndex();
    CMacroList batch;
    CMacro add = manager.MakeMacro(TCmdCommand::Add);
    add.SetIndex0(-1);
    for (size_t k = 0; k < payloads.size(); ++k)
    {
        add.SetValue(CValue(payloads[k].GetLabel()));
        batch.Add(add);
        payloads[k].Apply(batch, static_cast<int>(first + k));
    }
    const uint32_t count = static_cast<uint32_t>(payloads.size());
    AppendRemovals(batch, manager.MakeMacro(TCmdCommand::Remove), first, count);
    manager.SendStructural(batch, GuardPath(manager, {pending.Expect(count)}));
    pending.Record(count);
}
} // namespace

void CPrxFixtureManager::PasteFixtures(const CPrxClipboard& clipboard)
{
    std::vector<CClipboardFixture> payloads;
    for (uint32_t i = 0; i < clipboard.GetCount(); ++i)
    {
        const CClipboardItem item = clipboard.GetItem(i);
        if (item.GetKind() == ckFixture)
        {
            payloads.push_back(item.GetFixture());
        }
    }
    const uint32_t capacity = CFixtureManager::kMaxFixtures;
    const uint32_t first = m_fixtures.GetPending().GetNextIndex();
    const uint32_t room = first < capacity ? capacity - first : 0;
    if (payloads.size() > room)
    {
        LogMessage("Proxy", "the patch takes " + std::to_string(capacity) + " fixtures; pasting " +
                                std::to_string(room) + " of " + std::to_string(payloads.size()));
        payloads.resize(room);
    }
    if (payloads.empty())
    {
        return;
    }
    CMacroList batch;
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetIndex0(-1);
    for (const CClipboardFixture& payload : payloads)
    {
        add.SetIndex1(payload.GetPersRefUser() ? 1 : 0);
        add.SetValue(CValue(payload.GetPersRefText()));
        add.SetSecondValue(CValue(payload.GetOptionsText()));
        batch.Add(add);
    }
    // Every removal names the first new fixture's index: removed there once
    // per pasted fixture, they all go again.
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(first));
    for (size_t i = 0; i < payloads.size(); ++i)
    {
        batch.AddUndo(remove);
    }
    const uint32_t count = static_cast<uint32_t>(payloads.size());
    SendStructural(batch, {ExpectCount(m_fixtures, count)});
    m_fixtures.GetPending().Record(count);
}

void CPrxGroupManager::PasteGroup(const std::vector<CClipboardGroup>& payloads)
{
    if (payloads.empty())
    {
        return;
    }
    const uint32_t first = m_groups.GetPending().GetNextIndex();
    CMacroList batch;
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetIndex0(-1);
    for (size_t k = 0; k < payloads.size(); ++k)
    {
        add.SetValue(CValue(payloads[k].GetLabel()));
        batch.Add(add);
        payloads[k].Apply(batch, static_cast<int>(first + k));
    }
    const uint32_t count = static_cast<uint32_t>(payloads.size());
    AppendRemovals(batch, MakeMacro(TCmdCommand::Remove), first, count);
    SendStructural(batch, {ExpectCount(m_groups, count)});
    m_groups.GetPending().Record(count);
}

void CPrxCueListManager::PasteCueList(const std::vector<CClipboardCueList>& payloads)
{
    PasteLists(*this, m_pending, payloads);
}

void CPrxCueList::PasteCues(const CClipboardCue& payload)
{
    const int32_t list = GetIndex();
    const uint32_t cue = m_pendingCues.GetNextIndex();
    CMacroList batch;
    CMacro add = MakeCueMacro(TCmdCommand::Add, -1);
    add.SetValue(CValue(false));
    batch.Add(add);

    // The stream each payload stream lands in: its target's position here,
    // a missing target taking the next place after those on their way.
    std::vector<int> streamOf;
    std::vector<std::string> added;
    CMacro addTarget = MakeMacro(TCmdCommand::AddTarget);
    const uint32_t nextTarget = m_pendingTargets.GetNextIndex();
    for (uint32_t s = 0; s < payload.GetCountStream(); ++s)
    {
        const std::string label = payload.GetStream(s).GetTargetLabel();
        addTarget.SetValue(CValue(label));
        batch.Add(addTarget);
        int index = -1;
        if (const CPrxCueTarget* target = FindTarget(label))
        {
            index = IndexOfTarget(target);
        }
        else
        {
            auto known = std::find_if(added.begin(), added.end(),
                                      [&label](const std::string& other)
                                      { return IsSameNameIgnoringCase(other, label); });
            if (known == added.end())
            {
                added.push_back(label);
                known = added.end() - 1;
            }
            index = static_cast<int>(nextTarget + (known - added.begin()));
        }
        streamOf.push_back(index);
    }

    CMacro change(TCmdClass::Cue, TCmdCommand::ccAddChange);
    change.SetIndex0(list);
    change.SetIndex1(static_cast<int32_t>(cue));
    // The engine appends a change per new attribute of a stream, so each
    // change's place follows from the attributes added to its stream before.
    std::map<int, std::vector<uint32_t>> attributesOf;
    for (uint32_t s = 0; s < payload.GetCountStream(); ++s)
    {
        const CClipboardCueStream stream = payload.GetStream(s);
        for (uint32_t k = 0; k < stream.GetCountChange(); ++k)
        {
            const CClipboardCueChange copied = stream.GetChange(k);
            change.SetIndex2(static_cast<int32_t>(copied.GetAttribute()));
            change.SetValue(CValue(stream.GetTargetLabel()));
            change.SetSecondValue(copied.GetArgument());
            batch.Add(change);
            std::vector<uint32_t>& attributes = attributesOf[streamOf[s]];
            auto at = std::find(attributes.begin(), attributes.end(), copied.GetAttribute());
            if (at == attributes.end())
            {
                attributes.push_back(copied.GetAttribute());
                at = attributes.end() - 1;
            }
            copied.Apply(batch, list, static_cast<int>(cue), streamOf[s],
                         static_cast<int>(at - attributes.begin()));
        }
    }

    CMacro setting(TCmdClass::Cue, TCmdCommand::SetCondition);
    setting.SetIndex0(list);
    setting.SetIndex1(static_cast<int32_t>(cue));
    setting.SetValue(CValue(static_cast<CueCondition>(payload.GetCondition())));
    batch.Add(setting);
    setting.SetCommand(TCmdCommand::SetWait);
    setting.SetValue(CValue(payload.GetWait()));
    batch.Add(setting);
    setting.SetCommand(TCmdCommand::SetDelay);
    setting.SetValue(CValue(payload.GetDelay()));
    batch.Add(setting);
    setting.SetCommand(TCmdCommand::SetFadeIn);
    setting.SetValue(CValue(payload.GetFadeIn()));
    batch.Add(setting);
    setting.SetCommand(TCmdCommand::SetFadeOut);
    setting.SetValue(CValue(payload.GetFadeOut()));
    batch.Add(setting);
    setting.SetCommand(TCmdCommand::SetLabel);
    setting.SetValue(CValue(payload.GetLabel()));
    batch.Add(setting);

    // The undo takes away what the paste made: the cue, then the targets it
    // added, the last first.
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetIndex1(static_cast<int32_t>(cue));
    remove.SetValue(CValue(cue));
    batch.AddUndo(remove);
    CMacro removeTarget = MakeMacro(TCmdCommand::RemoveTarget);
    for (auto label = added.rbegin(); label != added.rend(); ++label)
    {
        removeTarget.SetValue(CValue(*label));
        batch.AddUndo(removeTarget);
    }
    std::vector<SPrxCountExpectation> counts = {m_pendingCues.Expect(1)};
    if (!added.empty())
    {
        counts.push_back(m_pendingTargets.Expect(static_cast<int64_t>(added.size())));
    }
    SendStructural(batch, GuardPath(*this, counts));
    m_pendingCues.Record(1);
    if (!added.empty())
    {
        m_pendingTargets.Record(static_cast<uint32_t>(added.size()));
    }
}

void CPrxProgrammer::PasteStreams(const std::vector<CClipboardCueStream>& payloads)
{
    CMacroList batch;
    CMacro macro = MakeMacro(TCmdCommand::SetValue);
    for (size_t i = 0; i < payloads.size(); ++i)
    {
        macro.SetIndex0(static_cast<int32_t>(i));
        for (uint32_t j = 0; j < payloads[i].GetCountChange(); ++j)
        {
            const CClipboardCueChange change = payloads[i].GetChange(j);
            macro.SetValue(CValue(change.GetAttribute()));
            macro.SetSecondValue(change.GetArgument());
            batch.Add(macro);
        }
    }
    if (batch.GetCount() > 0)
    {
        Send(batch);
    }
}

void CPrxStackListManager::PasteStackList(const std::vector<CClipboardStackList>& payloads)
{
    PasteLists(*this, m_pending, payloads);
}

void CPrxStackList::PasteStack(const CClipboardStack& payload)
{
    const uint32_t stack = m_pending.GetNextIndex();
    CMacroList batch;
    CMacro add = MakeStackMacro(TCmdCommand::Add, -1);
    add.SetValue(CValue(false));
    batch.Add(add);
    payload.Apply(batch, GetIndex(), static_cast<int>(stack));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(stack));
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}

void CPrxStack::AddItem(const CClipboardStackItem& payload)
{
    const std::string label = payload.GetLabel();
    // The engine starts a cue list once per stack and adds no second item;
    // the undo would then remove another one.
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        if (IsSameNameIgnoringCase(m_items.Get(i)->GetLabel(), label))
        {
            return;
        }
    }
    const uint32_t item = m_pending.GetNextIndex();
    CMacroList batch;
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetValue(CValue(label));
    batch.Add(add);
    const int stackList = GetOwner() ? GetOwner()->GetIndex() : -1;
    payload.Apply(batch, stackList, GetIndex(), static_cast<int>(item));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(item));
    batch.AddUndo(remove);
    SendStructural(batch, GuardPath(*this, {m_pending.Expect(1)}));
    m_pending.Record(1);
}
