#pragma once

#include <cstddef>
#include <cstdint>

// One opened and claimed USB DMX interface: a bulk pipe out and a bulk pipe
// in. The output thread alone transfers; any thread may cancel.
class CUsbTransport
{
public:
    virtual ~CUsbTransport() = default;

    // Clears both pipes so that the first transfer starts clean.
    virtual bool ResetPipes() = 0;
    // Sends the bytes; false on any error. `transferred` holds what really
    // went out, which the caller checks against `length`.
    virtual bool Write(const uint8_t* data, size_t length, size_t& transferred) = 0;
    // Receives at most `capacity` bytes; false on any error.
    virtual bool Read(uint8_t* buffer, size_t capacity, size_t& received) = 0;
    // Ends a transfer in flight and makes every later one fail at once, so
    // that whoever stops the output thread never waits out a transfer
    // time-out.
    virtual void Cancel() = 0;
    // Gives the interface back; no transfer follows.
    virtual void Close() = 0;
};
