#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/personality/ChannelFunction.h"
#include "proxy/core/ObservedSet.h"
#include "proxy/core/PrxNode.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

class CClipboardPersWheel;
class CObserver;
class CPrxGoboManager;
class CPrxPersManager;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersWheel;

// The mirror of one cell of a fixture type: a set of wheels that together
// describe one addressable part (class 12 for a cell of a model, 16 for a
// cell of a mode). It is also the base of the mode and model mirrors, which
// hold their own wheels through it. It answers the attribute questions of
// fixtures and views (which wheel serves a unit type) and keeps the set of
// DMX channel offsets its wheels use, rebuilt only after a change.
class CPrxPersSub : public CPrxNode
{
public:
    // A cell of a model itself.
    explicit CPrxPersSub(CPrxPersModel* model);
    // A cell of a mode.
    explicit CPrxPersSub(CPrxPersMode* mode);
    ~CPrxPersSub() override;

    // The model the object belongs to (none for a model), and the mode of a
    // mode's cell (none otherwise).
    CPrxPersModel* GetModel() const { return m_model; }
    CPrxPersMode* GetMode() const { return m_mode; }
    CPrxGoboManager* GetGoboManager() const;
    CPrxPersManager* GetPersManager() const;

    uint32_t GetCountWheel() const;
    CPrxPersWheel* GetWheelByIndex(uint32_t index) const;
    int IndexOfWheel(const CPrxPersWheel* wheel) const;
    uint32_t CountWheels(uint32_t unitClass) const;
    // The n-th wheel of the unit class, in list order.
    CPrxPersWheel* GetWheel(uint32_t unitClass, uint32_t n) const;
    // The wheel that serves a unit type (Colour 2 is the second Colour Fix
    // wheel, and so on).
    CPrxPersWheel* FindWheel(UnitType type) const;
    bool SupportsUnitType(UnitType type) const;
    bool HasFunction(UnitType type, ChannelFunction function) const;
    bool HasColourMixWheel() const;
    bool HasRgbRanges() const;
    bool HasColourMixRgb() const;
    bool HasColourMixWhite() const;
    uint32_t GetHighestOffset();
    std::set<uint32_t> GetUsedOffsets();
    virtual void MarkChannelsStale();

    // Edits of the wheel list, each one batch.
    void AddWheel(uint32_t unitClass, bool flag);
    void PasteWheel(const CClipboardPersWheel& payload);
    void PasteWheels(const std::vector<CClipboardPersWheel>& payloads);
    void RemoveWheels(const std::vector<CPrxPersWheel*>& wheels);
    void RemoveAllWheels();
    void MoveWheel(const CPrxPersWheel* wheel, int distance);
    // The undo macros that give a just-added object of this kind this one's
    // contents.
    virtual void AppendRestore(CMacroList& list) const;

    void ObserveWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set) const;

    CDigest ComputeDigest() override;

    // The positions of the listed children, each once, ascending: removals
    // go from the highest down so the lower ones keep their places, and
    // restores come back from the lowest up.
    template <typename T>
    static std::vector<int> SortedIndexes(const CPrxChildList<T>& list, const std::vector<T*>& items)
    {
        std::vector<int> indexes;
        for (const T* item : items)
        {
            const int index = list.IndexOf(item);
            if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            {
                indexes.push_back(index);
            }
        }
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }

protected:
    // A mode or a model (class 7 or 6) under its owner.
    CPrxPersSub(CPrxNode* owner, TCmdClass classId);

    const CPrxNoticeTable& GetNoticeTable() const override;
    void HandleMacro(const CMacro& macro) override;
    virtual void RebuildChannelSet();
    // The payload's macros for a pasted wheel at that index, by this
    // object's kind.
    virtual void ApplyWheel(const CClipboardPersWheel& payload, CMacroList& list, int wheel) const;
    // Brings a list to the count and, when that changed it, marks the
    // channels stale; true when it changed.
    bool ReconcileList(CPrxChildListBase& list, uint32_t count);

    CPrxPersModel* m_model = nullptr;
    CPrxPersMode* m_mode = nullptr;
    CPrxChildList<CPrxPersWheel>& m_wheels;
    std::set<uint32_t> m_usedOffsets;
    uint32_t m_highestOffset = 0;
    bool m_channelsStale = true;

private:
    CPrxPersWheel* CreateWheel();
};
