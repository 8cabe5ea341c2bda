#include "proxy/cues/PrxStackItem.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/cues/PrxStack.h"

namespace
{
// Change codes of an item that have no name of their own.
const uint32_t kNotifyCue = 92;
const uint32_t kNotifyLevel = 300;
} // namespace

CPrxStackItem::CPrxStackItem(CPrxStack* stack) : CPrxNode(stack, TCmdClass::StackItem), m_stack(stack) {}

const CPrxNoticeTable& CPrxStackItem::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    static const T table({TCmdCommand::GetLabel, TCmdCommand::ccGetIndex, TCmdCommand::GetLevel},
                         {T::Ignores(NOTIFY_MODIFIED), T::Ignores(NOTIFY_RELEASE),
                          T::Asks(kNotifyCue, {TCmdCommand::ccGetIndex}),
                          T::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel}),
                          T::Asks(kNotifyLevel, {TCmdCommand::GetLevel})});
    return table;
}

void CPrxStackItem::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::ccGetIndex:
        // A Float; not a number, or one outside the int range, reads as none.
        Take(m_cueIndex, static_cast<int>(ReadIndex(value)), static_cast<int>(kNotifyCue));
        break;
    case TCmdCommand::GetLevel:
        Take(m_level, value.GetFloat(), static_cast<int>(kNotifyLevel));
        break;
    default:
        break;
    }
}

void CPrxStackItem::AppendRestore(CMacroList& list) const
{
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro level = MakeMacro(TCmdCommand::SetLevel);
    level.SetValue(CValue(m_level));
    list.AddUndo(level);
    // -1, the list's next cue, travels as 4294967295.
    CMacro cue = MakeMacro(kCommandSetCue);
    cue.SetValue(CValue(static_cast<uint32_t>(m_cueIndex)));
    list.AddUndo(cue);
}

CDigest CPrxStackItem::ComputeDigest()
{
    // In the engine's order: label, cue, level.
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddInt(m_cueIndex);
    builder.AddFloat(m_level);
    return builder.GetDigest();
}
