#pragma once

#include "engine/AttributeVocabulary.h"
#include "engine/EnginePart.h"

class TiXmlElement;

class CEngine;
class CFixtureSub;
class CGroup;

// Owner of the fixture groups, the grand master and blackout.
class CGroupManager : public CEnginePart
{
public:
    explicit CGroupManager(CEngine* engine);
    ~CGroupManager() override;
    void HandleMacro(const CMacro& macro) override;
    void Bind();
    void Unbind();
    void Advance();
    // Every member referring to the object refreshes itself; every member
    // when none is given.
    virtual void RefreshFixture(CFixtureSub* fixture);
    // Every member referring to the object is cleared.
    virtual void RemoveFixture(CFixtureSub* fixture);
    // The group at the index, or none.
    virtual CGroup* GetGroup(int index) const;
    virtual float GetMasterLevel() const;
    virtual bool GetBlackout() const;

    // The manager's section of the show file.
    void WriteXml(TiXmlElement* section);
    void ReadXml(const TiXmlElement* section);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void Clear();

    // Grand master and blackout. A change re-renders Dimmer (master) or
    // Shutter (blackout) of every fixture and cell.
    void SetMasterLevel(float level);
    void SetBlackout(bool blackout);
    // Scales a level by the master; during blackout the level goes to 0
    // unless the fixture's shutter closes for the blackout instead.
    void ApplyMaster(CFixtureSub* sub, float& level, bool shutterHandlesBlackout) const;
    void ApplyBlackout(CFixtureSub* sub, bool& closed) const;

private:
    void RenderAllFixtures(UnitType type);

    float m_masterLevel = 1.0f;
    bool m_blackout = false;
    bool m_modified = false;
    CEngine* m_engine = nullptr;
};
