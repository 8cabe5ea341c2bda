#pragma once

#include "engine/core/EnginePart.h"

class CCueList;

// One step of a cue list.
class CCue : public CEnginePart
{
public:
    explicit CCue(CCueList* list);

    void HandleMacro(const CMacro& macro) override;
};
