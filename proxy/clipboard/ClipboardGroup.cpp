/*
 * Copies a group from the mirror as labels only, and replays its members as Group Add macros
 * against a given group index.
 */
#include "proxy/clipboard/ClipboardGroup.h"

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"

void CClipboardGroup::Set(const CPrxGroup& group)
{
    // Cleared first so a reused payload keeps no members of an earlier copy; a member the group
    // returns as null is skipped.
    m_memberLabels.clear();
    for (uint32_t i = 0; i < group.GetCountMember(); ++i)
    {
        if (const CPrxGroupMember* member = group.GetMember(i))
        {
            m_memberLabels.push_back(member->GetLabel());
        }
    }
    m_label = group.GetLabel();
}

void CClipboardGroup::Apply(CMacroList& list, int group) const
{
    // One macro is reused for every member, and only its value changes per label.
    CMacro macro(TCmdClass::Group, TCmdCommand::Add);
    macro.SetIndex0(group);
    for (const std::string& label : m_memberLabels)
    {
        macro.SetValue(CValue(label));
        list.Add(macro);
    }
}
