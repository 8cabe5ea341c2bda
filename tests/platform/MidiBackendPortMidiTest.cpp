#include "platform/MidiBackendPortMidi.h"

#include "support/ThreadNames.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

// PortMidi over ALSA as it is on the machine: on one without sound devices
// it lists no port, and everything that needs a port is refused cleanly.
TEST(MidiBackendPortMidi, StartsListsAndRefusesWhatIsNotThere)
{
    const size_t threadsBefore = ThreadNamesOfThisProcess().size();
    for (int round = 0; round < 2; ++round)
    {
        CMidiBackendPortMidi backend;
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
