/*
 * Tests the CITP manager: the announcement packet against a stored golden file, the default ports
 * and group, how identify replies become peers, peer expiry and the peer cap, and a real exchange
 * over loopback with a named listener thread. Clocked builds a manager that listens on port 0 and
 * announces to 127.0.0.1. Its monotonic clock is an atomic the test sets, so expiry is driven
 * without waiting. CCountingObserver collects the codes the manager notifies and lets a test wait
 * for them across threads.
 */
#include "net/CitpManager.h"

#include "engine/core/Observer.h"
#include "platform/LoopWaker.h"
#include "platform/UdpSocket.h"
#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
const uint32_t kLoopback = 0x7F000001;

std::string Reply(const std::string& label, const std::string& os, const std::string& port)
{
    std::string text = "<?xml version=\"1.0\" ?> <kelmar_identify label=\"" + label +
                       "\"> <version>1.3.96</version> <os>" + os + "</os> <ip>2.0.0.9</ip>";
    if (!port.empty())
    {
        text += " <port>" + port + "</port>";
    }
    return text + " </kelmar_application>";
}

// A manager on loopback with a clock the test moves, announcing to a port
// nobody reads unless the test listens there.
struct Clocked
{
    explicit Clocked(uint16_t announcePort = 9)
    {
        CCitpManager::Setup setup;
        // Port 0 leaves the choice of listening port to the system; the tests read the result back
        // with GetListeningPort.
        setup.listenPort = 0;
        setup.announceHost = "127.0.0.1";
        setup.announcePort = announcePort;
        // The clock reads now on every call, so assigning now moves the manager's time at once.
        setup.monotonicSeconds = [this]() { return now.load(); };
        setup.timeOfDay = []() { return CTimeValue(); };
        manager.reset(new CCitpManager(setup));
    }
    std::atomic<double> now{1000.0};
    std::unique_ptr<CCitpManager> manager;
};

class CCountingObserver : public CObserver
{
public:
    // The lock guards codes, since notifications may arrive on the listener thread while the test
    // thread reads.
    void Update(CSubject*, int code) override
    {
        std::lock_guard<std::mutex> guard(lock);
        codes.push_back(code);
        changed.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> wait(lock);
        // Returns false if fewer than count codes arrive within 10 s.
        return changed.wait_for(wait, std::chrono::seconds(10), [&]() { return codes.size() >= count; });
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> codes;
};
} // namespace

TEST(CitpManager, TheAnnouncementIsTheGoldenPLoc)
{
    std::ifstream in(std::string(TAVRIK_TEST_DATA) + "/net/ploc.bin", std::ios::binary);
    const std::vector<uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint8_t datagram[CCitpManager::kPLocSize];
    // BuildPLoc fills a kPLocSize buffer, which must match the golden file byte for byte.
    CCitpManager::BuildPLoc(datagram);
    EXPECT_EQ(golden, std::vector<uint8_t>(datagram, datagram + sizeof(datagram)));
}

TEST(CitpManager, TheDefaultsAreTheProtocolsPortsAndGroup)
{
    const CCitpManager::Setup setup;
    EXPECT_EQ(4810, setup.listenPort);
    EXPECT_EQ("224.0.0.180", setup.announceHost);
    EXPECT_EQ(4809, setup.announcePort);
}

TEST(CitpManager, RepliesBecomePeers)
{
    Clocked citp;
    CCountingObserver observer;
    citp.manager->Attach(&observer);
    citp.manager->ParseIdentify(Reply("Tavrik", "Linux", "16945"));
    citp.manager->ParseIdentify(Reply("Tavrik", "Windows", "16945"));
    EXPECT_EQ(2u, citp.manager->GetCountPeer()) << "differing only in the os: two peers";
    citp.now = 1005.0;
    // At 1005 the first reply is heard again: the count stays at 2 and peer 0's heard time moves
    // to 1005.
    citp.manager->ParseIdentify(Reply("Tavrik", "Linux", "16945"));
    EXPECT_EQ(2u, citp.manager->GetCountPeer()) << "the same reply again refreshes its peer";
    EXPECT_EQ(1005.0, citp.manager->GetPeer(0).GetHeardAt());
    EXPECT_TRUE(citp.manager->HasPeer("2.0.0.9", 16945));
    EXPECT_EQ("", citp.manager->GetPeer(2).GetLabel()) << "an index equal to the count gives an empty record";

    struct Case
    {
        std::string text;
        uint32_t port;
    };
    // Empty port text gives 0 and a leading plus is accepted. -1 wraps to 4294967295. Letters, or
    // a value too large for 32 bits, give 0. Spaces around a number are skipped.
    const Case ports[] = {
        {Reply("A", "x", ""), 0},
        {Reply("B", "x", "+4810"), 4810},
        {Reply("C", "x", "-1"), 4294967295u},
        {Reply("D", "x", "abc"), 0},
        {Reply("E", "x", "99999999999"), 0},
        {Reply("F", "x", " 12 "), 12},
    };
    for (const Case& c : ports)
    {
        // Each case gets a fresh manager, so its reply is always peer 0.
        Clocked one;
        one.manager->ParseIdentify(c.text);
        ASSERT_EQ(1u, one.manager->GetCountPeer()) << c.text;
        EXPECT_EQ(c.port, one.manager->GetPeer(0).GetPort()) << c.text;
    }
    citp.manager->Detach(&observer);
    // Two new peers and one refresh made three notifications; the per-case managers were never
    // observed.
    EXPECT_EQ(3u, observer.codes.size());
}

