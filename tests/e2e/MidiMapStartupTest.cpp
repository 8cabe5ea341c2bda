#include "support/ChildProcess.h"
#include "support/NetNamespace.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

// The real program starts with a MIDI map of the operator's whose Startup
// action sets blackout, and its Art-Net output shows it. The program sends
// Art-Net to the broadcast address, so it runs in a network namespace of
// its own on a 2.x lighting network, wired by a veth pair to a second
// namespace where the test listens; nothing leaves the machine.
namespace
{
const int kArtNetPort = 6454;
const size_t kArtDmxSize = 530;
const size_t kFirstLevel = 18;

// A UDP socket on the Art-Net port inside the namespace.
int OpenListener(const CNetNamespace& space)
{
    int listener = -1;
    space.RunInside(
        [&listener]()
        {
            listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(kArtNetPort);
            address.sin_addr.s_addr = htonl(INADDR_ANY);
            if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            {
                close(listener);
                listener = -1;
            }
        });
    return listener;
}

// The levels of the first ArtDmx packets that show the patched spot (pan at
// its middle on channel 1), within a time limit; empty when none came.
std::vector<std::vector<uint8_t>> ReceiveFrames(int listener, size_t wanted, int timeoutMs)
{
    std::vector<std::vector<uint8_t>> frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (frames.size() < wanted)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            break;
        }
        pollfd entry{listener, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left.count())) <= 0)
        {
            break;
        }
        uint8_t packet[1024];
        const ssize_t length = recv(listener, packet, sizeof(packet), 0);
        if (length != static_cast<ssize_t>(kArtDmxSize) ||
            std::string(reinterpret_cast<char*>(packet), 8) != std::string("Art-Net\0", 8))
        {
            continue;
        }
        if (packet[kFirstLevel] == 127)
        {
            frames.emplace_back(packet + kFirstLevel, packet + kArtDmxSize);
        }
    }
    return frames;
}

void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file.string(), std::ios::binary) << text;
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
    CNetNamespace show;
    CNetNamespace desk;
    if (!show.IsReady() || !desk.IsReady())
    {
        GTEST_SKIP() << "Skipped: no network namespaces here ("
                     << (show.IsReady() ? desk.GetFailure() : show.GetFailure()) << ")";
    }
    if (!show.LinkTo(desk, "2.0.0.1/8", "2.0.0.2/8"))
    {
        GTEST_SKIP() << "Skipped: cannot join the namespaces by a veth pair (" << show.GetFailure()
                     << desk.GetFailure() << ")";
    }
    BlockChildSignal();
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
        const int listener = OpenListener(desk);
        ASSERT_GE(listener, 0);
        const int showFd = show.Open();
        ASSERT_GE(showFd, 0);
        Child child = Start(home.String(), {TAVRIK_EXE}, showFd);
        close(showFd);
        ASSERT_GT(child.pid, 0);
        const std::vector<std::vector<uint8_t>> frames = ReceiveFrames(listener, 3, 30000);
        kill(child.pid, SIGTERM);
        std::string output;
        ReadLines(child.output, output, 100000, 30000);
        close(child.output);
        const int status = WaitForExit(child.pid, 30000);
        close(listener);
        ASSERT_EQ(3u, frames.size()) << run.map << "; the program wrote:\n" << output;
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(0, WEXITSTATUS(status)) << output;
        for (const std::vector<uint8_t>& frame : frames)
        {
            EXPECT_EQ(255, frame[1]) << run.map;
            EXPECT_EQ(run.shutter, frame[5]) << run.map;
        }
    }
}
