/*
 * Connects the engine to MIDI hardware through a backend and to the MIDI map files. Bind links the
 * options, action lists and beat synthesiser, then Refresh restarts the backend, reopens the input
 * and output stored in the options and reapplies the stored map; the options are where selections
 * live. Each Tick reads buffered input, passes clock messages to the beat synthesiser and fires
 * every other message at the action lists as a MIDI trigger, while Send writes events out.
 * LoadMaps builds CMidiMap objects from the Factory and User folders, and macros are answered and
 * notifications posted through the engine. The factory maps are written from code through a
 * private list manager.
 */
#include "engine/actions/MidiManager.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/ActionListManager.h"
#include "engine/actions/ActionTask.h"
#include "engine/actions/ActionTaskPlayback.h"
#include "engine/actions/ActionTaskSpecial.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/actions/MidiMap.h"
#include "engine/actions/MidiScale.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/library/FactoryFiles.h"
#include "platform/Folders.h"
#include "platform/MidiBackendPortMidi.h"
#include "util/ApplicationKind.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/XmlFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

namespace
{
const char* const kLogSource = "MidiManager";

// An empty base means the folder is unknown, and the empty result makes LoadMaps scan nothing.
boost::filesystem::path SubFolder(const boost::filesystem::path& base, const char* name)
{
    return base.empty() ? boost::filesystem::path() : base / name;
}

// Port names compare without regard to case, byte by byte.
bool NamesEqualNoCase(const std::string& a, const std::string& b)
{
    // Lengths are compared first, so CompareNoCase only decides between names of equal length.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// What the input port lets through of the system messages: clock, start,
// continue and stop, which drive the beat synthesiser. Active sensing,
// SysEx, system common, tick, reset and the undefined ones are dropped
// before they can fill the buffer.
uint32_t SystemMessagesDropped()
{
    uint32_t dropped = 0;
    // Every system status gets its bit first and the four kept ones lose theirs afterwards, so the
    // mask holds whatever bits the backend assigns to each status.
    for (uint32_t status = 0xF0; status <= 0xFF; ++status)
    {
        dropped |= CMidiBackend::SystemFilterBit(static_cast<uint8_t>(status));
    }
    for (uint8_t kept : {0xF8, 0xFA, 0xFB, 0xFC})
    {
        dropped &= ~CMidiBackend::SystemFilterBit(kept);
    }
    return dropped;
}

bool IsClockMessage(uint32_t status)
{
    // These are the four statuses the input filter keeps; HandleInput passes only these to the
    // beat synthesiser.
    return status == 0xF8 || status == 0xFA || status == 0xFB || status == 0xFC;
}

// The factory maps are built from these rows; a row is one action with one
// task. Playback and special tasks take a feature, MIDI tasks an address.
CActionList* NewList(CActionListManager& lists, ActionSource source, const char* label)
{
    CActionList* list = lists.CreateList(source, true);
    list->SetLabel(label);
    return list;
}

CActionTask* AddAction(CActionList* list, const CActionTrigger& trigger, uint32_t taskType, uint32_t function)
{
    CAction* action = list->AppendAction(true);
    action->SetTrigger(trigger, true);
    CActionTask* task = action->AddTask(taskType, true);
    task->SetFunction(function);
    return task;
}

CActionTrigger MidiChange(uint32_t kind, int32_t channel, uint32_t index)
{
    CActionTrigger trigger;
    // AssignMidiMessage makes a press trigger; the specifier is then turned to Change so the
    // action answers to every value of the control, not only to presses.
    trigger.AssignMidiMessage(CMidiMessage(kind, channel, index));
    trigger.SetSpecifier(tsChange);
    return trigger;
}

CActionTask* AddFeatureAction(CActionList* list, const CActionTrigger& trigger, uint32_t taskType,
                              uint32_t function, uint32_t feature)
{
    CActionTask* task = AddAction(list, trigger, taskType, function);
    // Only playback and special tasks take a feature; a task of any other kind comes back
    // unchanged from AddAction.
    if (CActionTaskPlayback* playback = dynamic_cast<CActionTaskPlayback*>(task))
    {
        playback->SetFeature(feature);
    }
    else if (CActionTaskSpecial* special = dynamic_cast<CActionTaskSpecial*>(task))
    {
        special->SetFeature(feature);
    }
    return task;
}

bool WriteMapFile(CActionListManager& lists, const std::string& label, const boost::filesystem::path& file)
{
    TiXmlDocument document;
    // LinkEndChild hands each new node to its parent, so the document frees them all when it goes
    // out of scope.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* show = new TiXmlElement("show");
    show->SetAttribute("application", GetProgramKindName());
    show->SetAttribute("version", GetProgramVersion().GetText());
    show->SetAttribute("revision", 1);
    document.LinkEndChild(show);
    TiXmlElement* maps = new TiXmlElement("midimaps");
    show->LinkEndChild(maps);
    TiXmlElement* map = new TiXmlElement("midimap");
    // The show / midimaps / midimap layout is what LoadFile reads back, one map per element under
    // midimaps.
    map->SetAttribute("label", label);
    maps->LinkEndChild(map);
    lists.WriteXml(map);
    const bool saved = document.SaveFile(file.string());
    if (!saved)
    {
        LogMessage(kLogSource, "Failed to write " + file.string());
    }
    return saved;
}

// A manager of its own: writing a map must not touch the running lists.
CActionListManager* NewListManager()
{
    return new CActionListManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
}
} // namespace

// Uses the PortMidi backend, the Midimaps folder under the data directory as the map folder, and
// the midimaps folder under the application directory as the shipped copies; either is empty when
// its base is unknown.
CMidiManager::CMidiManager(CEngineServices* engine)
    : CMidiManager(engine, std::unique_ptr<CMidiBackend>(new CMidiBackendPortMidi()),
                   SubFolder(DataDirectory(), "Midimaps"), SubFolder(ApplicationDirectory(), "midimaps"))
{
}

// m_versionFile is tied to the map folder and the running version, and RefreshFactoryMaps asks it
// whether the factory copies are outdated.
CMidiManager::CMidiManager(CEngineServices* engine, std::unique_ptr<CMidiBackend> backend,
                           const boost::filesystem::path& folder, const boost::filesystem::path& shipped)
    : m_engine(engine), m_backend(std::move(backend)), m_folder(folder), m_shippedFolder(shipped),
      m_versionFile(folder, GetProgramVersion())
{
}

CMidiManager::~CMidiManager()
{
    // Maps go first. Terminate pairs only with a successful Initialize, which m_started records.
    DeleteMaps();
    if (m_backend)
    {
        m_backend->CloseInput();
        m_backend->CloseOutput();
        if (m_started)
        {
            m_backend->Terminate();
        }
    }
}

void CMidiManager::DeleteMaps()
{
    // From the back, each while it still has its position, so that its
    // release names the right map.
    DeleteItems(m_maps);
}

// ---------------------------------------------------------------------------
// Links

void CMidiManager::Bind()
{
    if (m_engine)
    {
        // Without an engine everything is bound to null; the port lists are still refreshed, but
        // no selection is restored.
        Bind(m_engine->GetOptions(), m_engine->GetActionListManager(), m_engine->GetBeatSynthesiser());
    }
    else
    {
        Bind(nullptr, nullptr, nullptr);
    }
}

void CMidiManager::Bind(COptions* options, CActionListManager* lists, CBeatSynthesiser* beat)
{
    m_options = options;
    m_actionLists = lists;
    m_beat = beat;
    // The refresh selects the map already; at start-up no map is loaded yet.
    Refresh();
}

void CMidiManager::Unbind()
{
    // The ports stay open. With m_options null, later selections are no longer stored and the
    // selected-name getters give empty texts.
    m_options = nullptr;
    m_actionLists = nullptr;
    m_beat = nullptr;
}

// ---------------------------------------------------------------------------
// Ports

void CMidiManager::Refresh()
{
    if (!m_backend)
    {
        return;
    }
    // Both ports are closed and the backend restarted so that devices plugged in since the last
    // start show up; the stored names then reopen them.
    m_backend->CloseInput();
    m_backend->CloseOutput();
    if (m_started)
    {
        m_backend->Terminate();
        m_started = false;
    }
    const int result = m_backend->Initialize();
    // When Initialize fails, m_started stays false and FindDevice and ListPorts find no devices,
    // so the selections below open nothing but are still stored.
    m_started = result == CMidiBackend::kNoError;
    if (!m_started)
    {
        LogMessage(kLogSource, "MIDI could not be started: " + m_backend->GetErrorText(result));
    }
    if (m_options)
    {
        // Each Select call writes its name back into the options and posts NOTIFY_SELECTION.
        SelectInput(m_options->GetMidiInput());
        SelectOutput(m_options->GetMidiOutput());
        SelectMap(m_options->GetMidiMap());
    }

    bool changed = false;
    std::vector<std::string> names;
    // ListPorts clears names first, so after the swap the same vector can be reused for the
    // outputs.
    ListInputs(names);
    if (names != m_inputNames)
    {
        m_inputNames.swap(names);
        changed = true;
    }
    ListOutputs(names);
    if (names != m_outputNames)
    {
        m_outputNames.swap(names);
        changed = true;
    }
    if (changed)
    {
        // NOTIFY_LIST goes out only when a port list actually changed, in content or in order.
        Notify(NOTIFY_LIST);
    }
}

void CMidiManager::ListPorts(bool inputs, std::vector<std::string>& names)
{
    names.clear();
    if (!m_backend || !m_started)
    {
        return;
    }
    const int count = m_backend->CountDevices();
    for (int id = 0; id < count; ++id)
    {
        CMidiDeviceInfo info;
        // Device ids are the backend's, and the names keep backend order filtered by direction, so
        // a list index is not a device id; that is why selection goes by name.
        if (m_backend->GetDeviceInfo(id, info) && (inputs ? info.input : info.output))
        {
            names.push_back(info.name);
        }
    }
}

void CMidiManager::ListInputs(std::vector<std::string>& names)
{
    ListPorts(true, names);
}

void CMidiManager::ListOutputs(std::vector<std::string>& names)
{
    ListPorts(false, names);
}

int CMidiManager::FindDevice(bool input, const std::string& name)
{
    if (!m_backend || !m_started)
    {
        return -1;
    }
    const int count = m_backend->CountDevices();
    for (int id = 0; id < count; ++id)
    {
        CMidiDeviceInfo info;
        // The first device of the right direction whose name matches case-insensitively wins; the
        // result is -1 also when the backend has not started.
        if (m_backend->GetDeviceInfo(id, info) && (input ? info.input : info.output) &&
            NamesEqualNoCase(info.name, name))
        {
            return id;
        }
    }
    return -1;
}

void CMidiManager::SelectInput(const std::string& name)
{
    if (!m_backend)
    {
        return;
    }
    // The old port is closed before anything else, so a failed open leaves no input open.
    m_backend->CloseInput();
    if (m_options)
    {
        m_options->SetMidiInput(name);
    }
    // A name that no port bears stays selected: a later refresh opens the
    // port once it is there.
    const int id = FindDevice(true, name);
    if (id >= 0)
    {
        int result = m_backend->OpenInput(id, kInputBufferSize);
        if (result == CMidiBackend::kNoError)
        {
            // The port stays open when the filter cannot be set; the failure is only logged.
            result = m_backend->SetInputFilter(SystemMessagesDropped());
            if (result != CMidiBackend::kNoError)
            {
                LogMessage(kLogSource, "\"" + name + "\" input device keeps its default filter: " +
                                           m_backend->GetErrorText(result));
            }
        }
        else
        {
            LogMessage(kLogSource, "\"" + name + "\" input device could not be opened: " +
                                       m_backend->GetErrorText(result));
        }
    }
    // The notification and the log happen whether or not a port was found and opened.
    Notify(NOTIFY_SELECTION);
    LogMessage(kLogSource, "\"" + name + "\" input device selected");
}

void CMidiManager::SelectOutput(const std::string& name)
{
    if (!m_backend)
    {
        return;
    }
    if (m_options)
    {
        m_options->SetMidiOutput(name);
    }
    m_backend->CloseOutput();
    // As for the input, the name is stored even when no output bears it.
    const int id = FindDevice(false, name);
    if (id >= 0)
    {
        const int result = m_backend->OpenOutput(id);
        if (result != CMidiBackend::kNoError)
        {
            LogMessage(kLogSource, "\"" + name + "\" output device could not be opened: " +
                                       m_backend->GetErrorText(result));
        }
    }
    Notify(NOTIFY_SELECTION);
    LogMessage(kLogSource, "\"" + name + "\" output device selected");
}

std::string CMidiManager::GetInputName(int index) const
{
    // Out-of-range indices give the empty text.
    return index >= 0 && index < static_cast<int>(m_inputNames.size())
               ? m_inputNames[static_cast<size_t>(index)]
               : std::string();
}

std::string CMidiManager::GetOutputName(int index) const
{
    return index >= 0 && index < static_cast<int>(m_outputNames.size())
               ? m_outputNames[static_cast<size_t>(index)]
               : std::string();
}

int CMidiManager::IndexOfInput(const std::string& name) const
{
    // The comparison is exact and case-sensitive, unlike FindDevice: a stored name that differs
    // from the port's only in case opens the port but is not found here.
    const auto found = std::find(m_inputNames.begin(), m_inputNames.end(), name);
    return found == m_inputNames.end() ? -1 : static_cast<int>(found - m_inputNames.begin());
}

std::string CMidiManager::GetSelectedInput() const
{
    return m_options ? m_options->GetMidiInput() : std::string();
}

std::string CMidiManager::GetSelectedOutput() const
{
    return m_options ? m_options->GetMidiOutput() : std::string();
}

bool CMidiManager::IsInputOpen() const
{
    return m_backend && m_backend->IsInputOpen();
}

bool CMidiManager::IsOutputOpen() const
{
    return m_backend && m_backend->IsOutputOpen();
}

// ---------------------------------------------------------------------------
// Input and output

void CMidiManager::Tick(float seconds)
{
    // Input is read before the timer counts down, so a tick that reads messages restarts the timer
    // and sends no falling notification.
    ReadInput();
    if (m_receivingTimer > 0.0f)
    {
        m_receivingTimer -= seconds;
        if (m_receivingTimer <= 0.0f)
        {
            // Posted once, when the timer crosses zero, marking the end of reception; ReadInput
            // posts the start.
            Notify(kNotifyReceiving);
        }
    }
}

void CMidiManager::ReadInput()
{
    // When PollInput is false nothing is waiting and no batch is read.
    if (!m_backend || !m_backend->IsInputOpen() || !m_backend->PollInput())
    {
        return;
    }
    // One time stamp is taken per call and shared by every message read in it; without the global
    // clock it is a default CTimeValue.
    const CTimeValue time = g_clock ? g_clock->GetTime() : CTimeValue();
    uint32_t messages[kReadBatch];
    // At most kMaxBatchesPerTick reads of kReadBatch messages are made per tick; anything left
    // stays in the backend for the next tick.
    for (int batch = 0; batch < kMaxBatchesPerTick; ++batch)
    {
        const int count = m_backend->ReadInput(messages, kReadBatch);
        // Zero means the buffer is empty and a negative count is an error; only an overflow is
        // logged.
        if (count < 1)
        {
            if (count == CMidiBackend::kBufferOverflow)
            {
                LogMessage(kLogSource, m_backend->GetErrorText(count));
            }
            return;
        }
        // kNotifyReceiving is posted on the rise only, when the timer had run out; each batch then
        // restarts it at kReceivingSeconds.
        if (m_receivingTimer <= 0.0f)
        {
            Notify(kNotifyReceiving);
        }
        m_receivingTimer = kReceivingSeconds;
        // The second bound keeps the loop inside messages even if the backend reports more than it
        // was asked for.
        for (int i = 0; i < count && i < kReadBatch; ++i)
        {
            HandleInput(messages[i], time);
        }
    }
}

void CMidiManager::HandleInput(uint32_t packed, const CTimeValue& time)
{
    // The packed word holds the status in the low byte, the first data byte above it and the
    // second above that: 0x007F2AB1 gives status 0xB1, first 0x2A and second 0x7F, and FromPacked
    // receives 0xB12A.
    const uint32_t status = packed & 0xFF;
    // Bytes that are no status (the middle of a SysEx) mean nothing alone.
    if (status < 0x80)
    {
        return;
    }
    const uint32_t first = (packed >> 8) & 0xFF;
    const uint8_t second = static_cast<uint8_t>((packed >> 16) & 0xFF);
    CMidiMessage message;
    message.FromPacked((status << 8) | first);
    // Clock-kind messages never reach the action lists; only the four clock statuses reach the
    // beat synthesiser, and m_beat may be null.
    if (message.GetKind() == mmClock)
    {
        if (IsClockMessage(status) && m_beat)
        {
            m_beat->OnMidiClock();
        }
        return;
    }
    CMidiEvent event(time);
    event.SetValue(second);
    if (message.GetKind() == mmNoteOff)
    {
        // A note-off becomes a note-on with value 0, so one trigger learned on a note covers both
        // its press and its release.
        message.SetKind(mmNoteOn);
        event.SetValue(0);
    }
    event.SetMessage(message);
    // The lists are checked after the clock handling, so the beat still follows MIDI clock when no
    // lists are bound.
    if (!m_actionLists)
    {
        return;
    }
    // Each event fires twice with the same value: first as Change for continuous controls, then as
    // Down or Up, where value 0 is Up.
    const CValue value(MidiUnitFromByte(event.GetValue()));
    CActionTrigger trigger;
    trigger.AssignMidiMessage(event.GetMessage());
    trigger.SetSpecifier(tsChange);
    m_actionLists->FireTrigger(asMidi, trigger, value);
    trigger.SetSpecifier(event.GetValue() == 0 ? tsUp : tsDown);
    m_actionLists->FireTrigger(asMidi, trigger, value);
}

void CMidiManager::Send(const CMidiEvent& event)
{
    if (!m_backend || !m_backend->IsOutputOpen())
    {
        return;
    }
    const CMidiMessage& message = event.GetMessage();
    // The kind goes in the high nibble and the channel in the low one, masked to a byte; the three
    // bytes go out in the same low-to-high order that HandleInput reads.
    const uint32_t status = ((message.GetKind() << 4) | static_cast<uint32_t>(message.GetChannel())) & 0xFF;
    // A data byte with its top bit set would read as a status on the wire.
    const uint32_t index = message.GetIndex() & 0x7F;
    // A value of 200, for example, goes out as 200 & 0x7F = 72.
    const uint32_t value = event.GetValue() & 0x7F;
    m_backend->WriteOutput((status | index << 8 | value << 16) & 0xFFFFFF);
}

CMidiEvent CMidiManager::GetQueuedEvent(int index) const
{
    // Out-of-range indices give a default CMidiEvent.
    return index >= 0 && index < static_cast<int>(m_events.size()) ? m_events[static_cast<size_t>(index)]
                                                                   : CMidiEvent();
}

// ---------------------------------------------------------------------------
// Maps

void CMidiManager::RefreshFactoryMaps()
{
    // Without a known folder there is nothing the version file could say.
    if (!IsKnownFolder(m_folder))
    {
        LogMessage(kLogSource,
                   "Factory maps not refreshed: the map folder \"" + m_folder.string() + "\" is unknown");
        return;
    }
    // Copying happens only when the version file reports the factory copies as outdated;
    // CopyFactoryMaps itself copies unconditionally.
    if (m_versionFile.IsOutdated())
    {
        CopyFactoryMaps();
    }
}

void CMidiManager::CopyFactoryMaps()
{
    InstallFactoryFiles(m_folder, m_shippedFolder, m_versionFile, kLogSource);
}

void CMidiManager::LoadMaps()
{
    LogMessage(kLogSource, "Loading maps from \"" + m_folder.string() + "\"");
    // Old maps are deleted before loading, so maps of removed files disappear and a reload never
    // duplicates.
    DeleteMaps();
    size_t files = 0;
    if (!m_folder.empty())
    {
        // Factory files load before User files, and each map is told which side it came from.
        for (const bool user : {false, true})
        {
            std::vector<boost::filesystem::path> paths;
            ListDirectory(m_folder / (user ? "User" : "Factory"), "*.xml", paths, true);
            // Directory order differs between systems; name order does not.
            std::sort(paths.begin(), paths.end(), ComparePathsNoCase);
            // Files are counted, not maps: a folder whose files all fail to read still posts
            // kNotifyMapsLoaded, and empty folders post nothing.
            files += paths.size();
            for (const boost::filesystem::path& path : paths)
            {
                LoadFile(path, user);
            }
        }
    }
    // stable_sort keeps load order among maps that LessByName ranks equal: Factory before User,
    // then file name order.
    std::stable_sort(m_maps.begin(), m_maps.end(), CMidiMap::LessByName);
    if (files > 0)
    {
        Notify(kNotifyMapsLoaded);
    }
    char line[64];
    std::snprintf(line, sizeof(line), "%u maps loaded", static_cast<unsigned>(m_maps.size()));
    LogMessage(kLogSource, line);
    if (m_options)
    {
        // The map stored in the options is reapplied now that it may exist.
        ApplyMap(m_options->GetMidiMap());
    }
}

void CMidiManager::LoadFile(const boost::filesystem::path& file, bool user)
{
    TiXmlDocument document;
    std::string error;
    if (!ReadXmlFile(file, document, &error))
    {
        // An unreadable file is logged and skipped; a file without a show element is skipped
        // silently.
        LogMessage(kLogSource, "Error loading file \"" + file.string() + "\", error = \"" + error + "\"");
        return;
    }
    const TiXmlElement* show = document.FirstChildElement("show");
    if (!show)
    {
        return;
    }
    for (const TiXmlElement* maps = show->FirstChildElement("midimaps"); maps;
         maps = maps->NextSiblingElement("midimaps"))
    {
        // Every element is a map, whatever its name; comments and text
        // between them are not.
        for (const TiXmlElement* element = maps->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            // The map is in m_maps before ReadXml runs, so IndexOfMap already finds it while it
            // reads.
            CMidiMap* map = new CMidiMap(this, file, user);
            m_maps.push_back(map);
            map->ReadXml(element);
        }
    }
}

CMidiMap* CMidiManager::FindMap(const std::string& name) const
{
    // A linear search with exact, case-sensitive names; the first map in sorted order wins.
    for (CMidiMap* map : m_maps)
    {
        if (map->GetName() == name)
        {
            return map;
        }
    }
    return nullptr;
}

int CMidiManager::IndexOfMap(const CMidiMap* map) const
{
    return IndexOfItem(m_maps, map);
}

CMidiMap* CMidiManager::GetMap(int index) const
{
    return ItemAt(m_maps, index);
}

void CMidiManager::SelectMap(const std::string& name)
{
    if (m_options)
    {
        // The name is stored before the map is applied, so a name no map bears is still remembered
        // and gets applied by the next LoadMaps.
        m_options->SetMidiMap(name);
    }
    Notify(NOTIFY_SELECTION);
    ApplyMap(name);
}

std::string CMidiManager::GetSelectedMap() const
{
    return m_options ? m_options->GetMidiMap() : std::string();
}

void CMidiManager::ApplyMap(const std::string& name)
{
    // A name that no map bears leaves the lists as they are.
    const CMidiMap* map = FindMap(name);
    // Both a matching map and bound lists are needed; otherwise nothing happens.
    if (map && m_actionLists)
    {
        map->Apply(*m_actionLists);
    }
}

// ---------------------------------------------------------------------------
// Messages

void CMidiManager::Post(const CMacroList& list)
{
    // Without an engine every notification and answer is dropped.
    if (m_engine)
    {
        m_engine->Post(list);
    }
}

void CMidiManager::Notify(uint32_t code)
{
    // Each notification is a list of one macro whose value is the code.
    CMacro macro(TCmdClass::MidiManager, TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    CMacroList list;
    list.Add(macro);
    Post(list);
}

void CMidiManager::Answer(const CMacro& request, const CValue& value)
{
    // The answer is a copy of the request with its value replaced, so the class, command and
    // indices are echoed back.
    CMacro answer(request);
    answer.SetValue(value);
    CMacroList list;
    list.Add(answer);
    Post(list);
}

void CMidiManager::HandleMessage(const CMacro& macro)
{
    // Index 0 picks the port or map for the per-item classes; an out-of-range index gets no
    // answer.
    const int32_t index = macro.GetIndex0();
    switch (macro.GetClassId())
    {
    case TCmdClass::MidiManager:
        HandleManagerMessage(macro);
        break;
    case TCmdClass::MidiInput:
        if (index >= 0 && index < static_cast<int32_t>(m_inputNames.size()))
        {
            Answer(macro, CValue(m_inputNames[static_cast<size_t>(index)]));
        }
        break;
    case TCmdClass::MidiOutput:
        if (index >= 0 && index < static_cast<int32_t>(m_outputNames.size()))
        {
            Answer(macro, CValue(m_outputNames[static_cast<size_t>(index)]));
        }
        break;
    case TCmdClass::MidiMap:
        if (const CMidiMap* map = GetMap(index))
        {
            // Only GetLabel is answered for a map, and the answer goes through the map's own Post
            // rather than the manager's.
            if (macro.GetCommand() == TCmdCommand::GetLabel)
            {
                CMacro answer(macro);
                answer.SetValue(CValue(map->GetName()));
                CMacroList list;
                list.Add(answer);
                map->Post(list);
            }
        }
        break;
    default:
        break;
    }
}

void CMidiManager::HandleManagerMessage(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCountInput:
        Answer(macro, CValue(GetCountInput()));
        break;
    case TCmdCommand::GetCountOutput:
        Answer(macro, CValue(GetCountOutput()));
        break;
    case TCmdCommand::GetCountMap:
        Answer(macro, CValue(GetCountMap()));
        break;
    // Refresh and the Set commands act without an answer; their effects are reported by the
    // notifications they post.
    case TCmdCommand::Refresh:
        Refresh();
        break;
    case TCmdCommand::GetReceiving:
        Answer(macro, CValue(IsReceiving()));
        break;
    case TCmdCommand::GetSelectedInput:
        Answer(macro, CValue(GetSelectedInput()));
        break;
    case TCmdCommand::GetSelectedOutput:
        Answer(macro, CValue(GetSelectedOutput()));
        break;
    case TCmdCommand::GetSelectedMap:
        Answer(macro, CValue(GetSelectedMap()));
        break;
    case TCmdCommand::SetSelectedInput:
        SelectInput(macro.GetValue().GetString());
        break;
    case TCmdCommand::SetSelectedOutput:
        SelectOutput(macro.GetValue().GetString());
        break;
    case TCmdCommand::SetSelectedMap:
        SelectMap(macro.GetValue().GetString());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Factory maps

bool CMidiManager::WriteGenericMap(const boost::filesystem::path& folder)
{
    // A separate manager holds the lists being written and is freed when this returns.
    std::unique_ptr<CActionListManager> lists(NewListManager());
    struct CControlRow
    {
        const char* label;
        int32_t channel;
        uint32_t firstTask;
        uint32_t feature;
    };
    // Each row becomes one list of 64 Control Change actions on the row's channel, where index i
    // drives task firstTask + i: "control fader level sec" index 5 drives task 29, Direct Fader
    // 06, with LevelSecundair.
    static const CControlRow controls[] = {
        {"control fader level pri", 0, tkPlaybackDirectFaderFirst, pbfLevelPrimair},
        {"control fader level sec", 1, tkPlaybackDirectFaderFirst, pbfLevelSecundair},
        {"control fader speed reset", 2, tkPlaybackDirectFaderFirst, pbfSpeedReset},
        {"control fader level ter", 3, tkPlaybackDirectFaderFirst, pbfLevelTertiair},
        {"control fader attack reset", 4, tkPlaybackDirectFaderFirst, pbfAttackReset},
        {"control fader button pri", 5, tkPlaybackDirectFaderFirst, pbfButtonPrimair},
        {"control fader button sec", 6, tkPlaybackDirectFaderFirst, pbfButtonSecundair},
        {"control fader button ter", 7, tkPlaybackDirectFaderFirst, pbfButtonTertiair},
        {"control button button sec", 8, tkPlaybackDirectButtonFirst, pbfButtonSecundair},
        {"control button button qua", 9, tkPlaybackDirectButtonFirst, pbfButtonQuadruple},
    };
    for (const CControlRow& row : controls)
    {
        CActionList* list = NewList(*lists, asMidi, row.label);
        for (uint32_t i = 0; i < 64; ++i)
        {
            AddFeatureAction(list, MidiChange(mmControlChange, row.channel, i), row.firstTask + i, tfControl,
                             row.feature);
        }
    }

    CActionList* globals = NewList(*lists, asMidi, "globals");
    // Channel 14, indices 0 to 2, drives tkGlobalFog, tkGlobalStrobe and tkGlobalBlinder; the
    // feature is set only if the created task is a playback or special task.
    for (uint32_t i = 0; i < 3; ++i)
    {
        AddFeatureAction(globals, MidiChange(mmControlChange, 14, i), tkGlobalFog + i, tfControl,
                         pbfButtonPrimair);
    }

    struct CMiscRow
    {
        uint32_t task;
        uint32_t function;
        uint32_t feature;
    };
    static const CMiscRow miscellaneous[] = {
        {tkSpecial, tfControl, sfGrandMaster},
        {tkSpecial, tfControl, sfBlackout},
        {tkSpecial, tfControl, sfTempoTap},
        {tkSpecial, tfControl, sfTempoBreak},
        {tkSpecial, tfControl, sfTempo},
        {tkSpecial, tfDecrement, sfTempo},
        {tkSpecial, tfIncrement, sfTempo},
        {tkPlaybackFaderFirst, tfControl, pbfBank},
        {tkPlaybackFaderFirst, tfDecrement, pbfBank},
        {tkPlaybackFaderFirst, tfIncrement, pbfBank},
        {tkPlaybackButtonFirst, tfControl, pbfBank},
        {tkPlaybackButtonFirst, tfDecrement, pbfBank},
        {tkPlaybackButtonFirst, tfIncrement, pbfBank},
        {tkSpecial, tfSet, sfRelease},
    };
    CActionList* misc = NewList(*lists, asMidi, "miscellaneous");
    uint32_t index = 0;
    for (const CMiscRow& row : miscellaneous)
    {
        // On channel 15 the index is the row's position: index 0 is the grand master, 5 decrements
        // the tempo and 13 releases.
        AddFeatureAction(misc, MidiChange(mmControlChange, 15, index++), row.task, row.function, row.feature);
    }

    struct CFeedbackRow
    {
        const char* label;
        int32_t channel;
        uint32_t firstFeature;
    };
    // Feedback runs the other way: System lists whose Unsigned triggers fire on feature first + i
    // and send a Control Change on the row's channel with index i, so afDirectFaderActive + 3 =
    // 401 sends channel 4, index 3.
    static const CFeedbackRow feedback[] = {
        {"feedback fader level pri", 0, afDirectFaderLevelPri},
        {"feedback fader level sec", 1, afDirectFaderLevelSec},
        {"feedback fader level ter", 2, afDirectFaderLevelTer},
        {"feedback fader flash", 3, afDirectFaderButtonPri},
        {"feedback fader active", 4, afDirectFaderActive},
        {"feedback fader inactive", 5, afDirectFaderInactive},
        {"feedback button active", 6, afDirectButtonActive},
    };
    for (const CFeedbackRow& row : feedback)
    {
        CActionList* list = NewList(*lists, asSystem, row.label);
        for (uint32_t i = 0; i < 64; ++i)
        {
            CActionTrigger trigger(row.firstFeature + i);
            trigger.SetSpecifier(tsChange);
            CActionTask* task = AddAction(list, trigger, tkMidi, tfControl);
            // Argument 0 of the MIDI task is set to the message it sends.
            task->SetArgument(0, CValue(CMidiMessage(mmControlChange, row.channel, i)));
        }
    }
    // Written as generic.xml with the map label Generic; the result is false if the save fails.
    return WriteMapFile(*lists, "Generic", folder / "generic.xml");
}

bool CMidiManager::WriteNovationMap(const boost::filesystem::path& folder)
{
    std::unique_ptr<CActionListManager> lists(NewListManager());
    CActionList* buttons = NewList(*lists, asMidi, "control playback button");
    for (uint32_t row = 0; row < 8; ++row)
    {
        for (uint32_t column = 0; column < 8; ++column)
        {
            // Row r, column c is note 11 + 10r + c and drives direct button task 126 + 8r + c: row
            // 2, column 3 is note 34 and task 145.
            AddFeatureAction(buttons, MidiChange(mmNoteOn, 0, 11 + 10 * row + column),
                             tkPlaybackDirectButtonFirst + 8 * row + column, tfControl, pbfButtonSecundair);
        }
    }
    CActionList* banks = NewList(*lists, asMidi, "control bank");
    for (uint32_t bank = 0; bank < 8; ++bank)
    {
        // Notes 19, 29 and on to 89 follow each row's eight grid notes; each sets the bank of the
        // first playback button task to its bank number, 0 to 7, through argument 0.
        AddFeatureAction(banks, MidiChange(mmNoteOn, 0, 19 + 10 * bank), tkPlaybackButtonFirst, tfSet,
                         pbfBank)
            ->SetArgument(0, CValue(bank));
    }
    return WriteMapFile(*lists, "Novation", folder / "novation.xml");
}
