#include "engine/playback/GroupMember.h"

#include "engine/playback/Group.h"

CGroupMember::CGroupMember(CGroup* group) : CEnginePart(group, TCmdClass::GroupMember) {}

void CGroupMember::HandleMacro(const CMacro&) {}

CFixtureSub* CGroupMember::GetFixtureSub() const
{
    return nullptr;
}
