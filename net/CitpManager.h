#pragma once

#include "engine/core/Subject.h"
#include "net/CitpPeer.h"
#include "platform/LoopWaker.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Announces the program on the local network as a lighting console (a CITP
// PLoc every 3 s) and collects the identify replies of other devices into a
// list of peers that observers read. The program itself never creates one;
// an owner that wants the service creates it, observes it and ticks it.
class CCitpManager : public CSubject
{
public:
    static constexpr size_t kPLocSize = 60;
    // Peers kept at most; replies of further devices are dropped.
    static constexpr size_t kMaxPeers = 256;
    static constexpr double kAnnounceSeconds = 3.0;
    static constexpr double kExpirySeconds = 10.0;

    // Where it listens and announces, and its clocks; tests use loopback
    // and their own clocks.
    struct Setup
    {
        uint16_t listenPort = 4810;
        std::string announceHost = "224.0.0.180";
        uint16_t announcePort = 4809;
        // A clock that never jumps, in seconds: announcement and expiry
        // intervals are measured on it, so midnight changes nothing.
        std::function<double()> monotonicSeconds;
        // The time of day stamped on a peer.
        std::function<CTimeValue()> timeOfDay;
    };

    CCitpManager();
    explicit CCitpManager(const Setup& setup);
    ~CCitpManager() override;
    CCitpManager(const CCitpManager&) = delete;
    CCitpManager& operator=(const CCitpManager&) = delete;

    uint32_t GetCountPeer();
    // An empty record for an index out of range.
    CCitpPeer GetPeer(uint32_t index);
    bool HasPeer(const std::string& ip, uint32_t port);
    // Drops peers silent for more than 10 s, checked once per second of
    // ticks; from any thread.
    void Tick(float seconds);
    // Reads one identify reply into the peer list.
    void ParseIdentify(const std::string& text);
    // The port the listener is bound to; 0 while it is not listening.
    uint16_t GetListeningPort() const { return m_listeningPort.load(); }

    static void BuildPLoc(uint8_t* datagram);
    // A port text: an optional sign and decimal digits, within 32 bits (a
    // leading "-" gives the two's complement). False for anything else.
    static bool ParsePort(const std::string& text, uint32_t& port);

private:
    void Run();

    Setup m_setup;
    std::mutex m_lock;
    std::vector<CCitpPeer> m_peers;
    std::atomic<bool> m_stop{false};
    std::atomic<uint16_t> m_listeningPort{0};
    float m_elapsed = 0.0f;
    CLoopWaker m_waker;
    std::thread m_thread;
};
