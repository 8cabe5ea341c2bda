/*
 * Copies one cue stream or programmer stream into a label and a list of change copies. Apply
 * writes them back as one cue-stream Add per change, each followed by that change's times. A
 * programmer stream takes its label from its fixture sub, and its change copies keep default
 * times.
 */
#include "proxy/clipboard/ClipboardCueStream.h"

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammerChange.h"
#include "proxy/patch/PrxProgrammerStream.h"

void CClipboardCueStream::Set(const CPrxCueStream& stream)
{
    m_targetLabel = stream.GetTargetLabel();
    // Clearing the changes makes Set replace an earlier copy, and null changes are skipped.
    m_changes.clear();
    for (uint32_t i = 0; i < stream.GetCountChange(); ++i)
    {
        if (const CPrxCueChange* change = stream.GetChange(i))
        {
            CClipboardCueChange copy;
            copy.Set(*change);
            m_changes.push_back(copy);
        }
    }
}

void CClipboardCueStream::Set(const CPrxProgrammerStream& stream)
{
    // Without a fixture sub the label keeps whatever value it had before this call.
    if (const CPrxFixtureSub* fixture = stream.GetFixtureSub())
    {
        m_targetLabel = fixture->GetLabel();
    }
    m_changes.clear();
    for (uint32_t i = 0; i < stream.GetCountChange(); ++i)
    {
        if (const CPrxProgrammerChange* change = stream.GetChange(i))
        {
            CClipboardCueChange copy;
            copy.Set(*change);
            m_changes.push_back(copy);
        }
    }
}

CClipboardCueChange CClipboardCueStream::GetChange(uint32_t index) const
{
    // An index out of range yields a default change, whose attribute is kUnknownAttribute, instead
    // of failing.
    return index < m_changes.size() ? m_changes[index] : CClipboardCueChange();
}

void CClipboardCueStream::Apply(CMacroList& batch, int list, int cue, int stream) const
{
    CMacro macro(TCmdClass::CueStream, TCmdCommand::Add);
    macro.SetIndex0(list);
    macro.SetIndex1(cue);
    macro.SetIndex2(stream);
    for (size_t k = 0; k < m_changes.size(); ++k)
    {
        // The attribute is the first value and the argument the second. The Add is batched before
        // the change's times, so change k exists when they arrive.
        macro.SetValue(CValue(m_changes[k].GetAttribute()));
        macro.SetSecondValue(m_changes[k].GetArgument());
        batch.Add(macro);
        m_changes[k].Apply(batch, list, cue, stream, static_cast<int>(k));
    }
}
