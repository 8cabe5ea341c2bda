#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/patch/IntensityMaster.h"

class TiXmlElement;

class CEngineServices;
class CFixtureSub;
class CGroup;

// Owner of the fixture groups, the grand master and blackout.
class CGroupManager : public CEnginePart, public CIntensityMaster
{
public:
    explicit CGroupManager(CEngineServices* engine);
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
    // The blackout button: each press toggles the blackout.
    void SetBlackoutButton(bool pressed);
    // Scales a level by the master; during blackout the level goes to 0
    // unless the fixture's shutter closes for the blackout instead.
    void ApplyMaster(CFixtureSub* sub, float& level, bool shutterHandlesBlackout) const override;
    void ApplyBlackout(CFixtureSub* sub, bool& closed) const override;

private:
    void RenderAllFixtures(UnitType type);

    float m_masterLevel = 1.0f;
    bool m_blackout = false;
    bool m_blackoutButton = false;
    bool m_modified = false;
    CEngineServices* m_engine = nullptr;
};
