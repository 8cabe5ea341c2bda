#include "engine/cues/StackListManager.h"

#include "engine/core/EngineServices.h"

CStackListManager::CStackListManager(CEngineServices* engine, CCueListManager* cueLists) : CEnginePart(engine, TCmdClass::StackListManager)
{
    m_engine = engine;
}

CStackListManager::~CStackListManager() = default;

void CStackListManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CStackListManager::Bind()
{
}

void CStackListManager::Unbind()
{
}

void CStackListManager::ResetTickFlags(bool flag)
{
}

CStackList* CStackListManager::GetStackList(int) const
{
    return nullptr;
}

void CStackListManager::RemoveCueList(CCueList*) {}

void CStackListManager::FireStackBuffer() {}

void CStackListManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CStackListManager::ReadXml(const TiXmlElement*) {}

void CStackListManager::Clear() {}
