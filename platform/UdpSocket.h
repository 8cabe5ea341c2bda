#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A non-blocking IPv4 UDP socket. Addresses are host-order numbers (first
// address byte most significant). A loop waits for it with CLoopWaker on
// GetDescriptor, so nothing polls while the network is quiet.
class CUdpSocket
{
public:
    CUdpSocket() = default;
    ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Binds to the port on every local address (0: any free port). False,
    // with the reason in GetError, when the socket cannot be made or bound.
    bool Open(uint16_t port);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int GetDescriptor() const { return m_fd; }
    // The port the socket is bound to; 0 when closed.
    uint16_t GetLocalPort() const;
    // Lets the socket join a multicast group's traffic on its interfaces.
    bool SetMulticastLoop(bool loop);

    // Sends one datagram; false when it could not be sent.
    bool SendTo(uint32_t host, uint16_t port, const uint8_t* bytes, size_t length);
    // Takes one waiting datagram: its length, or -1 when none is waiting.
    // A datagram longer than the buffer is cut to it.
    long ReceiveFrom(uint8_t* buffer, size_t size, uint32_t& host, uint16_t& port);

    const std::string& GetError() const { return m_error; }

    // The host number of a dotted address such as "224.0.0.180"; false when
    // the text is not one.
    static bool ParseHost(const std::string& text, uint32_t& host);

private:
    int m_fd = -1;
    std::string m_error;
};
