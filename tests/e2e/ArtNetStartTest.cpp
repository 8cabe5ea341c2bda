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
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const kSettingsWithArtNet = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                        "<kelmar application=\"Tavrik\" version=\"1.3.96\">\n"
                                        "    <options>\n"
                                        "        <enable_artnet>on</enable_artnet>\n"
                                        "    </options>\n"
                                        "</kelmar>\n";

// One datagram with where it came from and the address it was sent to.
struct Datagram
{
    std::vector<uint8_t> bytes;
    std::string source;
    uint16_t sourcePort = 0;
    std::string destination;
};

std::string AddressText(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}

// Waits for the next datagram on the socket, at most until the deadline.
bool ReceiveBefore(int socket, std::chrono::steady_clock::time_point deadline, Datagram& datagram)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd entry{socket, POLLIN, 0};
    if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
    {
        return false;
    }
    datagram.bytes.assign(2048, 0);
    sockaddr_in from{};
    iovec part{datagram.bytes.data(), datagram.bytes.size()};
    alignas(cmsghdr) char control[256];
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof(from);
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    const ssize_t size = recvmsg(socket, &message, 0);
    if (size < 0)
    {
        return false;
    }
    datagram.bytes.resize(static_cast<size_t>(size));
    datagram.source = AddressText(from.sin_addr);
    datagram.sourcePort = ntohs(from.sin_port);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
    {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
        {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(header), sizeof(info));
            datagram.destination = AddressText(info.ipi_addr);
        }
    }
    return true;
}
} // namespace

// A typical lighting network: the host's only address is 2.0.0.1/8 and there
// is no default route, so a broadcast to 255.255.255.255 cannot leave. With
// Art-Net switched on in the settings, the program must send its ArtDmx
// packets to 2.255.255.255 from the moment it starts. The program runs in a
// network namespace of its own, joined by a veth pair to a second one where
// the test listens; nothing leaves the two namespaces.
TEST(ArtNetStart, SendsToTheLocalNetworksBroadcastAddressFromTheStart)
{
    CNetNamespace lighting;
    CNetNamespace listener;
    if (!lighting.IsReady() || !listener.IsReady())
    {
        GTEST_SKIP() << "Skipped: no network namespaces here ("
                     << (lighting.IsReady() ? listener.GetFailure() : lighting.GetFailure()) << ")";
    }
    if (!lighting.LinkTo(listener, "2.0.0.1/8", "2.0.0.2/8"))
    {
        GTEST_SKIP() << "Skipped: cannot join the namespaces by a veth pair (" << lighting.GetFailure()
                     << listener.GetFailure() << ")";
    }

    int receiver = -1;
    ASSERT_TRUE(listener.RunInside(
        [&receiver]()
        {
            receiver = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            const int on = 1;
            setsockopt(receiver, IPPROTO_IP, IP_PKTINFO, &on, sizeof(on));
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_ANY);
            address.sin_port = htons(6454);
            if (bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            {
                close(receiver);
                receiver = -1;
            }
        }));
    ASSERT_GE(receiver, 0);

    CTempFolder home;
    const boost::filesystem::path settings = home.Path() / "Documents" / "Kelmar Devices" / "Tavrik";
    boost::filesystem::create_directories(settings);
    home.Write("Documents/Kelmar Devices/Tavrik/options.xml", kSettingsWithArtNet);

    BlockChildSignal();
    const int lightingFd = lighting.Open();
    ASSERT_GE(lightingFd, 0);
    const std::string exe = TAVRIK_EXE;
    Child child = Start(home.String(), {exe}, lightingFd);
    close(lightingFd);
    ASSERT_GT(child.pid, 0);

    // The sender refreshes every 125 ms; two packets show it keeps going.
    std::vector<Datagram> received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Datagram datagram;
    while (received.size() < 2 && ReceiveBefore(receiver, deadline, datagram))
    {
        received.push_back(datagram);
    }

    kill(child.pid, SIGTERM);
    std::string output;
    ReadLines(child.output, output, 1000, 30000);
    close(child.output);
    const int status = WaitForExit(child.pid, 30000);
    close(receiver);

    ASSERT_EQ(2u, received.size()) << "no ArtDmx packets arrived; the program wrote:\n" << output;
    const std::vector<uint8_t> header = {'A',  'r',  't',  '-', 'N', 'e', 't', 0,    0x00,
                                         0x50, 0x00, 0x0E, 0,   0,   0,   0,   0x02, 0x00};
    for (const Datagram& packet : received)
    {
        ASSERT_EQ(530u, packet.bytes.size());
        EXPECT_EQ(header, std::vector<uint8_t>(packet.bytes.begin(), packet.bytes.begin() + 18));
        EXPECT_EQ("2.255.255.255", packet.destination);
        EXPECT_EQ("2.0.0.1", packet.source);
        EXPECT_EQ(6454, packet.sourcePort);
    }
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    EXPECT_NE(std::string::npos, output.find("Exited cleanly\n")) << output;
}
