/*
 * Holds the fixture selection as two lists of owned items: a main list the operator edits
 * directly, followed by entries rebuilt from every group whose selection flag is on. Indices run
 * across the main list first and then the group entries. Most edits first clear the groups' flags
 * and rebuild the group entries, and any sub a group brings in is taken out of the main list.
 * Count changes go out as a count command and, when the count differs from the last one announced,
 * as a list-change code; every notification also re-applies the highlight to the selected subs.
 * Commands that need the patch do nothing until Bind has set the managers.
 */
#include "engine/playback/SelectionFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "engine/playback/SelectionFixtureItem.h"

#include <algorithm>

namespace
{
// The selection grew by one entry at the end of the main list.
const uint32_t kNotifyAppended = 103;
const double kSecondsPerDay = 24.0 * 60.0 * 60.0;
constexpr TCmdCommand kCommandPreviousFixture = static_cast<TCmdCommand>(163);
constexpr TCmdCommand kCommandNextFixture = static_cast<TCmdCommand>(164);

// The default time source. It reports failure while the global clock is absent, and highlight
// presses then act as taps.
bool ApplicationTimeOfDay(CTimeValue& now)
{
    if (!g_clock)
    {
        return false;
    }
    now = g_clock->GetTime();
    return true;
}

// Linear search, used to keep the gathered sub lists free of duplicates.
bool Contains(const std::vector<CFixtureSub*>& subs, const CFixtureSub* sub)
{
    return std::find(subs.begin(), subs.end(), sub) != subs.end();
}
} // namespace

// The managers stay null until Bind, so the patch and group commands do nothing before then.
CSelectionFixture::CSelectionFixture(CEngineServices* engine)
    : CEnginePart(engine, TCmdClass::SelectionFixture), m_engine(engine), m_timeOfDay(&ApplicationTimeOfDay)
{
}

CSelectionFixture::~CSelectionFixture()
{
    // Quietly: the engine and the other managers may already be going.
    DeleteMain();
    DeleteGroupEntries();
}

void CSelectionFixture::Bind()
{
    // Both are looked up afresh; with no engine both become null.
    m_fixtures = m_engine ? m_engine->GetFixtureManager() : nullptr;
    m_groups = m_engine ? m_engine->GetGroupManager() : nullptr;
}

void CSelectionFixture::Unbind()
{
    // The engine is stopping: the entries go without announcing counts,
    // which would only fire the selection's triggers on the way out.
    DeleteMain();
    DeleteGroupEntries();
    m_lit.clear();
    m_fixtures = nullptr;
    m_groups = nullptr;
}

// Reading ----------------------------------------------------------------------

unsigned int CSelectionFixture::GetCount() const
{
    return static_cast<unsigned int>(m_main.size() + m_groupEntries.size());
}

// Example: with 3 main entries and 2 group entries, index 4 gives group entry 1, and index 5 gives
// null.
CSelectionFixtureItem* CSelectionFixture::GetItem(unsigned int index) const
{
    if (index < m_main.size())
    {
        return m_main[index];
    }
    index -= static_cast<unsigned int>(m_main.size());
    return index < m_groupEntries.size() ? m_groupEntries[index] : nullptr;
}

CFixtureSub* CSelectionFixture::GetFixtureSub(unsigned int index) const
{
    const CSelectionFixtureItem* item = GetItem(index);
    return item ? item->GetFixtureSub() : nullptr;
}

// Counts only entries without a parent fixture, skipping cells. With the entries A, a cell of A
// and B, n = 1 gives B.
CFixtureSub* CSelectionFixture::GetWholeFixture(unsigned int n) const
{
    for (unsigned int i = 0; i < GetCount(); ++i)
    {
        CFixtureSub* sub = GetFixtureSub(i);
        // n counts down only on whole fixtures, and the match is the one met while n is zero.
        if (sub && !sub->GetParentFixture() && n-- == 0)
        {
            return sub;
        }
    }
    return nullptr;
}

// Main entries come first, then group entries, matching the indices GetItem uses.
std::vector<CFixtureSub*> CSelectionFixture::GetFixtureSubs() const
{
    std::vector<CFixtureSub*> subs;
    subs.reserve(GetCount());
    for (const CSelectionFixtureItem* item : m_main)
    {
        subs.push_back(item->GetFixtureSub());
    }
    for (const CSelectionFixtureItem* item : m_groupEntries)
    {
        subs.push_back(item->GetFixtureSub());
    }
    return subs;
}

