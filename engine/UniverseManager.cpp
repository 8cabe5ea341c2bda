#include "engine/UniverseManager.h"

#include "engine/Engine.h"

CUniverseManager::CUniverseManager(CEngine* engine) : CEnginePart(engine, TCmdClass::UniverseManager)
{
    m_engine = engine;
}

CUniverseManager::~CUniverseManager() = default;

void CUniverseManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CUniverseManager::Bind()
{
}

void CUniverseManager::Unbind()
{
}

void CUniverseManager::AttachDevices()
{
}

void CUniverseManager::DetachDevices()
{
}
