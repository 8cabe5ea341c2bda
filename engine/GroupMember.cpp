/*
 * A group member sits under its group as an engine part and ignores messages.
 */
#include "engine/GroupMember.h"

#include "engine/Group.h"

CGroupMember::CGroupMember(CGroup* group) : CEnginePart(group, TCmdClass::GroupMember) {}

void CGroupMember::HandleMacro(const CMacro&) {}

CFixtureSub* CGroupMember::GetFixtureSub() const
{
    return nullptr;
}
