/*
 * Keeps a group's ordered list of owned members and turns the group's level and flash into a
 * Dimmer source on each member's bound fixture or cell. AddMember, RemoveMember, ClearMembers and
 * MoveMember change the list, raising NOTIFY_LIST and setting the modified flag unless told to
 * stay silent. Level and flash changes are pushed to the members at once by ApplyLevel. Engine
 * macros arrive through HandleMacro, which runs a group command or hands the macro to the member
 * at the second index. The show file holds the label and each member's label, and reading it adds
 * members silently and then drops duplicates.
 */
#include "engine/playback/Group.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/FixtureSub.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace
{
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyLevel = 300;
constexpr TCmdCommand kCommandToggleSelection = static_cast<TCmdCommand>(312);
// A member moves at most this far in one step; anything further is taken
// for a broken request.
const int kMaxMemberPlaces = 511;
} // namespace

CGroup::CGroup(CEngineServices* engine, CGroupManager* manager, CFixtureManager* fixtures,
               const std::string& label)
    : CEnginePart(manager, TCmdClass::Group), m_engine(engine), m_label(label), m_manager(manager),
      m_fixtures(fixtures)
{
}

CGroup::~CGroup()
{
    // The level is cleared first, and its notice is raised only if it was nonzero. Sources are
    // released while the members still exist, because releasing reads each member's bound sub.
    const bool levelChanged = m_level != 0.0f;
    m_level = 0.0f;
    for (CGroupMember* member : m_members)
    {
        ReleaseMemberSource(member);
    }
    if (levelChanged)
    {
        Notify(kNotifyLevel);
    }
    while (!m_members.empty())
    {
        CGroupMember* member = m_members.back();
        m_members.pop_back();
        delete member;
    }
    Notify(NOTIFY_RELEASE);
    if (m_engine)
    {
        m_engine->OnGroupDeleted(this);
    }
}

// Identity ---------------------------------------------------------------------

void CGroup::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    Notify(NOTIFY_LABEL);
    SetModified(true);
}

int CGroup::GetIndex() const
{
    // When the manager deletes a group, the group has already left the list, so notifications
    // raised from its destructor carry -1.
    return m_manager ? m_manager->IndexOfGroup(this) : -1;
}

