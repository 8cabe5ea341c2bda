#pragma once

// Cue lists and stack lists built straight in the engine of a mirror bench,
// standing in for what a show file, a recording or an action list makes, and
// the shows the cue-mirror tests load.

#include "engine/Engine.h"
#include "engine/core/AttributeVocabulary.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackItem.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/show/FileManager.h"
#include "support/MirrorBench.h"
#include "support/TestPaths.h"

#include <boost/filesystem.hpp>

#include <string>
#include <vector>

// The 48-fixture show of the idle-cost tool.
inline boost::filesystem::path CueMirrorIdleShow()
{
    return boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml";
}

// The label of fixture i of the bench's patch (the idle show has 48:
// Dimmer01-16, Par01-24, Spot01-08); "Fixture<i>" past the patch, which a
// target may name too.
inline std::string CueMirrorFixture(CEngine& engine, int index)
{
    CFixtureManager* patch = engine.GetFixtureManager();
    CFixture* fixture = patch ? patch->GetFixture(index) : nullptr;
    return fixture ? fixture->GetName() : "Fixture" + std::to_string(index + 1);
}

// A cue list at the position (-1 at the end) with the first fixtures of the
// patch as targets, and cues whose streams each hold one change per kind: the
// value of change k of stream t in cue c is (c + t + k) % 100 / 100, so
// neighbouring cues differ.
inline CCueList* BuildCueList(CEngine& engine, const std::string& label, int targets, int cues,
                              const std::vector<UnitType>& kinds = {utDimmer}, int position = -1)
{
    CCueList* list = engine.GetCueListManager()->AddCueList(label, position, false);
    for (int t = 0; t < targets; ++t)
    {
        list->AddTarget(CueMirrorFixture(engine, t), false);
    }
    for (int c = 0; c < cues; ++c)
    {
        CCue* cue = list->InsertCue(-1, false, false);
        cue->SetLabel("Cue " + std::to_string(c + 1));
        for (int t = 0; t < targets; ++t)
        {
            CCueStream* stream = cue->GetStream(t);
            for (size_t k = 0; k < kinds.size(); ++k)
            {
                const float value = static_cast<float>((c + t + static_cast<int>(k)) % 100) / 100.0f;
                stream->GetChange(kinds[k], false)->SetArgument(CValue(value));
            }
        }
    }
    return list;
}

// A stack list whose stacks start the named cue lists, one stack per entry.
inline CStackList* BuildStackList(CEngine& engine, const std::string& label,
                                  const std::vector<std::vector<std::string>>& stacks, int position = -1)
{
    CStackList* list = engine.GetStackListManager()->AddStackList(label, position, false);
    for (size_t s = 0; s < stacks.size(); ++s)
    {
        CStack* stack = list->AddStack(-1, false);
        stack->SetLabel("Stack " + std::to_string(s + 1));
        for (const std::string& cueList : stacks[s])
        {
            stack->AddItem(engine.GetCueListManager()->FindByLabel(cueList), false);
        }
    }
    return list;
}

// The idle show with lists cue lists of cues cues over the first targets
// fixtures (one Dimmer change per stream), saved by a scratch engine, for a
// bench that loads it at boot.
inline void WriteCueShow(const boost::filesystem::path& path, int lists, int cues, int targets)
{
    CMirrorBench scratch(CueMirrorIdleShow());
    for (int l = 0; l < lists; ++l)
    {
        BuildCueList(scratch.engine, "List " + std::to_string(l + 1), targets, cues);
    }
    scratch.engine.GetFileManager()->SaveAs(path);
}
