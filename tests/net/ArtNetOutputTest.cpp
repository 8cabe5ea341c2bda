#include "net/ArtNetOutput.h"

#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "support/DeviceTestSupport.h"
#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <SDL_net.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// A UDP socket on a free loopback port that the sender is pointed at.
class LoopbackReceiver
{
public:
    LoopbackReceiver()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(0, bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        socklen_t length = sizeof(address);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackReceiver() { close(m_socket); }

    uint16_t GetPort() const { return m_port; }

    // The next datagram, or an empty one when none came within the bound.
    Bytes Receive()
    {
        pollfd entry{m_socket, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(kTestBound.count() * 1000)) <= 0)
        {
            return Bytes();
        }
        Bytes data(2048);
        const ssize_t size = recv(m_socket, data.data(), data.size(), 0);
        data.resize(size > 0 ? static_cast<size_t>(size) : 0);
        return data;
    }
    // Whether a datagram is already waiting; never waits.
    bool HasPending()
    {
        pollfd entry{m_socket, POLLIN, 0};
        return poll(&entry, 1, 0) > 0;
    }

private:
    int m_socket = -1;
    uint16_t m_port = 0;
};

class ArtNetOutputTest : public ::testing::Test
{
protected:
    ArtNetOutputTest() : universes(nullptr), output(nullptr)
    {
        SDLNet_Init();
        universe = universes.AddUniverse();
        output.Bind(&universes);
        output.SetLocalPort(0);
        const uint16_t port = receiver.GetPort();
        output.SetDestinationSource([port](IPaddress& destination)
                                    { return SDLNet_ResolveHost(&destination, "127.0.0.1", port) == 0; });
        output.SetWakeFactory(
            [this]()
            {
                wakes.push_back(std::make_shared<CWakeControl>(true));
                return std::unique_ptr<CThreadWake>(new CSteppedWake(wakes.back()));
            });
    }
    ~ArtNetOutputTest() override
    {
        output.Unbind();
        SDLNet_Quit();
    }

    // Enables the sender and waits until it sleeps with its socket open.
    void Enable()
    {
        const size_t before = wakes.size();
        output.SetEnabled(true);
        ASSERT_EQ(before + 1, wakes.size());
        ASSERT_TRUE(wakes.back()->WaitForWaits(1));
    }
    // Waits until the sender has gone back to sleep after `waits` waits.
    void Settle(int waits) { ASSERT_TRUE(wakes.back()->WaitForWaits(waits)); }

    CScopedLogger log;
    LoopbackReceiver receiver;
    CUniverseManager universes;
    CUniverse* universe = nullptr;
    CArtNetOutput output;
    std::vector<std::shared_ptr<CWakeControl>> wakes;
};

Bytes ExpectedPacket(uint8_t subUni, const std::vector<std::pair<int, uint8_t>>& levels)
{
    Bytes packet = {'A',  'r',  't',  '-', 'N', 'e',    't', 0,    0x00,
                    0x50, 0x00, 0x0E, 0,   0,   subUni, 0,   0x02, 0x00};
    packet.resize(530, 0);
    for (const auto& level : levels)
    {
        packet[18 + static_cast<size_t>(level.first)] = level.second;
    }
    return packet;
}
} // namespace

TEST(ArtNetPacket, HeaderAndLevels)
{
    const struct
    {
        uint32_t universe;
        uint8_t subUni;
    } cases[] = {{0, 0}, {3, 3}, {259, 3}, {255, 255}};
    uint8_t levels[512];
    for (int i = 0; i < 512; ++i)
    {
        levels[i] = static_cast<uint8_t>(i * 7);
    }
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.universe);
        uint8_t packet[530];
        std::memset(packet, 0xAA, sizeof(packet));
        CArtNetOutput::BuildPacket(levels, test.universe, packet);
        Bytes expected = ExpectedPacket(test.subUni, {});
        std::memcpy(expected.data() + 18, levels, 512);
        EXPECT_EQ(expected, Bytes(packet, packet + 530));
    }
}

