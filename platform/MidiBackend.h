#pragma once

#include <cstdint>
#include <string>

// One MIDI port as the system lists it.
struct CMidiDeviceInfo
{
    std::string name;
    bool input = false;
    bool output = false;
};

// The MIDI ports of the system: one input and one output open at a time.
// Messages travel packed as the wire has them: the status byte in bits 0
// to 7, the first data byte in bits 8 to 15 and the second in bits 16 to
// 23. Only the engine thread calls it.
class CMidiBackend
{
public:
    // Results of the calls below.
    static constexpr int kNoError = 0;
    static constexpr int kBufferOverflow = -1;
    static constexpr int kInvalidDevice = -2;
    static constexpr int kFailed = -3;
    // The system has no MIDI at all (no sequencer device).
    static constexpr int kUnavailable = -4;

    // Bits of an input filter: bit n drops the system message with status
    // F0 + n (bit 0 SysEx, bit 8 clock, bit 14 active sensing and so on).
    static uint32_t SystemFilterBit(uint8_t status) { return 1u << (status & 0x0F); }

    virtual ~CMidiBackend() = default;

    // Starts the MIDI system, which lists the ports as they are now.
    virtual int Initialize() = 0;
    // Stops it; both ports must be closed first.
    virtual void Terminate() = 0;

    // Device ids run from 0 to CountDevices() - 1; inputs and outputs share
    // them. False for an id without information.
    virtual int CountDevices() = 0;
    virtual bool GetDeviceInfo(int id, CMidiDeviceInfo& info) = 0;

    // The input port keeps up to bufferSize messages between two reads;
    // what arrives beyond that is lost and the next read reports an
    // overflow.
    virtual int OpenInput(int id, int bufferSize) = 0;
    virtual int SetInputFilter(uint32_t dropSystemMessages) = 0;
    virtual void CloseInput() = 0;
    virtual bool IsInputOpen() const = 0;
    // Whether input is waiting.
    virtual bool PollInput() = 0;
    // Up to maximum messages into messages; the count read, or a result
    // below 0.
    virtual int ReadInput(uint32_t* messages, int maximum) = 0;

    // Messages written to the output port leave at once, without a time.
    virtual int OpenOutput(int id) = 0;
    virtual void CloseOutput() = 0;
    virtual bool IsOutputOpen() const = 0;
    virtual int WriteOutput(uint32_t message) = 0;

    // A text for the operator's log of a result above.
    virtual std::string GetErrorText(int result) = 0;
};
