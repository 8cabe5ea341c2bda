/*
 * Mirrors one target of a cue list, holding just its label. The label is asked for at start and on
 * each label notice, and its answer updates the mirror through Take. SetLabel sends the new label
 * with the last mirrored label as its undo, through the guarded send.
 */
#include "proxy/cues/HistoryGuard.h"
#include "proxy/cues/PrxCueTarget.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/PrxCueList.h"

CPrxCueTarget::CPrxCueTarget(CPrxCueList* list) : CPrxNode(list, TCmdClass::CueTarget), m_list(list) {}

const CPrxNoticeTable& CPrxCueTarget::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    static const T table({TCmdCommand::GetLabel}, {T::Ignores(NOTIFY_MODIFIED), T::Ignores(NOTIFY_RELEASE),
                                                   T::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxCueTarget::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetLabel)
    {
        Take(m_label, answer.GetValue().GetString(), NOTIFY_LABEL);
    }
}

void CPrxCueTarget::SetLabel(const std::string& label)
{
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    // The undo restores the label as last mirrored here when the call is made.
    back.SetValue(CValue(m_label));
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    SendGuarded(*this, batch);
}

CDigest CPrxCueTarget::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    return builder.GetDigest();
}
