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

void CGroupManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CGroupManager::ReadXml(const TiXmlElement*) {}

void CGroupManager::Clear() {}

void CGroupManager::SetMasterLevel(float level)
{
    if (level == m_masterLevel)
    {
        return;
    }
    m_masterLevel = level;
    RenderAllFixtures(utDimmer);
}

void CGroupManager::SetBlackout(bool blackout)
{
    if (blackout == m_blackout)
    {
        return;
    }
    m_blackout = blackout;
    RenderAllFixtures(utShutter);
}

void CGroupManager::ApplyMaster(CFixtureSub*, float& level, bool shutterHandlesBlackout) const
{
    if (m_blackout && !shutterHandlesBlackout)
    {
        level = 0.0f;
    }
    else if (m_masterLevel < 1.0f)
    {
        level *= m_masterLevel;
    }
}

void CGroupManager::ApplyBlackout(CFixtureSub*, bool& closed) const
{
    if (m_blackout)
    {
        closed = true;
    }
}

void CGroupManager::RenderAllFixtures(UnitType)
{
}
