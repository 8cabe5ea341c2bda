#pragma once

// The real program started by an end-to-end test in a network namespace of
// its own, wired by a veth pair to a second namespace where the test
// listens for its Art-Net output. The program sends Art-Net to the
// broadcast address; this way nothing leaves the machine.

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
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace e2e
{
const int kArtNetPort = 6454;
const size_t kArtDmxSize = 530;
const size_t kFirstLevel = 18;

inline bool Run(const std::string& command)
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
inline bool EnterNamespace(const std::string& name)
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
inline int OpenListener(const std::string& name)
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

inline pid_t StartProgram(const std::string& home, const std::string& space)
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

inline void StopProgram(pid_t pid)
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

// The levels (channel 1 first) of the first ArtDmx packets that pass the
// check, within a time limit; fewer when no more came.
inline std::vector<std::vector<uint8_t>>
ReceiveFrames(int listener, size_t wanted, int timeoutMs,
              const std::function<bool(const uint8_t* levels)>& wantedFrame)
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
        if (wantedFrame(packet + kFirstLevel))
        {
            frames.emplace_back(packet + kFirstLevel, packet + kArtDmxSize);
        }
    }
    return frames;
}

inline void WriteFile(const boost::filesystem::path& file, const std::string& text)
{
    boost::filesystem::create_directories(file.parent_path());
    std::ofstream(file.string(), std::ios::binary) << text;
}

} // namespace e2e
