/*
 * Mirrors one engine group member by its label alone: a label notice asks for GetLabel, the answer
 * is taken into m_label under the label code, and the member's end is relayed rather than ignored.
 */
#include "proxy/playback/PrxGroupMember.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/playback/PrxGroup.h"

CPrxGroupMember::CPrxGroupMember(CPrxGroup* group) : CPrxNode(group, TCmdClass::GroupMember) {}

const CPrxNoticeTable& CPrxGroupMember::GetNoticeTable() const
{
    // The engine member's end is passed on to whoever shows the member.
    static const CPrxNoticeTable table({TCmdCommand::GetLabel},
                                       {CPrxNoticeTable::Relays(NOTIFY_RELEASE),
                                        CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxGroupMember::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetLabel)
    {
        Take(m_label, answer.GetValue().GetText(), NOTIFY_LABEL);
    }
}

// Only the label goes in, so two members with equal labels give equal digests.
CDigest CPrxGroupMember::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    return builder.GetDigest();
}
