#pragma once

// A scripted MIDI system for the MIDI manager's tests: the ports it lists,
// input that arrives (through the input filter and into a buffer of the
// size the port was opened with, with PortMidi's overflow report), the
// output that was written, and optionally a loop that feeds every written
// message back into the input, as a MIDI through port would.

#include "engine/actions/ActionListManager.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/actions/MidiManager.h"
#include "platform/MidiBackend.h"
#include "util/Log.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct CFakeMidiSystem
{
    // What the next Initialize lists.
    std::vector<CMidiDeviceInfo> devices;
    // Device ids whose open fails.
    std::set<int> failingOpens;
    bool failInitialize = false;
    bool loopBack = false;

    // State of the running system.
    bool initialised = false;
    std::vector<CMidiDeviceInfo> listed;
    int inputId = -1;
    int outputId = -1;
    int inputCapacity = 0;
    uint32_t filter = 0;
    std::deque<uint32_t> input;
    bool overflow = false;
    std::vector<uint32_t> output;
    int reads = 0;
    // Initialize, Terminate, OpenInput <id> <size>, SetInputFilter <hex>,
    // CloseInput, OpenOutput <id>, CloseOutput, in call order.
    std::vector<std::string> calls;

    void AddDevice(const std::string& name, bool input, bool output)
    {
        CMidiDeviceInfo info;
        info.name = name;
        info.input = input;
        info.output = output;
        devices.push_back(info);
    }

    // A message arriving at the input port.
    void Receive(uint32_t message)
    {
        if (inputId < 0)
        {
            return;
        }
        const uint32_t status = message & 0xFF;
        if (status >= 0xF0 && (filter & CMidiBackend::SystemFilterBit(static_cast<uint8_t>(status))) != 0)
        {
            return;
        }
        if (static_cast<int>(input.size()) >= inputCapacity)
        {
            overflow = true;
            return;
        }
        input.push_back(message);
    }

    std::string CallText() const
    {
        std::string text;
        for (const std::string& call : calls)
        {
            text += call + ";";
        }
        return text;
    }
};

class CFakeMidiBackend : public CMidiBackend
{
public:
    explicit CFakeMidiBackend(CFakeMidiSystem& system) : m_system(system) {}

    int Initialize() override
    {
        m_system.calls.push_back("Initialize");
        if (m_system.failInitialize)
        {
            return kFailed;
        }
        m_system.initialised = true;
        m_system.listed = m_system.devices;
        return kNoError;
    }
    void Terminate() override
    {
        m_system.calls.push_back(m_system.inputId >= 0 || m_system.outputId >= 0 ? "Terminate with open ports"
                                                                                 : "Terminate");
        m_system.initialised = false;
        m_system.inputId = -1;
        m_system.outputId = -1;
        m_system.listed.clear();
    }
    int CountDevices() override { return static_cast<int>(m_system.listed.size()); }
    bool GetDeviceInfo(int id, CMidiDeviceInfo& info) override
    {
        if (id < 0 || id >= CountDevices())
        {
            return false;
        }
        info = m_system.listed[static_cast<size_t>(id)];
        return true;
    }
    int OpenInput(int id, int bufferSize) override
    {
        m_system.calls.push_back("OpenInput " + std::to_string(id) + " " + std::to_string(bufferSize));
        if (!m_system.initialised || id < 0 || id >= CountDevices() || !m_system.listed[id].input)
        {
            return kInvalidDevice;
        }
        if (m_system.failingOpens.count(id) != 0)
        {
            return kFailed;
        }
        m_system.inputId = id;
        m_system.inputCapacity = bufferSize;
        // PortMidi's default: active sensing only.
        m_system.filter = SystemFilterBit(0xFE);
        m_system.input.clear();
        m_system.overflow = false;
        return kNoError;
    }
    int SetInputFilter(uint32_t dropSystemMessages) override
    {
        char text[32];
        std::snprintf(text, sizeof(text), "SetInputFilter %04X", dropSystemMessages);
        m_system.calls.push_back(text);
        if (m_system.inputId < 0)
        {
            return kFailed;
        }
        m_system.filter = dropSystemMessages;
        return kNoError;
    }
    void CloseInput() override
    {
        if (m_system.inputId >= 0)
        {
            m_system.calls.push_back("CloseInput");
            m_system.inputId = -1;
            m_system.input.clear();
        }
    }
    bool IsInputOpen() const override { return m_system.inputId >= 0; }
    bool PollInput() override
    {
        return m_system.inputId >= 0 && (!m_system.input.empty() || m_system.overflow);
    }
    int ReadInput(uint32_t* messages, int maximum) override
    {
        ++m_system.reads;
        if (m_system.inputId < 0)
        {
            return kFailed;
        }
        // As PortMidi reports it: once the reader has caught up with the
        // point where messages were lost, and dropping what this read had
        // taken so far.
        int count = 0;
        while (count < maximum && !m_system.input.empty())
        {
            messages[count++] = m_system.input.front();
            m_system.input.pop_front();
        }
        if (m_system.input.empty() && m_system.overflow)
        {
            m_system.overflow = false;
            return kBufferOverflow;
        }
        return count;
    }
    int OpenOutput(int id) override
    {
        m_system.calls.push_back("OpenOutput " + std::to_string(id));
        if (!m_system.initialised || id < 0 || id >= CountDevices() || !m_system.listed[id].output)
        {
            return kInvalidDevice;
        }
        if (m_system.failingOpens.count(id) != 0)
        {
            return kFailed;
        }
        m_system.outputId = id;
        return kNoError;
    }
    void CloseOutput() override
    {
        if (m_system.outputId >= 0)
        {
            m_system.calls.push_back("CloseOutput");
            m_system.outputId = -1;
        }
    }
    bool IsOutputOpen() const override { return m_system.outputId >= 0; }
    int WriteOutput(uint32_t message) override
    {
        if (m_system.outputId < 0)
        {
            return kFailed;
        }
        m_system.output.push_back(message);
        if (m_system.loopBack)
        {
            m_system.Receive(message);
        }
        return kNoError;
    }
    std::string GetErrorText(int result) override
    {
        switch (result)
        {
        case kBufferOverflow:
            return "Fake MIDI: buffer overflow";
        case kInvalidDevice:
            return "Fake MIDI: invalid device";
        default:
            return "Fake MIDI: failed";
        }
    }

private:
    CFakeMidiSystem& m_system;
};

