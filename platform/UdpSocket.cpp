/*
 * Wraps one non-blocking IPv4 datagram socket descriptor: Open binds it, SendTo and ReceiveFrom
 * move single datagrams, and Close, which the destructor also runs, releases it. Host numbers are
 * turned to and from network order at each call, and each call on a closed socket fails or returns
 * 0.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CUdpSocket::~CUdpSocket()
{
    Close();
}

bool CUdpSocket::Open(uint16_t port)
{
    // Reopening drops any earlier descriptor first, so one object never holds two sockets.
    Close();
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
    {
        m_error = std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        m_error = std::strerror(errno);
        // A socket that could not be bound is closed, so IsOpen stays false after a failed Open.
        Close();
        return false;
    }
    m_error.clear();
    return true;
}

void CUdpSocket::Close()
{
    if (m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

uint16_t CUdpSocket::GetLocalPort() const
{
    if (m_fd < 0)
    {
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        return 0;
    }
    // After Open(0) this reads back the port the system chose.
    return ntohs(address.sin_port);
}

bool CUdpSocket::SetMulticastLoop(bool loop)
{
    const unsigned char flag = loop ? 1 : 0;
    return m_fd >= 0 && setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_LOOP, &flag, sizeof(flag)) == 0;
}

bool CUdpSocket::SendTo(uint32_t host, uint16_t port, const uint8_t* bytes, size_t length)
{
    if (m_fd < 0)
    {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    const ssize_t sent =
        sendto(m_fd, bytes, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // A partial send counts as failure; as the socket never blocks, a full send buffer also fails
    // here instead of waiting.
    return sent == static_cast<ssize_t>(length);
}

long CUdpSocket::ReceiveFrom(uint8_t* buffer, size_t size, uint32_t& host, uint16_t& port)
{
    if (m_fd < 0)
    {
        return -1;
    }
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    const ssize_t received =
        recvfrom(m_fd, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr*>(&address), &length);
    if (received < 0)
    {
        // Nothing waiting shows as -1 too, since the non-blocking socket reports it as an error.
        return -1;
    }
    host = ntohl(address.sin_addr.s_addr);
    port = ntohs(address.sin_port);
    // With MSG_TRUNC the datagram's full length comes back: what was kept
    // is at most the buffer.
    return static_cast<long>(static_cast<size_t>(received) < size ? static_cast<size_t>(received) : size);
}

bool CUdpSocket::ParseHost(const std::string& text, uint32_t& host)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
    {
        return false;
    }
    host = ntohl(address.s_addr);
    return true;
}
