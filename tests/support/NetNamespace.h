#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

// A named network namespace of the test's own, made and removed with the
// `ip` tool. Packets sent inside it (broadcasts included) never reach the
// host's networks. Needs root; where namespaces are not permitted the
// namespace is not ready and GetFailure says why, so the test can skip.
class CNetNamespace
{
public:
    CNetNamespace()
    {
        static std::atomic<int> counter{0};
        m_name = "tavrik-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        std::string output;
        if (geteuid() != 0)
        {
            m_failure = "network namespaces need root";
        }
        else if (!RunIp("netns add " + m_name, output))
        {
            m_failure = "`ip netns add` failed: " + output;
        }
        else
        {
            m_created = true;
        }
    }
    ~CNetNamespace()
    {
        if (m_created)
        {
            std::string output;
            RunIp("netns delete " + m_name, output);
        }
    }
    CNetNamespace(const CNetNamespace&) = delete;
    CNetNamespace& operator=(const CNetNamespace&) = delete;

    bool IsReady() const { return m_created; }
    const std::string& GetFailure() const { return m_failure; }
    const std::string& GetName() const { return m_name; }

    // Runs `ip -n <name> <arguments>`; on failure the tool's output goes
    // into the failure text.
    bool Ip(const std::string& arguments)
    {
        std::string output;
        if (!RunIp("-n " + m_name + " " + arguments, output))
        {
            m_failure = "`ip " + arguments + "` failed: " + output;
            return false;
        }
        return true;
    }

    // A descriptor of the namespace for setns; the caller closes it.
    int Open() const { return open(("/run/netns/" + m_name).c_str(), O_RDONLY | O_CLOEXEC); }

    // Runs the function on a thread of its own that has entered the
    // namespace (sockets it opens stay there); false when it could not enter.
    bool RunInside(const std::function<void()>& function) const
    {
        const int fd = Open();
        if (fd < 0)
        {
            return false;
        }
        bool entered = false;
        std::thread worker(
            [&]()
            {
                entered = setns(fd, CLONE_NEWNET) == 0;
                if (entered)
                {
                    function();
                }
            });
        worker.join();
        close(fd);
        return entered;
    }

    // Joins this namespace to another by a veth pair, each end with its
    // address (for example "2.0.0.1/8") and broadcast address, and up.
    bool LinkTo(CNetNamespace& other, const std::string& ownAddress, const std::string& otherAddress)
    {
        return Ip("link add tvk0 type veth peer name tvk1 netns " + other.m_name) &&
               Ip("addr add " + ownAddress + " brd + dev tvk0") && Ip("link set tvk0 up") &&
               other.Ip("addr add " + otherAddress + " brd + dev tvk1") && other.Ip("link set tvk1 up");
    }

private:
    static bool RunIp(const std::string& arguments, std::string& output)
    {
        output.clear();
        FILE* pipe = popen(("ip " + arguments + " 2>&1").c_str(), "r");
        if (!pipe)
        {
            output = "cannot run the ip tool";
            return false;
        }
        char buffer[256];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        {
            output.append(buffer, count);
        }
        return pclose(pipe) == 0;
    }

    std::string m_name;
    std::string m_failure;
    bool m_created = false;
};
