/*
 * Implements one colour entry of a slot: an RGBA value and a label that can be changed directly or
 * by a Set macro, queried by macro, and hashed into a digest. Each real change marks the entry
 * modified, which rises to the slot, and sends a Notify macro whose path the slot fills before the
 * entry appends its own index.
 */
#include "engine/personality/PersSlotColour.h"

#include "engine/core/NotifyCode.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersValues.h"

CPersSlotColour::CPersSlotColour(CPersSlot* slot, TCmdClass classId, const CRgba& colour,
                                 const std::string& label)
    : CEnginePart(slot, classId), m_colour(colour), m_label(label), m_slot(slot)
{
}

CPersSlotColour::CPersSlotColour(CPersSlot* slot, TCmdClass classId)
    : CEnginePart(slot, classId), m_slot(slot)
{
}

CPersSlotColour::~CPersSlotColour() = default;

int CPersSlotColour::GetIndex() const
{
    return m_slot ? m_slot->IndexOfColour(this) : -1;
}

void CPersSlotColour::SetColour(const CRgba& colour)
{
    // Setting the same colour returns here, so it neither marks the entry nor notifies.
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    SetModified(true);
    NotifyProperty(NOTIFY_COLOUR1);
}

void CPersSlotColour::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    SetModified(true);
    NotifyProperty(NOTIFY_LABEL);
}

void CPersSlotColour::SetModified(bool modified)
{
    // Only a change of the flag acts, and only a change to true reaches the slot, so the slot
    // hears once per clean-to-modified turn.
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    if (modified && m_slot)
    {
        m_slot->SetModified(true);
    }
}

void CPersSlotColour::NotifyProperty(uint32_t code)
{
    CMacro macro(GetClassId(), TCmdCommand::Notify);
    // With no slot the colour index goes at level 1.
    const int level = m_slot ? m_slot->FillPath(macro) : 1;
    macro.SetIndex(level, GetIndex());
    macro.SetValue(CValue(code));
    Notify(macro);
}

void CPersSlotColour::HandleMacro(const CMacro& macro)
{
    CMacroList answers;
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetLabel:
        AddAnswer(answers, macro, CValue(m_label));
        break;
    case TCmdCommand::GetColour:
        AddAnswer(answers, macro, MakeColourValue(m_colour));
        break;
    case TCmdCommand::GetValue:
        AddAnswer(answers, macro, MakeColourValue(m_colour), CValue(m_label));
        break;
    case TCmdCommand::Set:
        // Colour and label are set one after the other, so a Set that changes both sends two
        // notifications.
        SetColour(GetFirstRgbaOf(macro.GetValue()));
        SetLabel(macro.GetSecondValue().GetString());
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    default:
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersSlotColour::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddRgba(m_colour);
    builder.AddString(m_label);
    return builder.GetDigest();
}
