/*
 * Tests the UDP server that carries client records and answers identify requests. HandlePacket is
 * the entry point for each received datagram. An identify request gets a fixed reply; a whole
 * record goes to the bound CClientManager only while the options' web server switch is on;
 * anything shorter is dropped. Several tests call HandlePacket directly without starting the
 * thread. The loopback tests start the server with SetRunning on port 0, wait until
 * GetListeningPort is nonzero, and talk to it from a CUdpSocket. Before it runs, the server is
 * bound to the options and the registry, and the registry is bound back to the server.
 */
#include "net/ServerUdp.h"

#include "engine/core/Options.h"
#include "net/ClientManager.h"
#include "net/ClientRecord.h"
#include "platform/LoopWaker.h"
#include "platform/UdpSocket.h"
#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace
{
const uint32_t kLoopback = 0x7F000001;

// Passes the text's bytes with its full size, so embedded zero bytes reach the check.
bool IsIdentify(const std::string& text)
{
    return CServerUdp::IsIdentifyRequest(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The settings part that the server reads: the web server switch.
class CSwitchParent : public CEnginePart
{
public:
    // COptions needs a parent part; this one does nothing with any macro it is given.
    CSwitchParent() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    void Post(const CMacroList&) override {}
    void Notify(const CMacro&) override {}
};

// Waits for one datagram on the socket, up to the limit.
long ReceiveWithin(CUdpSocket& socket, uint8_t* buffer, size_t size, uint16_t& fromPort, int timeoutMs)
{
    CLoopWaker waker;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        uint32_t host = 0;
        // ReceiveFrom gives a negative count when nothing is waiting, which the loop takes as a
        // cue to wait, not as an error.
        const long received = socket.ReceiveFrom(buffer, size, host, fromPort);
        if (received >= 0)
        {
            return received;
        }
        // The time left is recomputed on each pass, so repeated wakeups cannot stretch the wait
        // past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            return -1;
        }
        // Sleeps until the socket is readable or the time left runs out, instead of spinning.
        waker.Wait(socket.GetDescriptor(), static_cast<int>(left.count()));
    }
}

// Port 0 means not yet listening. The server fills in the bound port from its own thread, so this
// yields and rechecks for up to 10 s.
bool WaitForListening(const CServerUdp& server)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.GetListeningPort() == 0 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
    }
    return server.GetListeningPort() != 0;
}
} // namespace

TEST(ServerUdp, IdentifyRequestsMatchTheWholeTextInAnyCase)
{
    struct Case
    {
        std::string text;
        bool identify;
    };
    // Matching ignores case and covers the whole word. A zero byte after the word ends the text,
    // but a leading zero byte or space, a shorter word or a longer word fails.
    const Case cases[] = {
        {"kelmar_identify", true},
        {"KELMAR_IDENTIFY", true},
        {"Kelmar_Identify", true},
        {std::string("kelmar_identify\0garbage", 23), true},
        {"kelmar_identif", false},
        {"kelmar_identifyx", false},
        {" kelmar_identify", false},
        {"", false},
        {std::string("\0kelmar_identify", 16), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.identify, IsIdentify(c.text)) << c.text;
    }
}

TEST(ServerUdp, TheIdentifyReplyIsTheExactText)
{
    // The reply is built from the label, version, system, address and port, in that order.
    EXPECT_EQ("<?xml version=\"1.0\" ?> <kelmar_identify label=\"Tavrik\"> <version>1.3.96</version> "
              "<os>Linux</os> <ip>2.0.0.1</ip> <port>16945</port> </kelmar_application>",
              CServerUdp::BuildIdentifyReply("Tavrik", "1.3.96", "Linux", "2.0.0.1", 16945));
    CServerUdp server;
    // A default server's reply already names kPort.
    EXPECT_NE(std::string::npos, server.GetIdentifyReply().find("<port>16945</port>"));
    EXPECT_EQ(16945, CServerUdp::kPort);
}

TEST(ServerUdp, RecordsReachTheRegistryOnlyWhileTheWebServerIsOn)
{
    CSwitchParent parent;
    COptions options(&parent);
    CClientManager clients;
    CServerUdp server;
    server.Bind(&options, &clients);
    clients.Bind(&server, nullptr);
    std::vector<uint8_t> record(kClientRecordSize);
    WriteClientRecord(CClientMessage(11, 50), record.data());
    CClientAddress sender;
    sender.SetHost(kLoopback);
    sender.port = 4000;

    // The switch starts off, so a whole record is dropped here.
    server.HandlePacket(record.data(), record.size(), sender);
    EXPECT_TRUE(clients.GetClients().empty());
    options.SetEnableWebServer(true);
    const std::string reply = "<?xml version=\"1.0\" ?> <kelmar_identify label=\"Other\">";
    server.HandlePacket(reinterpret_cast<const uint8_t*>(reply.data()), reply.size(), sender);
    EXPECT_TRUE(clients.GetClients().empty()) << "another program's identify reply is no record";
    server.HandlePacket(record.data(), record.size(), sender);
    EXPECT_EQ(1u, clients.GetClients().size());
}

