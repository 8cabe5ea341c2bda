#pragma once

#include "platform/MidiBackend.h"

#include <portmidi.h>

#include <string>

// The MIDI ports through PortMidi (ALSA on Linux). PortMidi is one system
// per process: only one of these may be initialised at a time.
class CMidiBackendPortMidi : public CMidiBackend
{
public:
    // ALSA's sequencer device, through which PortMidi reaches every port.
    static constexpr const char* kSequencer = "/dev/snd/seq";

    explicit CMidiBackendPortMidi(const std::string& sequencer = kSequencer);
    ~CMidiBackendPortMidi() override;
    CMidiBackendPortMidi(const CMidiBackendPortMidi&) = delete;
    CMidiBackendPortMidi& operator=(const CMidiBackendPortMidi&) = delete;

    int Initialize() override;
    void Terminate() override;
    int CountDevices() override;
    bool GetDeviceInfo(int id, CMidiDeviceInfo& info) override;
    int OpenInput(int id, int bufferSize) override;
    int SetInputFilter(uint32_t dropSystemMessages) override;
    void CloseInput() override;
    bool IsInputOpen() const override { return m_input != nullptr; }
    bool PollInput() override;
    int ReadInput(uint32_t* messages, int maximum) override;
    int OpenOutput(int id) override;
    void CloseOutput() override;
    bool IsOutputOpen() const override { return m_output != nullptr; }
    int WriteOutput(uint32_t message) override;
    std::string GetErrorText(int result) override;

private:
    int Translate(PmError error);

    std::string m_sequencer;
    bool m_initialised = false;
    PortMidiStream* m_input = nullptr;
    PortMidiStream* m_output = nullptr;
    // The PortMidi error behind kFailed, for its text.
    PmError m_lastError = pmNoError;
};
