#include "engine/FixtureManager.h"

#include "engine/Engine.h"
#include "engine/Fixture.h"

CFixtureManager::CFixtureManager(CEngine* engine) : CEnginePart(engine, TCmdClass::FixtureManager)
{
    m_engine = engine;
}

CFixtureManager::~CFixtureManager() = default;

void CFixtureManager::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == GetClassId())
    {
        AnswerDigest(macro);
    }
}

void CFixtureManager::Bind()
{
}

void CFixtureManager::Unbind()
{
}

void CFixtureManager::Advance(float seconds)
{
}

void CFixtureManager::Clear()
{
}

void CFixtureManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CFixtureManager::ReadXml(const TiXmlElement*) {}

CFixture* CFixtureManager::GetFixtureInUniverse(uint32_t universe, uint32_t n) const
{
    for (CFixture* fixture : m_fixtures)
    {
        if (fixture->GetAddress().GetUniverse() == universe && n-- == 0)
        {
            return fixture;
        }
    }
    return nullptr;
}

uint32_t CFixtureManager::CountFixturesInUniverse(uint32_t universe) const
{
    uint32_t count = 0;
    for (CFixture* fixture : m_fixtures)
    {
        count += fixture->GetAddress().GetUniverse() == universe ? 1 : 0;
    }
    return count;
}
