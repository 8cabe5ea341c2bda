/*
 * A cue is an engine part under its cue list and ignores every message.
 */
#include "engine/Cue.h"

#include "engine/CueList.h"

CCue::CCue(CCueList* list) : CEnginePart(list, TCmdClass::Cue) {}

void CCue::HandleMacro(const CMacro&) {}
