#pragma once

// The real program started by an end-to-end test in a network namespace of
// its own, wired by a veth pair to a second namespace where the test
// listens for its Art-Net output. The program sends Art-Net to the
// broadcast address; this way nothing leaves the machine. The namespaces
// need root; where they are not permitted the pair is not ready and the
// test skips, saying why.

#include "support/NetNamespace.h"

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
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace e2e
{
const int kArtNetPort = 6454;
const size_t kArtDmxSize = 530;
const size_t kFirstLevel = 18;

// Two namespaces joined by a veth pair as a typical lighting network: the
// program's "show" namespace has only 2.0.0.1/8 and no default route, the
// listener's "desk" namespace 2.0.0.2/8. The program's broadcasts reach the
// desk only when it sends them to 2.255.255.255.
class CNamespacePair
{
public:
    CNamespacePair()
    {
        m_ready = m_show.IsReady() && m_desk.IsReady() && m_show.Ip("link set lo up") &&
                  m_desk.Ip("link set lo up") && m_show.LinkTo(m_desk, "2.0.0.1/8", "2.0.0.2/8");
    }
    CNamespacePair(const CNamespacePair&) = delete;
    CNamespacePair& operator=(const CNamespacePair&) = delete;

    bool IsReady() const { return m_ready; }
    // Why the pair is not ready, for the skip message.
    std::string GetFailure() const { return m_show.GetFailure() + m_desk.GetFailure(); }
    std::string Show() const { return m_show.GetName(); }
    std::string Desk() const { return m_desk.GetName(); }

private:
    CNetNamespace m_show;
    CNetNamespace m_desk;
    bool m_ready = false;
};

// Enters the named namespace on the calling thread.
inline bool EnterNamespace(const std::string& name)
{
    const int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    const bool entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    return entered;
}

// Runs the work inside the named namespace on the calling thread, which
// returns to its own namespace afterwards (sockets made meanwhile stay in
// the named one); false, without running it, when it cannot be entered.
inline bool InNamespace(const std::string& name, const std::function<void()>& work)
{
    const int own = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (own < 0)
    {
        return false;
    }
    const bool entered = EnterNamespace(name);
    if (entered)
    {
        work();
        setns(own, CLONE_NEWNET);
    }
    close(own);
    return entered;
}

// A UDP socket on the Art-Net port inside the namespace.
inline int OpenListener(const std::string& name)
{
    int listener = -1;
    InNamespace(name,
                [&]()
                {
                    listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
                    // Each datagram can tell the address it was sent to.
                    const int on = 1;
                    setsockopt(listener, IPPROTO_IP, IP_PKTINFO, &on, sizeof(on));
                    sockaddr_in address{};
                    address.sin_family = AF_INET;
                    address.sin_port = htons(kArtNetPort);
                    address.sin_addr.s_addr = htonl(INADDR_ANY);
                    if (listener >= 0 &&
                        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
                    {
                        close(listener);
                        listener = -1;
                    }
                });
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

// Stops the program and returns its wait status; -1 when it had to be
// killed.
inline int StopProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 300; ++waited)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            return status;
        }
        poll(nullptr, 0, 100);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The program ended by itself with status 0: a sanitizer report in a
// sanitizer build ends it with another status.
inline bool ExitedCleanly(int status)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
