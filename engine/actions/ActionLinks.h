#pragma once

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

// The engine parts the action lists work on, none owned. The manager hands
// them to every list, a list to every action, and an action to each task
// the parts it uses. Any of them may be null: a task without its part does
// nothing.
struct CActionLinks
{
    CEngineServices* engine = nullptr;
    CFixtureManager* patch = nullptr;
    CGoboManager* gobos = nullptr;
    CSelectionFixture* selection = nullptr;
    CBeatSynthesiser* beat = nullptr;
    COptions* options = nullptr;
    CProgrammer* programmer = nullptr;
    CMidiManager* midi = nullptr;
    CDeviceManager* devices = nullptr;
    CUniverseManager* universes = nullptr;
    CPlaybackManager* playbacks = nullptr;
    CGroupManager* groups = nullptr;
};
