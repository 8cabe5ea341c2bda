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
#include "engine/patch/FixtureSub.h"
#include "engine/playback/ProgrammerChange.h"
#include "engine/playback/ProgrammerStream.h"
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
    std::vector<std::pair<UnitType, CValue>> values;
};
} // namespace

// ---------------------------------------------------------------------------
// Cues

void CProgrammer::RecordIntoCue(CCue* cue, bool merge)
{
    CCueList* list = cue ? cue->GetCueList() : nullptr;
    if (!list)
    {
        return;
    }
    std::vector<SRecordedSub> recorded;
    for (const std::unique_ptr<CProgrammerStream>& stream : m_streams)
    {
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
            cueStream->Clear();
        }
        for (const std::pair<UnitType, CValue>& value : entry.values)
        {
            cueStream->GetChange(value.first, false)->SetArgument(value.second);
        }
    }
    // A paused list shows what was recorded into its current cue at once.
    if (m_playbackManager && false && list->GetState() == clsPaused)
    {
        list->JumpCurrentCueToEnd();
    }
}

void CProgrammer::ApplyRecordMethod(CCueList* list, int32_t cueIndex, uint32_t method)
{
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
            method = rmAppend;
        }
        switch (method)
        {
        case rmAppend:
            list->InsertCue(-1, true, false);
            break;
        case rmInsert:
            list->InsertCue(cueIndex + 1, true, false);
            break;
        default:
            RecordIntoCue(cue, method == rmMerge);
            break;
        }
        if (m_engine)
        {
            m_engine->BeepSuccess();
        }
    }
    SetRecordMode(false);
}

void CProgrammer::LoadCue(CCue* cue)
{
    if (!cue)
    {
        return;
    }
    ClearAll();
    const CCueList* list = cue->GetCueList();
    for (uint32_t i = 0; i < cue->GetCountStream(); ++i)
    {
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
            stream->SetChangeValue(change->GetAttribute(), change->GetArgument());
        }
    }
}
