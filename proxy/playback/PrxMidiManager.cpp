/*
 * Mirrors the engine's MIDI manager as three child lists (inputs, outputs, maps), each sized by
 * its own count command, plus the three selected names and the receiving flag. The static table
 * turns notices into requests, and TakeAnswer stores the selection and receiving answers. The
 * setters and Refresh each send one macro with no undo entry and leave the mirror alone; the
 * selection fields change only when the engine's answers arrive. Stepping through maps goes from
 * the selected label to its index and back to a neighbour's label.
 */
#include "proxy/playback/PrxMidiManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/playback/PrxMidiInput.h"
#include "proxy/playback/PrxMidiMap.h"
#include "proxy/playback/PrxMidiOutput.h"

#include <vector>

namespace
{
// Scans in list order, skipping null slots; the first case-insensitive match wins, so with maps
// labelled "Live" and "LIVE" either text finds the earlier one.
template <typename T> T* FindByLabel(const CPrxChildList<T>& list, const std::string& label)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        T* entry = list.Get(i);
        if (entry && IsSameNameIgnoringCase(entry->GetLabel(), label))
        {
            return entry;
        }
    }
    return nullptr;
}

// A null set is a no-op; otherwise every slot is copied in index order, as Get returns it, and
// handed to Fill with the observer.
template <typename T> void Refill(const CPrxChildList<T>& list, CObserver* observer, CObservedSet<T>* set)
{
    if (!set)
    {
        return;
    }
    std::vector<T*> entries;
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        entries.push_back(list.Get(i));
    }
    set->Fill(entries, observer);
}
} // namespace

// Each list gets its class, a factory making children owned by this manager, and the count command
// that sizes it; only the map list also gets kCodeMaps as its list code.
CPrxMidiManager::CPrxMidiManager(CProxy* root)
    : CPrxNode(root, TCmdClass::MidiManager),
      m_inputs(
          AddChildList<CPrxMidiInput>(
              TCmdClass::MidiInput, [this]() { return new CPrxMidiInput(this); }, TCmdCommand::GetCountInput)
              .UseLocalRefresh()),
      m_outputs(AddChildList<CPrxMidiOutput>(
                    TCmdClass::MidiOutput, [this]() { return new CPrxMidiOutput(this); },
                    TCmdCommand::GetCountOutput)
                    .UseLocalRefresh()),
      m_maps(AddChildList<CPrxMidiMap>(
                 TCmdClass::MidiMap, [this]() { return new CPrxMidiMap(this); }, TCmdCommand::GetCountMap)
                 .UseLocalRefresh()
                 .SetListCode(kCodeMaps))
{
}

// A list notice re-asks only the input and output counts; the map count is asked on kCodeMaps
// alone, and a selection notice asks for all three selected names at once.
const CPrxNoticeTable& CPrxMidiManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table(
        {TCmdCommand::GetCountInput, TCmdCommand::GetCountOutput, TCmdCommand::GetCountMap,
         TCmdCommand::GetSelectedInput, TCmdCommand::GetSelectedOutput, TCmdCommand::GetSelectedMap,
         TCmdCommand::GetReceiving},
        {CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE),
         CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCountInput, TCmdCommand::GetCountOutput}),
         CPrxNoticeTable::Asks(kCodeMaps, {TCmdCommand::GetCountMap}),
         CPrxNoticeTable::Asks(kCodeReceiving, {TCmdCommand::GetReceiving}),
         CPrxNoticeTable::Asks(
             NOTIFY_SELECTION,
             {TCmdCommand::GetSelectedInput, TCmdCommand::GetSelectedOutput, TCmdCommand::GetSelectedMap})});
    return table;
}

void CPrxMidiManager::TakeAnswer(const CMacro& answer)
{
    // Count answers fall to the default case and are not stored here.
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetReceiving:
        Take(m_receiving, value.GetBool(), kCodeReceiving);
        break;
    // Case counts here: the engine's spelling of the name is what it shows.
    case TCmdCommand::GetSelectedInput:
        Take(m_selectedInput, value.GetText(), NOTIFY_SELECTION);
        break;
    case TCmdCommand::GetSelectedOutput:
        Take(m_selectedOutput, value.GetText(), NOTIFY_SELECTION);
        break;
    case TCmdCommand::GetSelectedMap:
        Take(m_selectedMap, value.GetText(), NOTIFY_SELECTION);
        break;
    default:
        break;
    }
}

