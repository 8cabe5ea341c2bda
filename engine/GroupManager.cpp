/*
 * Implements the group manager as an engine part that answers digest requests of its own class. As
 * written, the grand master reads 1.0 and blackout reads off. No group is returned at any index,
 * and writing the show-file section clears the modified flag.
 */
#include "engine/GroupManager.h"

#include "engine/Engine.h"

CGroupManager::CGroupManager(CEngine* engine) : CEnginePart(engine, TCmdClass::GroupManager)
{
    m_engine = engine;
}

CGroupManager::~CGroupManager() = default;

void CGroupManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CGroupManager::Bind()
{
}

void CGroupManager::Unbind()
{
}

void CGroupManager::Advance()
{
}

void CGroupManager::RefreshFixture(CFixtureSub*) {}

void CGroupManager::RemoveFixture(CFixtureSub*) {}

CGroup* CGroupManager::GetGroup(int) const
{
    return nullptr;
}

float CGroupManager::GetMasterLevel() const
{
    // A master of 1.0 leaves levels unscaled.
    return 1.0f;
}

bool CGroupManager::GetBlackout() const
{
    return false;
}

void CGroupManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CGroupManager::ReadXml(const TiXmlElement*) {}

void CGroupManager::Clear() {}