TEST(ArtNetPacket, BroadcastAddressFollowsTheLocalNetwork)
{
    const struct
    {
        const char* local;
        const char* broadcast;
    } cases[] = {{"2.0.0.1", "2.255.255.255"},        {"2.168.1.1", "2.255.255.255"},
                 {"192.168.1.10", "255.255.255.255"}, {"20.1.1.1", "255.255.255.255"},
                 {"error", "255.255.255.255"},        {"", "255.255.255.255"}};
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.broadcast, CArtNetOutput::GetBroadcastAddress(test.local)) << test.local;
    }
}

TEST(ArtNetPacket, DefaultDestinationIsTheBroadcastAddressForTheLocalAddressOnPort6454)
{
    SDLNet_Init();
    const struct
    {
        const char* local;
        uint8_t first;
    } cases[] = {{"2.0.0.1", 2}, {"2.100.7.9", 2}, {"192.168.1.10", 255}, {"", 255}, {"error", 255}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.local);
        IPaddress destination{};
        ASSERT_TRUE(CArtNetOutput::ResolveDefaultDestination(test.local, destination));
        // SDL_net keeps the host and the port in network byte order.
        const uint8_t* host = reinterpret_cast<const uint8_t*>(&destination.host);
        EXPECT_EQ((Bytes{test.first, 255, 255, 255}), Bytes(host, host + 4));
        EXPECT_EQ(6454, ntohs(destination.port));
    }
    SDLNet_Quit();
}

TEST_F(ArtNetOutputTest, SendsNothingUntilEnabled)
{
    universe->SetChannel(0, 10);
    output.Tick(0.025f);
    EXPECT_FALSE(output.IsEnabled());
    EXPECT_TRUE(wakes.empty());
    // The tick still takes the frame, so the mark is clear.
    EXPECT_FALSE(universe->IsChanged());
    output.SetEnabled(false);
    EXPECT_FALSE(output.IsEnabled());
}

TEST_F(ArtNetOutputTest, SendsOnEveryChangeAndAtLeastEvery125Ms)
{
    Enable();
    // No frame has been taken yet: the sender has nothing to send.
    EXPECT_FALSE(receiver.HasPending());

    universe->SetChannel(0, 10);
    universe->SetChannel(511, 20);
    output.Tick(0.025f);
    EXPECT_EQ(ExpectedPacket(0, {{0, 10}, {511, 20}}), receiver.Receive());
    Settle(2);

    // A tick without a change wakes nobody.
    const int signals = wakes.back()->GetSignals();
    output.Tick(0.025f);
    EXPECT_EQ(signals, wakes.back()->GetSignals());

    // An unchanged universe still goes out when the wait runs out.
    for (int period = 0; period < 3; ++period)
    {
        wakes.back()->Elapse();
        EXPECT_EQ(ExpectedPacket(0, {{0, 10}, {511, 20}}), receiver.Receive());
        Settle(3 + period);
    }
    for (uint32_t timeout : wakes.back()->GetTimeouts())
    {
        EXPECT_EQ(125u, timeout);
    }
    EXPECT_FALSE(receiver.HasPending());
}

TEST_F(ArtNetOutputTest, PacketsCarryTheFrameCopiedAtTheTick)
{
    Enable();
    universe->SetChannel(5, 50);
    output.Tick(0.025f);
    EXPECT_EQ(ExpectedPacket(0, {{5, 50}}), receiver.Receive());
    Settle(2);

    // A frame half rendered (no tick yet) never leaves.
    universe->SetChannel(5, 51);
    universe->SetChannel(6, 60);
    wakes.back()->Elapse();
    EXPECT_EQ(ExpectedPacket(0, {{5, 50}}), receiver.Receive());
    Settle(3);

    output.Tick(0.025f);
    EXPECT_EQ(ExpectedPacket(0, {{5, 51}, {6, 60}}), receiver.Receive());
}

TEST_F(ArtNetOutputTest, UniverseNumberGoesIntoTheNextPacket)
{
    Enable();
    output.Tick(0.025f);
    EXPECT_EQ(ExpectedPacket(0, {}), receiver.Receive());
    Settle(2);
    output.SetUniverse(259);
    wakes.back()->Elapse();
    EXPECT_EQ(ExpectedPacket(3, {}), receiver.Receive());
}

TEST_F(ArtNetOutputTest, NoUniverseMeansNoPacket)
{
    universes.Clear();
    Enable();
    output.Tick(0.025f);
    wakes.back()->Elapse();
    Settle(2);
    EXPECT_FALSE(receiver.HasPending());
}