bool CSelectionFixture::IsSelected(const CFixtureSub* sub) const
{
    return sub && (FindMain(sub) >= 0 || FindGroupEntry(sub) >= 0);
}

int CSelectionFixture::IndexOfItem(const CSelectionFixtureItem* item) const
{
    const auto main = std::find(m_main.begin(), m_main.end(), item);
    if (main != m_main.end())
    {
        return static_cast<int>(main - m_main.begin());
    }
    const auto entry = std::find(m_groupEntries.begin(), m_groupEntries.end(), item);
    if (entry != m_groupEntries.end())
    {
        // Group entries are numbered after all main entries.
        return static_cast<int>(m_main.size()) + static_cast<int>(entry - m_groupEntries.begin());
    }
    return -1;
}

int CSelectionFixture::FindMain(const CFixtureSub* sub) const
{
    for (size_t i = 0; i < m_main.size(); ++i)
    {
        if (m_main[i]->GetFixtureSub() == sub)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CSelectionFixture::FindGroupEntry(const CFixtureSub* sub) const
{
    for (size_t i = 0; i < m_groupEntries.size(); ++i)
    {
        if (m_groupEntries[i]->GetFixtureSub() == sub)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Changing ---------------------------------------------------------------------

void CSelectionFixture::DeselectGroups()
{
    if (m_groups)
    {
        m_groups->DeselectAll();
    }
    // The engine rebuilds the group list when a group's flag changes; this
    // finds nothing left to do then, and keeps the selection right where no
    // engine passes the change on.
    RebuildGroupEntries();
}

void CSelectionFixture::DeleteMain()
{
    while (!m_main.empty())
    {
        // Each item leaves the list before it is deleted, so the list never holds a deleted
        // pointer; no count is announced.
        CSelectionFixtureItem* item = m_main.back();
        m_main.pop_back();
        delete item;
    }
}

void CSelectionFixture::DeleteGroupEntries()
{
    while (!m_groupEntries.empty())
    {
        CSelectionFixtureItem* item = m_groupEntries.back();
        m_groupEntries.pop_back();
        delete item;
    }
}

void CSelectionFixture::PublishCount()
{
    const unsigned int count = GetCount();
    // The count command goes out every time, even when the count is unchanged.
    NotifyCommand(TCmdCommand::GetCount, CValue(count));
    // The list-change code is what the "Selection Active" trigger follows,
    // so it must come also when the selection becomes empty.
    if (count != m_announcedCount)
    {
        m_announcedCount = count;
        NotifyCode(NOTIFY_LIST);
    }
}

void CSelectionFixture::Add(CFixtureSub* sub)
{
    // Groups are deselected even when the add is refused below, so adding always ends any group
    // selection.
    DeselectGroups();
    // Refused for null, for a sub already in the main list, and once the main list holds
    // kMainListLimit entries.
    if (!sub || m_main.size() >= kMainListLimit || FindMain(sub) >= 0)
    {
        return;
    }
    m_main.push_back(new CSelectionFixtureItem(this, sub));
    // The count is recorded as announced without sending the count or the list-change code; the
    // append code alone tells listeners.
    m_announcedCount = GetCount();
    NotifyCode(kNotifyAppended);
}

void CSelectionFixture::Remove(CFixtureSub* sub)
{
    if (!sub)
    {
        return;
    }
    const int main = FindMain(sub);
    if (main >= 0)
    {
        CSelectionFixtureItem* item = m_main[static_cast<size_t>(main)];
        m_main.erase(m_main.begin() + main);
        delete item;
        // A main entry simply leaves the list, and the groups are not touched.
        PublishCount();
        return;
    }
    // Something that is not selected leaves the groups' selection alone.
    if (FindGroupEntry(sub) < 0)
    {
        return;
    }
    // Selected through a group: the first selected group that holds it is
    // dissolved into its other members, one by one; other selected groups
    // leave the selection.
    std::vector<CFixtureSub*> others;
    if (m_groups)
    {
        for (unsigned int i = 0; i < m_groups->GetCountGroup(); ++i)
        {
            const CGroup* group = m_groups->GetGroup(static_cast<int>(i));
            if (!group || !group->GetSelection() || group->IndexOfFixtureSub(sub) < 0)
            {
                continue;
            }
            for (unsigned int k = 0; k < group->GetCountMember(); ++k)
            {
                const CGroupMember* member = group->GetMember(static_cast<int>(k));
                CFixtureSub* other = member ? member->GetFixtureSub() : nullptr;
                if (other && other != sub && !Contains(others, other))
                {
                    others.push_back(other);
                }
            }
            break;
        }
        // Every group loses its flag, not only the selected ones. Example: with group {A, B, C}
        // selected, removing B leaves A and C in the main list and no group selected.
        for (unsigned int i = 0; i < m_groups->GetCountGroup(); ++i)
        {
            if (CGroup* group = m_groups->GetGroup(static_cast<int>(i)))
            {
                group->SetSelection(false);
            }
        }
    }
    for (CFixtureSub* other : others)
    {
        Add(other);
    }
    // This empties the group entries even when the group had no other members to add.
    RebuildGroupEntries();
}

void CSelectionFixture::Toggle(CFixtureSub* sub)
{
    if (IsSelected(sub))
    {
        Remove(sub);
    }
    else
    {
        Add(sub);
    }
}

void CSelectionFixture::Set(CFixtureSub* sub)
{
    // Clear deselects groups too, so Set leaves exactly one sub, or an empty selection for null.
    Clear();
    Add(sub);
}

void CSelectionFixture::SetSubs(CFixture* fixture)
{
    if (!fixture)
    {
        return;
    }
    Clear();
    for (unsigned int i = 0; i < fixture->GetCountSub(); ++i)
    {
        // Each cell goes through Add, so the main list limit and the duplicate check apply.
        Add(fixture->GetSub(static_cast<int>(i)));
    }
}

void CSelectionFixture::Clear()
{
    DeselectGroups();
    // Returns before announcing when the main list was already empty; the rebuild in
    // DeselectGroups announces on its own when group entries went away.
    if (m_main.empty())
    {
        return;
    }
    DeleteMain();
    PublishCount();
}

void CSelectionFixture::ClearSubs()
{
    bool removed = false;
    // Walks backward because Remove erases; the index is checked again in case the list has
    // shrunk.
    for (size_t i = m_main.size(); i-- > 0;)
    {
        if (i >= m_main.size())
        {
            continue;
        }
        CFixtureSub* sub = m_main[i]->GetFixtureSub();
        // Only cells, the entries with a parent fixture, are removed; whole fixtures stay.
        if (sub && sub->GetParentFixture())
        {
            Remove(sub);
            removed = true;
        }
    }
    if (removed)
    {
        // Remove has already announced each removal; this sends the count command once more.
        PublishCount();
    }
}

void CSelectionFixture::SelectAll()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    // The main list is replaced with every flat sub without going through Add, so kMainListLimit
    // does not apply here.
    DeleteMain();
    for (uint32_t i = 0; i < m_fixtures->GetCountFlatSub(); ++i)
    {
        if (CFixtureSub* sub = m_fixtures->GetSubByFlatIndex(i))
        {
            m_main.push_back(new CSelectionFixtureItem(this, sub));
        }
    }
    PublishCount();
}

void CSelectionFixture::SelectAllFixtures()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    DeleteMain();
    for (uint32_t i = 0; i < m_fixtures->GetCountFixture(); ++i)
    {
        if (CFixture* fixture = m_fixtures->GetFixture(static_cast<int>(i)))
        {
            // Whole fixtures are added as items built from the fixture itself.
            m_main.push_back(new CSelectionFixtureItem(this, fixture));
        }
    }
    PublishCount();
}

void CSelectionFixture::SelectAllSubs()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    DeleteMain();
    for (uint32_t i = 0; i < m_fixtures->GetCountFixture(); ++i)
    {
        const CFixture* fixture = m_fixtures->GetFixture(static_cast<int>(i));
        for (unsigned int cell = 0; fixture && cell < fixture->GetCountSub(); ++cell)
        {
            if (CFixtureSub* sub = fixture->GetSub(static_cast<int>(cell)))
            {
                m_main.push_back(new CSelectionFixtureItem(this, sub));
            }
        }
    }
    PublishCount();
}

void CSelectionFixture::SelectPrevious()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    const unsigned int count = GetCount();
    const int flat = static_cast<int>(m_fixtures->GetCountFlatSub());
    // With two or more entries, Previous narrows the selection to the last entry and Next to the
    // first.
    if (count >= 2)
    {
        Set(GetFixtureSub(count - 1));
        return;
    }
    if (flat == 0)
    {
        return;
    }
    // With no entries the last flat sub is picked; with one, the flat sub before it. Example: with
    // 5 flat subs and index 0 selected, -1 wraps to 4.
    int index = flat - 1;
    if (count == 1)
    {
        index = m_fixtures->FlatIndexOf(GetFixtureSub(0)) - 1;
        if (index < 0)
        {
            index = flat - 1;
        }
    }
    Set(m_fixtures->GetSubByFlatIndex(static_cast<uint32_t>(index)));
}

