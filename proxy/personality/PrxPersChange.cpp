/*
 * Mirrors one change-log entry of a model. The notice table decides which questions are sent to
 * the engine and which notices trigger them; TakeAnswer routes each answer by its command and
 * stores it through Take, together with the notice code that goes with it. ComputeDigest then
 * combines the four stored fields into a digest.
 */
#include "proxy/personality/PrxPersChange.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersVocabulary.h"

CPrxPersChange::CPrxPersChange(CPrxPersModel* model) : CPrxNode(model, TCmdClass::PersChange) {}

CPrxPersModel* CPrxPersChange::GetModel() const
{
    return static_cast<CPrxPersModel*>(GetOwner());
}

const CPrxNoticeTable& CPrxPersChange::GetNoticeTable() const
{
    // The first list holds user, notes and the combined date-and-time command; the later entries
    // tie each notice to one command, so a time or date notice asks only for that part.
    static const CPrxNoticeTable table({TCmdCommand::GetUser, PrxPers::kGetNotes, PrxPers::kGetDateAndTime},
                                       {CPrxNoticeTable::Asks(NOTIFY_NOTES, {PrxPers::kGetNotes}),
                                        CPrxNoticeTable::Asks(NOTIFY_TIME, {TCmdCommand::ccGetTime}),
                                        CPrxNoticeTable::Asks(NOTIFY_USER, {TCmdCommand::GetUser}),
                                        CPrxNoticeTable::Asks(PrxPers::kCodeDate, {TCmdCommand::ccGetDate}),
                                        CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

void CPrxPersChange::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetUser:
        Take(m_user, value.GetString(), NOTIFY_USER);
        break;
    case TCmdCommand::ccGetDate:
        // Dates are stored as day numbers; ComputeDigest converts them back with MakeDate.
        Take(m_date, value.GetDate().GetDayNumber(), PrxPers::kCodeDate);
        break;
    case TCmdCommand::ccGetTime:
        Take(m_time, value.GetTimeOrTimecode(), NOTIFY_TIME);
        break;
    default:
        // kGetNotes and kGetDateAndTime are not among the case labels, so they are compared here,
        // in the default branch.
        if (answer.GetCommand() == PrxPers::kGetNotes)
        {
            // New notes are announced as a new label.
            Take(m_notes, value.GetString(), NOTIFY_LABEL);
        }
        else if (answer.GetCommand() == PrxPers::kGetDateAndTime)
        {
            // One answer carries both parts: the date in the first value, the time in the second,
            // each stored with its own notice code.
            Take(m_date, value.GetDate().GetDayNumber(), PrxPers::kCodeDate);
            Take(m_time, answer.GetSecondValue().GetTimeOrTimecode(), NOTIFY_TIME);
        }
        break;
    }
}

CDigest CPrxPersChange::ComputeDigest()
{
    CDigestBuilder builder;
    // The order of the adds fixes the digest: user, notes, date, time.
    builder.AddString(m_user);
    builder.AddString(m_notes);
    builder.AddDate(MakeDate(m_date));
    builder.AddTime(m_time);
    return builder.GetDigest();
}