TEST(ServerUdp, DatagramsShorterThanAWholeRecordAreDropped)
{
    CSwitchParent parent;
    COptions options(&parent);
    options.SetEnableWebServer(true);
    CClientManager clients;
    CServerUdp server;
    server.Bind(&options, &clients);
    clients.Bind(&server, nullptr);
    // A class 11 record is answered with a whole record: its first 20 bytes
    // must not be, nor any cut short of 1044.
    std::vector<uint8_t> record(kClientRecordSize);
    WriteClientRecord(CClientMessage(11, 50), record.data());
    CClientAddress sender;
    sender.SetHost(kLoopback);
    sender.port = 4000;
    // The header-sized cut, a 100-byte cut and a 1043-byte cut are each dropped before the
    // registry sees them.
    for (size_t length : {kClientRecordHeaderSize, size_t(100), kClientRecordSize - 1})
    {
        server.HandlePacket(record.data(), length, sender);
    }
    EXPECT_TRUE(clients.GetClients().empty());
    EXPECT_EQ(0u, clients.GetCountPending());
    // Only the whole record registers its sender and leaves one record waiting for Tick.
    server.HandlePacket(record.data(), record.size(), sender);
    EXPECT_EQ(1u, clients.GetClients().size());
    EXPECT_EQ(1u, clients.GetCountPending());
}

TEST(ServerUdp, AnswersIdentifyAndCarriesRecordsOverLoopback)
{
    CSwitchParent parent;
    COptions options(&parent);
    options.SetEnableWebServer(false);
    CClientManager clients;
    CServerUdp server;
    server.Bind(&options, &clients);
    clients.Bind(&server, nullptr);
    // Port 0 lets the system pick a free port, read back through GetListeningPort.
    server.SetPort(0);
    server.SetRunning(true);
    ASSERT_TRUE(WaitForListening(server));
    const uint16_t port = server.GetListeningPort();

    CUdpSocket peer;
    ASSERT_TRUE(peer.Open(0));
    // An identify request is answered even with the web server off, from a
    // socket of its own, to the port the request came from.
    const std::string request = "KELMAR_identify";
    ASSERT_TRUE(
        peer.SendTo(kLoopback, port, reinterpret_cast<const uint8_t*>(request.data()), request.size()));
    uint8_t buffer[2048];
    uint16_t from = 0;
    const long length = ReceiveWithin(peer, buffer, sizeof(buffer), from, 10000);
    ASSERT_GT(length, 0);
    EXPECT_EQ(server.GetIdentifyReply(),
              std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(length)));
    EXPECT_NE(port, from);

    // Ten queued records all leave, each as one 1044-byte datagram.
    options.SetEnableWebServer(true);
    std::vector<uint8_t> record(kClientRecordSize);
    WriteClientRecord(CClientMessage(11, 1), record.data());
    // The record registers the peer. The hand-off to the registry runs on the server thread, so
    // the loop below waits for it before broadcasting.
    ASSERT_TRUE(peer.SendTo(kLoopback, port, record.data(), record.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clients.GetCountPending() == 0 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
    }
    ASSERT_EQ(1u, clients.GetClients().size());
    // Each notification carries its number in index1, so the reads below check that all ten
    // arrive, in order.
    for (int i = 0; i < 10; ++i)
    {
        CClientMessage notification(41, 0);
        notification.SetIndex1(i);
        clients.Broadcast(notification);
    }
    for (int i = 0; i < 10; ++i)
    {
        const long size = ReceiveWithin(peer, buffer, sizeof(buffer), from, 10000);
        ASSERT_EQ(static_cast<long>(kClientRecordSize), size) << i;
        EXPECT_EQ(port, from);
        CClientMessage message;
        ASSERT_TRUE(ReadClientRecord(buffer, static_cast<size_t>(size), CClientAddress(), message));
        EXPECT_EQ(i, message.GetIndex1());
    }
    // After stopping, IsRunning is false and the listening port reads 0 again.
    server.SetRunning(false);
    EXPECT_FALSE(server.IsRunning());
    EXPECT_EQ(0, server.GetListeningPort());
}

TEST(ServerUdp, ATakenPortEndsTheThreadAndLeavesTheProgramRunning)
{
    CUdpSocket holder;
    ASSERT_TRUE(holder.Open(0));
    CServerUdp server;
    // The holder keeps the port bound, so the server thread cannot open it; stopping must still
    // return, and the port must read 0.
    server.SetPort(holder.GetLocalPort());
    server.SetRunning(true);
    server.SetRunning(false);
    EXPECT_EQ(0, server.GetListeningPort());
}

TEST(ServerUdp, TheServerThreadCarriesItsNameWhileItRuns)
{
    CServerUdp server;
    server.SetPort(0);
    server.SetRunning(true);
    ASSERT_TRUE(WaitForListening(server));
    // The thread names itself before it opens the port, so a listening
    // server shows under its name, once.
    EXPECT_EQ(1, CountThreadsNamed("udp-server"));
    // After stopping, the name must vanish within 10 s, showing the thread has ended.
    server.SetRunning(false);
    EXPECT_TRUE(WaitForThreadNameGone("udp-server", 10000));
}
