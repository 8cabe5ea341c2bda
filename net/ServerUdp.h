#pragma once

#include "engine/core/ClientMessage.h"
#include "platform/LoopWaker.h"
#include "platform/UdpSocket.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Thread;
class CClientManager;
class CEngineServices;
class COptions;

// Owns UDP port 16945: answers identify requests of other programs on the
// network with a short XML text naming this one, hands remote-control
// records to the client registry (only while the web server option is on)
// and sends the records the registry queues. Its thread sleeps until a
// datagram arrives or a record is queued.
class CServerUdp
{
public:
    static constexpr uint16_t kPort = 16945;
    static constexpr size_t kReceiveSize = 2048;
    // Records waiting to be sent at most; more are dropped, so a flood of
    // queries cannot grow memory without bound.
    static constexpr size_t kMaxQueued = 4096;

    CServerUdp();
    ~CServerUdp();
    CServerUdp(const CServerUdp&) = delete;
    CServerUdp& operator=(const CServerUdp&) = delete;

    void Bind(CEngineServices* engine);
    void Bind(COptions* options, CClientManager* clients);
    // The port to open at the next start; tests use 0 (any free port).
    void SetPort(uint16_t port) { m_port = port; }
    // The port the running server listens on; 0 when it is not listening.
    uint16_t GetListeningPort() const { return m_listeningPort.load(); }
    void SetRunning(bool run);
    bool IsRunning() const { return m_thread != nullptr; }
    // Called from any thread.
    void QueueMessage(const CClientMessage& message);
    size_t GetCountQueued();
    // A copy of the records waiting to be sent, oldest first.
    std::vector<CClientMessage> GetQueued();

    const std::string& GetIdentifyReply() const { return m_identifyReply; }
    static std::string BuildIdentifyReply(const std::string& label, const std::string& version,
                                          const std::string& os, const std::string& ip, uint32_t port);
    // Whether the datagram's text (up to its first zero byte, within its
    // length) is "kelmar_identify", ignoring letter case.
    static bool IsIdentifyRequest(const uint8_t* bytes, size_t length);

    // One datagram as the thread handles it; public for tests.
    void HandlePacket(const uint8_t* bytes, size_t length, const CClientAddress& sender);

private:
    static int ThreadMain(void* argument);
    void Execute();
    void SendFront();

    uint16_t m_port = kPort;
    std::atomic<uint16_t> m_listeningPort{0};
    std::atomic<bool> m_stop{false};
    SDL_Thread* m_thread = nullptr;
    std::string m_identifyReply;
    CClientManager* m_clients = nullptr;
    COptions* m_options = nullptr;
    CUdpSocket m_socket;
    CLoopWaker m_waker;
    std::mutex m_queueLock;
    std::deque<CClientMessage> m_queue;
    bool m_loggedOverflow = false;
};
