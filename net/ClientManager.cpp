/*
 * Keeps a map of remote clients by host and a queue of their records between the server's thread
 * and the engine's. Receive parses a datagram, registers or refreshes its sender and queues the
 * record, all under m_lock. Tick ages and expires clients, then moves the queue out and routes it
 * without the lock. Route hands playback records on or answers them through Broadcast, which
 * queues messages on the bound server.
 */
#include "net/ClientManager.h"

#include "engine/core/EngineServices.h"
#include "engine/playback/PlaybackManager.h"
#include "net/ClientRecord.h"
#include "net/ServerUdp.h"
#include "util/Log.h"

namespace
{
const char* const kSource = "ClientManager";
} // namespace

CClientManager::CClientManager() = default;

CClientManager::~CClientManager() = default;

void CClientManager::Bind(CEngineServices* engine)
{
    // A null engine leaves the current bindings as they are.
    if (engine)
    {
        Bind(engine->GetIdentifyServer(), engine->GetPlaybackManager());
    }
}

void CClientManager::Bind(CServerUdp* server, CPlaybackManager* playbacks)
{
    m_server = server;
    m_playbacks = playbacks;
}

void CClientManager::Tick(float seconds)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& entry : m_clients)
        {
            entry.second.age += seconds;
        }
        // At most one client goes per tick, the first in address order.
        for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        {
            // Erasing invalidates the iterator, hence the break: two clients that expire together
            // leave on successive ticks.
            if (it->second.age > kExpirySeconds)
            {
                m_clients.erase(it);
                break;
            }
        }
        // Room again re-arms the full warning, so the next overflow is logged once more.
        if (m_clients.size() < kMaxClients)
        {
            m_loggedFull = false;
        }
        if (!m_pending.empty())
        {
            // m_routing is empty here, so the swap leaves m_pending empty and reuses the storage
            // of both.
            m_routing.swap(m_pending);
        }
        m_loggedPendingFull = false;
    }
    // Routed outside the lock: Broadcast takes m_lock again, and the server's thread can keep
    // queueing meanwhile.
    for (const CClientMessage& record : m_routing)
    {
        Route(record);
    }
    m_routing.clear();
}

void CClientManager::Receive(const uint8_t* bytes, size_t length, const CClientAddress& sender)
{
    CClientMessage message;
    // Parsed before taking the lock, so the engine thread waits only for the bookkeeping.
    const bool whole = ReadClientRecord(bytes, length, sender, message);
    std::lock_guard<std::mutex> guard(m_lock);
    if (!whole)
    {
        // Not a whole record: nobody is registered by it. Said once until a
        // whole record comes, however many arrive.
        if (!m_loggedShort)
        {
            LogMessage(kSource, "A datagram of " + std::to_string(length) +
                                    " bytes is not a whole remote record: dropped");
            m_loggedShort = true;
        }
        return;
    }
    m_loggedShort = false;
    // Keyed by host only: a second port on the same host refreshes the existing entry, which keeps
    // its first port.
    auto found = m_clients.find(sender.GetHost());
    if (found != m_clients.end())
    {
        found->second.age = 0.0f;
    }
    else if (m_clients.size() < kMaxClients)
    {
        Client client;
        client.address = sender;
        m_clients[sender.GetHost()] = client;
    }
    else
    {
        if (!m_loggedFull)
        {
            LogMessage(kSource, "Too many remote clients: records of new senders are dropped");
            m_loggedFull = true;
        }
        return;
    }
    // When the queue is full the sender is still registered or refreshed; only its record is lost.
    if (m_pending.size() >= kMaxPending)
    {
        if (!m_loggedPendingFull)
        {
            LogMessage(kSource, "Too many remote records at once: records are dropped");
            m_loggedPendingFull = true;
        }
        return;
    }
    m_pending.push_back(message);
}

void CClientManager::Route(const CClientMessage& message)
{
    switch (message.GetClassId())
    {
    case 40:
    case 41:
    case 43:
        if (m_playbacks)
        {
            m_playbacks->HandleClientMessage(message);
        }
        break;
    case 11:
    {
        // Answers with a copy: attribute 37 gets false, 50 gets 1, and any other attribute is
        // echoed with its value.
        CClientMessage answer(message);
        if (answer.GetAttribute() == 37)
        {
            answer.SetValue(CValue(false));
        }
        else if (answer.GetAttribute() == 50)
        {
            answer.SetValue(CValue(static_cast<uint32_t>(1)));
        }
        Broadcast(answer);
        break;
    }
    default:
        break;
    }
}

void CClientManager::Broadcast(const CClientMessage& message)
{
    if (!m_server)
    {
        return;
    }
    if (message.GetAttribute() != 0)
    {
        // An answer goes back to where the record came from.
        m_server->QueueMessage(message);
        return;
    }
    // Addresses are copied under the lock and queued outside it, one copy of the message per
    // client.
    std::vector<CClientAddress> addresses;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& entry : m_clients)
        {
            addresses.push_back(entry.second.address);
        }
    }
    for (const CClientAddress& address : addresses)
    {
        CClientMessage copy(message);
        copy.SetAddress(address);
        m_server->QueueMessage(copy);
    }
}

std::vector<CClientManager::Client> CClientManager::GetClients()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Client> clients;
    for (const auto& entry : m_clients)
    {
        clients.push_back(entry.second);
    }
    return clients;
}

size_t CClientManager::GetCountPending()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pending.size();
}
