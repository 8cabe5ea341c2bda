/*
 * Mirrors one DMX interface: two version numbers, a type, two further values named by their
 * command numbers, and 512 input and 512 output levels. A version notice asks for both versions,
 * and each other code in the table asks for its own command. TakeAnswer sorts answers by command
 * into the matching field. Channel-level answers go through TakeLevel, which writes one level and
 * notifies 1000 plus the channel only when the level changed.
 */
#include "proxy/system/PrxDevice.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/system/PrxDeviceManager.h"

#include <algorithm>

namespace
{
// Commands known here only by number are cast into TCmdCommand so they can sit in the request set.
const TCmdCommand kGetValue255 = static_cast<TCmdCommand>(255);
const TCmdCommand kGetFlag279 = static_cast<TCmdCommand>(279);
const int kCodeType = 22;
const int kCodeValue255 = 85;
const int kCodeFlag279 = 133;
// Level changes notify 1000 + channel, so channel 0 notifies 1000 and channel 511 notifies 1511.
const uint32_t kCodeChannel = 1000;
} // namespace

CPrxDevice::CPrxDevice(CPrxDeviceManager* manager) : CPrxNode(manager, TCmdClass::Device)
{
    // The level arrays have no initialiser in the class, so both are zeroed here before any answer
    // arrives.
    std::fill(m_levelsOut, m_levelsOut + kChannels, 0);
    std::fill(m_levelsIn, m_levelsIn + kChannels, 0);
}

const CPrxNoticeTable& CPrxDevice::GetNoticeTable() const
{
    static const CPrxNoticeTable table(
        {TCmdCommand::ccGetVersionPcb, TCmdCommand::ccGetVersion, TCmdCommand::ccGetType, kGetValue255,
         kGetFlag279, TCmdCommand::GetChannelIn, TCmdCommand::GetChannelOut},
        {CPrxNoticeTable::Asks(NOTIFY_VERSION, {TCmdCommand::ccGetVersionPcb, TCmdCommand::ccGetVersion}),
         CPrxNoticeTable::Asks(kCodeType, {TCmdCommand::ccGetType}),
         CPrxNoticeTable::Asks(kCodeValue255, {kGetValue255}),
         CPrxNoticeTable::Asks(kCodeFlag279, {kGetFlag279})});
    return table;
}

uint8_t CPrxDevice::GetChannelOut(uint32_t channel) const
{
    return channel < static_cast<uint32_t>(kChannels) ? m_levelsOut[channel] : 0;
}

uint8_t CPrxDevice::GetChannelIn(uint32_t channel) const
{
    return channel < static_cast<uint32_t>(kChannels) ? m_levelsIn[channel] : 0;
}

void CPrxDevice::TakeLevel(uint8_t* levels, const CMacro& answer)
{
    const int32_t channel = answer.GetIndex1();
    // Index 1 of the answer names the channel; anything outside 0..511 is dropped, as it would
    // index past the arrays.
    if (channel < 0 || channel >= kChannels)
    {
        return;
    }
    // Only the low 8 bits survive the cast: an answer of 300 stores 44.
    const uint8_t level = static_cast<uint8_t>(answer.GetValue().GetUnsigned());
    // Comparing first means that a repeated level sends no notice.
    if (levels[channel] != level)
    {
        levels[channel] = level;
        Notify(static_cast<int>(kCodeChannel + static_cast<uint32_t>(channel)));
    }
}

void CPrxDevice::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    // Commands the switch has no case for fall through to the numbered checks below, which compare
    // this integer.
    const int32_t command = static_cast<int32_t>(answer.GetCommand());
    switch (answer.GetCommand())
    {
    case TCmdCommand::ccGetVersionPcb:
        Take(m_versionPcb, value.GetFloat(), NOTIFY_VERSION);
        return;
    case TCmdCommand::ccGetVersion:
        Take(m_version, value.GetFloat(), NOTIFY_VERSION);
        return;
    case TCmdCommand::ccGetType:
        Take(m_type, static_cast<int>(value.GetUnsigned()), kCodeType);
        return;
    case TCmdCommand::GetChannelOut:
        TakeLevel(m_levelsOut, answer);
        return;
    case TCmdCommand::GetChannelIn:
        TakeLevel(m_levelsIn, answer);
        return;
    default:
        break;
    }
    if (command == static_cast<int32_t>(kGetValue255))
    {
        // The cast keeps only 16 bits of the answer.
        Take(m_value255, static_cast<uint16_t>(value.GetUnsigned()), kCodeValue255);
    }
    else if (command == static_cast<int32_t>(kGetFlag279))
    {
        Take(m_flag279, value.GetBool(), kCodeFlag279);
    }
}
