#include "engine/cues/CueListManager.h"

#include "engine/core/EngineServices.h"

CCueListManager::CCueListManager(CEngineServices* engine) : CEnginePart(engine, TCmdClass::CueListManager)
{
    m_engine = engine;
}

CCueListManager::~CCueListManager() = default;

void CCueListManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CCueListManager::Bind()
{
}

void CCueListManager::Unbind()
{
}

void CCueListManager::ResetTickFlags(bool flag)
{
}

void CCueListManager::RefreshFixture(CFixtureSub*) {}

void CCueListManager::RemoveFixture(CFixtureSub*) {}

void CCueListManager::UpdateGlobals() {}

CCueList* CCueListManager::GetCueList(int) const
{
    return nullptr;
}

CCueList* CCueListManager::GetGlobalCueList(int) const
{
    return nullptr;
}

void CCueListManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CCueListManager::ReadXml(const TiXmlElement*) {}

void CCueListManager::Clear() {}
