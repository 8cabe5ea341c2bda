#include "net/ArtNetOutput.h"

#include "engine/core/EngineServices.h"
#include "engine/devices/ThreadWakeCondition.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "platform/LocalAddress.h"
#include "platform/ThreadName.h"
#include "util/Log.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <cstring>

namespace
{
const char* const kLogCategory = "ArtNetOutput";
} // namespace

CArtNetOutput::CArtNetOutput(CEngineServices* engine) : m_engine(engine)
{
    std::memset(m_frame, 0, sizeof(m_frame));
}

CArtNetOutput::~CArtNetOutput()
{
    SetEnabled(false);
}

void CArtNetOutput::Bind()
{
    Bind(m_engine ? m_engine->GetUniverseManager() : nullptr);
}

void CArtNetOutput::Bind(CUniverseManager* universes)
{
    m_universes = universes;
}

void CArtNetOutput::Unbind()
{
    SetEnabled(false);
    m_universes = nullptr;
    std::lock_guard<std::mutex> guard(m_copyLock);
    m_haveFrame = false;
}

void CArtNetOutput::SetUniverse(uint32_t universe)
{
    std::lock_guard<std::mutex> guard(m_copyLock);
    m_artNetUniverse = universe;
}

std::string CArtNetOutput::GetBroadcastAddress(const std::string& localIp)
{
    return localIp.compare(0, 2, "2.") == 0 ? "2.255.255.255" : "255.255.255.255";
}

void CArtNetOutput::BuildPacket(const uint8_t* levels, uint32_t universe, uint8_t* packet)
{
    static const uint8_t header[18] = {'A',  'r',  't', '-', 'N', 'e', 't', 0, // ID
                                       0x00, 0x50,  // OpCode ArtDmx, low byte first
                                       0x00, 14,    // protocol version 14
                                       0,           // sequencing off
                                       0,           // physical port
                                       0,           // SubUni, below
                                       0,           // Net
                                       0x02, 0x00}; // 512 channels
    std::memcpy(packet, header, sizeof(header));
    packet[14] = static_cast<uint8_t>(universe & 0xFF);
    std::memcpy(packet + sizeof(header), levels, kChannels);
}

void CArtNetOutput::SetEnabled(bool enabled)
{
    if (enabled)
    {
        if (m_thread && !m_finished.load())
        {
            return;
        }
        // A sender that ended on a failure is cleaned up and tried again,
        // so the handle of a dead thread never blocks a restart.
        StopThread();
        m_stop.store(false);
        m_finished.store(false);
        m_wake = m_wakeFactory ? m_wakeFactory() : std::unique_ptr<CThreadWake>(new CThreadWakeCondition());
        m_thread = SDL_CreateThread(&CArtNetOutput::ThreadMain, this);
        if (!m_thread)
        {
            LogFailureOnce(std::string("Could not start the Art-Net sender: ") + SDL_GetError());
            m_wake.reset();
        }
        return;
    }
    StopThread();
}

