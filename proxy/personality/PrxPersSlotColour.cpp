/*
 * Mirrors one colour of a wheel slot as a colour and a label, filled from the engine's answers and
 * changed through Set. The notice table asks for the label again after a label notice and for the
 * colour after a colour notice, and ignores modified and release notices. A GetValue answer
 * carries both fields at once. Set sends the edit as one batch with its undo, and the digest
 * covers exactly the two mirrored fields.
 */
#include "proxy/personality/PrxPersSlotColour.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "util/Colour16.h"

CPrxPersSlotColour::CPrxPersSlotColour(CPrxPersSlot* slot, TCmdClass classId)
    : CPrxNode(slot, classId), m_slot(slot)
{
}

const CPrxNoticeTable& CPrxPersSlotColour::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetValue},
                                       {CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                                        CPrxNoticeTable::Asks(PrxPers::kCodeColour, {TCmdCommand::GetColour}),
                                        CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

void CPrxPersSlotColour::TakeAnswer(const CMacro& answer)
{
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, answer.GetValue().GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::GetColour:
        // Only the first colour of the answer's value is kept; any further colours in it are
        // dropped.
        Take(m_colour, answer.GetValue().GetColourAt(0).GetRgba(), PrxPers::kCodeColour);
        break;
    case TCmdCommand::GetValue:
        Take(m_colour, answer.GetValue().GetColourAt(0).GetRgba(), PrxPers::kCodeColour);
        // In a full value answer the label comes in the second value, beside the colour in the
        // first.
        Take(m_label, answer.GetSecondValue().GetString(), NOTIFY_LABEL);
        break;
    default:
        break;
    }
}

void CPrxPersSlotColour::Set(const CRgba& colour, const std::string& label)
{
    // An unchanged pair sends nothing, so no empty step reaches the undo history.
    if (colour == m_colour && label == m_label)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::Set);
    forward.SetValue(CValue(colour));
    forward.SetSecondValue(CValue(label));
    // The undo is built from the mirrored values before anything is sent, so undoing restores what
    // the mirror showed when the edit was made.
    CMacro back = MakeMacro(TCmdCommand::Set);
    back.SetValue(CValue(m_colour));
    back.SetSecondValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

CDigest CPrxPersSlotColour::ComputeDigest()
{
    CDigestBuilder builder;
    // Colour first, then label; a change to either one changes the digest.
    builder.AddRgba(m_colour);
    builder.AddString(m_label);
    return builder.GetDigest();
}
