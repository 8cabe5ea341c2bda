#pragma once

#include "engine/core/MacroList.h"

// The interface-side receiver of the engine's outgoing batches. The proxy
// root implements it; the engine knows nothing more of the interface.
class CEngineReceiver
{
public:
    virtual ~CEngineReceiver() = default;
    virtual void Dispatch(const CMacroList& list) = 0;
};
