#pragma once

#include "engine/cues/Cue.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/patch/Fixture.h"
#include "support/CueTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

// Playback kinds as a list's holders count them.
const int kHeldByFader = 0;
const int kHeldByButton = 1;
const int kHeldByGlobal = 2;

// The cue-list bench with the playbacks' part played by the test: Step
// advances the lists the way the playbacks holding them would, one engine
// tick at a time, and lets the engine render after each.
class CCueListBench : public CCueBench
{
public:
    CCueListManager* Manager() { return engine.GetCueListManager(); }

    // A factory fixture with a label.
    CFixture* Named(const std::string& model, const std::string& label, const std::string& mode = "-")
    {
        CFixture* fixture = Patch(model, mode);
        if (fixture)
        {
            fixture->SetLabel(label, true);
        }
        return fixture;
    }
    uint8_t Channel(const CFixture* fixture, uint32_t offset = 0)
    {
        return Level(fixture->GetAddress().GetChannel() + offset);
    }

    // A cue at the end of the list that takes the Dimmer of the target to
    // the level over the fade (in and out), without delay.
    CCue* LevelCue(float level, double fade, CueCondition condition = ccondHalt, int target = 0,
                   CCueList* into = nullptr)
    {
        CCueList* cues = into ? into : list;
        CCue* cue = cues->InsertCue(-1, false, true);
        cue->SetDelay(Secs(0), true);
        cue->SetFadeIn(Secs(fade), true);
        cue->SetFadeOut(Secs(fade), true);
        cue->SetCondition(condition);
        cue->GetStream(target)->GetChange(utDimmer, true)->SetArgument(CValue(level));
        return cue;
    }

    // One engine tick as the playbacks run it: each list advances (once,
    // whatever the number of calls), then the engine renders.
    void Step(int ticks = 1, std::vector<CCueList*> lists = {}, bool breakFlag = false)
    {
        if (lists.empty())
        {
            lists.push_back(list);
        }
        for (int i = 0; i < ticks; ++i)
        {
            for (CCueList* each : lists)
            {
                each->Update(kTick, breakFlag);
            }
            engine.Tick();
        }
    }
    // Ticks until the list reaches the state; the number of ticks taken, or
    // -1 when it does not within the limit.
    int StepUntil(CueListState state, int limit = 2000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Step();
            if (list->GetState() == state)
            {
                return i;
            }
        }
        return -1;
    }
    // The dimmer the list's target holds as a source, or -1 without one.
    static float HeldDimmer(const CFixtureSub* sub, const CCueTarget* target)
    {
        const CValue value = SourceValue(sub, utDimmer, target);
        return value.GetType() == vtUnknown ? -1.0f : value.GetFloat();
    }
    std::vector<CCue*> Running() const
    {
        std::vector<CCue*> cues;
        for (uint32_t i = 0; i < list->GetCountRunning(); ++i)
        {
            cues.push_back(list->GetRunningCue(static_cast<int>(i)));
        }
        return cues;
    }
    // The codes the list notified since the last call, in order.
    std::vector<uint32_t> ListCodes(TCmdClass classId = TCmdClass::CueList)
    {
        return Codes(Notifications(classId));
    }
    static size_t Count(const std::vector<uint32_t>& codes, uint32_t code)
    {
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
    }
};