void CSelectionFixture::SelectNext()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    const unsigned int count = GetCount();
    const int flat = static_cast<int>(m_fixtures->GetCountFlatSub());
    if (count >= 2)
    {
        Set(GetFixtureSub(0));
        return;
    }
    if (flat == 0)
    {
        return;
    }
    int index = 0;
    if (count == 1)
    {
        // Example: with 5 flat subs and index 4 selected, 5 wraps to 0.
        index = m_fixtures->FlatIndexOf(GetFixtureSub(0)) + 1;
        if (index >= flat)
        {
            index = 0;
        }
    }
    Set(m_fixtures->GetSubByFlatIndex(static_cast<uint32_t>(index)));
}

void CSelectionFixture::SelectPreviousFixture()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    const unsigned int count = GetCount();
    const int fixtures = static_cast<int>(m_fixtures->GetCountFixture());
    if (count >= 2)
    {
        // With cells among the entries there may be fewer whole fixtures
        // than entries; then nothing changes.
        if (CFixtureSub* whole = GetWholeFixture(count - 1))
        {
            Set(whole);
        }
        return;
    }
    if (fixtures == 0)
    {
        return;
    }
    int index = fixtures - 1;
    if (count == 1)
    {
        const CFixtureSub* sub = GetFixtureSub(0);
        // A single selected cell, or a null entry, stops fixture stepping, and nothing changes.
        if (!sub || sub->GetParentFixture())
        {
            return;
        }
        // IndexOf gives the position among whole fixtures; below zero wraps to the last fixture.
        index = m_fixtures->IndexOf(sub) - 1;
        if (index < 0)
        {
            index = fixtures - 1;
        }
    }
    Set(m_fixtures->GetFixture(index));
}

