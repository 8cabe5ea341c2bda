#pragma once

#include "proxy/core/PrxNode.h"

#include <string>

class CPrxBootManager;

// The mirror of one boot step (class 35): its label.
class CPrxBootItem : public CPrxNode
{
public:
    explicit CPrxBootItem(CPrxBootManager* manager);

    std::string GetLabel() const { return m_label; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    std::string m_label;
};