void CArtNetOutput::StopThread()
{
    m_stop.store(true);
    if (m_wake)
    {
        m_wake->Cancel();
    }
    if (m_thread)
    {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
    m_wake.reset();
}

void CArtNetOutput::Tick(float)
{
    if (!m_universes)
    {
        return;
    }
    CUniverse* universe = m_universes->GetUniverse(0);
    bool copied = false;
    {
        std::lock_guard<std::mutex> guard(m_copyLock);
        if (!universe)
        {
            m_haveFrame = false;
        }
        else if (universe->IsChanged() || !m_haveFrame)
        {
            universe->CopyValues(m_frame);
            m_haveFrame = true;
            copied = true;
        }
    }
    if (copied && m_wake)
    {
        m_wake->Signal();
    }
}

int CArtNetOutput::ThreadMain(void* argument)
{
    SetCurrentThreadName("artnet");
    static_cast<CArtNetOutput*>(argument)->Run();
    return 0;
}

void CArtNetOutput::Run()
{
    bool open = false;
    uint8_t packet[kPacketSize];
    while (!m_stop.load())
    {
        if (!open)
        {
            open = OpenSocket();
            if (!open)
            {
                break;
            }
        }
        DrainReceived();
        bool haveFrame = false;
        {
            std::lock_guard<std::mutex> guard(m_copyLock);
            haveFrame = m_haveFrame;
            if (haveFrame)
            {
                BuildPacket(m_frame, m_artNetUniverse, packet);
            }
        }
        if (haveFrame)
        {
            std::memcpy(m_packet->data, packet, kPacketSize);
            m_packet->len = static_cast<int>(kPacketSize);
            // A lost datagram is replaced by the next one.
            SDLNet_UDP_Send(m_socket, -1, m_packet);
        }
        m_wake->Wait(kRefreshMs);
    }
    CloseSocket();
    m_finished.store(true);
}

bool CArtNetOutput::ResolveDefaultDestination(const std::string& localIp, IPaddress& destination)
{
    return SDLNet_ResolveHost(&destination, GetBroadcastAddress(localIp).c_str(), kPort) == 0;
}

bool CArtNetOutput::DefaultDestination(IPaddress& destination)
{
    // The host's address as it is now, when the socket opens, read from the
    // platform rather than from the application object (which may not exist
    // yet while the engine starts): on a 2.x lighting network with no
    // default route only 2.255.255.255 is reachable.
    return ResolveDefaultDestination(GetLocalIpv4Address(), destination);
}

bool CArtNetOutput::OpenSocket()
{
    m_socket = SDLNet_UDP_Open(m_localPort);
    if (!m_socket && m_localPort != 0)
    {
        m_socket = SDLNet_UDP_Open(0);
    }
    if (!m_socket)
    {
        LogFailureOnce(std::string("Could not open a UDP socket: ") + SDLNet_GetError());
        return false;
    }
    IPaddress destination{};
    const bool resolved =
        m_destinationSource ? m_destinationSource(destination) : DefaultDestination(destination);
    if (!resolved)
    {
        LogFailureOnce("Could not resolve the destination");
        CloseSocket();
        return false;
    }
    m_packet = SDLNet_AllocPacket(static_cast<int>(kPacketSize));
    if (!m_packet)
    {
        LogFailureOnce("Could not allocate a packet");
        CloseSocket();
        return false;
    }
    m_packet->address = destination;
    // What arrives is never read for its content: a byte of it will do.
    m_drain = SDLNet_AllocPacket(1);
    if (!m_drain)
    {
        LogFailureOnce("Could not allocate a packet");
        CloseSocket();
        return false;
    }
    m_loggedFailure.clear();
    return true;
}

void CArtNetOutput::DrainReceived()
{
    // The socket listens on the Art-Net port and so receives its own
    // broadcasts and every other node's packets, which nobody reads: left
    // alone they would fill its receive buffer and stay there.
    for (int taken = 0; taken < kMaxDrainPerPass && SDLNet_UDP_Recv(m_socket, m_drain) > 0; ++taken)
    {
    }
}

void CArtNetOutput::CloseSocket()
{
    if (m_packet)
    {
        SDLNet_FreePacket(m_packet);
        m_packet = nullptr;
    }
    if (m_drain)
    {
        SDLNet_FreePacket(m_drain);
        m_drain = nullptr;
    }
    if (m_socket)
    {
        SDLNet_UDP_Close(m_socket);
        m_socket = nullptr;
    }
}

void CArtNetOutput::LogFailureOnce(const std::string& failure)
{
    // Switching the option off and on retries; the same failure is
    // reported once, not at every retry.
    if (failure == m_loggedFailure)
    {
        return;
    }
    m_loggedFailure = failure;
    LogMessage(kLogCategory, failure);
}
