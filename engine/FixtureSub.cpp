#include "engine/FixtureSub.h"

#include "engine/Engine.h"
#include "engine/Fixture.h"

namespace
{
const uint32_t kCodeRelease = 6;
}

CFixtureSub::CFixtureSub(CFixture* owner, CEngine* engine)
    : CEnginePart(owner, TCmdClass::FixtureSub), m_owner(owner), m_engine(engine)
{
}

CFixtureSub::CFixtureSub(CEnginePart* parent, TCmdClass classId, CEngine* engine)
    : CEnginePart(parent, classId), m_engine(engine)
{
}

CFixtureSub::~CFixtureSub()
{
    NotifyCode(kCodeRelease);
    if (m_engine)
    {
        m_engine->OnFixtureDeleted(this);
    }
}

void CFixtureSub::HandleMacro(const CMacro&) {}

void CFixtureSub::RenderAttribute(uint32_t) {}
