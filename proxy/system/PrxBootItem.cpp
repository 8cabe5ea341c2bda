/*
 * Mirrors one boot step's label. A label notice asks for GetLabel, the answer is stored under
 * NOTIFY_LABEL, and the release notice is relayed instead of causing a request. The digest depends
 * on the label alone.
 */
#include "proxy/system/PrxBootItem.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/system/PrxBootManager.h"

CPrxBootItem::CPrxBootItem(CPrxBootManager* manager) : CPrxNode(manager, TCmdClass::BootItem) {}

const CPrxNoticeTable& CPrxBootItem::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetLabel},
                                       {CPrxNoticeTable::Relays(NOTIFY_RELEASE),
                                        CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxBootItem::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetLabel)
    {
        Take(m_label, answer.GetValue().GetText(), NOTIFY_LABEL);
    }
}

CDigest CPrxBootItem::ComputeDigest()
{
    CDigestBuilder builder;
    // The label is the only input, so the manager's combined digest moves only when some step's
    // label does.
    builder.AddString(m_label);
    return builder.GetDigest();
}
