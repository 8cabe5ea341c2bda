// The programmer's values going into cues, cue lists, stack lists and
// groups, and a cue's values coming back into the programmer.

#include "engine/playback/Programmer.h"

#include "engine/core/EngineServices.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/FixtureSub.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "engine/playback/ProgrammerChange.h"
#include "engine/playback/ProgrammerStream.h"
#include "engine/playback/SelectionFixture.h"
#include "util/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
const char* const kLogSource = "Programmer";

// The programmer's values of one fixture sub, taken before recording
// starts: adding targets to a list notifies, and nothing that this sets
// off may pull the streams from under the loop.
struct SRecordedSub
{
    CFixtureSub* sub;
    // Kind and value pairs in the stream's change order.
    std::vector<std::pair<UnitType, CValue>> values;
};
} // namespace

// ---------------------------------------------------------------------------
// Cues

void CProgrammer::RecordIntoCue(CCue* cue, bool merge)
{
    // A null cue, or one without a list, records nothing.
    CCueList* list = cue ? cue->GetCueList() : nullptr;
    if (!list)
    {
        return;
    }
    std::vector<SRecordedSub> recorded;
    for (const std::unique_ptr<CProgrammerStream>& stream : m_streams)
    {
        // Targets are found or made by sub, so a stream without a sub has nothing to record into.
        if (!stream->GetFixtureSub())
        {
            continue;
        }
        SRecordedSub entry{stream->GetFixtureSub(), {}};
        for (unsigned int i = 0; i < stream->GetCountChange(); ++i)
        {
            const CProgrammerChange* change = stream->GetChange(static_cast<int>(i));
            entry.values.emplace_back(change->GetUnitType(), change->GetValue());
        }
        recorded.push_back(std::move(entry));
    }
    for (const SRecordedSub& entry : recorded)
    {
        // A sub the list has no target for gets a new target under the sub's name; the target's
        // index then picks the cue's stream.
        CCueTarget* target = list->FindTargetBySub(entry.sub);
        if (!target)
        {
            target = list->AddTarget(entry.sub->GetName(), false);
        }
        CCueStream* cueStream = cue->GetStream(target->GetIndex());
        if (!cueStream)
        {
            // A cue made outside its list's care may hold fewer streams
            // than the list has targets.
            LogMessage(kLogSource, "Cue of list \"" + list->GetLabel() + "\" has no stream for \"" +
                                       target->GetLabel() + "\"; its values were not recorded");
            continue;
        }
        if (!merge)
        {
            // Without merge the cue stream is emptied first, so kinds the programmer lacks are
            // dropped. With merge they stay, and only the recorded kinds take the programmer's
            // values as arguments.
            cueStream->Clear();
        }
        for (const std::pair<UnitType, CValue>& value : entry.values)
        {
            cueStream->GetChange(value.first, false)->SetArgument(value.second);
        }
    }
    // A paused list shows what was recorded into its current cue at once.
    if (m_playbackManager && m_playbackManager->FindByCueList(list) && list->GetState() == clsPaused)
    {
        list->JumpCurrentCueToEnd();
    }
}

void CProgrammer::ApplyRecordMethod(CCueList* list, int32_t cueIndex, uint32_t method)
{
    // Method codes above rmCancel fall back to cancel, which records nothing but still ends record
    // mode below.
    if (method > rmCancel)
    {
        LogMessage(kLogSource, "Record method " + std::to_string(method) + " is unknown; nothing recorded");
        method = rmCancel;
    }
    if (list && method != rmCancel)
    {
        CCue* cue = list->GetCue(cueIndex);
        if (!cue)
        {
            // When the index names no cue, the method becomes append whatever was asked.
            method = rmAppend;
        }
        switch (method)
        {
        case rmAppend:
            list->InsertCue(-1, true, false);
            break;
        case rmInsert:
            // The new cue goes right after the one at cueIndex.
            list->InsertCue(cueIndex + 1, true, false);
            break;
        default:
            // Every other method records into the chosen cue, and only rmMerge keeps the values
            // the cue already had.
            RecordIntoCue(cue, method == rmMerge);
            break;
        }
        if (m_engine)
        {
            m_engine->BeepSuccess();
        }
    }
    // Record mode ends on every path, cancel and a null list included.
    SetRecordMode(false);
}

