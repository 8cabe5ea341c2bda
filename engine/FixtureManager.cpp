/*
 * Implements the patch manager as an engine part. Messages of its class get a digest answer, no
 * fixture is returned at any index, and writing its show-file section clears the modified flag.
 */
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

CFixture* CFixtureManager::GetFixture(int) const
{
    return nullptr;
}

void CFixtureManager::WriteXml(TiXmlElement*)
{
    m_modified = false;
}

void CFixtureManager::ReadXml(const TiXmlElement*) {}
