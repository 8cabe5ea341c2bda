#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A non-blocking IPv4 TCP socket for small servers: a listener that accepts
// without blocking, and connections whose receives and sends wait at most a
// given time. Every wait also ends when the cancel descriptor (for example a
// CLoopWaker's) becomes readable, so a silent peer never holds a thread that
// is asked to stop. A negative cancel descriptor is not watched.
class CTcpSocket
{
public:
    CTcpSocket() = default;
    ~CTcpSocket();
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;

    // Listens on the port on every local address (0: any free port). False,
    // with the reason in GetError, when the port cannot be had.
    bool Listen(uint16_t port);
    // Takes one waiting connection into the other socket without blocking;
    // false when none is waiting.
    bool Accept(CTcpSocket& connection);
    // Connects to a host (host-order number) and port within the time.
    bool Connect(uint32_t host, uint16_t port, int timeoutMs);
    // Takes over a connected stream descriptor (one end of a socket pair).
    void Adopt(int fd);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int GetDescriptor() const { return m_fd; }
    // The port the socket is bound to; 0 when closed.
    uint16_t GetLocalPort() const;

    // 1 when the socket is readable (a connection or data is waiting, or the
    // peer closed), 0 after the time-out (negative: none), -1 on an error or
    // when the cancel descriptor is readable.
    int WaitReadable(int timeoutMs, int cancelFd) const;
    // The same over several sockets (closed ones and none are left out): 1
    // when at least one is readable.
    static int WaitAnyReadable(const CTcpSocket* const* sockets, size_t count, int timeoutMs, int cancelFd);
    // The number of bytes received (at most size), 0 when the peer closed,
    // -1 on an error, after the time-out or when cancelled.
    long Receive(void* buffer, size_t size, int timeoutMs, int cancelFd);
    // What has already arrived, without waiting: the number of bytes (at
    // most size), 0 when the peer closed, -1 on an error, kNothingWaiting
    // when no byte is there yet.
    static constexpr long kNothingWaiting = -2;
    long ReceiveWaiting(void* buffer, size_t size);
    // Sends every byte; the time-out bounds each wait for the peer to take
    // more. False on an error, a time-out or a cancel.
    bool Send(const void* bytes, size_t length, int timeoutMs, int cancelFd);
    // Ends the sending direction: the peer reads the end of the stream.
    void ShutdownSend();

    const std::string& GetError() const { return m_error; }

private:
    // Waits for the events on the socket: 1 ready, 0 time-out, -1 failed.
    int WaitFor(short events, int timeoutMs, int cancelFd) const;

    int m_fd = -1;
    std::string m_error;
};
