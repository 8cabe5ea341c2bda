#pragma once

#include "engine/core/Value.h"
#include "proxy/core/ObservedSet.h"
#include "proxy/core/PrxNode.h"
#include "util/BasePersonalityWheel.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CClipboardPersRange;
class CClipboardPersSlot;
class CObserver;
class CPrxGoboManager;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersSlotColour;
class CPrxPersSub;

// The mirror of one wheel of a personality: the part of a model, a mode or
// a cell that serves one unit class, with its slots and its own ranges.
// Its class id says its owner: 8 a model, 10 a mode, 13 a model's cell, 17
// a mode's cell; its index path is the owner's and its own index.
class CPrxPersWheel : public CPrxNode, public CBasePersonalityWheel
{
public:
    // The owner is the cell when there is one, else the mode, else the
    // model; the links name the model, the mode and the cell it belongs to.
    CPrxPersWheel(CPrxPersSub* owner, TCmdClass classId, CPrxPersModel* model, CPrxPersMode* mode,
                  CPrxPersSub* sub);

    CPrxPersModel* GetModel() const { return m_model; }
    CPrxPersMode* GetMode() const { return m_mode; }
    CPrxPersSub* GetSub() const { return m_sub; }
    CPrxGoboManager* GetGoboManager() const;
    TCmdClass GetSlotClassId() const;
    TCmdClass GetRangeClassId() const;

    uint32_t GetCountSlot() const;
    CPrxPersSlot* GetSlot(uint32_t index) const;
    int IndexOfSlot(const CPrxPersSlot* slot) const;
    uint32_t GetCountRange() const;
    CPrxPersRange* GetRange(uint32_t index) const;
    int IndexOfRange(const CPrxPersRange* range) const;

    // Own ranges of the function; slot ranges do not count.
    uint32_t CountRanges(int32_t function) const override;
    bool HasShake() const override;
    bool HasRotation() const override;
    // Highest used offset + 1.
    uint32_t GetChannelSpan();
    bool UsesOffset(uint32_t offset);
    std::set<uint32_t> GetUsedOffsets();
    uint32_t GetHighestOffset();
    // The name of one of the wheel's channels.
    std::string GetChannelLabel(uint32_t offset) const;
    void MarkChannelsStale();

    void ObserveSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set) const;
    // Every range of every slot, then the wheel's own.
    void ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const;
    static void RefillObservedSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set,
                                    const CPrxPersWheel* wheel);
    static void RefillObservedRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set,
                                     const CPrxPersWheel* wheel);

    // Edits: one batch each, the do part for the engine and the undo part
    // that takes it back (where the engine can).
    void SetLabel(const std::string& label);
    void SetTime(float seconds);
    void AddSlot(bool populate, int position);
    void AddSlot(uint32_t from, uint32_t to, int position);
    void RemoveSlots(const std::vector<CPrxPersSlot*>& slots);
    void ClearSlots();
    void MoveSlot(const CPrxPersSlot* slot, int distance);
    void PasteSlot(const CClipboardPersSlot& payload);
    void PasteSlots(const std::vector<CClipboardPersSlot>& payloads);
    void AddRange(const CValue& range);
    void AddRanges(const std::vector<uint32_t>& functions);
    void RemoveRanges(const std::vector<CPrxPersRange*>& ranges);
    void ClearRanges();
    void MoveRange(const CPrxPersRange* range, int distance);
    void PasteRange(const CClipboardPersRange& payload);
    void FlipRanges(const std::vector<CPrxPersRange*>& ranges);
    void SetRangeOffsets(uint32_t offset);
    void SetSlotRangeOffsets(uint32_t offset);
    void RemoveSlotColours(const std::vector<CPrxPersSlotColour*>& colours);
    void RemoveSlotRanges(const std::vector<CPrxPersRange*>& ranges);
    // The undo macros that give a just-added wheel this wheel's contents.
    void AppendRestore(CMacroList& list) const;

    CDigest ComputeDigest() override;

protected:
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void HandleMacro(const CMacro& macro) override;
    void TakeAnswer(const CMacro& answer) override;
    int32_t UnitClassOf(int32_t unitType) const override;

private:
    void RebuildChannelSet();
    CMacro MakeChildMacro(TCmdClass classId, TCmdCommand command, int childIndex) const;
    // The payload's macros for a new slot or range at that index, by the
    // kind of this wheel's owner.
    void ApplySlot(const CClipboardPersSlot& payload, CMacroList& list, int slot) const;
    void ApplyRange(const CClipboardPersRange& payload, CMacroList& list, int range) const;
    std::vector<int> PathLevels() const;

    CPrxPersModel* m_model;
    CPrxPersMode* m_mode;
    CPrxPersSub* m_sub;
    CPrxChildList<CPrxPersSlot>& m_slots;
    CPrxChildList<CPrxPersRange>& m_ranges;
    std::set<uint32_t> m_usedOffsets;
    uint32_t m_highestOffset = 0;
    bool m_offsetsStale = true;
};
