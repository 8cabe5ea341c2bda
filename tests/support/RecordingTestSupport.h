#pragma once

// A stepped engine with factory dimmers and a spot patched, for recording
// the programmer into cue lists, groups and stack lists and loading it back.

#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "engine/playback/Programmer.h"
#include "support/ProgrammerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The engine's question for a record method, and the interface's answer.
const TCmdCommand kRecordMethodAnswer = static_cast<TCmdCommand>(233);

// A stepped engine with dimmers and a spot patched, and a cue list to
// record into.
class CRecordingBench : public CProgrammerBench
{
public:
    CRecordingBench()
    {
        cueLists = engine.GetCueListManager();
        a = Patch(kGenericDimmer);
        b = Patch(kGenericDimmer);
        c = Patch(kGenericDimmer);
        spot = Patch(kGenericSpot);
        Outgoing();
    }

    // A list whose targets are the subs, with one cue per entry of values:
    // each cue gives target i the dimmer level values[cue][i] (none for a
    // negative level).
    CCueList* MakeList(const std::string& label, const std::vector<CFixtureSub*>& subs,
                       const std::vector<std::vector<float>>& values)
    {
        CCueList* list = cueLists->AddCueList(label, -1, true);
        for (CFixtureSub* sub : subs)
        {
            list->AddTarget(sub->GetName(), true);
        }
        for (const std::vector<float>& levels : values)
        {
            CCue* cue = list->InsertCue(-1, false, true);
            for (size_t i = 0; i < levels.size(); ++i)
            {
                if (levels[i] >= 0.0f)
                {
                    cue->GetStream(static_cast<int>(i))
                        ->GetChange(utDimmer, true)
                        ->SetArgument(CValue(levels[i]));
                }
            }
        }
        return list;
    }

    // The value a cue holds for a sub's target and kind; empty without one.
    static CValue CueValue(const CCue* cue, const CFixtureSub* sub, UnitType kind)
    {
        const CCueTarget* target = cue->GetCueList()->FindTargetBySub(sub);
        const CCueStream* stream = target ? cue->GetStream(target->GetIndex()) : nullptr;
        const CCueChange* change = stream ? stream->FindChange(kind) : nullptr;
        return change ? change->GetArgument() : CValue();
    }

    // How often the engine asked the interface for a sound of the command
    // since the last call.
    int Sounds(TCmdCommand command)
    {
        int count = 0;
        for (const CMacro& macro : Outgoing())
        {
            if (macro.GetClassId() == TCmdClass::Engine && macro.GetCommand() == command)
            {
                ++count;
            }
        }
        return count;
    }

    // The log lines that hold the fragment.
    int LogLines(const std::string& fragment) const
    {
        int count = 0;
        for (const std::string& text : log.Texts())
        {
            count += text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    void SendEngine(TCmdCommand command, int32_t list, int32_t cue, const CValue& value = CValue())
    {
        CMacro macro(TCmdClass::Engine, command);
        macro.SetIndex(0, list);
        macro.SetIndex(1, cue);
        macro.SetValue(value);
        Send(macro);
    }

    // A button playback (or a fader) assigned to the target of the label.
    CPlayback* Playback(int index, uint32_t function = pfNone, const std::string& label = std::string(),
                        int32_t kind = 1)
    {
        CPlayback* playback = engine.GetPlaybackManager()->GetPlayback(kind, index);
        EXPECT_NE(nullptr, playback);
        if (function != pfNone)
        {
            playback->SetFunction(function);
            playback->SetLabel(label);
        }
        return playback;
    }
    // A short press of the go (or back) button, let go within the hold time.
    void Press(CPlayback* playback, bool back = false)
    {
        void (CPlayback::*button)(bool, bool) = back ? &CPlayback::SetButtonBack : &CPlayback::SetButtonGo;
        (playback->*button)(true, false);
        Ticks(2);
        (playback->*button)(false, false);
        Ticks(1);
    }
    // A press and let-go of one of the programmer's mode buttons.
    void Button(void (CProgrammer::*set)(bool))
    {
        (programmer->*set)(true);
        (programmer->*set)(false);
    }

    CCueListManager* cueLists = nullptr;
    CFixture* a = nullptr;
    CFixture* b = nullptr;
    CFixture* c = nullptr;
    CFixture* spot = nullptr;
};
