/*
 * A cue list tells the engine when it is destroyed so references to it are dropped. It handles no
 * messages, and GetCue returns null for any index.
 */
#include "engine/CueList.h"

#include "engine/Engine.h"

CCueList::CCueList(CEngine* engine, CEnginePart* manager, TCmdClass classId)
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
