#include "engine/cues/StackList.h"

#include "engine/core/EngineServices.h"

CStackList::CStackList(CEngineServices* engine, CEnginePart* manager)
    : CEnginePart(manager, TCmdClass::StackList), m_engine(engine)
{
}

CStackList::~CStackList()
{
    if (m_engine)
    {
        m_engine->OnStackListDeleted(this);
    }
}

void CStackList::HandleMacro(const CMacro&) {}
