#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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
const int kArtNetPort = 6454;
const size_t kArtDmxSize = 530;
const size_t kFirstLevel = 18;

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Two namespaces joined by a veth pair: "<base>-show" for the program, with
// a default route so that broadcasts leave by the pair, and "<base>-desk"
// for the listener.
class CNamespacePair
{
public:
    CNamespacePair() : m_base("tavrik-" + std::to_string(getpid()))
    {
        m_ready = Run("ip netns add " + Show());
        if (!m_ready)
        {
            return;
        }
        m_ready = Run("ip netns add " + Desk()) &&
                  Run("ip link add tvs" + std::to_string(getpid()) + " netns " + Show() +
                      " type veth peer name tvd" + std::to_string(getpid()) + " netns " + Desk()) &&
                  Run(In(Show()) + "ip link set lo up") && Run(In(Desk()) + "ip link set lo up") &&
                  Run(In(Show()) + "ip addr add 10.213.7.1/24 dev tvs" + std::to_string(getpid())) &&
                  Run(In(Desk()) + "ip addr add 10.213.7.2/24 dev tvd" + std::to_string(getpid())) &&
                  Run(In(Show()) + "ip link set tvs" + std::to_string(getpid()) + " up") &&
                  Run(In(Desk()) + "ip link set tvd" + std::to_string(getpid()) + " up") &&
                  Run(In(Show()) + "ip route add default dev tvs" + std::to_string(getpid()));
    }
    ~CNamespacePair()
    {
        Run("ip netns del " + Show());
        Run("ip netns del " + Desk());
    }
    CNamespacePair(const CNamespacePair&) = delete;
    CNamespacePair& operator=(const CNamespacePair&) = delete;

    bool IsReady() const { return m_ready; }
    std::string Show() const { return m_base + "-show"; }
    std::string Desk() const { return m_base + "-desk"; }

private:
    static std::string In(const std::string& name) { return "ip netns exec " + name + " "; }

    std::string m_base;
    bool m_ready = false;
};

// Enters the named namespace on the calling thread.
bool EnterNamespace(const std::string& name)
{
    const int fd = open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    const bool entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    return entered;
}

// A UDP socket on the Art-Net port inside the namespace; the calling thread
// returns to its own namespace afterwards.
int OpenListener(const std::string& name)
{
    const int own = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (own < 0 || !EnterNamespace(name))
    {
        if (own >= 0)
        {
            close(own);
        }
        return -1;
    }
    int listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kArtNetPort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(listener);
        listener = -1;
    }
    setns(own, CLONE_NEWNET);
    close(own);
    return listener;
}

pid_t StartProgram(const std::string& home, const std::string& space)
{
    const std::string exe = TAVRIK_EXE;
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!EnterNamespace(space))
        {
            _exit(126);
        }
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void StopProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 300 && waitpid(pid, &status, WNOHANG) == 0; ++waited)
    {
        poll(nullptr, 0, 100);
    }
    if (waitpid(pid, &status, WNOHANG) == 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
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
    CNamespacePair spaces;
    if (!spaces.IsReady())
    {
        GTEST_SKIP() << "network namespaces are not permitted here";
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
        StopProgram(pid);
        close(listener);
        ASSERT_EQ(3u, frames.size()) << run.map;
        for (const std::vector<uint8_t>& frame : frames)
        {
            EXPECT_EQ(255, frame[1]) << run.map;
            EXPECT_EQ(run.shutter, frame[5]) << run.map;
        }
    }
}
