// The USB interface's replies, as the output thread meets them: the answers
// to the firmware and PCB version requests (any length, a failed read, a
// transfer that claims more bytes than the buffer holds), followed by level
// changes. Whatever the interface answers, the thread reports the versions
// the replies carry (or -1 for none), either goes online or ends cleanly,
// and, once online, delivers every level in well-formed escaped frames: one
// frame a write for firmware 1.03 and older, batches for newer firmware.

#include "FuzzCheck.h"

#include "engine/devices/Device.h"
#include "engine/devices/DeviceProtocol.h"
#include "engine/devices/ThreadWake.h"
#include "platform/UsbTransport.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

// Generous: only a hung thread reaches it.
const std::chrono::seconds kBound(20);

// What the harness shares with the output thread.
struct SInterface
{
    std::mutex lock;
    std::condition_variable changed;
    Bytes replies[2]; // firmware, PCB
    bool readFails[2] = {false, false};
    size_t claimedExtra = 0; // bytes a read claims beyond what fits
    int reads = 0;
    std::vector<Bytes> writes;
    int waits = 0;
    bool sleeping = false;
    bool signalled = false;
    bool cancelled = false;
    bool closed = false;
};

class CScriptedTransport : public CUsbTransport
{
public:
    explicit CScriptedTransport(std::shared_ptr<SInterface> state) : m_state(std::move(state)) {}
    bool ResetPipes() override { return true; }
    bool Write(const uint8_t* data, size_t length, size_t& transferred) override
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->writes.push_back(Bytes(data, data + length));
        transferred = length;
        return true;
    }
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        const int index = m_state->reads++;
        received = 0;
        if (index > 1 || m_state->readFails[index])
        {
            return false;
        }
        const Bytes& reply = m_state->replies[index];
        const size_t count = reply.size() < capacity ? reply.size() : capacity;
        if (count > 0)
        {
            std::memcpy(buffer, reply.data(), count);
        }
        received = reply.size() > capacity ? count + m_state->claimedExtra : count;
        return true;
    }
    void Cancel() override {}
    void Close() override
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->closed = true;
        m_state->changed.notify_all();
    }

private:
    std::shared_ptr<SInterface> m_state;
};

// Never lets real time pass: a wait ends on a signal or a cancel only.
class CHeldWake : public CThreadWake
{
public:
    explicit CHeldWake(std::shared_ptr<SInterface> state) : m_state(std::move(state)) {}
    bool Wait(uint32_t) override
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        ++m_state->waits;
        m_state->sleeping = true;
        m_state->changed.notify_all();
        m_state->changed.wait(lock, [this]() { return m_state->signalled || m_state->cancelled; });
        m_state->sleeping = false;
        m_state->signalled = false;
        return true;
    }
    void Signal() override
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->signalled = true;
        m_state->changed.notify_all();
    }
    void Cancel() override
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->cancelled = true;
        m_state->changed.notify_all();
    }

private:
    std::shared_ptr<SInterface> m_state;
};

// Waits until the thread sleeps with no signal pending (so it has sent
// everything flagged so far) or has ended.
void WaitForIdle(SInterface& state)
{
    std::unique_lock<std::mutex> lock(state.lock);
    FUZZ_CHECK(state.changed.wait_for(lock, kBound,
                                      [&]() { return (state.sleeping && !state.signalled) || state.closed; }),
               "the output thread neither went idle nor ended");
}

float ExpectedVersion(const Bytes& reply, float minorUnits)
{
    if (reply.empty())
    {
        return -1.0f;
    }
    return static_cast<float>(reply[0]) + static_cast<float>(reply.size() > 1 ? reply[1] : 0) / minorUnits;
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    for (uint8_t byte : bytes)
    {
        char pair[4];
        std::snprintf(pair, sizeof(pair), "%02X ", byte);
        text += pair;
    }
    return text;
}

