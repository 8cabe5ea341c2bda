#pragma once

#include "engine/core/Value.h"

class CActionTrigger;
class CBeatSynthesiser;
class CDeviceManager;
class CEngineServices;
class CFixtureManager;
class CGoboManager;
class CGroupManager;
class CMidiManager;
class COptions;
class CPlaybackManager;
class CProgrammer;
class CSelectionFixture;
class CUniverseManager;

// Owner of the action lists, one per input source.
class CActionListManager
{
public:
    // The input source whose triggers the engine itself raises.
    static const int kSourceSystem = 7;

    CActionListManager(CEngineServices* engine, CFixtureManager* patch, CGoboManager* gobos,
                       CSelectionFixture* selection, CBeatSynthesiser* beat, COptions* options,
                       CProgrammer* programmer, CMidiManager* midi, CDeviceManager* devices,
                       CUniverseManager* universes, CPlaybackManager* playbacks, CGroupManager* groups);
    virtual ~CActionListManager();
    CActionListManager(const CActionListManager&) = delete;
    CActionListManager& operator=(const CActionListManager&) = delete;

    void Bind();
    void Unbind();
    void Advance(float seconds);
    // Offers the trigger and its value to every action list of the source,
    // in list order.
    virtual void FireTrigger(int source, const CActionTrigger& trigger, const CValue& value);
};
