/*
 * Runs the UDP side on an SDL thread of its own. SetRunning starts or joins that thread. Execute
 * opens the socket on it, then loops: it waits on the socket and a waker, hands at most one
 * datagram to HandlePacket and sends at most one queued record through SendFront each round.
 * QueueMessage may be called from any thread; the deque m_queue and the overflow log flag are
 * shared with the server thread under m_queueLock, and each queued record wakes the loop. Bind
 * must supply the options and client registry before datagrams other than identify requests are
 * handled.
 */
#include "net/ServerUdp.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Options.h"
#include "net/ClientManager.h"
#include "net/ClientRecord.h"
#include "platform/LocalAddress.h"
#include "platform/ThreadName.h"
#include "util/ApplicationKind.h"
#include "util/Log.h"
#include "util/Version.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
const char* const kSource = "CServerUdp";
const char* const kIdentifyRequest = "kelmar_identify";
} // namespace

CServerUdp::CServerUdp()
{
    // The reply is built once here and names kPort, whatever port SetPort later chooses.
    m_identifyReply = BuildIdentifyReply(GetProgramKindName(), GetProgramVersion().GetText(),
                                         OperatingSystemToText(kOperatingSystemLinux), GetLocalIpv4Address(), kPort);
}

CServerUdp::~CServerUdp()
{
    // Joins the thread before the socket, queue and waker members are destroyed.
    SetRunning(false);
}

void CServerUdp::Bind(CEngineServices* engine)
{
    if (engine)
    {
        Bind(engine->GetOptions(), engine->GetClientManager());
    }
}

void CServerUdp::Bind(COptions* options, CClientManager* clients)
{
    m_options = options;
    m_clients = clients;
}

std::string CServerUdp::BuildIdentifyReply(const std::string& label, const std::string& version,
                                           const std::string& os, const std::string& ip, uint32_t port)
{
    char text[1024];
    // Peers read this exact text, its closing tag included.
    std::snprintf(text, sizeof(text),
                  "<?xml version=\"1.0\" ?> <kelmar_identify label=\"%s\"> <version>%s</version> <os>%s</os> "
                  "<ip>%s</ip> <port>%u</port> </kelmar_application>",
                  label.c_str(), version.c_str(), os.c_str(), ip.c_str(), port);
    return text;
}

bool CServerUdp::IsIdentifyRequest(const uint8_t* bytes, size_t length)
{
    if (!bytes)
    {
        return false;
    }
    const void* zero = std::memchr(bytes, 0, length);
    const size_t size = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) : length;
    const size_t wanted = std::strlen(kIdentifyRequest);
    if (size != wanted)
    {
        return false;
    }
    for (size_t i = 0; i < size; ++i)
    {
        if (std::tolower(bytes[i]) != kIdentifyRequest[i])
        {
            return false;
        }
    }
    return true;
}

void CServerUdp::SetRunning(bool run)
{
    // Already in the requested state: repeated calls neither start a second thread nor wait twice.
    if (run == (m_thread != nullptr))
    {
        return;
    }
    if (run)
    {
        // Cleared before the thread exists, so a flag left from the last stop cannot end the new
        // loop at once.
        m_stop.store(false);
        m_thread = SDL_CreateThread(&CServerUdp::ThreadMain, this);
        if (!m_thread)
        {
            // m_thread stays null, so IsRunning is false and a later SetRunning(true) tries again.
            LogMessage(kSource, std::string("Could not start the server thread: ") + SDL_GetError());
        }
        return;
    }
    m_stop.store(true);
    // Ends the wait in Execute, which would otherwise sleep until a datagram or record arrived.
    m_waker.Wake();
    SDL_WaitThread(m_thread, nullptr);
    m_thread = nullptr;
}

int CServerUdp::ThreadMain(void* argument)
{
    SetCurrentThreadName("udp-server");
    // SDL threads take a plain function; the object pointer passed at creation is turned back into
    // the server here.
    static_cast<CServerUdp*>(argument)->Execute();
    return 0;
}

