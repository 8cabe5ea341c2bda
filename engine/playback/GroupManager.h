#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/cues/GroupDirectory.h"
#include "engine/patch/IntensityMaster.h"

#include <cstddef>
#include <string>
#include <vector>

class TiXmlElement;

class CEngineServices;
class CFixtureManager;
class CFixtureSub;
class CGroup;
class CValue;

// Owner of the fixture groups, in the order the operator gives them, and of
// the two show-wide intensity controls: the grand master and blackout. The
// intensity, colour and shutter units of every fixture consult those while
// they render.
class CGroupManager : public CEnginePart, public CIntensityMaster, public CGroupDirectory
{
public:
    explicit CGroupManager(CEngineServices* engine);
    ~CGroupManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // Engine set-up and teardown: the patch link comes and goes with them.
    void Bind();
    void Unbind();
    // The engine tick; groups do nothing per tick.
    void Advance();
    void Tick();

    // Following the patch. Every member referring to the object resolves
    // again; every member when none is given.
    virtual void RefreshFixture(CFixtureSub* fixture);
    void OnFixtureRenamed(const CFixtureSub* fixture);
    // Every member referring to the object forgets it. Compares pointers
    // only, so it is safe while the object is being destroyed.
    virtual void RemoveFixture(CFixtureSub* fixture);
    void OnFixtureDeleted(const CFixtureSub* fixture);

    // The groups.
    unsigned int GetCountGroup() const { return static_cast<unsigned int>(m_groups.size()); }
    // The group at the index, or none.
    virtual CGroup* GetGroup(int index) const;
    int IndexOfGroup(const CGroup* group) const;
    // The first group whose label equals the text without regard to case.
    CGroup* FindByLabel(const std::string& label) const;
    // The fixtures and cells of that group, for the global cue lists.
    bool FindGroupMembers(const std::string& label, std::vector<CFixtureSub*>& members) const override;
    // A label no group but the excepted one has, compared without regard to
    // case: the wanted one, else its copies; without one, the prefix and the
    // first free two-digit number.
    std::string MakeUniqueLabel(const std::string& wanted, const CGroup* except,
                                const std::string& prefix) const;
    // A negative position, or one at or past the count, appends.
    CGroup* AddGroup(const std::string& label, int position, bool silent);
    void RemoveGroup(CGroup* group);
    void RemoveGroupByLabel(const std::string& label);
    void MoveGroup(CGroup* group, int places);
    void Clear();
    // One group per personality model, or per fixture class, holding every
    // fixture and cell of it; running it again adds nothing.
    void AutoCreateModel();
    void AutoCreateClass();
    void DeselectAll();

    // The places of a move request: a finite Float truncated toward zero and
    // limited to the length of the list it moves in; false for anything else.
    static bool PlacesFromValue(const CValue& value, size_t count, int& places);

    // Grand master and blackout. A change re-renders Dimmer (master) or
    // Shutter (blackout) of every fixture and cell.
    virtual float GetMasterLevel() const;
    void SetMasterLevel(float level);
    virtual bool GetBlackout() const;
    void SetBlackout(bool blackout);
    void ToggleBlackout();
    // Every press toggles blackout; releases do nothing.
    void SetBlackoutButton(bool pressed);
    bool GetBlackoutButton() const { return m_blackoutButton; }
    // Scales a level by the master; during blackout the level goes to 0
    // unless the fixture's shutter closes for the blackout instead.
    void ApplyMaster(CFixtureSub* sub, float& level, bool shutterHandlesBlackout) const override;
    void ApplyBlackout(CFixtureSub* sub, bool& closed) const override;
    void RenderAllFixtures(UnitType type);

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const;
    void SetModified(bool modified);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    void HandleCommand(const CMacro& macro);
    void AutoCreate(bool byModel);
    void DeleteGroups();
    void AddFixtureToGroup(int32_t flatIndex, const std::string& label);

    std::vector<CGroup*> m_groups;
    CEngineServices* m_engine = nullptr;
    CFixtureManager* m_fixtures = nullptr;
    bool m_modified = false;
    bool m_blackout = false;
    bool m_blackoutButton = false;
    float m_masterLevel = 1.0f;
};
