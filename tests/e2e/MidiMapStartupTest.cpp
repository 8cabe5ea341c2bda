#include "support/ProgramNamespaceSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <string>
#include <vector>

namespace fs = boost::filesystem;

// The real program starts with a MIDI map of the operator's whose Startup
// action sets blackout, and its Art-Net output shows it. The program sends
// Art-Net to the broadcast address, so it runs in a network namespace of
// its own, wired by a veth pair to a second namespace where the test
// listens; nothing leaves the machine.
namespace
{
using namespace e2e;

// The levels of the first ArtDmx packets that show the patched spot (pan at
// its middle on channel 1), within a time limit; empty when none came.
std::vector<std::vector<uint8_t>> ReceiveFrames(int listener, size_t wanted, int timeoutMs)
{
    return e2e::ReceiveFrames(listener, wanted, timeoutMs,
                              [](const uint8_t* levels) { return levels[0] == 127; });
}

// A data folder with one Generic Spot at 1:1, Art-Net on, the update checks
// off, and the user map "Dark Start" selected or not.
void PrepareHome(const CTempFolder& home, const std::string& selectedMap)
{
    const fs::path data = home.Path() / "Documents" / "Kelmar Devices" / "Tavrik";
    WriteFile(
        data / "show01.xml",
        "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
        "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Spot\" mode=\"Standard\" label=\"Spot01\" "
        "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n");
    WriteFile(data / "options.xml",
              "<?xml version=\"1.0\" ?>\n<kelmar application=\"Tavrik\" version=\"1.3.96\">\n"
              "<options>\n<enable_artnet>on</enable_artnet>\n<check_updates>off</check_updates>\n"
              "<check_data>off</check_data>\n<midi_map>" +
                  selectedMap + "</midi_map>\n</options>\n</kelmar>\n");
    WriteFile(data / "Midimaps" / "User" / "dark.xml",
              "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\" revision=\"1\">\n"
              "<midimaps>\n<midimap label=\"Dark Start\">\n"
              "<actionlist enabled=\"true\" label=\"start-up\" source=\"System\">\n<action label=\"Dark\">\n"
              "<trigger type=\"Unsigned\" specifier=\"Down\">Startup</trigger>\n<tasks>\n"
              "<task type=\"Special\" function=\"Set\" feature=\"Blackout\">\n"
              "<argument type=\"Bool\">On</argument>\n</task>\n</tasks>\n</action>\n</actionlist>\n"
              "</midimap>\n</midimaps>\n</show>\n");
}
} // namespace

TEST(MidiMapStartup, TheStartupActionOfTheSelectedUserMapSetsBlackout)
{
    CNamespacePair spaces;
    if (!spaces.IsReady())
    {
        GTEST_SKIP() << "network namespaces are not permitted here (" << spaces.GetFailure() << ")";
    }
    // Without the map the spot's shutter stands at its default; with it the
    // blackout closes the shutter (channel 6) from the first frame on.
    const struct
    {
        const char* map;
        uint8_t shutter;
    } runs[] = {{"", 8}, {"[USER]Dark Start", 0}};
    for (const auto& run : runs)
    {
        CTempFolder home;
        PrepareHome(home, run.map);
        const int listener = OpenListener(spaces.Desk());
        ASSERT_GE(listener, 0);
        const pid_t pid = StartProgram(home.String(), spaces.Show());
        ASSERT_GT(pid, 0);
        const std::vector<std::vector<uint8_t>> frames = ReceiveFrames(listener, 3, 30000);
        const int status = StopProgram(pid);
        close(listener);
        ASSERT_EQ(3u, frames.size()) << run.map;
        EXPECT_TRUE(ExitedCleanly(status)) << run.map << ": wait status " << status;
        for (const std::vector<uint8_t>& frame : frames)
        {
            EXPECT_EQ(255, frame[1]) << run.map;
            EXPECT_EQ(run.shutter, frame[5]) << run.map;
        }
    }
}
