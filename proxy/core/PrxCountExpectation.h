#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/Macro.h"

#include <cstdint>

// What an undoable structural batch expects of one container: how many
// children of one kind it holds after the batch (after) and after its undo
// (before). The history compares them with the mirror before it undoes or
// redoes the batch, since index-addressed undo macros reach other objects
// once something else has added or removed children there.
struct SPrxCountExpectation
{
    // The container's class id and path.
    CMacro container;
    TCmdClass childClass = TCmdClass::Unknown;
    uint32_t before = 0;
    uint32_t after = 0;
};
