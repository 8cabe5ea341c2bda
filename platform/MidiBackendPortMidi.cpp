#include "platform/MidiBackendPortMidi.h"

#include "util/Utf8.h"

#include <unistd.h>

#include <vector>

// PortMidi on Linux keeps the path of its preference file from every start
// and never frees it, and the X11 library keeps the texts of the locale
// modifiers SDL sets when it opens a real display. Builds with
// LeakSanitizer are told, so that a report points at a leak of ours. (The
// program has one such list, kept here in a file every program links.)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:find_default_device\n"
           "leak:libX11.so\n";
}

CMidiBackendPortMidi::CMidiBackendPortMidi(const std::string& sequencer) : m_sequencer(sequencer) {}

CMidiBackendPortMidi::~CMidiBackendPortMidi()
{
    Terminate();
}

int CMidiBackendPortMidi::Translate(PmError error)
{
    switch (error)
    {
    case pmNoError:
        return kNoError;
    case pmBufferOverflow:
        return kBufferOverflow;
    case pmInvalidDeviceId:
        return kInvalidDevice;
    default:
        m_lastError = error;
        return kFailed;
    }
}

int CMidiBackendPortMidi::Initialize()
{
    if (m_initialised)
    {
        return kNoError;
    }
    // Without the sequencer (servers, containers) ALSA would write its
    // failure to standard error at every start; there is no MIDI to find.
    if (access(m_sequencer.c_str(), R_OK | W_OK) != 0)
    {
        return kUnavailable;
    }
    const int result = Translate(Pm_Initialize());
    m_initialised = result == kNoError;
    return result;
}

void CMidiBackendPortMidi::Terminate()
{
    // PortMidi would close them too, but a stream it closes is not one we
    // may close again.
    CloseInput();
    CloseOutput();
    if (m_initialised)
    {
        Pm_Terminate();
        m_initialised = false;
    }
}

int CMidiBackendPortMidi::CountDevices()
{
    return m_initialised ? Pm_CountDevices() : 0;
}

bool CMidiBackendPortMidi::GetDeviceInfo(int id, CMidiDeviceInfo& info)
{
    const PmDeviceInfo* device = m_initialised ? Pm_GetDeviceInfo(id) : nullptr;
    if (!device)
    {
        return false;
    }
    // ALSA names its ports in UTF-8 already; only stray bytes that are not
    // are taken as Latin-1.
    info.name = ToValidUtf8(device->name ? device->name : "");
    info.input = device->input != 0;
    info.output = device->output != 0;
    return true;
}

int CMidiBackendPortMidi::OpenInput(int id, int bufferSize)
{
    CloseInput();
    if (!m_initialised)
    {
        return kFailed;
    }
    PortMidiStream* stream = nullptr;
    // Without a time procedure PortMidi starts its own millisecond clock,
    // which is read on demand and runs no thread.
    const int result = Translate(Pm_OpenInput(&stream, id, nullptr, bufferSize, nullptr, nullptr));
    if (result == kNoError)
    {
        m_input = stream;
    }
    return result;
}

int CMidiBackendPortMidi::SetInputFilter(uint32_t dropSystemMessages)
{
    if (!m_input)
    {
        return kFailed;
    }
    // PortMidi's filter bits for system messages are laid out as ours.
    return Translate(Pm_SetFilter(m_input, static_cast<int32_t>(dropSystemMessages & 0xFFFFu)));
}

void CMidiBackendPortMidi::CloseInput()
{
    if (m_input)
    {
        Pm_Close(m_input);
        m_input = nullptr;
    }
}

bool CMidiBackendPortMidi::PollInput()
{
    return m_input && Pm_Poll(m_input) == pmGotData;
}

int CMidiBackendPortMidi::ReadInput(uint32_t* messages, int maximum)
{
    if (!m_input || maximum <= 0)
    {
        return kFailed;
    }
    std::vector<PmEvent> events(static_cast<size_t>(maximum));
    const int count = Pm_Read(m_input, events.data(), maximum);
    if (count < 0)
    {
        return Translate(static_cast<PmError>(count));
    }
    for (int i = 0; i < count; ++i)
    {
        messages[i] = static_cast<uint32_t>(events[static_cast<size_t>(i)].message);
    }
    return count;
}

int CMidiBackendPortMidi::OpenOutput(int id)
{
    CloseOutput();
    if (!m_initialised)
    {
        return kFailed;
    }
    PortMidiStream* stream = nullptr;
    // A buffer of one message and latency 0: every message leaves at the
    // moment it is written and carries no time stamp.
    const int result = Translate(Pm_OpenOutput(&stream, id, nullptr, 1, nullptr, nullptr, 0));
    if (result == kNoError)
    {
        m_output = stream;
    }
    return result;
}

void CMidiBackendPortMidi::CloseOutput()
{
    if (m_output)
    {
        Pm_Close(m_output);
        m_output = nullptr;
    }
}

int CMidiBackendPortMidi::WriteOutput(uint32_t message)
{
    if (!m_output)
    {
        return kFailed;
    }
    return Translate(Pm_WriteShort(m_output, 0, static_cast<PmMessage>(message & 0xFFFFFFu)));
}

std::string CMidiBackendPortMidi::GetErrorText(int result)
{
    switch (result)
    {
    case kNoError:
        return Pm_GetErrorText(pmNoError);
    case kBufferOverflow:
        return Pm_GetErrorText(pmBufferOverflow);
    case kInvalidDevice:
        return Pm_GetErrorText(pmInvalidDeviceId);
    case kUnavailable:
        return "no MIDI sequencer at " + m_sequencer + "; MIDI is off";
    default:
        if (m_lastError == pmHostError)
        {
            char text[PM_HOST_ERROR_MSG_LEN] = {0};
            Pm_GetHostErrorText(text, sizeof(text));
            if (text[0])
            {
                return ToValidUtf8(text);
            }
        }
        return Pm_GetErrorText(m_lastError == pmNoError ? pmInternalError : m_lastError);
    }
}
