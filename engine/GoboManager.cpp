/*
 * Keeps the engine pointer for the gobo library owner, which is not an engine part.
 */
#include "engine/GoboManager.h"

#include "engine/Engine.h"

CGoboManager::CGoboManager(CEngine* engine)
{
    m_engine = engine;
}

CGoboManager::~CGoboManager() = default;

void CGoboManager::Load()
{
}
