#pragma once

#include "engine/core/Value.h"
#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacroList;
class CPrxCue;
class CPrxCueChange;

// The mirror of one stream of a cue (class 49; list, cue and stream at
// levels 0 to 2): the changes (50) the cue holds for the list's target of
// the same index, and the kinds they touch.
class CPrxCueStream : public CPrxNode
{
public:
    explicit CPrxCueStream(CPrxCue* cue);

    CPrxCue* GetCue() const { return m_cue; }
    uint32_t GetCountChange() const;
    CPrxCueChange* GetChange(uint32_t index) const;
    int IndexOfChange(const CPrxCueChange* change) const;
    // The first change of the kind; null when none.
    CPrxCueChange* FindChange(uint32_t kind) const;

    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    // 60 (Parked) past the end.
    uint32_t GetAttribute(uint32_t index) const;
    const std::vector<uint32_t>& GetAttributes() const { return m_attributes; }

    // The label of the list's target of this stream's index; "unknown"
    // without a cue, a list or such a target.
    std::string GetTargetLabel() const;
    // The value of one kind: its change takes it (nothing when equal), or
    // the engine adds a change. Neither is an undo step.
    void SetChange(uint32_t kind, const CValue& value);
    // What SetChange sends, added to a batch of the caller's, so that one
    // value set over several streams reaches the engine as one batch.
    void AddChangeTo(CMacroList& batch, uint32_t kind, const CValue& value) const;

    void MarkAttributesChanged();
    // Rebuilds the set; announces 500 when it differs.
    void FlushAttributes();

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;

private:
    CPrxCue* m_cue;
    CPrxChildList<CPrxCueChange>& m_changes;
    std::vector<uint32_t> m_attributes;
    bool m_refreshChanges = false;
    bool m_attributesChanged = false;
};
