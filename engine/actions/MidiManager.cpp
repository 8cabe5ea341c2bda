#include "engine/actions/MidiManager.h"

#include "engine/core/EngineServices.h"

CMidiManager::CMidiManager(CEngineServices* engine)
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

void CMidiManager::Send(const CMidiEvent&)
{
}
