/*
 * A boot-list entry that holds its label, answers label and digest requests, and notifies its own
 * release. It asks its manager for its position each time, so the index in its notifications
 * follows the current list.
 */
#include "engine/core/BootItem.h"

#include "engine/core/BootManager.h"

namespace
{
const uint32_t kNotifyRelease = 6;
}

CBootItem::CBootItem(CBootManager* manager, const std::string& label)
    : CEnginePart(manager, TCmdClass::BootItem), m_label(label), m_manager(manager)
{
}

CBootItem::~CBootItem()
{
    // The manager has already taken the item out of its list, so the
    // interface learns of the release with index -1.
    NotifyItem(kNotifyRelease);
}

int CBootItem::GetIndex() const
{
    return m_manager ? m_manager->IndexOf(this) : -1;
}

void CBootItem::NotifyItem(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    Notify(macro);
}

void CBootItem::HandleMacro(const CMacro& macro)
{
    if (AnswerDigest(macro))
    {
        return;
    }
    // Only GetLabel is answered, and the reply is the request carrying the label as its value.
    if (macro.GetCommand() != TCmdCommand::GetLabel)
    {
        return;
    }
    CMacro answer(macro);
    answer.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(answer);
    Post(list);
}

CDigest CBootItem::ComputeDigest()
{
    CDigestBuilder builder;
    // The label is the item's only state, so it makes up the whole digest.
    builder.AddString(m_label);
    return builder.GetDigest();
}
