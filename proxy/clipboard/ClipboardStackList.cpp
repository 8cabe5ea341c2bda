/*
 * Copies a stack list with its stacks from the mirror, takes an optional speed, and replays the
 * whole list as macros onto a stack list index.
 */
#include "proxy/clipboard/ClipboardStackList.h"

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"

void CClipboardStackList::Set(const CPrxStackList& list)
{
    m_stacks.clear();
    // A null stack is skipped, so copied stacks sit at consecutive positions.
    for (uint32_t i = 0; i < list.GetCountStack(); ++i)
    {
        if (const CPrxStack* stack = list.GetStack(i))
        {
            CClipboardStack copy;
            copy.Set(*stack);
            m_stacks.push_back(copy);
        }
    }
    m_label = list.GetLabel();
    m_loop = list.GetLoop();
}

void CClipboardStackList::SetSpeed(float speed)
{
    // Only this call sets m_hasSpeed; Set leaves both the speed and the flag untouched.
    m_speed = speed;
    m_hasSpeed = true;
}

void CClipboardStackList::Apply(CMacroList& list, int stackList) const
{
    CMacro macro(TCmdClass::StackList, TCmdCommand::ccSetLoop);
    macro.SetIndex0(stackList);
    macro.SetValue(CValue(m_loop));
    list.Add(macro);
    // Without SetSpeed no speed macro is sent at all, rather than the default 1.0.
    if (m_hasSpeed)
    {
        macro.SetCommand(TCmdCommand::SetSpeed);
        macro.SetValue(CValue(m_speed));
        list.Add(macro);
    }
    for (size_t i = 0; i < m_stacks.size(); ++i)
    {
        // The i-th Add creates stack i only if the list held no stacks before, and that stack's
        // Apply then fills it at that index.
        macro.SetCommand(TCmdCommand::Add);
        macro.SetValue(CValue(false));
        list.Add(macro);
        m_stacks[i].Apply(list, stackList, static_cast<int>(i));
    }
}