void CGroup::SetModified(bool modified)
{
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

void CGroup::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    // Each group notification carries the group's current index as its first index, so receivers
    // can tell groups apart.
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

// Members ------------------------------------------------------------------------

unsigned int CGroup::GetCountMember() const
{
    return static_cast<unsigned int>(m_members.size());
}

CGroupMember* CGroup::GetMember(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_members.size() ? m_members[static_cast<size_t>(index)]
                                                                       : nullptr;
}

int CGroup::IndexOfMember(const CGroupMember* member) const
{
    const auto found = std::find(m_members.begin(), m_members.end(), member);
    return found == m_members.end() ? -1 : static_cast<int>(found - m_members.begin());
}

int CGroup::IndexOfFixtureSub(const CFixtureSub* sub) const
{
    for (size_t i = 0; i < m_members.size(); ++i)
    {
        // A null sub matches nothing, not even an unbound member, so the result is -1.
        if (sub && m_members[i]->GetFixtureSub() == sub)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CGroupMember* CGroup::FindMember(const std::string& name) const
{
    for (CGroupMember* member : m_members)
    {
        if (IsSameNameIgnoringCase(member->GetLabel(), name))
        {
            return member;
        }
    }
    return nullptr;
}

void CGroup::AddMember(const std::string& name, int position, bool silent)
{
    // A name already present, in any case, adds nothing: the existing member only resolves again,
    // and no notice is raised.
    if (CGroupMember* existing = FindMember(name))
    {
        existing->Resolve();
        return;
    }
    CGroupMember* member = new CGroupMember(this, m_fixtures);
    member->SetLabel(name);
    // Resolved before insertion, so the new member is already bound when TouchMembers marks the
    // Dimmer.
    member->Resolve();
    // Position 0 is the front, so that undoing the removal of the first
    // member puts it back where it was.
    if (position >= 0 && static_cast<size_t>(position) < m_members.size())
    {
        m_members.insert(m_members.begin() + position, member);
    }
    else
    {
        m_members.push_back(member);
    }
    // Every bound member gets its Dimmer marked pending, not only the new one, and this happens
    // even on a silent add.
    TouchMembers();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
}

void CGroup::ReleaseMemberSource(CGroupMember* member)
{
    if (CFixtureSub* sub = member->GetFixtureSub())
    {
        sub->ReleaseSource(this, utDimmer);
    }
}

void CGroup::RemoveMember(const std::string& name)
{
    bool removed = false;
    // Walking from the back lets erase run without skipping the entry that slides into the freed
    // slot. Every member whose label matches, ignoring case, has its source released and is then
    // deleted.
    for (size_t i = m_members.size(); i-- > 0;)
    {
        CGroupMember* member = m_members[i];
        if (!IsSameNameIgnoringCase(member->GetLabel(), name))
        {
            continue;
        }
        ReleaseMemberSource(member);
        m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(i));
        delete member;
        removed = true;
    }
    if (removed)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
}

void CGroup::ClearMembers()
{
    if (m_members.empty())
    {
        return;
    }
    while (!m_members.empty())
    {
        CGroupMember* member = m_members.back();
        m_members.pop_back();
        ReleaseMemberSource(member);
        delete member;
    }
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CGroup::MoveMember(CGroupMember* member, int places)
{
    // A null member, zero, or more than kMaxMemberPlaces steps either way does nothing.
    if (!member || places == 0 || places < -kMaxMemberPlaces || places > kMaxMemberPlaces)
    {
        return;
    }
    bool moved = false;
    // Each step looks the index up again and swaps with the neighbour, and a step past either end
    // is skipped. With three members, moving the middle one by 5 swaps once to the end and skips
    // four steps.
    for (int step = 0; step < std::abs(places); ++step)
    {
        const int index = IndexOfMember(member);
        const int other = places > 0 ? index + 1 : index - 1;
        if (index < 0 || other < 0 || static_cast<size_t>(other) >= m_members.size())
        {
            continue;
        }
        std::swap(m_members[static_cast<size_t>(index)], m_members[static_cast<size_t>(other)]);
        moved = true;
    }
    if (moved)
    {
        SetModified(true);
        Notify(NOTIFY_LIST);
    }
}

// Level and flash --------------------------------------------------------------

void CGroup::SetLevel(float level)
{
    // NaN is ignored and the level stays as it was. Other values are held in 0..1, so 1.7 becomes
    // 1.0, and an unchanged result raises nothing.
    if (std::isnan(level))
    {
        return;
    }
    level = std::min(1.0f, std::max(0.0f, level));
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    ApplyLevel();
    Notify(kNotifyLevel);
}

void CGroup::SetFlash(bool on)
{
    if (on == m_flash)
    {
        return;
    }
    m_flash = on;
    ApplyLevel();
    Notify(kNotifyFlash);
}

void CGroup::ApplyLevel()
{
    for (CGroupMember* member : m_members)
    {
        CFixtureSub* sub = member->GetFixtureSub();
        if (!sub)
        {
            continue;
        }
        // Flash wins over the level: at level 0.4, flash sends 1.0 and releasing flash sends 0.4
        // again. At level zero without flash, the source is released rather than set to 0.
        if (m_flash)
        {
            sub->SetSourceValue(this, utDimmer, CValue(1.0f));
        }
        else if (m_level > 0.0f)
        {
            sub->SetSourceValue(this, utDimmer, CValue(m_level));
        }
        else
        {
            sub->ReleaseSource(this, utDimmer);
        }
    }
}

void CGroup::TouchMembers()
{
    for (CGroupMember* member : m_members)
    {
        if (CFixtureSub* sub = member->GetFixtureSub())
        {
            sub->MarkPending(utDimmer);
        }
    }
}

// Selection --------------------------------------------------------------------

void CGroup::SetSelection(bool selection)
{
    if (selection == m_selection)
    {
        return;
    }
    m_selection = selection;
    Notify(NOTIFY_SELECTION);
}

void CGroup::ToggleSelection()
{
    // Unlike SetSelection, this always flips and notifies.
    m_selection = !m_selection;
    Notify(NOTIFY_SELECTION);
}

// Following the patch ----------------------------------------------------------

void CGroup::OnFixtureDeleted(const CFixtureSub* sub)
{
    if (!sub)
    {
        return;
    }
    for (CGroupMember* member : m_members)
    {
        // The member is unbound, not removed, so it keeps its label and resolves again on a later
        // rename.
        if (member->GetFixtureSub() == sub)
        {
            member->ClearFixtureSub();
        }
    }
}

void CGroup::OnFixtureRenamed(const CFixtureSub* sub)
{
    for (size_t i = 0; i < m_members.size(); ++i)
    {
        CGroupMember* member = m_members[i];
        CFixtureSub* bound = member->GetFixtureSub();
        if (!sub || !bound || bound == sub)
        {
            member->Resolve();
        }
    }
    DropDuplicates();
}

void CGroup::DropDuplicates()
{
    // The last occurrence stays. The duplicate shares the survivor's
    // fixture, so releasing the group's source would darken the survivor.
    std::set<std::string> seen;
    // Walking from the back meets the later entry first, so the later one is kept. The labels are
    // compared exactly, with case, unlike FindMember.
    for (size_t i = m_members.size(); i-- > 0;)
    {
        CGroupMember* member = m_members[i];
        if (seen.insert(member->GetLabel()).second)
        {
            continue;
        }
        m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(i));
        delete member;
    }
}

// Show file --------------------------------------------------------------------

void CGroup::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", m_label);
    for (const CGroupMember* member : m_members)
    {
        TiXmlElement child("member");
        // Members are written as text children named member, in list order.
        child.InsertEndChild(TiXmlText(member->GetLabel()));
        element->InsertEndChild(child);
    }
}

void CGroup::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    if (const char* label = element->Attribute("label"))
    {
        if (m_label != label)
        {
            // A changed label from the file is made unique among the other groups with an empty
            // prefix.
            m_label = m_manager ? m_manager->MakeUniqueLabel(label, this, std::string()) : std::string(label);
        }
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        // A member may be given as a label attribute or as element text, with the attribute
        // winning. Each is added silently at the end.
        if (const char* name = child->Attribute("label"))
        {
            AddMember(name, -1, true);
        }
        else if (const char* text = child->GetText())
        {
            AddMember(text, -1, true);
        }
    }
    DropDuplicates();
}