TEST(CitpManager, WhatIsNotAnIdentifyReplyChangesNothing)
{
    Clocked citp;
    CCountingObserver observer;
    citp.manager->Attach(&observer);
    // An element with another name, plain text, an empty string and 2048 bytes of 0xFF are all
    // ignored.
    for (const std::string& text : {std::string("<other label=\"x\"><port>1</port></other>"),
                                    std::string("not xml"), std::string(""), std::string(2048, '\xFF')})
    {
        citp.manager->ParseIdentify(text);
    }
    // An identify element with no label and an empty version still becomes a peer, with empty
    // strings for both.
    citp.manager->ParseIdentify("<kelmar_identify><version></version></kelmar_identify>");
    ASSERT_EQ(1u, citp.manager->GetCountPeer());
    EXPECT_EQ("", citp.manager->GetPeer(0).GetLabel());
    EXPECT_EQ("", citp.manager->GetPeer(0).GetVersion());
    citp.manager->Detach(&observer);
    // Only that one peer caused a notification.
    EXPECT_EQ(1u, observer.codes.size());
}

TEST(CitpManager, SilentPeersExpireOnATickThatPassesASecond)
{
    Clocked citp;
    citp.manager->ParseIdentify(Reply("Old", "x", "1"));
    citp.now = 1000.5;
    citp.manager->ParseIdentify(Reply("New", "x", "2"));
    citp.now = 1010.0;
    // 1.5 s of ticks passes a second, so a sweep runs. Old, heard at 1000, and New, heard at
    // 1000.5, are 10 s and 9.5 s old, and both stay.
    citp.manager->Tick(1.5f);
    EXPECT_EQ(2u, citp.manager->GetCountPeer()) << "heard 10 s ago stays";
    citp.now = 1010.5;
    // These expectations hold only if the 0.5 s left over from the 1.5 s tick carries over. With
    // 0.4 the total is 0.9, short of a second; 0.2 more makes 1.1, and the sweep drops Old, now
    // 10.5 s old, while New, at 10 s, stays.
    citp.manager->Tick(0.4f);
    EXPECT_EQ(2u, citp.manager->GetCountPeer()) << "not yet a full second of ticks";
    citp.manager->Tick(0.2f);
    ASSERT_EQ(1u, citp.manager->GetCountPeer());
    EXPECT_EQ("New", citp.manager->GetPeer(0).GetLabel());
}

TEST(CitpManager, PeersAreCapped)
{
    Clocked citp;
    // Adds kMaxPeers + 20 distinct labels, so each reply would be a new peer without the cap.
    for (size_t i = 0; i < CCitpManager::kMaxPeers + 20; ++i)
    {
        citp.manager->ParseIdentify(Reply("P" + std::to_string(i), "x", "1"));
    }
    EXPECT_EQ(CCitpManager::kMaxPeers, citp.manager->GetCountPeer());
}

TEST(CitpManager, AnnouncesAndListensOverLoopback)
{
    CUdpSocket listener;
    ASSERT_TRUE(listener.Open(0));
    Clocked citp(listener.GetLocalPort());
    CCountingObserver observer;
    citp.manager->Attach(&observer);

    CLoopWaker waker;
    uint8_t buffer[128];
    uint32_t host = 0;
    uint16_t from = 0;
    long length = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls the listener until a datagram arrives or 10 s pass, waiting up to 1000 ms on its
    // descriptor each round.
    while ((length = listener.ReceiveFrom(buffer, sizeof(buffer), host, from)) < 0 &&
           std::chrono::steady_clock::now() < deadline)
    {
        waker.Wait(listener.GetDescriptor(), 1000);
    }
    ASSERT_EQ(static_cast<long>(CCitpManager::kPLocSize), length);
    EXPECT_EQ(0, std::memcmp(buffer, "CITP", 4));
    ASSERT_NE(0, citp.manager->GetListeningPort());
    // The announcement's source port is the manager's listening port, the port the reply below is
    // sent to.
    EXPECT_EQ(citp.manager->GetListeningPort(), from);

    const std::string reply = Reply("Remote", "Linux", "16945");
    ASSERT_TRUE(listener.SendTo(kLoopback, citp.manager->GetListeningPort(),
                                reinterpret_cast<const uint8_t*>(reply.data()), reply.size()));
    ASSERT_TRUE(observer.WaitFor(1));
    EXPECT_TRUE(citp.manager->HasPeer("2.0.0.9", 16945));
    citp.manager->Detach(&observer);
}

TEST(CitpManager, TheListenerThreadCarriesItsNameWhileItRuns)
{
    Clocked citp;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Spins until the listener has bound a port or 10 s pass.
    while (citp.manager->GetListeningPort() == 0 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::yield();
    }
    ASSERT_NE(0, citp.manager->GetListeningPort());
    // Named before it binds its port: a listening manager shows by name.
    EXPECT_EQ(1, CountThreadsNamed("citp"));
    // Destroying the manager stops the listener thread, so its name disappears.
    citp.manager.reset();
    EXPECT_TRUE(WaitForThreadNameGone("citp", 10000));
}
