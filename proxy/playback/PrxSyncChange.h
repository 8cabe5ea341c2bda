#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>

class CPrxSyncClient;

// The mirror of one file change the sync client found (class 73): the
// file's label, its category, the action, the revision and the check flag;
// all 0 or false until answered.
class CPrxSyncChange : public CPrxNode
{
public:
    static constexpr int kCodeCategory = 141;
    static constexpr int kCodeRevision = 142;
    static constexpr int kCodeCheck = 143;

    explicit CPrxSyncChange(CPrxSyncClient* client);

    std::string GetLabel() const { return m_label; }
    bool GetCheck() const { return m_check; }
    uint32_t GetCategory() const { return m_category; }
    uint32_t GetAction() const { return m_action; }
    uint32_t GetRevision() const { return m_revision; }

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    std::string m_label;
    bool m_check = false;
    uint32_t m_category = 0;
    uint32_t m_action = 0;
    uint32_t m_revision = 0;
};
