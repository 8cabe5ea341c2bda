#pragma once

#include "proxy/personality/PrxPersSub.h"
#include "util/BasePersonalityMode.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CClipboardPersSub;

// The mirror of one DMX mode of a model (class 7): its label, its pixel
// matrix settings, its own wheels and its cells. The model mirror derives
// from it, being its own default mode.
class CPrxPersMode : public CPrxPersSub, public CBasePersonalityMode
{
public:
    explicit CPrxPersMode(CPrxPersModel* model);
    ~CPrxPersMode() override;

    uint32_t GetCountSub() const;
    CPrxPersSub* GetSub(uint32_t index) const;
    int IndexOfSub(const CPrxPersSub* sub) const;
    std::set<uint32_t> GetOwnWheelOffsets();
    uint32_t GetCountColourSlot() const;
    uint32_t GetWheelSpan() const;
    void MarkChannelsStale() override;

    // Edits, each one batch. Label and matrix settings are sent even when
    // they are the same.
    void SetLabel(const std::string& label);
    // The engine adds one cell for 0 and 1; the undo removes every one.
    void AddSub(uint32_t count);
    void RemoveSubs(const std::vector<CPrxPersSub*>& subs);
    void RemoveAllSubs();
    void PasteSub(const CClipboardPersSub& payload);
    void PasteSubs(const std::vector<CClipboardPersSub>& payloads);
    void AppendRestore(CMacroList& list) const override;

    void ObserveSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set) const;

    CDigest ComputeDigest() override;

protected:
    // The model: class 6 under its manufacturer.
    CPrxPersMode(CPrxNode* owner, TCmdClass classId);

    const CPrxNoticeTable& GetNoticeTable() const override;
    void HandleMacro(const CMacro& macro) override;
    void TakeAnswer(const CMacro& answer) override;
    void RebuildChannelSet() override;
    void ApplyWheel(const CClipboardPersWheel& payload, CMacroList& list, int wheel) const override;
    // The payload's macros for a pasted cell at that index.
    virtual void ApplySub(const CClipboardPersSub& payload, CMacroList& list, int cell) const;
    // A label that changed: the late binding of personality references.
    virtual void OnLabelChanged();

    CPrxChildList<CPrxPersSub>& m_cells;
    std::set<uint32_t> m_ownWheelOffsets;

private:
    CPrxPersSub* CreateSub();
};
