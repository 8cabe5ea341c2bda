/*
 * Copies a stack with its items from the mirror, and turns the copy into macros that rebuild that
 * stack at a given place.
 */
#include "proxy/clipboard/ClipboardStack.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"

void CClipboardStack::Set(const CPrxStack& stack)
{
    m_items.clear();
    // A null item is skipped, so copied items sit at consecutive positions.
    for (uint32_t i = 0; i < stack.GetCountItem(); ++i)
    {
        if (const CPrxStackItem* item = stack.GetItem(i))
        {
            CClipboardStackItem copy;
            copy.Set(*item);
            m_items.push_back(copy);
        }
    }
    m_condition = stack.GetCondition();
    m_delay = stack.GetDelay();
    m_label = stack.GetLabel();
}

void CClipboardStack::Apply(CMacroList& list, int stackList, int stack) const
{
    // One macro is reused: its indices stay on [stack list, stack] and only the command and value
    // change.
    CMacro macro(TCmdClass::Stack, TCmdCommand::SetLabel);
    macro.SetIndex0(stackList);
    macro.SetIndex1(stack);
    macro.SetValue(CValue(m_label));
    list.Add(macro);
    macro.SetCommand(TCmdCommand::SetDelay);
    macro.SetValue(CValue(m_delay));
    list.Add(macro);
    macro.SetCommand(TCmdCommand::SetCondition);
    // The condition is stored as uint32_t and cast back to CueCondition for the value.
    macro.SetValue(CValue(static_cast<CueCondition>(m_condition)));
    list.Add(macro);
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        // The i-th Add appends item i only while the stack held no items before: with two items,
        // Add then item 0's macros, then Add and item 1's.
        macro.SetCommand(TCmdCommand::Add);
        macro.SetValue(CValue(false));
        list.Add(macro);
        m_items[i].Apply(list, stackList, stack, static_cast<int>(i));
    }
}
