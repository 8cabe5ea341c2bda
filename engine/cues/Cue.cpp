#include "engine/cues/Cue.h"

#include "engine/cues/CueList.h"

CCue::CCue(CCueList* list) : CEnginePart(list, TCmdClass::Cue) {}

void CCue::HandleMacro(const CMacro&) {}
