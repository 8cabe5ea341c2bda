#include "support/ProgramNamespaceSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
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
    e2e::CNamespacePair spaces;
    if (!spaces.IsReady())
    {
        GTEST_SKIP() << "Skipped: no network namespaces here (" << spaces.GetFailure() << ")";
    }
    const int receiver = e2e::OpenListener(spaces.Desk());
    ASSERT_GE(receiver, 0);

    CTempFolder home;
    e2e::WriteFile(home.Path() / "Documents" / "Kelmar Devices" / "Tavrik" / "options.xml",
                   kSettingsWithArtNet);
    const pid_t pid = e2e::StartProgram(home.String(), spaces.Show());
    ASSERT_GT(pid, 0);

    // The sender refreshes every 125 ms; two packets show it keeps going.
    std::vector<Datagram> received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Datagram datagram;
    while (received.size() < 2 && ReceiveBefore(receiver, deadline, datagram))
    {
        received.push_back(datagram);
    }
    const int status = e2e::StopProgram(pid);
    close(receiver);

    ASSERT_EQ(2u, received.size()) << "no ArtDmx packets arrived";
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
    EXPECT_TRUE(e2e::ExitedCleanly(status)) << "wait status " << status;
}