// Messages ---------------------------------------------------------------------

void CGroup::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::Group)
    {
        HandleCommand(macro);
    }
    else if (macro.GetClassId() == TCmdClass::GroupMember)
    {
        // The manager has already picked this group by the first index, and the member is picked
        // by the second. An index out of range drops the macro.
        if (CGroupMember* member = GetMember(macro.GetIndex1()))
        {
            member->HandleMacro(macro);
        }
    }
}

void CGroup::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    CMacro answer(macro);
    answer.ClearValues();
    const CValue value = macro.GetValue();
    // Checked before the switch and returns at once, so it posts no answer.
    if (macro.GetCommand() == kCommandToggleSelection)
    {
        ToggleSelection();
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer.SetValue(CValue(GetCountMember()));
        answers.Add(answer);
        break;
    case TCmdCommand::Clear:
        ClearMembers();
        break;
    case TCmdCommand::GetLabel:
        answer.SetValue(CValue(m_label));
        answers.Add(answer);
        break;
    case TCmdCommand::SetLabel:
    {
        // Unique among the other groups: playbacks bind to groups by label,
        // and a duplicate would send a fader to the other group after a
        // reload.
        const std::string wanted = ToValidUtf8(value.GetString());
        SetLabel(m_manager ? m_manager->MakeUniqueLabel(wanted, this, "Group") : wanted);
        break;
    }
    case TCmdCommand::Add:
        if (value.GetType() == vtString)
        {
            AddMember(ToValidUtf8(value.GetString()), macro.GetIndex1(), false);
        }
        break;
    case TCmdCommand::Remove:
        if (value.GetType() == vtString)
        {
            RemoveMember(ToValidUtf8(value.GetString()));
        }
        break;
    case TCmdCommand::Move:
        if (m_manager && value.GetType() == vtUnsigned)
        {
            // Move takes a target index. With the group at 2 and a value of 5, places is 3,
            // clamped to the group count, and MoveGroup skips steps past the end.
            const int64_t places = static_cast<int64_t>(value.GetUnsigned()) - GetIndex();
            const int64_t count = static_cast<int64_t>(m_manager->GetCountGroup());
            m_manager->MoveGroup(this, static_cast<int>(std::max(-count, std::min(count, places))));
        }
        break;
    case TCmdCommand::ccGetSelection:
        answer.SetValue(CValue(m_selection));
        answers.Add(answer);
        break;
    case TCmdCommand::ccDigest:
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        break;
    default:
        break;
    }
    // Only queries fill answers, so commands that change state post nothing back.
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CGroup::ComputeDigest()
{
    CDigestBuilder builder;
    // Label plus each member's digest in list order, so reordering members changes the digest.
    builder.AddString(m_label);
    for (CGroupMember* member : m_members)
    {
        builder.AddDigest(member->GetDigest());
    }
    return builder.GetDigest();
}
