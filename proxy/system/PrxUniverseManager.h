#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxUniverse;

// The mirror of the engine's universe manager (class 38): one universe
// proxy per DMX universe. Its digest is the universes' digests in order.
class CPrxUniverseManager : public CPrxNode
{
public:
    explicit CPrxUniverseManager(CProxy* root);

    uint32_t GetCountUniverse() const;
    // Null when the index is not below the count.
    CPrxUniverse* GetUniverse(uint32_t index) const;
    int IndexOfUniverse(const CPrxUniverse* universe) const;

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;

private:
    CPrxChildList<CPrxUniverse>& m_universes;
};
