/*
 * Each entry ties one fixture or cell to the selection that holds it. It answers label queries
 * with that fixture's or cell's name, and it asks the selection for its index each time, so every
 * notification carries the entry's current position.
 */
#include "engine/playback/SelectionFixtureItem.h"

#include "engine/patch/FixtureSub.h"
#include "engine/playback/SelectionFixture.h"

CSelectionFixtureItem::CSelectionFixtureItem(CSelectionFixture* selection, CFixtureSub* sub)
    : CEnginePart(selection, TCmdClass::SelectionFixtureItem), m_selection(selection), m_sub(sub)
{
}

void CSelectionFixtureItem::SetFixtureSub(CFixtureSub* sub)
{
    // Rebinding to the same fixture or cell publishes nothing.
    if (sub == m_sub)
    {
        return;
    }
    m_sub = sub;
    CMacro macro(TCmdClass::SelectionFixtureItem, TCmdCommand::GetLabel);
    macro.SetIndex0(GetIndex());
    macro.SetValue(CValue(GetLabel()));
    CEnginePart::Notify(macro);
}

std::string CSelectionFixtureItem::GetLabel() const
{
    // Answers, notifications and the digest all use this empty label while the entry is unbound.
    return m_sub ? m_sub->GetName() : std::string();
}

int CSelectionFixtureItem::GetIndex() const
{
    // -1 when the entry has no selection.
    return m_selection ? m_selection->IndexOfItem(this) : -1;
}

void CSelectionFixtureItem::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

void CSelectionFixtureItem::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() == TCmdClass::SelectionFixtureItem && macro.GetCommand() == TCmdCommand::GetLabel)
    {
        PostAnswer(macro, CValue(GetLabel()));
    }
}

CDigest CSelectionFixtureItem::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(GetLabel());
    return builder.GetDigest();
}
