/*
 * Keeps the engine pointer for the MIDI manager, which takes messages through HandleMessage
 * instead of an engine-part override.
 */
#include "engine/MidiManager.h"

#include "engine/Engine.h"

CMidiManager::CMidiManager(CEngine* engine)
{
    m_engine = engine;
}

CMidiManager::~CMidiManager() = default;

void CMidiManager::HandleMessage(const CMacro& macro)
{
}

void CMidiManager::Bind()
{
}

void CMidiManager::Unbind()
{
}

void CMidiManager::Tick(float seconds)
{
}

void CMidiManager::LoadMaps()
{
}

void CMidiManager::RefreshFactoryMaps()
{
}
