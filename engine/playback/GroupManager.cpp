/*
 * Owns the ordered list of groups, routes engine macros to them, and holds the master level and
 * blackout that fixtures read through ApplyMaster and ApplyBlackout when they render. Each new
 * group is handed the fixture manager pointer held at that moment, so Bind sets what later groups
 * use, and Unbind deletes every group. Patch changes are passed to every group by pointer. List
 * changes raise NOTIFY_LIST and mark the manager modified. IsModified also folds in each group's
 * own flag, until WriteXml clears them all.
 */
#include "engine/playback/GroupManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersRef.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupMember.h"
#include "util/Log.h"
#include "util/UniqueName.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const char* const kLogSource = "Groups";
const char* const kDefaultPrefix = "Group";
constexpr TCmdCommand kCommandAddFixtureToGroup = static_cast<TCmdCommand>(275);
constexpr TCmdCommand kCommandSetButtonBlackout = static_cast<TCmdCommand>(457);
} // namespace

CGroupManager::CGroupManager(CEngineServices* engine)
    : CEnginePart(engine, TCmdClass::GroupManager), m_engine(engine)
{
}

CGroupManager::~CGroupManager()
{
    // The release notice goes out before the groups are deleted. The list notice follows only when
    // there were groups.
    Notify(NOTIFY_RELEASE);
    if (!m_groups.empty())
    {
        DeleteGroups();
        Notify(NOTIFY_LIST);
    }
}

void CGroupManager::Bind()
{
    // Without an engine there is no fixture manager, and AutoCreate and RenderAllFixtures then
    // return at once.
    m_fixtures = m_engine ? m_engine->GetFixtureManager() : nullptr;
}

void CGroupManager::Unbind()
{
    // The engine is stopping and the selection goes next: the groups are
    // not deselected one by one, which would only stir the selection and
    // its triggers on the way out.
    if (!m_groups.empty())
    {
        DeleteGroups();
        Notify(NOTIFY_LIST);
    }
    m_fixtures = nullptr;
}

void CGroupManager::Advance()
{
    Tick();
}

void CGroupManager::Tick()
{
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        m_groups[i]->Tick();
    }
}

// Following the patch ----------------------------------------------------------

void CGroupManager::RefreshFixture(CFixtureSub* fixture)
{
    // A refreshed fixture is handled like a renamed one, so matching members resolve again.
    OnFixtureRenamed(fixture);
}

void CGroupManager::OnFixtureRenamed(const CFixtureSub* fixture)
{
    // A member's new label reaches the engine and through it everyone who
    // follows groups; the list is read again after every group.
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        m_groups[i]->OnFixtureRenamed(fixture);
    }
}

void CGroupManager::RemoveFixture(CFixtureSub* fixture)
{
    OnFixtureDeleted(fixture);
}

void CGroupManager::OnFixtureDeleted(const CFixtureSub* fixture)
{
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        // Members bound to the deleted fixture become unbound in every group. No group or member
        // is removed.
        m_groups[i]->OnFixtureDeleted(fixture);
    }
}

// The groups -------------------------------------------------------------------

CGroup* CGroupManager::GetGroup(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_groups.size() ? m_groups[static_cast<size_t>(index)]
                                                                      : nullptr;
}

int CGroupManager::IndexOfGroup(const CGroup* group) const
{
    const auto found = std::find(m_groups.begin(), m_groups.end(), group);
    return found == m_groups.end() ? -1 : static_cast<int>(found - m_groups.begin());
}

CGroup* CGroupManager::FindByLabel(const std::string& label) const
{
    for (CGroup* group : m_groups)
    {
        // Labels match regardless of case, and the first match in list order wins.
        if (IsSameNameIgnoringCase(group->GetLabel(), label))
        {
            return group;
        }
    }
    return nullptr;
}

bool CGroupManager::FindGroupMembers(const std::string& label, std::vector<CFixtureSub*>& members) const
{
    // The output is cleared even when no group matches. A found group returns true even when none
    // of its members is bound, and unbound members are left out.
    members.clear();
    const CGroup* group = FindByLabel(label);
    if (!group)
    {
        return false;
    }
    for (unsigned int i = 0; i < group->GetCountMember(); ++i)
    {
        const CGroupMember* member = group->GetMember(static_cast<int>(i));
        if (CFixtureSub* sub = member ? member->GetFixtureSub() : nullptr)
        {
            members.push_back(sub);
        }
    }
    return true;
}

std::string CGroupManager::MakeUniqueLabel(const std::string& wanted, const CGroup* except,
                                           const std::string& prefix) const
{
    return MakeUniqueNameWith(
        [this, except](const std::string& name)
        {
            // A name counts as taken when a group other than except has it, ignoring case. Passing
            // the group itself lets it keep its own label.
            for (const CGroup* group : m_groups)
            {
                if (group != except && IsSameNameIgnoringCase(group->GetLabel(), name))
                {
                    return true;
                }
            }
            return false;
        },
        wanted, prefix);
}

