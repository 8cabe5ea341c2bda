/*
 * Keeps one colour's label and RGBA value and answers messages about them. Each read and write of
 * those two fields takes the owning manager's recursive list lock. A caller that already holds
 * that lock, such as the family's add and find, can therefore call in again. The change
 * notification and the modified mark come only after the lock scope has ended.
 */
#include "engine/library/ColourItem.h"

#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "util/Colour16.h"

CColourItem::CColourItem(CColourLibrary* family) : CEnginePart(family, TCmdClass::Colour), m_family(family) {}

CColourItem::~CColourItem() = default;

std::string CColourItem::GetLabel() const
{
    // With no family, or a family without a manager, LockLists returns an empty guard and the
    // field is read unlocked.
    auto lock = CColourManager::LockLists(m_family ? m_family->GetManager() : nullptr);
    return m_label;
}

CRgba CColourItem::GetColour() const
{
    auto lock = CColourManager::LockLists(m_family ? m_family->GetManager() : nullptr);
    return m_colour;
}

void CColourItem::SetLabel(const std::string& label, bool silent)
{
    {
        auto lock = CColourManager::LockLists(m_family ? m_family->GetManager() : nullptr);
        // An equal value returns before anything is published, so a repeated set neither notifies
        // nor marks the item modified.
        if (label == m_label)
        {
            return;
        }
        m_label = label;
    }
    // A silent change, as AddItem makes while building an item, only calls Invalidate and leaves
    // the modified flag alone.
    if (silent)
    {
        Invalidate();
        return;
    }
    Notify(NOTIFY_LABEL);
    SetModified(true);
}

void CColourItem::SetColour(const CRgba& colour, bool silent)
{
    {
        auto lock = CColourManager::LockLists(m_family ? m_family->GetManager() : nullptr);
        if (colour == m_colour)
        {
            return;
        }
        m_colour = colour;
    }
    if (silent)
    {
        Invalidate();
        return;
    }
    Notify(NOTIFY_COLOUR1);
    SetModified(true);
}

int CColourItem::GetIndex() const
{
    return m_family ? m_family->IndexOfItem(this) : -1;
}

void CColourItem::SetModified(bool modified)
{
    // Only a real change of the flag is published, so marking an already modified item again sends
    // nothing.
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

void CColourItem::Notify(TNotifyCode code)
{
    CMacro macro = MakeNotification(code);
    // Index 0 is the family's place in the manager and index 1 this item's place in the family. An
    // item without a family sends -1 for both.
    macro.SetIndex(0, m_family ? m_family->GetIndex() : -1);
    macro.SetIndex(1, GetIndex());
    CEnginePart::Notify(macro);
}

CDigest CColourItem::ComputeDigest()
{
    CDigestBuilder builder;
    auto lock = CColourManager::LockLists(m_family ? m_family->GetManager() : nullptr);
    builder.AddString(m_label);
    builder.AddRgba(m_colour);
    return builder.GetDigest();
}

void CColourItem::HandleMacro(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetLabel:
        PostAnswer(macro, CValue(GetLabel()));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(macro.GetValue().GetString(), false);
        break;
    case TCmdCommand::GetColour:
        PostAnswer(macro, CValue(CColour16(GetColour())));
        break;
    case TCmdCommand::SetColour:
        // Only a colour value says which colour is meant; any other kind
        // would read as black.
        if (macro.GetValue().GetType() == vtColour)
        {
            SetColour(macro.GetValue().GetColourAt(0).GetRgba(), false);
        }
        break;
    case TCmdCommand::ccDigest:
        AnswerDigest(macro);
        break;
    default:
        break;
    }
}
