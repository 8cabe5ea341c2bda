/*
 * Copies a proxy cue into a plain value object and turns it back into engine macros. Set takes a
 * snapshot of the cue's settings and builds one stream copy per stream. Apply writes the settings
 * for an existing cue, then lets each stream copy write its own macros at its index.
 */
#include "proxy/clipboard/ClipboardCue.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueStream.h"

void CClipboardCue::Set(const CPrxCue& cue)
{
    // Clearing first makes Set replace, not extend, an earlier copy.
    m_streams.clear();
    for (uint32_t i = 0; i < cue.GetCountStream(); ++i)
    {
        // A null stream is skipped, so the copy can hold fewer streams than the cue, and later
        // streams move down one index.
        if (const CPrxCueStream* stream = cue.GetStream(i))
        {
            CClipboardCueStream copy;
            copy.Set(*stream);
            m_streams.push_back(copy);
        }
    }
    m_condition = cue.GetCondition();
    m_wait = cue.GetWait();
    m_delay = cue.GetDelay();
    m_fadeIn = cue.GetFadeIn();
    m_fadeOut = cue.GetFadeOut();
    m_label = cue.GetLabel();
}

void CClipboardCue::Apply(CMacroList& batch, int list, int cue) const
{
    // One macro is reused: its indices are set once and only the command and value change, giving
    // six settings macros before any stream.
    CMacro macro(TCmdClass::Cue, TCmdCommand::SetCondition);
    macro.SetIndex0(list);
    macro.SetIndex1(cue);
    macro.SetValue(CValue(static_cast<CueCondition>(m_condition)));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetWait);
    macro.SetValue(CValue(m_wait));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetDelay);
    macro.SetValue(CValue(m_delay));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetFadeIn);
    macro.SetValue(CValue(m_fadeIn));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetFadeOut);
    macro.SetValue(CValue(m_fadeOut));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::SetLabel);
    macro.SetValue(CValue(m_label));
    batch.Add(macro);
    for (size_t s = 0; s < m_streams.size(); ++s)
    {
        // Stream s goes to stream index s, so with two streams the second one's macros address
        // [list, cue, 1].
        m_streams[s].Apply(batch, list, cue, static_cast<int>(s));
    }
}