// Splits the written bytes into frames, undoing the escaping, and applies
// each "W" and "Y" frame to the levels; keep-alives change nothing. Checks
// the frame shapes and, for old firmware, that every write is exactly one
// frame. The writes must end with a keep-alive: the thread sends one before
// it sleeps.
void ApplyWrites(const std::vector<Bytes>& writes, bool oneFramePerWrite, uint8_t* levels)
{
    Bytes payload;
    bool literal = false;
    for (const Bytes& write : writes)
    {
        FUZZ_CHECK(!write.empty() && write.size() <= 4096,
                   "write of " + std::to_string(write.size()) + " bytes");
        size_t frameEnds = 0;
        for (size_t i = 0; i < write.size(); ++i)
        {
            const uint8_t byte = write[i];
            if (literal)
            {
                payload.push_back(byte);
                literal = false;
                continue;
            }
            if (byte == DeviceProtocol::kEscape)
            {
                literal = true;
                continue;
            }
            if (byte != DeviceProtocol::kFrameEnd)
            {
                payload.push_back(byte);
                continue;
            }
            ++frameEnds;
            if (oneFramePerWrite)
            {
                FUZZ_CHECK(i + 1 == write.size(),
                           "old firmware got more than one frame in a write: " + Hex(write));
            }
            if (payload == Bytes{DeviceProtocol::kKeepAlive})
            {
                payload.clear();
                continue;
            }
            FUZZ_CHECK(payload.size() >= 4, "short frame: " + Hex(payload));
            const uint32_t address = (static_cast<uint32_t>(payload[1]) << 8) | payload[2];
            FUZZ_CHECK(address >= 1 && address <= 512, "frame address " + std::to_string(address));
            if (payload[0] == DeviceProtocol::kSetChannel)
            {
                FUZZ_CHECK(payload.size() == 4, "W frame of " + std::to_string(payload.size()) + " bytes");
                levels[address - 1] = payload[3];
            }
            else
            {
                FUZZ_CHECK(payload[0] == DeviceProtocol::kSetRun, "unknown frame: " + Hex(payload));
                const size_t count = payload[3];
                FUZZ_CHECK(count >= 2 && count <= static_cast<size_t>(DeviceProtocol::kMaxRun) &&
                               payload.size() == 4 + count && address - 1 + count <= 512,
                           "bad Y frame: " + Hex(payload));
                std::memcpy(levels + address - 1, payload.data() + 4, count);
            }
            payload.clear();
        }
        if (oneFramePerWrite)
        {
            FUZZ_CHECK(frameEnds == 1, "old firmware write without exactly one frame: " + Hex(write));
        }
    }
    FUZZ_CHECK(payload.empty() && !literal, "a frame was left unfinished: " + Hex(payload));
    FUZZ_CHECK(!writes.empty() &&
                   (writes.back() == Bytes{DeviceProtocol::kKeepAlive, DeviceProtocol::kFrameEnd}),
               "the writes do not end with a keep-alive");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
    {
        return 0;
    }
    std::shared_ptr<SInterface> state = std::make_shared<SInterface>();
    const uint8_t flags = data[0];
    state->readFails[0] = (flags & 1) != 0;
    state->readFails[1] = (flags & 2) != 0;
    state->claimedExtra = (flags >> 2) & 3;
    size_t position = 1;
    for (Bytes& reply : state->replies)
    {
        const size_t length = position < size ? data[position++] % 80 : 0;
        for (size_t i = 0; i < length && position < size; ++i)
        {
            reply.push_back(data[position++]);
        }
    }
    const Bytes changes(data + position, data + size);

    // Replies longer than the read buffer arrive cut to it, unless the
    // transfer claims more than it holds; such a reply is refused.
    const size_t capacity = 64;
    bool online = true;
    for (int i = 0; i < 2; ++i)
    {
        online = online && !state->readFails[i] &&
                 !(state->replies[i].size() > capacity && state->claimedExtra > 0);
        if (state->replies[i].size() > capacity)
        {
            state->replies[i].resize(state->claimedExtra > 0 ? state->replies[i].size() : capacity);
        }
    }
    const Bytes firmware(state->replies[0].begin(),
                         state->replies[0].begin() +
                             static_cast<long>(std::min(capacity, state->replies[0].size())));
    const Bytes pcb(state->replies[1].begin(),
                    state->replies[1].begin() +
                        static_cast<long>(std::min(capacity, state->replies[1].size())));

    std::unique_ptr<CDevice> device(new CDevice("fuzz", nullptr,
                                                std::unique_ptr<CUsbTransport>(new CScriptedTransport(state)),
                                                std::unique_ptr<CThreadWake>(new CHeldWake(state))));
    WaitForIdle(*state);
    std::vector<Bytes> writes;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        writes = state->writes;
        FUZZ_CHECK(online != state->closed,
                   online ? "the thread ended on good replies" : "the thread went online");
    }
    if (!online)
    {
        device.reset();
        return 0;
    }
    FUZZ_CHECK(device->GetFirmwareVersion() == ExpectedVersion(firmware, 100.0f),
               "firmware " + std::to_string(device->GetFirmwareVersion()) + " from reply " + Hex(firmware));
    FUZZ_CHECK(device->GetPcbVersion() == ExpectedVersion(pcb, 10.0f),
               "PCB " + std::to_string(device->GetPcbVersion()) + " from reply " + Hex(pcb));
    const bool oneFramePerWrite =
        firmware.empty() ||
        static_cast<unsigned>(firmware[0]) * 100u + (firmware.size() > 1 ? firmware[1] : 0u) <= 103u;

    // Every channel goes out once at the start, all at 0.
    FUZZ_CHECK(writes.size() >= 3 &&
                   (writes[0] == Bytes{DeviceProtocol::kGetFirmware, DeviceProtocol::kFrameEnd}) &&
                   (writes[1] == Bytes{DeviceProtocol::kGetPcb, DeviceProtocol::kFrameEnd}),
               "the thread did not start with the version requests");
    uint8_t levels[DeviceProtocol::kChannels];
    std::memset(levels, 0xA5, sizeof(levels));
    ApplyWrites(std::vector<Bytes>(writes.begin() + 2, writes.end()), oneFramePerWrite, levels);
    for (int channel = 0; channel < DeviceProtocol::kChannels; ++channel)
    {
        FUZZ_CHECK(levels[channel] == 0, "channel " + std::to_string(channel) + " not reset");
    }

    // Then the changes: channel i gets the i-th changed byte (a byte equal
    // to the channel's level changes nothing, so some channels stay).
    uint8_t expected[DeviceProtocol::kChannels] = {0};
    for (size_t i = 0; i < changes.size() && i < static_cast<size_t>(DeviceProtocol::kChannels); ++i)
    {
        device->SetLevel(static_cast<uint32_t>(i), changes[i]);
        expected[i] = changes[i];
    }
    if (!changes.empty())
    {
        WaitForIdle(*state);
        std::vector<Bytes> later;
        {
            std::lock_guard<std::mutex> guard(state->lock);
            FUZZ_CHECK(!state->closed, "the thread ended while sending changes");
            later.assign(state->writes.begin() + static_cast<long>(writes.size()), state->writes.end());
        }
        // No write at all when no byte differed from the level it replaced.
        if (!later.empty())
        {
            ApplyWrites(later, oneFramePerWrite, levels);
        }
        FUZZ_CHECK(std::memcmp(levels, expected, sizeof(levels)) == 0, "the interface holds other levels");
    }
    device.reset();
    return 0;
}
