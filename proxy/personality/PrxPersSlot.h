#pragma once

#include "engine/core/Value.h"
#include "engine/personality/ChannelFunction.h"
#include "proxy/core/ObservedSet.h"
#include "proxy/core/PrxNode.h"
#include "util/Rgba.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CClipboardPersRange;
class CObserver;
class CPrxGobo;
class CPrxGoboManager;
class CPrxPersRange;
class CPrxPersSlotColour;
class CPrxPersWheel;

// The mirror of one slot of a wheel (classes 9, 11, 14, 18): a colour
// filter, a gobo or a prism, with its ranges and colours.
//
// The slot keeps the gobo identifier the engine sends, not only the gobo it
// names: its digest feeds that text as the engine's does, so a gobo that
// the interface's own folders lack does not keep the model unconfirmed.
class CPrxPersSlot : public CPrxNode
{
public:
    CPrxPersSlot(CPrxPersWheel* wheel, uint32_t unitClass, TCmdClass classId);

    CPrxPersWheel* GetWheel() const { return m_wheel; }
    uint32_t GetUnitClass() const { return m_unitClass; }
    uint32_t GetFacet() const { return m_facets; }
    // The gobo of the interface's libraries that the identifier names; none
    // when the slot has none or the libraries lack it.
    CPrxGobo* GetGobo() const;
    // The identifier as the engine sent it; empty without a gobo.
    std::string GetGoboId() const { return m_gobo; }
    uint32_t GetCountRange() const;
    CPrxPersRange* GetRange(uint32_t index) const;
    int IndexOfRange(const CPrxPersRange* range) const;
    uint32_t GetCountColour() const;
    CPrxPersSlotColour* GetColourItem(uint32_t index) const;
    int IndexOfColour(const CPrxPersSlotColour* colour) const;
    // Opaque black past the end.
    CRgba GetColour(uint32_t index) const;
    uint32_t CountRanges(ChannelFunction function) const;
    CPrxPersRange* FindRange(ChannelFunction function, uint32_t n) const;
    // What the slot stands for: a gobo slot its identifier, a prism its
    // facets, a colour slot up to four of its colours, else an empty colour.
    CValue GetValue() const;
    std::set<uint32_t> GetUsedOffsets();
    void MarkChannelsStale();
    void ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const;

    // Edits, each one batch through the wheel.
    void SetGobo(const CPrxGobo* gobo);
    void SetFacet(uint32_t facets);
    void AddColour(const CRgba& colour, const std::string& label);
    void RemoveColour(uint32_t index);
    // The engine's command 85: the colours go, and the slot takes the first
    // colours of its neighbours. Not undoable.
    void ClearColours();
    void AddRange(const CValue& range);
    void RemoveRange(uint32_t index);
    void PasteRanges(const std::vector<CClipboardPersRange>& ranges);
    void AppendRestore(CMacroList& list) const;
    // What a structural batch expects of the slot's ranges and colours.
    SPrxCountExpectation ExpectRanges(int64_t delta) const { return ExpectCount(m_ranges, delta); }
    SPrxCountExpectation ExpectColours(int64_t delta) const { return ExpectCount(m_colours, delta); }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void HandleMacro(const CMacro& macro) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void RequestByClass();
    CMacro MakeChildMacro(TCmdCommand command, int childIndex) const;

    CPrxPersWheel* m_wheel;
    CPrxChildList<CPrxPersRange>& m_ranges;
    CPrxChildList<CPrxPersSlotColour>& m_colours;
    uint32_t m_facets = 1;
    uint32_t m_unitClass;
    std::string m_gobo;
    std::set<uint32_t> m_usedOffsets;
    bool m_offsetsStale = true;
};
