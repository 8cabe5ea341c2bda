#include "engine/playback/GroupManager.h"

#include "engine/core/EngineServices.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"

CGroupManager::CGroupManager(CEngineServices* engine) : CEnginePart(engine, TCmdClass::GroupManager)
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
    return m_masterLevel;
}

bool CGroupManager::GetBlackout() const
{
    return m_blackout;
}

void CGroupManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CGroupManager::ReadXml(const TiXmlElement*) {}

void CGroupManager::Clear() {}

void CGroupManager::SetMasterLevel(float level)
{
    // Kept within 0..1 whatever the caller sends; NaN fails both tests.
    if (!(level > 0.0f))
    {
        level = 0.0f;
    }
    else if (level > 1.0f)
    {
        level = 1.0f;
    }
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

void CGroupManager::SetBlackoutButton(bool pressed)
{
    if (pressed == m_blackoutButton)
    {
        return;
    }
    m_blackoutButton = pressed;
    if (pressed)
    {
        SetBlackout(!m_blackout);
    }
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

void CGroupManager::RenderAllFixtures(UnitType type)
{
    CFixtureManager* fixtures = m_engine ? m_engine->GetFixtureManager() : nullptr;
    if (!fixtures)
    {
        return;
    }
    for (uint32_t i = 0; i < fixtures->GetCountFixture(); ++i)
    {
        CFixture* fixture = fixtures->GetFixture(static_cast<int>(i));
        fixture->RenderAttribute(type);
        for (uint32_t cell = 0; cell < fixture->GetCountSub(); ++cell)
        {
            fixture->GetSub(static_cast<int>(cell))->RenderAttribute(type);
        }
    }
}
