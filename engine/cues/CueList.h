#pragma once

#include "engine/core/EnginePart.h"

class CCue;
class CEngineServices;

// A list of cues that a playback runs; the global lists use class 51.
class CCueList : public CEnginePart
{
public:
    CCueList(CEngineServices* engine, CEnginePart* manager, TCmdClass classId = TCmdClass::CueList);
    // Tells the engine on the way out, so no stack or playback keeps the list.
    ~CCueList() override;

    void HandleMacro(const CMacro& macro) override;
    // The cue at the index, or none.
    virtual CCue* GetCue(int index) const;

private:
    CEngineServices* m_engine = nullptr;
};
