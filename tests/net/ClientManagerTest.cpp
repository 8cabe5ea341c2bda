/*
 * Checks the client registry that sits between the UDP server and the engine. Records come in
 * through Receive and are only queued. They are handled on Tick, and the answers from Tick and
 * from Broadcast land in the server's send queue. The fixture binds the registry to a server that
 * is never started, so GetQueued shows exactly what would have been sent, read after the Tick or
 * Broadcast that fills it. The cases cover one entry per host, address order, silence timeouts,
 * class 11 answers, hand-off to the playback manager, short datagrams and the size limits.
 */
#include "net/ClientManager.h"

#include "engine/core/Options.h"
#include "engine/playback/PlaybackManager.h"
#include "net/ClientRecord.h"
#include "net/ServerUdp.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every address shares its first three bytes, so the tests tell hosts apart by the last byte and
// the port alone.
CClientAddress Host(uint8_t last, uint16_t port)
{
    CClientAddress address;
    address.bytes[0] = 192;
    address.bytes[1] = 168;
    address.bytes[2] = 1;
    address.bytes[3] = last;
    address.port = port;
    return address;
}

// Encodes one whole record of kClientRecordSize bytes, as a peer would send it. The default value
// carries no data, which suits records whose value is never read.
std::vector<uint8_t> Record(int32_t classId, int32_t attribute, const CValue& value = CValue(vtUnknown))
{
    CClientMessage message(classId, attribute);
    message.SetValue(value);
    std::vector<uint8_t> bytes(kClientRecordSize);
    WriteClientRecord(message, bytes.data());
    return bytes;
}

// A registry over a server that is never started: what it sends stays in
// the server's queue for the test to read.
class ClientManagerTest : public ::testing::Test
{
protected:
    // Binding with no playback manager means only records the registry answers itself produce
    // output; the playback test binds again with a manager.
    ClientManagerTest() { clients.Bind(&server, nullptr); }
    void Receive(uint8_t host, uint16_t port, const std::vector<uint8_t>& bytes)
    {
        clients.Receive(bytes.data(), bytes.size(), Host(host, port));
    }

    CServerUdp server;
    CClientManager clients;
};
} // namespace

TEST_F(ClientManagerTest, OneEntryPerHostKeepingTheFirstPort)
{
    Receive(20, 5000, Record(99, 1));
    // The same host sends from another port: the test expects no second entry, and the stored port
    // stays 5000 from the first record.
    Receive(20, 6000, Record(11, 50));
    ASSERT_EQ(1u, clients.GetClients().size());
    EXPECT_EQ(5000, clients.GetClients()[0].address.port);
    // Only now are the two waiting records handled. The class 99 record queues nothing, so the one
    // queued answer belongs to the class 11 record from port 6000.
    clients.Tick(0.025f);
    // The answer goes to the port the record came from.
    std::vector<CClientMessage> queued = server.GetQueued();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(6000, queued[0].GetAddress().port);
    EXPECT_EQ(CValue(static_cast<uint32_t>(1)), queued[0].GetValue());
    // A notification goes to the client's first port.
    CClientMessage notification(41, 0);
    notification.SetIndex1(3);
    notification.SetValue(CValue(static_cast<uint32_t>(301)));
    clients.Broadcast(notification);
    // GetQueued returns the whole queue, not only new entries, so the earlier answer is still item
    // 0 and the notification is item 1.
    queued = server.GetQueued();
    ASSERT_EQ(2u, queued.size());
    EXPECT_EQ(5000, queued[1].GetAddress().port);
}

TEST_F(ClientManagerTest, NotificationsReachEveryClientInAddressOrder)
{
    // Hosts register in the order 30, 10, 20. The expected send order 10, 20, 30 shows that
    // Broadcast walks clients sorted by address, not by arrival.
    Receive(30, 1, Record(99, 1));
    Receive(10, 2, Record(99, 1));
    Receive(20, 3, Record(99, 1));
    clients.Broadcast(CClientMessage(41, 0));
    const std::vector<CClientMessage> queued = server.GetQueued();
    ASSERT_EQ(3u, queued.size());
    EXPECT_EQ(10, queued[0].GetAddress().bytes[3]);
    EXPECT_EQ(20, queued[1].GetAddress().bytes[3]);
    EXPECT_EQ(30, queued[2].GetAddress().bytes[3]);
}

TEST_F(ClientManagerTest, SilentClientsGoOnePerTickAfterThirtySeconds)
{
    Receive(1, 1, Record(99, 1));
    Receive(2, 1, Record(99, 1));
    Receive(3, 1, Record(99, 1));
    // 30 s exactly keeps them; the first tick past it drops one, the next
    // ticks one each.
    for (int i = 0; i < 1200; ++i)
    {
        clients.Tick(0.025f);
    }
    // 1200 ticks of 0.025 s add up to exactly 30 s of silence for all three hosts.
    EXPECT_EQ(3u, clients.GetClients().size());
    // Host 3 speaking resets its silence to zero, so after the 0.5 s tick it has 0.5 s while hosts
    // 1 and 2 have 30.5 s. Host 1 goes on this tick and host 2 on the next, at 30.525 s; host 3,
    // at 0.55 s, stays.
    Receive(3, 1, Record(99, 1));
    clients.Tick(0.5f);
    ASSERT_EQ(2u, clients.GetClients().size());
    EXPECT_EQ(2, clients.GetClients()[0].address.bytes[3]);
    clients.Tick(0.025f);
    ASSERT_EQ(1u, clients.GetClients().size());
    EXPECT_EQ(3, clients.GetClients()[0].address.bytes[3]) << "the one that spoke again stays";
    clients.Tick(0.025f);
    EXPECT_EQ(1u, clients.GetClients().size());
}