void CSelectionFixture::SelectNextFixture()
{
    DeselectGroups();
    if (!m_fixtures)
    {
        return;
    }
    const unsigned int count = GetCount();
    const int fixtures = static_cast<int>(m_fixtures->GetCountFixture());
    if (count >= 2)
    {
        if (CFixtureSub* whole = GetWholeFixture(0))
        {
            Set(whole);
        }
        return;
    }
    if (fixtures == 0)
    {
        return;
    }
    int index = 0;
    if (count == 1)
    {
        const CFixtureSub* sub = GetFixtureSub(0);
        if (!sub || sub->GetParentFixture())
        {
            return;
        }
        index = m_fixtures->IndexOf(sub) + 1;
        if (index >= fixtures)
        {
            index = 0;
        }
    }
    Set(m_fixtures->GetFixture(index));
}

void CSelectionFixture::SyncGroups()
{
    // Rebuilds from the groups' current flags without deselecting them, unlike the editing
    // commands.
    RebuildGroupEntries();
}

void CSelectionFixture::RebuildGroupEntries()
{
    // Starts true when entries existed, so losing every group entry is still announced.
    bool changed = !m_groupEntries.empty();
    DeleteGroupEntries();
    std::vector<CFixtureSub*> subs;
    if (m_groups)
    {
        // Members of every selected group are gathered in group order, each sub once.
        for (unsigned int i = 0; i < m_groups->GetCountGroup(); ++i)
        {
            const CGroup* group = m_groups->GetGroup(static_cast<int>(i));
            if (!group || !group->GetSelection())
            {
                continue;
            }
            for (unsigned int k = 0; k < group->GetCountMember(); ++k)
            {
                const CGroupMember* member = group->GetMember(static_cast<int>(k));
                CFixtureSub* sub = member ? member->GetFixtureSub() : nullptr;
                if (sub && !Contains(subs, sub))
                {
                    subs.push_back(sub);
                }
            }
        }
    }
    // What a group brings in leaves the main list first, so that every
    // entry's name goes out under the index it keeps.
    for (size_t i = m_main.size(); i-- > 0;)
    {
        if (Contains(subs, m_main[i]->GetFixtureSub()))
        {
            CSelectionFixtureItem* item = m_main[i];
            m_main.erase(m_main.begin() + static_cast<std::ptrdiff_t>(i));
            delete item;
        }
    }
    for (CFixtureSub* sub : subs)
    {
        // The item joins the list before it gets its sub, so IndexOfItem already finds it when
        // SetFixtureSub runs.
        CSelectionFixtureItem* item = new CSelectionFixtureItem(this, nullptr);
        m_groupEntries.push_back(item);
        item->SetFixtureSub(sub);
        changed = true;
    }
    if (changed)
    {
        PublishCount();
    }
}

