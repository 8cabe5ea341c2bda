#include "net/ClientManager.h"

#include "engine/core/EngineServices.h"

CClientManager::CClientManager()
{
}

CClientManager::~CClientManager() = default;

void CClientManager::Bind(CEngineServices* engine)
{
}

void CClientManager::Tick(float seconds)
{
}