CGroup* CGroupManager::AddGroup(const std::string& label, int position, bool silent)
{
    // The label is made unique with Group as prefix. A negative or too large position appends.
    CGroup* group = new CGroup(m_engine, this, m_fixtures, MakeUniqueLabel(label, nullptr, kDefaultPrefix));
    if (position >= 0 && static_cast<size_t>(position) < m_groups.size())
    {
        m_groups.insert(m_groups.begin() + position, group);
    }
    else
    {
        m_groups.push_back(group);
    }
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return group;
}

void CGroupManager::RemoveGroup(CGroup* group)
{
    if (IndexOfGroup(group) < 0)
    {
        return;
    }
    // Deselected while it is still listed, so that the engine's relay finds
    // it and its members leave the fixture selection.
    group->SetSelection(false);
    // The index is looked up again after deselecting, because the notice raised there runs code
    // outside this class before the erase.
    const int index = IndexOfGroup(group);
    if (index < 0)
    {
        return;
    }
    m_groups.erase(m_groups.begin() + index);
    // The group is out of the list when deleted, so its own notices carry index -1.
    delete group;
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CGroupManager::RemoveGroupByLabel(const std::string& label)
{
    RemoveGroup(FindByLabel(label));
}

void CGroupManager::MoveGroup(CGroup* group, int places)
{
    if (!group || places == 0)
    {
        return;
    }
    // A step past either end is skipped, so more steps than places in the
    // list change nothing further.
    const int64_t steps =
        std::min<int64_t>(std::llabs(static_cast<long long>(places)), static_cast<int64_t>(m_groups.size()));
    bool moved = false;
    // With four groups and places -1000, steps is 4. The group reaches the front in at most three
    // real swaps, and any further step is skipped.
    for (int64_t step = 0; step < steps; ++step)
    {
        const int index = IndexOfGroup(group);
        const int other = places > 0 ? index + 1 : index - 1;
        if (index < 0 || other < 0 || static_cast<size_t>(other) >= m_groups.size())
        {
            continue;
        }
        std::swap(m_groups[static_cast<size_t>(index)], m_groups[static_cast<size_t>(other)]);
        moved = true;
    }
    if (moved)
    {
        SetModified(true);
        Notify(NOTIFY_LIST);
    }
}

void CGroupManager::Clear()
{
    if (m_groups.empty())
    {
        return;
    }
    // Unlike Unbind, every group is deselected before any is deleted.
    DeselectAll();
    DeleteGroups();
    Notify(NOTIFY_LIST);
}

void CGroupManager::DeleteGroups()
{
    // Each group leaves the list before it is destroyed, so that nothing it
    // raises on the way out finds it by its index.
    while (!m_groups.empty())
    {
        CGroup* group = m_groups.back();
        m_groups.pop_back();
        delete group;
    }
}

void CGroupManager::DeselectAll()
{
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        m_groups[i]->SetSelection(false);
    }
}

void CGroupManager::AutoCreateModel()
{
    AutoCreate(true);
}

void CGroupManager::AutoCreateClass()
{
    AutoCreate(false);
}

void CGroupManager::AutoCreate(bool byModel)
{
    if (!m_fixtures)
    {
        return;
    }
    // A group named after the model's label, or the fixture class, plus s is found or created. For
    // example, a model labelled Wash puts each of its fixtures into Washs.
    for (uint32_t i = 0; i < m_fixtures->GetCountFlatSub(); ++i)
    {
        CFixtureSub* sub = m_fixtures->GetSubByFlatIndex(i);
        if (!sub)
        {
            continue;
        }
        const CPersRef& reference = sub->PeekPersRef();
        std::string name;
        if (byModel)
        {
            // A fixture kept without its personality has no model to name
            // a group after.
            const CPersModel* model = reference.GetModel();
            if (!model)
            {
                continue;
            }
            name = model->GetLabel() + "s";
        }
        else
        {
            name = GetFixtureClassName(reference.GetFixtureClass()) + "s";
        }
        CGroup* group = FindByLabel(name);
        if (!group)
        {
            group = AddGroup(name, -1, false);
        }
        // A name already in the group only resolves again, so running this twice adds no
        // duplicates.
        group->AddMember(sub->GetName(), -1, false);
    }
}

void CGroupManager::AddFixtureToGroup(int32_t flatIndex, const std::string& label)
{
    CGroup* group = FindByLabel(label);
    // The group is found or created before the index is checked, so a negative or unknown index
    // still leaves the group in the list.
    if (!group)
    {
        group = AddGroup(label, -1, false);
    }
    CFixtureSub* sub = m_fixtures && flatIndex >= 0
                           ? m_fixtures->GetSubByFlatIndex(static_cast<uint32_t>(flatIndex))
                           : nullptr;
    if (sub)
    {
        group->AddMember(sub->GetName(), -1, false);
    }
}