void CServerUdp::QueueMessage(const CClientMessage& message)
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        // At kMaxQueued the record is dropped and the overflow is logged once. SendFront clears
        // the flag when it finds the queue empty, so a later overflow is logged again.
        if (m_queue.size() >= kMaxQueued)
        {
            if (!m_loggedOverflow)
            {
                LogMessage(kSource, "Send queue full: records are dropped");
                m_loggedOverflow = true;
            }
            return;
        }
        m_queue.push_back(message);
    }
    // Woken after the lock is released, so the server thread does not wake only to block on it.
    m_waker.Wake();
}

std::vector<CClientMessage> CServerUdp::GetQueued()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return std::vector<CClientMessage>(m_queue.begin(), m_queue.end());
}

size_t CServerUdp::GetCountQueued()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_queue.size();
}

void CServerUdp::Execute()
{
    LogMessage(kSource, "Execute() begin");
    if (!m_socket.Open(m_port))
    {
        LogMessage(kSource, "Could not open UDP port " + std::to_string(m_port) + ": " + m_socket.GetError());
        LogMessage(kSource, "Execute() end");
        return;
    }
    // Published for GetListeningPort; with port 0 this is the port the system chose.
    m_listeningPort.store(m_socket.GetLocalPort());
    LogMessage(kSource, "before while() loop");
    uint8_t buffer[kReceiveSize];
    while (!m_stop.load())
    {
        // Sleeps until a datagram arrives, a record is queued or a stop is
        // asked for.
        m_waker.Wait(m_socket.GetDescriptor(), -1);
        uint32_t host = 0;
        uint16_t port = 0;
        // A negative count means nothing was received; the round still goes on to send.
        const long received = m_socket.ReceiveFrom(buffer, sizeof(buffer), host, port);
        if (received >= 0)
        {
            CClientAddress sender;
            sender.SetHost(host);
            sender.port = port;
            HandlePacket(buffer, static_cast<size_t>(received), sender);
            // Other datagrams waiting wake the next wait at once.
        }
        SendFront();
        // The guard lives to the end of the loop body, so the emptiness check sees the queue after
        // SendFront's pop.
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (!m_queue.empty())
        {
            // More to send: go round again without sleeping.
            m_waker.Wake();
        }
    }
    LogMessage(kSource, "after while() loop");
    m_socket.Close();
    m_listeningPort.store(0);
    LogMessage(kSource, "Execute() end");
}

void CServerUdp::HandlePacket(const uint8_t* bytes, size_t length, const CClientAddress& sender)
{
    // Identify requests are answered even before Bind.
    if (IsIdentifyRequest(bytes, length))
    {
        // The reply leaves from a socket of its own, to where the request
        // came from.
        CUdpSocket reply;
        // Port 0 lets the system pick a free port; if opening fails, the request gets no answer.
        if (reply.Open(0))
        {
            reply.SendTo(sender.GetHost(), sender.port, reinterpret_cast<const uint8_t*>(m_identifyReply.data()),
                         m_identifyReply.size());
        }
        return;
    }
    // Without the options and registry, and for empty datagrams, nothing more is done.
    if (!m_clients || !m_options || length == 0)
    {
        return;
    }
    static const char kXmlStart[] = "<?xml version";
    const size_t startLength = sizeof(kXmlStart) - 1;
    if (length >= startLength && std::memcmp(bytes, kXmlStart, startLength) == 0)
    {
        // Another program's identify reply.
        return;
    }
    // Records are handed on only while the web server option is on; otherwise they are dropped
    // here.
    if (m_options->GetEnableWebServer())
    {
        m_clients->Receive(bytes, length, sender);
    }
}

void CServerUdp::SendFront()
{
    CClientMessage message;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_queue.empty())
        {
            // The queue has drained, so the next overflow is logged again.
            m_loggedOverflow = false;
            return;
        }
        message = m_queue.front();
        m_queue.pop_front();
    }
    // Sent outside the lock: the engine thread queues while this sends.
    uint8_t record[kClientRecordSize];
    WriteClientRecord(message, record);
    // The whole 1044-byte record goes to the address stored in the message.
    m_socket.SendTo(message.GetAddress().GetHost(), message.GetAddress().port, record, sizeof(record));
}