void CProgrammer::LoadCue(CCue* cue)
{
    if (!cue)
    {
        return;
    }
    // Loading replaces the whole programmer: after ClearAll only the cue's values remain.
    ClearAll();
    const CCueList* list = cue->GetCueList();
    for (uint32_t i = 0; i < cue->GetCountStream(); ++i)
    {
        // Stream i of the cue belongs to target i of its list; a cue without a list therefore
        // loads nothing.
        const CCueTarget* target = list ? list->GetTarget(static_cast<int>(i)) : nullptr;
        CFixtureSub* sub = target ? target->GetFixtureSub() : nullptr;
        const CCueStream* cueStream = cue->GetStream(static_cast<int>(i));
        // A target without a patched fixture would make a stream that no
        // screen shows and that no recording can use.
        if (!sub || !cueStream)
        {
            continue;
        }
        // Two targets may name the same fixture after a rename; it keeps
        // one stream.
        CProgrammerStream* stream = FindStreamBySub(sub);
        if (!stream)
        {
            stream = AddStream(sub);
        }
        for (uint32_t j = 0; j < cueStream->GetCountChange(); ++j)
        {
            const CCueChange* change = cueStream->GetChangeAt(static_cast<int>(j));
            // SetChangeValue keeps one change per kind, so a later change of the same kind
            // overwrites an earlier one.
            stream->SetChangeValue(change->GetAttribute(), change->GetArgument());
        }
    }
}

// ---------------------------------------------------------------------------
// Playback presses

bool CProgrammer::ConsumePlaybackButton(CPlayback* playback)
{
    // The first handler that takes the press ends the chain. Each returns false unless its mode is
    // on and it used the press, so the order record, load, stack, delete decides which mode wins.
    if (RecordToPlayback(playback) || LoadFromPlayback(playback) || StackFromPlayback(playback) ||
        DeleteFromPlayback(playback))
    {
        return true;
    }
    // Release applies only when no other mode took the press; it releases the playback and ends
    // itself.
    if (playback && IsReleaseMode())
    {
        playback->Release();
        SetReleaseMode(false);
        return true;
    }
    return false;
}

bool CProgrammer::RecordToPlayback(CPlayback* playback)
{
    if (!playback || !m_recordMode)
    {
        return false;
    }
    bool taken = false;
    // A filled stack buffer wins over programmer values, which win over a bare selection. With
    // none of these nothing is recorded, but the playback is still rebound below.
    if (m_stackListManager && !m_stackListManager->IsStackBufferEmpty())
    {
        taken = RecordStackBuffer(playback);
    }
    else if (!m_streams.empty())
    {
        taken = RecordCueList(playback);
    }
    else if (!GetSelectedSubs().empty())
    {
        // The press goes on to the playback, which now drives the group.
        RecordGroup(playback);
    }
    // These run even when the press was not taken, so a function changed above takes effect at
    // once.
    playback->BindTarget();
    playback->UpdateColour();
    return taken;
}

bool CProgrammer::RecordStackBuffer(CPlayback* playback)
{
    const uint32_t function = playback->GetFunction();
    // Only a free playback or one already on a stack list takes the stack; for others the press
    // goes on to later handlers.
    if (function != pfStackList && function != pfNone)
    {
        return false;
    }
    // A playback that drives a stack list already keeps it: the stack is
    // added to that list.
    playback->SetFunction(pfStackList);
    // The playback's current stack list is passed in, and the label of the list returned becomes
    // the playback's.
    CStackList* list = m_stackListManager->StoreStackBuffer(playback->GetStackList());
    playback->UpdateLabel(list->GetLabel());
    SetRecordMode(false);
    SetStackMode(false);
    if (m_engine)
    {
        m_engine->BeepSuccess();
    }
    return true;
}

bool CProgrammer::RecordCueList(CPlayback* playback)
{
    // A group playback is never turned into a cue list, and without a cue list manager nothing can
    // be recorded; the press falls through.
    if (playback->GetFunction() == pfGroup || !m_cueListManager)
    {
        return false;
    }
    // One that drives a cue list already keeps it and records into it.
    playback->SetFunction(pfCueList);
    const std::string label = playback->GetLabel();
    // The label links a playback to its cue list; an empty label never matches.
    CCueList* list = label.empty() ? nullptr : m_cueListManager->FindByLabel(label);
    if (!list)
    {
        // No list has that label, so a new list under a new label becomes the playback's, and
        // record mode ends here.
        list = m_cueListManager->AddAndStore(m_cueListManager->MakeNewLabel());
        playback->UpdateLabel(list->GetLabel());
        SetRecordMode(false);
        if (m_engine)
        {
            m_engine->BeepSuccess();
        }
    }
    else if (list->GetCurrentCue() < 0)
    {
        // A list with no current cue gets the values appended without asking the operator.
        ApplyRecordMethod(list, -1, rmAppend);
    }
    else if (m_engine)
    {
        // Record mode stays on until the operator's answer applies the method.
        m_engine->AskRecordMethod(list, list->GetCurrentCue());
    }
    // Returns true on every branch past the function check, so no later handler sees the press.
    return true;
}

