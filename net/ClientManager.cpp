#include "net/ClientManager.h"

#include "engine/Engine.h"

CClientManager::CClientManager()
{
}

CClientManager::~CClientManager() = default;

void CClientManager::Bind(CEngine* engine)
{
}

void CClientManager::Tick(float seconds)
{
}
