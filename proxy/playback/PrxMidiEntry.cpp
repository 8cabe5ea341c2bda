/*
 * Keeps the label for the MIDI input, output and map mirrors: GetLabel is the whole refresh
 * request, a label notice asks for it again, and modified and release notices are ignored.
 */
#include "proxy/playback/PrxMidiEntry.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/playback/PrxMidiManager.h"

CPrxMidiEntry::CPrxMidiEntry(CPrxMidiManager* manager, TCmdClass classId) : CPrxNode(manager, classId) {}

const CPrxNoticeTable& CPrxMidiEntry::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetLabel},
                                       {CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Ignores(NOTIFY_RELEASE),
                                        CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxMidiEntry::TakeAnswer(const CMacro& answer)
{
    // The engine answers a device's every request with its name.
    if (answer.GetCommand() == TCmdCommand::GetLabel)
    {
        // Assigned and announced on every answer, even when the text is unchanged.
        m_label = answer.GetValue().GetText();
        Notify(NOTIFY_UNKNOWN);
    }
}
