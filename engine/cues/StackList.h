#pragma once

#include "engine/core/EnginePart.h"

class CEngineServices;

// A list of stacks, each starting cue lists together.
class CStackList : public CEnginePart
{
public:
    CStackList(CEngineServices* engine, CEnginePart* manager);
    // Tells the engine on the way out, so no playback keeps the list.
    ~CStackList() override;

    void HandleMacro(const CMacro& macro) override;

private:
    CEngineServices* m_engine = nullptr;
};
