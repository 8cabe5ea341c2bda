#pragma once

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "engine/core/MidiEvent.h"
#include "platform/MidiBackend.h"
#include "util/VersionFile.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CActionListManager;
class CBeatSynthesiser;
class CEngineServices;
class CMidiMap;
class COptions;

// Connects the engine to one MIDI input and one MIDI output port and owns
// the MIDI maps, of which the selected one supplies every action list.
// Each engine tick reads the input: channel messages become MIDI triggers
// of the action lists, clock messages tick the beat synthesiser. The MIDI
// output task sends through it. It is not an engine part: the engine hands
// it the messages of the MIDI classes, and it answers through the engine.
// Everything but construction, Bind, Unbind and destruction runs on the
// engine thread.
class CMidiManager
{
public:
    // Change codes beside the named ones.
    static constexpr uint32_t kNotifyMapsLoaded = 122;
    static constexpr uint32_t kNotifyReceiving = 134;
    // How long input counts as recent.
    static constexpr float kReceivingSeconds = 0.3f;
    // What the input port holds between two ticks, and how much one tick
    // reads at most: a port that feeds back what the output sends (a MIDI
    // loop) must not hold the engine's tick.
    static constexpr int kInputBufferSize = 512;
    static constexpr int kReadBatch = 32;
    static constexpr int kMaxBatchesPerTick = 8;

    // Over PortMidi, with the maps of "Midimaps" in the data folder and the
    // shipped ones of "midimaps" in the application folder. PortMidi is not
    // touched before Bind.
    explicit CMidiManager(CEngineServices* engine);
    // The same over another backend and with other folders.
    CMidiManager(CEngineServices* engine, std::unique_ptr<CMidiBackend> backend,
                 const boost::filesystem::path& folder, const boost::filesystem::path& shipped);
    virtual ~CMidiManager();
    CMidiManager(const CMidiManager&) = delete;
    CMidiManager& operator=(const CMidiManager&) = delete;

    // Called by the engine.
    void HandleMessage(const CMacro& macro);
    // Takes the settings, the action lists and the beat synthesiser from
    // the engine, starts MIDI (a refresh) and applies the selected map.
    void Bind();
    void Bind(COptions* options, CActionListManager* lists, CBeatSynthesiser* beat);
    void Unbind();
    void Tick(float seconds);
    void LoadMaps();
    void RefreshFactoryMaps();

    // Writes the event to the selected output port at once; nothing when no
    // port is open.
    virtual void Send(const CMidiEvent& event);

    // Ports.
    void Refresh();
    void SelectInput(const std::string& name);
    void SelectOutput(const std::string& name);
    void ListInputs(std::vector<std::string>& names);
    void ListOutputs(std::vector<std::string>& names);
    uint32_t GetCountInput() const { return static_cast<uint32_t>(m_inputNames.size()); }
    std::string GetInputName(int index) const;
    uint32_t GetCountOutput() const { return static_cast<uint32_t>(m_outputNames.size()); }
    std::string GetOutputName(int index) const;
    int IndexOfInput(const std::string& name) const;
    std::string GetSelectedInput() const;
    std::string GetSelectedOutput() const;
    bool IsReceiving() const { return m_receivingTimer > 0.0f; }
    bool IsInputOpen() const;
    bool IsOutputOpen() const;

    // Maps.
    void CopyFactoryMaps();
    void LoadFile(const boost::filesystem::path& file, bool user);
    CMidiMap* FindMap(const std::string& name) const;
    int IndexOfMap(const CMidiMap* map) const;
    uint32_t GetCountMap() const { return static_cast<uint32_t>(m_maps.size()); }
    CMidiMap* GetMap(int index) const;
    void SelectMap(const std::string& name);
    std::string GetSelectedMap() const;
    const boost::filesystem::path& GetFolder() const { return m_folder; }

    // The factory maps as the program ships them, written as "generic.xml"
    // and "novation.xml" into the folder; false when the file could not be
    // written. They build their lists apart from the running ones.
    static bool WriteGenericMap(const boost::filesystem::path& folder);
    static bool WriteNovationMap(const boost::filesystem::path& folder);

    // Received events kept for the interface; nothing queues any yet.
    uint32_t GetCountQueuedEvent() const { return static_cast<uint32_t>(m_events.size()); }
    CMidiEvent GetQueuedEvent(int index) const;

    void Notify(uint32_t code);
    void Post(const CMacroList& list);

private:
    void ListPorts(bool inputs, std::vector<std::string>& names);
    int FindDevice(bool input, const std::string& name);
    void Answer(const CMacro& request, const CValue& value);
    void HandleManagerMessage(const CMacro& macro);
    void ReadInput();
    void HandleInput(uint32_t packed, const CTimeValue& time);
    void ApplyMap(const std::string& name);
    void DeleteMaps();

    CEngineServices* m_engine = nullptr;
    COptions* m_options = nullptr;
    CActionListManager* m_actionLists = nullptr;
    CBeatSynthesiser* m_beat = nullptr;
    std::unique_ptr<CMidiBackend> m_backend;
    std::vector<std::string> m_inputNames;
    std::vector<std::string> m_outputNames;
    std::vector<CMidiMap*> m_maps;
    std::deque<CMidiEvent> m_events;
    float m_receivingTimer = 0.0f;
    bool m_started = false;
    boost::filesystem::path m_folder;
    boost::filesystem::path m_shippedFolder;
    CVersionFile m_versionFile;
};
