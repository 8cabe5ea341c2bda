#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxBootItem;

// The mirror of the engine's boot progress (class 34): one item per
// start-up step and the flag that the boot is finished. It fills from the
// engine's notices alone (code 3 per new step, 84 when finished). Its
// digest, like the engine's, is its items' digests, so a count answer asks
// only the items that changed for their labels.
class CPrxBootManager : public CPrxNode
{
public:
    static constexpr uint32_t kCodeFinished = 84;

    explicit CPrxBootManager(CProxy* root);

    uint32_t GetCountItem() const;
    CPrxBootItem* GetItem(uint32_t index) const;
    int IndexOfItem(const CPrxBootItem* item) const;
    // Whether the engine's boot sequence is complete.
    bool GetValue() const { return m_finished; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxChildList<CPrxBootItem>& m_items;
    bool m_finished = false;
};
