/*
 * A reference by name to a fixture or cell that is looked up in the patch each time it is
 * resolved. Only SetName notifies, and only when the text differs exactly, while Equals compares
 * through ActionNamesEqual.
 */
#include "engine/actions/ActionTargetLink.h"

#include "engine/actions/ActionVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/FixtureManager.h"

CActionTargetLink::CActionTargetLink(const CActionTargetLink& other) : CSubject(other), m_name(other.m_name)
{
}

CActionTargetLink& CActionTargetLink::operator=(const CActionTargetLink& other)
{
    // Only the name is taken; the observers of this link stay as they are.
    m_name = other.m_name;
    return *this;
}

bool CActionTargetLink::Equals(const CActionTargetLink& other) const
{
    return ActionNamesEqual(m_name, other.m_name);
}

void CActionTargetLink::SetName(const std::string& name)
{
    if (name == m_name)
    {
        return;
    }
    m_name = name;
    Notify(NOTIFY_UNKNOWN);
}

CFixtureSub* CActionTargetLink::Resolve(const CFixtureManager* patch) const
{
    // A null patch or an empty name gives no fixture without any lookup.
    if (!patch || m_name.empty())
    {
        return nullptr;
    }
    return patch->FindSubByName(m_name);
}
