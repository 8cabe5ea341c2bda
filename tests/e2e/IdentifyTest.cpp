#include "platform/LoopWaker.h"
#include "platform/UdpSocket.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace
{
const uint32_t kLoopback = 0x7F000001;
} // namespace

// The real program on its real port: a peer on the same machine asks who
// is there and gets the identify reply.
TEST(Identify, TheRunningProgramAnswersOnUdp16945)
{
    CTempFolder home;
    const std::string exe = TAVRIK_EXE;
    const pid_t pid = fork();
    if (pid == 0)
    {
        setenv("HOME", home.String().c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);

    CUdpSocket peer;
    ASSERT_TRUE(peer.Open(0));
    CLoopWaker waker;
    const std::string request = "kelmar_identify";
    std::string reply;
    // The server comes up a moment after the start: ask again every 100 ms,
    // for at most 30 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reply.empty() && std::chrono::steady_clock::now() < deadline)
    {
        peer.SendTo(kLoopback, 16945, reinterpret_cast<const uint8_t*>(request.data()), request.size());
        waker.Wait(peer.GetDescriptor(), 100);
        uint8_t buffer[2048];
        uint32_t host = 0;
        uint16_t port = 0;
        const long length = peer.ReceiveFrom(buffer, sizeof(buffer), host, port);
        if (length > 0)
        {
            reply.assign(reinterpret_cast<char*>(buffer), static_cast<size_t>(length));
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(0u, reply.find("<?xml version=\"1.0\" ?> <kelmar_identify label=\"Tavrik\"> <version>1.3.96</version> "
                             "<os>Linux</os> <ip>"))
        << reply;
    EXPECT_NE(std::string::npos, reply.find("</ip> <port>16945</port> </kelmar_application>")) << reply;
}
