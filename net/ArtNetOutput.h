#pragma once

#include "engine/devices/ThreadWake.h"

#include <SDL_net.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Thread;
class CEngineServices;
class CUniverseManager;

// Sends universe 0 as ArtDmx packets from a thread of its own: whenever the
// engine reports a change, and at least every 125 ms. The engine thread
// copies the frame at the end of its tick, so every packet carries levels
// the universe really held together.
class CArtNetOutput
{
public:
    static const uint16_t kPort = 6454;
    static const size_t kPacketSize = 530;
    static const size_t kChannels = 512;
    static const uint32_t kRefreshMs = 125;
    // Datagrams that reach the socket (its own broadcasts, other nodes'
    // Art-Net) are read and dropped before each send, at most this many a
    // time, so its receive queue never grows.
    static const int kMaxDrainPerPass = 256;

    // Fills in where the packets go. The default sends to the broadcast
    // address of the local network on port 6454; tests send to loopback.
    typedef std::function<bool(IPaddress& destination)> DestinationSource;
    typedef std::function<std::unique_ptr<CThreadWake>()> WakeFactory;

    explicit CArtNetOutput(CEngineServices* engine);
    ~CArtNetOutput();
    CArtNetOutput(const CArtNetOutput&) = delete;
    CArtNetOutput& operator=(const CArtNetOutput&) = delete;

    void Bind();
    void Bind(CUniverseManager* universes);
    void Unbind();
    void SetEnabled(bool enabled);
    void SetUniverse(uint32_t universe);
    void Tick(float seconds);

    // Whether a sender thread exists, and whether it is still working (it
    // ends by itself when its socket cannot be set up).
    bool IsEnabled() const { return m_thread != nullptr; }
    bool IsSending() const { return m_thread && !m_finished.load(); }

    void SetDestinationSource(const DestinationSource& source) { m_destinationSource = source; }
    // The local port to send from; when it is taken, any free port is used.
    void SetLocalPort(uint16_t port) { m_localPort = port; }
    void SetWakeFactory(const WakeFactory& factory) { m_wakeFactory = factory; }

    // "2.255.255.255" on a 2.x.x.x network, otherwise "255.255.255.255".
    static std::string GetBroadcastAddress(const std::string& localIp);
    // The broadcast address for that local address, on port 6454. The
    // default destination source passes the host's address as it is when
    // the socket opens.
    static bool ResolveDefaultDestination(const std::string& localIp, IPaddress& destination);
    // Writes the 530-byte ArtDmx packet of the levels for the universe.
    static void BuildPacket(const uint8_t* levels, uint32_t universe, uint8_t* packet);

private:
    static int ThreadMain(void* argument);
    void Run();
    bool OpenSocket();
    void CloseSocket();
    void DrainReceived();
    void LogFailureOnce(const std::string& failure);
    void StopThread();
    static bool DefaultDestination(IPaddress& destination);

    CEngineServices* m_engine = nullptr;
    CUniverseManager* m_universes = nullptr;

    // Guards the frame copy and the universe number between the engine
    // thread and the sender.
    std::mutex m_copyLock;
    uint8_t m_frame[kChannels];
    bool m_haveFrame = false;
    uint32_t m_artNetUniverse = 0;

    std::unique_ptr<CThreadWake> m_wake;
    SDL_Thread* m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};

    // Owned by the sender thread.
    UDPsocket m_socket = nullptr;
    UDPpacket* m_packet = nullptr;
    UDPpacket* m_drain = nullptr;
    std::string m_loggedFailure;

    DestinationSource m_destinationSource;
    uint16_t m_localPort = kPort;
    WakeFactory m_wakeFactory;
};
