/*
 * A stack list is an engine part under its manager, and it tells the engine when it is destroyed,
 * if it has an engine.
 */
#include "engine/StackList.h"

#include "engine/Engine.h"

CStackList::CStackList(CEngine* engine, CEnginePart* manager)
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
