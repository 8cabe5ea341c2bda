/*
 * Mirrors one sync change node under a sync client: its label, category, action, revision and
 * check. Each listed notice asks only for its own property, a release notice is relayed, and a
 * modify notice asks for all five. TakeAnswer stores each answer under the code of its notice.
 */
#include "proxy/playback/PrxSyncChange.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/playback/PrxSyncClient.h"

namespace
{
// Commands without a named member, cast from their engine numbers.
const TCmdCommand kGetCategory = static_cast<TCmdCommand>(301);
const TCmdCommand kGetCheck = static_cast<TCmdCommand>(303);
const TCmdCommand kGetRevision = static_cast<TCmdCommand>(305);
} // namespace

CPrxSyncChange::CPrxSyncChange(CPrxSyncClient* client) : CPrxNode(client, TCmdClass::SyncChange) {}

const CPrxNoticeTable& CPrxSyncChange::GetNoticeTable() const
{
    // The first list holds what a full refresh asks for.
    static const CPrxNoticeTable table(
        {TCmdCommand::GetLabel, kGetCategory, TCmdCommand::ccGetAction, kGetRevision, kGetCheck},
        {CPrxNoticeTable::Asks(kCodeCategory, {kGetCategory}),
         CPrxNoticeTable::Asks(kCodeRevision, {kGetRevision}), CPrxNoticeTable::Asks(kCodeCheck, {kGetCheck}),
         CPrxNoticeTable::Asks(NOTIFY_ACTION, {TCmdCommand::ccGetAction}),
         CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
         CPrxNoticeTable::Relays(NOTIFY_RELEASE), CPrxNoticeTable::AsksAll(NOTIFY_MODIFIED)});
    return table;
}

void CPrxSyncChange::TakeAnswer(const CMacro& answer)
{
    // The value is read as text, unsigned or bool according to the command. Answers to any other
    // command are dropped.
    const CValue value = answer.GetValue();
    const TCmdCommand command = answer.GetCommand();
    if (command == TCmdCommand::GetLabel)
    {
        Take(m_label, value.GetText(), NOTIFY_LABEL);
    }
    else if (command == kGetCategory)
    {
        Take(m_category, value.GetUnsigned(), kCodeCategory);
    }
    else if (command == TCmdCommand::ccGetAction)
    {
        Take(m_action, value.GetUnsigned(), NOTIFY_ACTION);
    }
    else if (command == kGetRevision)
    {
        Take(m_revision, value.GetUnsigned(), kCodeRevision);
    }
    else if (command == kGetCheck)
    {
        Take(m_check, value.GetBool(), kCodeCheck);
    }
}