TEST_F(ArtNetOutputTest, EnableAndDisableCycles)
{
    Enable();
    output.SetEnabled(true);
    EXPECT_EQ(1u, wakes.size());

    output.SetEnabled(false);
    EXPECT_FALSE(output.IsEnabled());
    EXPECT_TRUE(wakes.back()->IsCancelled());
    output.SetEnabled(false);
    EXPECT_FALSE(output.IsEnabled());

    // Changes while off are not sent; switching on again sends the frame.
    universe->SetChannel(1, 11);
    output.Tick(0.025f);
    EXPECT_FALSE(receiver.HasPending());
    Enable();
    EXPECT_EQ(2u, wakes.size());
    EXPECT_EQ(ExpectedPacket(0, {{1, 11}}), receiver.Receive());

    universe->SetChannel(1, 12);
    output.Tick(0.025f);
    EXPECT_EQ(ExpectedPacket(0, {{1, 12}}), receiver.Receive());

    output.Unbind();
    EXPECT_FALSE(output.IsEnabled());
}

TEST_F(ArtNetOutputTest, TheSenderThreadCarriesItsName)
{
    Enable();
    EXPECT_TRUE(WaitForThreadName("artnet", 10000));
}

TEST_F(ArtNetOutputTest, AFailedSocketIsLoggedOnceAndCanBeRestarted)
{
    std::atomic<bool> reachable{false};
    const uint16_t port = receiver.GetPort();
    output.SetDestinationSource(
        [&reachable, port](IPaddress& destination)
        { return reachable && SDLNet_ResolveHost(&destination, "127.0.0.1", port) == 0; });
    output.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([this]() { return !output.IsSending(); }));
    EXPECT_TRUE(output.IsEnabled());
    EXPECT_EQ(1, log.Count("ArtNetOutput", "Could not resolve the destination"));

    // Switching on again retries at once, without a stale thread in the way,
    // and the same failure is not logged again.
    output.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([this]() { return !output.IsSending(); }));
    output.SetEnabled(false);
    output.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([this]() { return !output.IsSending(); }));
    EXPECT_EQ(1, log.CountSource("ArtNetOutput"));
    EXPECT_EQ(3u, wakes.size());

    reachable = true;
    output.SetEnabled(false);
    Enable();
    EXPECT_TRUE(output.IsSending());
    universe->SetChannel(2, 22);
    output.Tick(0.025f);
    EXPECT_EQ(ExpectedPacket(0, {{2, 22}}), receiver.Receive());
}

namespace
{
// A port no socket holds at the moment.
uint16_t FreeUdpPort()
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// The bytes waiting in the receive queue of the UDP socket bound to the
// port, as the kernel's socket table shows them; -1 when no socket holds it.
long ReceiveQueueOfPort(uint16_t port)
{
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // the column names
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        const size_t colon = local.find(':');
        if (colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port)
        {
            continue;
        }
        return static_cast<long>(std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16));
    }
    return -1;
}
} // namespace

TEST_F(ArtNetOutputTest, TheSocketKeepsNoReceiveQueue)
{
    // The sender listens on its port and sends to it, as its broadcasts come
    // back to it on a real network; another node sends there too.
    const uint16_t port = FreeUdpPort();
    output.SetLocalPort(port);
    output.SetDestinationSource([port](IPaddress& destination)
                                { return SDLNet_ResolveHost(&destination, "127.0.0.1", port) == 0; });
    const int node = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    const uint8_t other[CArtNetOutput::kPacketSize] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};

    Enable();
    ASSERT_EQ(0, ReceiveQueueOfPort(port));
    universe->SetChannel(0, 10);
    output.Tick(0.025f);
    Settle(2);
    for (int pass = 0; pass < 60; ++pass)
    {
        for (int packet = 0; packet < 3; ++packet)
        {
            sendto(node, other, sizeof(other), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
        }
        wakes.back()->Elapse();
        Settle(3 + pass);
    }
    // At most its own last packet waits: without reading, some 240 packets
    // would (the kernel's whole receive buffer).
    const long waiting = ReceiveQueueOfPort(port);
    EXPECT_GE(waiting, 0);
    EXPECT_LE(waiting, 4096);
    close(node);
}