uint32_t CPrxMidiManager::GetCountInput() const
{
    return static_cast<uint32_t>(m_inputs.GetCount());
}

CPrxMidiInput* CPrxMidiManager::GetInput(uint32_t index) const
{
    return m_inputs.Get(index);
}

CPrxMidiInput* CPrxMidiManager::FindInput(const std::string& name) const
{
    return FindByLabel(m_inputs, name);
}

int CPrxMidiManager::IndexOfInput(const CPrxMidiInput* input) const
{
    return m_inputs.IndexOf(input);
}

uint32_t CPrxMidiManager::GetCountOutput() const
{
    return static_cast<uint32_t>(m_outputs.GetCount());
}

CPrxMidiOutput* CPrxMidiManager::GetOutput(uint32_t index) const
{
    return m_outputs.Get(index);
}

CPrxMidiOutput* CPrxMidiManager::FindOutput(const std::string& name) const
{
    return FindByLabel(m_outputs, name);
}

int CPrxMidiManager::IndexOfOutput(const CPrxMidiOutput* output) const
{
    return m_outputs.IndexOf(output);
}

uint32_t CPrxMidiManager::GetCountMap() const
{
    return static_cast<uint32_t>(m_maps.GetCount());
}

CPrxMidiMap* CPrxMidiManager::GetMap(uint32_t index) const
{
    return m_maps.Get(index);
}

CPrxMidiMap* CPrxMidiManager::FindMap(const std::string& label) const
{
    return FindByLabel(m_maps, label);
}

int CPrxMidiManager::IndexOfMap(const CPrxMidiMap* map) const
{
    return m_maps.IndexOf(map);
}

// FindMap ignores case, so a selected "live" still finds the map "Live"; a label naming no map
// passes null to IndexOfMap.
int CPrxMidiManager::GetSelectedMapIndex() const
{
    return IndexOfMap(FindMap(m_selectedMap));
}

// ---------------------------------------------------------------------------
// Commands

void CPrxMidiManager::SendSelection(TCmdCommand command, const std::string& name, const std::string& current)
{
    // Exact comparison: choosing "midi" while "MIDI" is mirrored still sends. A single macro goes
    // with no undo entry, and the mirrored name stays as it is until the engine answers.
    if (name == current)
    {
        return;
    }
    CMacro macro = MakeMacro(command);
    macro.SetValue(CValue(name));
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxMidiManager::SetSelectedInput(const std::string& name)
{
    SendSelection(TCmdCommand::SetSelectedInput, name, m_selectedInput);
}

void CPrxMidiManager::SetSelectedOutput(const std::string& name)
{
    SendSelection(TCmdCommand::SetSelectedOutput, name, m_selectedOutput);
}

void CPrxMidiManager::SetSelectedMap(const std::string& label)
{
    SendSelection(TCmdCommand::SetSelectedMap, label, m_selectedMap);
}

// Sends a bare Refresh macro; nothing in the mirror changes here.
void CPrxMidiManager::Refresh()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Refresh));
    Send(list);
}

// Example: with selected index 2, the label of map 1 is sent.
void CPrxMidiManager::SelectPreviousMap()
{
    const int index = GetSelectedMapIndex();
    // Nothing before the first map, nor without a selected one.
    if (index <= 0)
    {
        return;
    }
    if (CPrxMidiMap* map = GetMap(static_cast<uint32_t>(index - 1)))
    {
        SetSelectedMap(map->GetLabel());
    }
}

// With no selected map the index is -1, so map 0 is asked for and the first map gets selected;
// with three maps and index 2 selected, index 3 is asked for.
void CPrxMidiManager::SelectNextMap()
{
    const int index = GetSelectedMapIndex();
    if (CPrxMidiMap* map = GetMap(static_cast<uint32_t>(index + 1)))
    {
        SetSelectedMap(map->GetLabel());
    }
}

void CPrxMidiManager::ObserveInputs(CObserver* observer, CObservedSet<CPrxMidiInput>* set) const
{
    Refill(m_inputs, observer, set);
}

void CPrxMidiManager::ObserveOutputs(CObserver* observer, CObservedSet<CPrxMidiOutput>* set) const
{
    Refill(m_outputs, observer, set);
}

void CPrxMidiManager::ObserveMaps(CObserver* observer, CObservedSet<CPrxMidiMap>* set) const
{
    Refill(m_maps, observer, set);
}
