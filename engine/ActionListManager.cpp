/*
 * Gives CActionListManager a constructor, destructor, Bind, Unbind, Advance and FireTrigger whose
 * bodies are all empty. The engine still creates, binds, advances and fires triggers into it, and
 * each call returns without effect.
 */
#include "engine/ActionListManager.h"

#include "engine/ActionTrigger.h"

CActionListManager::CActionListManager(CEngine*, CFixtureManager*, CGoboManager*, CSelectionFixture*,
                                       CBeatSynthesiser*, COptions*, CProgrammer*, CMidiManager*,
                                       CDeviceManager*, CUniverseManager*, CPlaybackManager*, CGroupManager*)
{
}

CActionListManager::~CActionListManager() = default;

void CActionListManager::Bind() {}

void CActionListManager::Unbind() {}

void CActionListManager::Advance(float) {}

void CActionListManager::FireTrigger(int, const CActionTrigger&, const CValue&) {}
