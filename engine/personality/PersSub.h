#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "engine/personality/ChannelFunction.h"

#include <cstdint>
#include <set>
#include <vector>

class CColourManager;
class CGoboManager;
class CPersMode;
class CPersWheel;
class TiXmlElement;
class TiXmlNode;

// A cell of a personality: the wheels that together describe one
// addressable part of a fixture type. Modes and models derive from it, so
// they hold their own wheels, channel set and modified state through it.
class CPersSub : public CEnginePart
{
public:
    CPersSub(CPersMode* owner, CColourManager* colourManager, CGoboManager* goboManager, TCmdClass classId);
    ~CPersSub() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    virtual void WriteXml(TiXmlElement* element);
    virtual bool IsModified() const;
    virtual void SetModified(bool modified);
    virtual void ReadXml(const TiXmlNode* node);
    virtual int FillPath(CMacro& macro) const;
    virtual void MarkChannelsStale();
    virtual void NotifyChange(uint32_t code);
    virtual void NotifyProperty(TCmdCommand command, const CValue& value);
    virtual const CPersSub* GetModel() const;
    virtual bool SupportsUnitType(UnitType type) const;
    virtual bool HasFunction(UnitType type, ChannelFunction function) const;
    virtual void MoveWheel(CPersWheel* wheel, int places);
    virtual void HandleCommand(const CMacro& macro);
    virtual void RebuildChannelSet();
    virtual int GetIndex() const;

    CPersMode* GetOwner() const { return m_owner; }
    CColourManager* GetColourManager() const { return m_colourManager; }
    CGoboManager* GetGoboManager() const { return m_goboManager; }
    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    CPersWheel* GetWheelByIndex(int index) const;
    int IndexOfWheel(const CPersWheel* wheel) const;
    uint32_t CountWheels(UnitClass unitClass) const;
    CPersWheel* GetWheel(UnitClass unitClass, uint32_t n) const;
    CPersWheel* FindWheel(UnitType type) const;
    bool HasColourMix() const;
    bool HasCmyMix() const;
    bool HasRgbMix() const;
    uint32_t CountColourSlots() const;
    uint32_t CountGoboSlots() const;
    uint32_t GetPositionResolution() const;
    uint32_t GetFootprint();
    TCmdClass GetWheelClassId() const;

    CPersWheel* AddWheel(UnitClass unitClass, int position, bool silent);
    CPersWheel* GetOrAddWheel(UnitClass unitClass);
    void RemoveWheel(CPersWheel* wheel, bool silent);
    void Assign(const CPersSub& other);
    void LinkWheels();
    void ReadPart(const TiXmlElement* part);
    void WriteParts(TiXmlElement* element);

protected:
    // Creates and places a wheel without any limit, mark or notification.
    CPersWheel* CreateWheel(UnitClass unitClass, int position);
    // Wheel index level of a cell's own wheel messages, by class id; -1 when
    // the class id has none.
    int GetWheelLevel() const;
    void HandleWheelCommand(const CMacro& macro, CMacroList& answers, int wheelLevel);

    bool m_modified = false;
    CColourManager* m_colourManager;
    CGoboManager* m_goboManager;
    std::vector<CPersWheel*> m_wheels;
    std::set<uint32_t> m_channelSet;
    bool m_channelSetStale = true;
    bool m_modifiedReported = true;
    uint32_t m_footprint = 0;
    CPersMode* m_owner;
};
