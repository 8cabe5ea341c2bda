#pragma once

// Every branch of the mirror registers its checker adapters and soak steps
// here, one line each, so the whole-mirror checks know every class.

#include "support/CueMirrorAdapters.h"
#include "support/MirrorCheck.h"
#include "support/MirrorSoak.h"
#include "support/PersonalityMirrorAdapters.h"
#include "support/PatchMirrorAdapters.h"
#include "support/PlaybackMirrorAdapters.h"
#include "support/SystemMirrorAdapters.h"

inline void AddMirrorAdapters(CMirrorCheck& check)
{
    AddSystemMirrorAdapters(check);
    AddPersonalityMirrorAdapters(check);
    AddPatchMirrorAdapters(check);
    AddCueMirrorAdapters(check);
    AddPlaybackMirrorAdapters(check);
}

inline void AddMirrorSoakSteps(CMirrorSoak& soak)
{
    soak.AddHistorySteps();
    AddSystemSoakSteps(soak);
    AddPersonalitySoakSteps(soak);
    AddPatchSoakSteps(soak);
    AddCueSoakSteps(soak);
    AddPlaybackSoakSteps(soak);
}
