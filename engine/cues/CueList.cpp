#include "engine/cues/CueList.h"

#include "engine/core/EngineServices.h"

CCueList::CCueList(CEngineServices* engine, CEnginePart* manager, TCmdClass classId)
    : CEnginePart(manager, classId), m_engine(engine)
{
}

CCueList::~CCueList()
{
    if (m_engine)
    {
        m_engine->OnCueListDeleted(this);
    }
}

void CCueList::HandleMacro(const CMacro&) {}

CCue* CCueList::GetCue(int) const
{
    return nullptr;
}
