#include "platform/MidiBackendPortMidi.h"

#include "support/ThreadNames.h"
#include "util/Utf8.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace
{
// Standard error as the code under test leaves it: everything written to
// it between construction and Text() lands in a file of its own.
class CCapturedStderr
{
public:
    CCapturedStderr()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int file = open(m_file.Write("stderr.txt", "").string().c_str(), O_WRONLY | O_TRUNC);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~CCapturedStderr() { Restore(); }
    CCapturedStderr(const CCapturedStderr&) = delete;
    CCapturedStderr& operator=(const CCapturedStderr&) = delete;

    std::string Text()
    {
        Restore();
        return m_file.Read("stderr.txt");
    }

private:
    void Restore()
    {
        if (m_saved >= 0)
        {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

    CTempFolder m_file;
    int m_saved = -1;
};

bool HasSequencer()
{
    return access(CMidiBackendPortMidi::kSequencer, R_OK | W_OK) == 0;
}
} // namespace

// PortMidi over ALSA as it is on the machine: on one without sound devices
// it lists no port, and everything that needs a port is refused cleanly.
// Where the machine has no sequencer at all, a path that exists stands in
// for it, so PortMidi itself still starts and is exercised.
TEST(MidiBackendPortMidi, StartsListsAndRefusesWhatIsNotThere)
{
    const size_t threadsBefore = ThreadNamesOfThisProcess().size();
    for (int round = 0; round < 2; ++round)
    {
        CMidiBackendPortMidi backend(HasSequencer() ? CMidiBackendPortMidi::kSequencer : "/dev/null");
        ASSERT_EQ(CMidiBackend::kNoError, backend.Initialize());
        const int count = backend.CountDevices();
        EXPECT_GE(count, 0);
        for (int id = 0; id < count; ++id)
        {
            CMidiDeviceInfo info;
            EXPECT_TRUE(backend.GetDeviceInfo(id, info));
            EXPECT_TRUE(IsValidUtf8(info.name)) << info.name;
        }
        CMidiDeviceInfo none;
        EXPECT_FALSE(backend.GetDeviceInfo(count, none));

        EXPECT_EQ(CMidiBackend::kInvalidDevice, backend.OpenInput(-1, 512));
        EXPECT_FALSE(backend.IsInputOpen());
        EXPECT_EQ(CMidiBackend::kInvalidDevice, backend.OpenOutput(count));
        EXPECT_FALSE(backend.IsOutputOpen());
        EXPECT_FALSE(backend.PollInput());
        uint32_t messages[4];
        EXPECT_GT(0, backend.ReadInput(messages, 4));
        EXPECT_GT(0, backend.WriteOutput(0x4007B3));
        EXPECT_GT(0, backend.SetInputFilter(0xE2FF));
        EXPECT_NE("", backend.GetErrorText(CMidiBackend::kBufferOverflow));
        EXPECT_NE("", backend.GetErrorText(CMidiBackend::kInvalidDevice));

        // The ports of a machine that has some open and close again.
        for (int id = 0; id < count; ++id)
        {
            CMidiDeviceInfo info;
            backend.GetDeviceInfo(id, info);
            if (info.input && backend.OpenInput(id, 512) == CMidiBackend::kNoError)
            {
                EXPECT_EQ(CMidiBackend::kNoError, backend.SetInputFilter(0xE2FF));
                backend.PollInput();
                backend.CloseInput();
                EXPECT_FALSE(backend.IsInputOpen());
                break;
            }
        }
        backend.Terminate();
        backend.Terminate();
        EXPECT_EQ(0, backend.CountDevices());
    }
    // Nothing keeps running when MIDI is idle.
    EXPECT_EQ(threadsBefore, ThreadNamesOfThisProcess().size());
}

// Without ALSA's sequencer, as on servers and in containers, there is no
// MIDI: the system is not started, so ALSA writes nothing to standard
// error, and every port is refused.
TEST(MidiBackendPortMidi, WithoutASequencerMidiIsUnavailableAndNothingIsWritten)
{
    CTempFolder nowhere;
    const std::string sequencer = (nowhere.Path() / "snd" / "seq").string();
    CCapturedStderr captured;
    {
        CMidiBackendPortMidi backend(sequencer);
        EXPECT_EQ(CMidiBackend::kUnavailable, backend.Initialize());
        EXPECT_EQ(CMidiBackend::kUnavailable, backend.Initialize());
        EXPECT_EQ(0, backend.CountDevices());
        CMidiDeviceInfo info;
        EXPECT_FALSE(backend.GetDeviceInfo(0, info));
        EXPECT_EQ(CMidiBackend::kFailed, backend.OpenInput(0, 512));
        EXPECT_EQ(CMidiBackend::kFailed, backend.OpenOutput(0));
        EXPECT_FALSE(backend.IsInputOpen());
        EXPECT_FALSE(backend.IsOutputOpen());
        EXPECT_EQ("no MIDI sequencer at " + sequencer + "; MIDI is off",
                  backend.GetErrorText(CMidiBackend::kUnavailable));
        backend.Terminate();
    }
    EXPECT_EQ("", captured.Text());
}

// The real default is ALSA's sequencer device: without it the system says
// so, quietly; with it PortMidi starts.
TEST(MidiBackendPortMidi, TheDefaultSequencerIsAlsas)
{
    EXPECT_STREQ("/dev/snd/seq", CMidiBackendPortMidi::kSequencer);
    CCapturedStderr captured;
    int result = CMidiBackend::kFailed;
    {
        CMidiBackendPortMidi backend;
        result = backend.Initialize();
        backend.Terminate();
    }
    const std::string written = captured.Text();
    if (HasSequencer())
    {
        EXPECT_EQ(CMidiBackend::kNoError, result);
    }
    else
    {
        EXPECT_EQ(CMidiBackend::kUnavailable, result);
        EXPECT_EQ("", written);
    }
}
