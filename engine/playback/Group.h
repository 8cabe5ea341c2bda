#pragma once

#include "engine/core/EnginePart.h"

#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

class CEngineServices;
class CFixtureManager;
class CFixtureSub;
class CGroupManager;
class CGroupMember;

// A labelled, ordered set of fixtures and cells. It is a selection unit (its
// selection flag brings every member into the engine's fixture selection)
// and an intensity master: its level, or full while flash is held, is one
// source of the Dimmer merge of every bound member.
class CGroup : public CEnginePart
{
public:
    // Only the group manager creates groups.
    CGroup(CEngineServices* engine, CGroupManager* manager, CFixtureManager* fixtures,
           const std::string& label);
    // Releases the members' Dimmer source and tells the engine on the way
    // out, so no playback keeps the group.
    ~CGroup() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    std::string GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    int GetIndex() const;
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // Members.
    virtual unsigned int GetCountMember() const;
    // The member at the index, or none when out of range.
    virtual CGroupMember* GetMember(int index) const;
    int IndexOfMember(const CGroupMember* member) const;
    // The first member bound to the fixture or cell, -1 when none.
    int IndexOfFixtureSub(const CFixtureSub* sub) const;
    // The first member whose label equals the name without regard to case.
    CGroupMember* FindMember(const std::string& name) const;
    // Position 0 puts the member first; a negative position, or one at or
    // past the count, appends.
    void AddMember(const std::string& name, int position, bool silent);
    void RemoveMember(const std::string& name);
    void ClearMembers();
    void MoveMember(CGroupMember* member, int places);

    // Level and flash.
    float GetLevel() const { return m_level; }
    void SetLevel(float level);
    bool GetFlash() const { return m_flash; }
    void SetFlash(bool on);
    void ApplyLevel();
    void TouchMembers();

    // Selection flag.
    bool GetSelection() const { return m_selection; }
    void SetSelection(bool selection);
    void ToggleSelection();

    // Following the patch. Both compare pointers only: the fixture may be
    // half destroyed when it is reported, and a cell may be reported twice.
    void OnFixtureDeleted(const CFixtureSub* sub);
    // Members that are unbound or bound to the sub (all when none) resolve
    // again; duplicates that result are dropped.
    void OnFixtureRenamed(const CFixtureSub* sub);
    void Tick() {}

    // The group's element of the show file.
    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlNode* node);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    void HandleCommand(const CMacro& macro);
    void ReleaseMemberSource(CGroupMember* member);
    void DropDuplicates();

    CEngineServices* m_engine;
    std::string m_label;
    bool m_modified = true;
    CGroupManager* m_manager;
    CFixtureManager* m_fixtures;
    std::vector<CGroupMember*> m_members;
    float m_level = 0.0f;
    bool m_flash = false;
    bool m_selection = false;
};