TEST_F(ClientManagerTest, ClassElevenIsAnsweredHereOnTheEngineTick)
{
    struct Case
    {
        int32_t attribute;
        CValue sent;
        CValue answer;
    };
    // Attribute 37 is answered with false, 50 with 1 whatever was sent, and 12 with the level that
    // was sent.
    const Case cases[] = {
        {37, CValue(true), CValue(false)},
        {50, CValue(7.0f), CValue(static_cast<uint32_t>(1))},
        {12, CValue(0.25f), CValue(0.25f)},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own server and registry, so the queue holds only that case's answer.
        CServerUdp target;
        CClientManager registry;
        registry.Bind(&target, nullptr);
        const std::vector<uint8_t> bytes = Record(11, c.attribute, c.sent);
        registry.Receive(bytes.data(), bytes.size(), Host(5, 4000));
        EXPECT_EQ(0u, target.GetCountQueued()) << "nothing runs on the server's thread";
        registry.Tick(0.025f);
        const std::vector<CClientMessage> queued = target.GetQueued();
        ASSERT_EQ(1u, queued.size()) << c.attribute;
        EXPECT_EQ(c.answer, queued[0].GetValue()) << c.attribute;
        EXPECT_EQ(4000, queued[0].GetAddress().port);
    }
}

TEST_F(ClientManagerTest, PlaybackRecordsReachThePlaybackManagerOnTheTick)
{
    CPlaybackManager playbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The manager sends its replies through the registry, and the second Bind gives the registry
    // the manager, so playback records go from one to the other and back.
    playbacks.SetClientMessageSink(&clients);
    clients.Bind(&server, &playbacks);
    Receive(7, 9000, Record(40, 66));
    Receive(7, 9000, Record(41, 23));
    Receive(7, 9000, Record(77, 1));
    // All three records wait, the unknown class 77 included; none is looked at before Tick.
    EXPECT_EQ(3u, clients.GetCountPending());
    clients.Tick(0.025f);
    // Class 40 is echoed to its sender; 41 without a button and unknown
    // classes send nothing.
    const std::vector<CClientMessage> queued = server.GetQueued();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(40, queued[0].GetClassId());
    EXPECT_EQ(66, queued[0].GetAttribute());
    EXPECT_EQ(9000, queued[0].GetAddress().port);
}

TEST_F(ClientManagerTest, ShortDatagramsRegisterNobody)
{
    CCapturedLog log;
    // A record cut anywhere short of its 1044 bytes, even one that holds a
    // whole header, is dropped: it registers nobody and is answered by
    // nothing.
    const std::vector<uint8_t> record = Record(11, 50);
    // Lengths 0, 1, 19, 20, 24 and one byte short of a record are each fed from the same host;
    // none may be taken.
    for (size_t length : {size_t(0), size_t(1), size_t(19), size_t(20), size_t(24), kClientRecordSize - 1})
    {
        const std::vector<uint8_t> bytes(record.begin(),
                                         record.begin() + static_cast<std::ptrdiff_t>(length));
        Receive(9, 1, bytes);
    }
    EXPECT_TRUE(clients.GetClients().empty());
    EXPECT_EQ(0u, clients.GetCountPending());
    clients.Tick(0.025f);
    EXPECT_TRUE(server.GetQueued().empty());
    // Said once, not once a datagram.
    EXPECT_EQ((std::vector<std::string>{"A datagram of 0 bytes is not a whole remote record: dropped"}),
              log.Texts("ClientManager"));

    // The uncut record from the same host then registers and is answered, showing the earlier
    // drops left nothing behind.
    Receive(9, 1, record);
    EXPECT_EQ(1u, clients.GetClients().size());
    clients.Tick(0.025f);
    EXPECT_EQ(1u, server.GetQueued().size());
}

TEST_F(ClientManagerTest, ClientsAndWaitingRecordsAreBounded)
{
    // 100 distinct hosts are more than kMaxClients; the registry is expected to hold at that
    // limit.
    for (int host = 0; host < 100; ++host)
    {
        Receive(static_cast<uint8_t>(host), 1, Record(99, 1));
    }
    EXPECT_EQ(CClientManager::kMaxClients, clients.GetClients().size());
    // Nothing is ticked, so records pile up; those beyond kMaxPending are not kept.
    for (size_t i = 0; i < CClientManager::kMaxPending + 50; ++i)
    {
        Receive(0, 1, Record(11, 1));
    }
    EXPECT_EQ(CClientManager::kMaxPending, clients.GetCountPending());
    // The server's own send queue is capped at kMaxQueued, checked the same way.
    for (size_t i = 0; i < CServerUdp::kMaxQueued + 10; ++i)
    {
        server.QueueMessage(CClientMessage(41, 1));
    }
    EXPECT_EQ(CServerUdp::kMaxQueued, server.GetCountQueued());
}
