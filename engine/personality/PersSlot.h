/*
 * Declares the engine part for one slot of a wheel, holding its selecting ranges, its filter
 * colours, a gobo reference, a facet count and a rotation flag, with XML read and write. Child
 * colours call back into it: a colour's GetIndex uses IndexOfColour, its notifications start from
 * the path FillPath builds, and a colour that becomes modified calls SetModified(true). Ranges and
 * colours are kept as vectors of pointers and addressed by int index, while their counts come back
 * as uint32_t. Most setters take a silent flag alongside the change.
 */
#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "engine/personality/DmxFunction.h"
#include "util/Rgba.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CColourManager;
class CGobo;
class CGoboManager;
class CPersRange;
class CPersSlotColour;
class CPersWheel;
class TiXmlElement;
class TiXmlNode;

// One position of a wheel-like attribute: a colour filter, a gobo or a
// prism. It owns the ranges that select it and, on colour wheels, up to
// eight colours describing the filter.
class CPersSlot : public CEnginePart
{
public:
    static const uint32_t kMaxColours = 8;

    CPersSlot(CPersWheel* wheel, CGoboManager* goboManager, CColourManager* colourManager, TCmdClass classId,
              UnitClass unitClass);
    ~CPersSlot() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    const CGobo* GetGobo() const { return m_gobo; }
    uint32_t GetFacets() const { return m_facets; }
    bool GetRotating() const { return m_rotating; }
    UnitClass GetUnitClass() const { return m_unitClass; }
    CPersWheel* GetWheel() const { return m_wheel; }
    uint32_t GetCountColour() const { return static_cast<uint32_t>(m_colours.size()); }
    CPersSlotColour* GetColour(int index) const;
    uint32_t GetCountRange() const { return static_cast<uint32_t>(m_ranges.size()); }
    CPersRange* GetRangeObject(int index) const;
    CDmxFunction GetRange(int index) const;
    uint32_t CountRanges(ChannelFunction function) const;
    CDmxFunction FindRange(ChannelFunction function, int index) const;
    bool UsesOffset(int offset) const;
    CValue GetValue() const;
    int GetIndex() const;
    int IndexOfRange(const CPersRange* range) const;
    // CPersSlotColour::GetIndex returns this value directly, so it is also the colour's position
    // in every message the colour sends.
    int IndexOfColour(const CPersSlotColour* colour) const;
    bool IsModified() const;
    int GetChannelSpan();
    bool operator==(const CPersSlot& other) const;

    void SetFacets(uint32_t facets, bool silent);
    void SetGobo(const CGobo* gobo, bool silent);
    void SetRotating(bool rotating) { m_rotating = rotating; }
    void SetValue(const CValue& value, bool silent);
    CPersSlotColour* AddColour(const CRgba& colour, const std::string& label, int position, bool silent);
    void RemoveColour(CPersSlotColour* colour, bool silent);
    CPersRange* AddRange(const CDmxFunction& value, int position, bool silent);
    CPersRange* AddRangeOfFunction(ChannelFunction function, int position, bool silent);
    void AddRanges(const std::vector<CDmxFunction>& values, bool silent);
    void RemoveRange(CPersRange* range, bool silent);
    void ClearRanges();
    void SplitColour();
    void SetRangesOffset(uint32_t offset);
    void Assign(const CPersSlot& other);

    // Colours only ever call this with true, when their own flag turns on; clearing a colour's
    // flag leaves the slot flag as it is.
    void SetModified(bool modified);
    void MarkChannelsStale();
    // Returns the path level just past the slot's own entries; CPersSlotColour::NotifyProperty
    // writes the colour index at that level.
    int FillPath(CMacro& macro) const;
    void NotifyProperty(uint32_t code);

    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlNode* node);

private:
    void HandleCommand(const CMacro& macro);
    int GetChildLevel() const;
    TCmdClass GetRangeClassId() const;
    TCmdClass GetColourClassId() const;
    void DeleteColours();
    void DeleteRanges();

    bool m_channelsStale = true;
    int m_highestOffset = 0;
    std::vector<CPersRange*> m_ranges;
    std::vector<CPersSlotColour*> m_colours;
    std::set<int> m_usedOffsets;
    CColourManager* m_colourManager;
    const CGobo* m_gobo = nullptr;
    CGoboManager* m_goboManager;
    uint32_t m_facets = 1;
    bool m_rotating = true;
    bool m_modified = false;
    bool m_modifiedReported = true;
    UnitClass m_unitClass;
    CPersWheel* m_wheel;
};
