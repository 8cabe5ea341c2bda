#pragma once

#include "engine/actions/ActionTargetLink.h"
#include "engine/actions/ActionVocabulary.h"
#include "engine/core/Subject.h"

#include <string>
#include <vector>

class CFixtureManager;
class CFixtureSub;
class CSelectionFixture;

// The fixtures an action stands for: fixtures named by links, the current
// selection, every fixture not selected, or the whole patch. Kept with the
// action, compared and copied with it, not stored in files.
class CActionTarget : public CSubject
{
public:
    CActionTarget() = default;
    CActionTarget(CFixtureManager* patch, CSelectionFixture* selection);
    CActionTarget(const CActionTarget& other);
    // Takes the other's patch links, links, scope and changed flag.
    CActionTarget& operator=(const CActionTarget& other);

    bool Equals(const CActionTarget& other) const;
    bool Differs(const CActionTarget& other) const { return !Equals(other); }

    uint32_t GetScope() const { return m_scope; }
    // Any scope but Specific drops the links.
    void SetScope(uint32_t scope);

    uint32_t GetCountLink() const { return static_cast<uint32_t>(m_links.size()); }
    // A copy; an empty link out of range.
    CActionTargetLink GetLink(int index) const;
    // The fixture the link names in the patch now, or none.
    CFixtureSub* GetLinkFixture(int index) const;
    // The first link naming the fixture, -1 when none.
    int IndexOfLinkByName(const CFixtureSub* fixture) const;
    void AddFixture(const CFixtureSub* fixture);
    void AddName(const std::string& name);
    void RemoveFixture(const CFixtureSub* fixture);
    void RemoveName(const std::string& name);
    void ClearLinks();

    // The fixtures and cells the target stands for now.
    std::vector<CFixtureSub*> ResolveFixtures() const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

private:
    int IndexOfName(const std::string& name) const;

    CFixtureManager* m_patch = nullptr;
    CSelectionFixture* m_selection = nullptr;
    std::vector<CActionTargetLink> m_links;
    uint32_t m_scope = tgsSpecific;
    bool m_modified = false;
};
