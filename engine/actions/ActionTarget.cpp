/*
 * Works out which fixtures an action acts on. The scope picks the source: Specific resolves each
 * name link against the patch, Selection copies the current selection, Inverted Selection walks
 * the patch for unselected fixtures, and All adds every fixture followed by its cells. Links are
 * held by name, compared through ActionNamesEqual, and only mean something under Specific. Scope
 * changes and clearing links notify observers and set the modified flag, and SetModified notifies
 * only when the flag flips.
 */
#include "engine/actions/ActionTarget.h"

#include "engine/core/NotifyCode.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/playback/SelectionFixture.h"

#include <algorithm>

CActionTarget::CActionTarget(CFixtureManager* patch, CSelectionFixture* selection)
    : m_patch(patch), m_selection(selection)
{
}

// The copy points at the same patch and selection; the links are copied as values.
CActionTarget::CActionTarget(const CActionTarget& other)
    : CSubject(other), m_patch(other.m_patch), m_selection(other.m_selection), m_links(other.m_links),
      m_scope(other.m_scope), m_modified(other.m_modified)
{
}

CActionTarget& CActionTarget::operator=(const CActionTarget& other)
{
    if (this != &other)
    {
        m_patch = other.m_patch;
        m_selection = other.m_selection;
        m_links = other.m_links;
        m_scope = other.m_scope;
        m_modified = other.m_modified;
    }
    return *this;
}

bool CActionTarget::Equals(const CActionTarget& other) const
{
    // The patch and selection pointers are not compared. Two targets with the same scope and the
    // same names in the same order are equal, but the same names in a different order are not.
    if (m_scope != other.m_scope || m_links.size() != other.m_links.size())
    {
        return false;
    }
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        if (!m_links[i].Equals(other.m_links[i]))
        {
            return false;
        }
    }
    return true;
}

void CActionTarget::SetScope(uint32_t scope)
{
    if (scope == m_scope)
    {
        return;
    }
    m_scope = scope;
    // Leaving Specific discards the links, so going Specific, then Selection, then Specific again
    // starts with no links.
    if (scope != tgsSpecific)
    {
        m_links.clear();
    }
    // The change is notified first. SetModified then adds NOTIFY_MODIFIED only if the flag was
    // clear.
    Notify(NOTIFY_UNKNOWN);
    SetModified(true);
}

CActionTargetLink CActionTarget::GetLink(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_links.size()))
    {
        // A negative or past-the-end index gives a link with an empty name, which Resolve turns
        // into no fixture.
        return CActionTargetLink();
    }
    return m_links[static_cast<size_t>(index)];
}

CFixtureSub* CActionTarget::GetLinkFixture(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_links.size()))
    {
        return nullptr;
    }
    return m_links[static_cast<size_t>(index)].Resolve(m_patch);
}

int CActionTarget::IndexOfName(const std::string& name) const
{
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        if (ActionNamesEqual(m_links[i].GetName(), name))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CActionTarget::IndexOfLinkByName(const CFixtureSub* fixture) const
{
    return fixture ? IndexOfName(fixture->GetName()) : -1;
}

void CActionTarget::AddFixture(const CFixtureSub* fixture)
{
    if (fixture)
    {
        AddName(fixture->GetName());
    }
}

void CActionTarget::AddName(const std::string& name)
{
    // Empty names and names already linked are ignored, so adding the same fixture twice keeps one
    // link. No notification is sent here.
    if (name.empty() || IndexOfName(name) >= 0)
    {
        return;
    }
    m_links.emplace_back(name);
}

void CActionTarget::RemoveFixture(const CFixtureSub* fixture)
{
    if (fixture)
    {
        RemoveName(fixture->GetName());
    }
}

void CActionTarget::RemoveName(const std::string& name)
{
    // Every link whose name matches is removed, not only the first. It sends no notification and
    // leaves the modified flag as it is.
    m_links.erase(std::remove_if(m_links.begin(), m_links.end(),
                                 [&name](const CActionTargetLink& link)
                                 { return ActionNamesEqual(link.GetName(), name); }),
                  m_links.end());
}

void CActionTarget::ClearLinks()
{
    // An already empty target neither notifies nor becomes modified.
    if (m_links.empty())
    {
        return;
    }
    m_links.clear();
    Notify(NOTIFY_UNKNOWN);
    SetModified(true);
}

std::vector<CFixtureSub*> CActionTarget::ResolveFixtures() const
{
    std::vector<CFixtureSub*> fixtures;
    switch (m_scope)
    {
    case tgsSpecific:
        for (const CActionTargetLink& link : m_links)
        {
            // A link whose name no longer resolves is skipped, so the result can be shorter than
            // GetCountLink.
            if (CFixtureSub* fixture = link.Resolve(m_patch))
            {
                fixtures.push_back(fixture);
            }
        }
        break;
    case tgsSelection:
        if (m_selection)
        {
            fixtures = m_selection->GetItems();
        }
        break;
    case tgsInvertedSelection:
        if (m_patch && m_selection)
        {
            // Only the patch's fixtures are tested; unlike All, their cells are not added.
            for (uint32_t i = 0; i < m_patch->GetCountFixture(); ++i)
            {
                CFixture* fixture = m_patch->GetFixture(static_cast<int>(i));
                if (fixture && !m_selection->IsSelected(fixture))
                {
                    fixtures.push_back(fixture);
                }
            }
        }
        break;
    case tgsAll:
        if (m_patch)
        {
            for (uint32_t i = 0; i < m_patch->GetCountFixture(); ++i)
            {
                CFixture* fixture = m_patch->GetFixture(static_cast<int>(i));
                if (!fixture)
                {
                    continue;
                }
                // Each fixture comes just before its own cells: for two fixtures with two cells
                // each the order is F1, F1 cell 0, F1 cell 1, F2, F2 cell 0, F2 cell 1.
                fixtures.push_back(fixture);
                for (uint32_t cell = 0; cell < fixture->GetCountSub(); ++cell)
                {
                    if (CFixtureSub* sub = fixture->GetSub(static_cast<int>(cell)))
                    {
                        fixtures.push_back(sub);
                    }
                }
            }
        }
        break;
    default:
        break;
    }
    return fixtures;
}

void CActionTarget::SetModified(bool modified)
{
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}
