#include "engine/actions/ActionListManager.h"

#include "engine/actions/ActionTrigger.h"

CActionListManager::CActionListManager(CEngineServices*, CFixtureManager*, CGoboManager*, CSelectionFixture*,
                                       CBeatSynthesiser*, COptions*, CProgrammer*, CMidiManager*,
                                       CDeviceManager*, CUniverseManager*, CPlaybackManager*, CGroupManager*)
{
}

CActionListManager::~CActionListManager() = default;

void CActionListManager::Bind() {}

void CActionListManager::Unbind() {}

void CActionListManager::Advance(float) {}

void CActionListManager::FireTrigger(int, const CActionTrigger&, const CValue&) {}
