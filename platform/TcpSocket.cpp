/*
 * Wraps one IPv4 TCP descriptor (listening, accepted or connected) and keeps it non-blocking.
 * Every wait goes through poll, with an optional cancel descriptor. Listen and Connect close any
 * old descriptor before opening a new one. Accept passes each new connection to another object
 * through Adopt. Receive and Send retry the non-blocking calls around WaitFor until they are done,
 * time out or are cancelled. Failures leave a text in m_error.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
// The queue of connections the kernel has completed but Accept has not yet taken.
const int kBacklog = 16;

// Close-on-exec is set even when reading the status flags failed, so an adopted descriptor that
// arrives without either flag gets both where it can.
void MakeNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0)
    {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}
} // namespace

CTcpSocket::~CTcpSocket()
{
    Close();
}

bool CTcpSocket::Listen(uint16_t port)
{
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
    {
        m_error = std::strerror(errno);
        return false;
    }
    // A restart on the same port must not wait for the connections of the
    // previous run to leave TIME_WAIT.
    const int on = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_fd, kBacklog) != 0)
    {
        m_error = std::strerror(errno);
        // Close leaves m_error untouched, so the bind or listen failure text stays for the caller.
        Close();
        return false;
    }
    m_error.clear();
    return true;
}

bool CTcpSocket::Accept(CTcpSocket& connection)
{
    if (m_fd < 0)
    {
        return false;
    }
    for (;;)
    {
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0)
        {
            connection.Adopt(fd);
            return true;
        }
        if (errno == EINTR)
        {
            continue;
        }
        // A connection that was reset before it was taken is simply gone.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED)
        {
            m_error = std::strerror(errno);
        }
        // Also false when nothing is waiting; m_error changes only on a real failure.
        return false;
    }
}

bool CTcpSocket::Connect(uint32_t host, uint16_t port, int timeoutMs)
{
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
    {
        m_error = std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        // A non-blocking connect returns EINPROGRESS at once, and waiting for writability decides
        // the outcome. On a time-out poll leaves errno at EINPROGRESS, which gives the timed-out
        // text.
        if (errno != EINPROGRESS || WaitFor(POLLOUT, timeoutMs, -1) != 1)
        {
            m_error = errno == EINPROGRESS ? "connection timed out" : std::strerror(errno);
            Close();
            return false;
        }
        int failure = 0;
        socklen_t length = sizeof(failure);
        // Writable does not mean connected: a refused connect also ends the poll, and SO_ERROR
        // holds its code.
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0)
        {
            m_error = std::strerror(failure ? failure : errno);
            Close();
            return false;
        }
    }
    m_error.clear();
    return true;
}

void CTcpSocket::Adopt(int fd)
{
    Close();
    m_fd = fd;
    if (m_fd >= 0)
    {
        MakeNonBlocking(m_fd);
    }
    m_error.clear();
}

void CTcpSocket::Close()
{
    if (m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

// After Listen on port 0 this reads the port the system picked; it gives 0 when the socket is
// closed or the lookup fails.
uint16_t CTcpSocket::GetLocalPort() const
{
    if (m_fd < 0)
    {
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET)
    {
        return 0;
    }
    return ntohs(address.sin_port);
}

namespace
{
// Waits on the descriptors, the one at cancelIndex (-1: none) cancelling:
// 1 when one is ready (errors and hang-ups count as ready: the next call
// reports them), 0 at the time-out, -1 on an error or a cancel.
int PollReady(pollfd* fds, nfds_t count, int timeoutMs, int cancelIndex)
{
    for (;;)
    {
        const int ready = poll(fds, count, timeoutMs);
        if (ready < 0)
        {
            if (errno == EINTR)
            {
                // A retry after a signal starts the full time-out again.
                continue;
            }
            return -1;
        }
        if (ready == 0)
        {
            return 0;
        }
        // A cancel wins even when the socket became ready in the same poll.
        if (cancelIndex >= 0 && fds[cancelIndex].revents != 0)
        {
            return -1;
        }
        return 1;
    }
}
} // namespace

int CTcpSocket::WaitFor(short events, int timeoutMs, int cancelFd) const
{
    if (m_fd < 0)
    {
        return -1;
    }
    pollfd fds[2];
    fds[0].fd = m_fd;
    fds[0].events = events;
    fds[0].revents = 0;
    nfds_t count = 1;
    if (cancelFd >= 0)
    {
        fds[1].fd = cancelFd;
        fds[1].events = POLLIN;
        fds[1].revents = 0;
        count = 2;
    }
    return PollReady(fds, count, timeoutMs, count == 2 ? 1 : -1);
}

int CTcpSocket::WaitReadable(int timeoutMs, int cancelFd) const
{
    return WaitFor(POLLIN, timeoutMs, cancelFd);
}

int CTcpSocket::WaitAnyReadable(const CTcpSocket* const* sockets, size_t count, int timeoutMs, int cancelFd)
{
    std::vector<pollfd> fds;
    fds.reserve(count + 1);
    // The cancel descriptor goes first, at index 0, where PollReady looks for it. Null or closed
    // sockets are skipped. The result says only that some socket is ready, not which one.
    if (cancelFd >= 0)
    {
        fds.push_back(pollfd{cancelFd, POLLIN, 0});
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (sockets[i] && sockets[i]->m_fd >= 0)
        {
            fds.push_back(pollfd{sockets[i]->m_fd, POLLIN, 0});
        }
    }
    if (fds.empty())
    {
        return -1;
    }
    return PollReady(fds.data(), fds.size(), timeoutMs, cancelFd >= 0 ? 0 : -1);
}

long CTcpSocket::Receive(void* buffer, size_t size, int timeoutMs, int cancelFd)
{
    for (;;)
    {
        // Data already waiting returns without a poll. 0 means the peer closed its side.
        const long received = ReceiveWaiting(buffer, size);
        if (received != kNothingWaiting)
        {
            return received;
        }
        const int ready = WaitFor(POLLIN, timeoutMs, cancelFd);
        if (ready != 1)
        {
            // A failed wait and a cancel are both reported as cancelled.
            m_error = ready == 0 ? "timed out" : "cancelled";
            return -1;
        }
    }
}

long CTcpSocket::ReceiveWaiting(void* buffer, size_t size)
{
    if (m_fd < 0)
    {
        return -1;
    }
    for (;;)
    {
        const ssize_t received = recv(m_fd, buffer, size, 0);
        if (received >= 0)
        {
            return static_cast<long>(received);
        }
        if (errno == EINTR)
        {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
        {
            // Nothing to read yet is not a failure, and m_error keeps its old text.
            return kNothingWaiting;
        }
        m_error = std::strerror(errno);
        return -1;
    }
}

bool CTcpSocket::Send(const void* bytes, size_t length, int timeoutMs, int cancelFd)
{
    if (m_fd < 0)
    {
        return false;
    }
    const char* next = static_cast<const char*>(bytes);
    size_t left = length;
    while (left > 0)
    {
        // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t sent = send(m_fd, next, left, MSG_NOSIGNAL);
        if (sent > 0)
        {
            next += sent;
            left -= static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
        {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        {
            m_error = std::strerror(errno);
            return false;
        }
        // Reached when the kernel buffer took nothing. Each wait gets the full timeoutMs anew, so
        // the whole send can take longer than that.
        const int ready = WaitFor(POLLOUT, timeoutMs, cancelFd);
        if (ready != 1)
        {
            m_error = ready == 0 ? "timed out" : "cancelled";
            return false;
        }
    }
    return true;
}

void CTcpSocket::ShutdownSend()
{
    if (m_fd >= 0)
    {
        // Only the sending half closes: the peer reads end of stream while this side can still
        // receive.
        shutdown(m_fd, SHUT_WR);
    }
}
