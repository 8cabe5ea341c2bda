/*
 * Mirrors the engine's sync client as a status number plus a child list of change proxies, which
 * the list creates with this client as parent. The list refreshes its children locally and reports
 * changes of its size with NOTIFY_UNKNOWN. A list notice asks for the count, a status notice asks
 * for the status, and modified or release notices ask for the whole request set. TakeAnswer reads
 * only the status answer.
 */
#include "proxy/playback/PrxSyncClient.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/playback/PrxSyncChange.h"

CPrxSyncClient::CPrxSyncClient(CProxy* root)
    : CPrxNode(root, TCmdClass::SyncClient),
      m_changes(
          AddChildList<CPrxSyncChange>(TCmdClass::SyncChange, [this]() { return new CPrxSyncChange(this); })
              .UseLocalRefresh()
              .SetListCode(NOTIFY_UNKNOWN))
{
}

const CPrxNoticeTable& CPrxSyncClient::GetNoticeTable() const
{
    // Modified and end notices ask for everything, like any other news.
    static const CPrxNoticeTable table({TCmdCommand::GetCount, TCmdCommand::ccGetStatus},
                                       {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
                                        CPrxNoticeTable::Asks(NOTIFY_STATUS, {TCmdCommand::ccGetStatus}),
                                        CPrxNoticeTable::AsksAll(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::AsksAll(NOTIFY_RELEASE)});
    return table;
}

void CPrxSyncClient::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::ccGetStatus)
    {
        // The status arrives as an unsigned value and is handed to Take with NOTIFY_STATUS, the
        // same code the table maps to a status request.
        Take(m_status, answer.GetValue().GetUnsigned(), NOTIFY_STATUS);
    }
}

uint32_t CPrxSyncClient::GetCountChange() const
{
    return static_cast<uint32_t>(m_changes.GetCount());
}

CPrxSyncChange* CPrxSyncClient::GetChange(uint32_t index) const
{
    return m_changes.Get(index);
}

int CPrxSyncClient::IndexOfChange(const CPrxSyncChange* change) const
{
    return m_changes.IndexOf(change);
}
