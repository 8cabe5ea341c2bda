#pragma once

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

class CEngineServices;
class CPlaybackManager;
class CServerUdp;

// The remote clients that talk to the UDP server: every sender of a record
// is remembered for 30 s after its last record, its records are handed to
// the playbacks (or answered here), and playback changes are sent to every
// remembered client. Records arrive on the server's thread and are queued;
// the engine thread's tick runs them, so playback code runs only there.
class CClientManager : public CClientMessageSink
{
public:
    // Seconds of silence after which a client is forgotten.
    static constexpr float kExpirySeconds = 30.0f;
    // Clients remembered at most; records of further senders are dropped.
    static constexpr size_t kMaxClients = 64;
    // Received records waiting for the engine's tick at most.
    static constexpr size_t kMaxPending = 1024;

    CClientManager();
    ~CClientManager() override;
    CClientManager(const CClientManager&) = delete;
    CClientManager& operator=(const CClientManager&) = delete;

    void Bind(CEngineServices* engine);
    void Bind(CServerUdp* server, CPlaybackManager* playbacks);
    // Engine thread, once per tick: ages, the one expiry, the queued records.
    void Tick(float seconds);
    // The server's thread: one datagram that is not an identify request.
    void Receive(const uint8_t* bytes, size_t length, const CClientAddress& sender);
    void Broadcast(const CClientMessage& message) override;

    struct Client
    {
        CClientAddress address;
        float age = 0.0f;
    };
    // The clients in address order.
    std::vector<Client> GetClients();
    size_t GetCountPending();

private:
    void Route(const CClientMessage& message);

    CServerUdp* m_server = nullptr;
    CPlaybackManager* m_playbacks = nullptr;
    std::mutex m_lock;
    // By host; the port is the one of the record that created the entry.
    std::map<uint32_t, Client> m_clients;
    std::deque<CClientMessage> m_pending;
    // The engine thread's own: the records taken from the pending ones, kept
    // between ticks so that a tick without records allocates nothing.
    std::deque<CClientMessage> m_routing;
    bool m_loggedFull = false;
    bool m_loggedPendingFull = false;
    bool m_loggedShort = false;
};
