/*
 * Mirrors one named colour. Its notice table asks for the label or the colour when the matching
 * code arrives. TakeAnswer stores each answer through Take with the code to raise. SetLabel sends
 * an undoable rename built from the mirrored label.
 */
#include "proxy/library/PrxColourItem.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/library/PrxColourLibrary.h"
#include "util/Colour16.h"

CPrxColourItem::CPrxColourItem(CPrxColourLibrary* library) : CPrxNode(library, TCmdClass::Colour) {}

CPrxColourLibrary* CPrxColourItem::GetLibrary() const
{
    return static_cast<CPrxColourLibrary*>(GetOwner());
}

const CPrxNoticeTable& CPrxColourItem::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetColour, TCmdCommand::GetLabel},
                                       {CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                                        CPrxNoticeTable::Asks(kCodeColour, {TCmdCommand::GetColour}),
                                        CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                        CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

// Take gets the new value and the notice code to raise. A colour answer uses the value's first
// colour converted to RGBA, and any other answer is ignored.
void CPrxColourItem::TakeAnswer(const CMacro& answer)
{
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, answer.GetValue().GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::GetColour:
        Take(m_colour, answer.GetValue().GetColourAt(0).GetRgba(), kCodeColour);
        break;
    default:
        break;
    }
}

void CPrxColourItem::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    // The undo copy keeps the forward macro's path and command and only swaps in the old label.
    // Undo therefore restores the label the mirror held when the rename was sent, not any later
    // one.
    CMacro back(forward);
    back.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

CDigest CPrxColourItem::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddRgba(m_colour);
    return builder.GetDigest();
}
