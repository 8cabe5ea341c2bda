#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "engine/personality/PersRef.h"
#include "util/Coordinate.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CAttributeMerge;
class CDmxFunction;
class CEngineServices;
class CFixture;
class CGoboManager;
class CIntensityMaster;
class COptions;
class CUnit;
class CUnitFactory;

// The attribute state of one addressable part of a patched fixture: the
// whole fixture (CFixture derives from this) or one of its cells. It holds
// one unit per attribute family its personality offers and one merge per
// attribute those units serve; sources hand values in here, the engine tick
// advances it, and its units write DMX through it at the fixture's address.
class CFixtureSub : public CEnginePart
{
public:
    // The unit slots, in declaration order.
    enum TUnitSlot
    {
        usPosition,
        usColour,
        usGobo,
        usShutter,
        usIntensity,
        usPrism,
        usFrost,
        usCtc,
        usIris,
        usFocus,
        usZoom,
        usFan,
        usFog,
        usLamp,
        usReset,
        usParked,
        usLad,
        usStandAlone,
        usDisplay,
        usBarrel,
        usMacro,
        usCustom,
        usFrame,
        usCount
    };

    CFixtureSub(CFixture* fixture, CEngineServices* engine, CGoboManager* goboManager,
                const CPersRef& reference, COptions* options, CIntensityMaster* master);
    // A cell without personality, units or merges.
    CFixtureSub(CFixture* fixture, CEngineServices* engine);
    ~CFixtureSub() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    virtual std::string GetName() const;
    virtual uint32_t GetCellCount() const;
    virtual int GetIndex() const;
    virtual bool IsModified() const;
    virtual void SetModified(bool modified);
    // The tick: applies the merges that hold a new value, then steps the
    // units that run in time. A sub with neither does nothing.
    virtual void Advance(float seconds);
    // A merge holds a new value: the next Advance applies it.
    void OnMergeDirty();
    // A unit started something that runs in time (an effect with a speed, a
    // timed command): the next Advance steps the units.
    void WakeUnits();
    // The next Advance does all its work, as though everything had changed:
    // it merges every attribute again, marked or not, and steps the units; a
    // fixture wakes its cells too.
    virtual void WakeAll();
    bool IsAwake() const { return m_mergesDirty || m_unitsAwake; }
    // Something of this sub woke: the fixture (and through it the patch)
    // has work on the next tick.
    virtual void OnAwake();
    virtual void RenderAttribute(uint32_t type);
    virtual void WriteChannel(uint32_t offset, uint8_t level);
    virtual void BuildUnits();
    virtual void DeleteUnits();
    using CEnginePart::Notify;
    virtual void Notify(uint32_t code);
    virtual void PostAttribute(UnitType type);
    virtual bool IsVirtualDimmer() const;
    virtual void PostAttributeValues(UnitType type, const CValue& value, const CValue& secondValue);
    virtual void BuildCustomUnits();

    CPersRef GetPersRef() const { return m_persRef; }
    const CPersRef& PeekPersRef() const { return m_persRef; }
    // The fixture this sub belongs to or is; none for a sub standing alone.
    CFixture* GetFixture();
    CFixture* GetParentFixture() const { return m_fixture; }
    CEngineServices* GetEngine() const { return m_engine; }
    CGoboManager* GetGoboManager() const { return m_goboManager; }
    CIntensityMaster* GetIntensityMaster() const { return m_master; }
    // What builds the units: the one that built them last, else the
    // engine's.
    const CUnitFactory* GetUnitFactory() const;
    void SetUnitFactory(const CUnitFactory* factory) { m_unitFactory = factory; }
    COptions* GetOptions() const { return m_options; }

    // Units. The building fills the slots; the sub owns what it is given.
    CUnit* GetUnit(TUnitSlot slot) const { return slot < usCount ? m_units[slot] : nullptr; }
    void SetUnit(TUnitSlot slot, CUnit* unit);
    CUnit* GetServingUnit(UnitType type) const;
    CPersWheel* FindWheel(UnitType type) const;
    void AddMerge(UnitType type);
    CAttributeMerge* FindMerge(UnitType type) const;
    uint32_t GetCountMerge() const { return static_cast<uint32_t>(m_merges.size()); }
    CAttributeMerge* GetMerge(uint32_t index) const;

    void WriteFunctionValue(const CDmxFunction& function, float value);
    void WriteFunctionValue16(const CDmxFunction& msb, const CDmxFunction& lsb, float value);
    void SetUnitValue(UnitType type, const CValue& value);
    std::set<UnitType> GetSupportedTypes() const;
    bool Supports(UnitType type) const;
    void SetHighlight(bool highlight);
    // The selection's second highlight: the beam swings to the far side.
    void SetPositionFlag(bool flag);
    // The coordinate that points the beam the same way from the other side.
    CCoordinate GetFlippedPosition(const CCoordinate& coordinate) const;
    void SetDimmerLevel(float level);
    void RenderIntensity();
    bool LacksDimmerChannel() const;

    bool GetInvertPan() const { return m_invertPan; }
    bool GetInvertTilt() const { return m_invertTilt; }
    bool GetSwapPanTilt() const { return m_swapPanTilt; }
    void SetInvertPan(bool invert, bool silent);
    void SetInvertTilt(bool invert, bool silent);
    void SetSwapPanTilt(bool swap, bool silent);

    // Attribute sources: the programmer pushes, cue lists and groups set.
    void PushSourceValue(const void* source, UnitType type, const CValue& value);
    void SetSourceValue(const void* source, UnitType type, const CValue& value);
    void BringSourceToFront(const void* source, UnitType type);
    void ReleaseSource(const void* source, UnitType type);
    void MarkPending(UnitType type);

    CValue GetAttributeValue(UnitType type) const;
    CValue GetIntensityValue(UnitType type) const;
    CValue GetAttributeOutput(UnitType type) const;

protected:
    // The answers every sub gives, shared with the fixture's own commands;
    // false when the command is not one of them.
    bool HandleAttributeCommand(const CMacro& macro, CMacroList& answers);
    void AdvanceUnits(float seconds);
    CValue GetDefaultUnitValueOf(UnitType type) const;
    // The merge that takes a cue's or a group's value for a type, moving
    // between the colour types when the sub has no merge of the type.
    CAttributeMerge* FindMergeWithFallback(UnitType type) const;

    CPersRef m_persRef;
    CGoboManager* m_goboManager;
    CUnit* m_units[usCount];
    bool m_modified = false;
    int32_t m_cellCountOverride = -1;
    CIntensityMaster* m_master;
    COptions* m_options;
    bool m_invertPan = false;
    bool m_invertTilt = false;
    bool m_swapPanTilt = false;
    CFixture* m_fixture;
    CEngineServices* m_engine;
    const CUnitFactory* m_unitFactory = nullptr;
    std::vector<CAttributeMerge*> m_merges;
    // For each kind of attribute below kUnitTypeCount, its merge's place in
    // m_merges counted from 1; 0 for none.
    std::array<uint8_t, kUnitTypeCount> m_mergeIndex{};
    // A merge is dirty; the units run in time. A new sub does everything on
    // its first tick.
    bool m_mergesDirty = true;
    bool m_unitsAwake = true;
    // Set by WakeAll: the whole-work run merges every attribute again, so a
    // change of sources that forgot to mark its merge gives other frames
    // there than in the quiet run.
    bool m_mergeEveryAttribute = false;
};