bool CGroupManager::PlacesFromValue(const CValue& value, size_t count, int& places)
{
    if (value.GetType() != vtFloat)
    {
        return false;
    }
    const float requested = value.GetFloat();
    if (!std::isfinite(requested))
    {
        LogMessage(kLogSource, "A move by a number that is not finite was ignored");
        return false;
    }
    // The float is cut toward zero and held within the list size. With five groups, 2.9 gives 2
    // and -7.5 gives -5. The 2^30 cap keeps the bound within an int.
    const double limit = static_cast<double>(std::min<size_t>(count, 1u << 30));
    const double truncated = std::trunc(static_cast<double>(requested));
    places = static_cast<int>(std::max(-limit, std::min(limit, truncated)));
    return true;
}

// Grand master and blackout ----------------------------------------------------

float CGroupManager::GetMasterLevel() const
{
    return m_masterLevel;
}

bool CGroupManager::GetBlackout() const
{
    return m_blackout;
}

void CGroupManager::SetMasterLevel(float level)
{
    // Kept within 0..1 whatever the caller sends; NaN fails both tests.
    if (!(level > 0.0f))
    {
        level = 0.0f;
    }
    else if (level > 1.0f)
    {
        level = 1.0f;
    }
    if (level == m_masterLevel)
    {
        return;
    }
    m_masterLevel = level;
    // Dimmer is rendered again on every fixture and cell, so the new master reaches output at
    // once.
    RenderAllFixtures(utDimmer);
    Notify(NOTIFY_INTENSITY);
}

void CGroupManager::SetBlackout(bool blackout)
{
    if (blackout == m_blackout)
    {
        return;
    }
    m_blackout = blackout;
    // Shutter is rendered again on every fixture and cell.
    RenderAllFixtures(utShutter);
    Notify(NOTIFY_SHUTTER);
}

void CGroupManager::ToggleBlackout()
{
    // Always flips and re-renders, with no change check.
    m_blackout = !m_blackout;
    RenderAllFixtures(utShutter);
    Notify(NOTIFY_SHUTTER);
}

void CGroupManager::SetBlackoutButton(bool pressed)
{
    if (pressed == m_blackoutButton)
    {
        return;
    }
    m_blackoutButton = pressed;
    // Only the press edge toggles, and a release does nothing. Press, release, press turns
    // blackout on and then off.
    if (pressed)
    {
        ToggleBlackout();
    }
}

void CGroupManager::ApplyMaster(CFixtureSub*, float& level, bool shutterHandlesBlackout) const
{
    // With blackout on, the level drops to 0 unless the fixture's shutter handles blackout.
    // Otherwise a master below 1 scales it, so 0.8 under a master of 0.5 becomes 0.4.
    if (m_blackout && !shutterHandlesBlackout)
    {
        level = 0.0f;
    }
    else if (m_masterLevel < 1.0f)
    {
        level *= m_masterLevel;
    }
}

void CGroupManager::ApplyBlackout(CFixtureSub*, bool& closed) const
{
    // Blackout can only close a shutter; it never reopens one the caller already closed.
    if (m_blackout)
    {
        closed = true;
    }
}

void CGroupManager::RenderAllFixtures(UnitType type)
{
    if (!m_fixtures)
    {
        return;
    }
    for (uint32_t i = 0; i < m_fixtures->GetCountFixture(); ++i)
    {
        CFixture* fixture = m_fixtures->GetFixture(static_cast<int>(i));
        if (!fixture)
        {
            continue;
        }
        // Each fixture renders the attribute itself, then for each of its cells.
        fixture->RenderAttribute(type);
        for (uint32_t cell = 0; cell < fixture->GetCountSub(); ++cell)
        {
            if (CFixtureSub* sub = fixture->GetSub(static_cast<int>(cell)))
            {
                sub->RenderAttribute(type);
            }
        }
    }
}

// Show file and modified flag --------------------------------------------------

void CGroupManager::WriteXml(TiXmlElement* section)
{
    if (!section)
    {
        return;
    }
    for (const CGroup* group : m_groups)
    {
        TiXmlElement element("group");
        group->WriteXml(&element);
        section->InsertEndChild(element);
    }
    // Saving clears the manager's flag and every group's flag.
    SetModified(false);
}