void CProgrammer::RecordGroup(CPlayback* playback)
{
    // Only a free playback or a group playback takes a group; any other function keeps its job,
    // and the press is left to the playback.
    CGroup* group = nullptr;
    switch (playback->GetFunction())
    {
    case pfGroup:
        group = playback->GetGroup();
        break;
    case pfNone:
        break;
    default:
        return;
    }
    if (!m_groupManager)
    {
        return;
    }
    if (!group)
    {
        // A free playback gets a new group, made with an empty name string.
        group = m_groupManager->AddGroup(std::string(), -1, false);
    }
    for (CFixtureSub* sub : GetSelectedSubs())
    {
        if (sub)
        {
            // Members are added by name; null entries in the selection are skipped.
            group->AddMember(sub->GetName(), -1, false);
        }
    }
    playback->SetFunction(pfGroup);
    playback->UpdateLabel(group->GetLabel());
    SetRecordMode(false);
    if (m_engine)
    {
        m_engine->BeepSuccess();
    }
}

bool CProgrammer::LoadFromPlayback(CPlayback* playback)
{
    if (!playback || !m_loadMode)
    {
        return false;
    }
    CCueList* list = playback->GetCueList();
    if (!list)
    {
        return false;
    }
    // The current cue loads, or the last cue when there is no current one. When neither exists
    // LoadCue does nothing, yet both modes still end.
    CCue* cue = list->GetCue(list->GetCurrentCue());
    if (!cue)
    {
        cue = list->GetCue(static_cast<int>(list->GetCountCue()) - 1);
    }
    LoadCue(cue);
    SetLoadMode(false);
    SetRecordMode(false);
    return true;
}

bool CProgrammer::StackFromPlayback(CPlayback* playback)
{
    if (!playback || !m_stackMode)
    {
        return false;
    }
    // Stack mode stays on, so that several playbacks are gathered.
    CCueList* list = playback->GetCueList();
    // Returns true even without a cue list, so in stack mode a press never reaches the playback.
    if (list && m_stackListManager)
    {
        m_stackListManager->AddToStackBuffer(list);
        if (m_engine)
        {
            m_engine->BeepPositive();
        }
    }
    return true;
}

bool CProgrammer::DeleteFromPlayback(CPlayback* playback)
{
    if (!playback || !m_deleteMode)
    {
        return false;
    }
    const std::string label = playback->GetLabel();
    switch (playback->GetFunction())
    {
    case pfCueList:
    {
        // Each press removes one item, the list's last cue. The list itself is removed and the
        // playback freed only once that leaves it empty, or at once when no list has the label.
        CCueList* list = m_cueListManager && !label.empty() ? m_cueListManager->FindByLabel(label) : nullptr;
        if (list)
        {
            list->RemoveCue(list->GetCue(static_cast<int>(list->GetCountCue()) - 1));
        }
        if (!list || list->GetCountCue() == 0)
        {
            if (list)
            {
                m_cueListManager->RemoveCueList(list);
            }
            playback->SetFunction(pfNone);
        }
        break;
    }
    case pfGroup:
        if (m_groupManager && !label.empty())
        {
            // A group goes whole in a single press, and the playback is freed whether or not a
            // group was found.
            m_groupManager->RemoveGroup(m_groupManager->FindByLabel(label));
        }
        playback->SetFunction(pfNone);
        break;
    case pfStackList:
    {
        CStackList* list =
            m_stackListManager && !label.empty() ? m_stackListManager->FindByLabel(label) : nullptr;
        if (list)
        {
            // As with cue lists, one stack goes per press: the last.
            list->RemoveStack(list->GetStack(static_cast<int>(list->GetCountStack()) - 1));
        }
        if (!list || list->GetCountStack() == 0)
        {
            if (list)
            {
                m_stackListManager->RemoveStackList(list);
            }
            playback->SetFunction(pfNone);
        }
        break;
    }
    default:
        // Any other function, pfNone included, leaves both the press and delete mode untouched.
        return false;
    }
    SetDeleteMode(false);
    if (m_engine)
    {
        m_engine->BeepNegative();
    }
    return true;
}
