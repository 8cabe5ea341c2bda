#pragma once

// A stepped engine with the factory personalities in which the real
// playbacks run the lists: cue lists, stack lists and groups are made here,
// playbacks are assigned to them by label, and each engine tick lets the
// playbacks advance their targets before the fixtures render.

#include "engine/cues/Stack.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "support/CueListTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

class CPlaybackBench : public CCueListBench
{
public:
    CPlaybackBench() : playbacks(engine.GetPlaybackManager()) { Outgoing(); }

    CPlayback* Fader(int32_t index) const { return playbacks->GetPlayback(0, index); }
    CPlayback* Button(int32_t index) const { return playbacks->GetPlayback(1, index); }
    CPlayback* Global(int32_t index) const { return playbacks->GetPlayback(2, index); }

    // A cue list of one cue that takes the Dimmer of every named fixture to
    // the level at once.
    CCueList* LevelList(const std::string& label, const std::vector<std::string>& fixtures,
                        float level = 1.0f)
    {
        CCueList* made = Manager()->AddCueList(label, -1, true);
        for (const std::string& fixture : fixtures)
        {
            made->AddTarget(fixture, true);
        }
        CCue* cue = made->InsertCue(-1, false, true);
        cue->SetDelay(Secs(0), true);
        cue->SetFadeIn(Secs(0), true);
        cue->SetFadeOut(Secs(0), true);
        for (size_t i = 0; i < fixtures.size(); ++i)
        {
            cue->GetStream(static_cast<int>(i))->GetChange(utDimmer, true)->SetArgument(CValue(level));
        }
        made->SetReleaseTime(Secs(0), true);
        return made;
    }
    CGroup* Group(const std::string& label, const std::vector<std::string>& fixtures)
    {
        CGroup* group = engine.GetGroupManager()->AddGroup(label, -1, true);
        for (const std::string& fixture : fixtures)
        {
            group->AddMember(fixture, -1, true);
        }
        return group;
    }
    // A stack list of one stack that starts the cue lists together.
    CStackList* Stacks(const std::string& label, const std::vector<CCueList*>& cueLists)
    {
        CStackList* made = engine.GetStackListManager()->AddStackList(label, -1, true);
        CStack* stack = made->AddStack(-1, true);
        for (CCueList* cueList : cueLists)
        {
            stack->AddItem(cueList, true);
        }
        return made;
    }

    // Binds the playback to the target as the interface does.
    static CPlayback* Assign(CPlayback* playback, uint32_t function, const std::string& label)
    {
        playback->SetFunction(function);
        playback->SetLabel(label);
        return playback;
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            engine.Tick();
        }
    }
    // A press and let-go of the go button within one tick.
    void Go(CPlayback* playback)
    {
        playback->SetButtonGo(true, false);
        playback->SetButtonGo(false, false);
        engine.Tick();
    }

    CPlaybackManager* playbacks;
};
