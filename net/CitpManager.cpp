/*
 * Runs the CITP service on a thread that the constructor starts and the destructor joins. The
 * thread announces a PLoc datagram on its first pass and every 3 s after, when it can, sleeps on
 * the socket in between, and passes each received datagram to ParseIdentify. ParseIdentify adds or
 * refreshes a peer under m_lock and notifies observers, and Tick drops peers silent for 10 s on
 * the monotonic clock. Readers get copies taken under the same lock.
 */
#include "net/CitpManager.h"

#include "engine/core/Clock.h"
#include "platform/ThreadName.h"
#include "platform/UdpSocket.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace
{
// Seconds since the steady clock's own epoch; only differences between readings are used.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CTimeValue ProgramTimeOfDay()
{
    return g_clock ? g_clock->GetTime() : CTimeValue();
}

void PutText(uint8_t* at, const char* text)
{
    std::memcpy(at, text, std::strlen(text) + 1);
}
} // namespace

CCitpManager::CCitpManager() : CCitpManager(Setup()) {}

CCitpManager::CCitpManager(const Setup& setup) : m_setup(setup)
{
    // Missing clocks are filled in before the thread starts, because Run and ParseIdentify call
    // both without checking.
    if (!m_setup.monotonicSeconds)
    {
        m_setup.monotonicSeconds = &SteadySeconds;
    }
    if (!m_setup.timeOfDay)
    {
        m_setup.timeOfDay = &ProgramTimeOfDay;
    }
    // Started last, once m_setup is complete.
    m_thread = std::thread(&CCitpManager::Run, this);
}

CCitpManager::~CCitpManager()
{
    // The stop flag is set before the wake, so the loop sees it and ends instead of sleeping out
    // up to 3 s.
    m_stop.store(true);
    m_waker.Wake();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_peers.clear();
}

uint32_t CCitpManager::GetCountPeer()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<uint32_t>(m_peers.size());
}

CCitpPeer CCitpManager::GetPeer(uint32_t index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A copy; an index taken from GetCountPeer may be out of range by now, which yields an empty
    // record.
    return index < m_peers.size() ? m_peers[index] : CCitpPeer();
}

bool CCitpManager::HasPeer(const std::string& ip, uint32_t port)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const CCitpPeer& peer : m_peers)
    {
        if (peer.GetIp() == ip && peer.GetPort() == port)
        {
            return true;
        }
    }
    return false;
}

void CCitpManager::Tick(float seconds)
{
    bool removed = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Checks once per accumulated second: ticks of 0.4 s give 0.4, 0.8, then 1.2, which checks
        // and keeps 0.2.
        m_elapsed += seconds;
        if (!(m_elapsed > 1.0f))
        {
            return;
        }
        const double now = m_setup.monotonicSeconds();
        // std::remove erases every peer equal to the silent one, so the list can shrink by more
        // than one; the bound check skips indices past its new end.
        for (size_t i = m_peers.size(); i-- > 0;)
        {
            if (i < m_peers.size() && now - m_peers[i].GetHeardAt() > kExpirySeconds)
            {
                const CCitpPeer gone = m_peers[i];
                m_peers.erase(std::remove(m_peers.begin(), m_peers.end(), gone), m_peers.end());
                removed = true;
            }
        }
        m_elapsed -= 1.0f;
    }
    // Notified after the lock is released, since a reader calling GetPeer takes m_lock again.
    if (removed)
    {
        Notify(0);
    }
}

bool CCitpManager::ParsePort(const std::string& text, uint32_t& port)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    {
        negative = text[at] == '-';
        ++at;
    }
    // Ten digits stay below 10^10, so the 64-bit value cannot overflow before the range check; no
    // digits, or a bare sign, are refused.
    if (at == text.size() || text.size() - at > 10)
    {
        return false;
    }
    uint64_t value = 0;
    for (; at < text.size(); ++at)
    {
        if (text[at] < '0' || text[at] > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
    }
    if (value > 0xFFFFFFFFull)
    {
        return false;
    }
    // "80" gives 80, "-1" gives 4294967295, "4294967296" is refused.
    port = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);
    return true;
}

