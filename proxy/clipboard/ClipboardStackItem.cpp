#include "proxy/clipboard/ClipboardStackItem.h"

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxStackItem.h"

#include <cstdint>

void CClipboardStackItem::Set(const CPrxStackItem& item)
{
    m_label = item.GetLabel();
    m_cueIndex = item.GetCueIndex();
}

void CClipboardStackItem::Apply(CMacroList& list, int stackList, int stack, int item) const
{
    CMacro macro(TCmdClass::StackItem, TCmdCommand::SetLabel);
    macro.SetIndex0(stackList);
    macro.SetIndex1(stack);
    macro.SetIndex2(item);
    macro.SetValue(CValue(m_label));
    list.Add(macro);
    // The engine's item takes the cue index as an Unsigned; none (-1)
    // travels as 4294967295, the next cue.
    macro.SetCommand(CPrxStackItem::kCommandSetCue);
    macro.SetValue(CValue(static_cast<uint32_t>(m_cueIndex)));
    list.Add(macro);
}
