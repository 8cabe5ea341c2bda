/*
 * Implements the personality library as an engine part of its own class. Messages of that class
 * get a digest answer, and the constructor keeps the engine pointer.
 */
#include "engine/PersManager.h"

#include "engine/Engine.h"

CPersManager::CPersManager(CEngine* engine) : CEnginePart(engine, TCmdClass::PersManager)
{
    m_engine = engine;
}

CPersManager::~CPersManager() = default;

void CPersManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CPersManager::Bind()
{
}

void CPersManager::Unbind()
{
}

void CPersManager::Load()
{
}