void CCitpManager::ParseIdentify(const std::string& text)
{
    // Whatever the parser built counts, errors included: the replies close
    // with another tag than they open with.
    std::string buffer = ToValidUtf8(text);
    buffer.append(8, '\0');
    TiXmlDocument document;
    document.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlNode* node = document.FirstChild();
    // Only top-level nodes are searched for the identify element.
    while (node && std::strcmp(node->Value(), "kelmar_identify") != 0)
    {
        node = node->NextSibling();
    }
    if (!node)
    {
        return;
    }
    CCitpPeer peer;
    peer.SetTimeStamp(m_setup.timeOfDay());
    peer.SetHeardAt(m_setup.monotonicSeconds());
    if (const TiXmlElement* element = node->ToElement())
    {
        if (const char* label = element->Attribute("label"))
        {
            peer.SetLabel(label);
        }
    }
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    {
        const TiXmlElement* element = child->ToElement();
        const char* value = element ? element->GetText() : nullptr;
        if (!value)
        {
            continue;
        }
        const std::string name = element->Value();
        if (name == "version")
        {
            peer.SetVersion(value);
        }
        else if (name == "os")
        {
            peer.SetOs(value);
        }
        else if (name == "ip")
        {
            peer.SetIp(value);
        }
        else if (name == "port")
        {
            // A port that is not a number keeps the one read before.
            uint32_t port = 0;
            if (ParsePort(value, port))
            {
                peer.SetPort(port);
            }
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Equality ignores the times, so a repeat reply overwrites its entry and refreshes them; a
        // device that changes any field becomes a new peer while the old one expires. At 256 peers
        // a new device is dropped unnotified.
        auto found = std::find(m_peers.begin(), m_peers.end(), peer);
        if (found != m_peers.end())
        {
            *found = peer;
        }
        else if (m_peers.size() < kMaxPeers)
        {
            m_peers.push_back(peer);
        }
        else
        {
            return;
        }
    }
    Notify(0);
}

void CCitpManager::BuildPLoc(uint8_t* datagram)
{
    // Layout: "CITP" at 0, bytes 1 and 0 at 4 and 5, the size 60 in byte 8, "PINF" at 16, "PLoc"
    // at 20, then zero-ended texts at 26 (ending at 41), 42 (ending at 48) and 49 (ending at 56).
    std::memset(datagram, 0, kPLocSize);
    std::memcpy(datagram, "CITP", 4);
    datagram[4] = 1;
    datagram[5] = 0;
    datagram[8] = static_cast<uint8_t>(kPLocSize);
    std::memcpy(datagram + 16, "PINF", 4);
    std::memcpy(datagram + 20, "PLoc", 4);
    PutText(datagram + 26, "LightingConsole");
    PutText(datagram + 42, "Tavrik");
    PutText(datagram + 49, "Running");
}

void CCitpManager::Run()
{
    SetCurrentThreadName("citp");
    CUdpSocket socket;
    // If the port cannot be bound the thread ends and GetListeningPort stays 0.
    if (!socket.Open(m_setup.listenPort))
    {
        return;
    }
    m_listeningPort.store(socket.GetLocalPort());
    uint32_t announceHost = 0;
    // An unparsable announce host only disables sending; replies are still read.
    const bool canAnnounce = CUdpSocket::ParseHost(m_setup.announceHost, announceHost);
    bool announced = false;
    double lastAnnounce = 0.0;
    uint8_t buffer[2048];
    while (!m_stop.load())
    {
        const double now = m_setup.monotonicSeconds();
        // The flag sends on the first pass whatever the clock reads; a clock starting near 0 would
        // otherwise wait 3 s.
        if (!announced || now - lastAnnounce > kAnnounceSeconds)
        {
            if (canAnnounce)
            {
                uint8_t datagram[kPLocSize];
                BuildPLoc(datagram);
                socket.SendTo(announceHost, m_setup.announcePort, datagram, sizeof(datagram));
            }
            announced = true;
            lastAnnounce = now;
        }
        // Sleeps until a reply arrives, the next announcement is due or a
        // stop is asked for.
        const double left = kAnnounceSeconds - (m_setup.monotonicSeconds() - lastAnnounce);
        // Truncation plus 1 ms wakes just after the deadline: 2.9996 s left gives 3000 ms; an
        // overdue announcement gives 0, a poll.
        const int timeoutMs = left > 0.0 ? static_cast<int>(left * 1000.0) + 1 : 0;
        m_waker.Wait(socket.GetDescriptor(), timeoutMs);
        uint32_t host = 0;
        uint16_t port = 0;
        const long received = socket.ReceiveFrom(buffer, sizeof(buffer), host, port);
        if (received > 0)
        {
            // A 100-byte datagram with a zero at 40 is parsed as its first 40 bytes.
            const void* zero = std::memchr(buffer, 0, static_cast<size_t>(received));
            const size_t size = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - buffer)
                                     : static_cast<size_t>(received);
            ParseIdentify(std::string(reinterpret_cast<const char*>(buffer), size));
        }
    }
    m_listeningPort.store(0);
}
