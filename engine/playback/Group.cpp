#include "engine/playback/Group.h"

#include "engine/core/EngineServices.h"

CGroup::CGroup(CEngineServices* engine, CEnginePart* manager)
    : CEnginePart(manager, TCmdClass::Group), m_engine(engine)
{
}

CGroup::~CGroup()
{
    if (m_engine)
    {
        m_engine->OnGroupDeleted(this);
    }
}

void CGroup::HandleMacro(const CMacro&) {}

unsigned int CGroup::GetCountMember() const
{
    return 0;
}

CGroupMember* CGroup::GetMember(int) const
{
    return nullptr;
}
