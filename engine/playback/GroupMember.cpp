/*
 * Keeps one group entry: a stored label plus a pointer to the fixture or cell it currently binds
 * to. Resolve either copies the bound fixture's name into the label or looks the label up in the
 * patch. Every notification carries the group's index and the member's index within it.
 * HandleMacro answers label and digest queries, stores new labels, and moves the entry within its
 * group.
 */
#include "engine/playback/GroupMember.h"

#include "engine/core/NotifyCode.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/FixtureSub.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "util/Utf8.h"

// The fixture manager may be null; an unbound member then never finds a fixture when it resolves.
CGroupMember::CGroupMember(CGroup* group, CFixtureManager* fixtures)
    : CEnginePart(group, TCmdClass::GroupMember), m_group(group), m_fixtures(fixtures)
{
}

CGroupMember::~CGroupMember()
{
    // The release notice carries the group and member positions as they stand at destruction.
    Notify(NOTIFY_RELEASE);
}

void CGroupMember::SetLabel(const std::string& label)
{
    // An unchanged label sends no notice, so resolving a bound member whose fixture kept its name
    // stays quiet.
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    Notify(NOTIFY_LABEL);
}

CFixtureSub* CGroupMember::GetFixtureSub() const
{
    return m_fixtureSub;
}

void CGroupMember::Resolve()
{
    if (m_fixtureSub)
    {
        SetLabel(m_fixtureSub->GetName());
        return;
    }
    if (m_fixtures)
    {
        // Looks up by label; if no fixture has that name the member stays unbound.
        m_fixtureSub = m_fixtures->FindSubByName(m_label);
    }
}

int CGroupMember::GetIndex() const
{
    return m_group ? m_group->IndexOfMember(this) : -1;
}

void CGroupMember::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    // Index0 is the group's position and Index1 the member's; both are -1 when there is no group.
    macro.SetIndex0(m_group ? m_group->GetIndex() : -1);
    macro.SetIndex1(GetIndex());
    CEnginePart::Notify(macro);
}

void CGroupMember::HandleMacro(const CMacro& macro)
{
    CMacroList answers;
    CMacro answer(macro);
    answer.ClearValues();
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetLabel:
        answer.SetValue(CValue(m_label));
        answers.Add(answer);
        break;
    case TCmdCommand::SetLabel:
        // Text from the message is passed through ToValidUtf8 before it is stored.
        SetLabel(ToValidUtf8(macro.GetValue().GetString()));
        break;
    case TCmdCommand::Move:
    {
        int places = 0;
        // Non-numeric values are ignored; for example 2.7 with five members moves two places.
        if (m_group && CGroupManager::PlacesFromValue(macro.GetValue(), m_group->GetCountMember(), places))
        {
            m_group->MoveMember(this, places);
        }
        break;
    }
    case TCmdCommand::ccDigest:
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        break;
    default:
        break;
    }
    // Only the queries produce answers; setting and moving post nothing.
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CGroupMember::ComputeDigest()
{
    // Only the label feeds the digest, so binding or losing the fixture leaves it unchanged.
    CDigestBuilder builder;
    builder.AddString(m_label);
    return builder.GetDigest();
}
