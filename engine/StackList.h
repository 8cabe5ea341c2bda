#pragma once

#include "engine/EnginePart.h"

class CEngine;

// A list of stacks, each starting cue lists together.
class CStackList : public CEnginePart
{
public:
    CStackList(CEngine* engine, CEnginePart* manager);
    // Tells the engine on the way out, so no playback keeps the list.
    ~CStackList() override;

    void HandleMacro(const CMacro& macro) override;

private:
    CEngine* m_engine = nullptr;
};
