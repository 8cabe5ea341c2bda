/*
 * A fixture is built as a sub under its manager that names itself as owner, and it reports no
 * cells.
 */
#include "engine/Fixture.h"

CFixture::CFixture(CEngine* engine, CEnginePart* manager) : CFixtureSub(manager, TCmdClass::Fixture, engine)
{
    m_owner = this;
}

unsigned int CFixture::GetCountSub() const
{
    return 0;
}

CFixtureSub* CFixture::GetSub(int) const
{
    return nullptr;
}
