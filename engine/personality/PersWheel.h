/*
 * A wheel owns its ranges and slots, answers engine macros for them and writes them to and reads
 * them from XML. Adding or removing ranges and slots marks the offset and segment caches stale and
 * tells the owner its channel count may have changed. The const queries rebuild those caches when
 * next read. Silent edits, used while reading XML or copying, only invalidate; other edits mark
 * the wheel modified and notify the new count.
 */
#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "engine/personality/DmxFunction.h"
#include "util/BasePersonalityWheel.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CColourManager;
class CGoboManager;
class CPersRange;
class CPersSlot;
class CPersSub;
class TiXmlElement;
class TiXmlNode;

// How many ranges of one function a wheel may hold.
uint32_t MaxRangesOfFunction(ChannelFunction function);

// One attribute family of a fixture type (a "part" in the files): its own
// channel-function ranges and, for wheel-like families, its slots. Units
// render through it: ranges by function, idle segments (DMX values that
// trigger nothing) and the channel offsets it uses.
class CPersWheel : public CEnginePart, public CBasePersonalityWheel
{
public:
    // The class id picks the classes given to child slots and ranges and the path level they are
    // indexed at.
    CPersWheel(CPersSub* owner, UnitClass unitClass, TCmdClass classId, CColourManager* colourManager,
               CGoboManager* goboManager);
    ~CPersWheel() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;
    uint32_t CountRanges(int32_t function) const override;
    virtual void NotifyChange(uint32_t code);
    virtual void NotifyProperty(TCmdCommand command, const CValue& value);
    virtual void HandleCommand(const CMacro& macro);
    bool HasShake() const override;
    bool HasRotation() const override;

    UnitClass GetWheelClass() const { return static_cast<UnitClass>(GetUnitClass()); }
    CPersSub* GetOwner() const { return m_owner; }
    CDmxFunction FindRange(ChannelFunction function, int index) const;
    CDmxFunction GetSegment(int index) const;
    uint32_t GetCountSegment() const;
    uint32_t GetCountRange() const { return static_cast<uint32_t>(m_ranges.size()); }
    CPersRange* GetRange(int index) const;
    CDmxFunction GetRangeValue(int index) const;
    uint32_t GetCountSlot() const { return static_cast<uint32_t>(m_slots.size()); }
    CPersSlot* GetSlot(int index) const;
    int IndexOfRange(const CPersRange* range) const;
    int IndexOfSlot(const CPersSlot* slot) const;
    CPersSlot* FindSlotByValue(const CValue& value) const;
    uint32_t GetItemCount() const;
    bool UsesOffset(int offset) const;
    void GetUsedOffsets(std::set<int>& offsets) const;
    bool SharesOffsets(const std::set<int>& offsets) const;
    int GetHighestOffset() const;
    // Not const: a change of the highest offset is passed to the owner.
    int GetFootprint();
    int GetIndex() const;
    bool IsModified() const;
    float GetExtent() const { return m_extent; }
    void SetExtent(float extent) { m_extent = extent < 0.0f ? 0.0f : extent; }
    const std::vector<CPersWheel*>& GetLinkedWheels() const { return m_linkedWheels; }

    void SetLabel(const std::string& label, bool silent);
    void SetTime(float time, bool silent);
    CPersRange* AddRange(const CDmxFunction& value, bool silent);
    void RemoveRange(CPersRange* range, bool silent);
    void ClearRanges(bool silent);
    void MoveRange(CPersRange* range, int places);
    CPersSlot* AddSlot(bool silent, int position, bool populate);
    void RemoveSlot(CPersSlot* slot, bool silent);
    void ClearSlots(bool silent);
    void MoveSlot(CPersSlot* slot, int places);
    void SetRangesOffset(uint32_t offset);
    void SetSlotRangesOffset(uint32_t offset);
    void LinkWheel(CPersWheel* wheel);
    void CarveLinkedWheels();
    void CarveSegment(const CDmxFunction& range);
    void Assign(const CPersWheel& other);

    int FillPath(CMacro& macro) const;
    void SetModified(bool modified);
    void MarkFootprintStale();

    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlElement* element);

protected:
    int32_t UnitClassOf(int32_t unitType) const override;

private:
    int GetChildLevel() const;
    TCmdClass GetSlotClassId() const;
    TCmdClass GetRangeClassId() const;
    void RebuildUsedOffsets() const;
    void RebuildSegments() const;
    void UpdateFootprint();
    void MarkCachesStale();
    // After the ranges or slots changed: a silent change only marks the
    // digest stale; any other marks the wheel modified and tells the new count.
    void ReportRangesChanged(bool silent);
    void ReportSlotsChanged(bool silent);
    void DeleteSlots();
    void DeleteRanges();

    // Wheels whose idle segments CarveLinkedWheels cuts; not deleted by this wheel.
    std::vector<CPersWheel*> m_linkedWheels;
    // Idle segments, one per free span of each used offset; valid only while m_segmentsStale is
    // false.
    mutable std::vector<CDmxFunction> m_segments;
    // Deleted in the destructor; the order here is the index used by macros and XML.
    std::vector<CPersRange*> m_ranges;
    std::vector<CPersSlot*> m_slots;
    CGoboManager* m_goboManager;
    // Highest offset last passed to the owner, compared on each footprint query.
    int m_cachedHighestOffset = 0;
    CPersSub* m_owner;
    bool m_modified = false;
    // False from a change of m_modified until SetModified has told the owner.
    bool m_modifiedReported = true;
    CColourManager* m_colourManager;
    float m_extent = 360.0f;
    // Every channel offset used by a wheel range or a slot range.
    mutable std::set<int> m_usedOffsets;
    // Set by adding or removing ranges and slots; the caches are rebuilt on the next read.
    mutable bool m_usedOffsetsStale = true;
    mutable bool m_segmentsStale = true;
};