void CGroupManager::ReadXml(const TiXmlElement* section)
{
    if (!section)
    {
        return;
    }
    bool created = false;
    // Comments and stray text are no groups: an empty group would appear
    // for each and be saved with the show.
    for (const TiXmlElement* node = section->FirstChildElement(); node; node = node->NextSiblingElement())
    {
        // Each child element becomes a group added silently at the end from an empty wanted label
        // made unique. Its ReadXml then sets the real label, and one list notice covers all of
        // them.
        CGroup* group = AddGroup(std::string(), -1, true);
        group->ReadXml(node);
        created = true;
    }
    if (created)
    {
        Notify(NOTIFY_LIST);
    }
}

bool CGroupManager::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    for (const CGroup* group : m_groups)
    {
        if (group->IsModified())
        {
            return true;
        }
    }
    return false;
}

void CGroupManager::SetModified(bool modified)
{
    // The combined state is read before the change, so setting true notifies only when nothing was
    // modified. Clearing always notifies and clears every group.
    const bool wasModified = IsModified();
    m_modified = modified;
    if (!modified)
    {
        for (size_t i = 0; i < m_groups.size(); ++i)
        {
            m_groups[i]->SetModified(false);
        }
        Notify(NOTIFY_MODIFIED);
    }
    else if (!wasModified)
    {
        Notify(NOTIFY_MODIFIED);
    }
}

void CGroupManager::Notify(uint32_t code)
{
    // Manager notices carry no index, unlike a group's.
    CEnginePart::Notify(MakeNotification(code));
}

// Messages ---------------------------------------------------------------------

void CGroupManager::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::GroupManager:
        HandleCommand(macro);
        break;
    case TCmdClass::Group:
    case TCmdClass::GroupMember:
        // Group and member macros pick the group by the first index. An index out of range drops
        // the macro.
        if (CGroup* group = GetGroup(macro.GetIndex0()))
        {
            group->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CGroupManager::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    CMacro answer(macro);
    answer.ClearValues();
    const CValue value = macro.GetValue();
    // Commands without a name in the vocabulary.
    if (macro.GetCommand() == kCommandAddFixtureToGroup)
    {
        // The first index is a flat fixture index, and the value is the group label.
        AddFixtureToGroup(macro.GetIndex0(), ToValidUtf8(value.GetString()));
        return;
    }
    if (macro.GetCommand() == kCommandSetButtonBlackout)
    {
        if (value.GetType() == vtBool)
        {
            SetBlackoutButton(value.GetBool());
        }
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer.SetValue(CValue(GetCountGroup()));
        answers.Add(answer);
        break;
    case TCmdCommand::Clear:
        Clear();
        break;
    case TCmdCommand::Add:
        AddGroup(ToValidUtf8(value.GetString()), macro.GetIndex0(), false);
        break;
    case TCmdCommand::Remove:
        // Remove accepts either a list index as unsigned or a label as a string.
        if (value.GetType() == vtUnsigned)
        {
            if (value.GetUnsigned() < m_groups.size())
            {
                RemoveGroup(m_groups[value.GetUnsigned()]);
            }
        }
        else if (value.GetType() == vtString)
        {
            RemoveGroupByLabel(ToValidUtf8(value.GetString()));
        }
        break;
    case TCmdCommand::Move:
    {
        int places = 0;
        // Here the value is a relative float count of places, unlike a group's own Move, which
        // takes a target index.
        if (PlacesFromValue(value, m_groups.size(), places))
        {
            MoveGroup(GetGroup(macro.GetIndex0()), places);
        }
        break;
    }
    case TCmdCommand::GetAttribute:
        // The first index names the unit type: Dimmer reads the master level and Shutter reads the
        // blackout flag. Any other type answers nothing.
        if (macro.GetIndex0() == static_cast<int32_t>(utDimmer))
        {
            answer.SetValue(CValue(m_masterLevel));
            answers.Add(answer);
        }
        else if (macro.GetIndex0() == static_cast<int32_t>(utShutter))
        {
            answer.SetValue(CValue(m_blackout));
            answers.Add(answer);
        }
        break;
    case TCmdCommand::SetAttribute:
        if (macro.GetIndex0() == static_cast<int32_t>(utDimmer) && value.GetType() == vtFloat)
        {
            SetMasterLevel(value.GetFloat());
        }
        else if (macro.GetIndex0() == static_cast<int32_t>(utShutter) && value.GetType() == vtBool)
        {
            SetBlackout(value.GetBool());
        }
        break;
    case TCmdCommand::ccAutoCreateClass:
        AutoCreateClass();
        break;
    case TCmdCommand::ccAutoCreateModel:
        AutoCreateModel();
        break;
    case TCmdCommand::ccDigest:
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        break;
    default:
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CGroupManager::ComputeDigest()
{
    CDigestBuilder builder;
    // Blackout, the master level and every group's digest in list order all feed the digest.
    builder.AddInt(m_blackout ? 1 : 0);
    builder.AddFloat(m_masterLevel);
    for (CGroup* group : m_groups)
    {
        builder.AddDigest(group->GetDigest());
    }
    return builder.GetDigest();
}