// Following the patch ----------------------------------------------------------

void CSelectionFixture::RemoveFixture(CFixtureSub* fixture)
{
    if (!fixture)
    {
        return;
    }
    // Dropped from the lit list first, so UpdateHighlight never touches this sub again.
    m_lit.erase(std::remove(m_lit.begin(), m_lit.end(), fixture), m_lit.end());
    bool removed = false;
    const int main = FindMain(fixture);
    if (main >= 0)
    {
        CSelectionFixtureItem* item = m_main[static_cast<size_t>(main)];
        m_main.erase(m_main.begin() + main);
        delete item;
        removed = true;
    }
    // The groups have let go of it already; their selection stays as it is.
    const int entry = FindGroupEntry(fixture);
    if (entry >= 0)
    {
        CSelectionFixtureItem* item = m_groupEntries[static_cast<size_t>(entry)];
        m_groupEntries.erase(m_groupEntries.begin() + entry);
        delete item;
        removed = true;
    }
    if (removed)
    {
        PublishCount();
    }
}

void CSelectionFixture::RefreshFixture(CFixtureSub* fixture)
{
    // Reports a label change for the fixture's entries, as a rename does.
    OnFixtureRenamed(fixture);
}

void CSelectionFixture::OnFixtureRenamed(const CFixtureSub* fixture)
{
    const int main = fixture ? FindMain(fixture) : -1;
    if (main >= 0)
    {
        m_main[static_cast<size_t>(main)]->Notify(NOTIFY_LABEL);
    }
    // An entry a group brought in names the fixture as well.
    const int entry = fixture ? FindGroupEntry(fixture) : -1;
    if (entry >= 0)
    {
        m_groupEntries[static_cast<size_t>(entry)]->Notify(NOTIFY_LABEL);
    }
}

// Highlight and wiggle ---------------------------------------------------------

void CSelectionFixture::SetHighlightButton(bool pressed)
{
    CTimeValue now;
    // known is false without a time source or when the clock is absent.
    const bool known = m_timeOfDay && m_timeOfDay(now);
    // While highlight is off, a press turns it on and notes the time; a release does nothing.
    if (!m_highlight)
    {
        if (pressed)
        {
            m_highlight = true;
            UpdateHighlight();
            m_highlightOn = now;
            m_highlightOnKnown = known;
        }
        return;
    }
    // While highlight is on, a second press turns it off.
    if (pressed)
    {
        m_highlight = false;
        UpdateHighlight();
        return;
    }
    // A tap latches highlight; a press held longer acts as a momentary
    // button. Without a clock every press is taken for a tap.
    if (!known || !m_highlightOnKnown)
    {
        return;
    }
    // Example: pressed at 86390 s and released at 5 s gives held = -86385 + 86400 = 15 s.
    double held = now.GetSeconds() - m_highlightOn.GetSeconds();
    if (held < 0.0)
    {
        // Held across midnight.
        held += kSecondsPerDay;
    }
    // Held longer than kHighlightHoldSeconds, the release turns highlight off again; a shorter tap
    // leaves it latched.
    if (held > kHighlightHoldSeconds)
    {
        m_highlight = false;
        UpdateHighlight();
    }
}