// One firing of a trigger as the action lists received it.
struct CFiredTrigger
{
    int source;
    uint32_t type;
    uint32_t specifier;
    uint32_t kind;
    int32_t channel;
    uint32_t index;
    float value;

    std::string Text() const
    {
        static const char* const specifiers[] = {"Change", "Down", "Up", "?"};
        char text[96];
        std::snprintf(text, sizeof(text), "%s %u/%i/%u %.4f", specifiers[specifier < 3 ? specifier : 3], kind,
                      channel, index, static_cast<double>(value));
        return text;
    }
};

// Action lists that only record what is fired at them.
class CRecordingActionLists : public CActionListManager
{
public:
    // The MIDI manager is what MIDI output tasks send through.
    explicit CRecordingActionLists(CMidiManager* midi = nullptr)
        : CActionListManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, midi, nullptr,
                             nullptr, nullptr, nullptr)
    {
    }
    void FireTrigger(int source, const CActionTrigger& trigger, const CValue& value) override
    {
        const CMidiMessage& message = trigger.GetMidiMessage();
        fired.push_back({source, trigger.GetType(), trigger.GetSpecifier(), message.GetKind(),
                         message.GetChannel(), message.GetIndex(), value.GetFloat()});
        CActionListManager::FireTrigger(source, trigger, value);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const CFiredTrigger& trigger : fired)
        {
            texts.push_back(trigger.Text());
        }
        return texts;
    }
    std::vector<CFiredTrigger> fired;
};

// A packed message as it comes off the wire.
inline uint32_t MidiPacked(uint32_t status, uint32_t first, uint32_t second)
{
    return status | first << 8 | second << 16;
}

// The log lines of one test, as "source: text".
class CMidiLog : public CLogSink
{
public:
    CMidiLog() : m_previous(SetLogSink(this)) {}
    ~CMidiLog() override { SetLogSink(m_previous); }
    CMidiLog(const CMidiLog&) = delete;
    CMidiLog& operator=(const CMidiLog&) = delete;

    void Log(const std::string& source, const std::string& text, TLogLevel) override
    {
        lines.push_back(source + ": " + text);
    }
    int Count(const std::string& line) const
    {
        int count = 0;
        for (const std::string& entry : lines)
        {
            count += entry == line ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> lines;

private:
    CLogSink* m_previous;
};
