/*
 * Holds one change of a cue stream, copied from either a cue change or a programmer change, and
 * writes its timing back. Apply addresses the change by four indices and sends delay, fade in and
 * fade out in that order.
 */
#include "proxy/clipboard/ClipboardCueChange.h"

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/patch/PrxProgrammerChange.h"

void CClipboardCueChange::Set(const CPrxCueChange& change)
{
    // A cue change brings all five fields, unlike the programmer overload, which brings only
    // attribute and argument.
    m_delay = change.GetDelay();
    m_fadeIn = change.GetFadeIn();
    m_fadeOut = change.GetFadeOut();
    m_attribute = change.GetAttribute();
    m_argument = change.GetArgument();
}

void CClipboardCueChange::Set(const CPrxProgrammerChange& change)
{
    m_attribute = change.GetAttribute();
    m_argument = change.GetValue();
}

void CClipboardCueChange::Apply(CMacroList& batch, int list, int cue, int stream, int change) const
{
    // The macro is reused for all three times, so each of them shares the same four indices.
    CMacro macro(TCmdClass::CueChange, TCmdCommand::SetDelay);
    macro.SetIndex0(list);
    macro.SetIndex1(cue);
    macro.SetIndex2(stream);
    macro.SetIndex3(change);
    macro.SetValue(CValue(m_delay));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetFadeIn);
    macro.SetValue(CValue(m_fadeIn));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetFadeOut);
    macro.SetValue(CValue(m_fadeOut));
    batch.Add(macro);
}