void CSelectionFixture::UpdateHighlight()
{
    // Does nothing before Bind, even for subs already in the lit list.
    if (!m_fixtures)
    {
        return;
    }
    // Walks backward because entries are erased. A lit sub that left the selection, or every lit
    // sub when highlight is off, loses its flag.
    for (size_t i = m_lit.size(); i-- > 0;)
    {
        CFixtureSub* sub = m_lit[i];
        if (!m_highlight || !IsSelected(sub))
        {
            m_lit.erase(m_lit.begin() + static_cast<std::ptrdiff_t>(i));
            sub->SetHighlight(false);
        }
    }
    if (!m_highlight)
    {
        return;
    }
    for (CFixtureSub* sub : GetFixtureSubs())
    {
        if (!sub)
        {
            continue;
        }
        // Again each time: units built anew since have lost the flag.
        sub->SetHighlight(true);
        if (!Contains(m_lit, sub))
        {
            m_lit.push_back(sub);
        }
    }
}

void CSelectionFixture::SetWiggle(bool wiggle)
{
    if (wiggle == m_wiggle)
    {
        return;
    }
    m_wiggle = wiggle;
    UpdateWiggle();
}

void CSelectionFixture::UpdateWiggle()
{
    if (!m_fixtures)
    {
        return;
    }
    // Every flat sub is written, so subs outside the selection have the flag cleared as well.
    for (uint32_t i = 0; i < m_fixtures->GetCountFlatSub(); ++i)
    {
        if (CFixtureSub* sub = m_fixtures->GetSubByFlatIndex(i))
        {
            sub->SetPositionFlag(m_wiggle && IsSelected(sub));
        }
    }
}

// Notifications and messages ---------------------------------------------------

void CSelectionFixture::Notify(const CMacro& macro)
{
    CEnginePart::Notify(macro);
    // Every notification re-applies the highlight, so changes to the selection light or unlight
    // subs at once.
    UpdateHighlight();
}

void CSelectionFixture::NotifyCommand(TCmdCommand command, const CValue& value)
{
    CMacro macro(TCmdClass::SelectionFixture, command);
    macro.SetValue(value);
    Notify(macro);
}

CFixtureSub* CSelectionFixture::FindByName(const CValue& value) const
{
    // An unknown name, or any name before Bind, gives null. Set then still clears the selection,
    // and Add and Toggle still deselect groups.
    return m_fixtures ? m_fixtures->FindSubByName(value.GetString()) : nullptr;
}

void CSelectionFixture::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::SelectionFixture)
    {
        HandleCommand(macro);
    }
    else if (macro.GetClassId() == TCmdClass::SelectionFixtureItem)
    {
        // Item macros carry at index 0 the combined index over main and group entries.
        const int32_t index = macro.GetIndex0();
        if (CSelectionFixtureItem* item = index >= 0 ? GetItem(static_cast<unsigned int>(index)) : nullptr)
        {
            item->HandleMacro(macro);
        }
    }
}

void CSelectionFixture::HandleCommand(const CMacro& macro)
{
    const CValue value = macro.GetValue();
    // Commands without a name in the vocabulary.
    if (macro.GetCommand() == kCommandPreviousFixture)
    {
        SelectPreviousFixture();
        return;
    }
    if (macro.GetCommand() == kCommandNextFixture)
    {
        SelectNextFixture();
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCount()));
        break;
    case TCmdCommand::Clear:
        Clear();
        break;
    case TCmdCommand::Add:
        Add(FindByName(value));
        break;
    case TCmdCommand::Remove:
        Remove(FindByName(value));
        break;
    case TCmdCommand::ccClearSubs:
        ClearSubs();
        break;
    case TCmdCommand::All:
        SelectAll();
        break;
    case TCmdCommand::AllFixtures:
        SelectAllFixtures();
        break;
    case TCmdCommand::AllSubs:
        SelectAllSubs();
        break;
    case TCmdCommand::Previous:
        SelectPrevious();
        break;
    case TCmdCommand::Next:
        SelectNext();
        break;
    case TCmdCommand::Set:
        Set(FindByName(value));
        break;
    case TCmdCommand::ccSetSubs:
        // The fixture whose cells are selected is given by index 0, not by name.
        SetSubs(m_fixtures ? m_fixtures->GetFixture(macro.GetIndex0()) : nullptr);
        break;
    case TCmdCommand::Toggle:
        Toggle(FindByName(value));
        break;
    default:
        break;
    }
}

CDigest CSelectionFixture::ComputeDigest()
{
    CDigestBuilder builder;
    // Only main entries go into the digest, not group entries.
    for (CSelectionFixtureItem* item : m_main)
    {
        builder.AddDigest(item->GetDigest());
    }
    return builder.GetDigest();
}
