/*
 * Mirrors the boot sequence as a list of step proxies plus a finished flag. A list notice asks for
 * the count, and a kCodeFinished notice asks for GetValue, whose answer sets the flag. The digest
 * is built only from the items' digests, so the flag never enters it.
 */
#include "proxy/system/PrxBootManager.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/system/PrxBootItem.h"

CPrxBootManager::CPrxBootManager(CProxy* root)
    : CPrxNode(root, TCmdClass::BootManager),
      m_items(AddChildList<CPrxBootItem>(TCmdClass::BootItem, [this]() { return new CPrxBootItem(this); }))
{
}

const CPrxNoticeTable& CPrxBootManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetCount, TCmdCommand::GetValue},
                                       {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}),
                                        CPrxNoticeTable::Asks(kCodeFinished, {TCmdCommand::GetValue})});
    return table;
}

void CPrxBootManager::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetValue)
    {
        // The boolean answer is taken under NOTIFY_UNKNOWN, not under kCodeFinished, the code that
        // triggered the request.
        Take(m_finished, answer.GetValue().GetBool(), NOTIFY_UNKNOWN);
    }
}

uint32_t CPrxBootManager::GetCountItem() const
{
    return static_cast<uint32_t>(m_items.GetCount());
}

CPrxBootItem* CPrxBootManager::GetItem(uint32_t index) const
{
    return m_items.Get(index);
}

int CPrxBootManager::IndexOfItem(const CPrxBootItem* item) const
{
    return m_items.IndexOf(item);
}

CDigest CPrxBootManager::ComputeDigest()
{
    CDigestBuilder builder;
    // Only the items contribute; m_finished stays out, so a flag change alone leaves the digest as
    // it was.
    m_items.AddDigests(builder);
    return builder.GetDigest();
}
