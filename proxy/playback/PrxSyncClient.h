#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxSyncChange;

// The mirror of the engine's data-file sync client (class 72): its status
// and the file changes it found (class 73). It sends nothing of its own and
// keeps no digest: after a count every change asks for all it mirrors, and
// a change of the list is announced with code 0.
class CPrxSyncClient : public CPrxNode
{
public:
    explicit CPrxSyncClient(CProxy* root);

    uint32_t GetCountChange() const;
    // Null when the index is not below the count.
    CPrxSyncChange* GetChange(uint32_t index) const;
    int IndexOfChange(const CPrxSyncChange* change) const;
    // The state of the engine's check and update; 0 until answered.
    uint32_t GetStatus() const { return m_status; }

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxChildList<CPrxSyncChange>& m_changes;
    uint32_t m_status = 0;
};
