/*
 * Takes a snapshot of a proxy cue list, meaning its settings, target labels and cues, and rebuilds
 * it in an empty engine list. Apply writes the list settings, adds the targets in order, then
 * appends each cue and hands it to its cue copy. That copy in turn has its streams and changes
 * write their own macros.
 */
#include "proxy/clipboard/ClipboardCueList.h"

#include "engine/core/CueVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueTarget.h"

void CClipboardCueList::Set(const CPrxCueList& list)
{
    m_cues.clear();
    // Null cues and null targets are skipped, so indices in the copy can differ from those of the
    // source.
    for (uint32_t i = 0; i < list.GetCountCue(); ++i)
    {
        if (const CPrxCue* cue = list.GetCue(i))
        {
            CClipboardCue copy;
            copy.Set(*cue);
            m_cues.push_back(copy);
        }
    }
    m_targetLabels.clear();
    for (uint32_t i = 0; i < list.GetCountTarget(); ++i)
    {
        if (const CPrxCueTarget* target = list.GetTarget(i))
        {
            m_targetLabels.push_back(target->GetLabel());
        }
    }
    m_label = list.GetLabel();
    m_loop = list.GetLoop();
    m_chase = list.GetChase();
    m_releaseTime = list.GetReleaseTime();
    m_tempoDivider = list.GetTempoDivider();
}

void CClipboardCueList::Apply(CMacroList& batch, int list) const
{
    CMacro macro(TCmdClass::CueList, TCmdCommand::ccSetReleaseTime);
    macro.SetIndex0(list);
    macro.SetValue(CValue(m_releaseTime));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::ccSetLoop);
    macro.SetValue(CValue(m_loop));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::ccSetChase);
    macro.SetValue(CValue(m_chase));
    batch.Add(macro);
    macro.SetCommand(TCmdCommand::ccSetTempoDivider);
    // The divider is stored as a plain number and cast to TempoDivision here so that the value
    // carries the engine's type.
    macro.SetValue(CValue(static_cast<TempoDivision>(m_tempoDivider)));
    batch.Add(macro);
    // Targets are added before any cue, in label order, so that stream n of each appended cue
    // lines up with target n.
    macro.SetCommand(TCmdCommand::AddTarget);
    for (const std::string& label : m_targetLabels)
    {
        macro.SetValue(CValue(label));
        batch.Add(macro);
    }
    for (size_t j = 0; j < m_cues.size(); ++j)
    {
        // Cue j is appended and then filled at index j, which holds only if the list started
        // empty. For example, three cues give Add, payload, Add, payload, Add, payload.
        macro.SetCommand(TCmdCommand::Add);
        macro.SetValue(CValue(false));
        batch.Add(macro);
        m_cues[j].Apply(batch, list, static_cast<int>(j));
    }
}
