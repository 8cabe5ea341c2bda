/*
 * Holds the 512 levels of one universe and reports every real change two ways: to an attached
 * device, and as a per-channel notification that carries the universe's index. Each change also
 * sets a changed mark, which stays until a reader of the whole frame copies or clears it. The
 * index comes from the manager's list. The digest covers all 512 levels. Construction clears the
 * levels and posts a cleared notice, and destruction posts a release notice.
 */
#include "engine/Universe.h"

#include "engine/UniverseManager.h"
#include "engine/devices/Device.h"

#include <algorithm>
#include <cstring>

namespace
{
const uint32_t kNotifyCleared = 0;
const uint32_t kNotifyRelease = 6;
const uint32_t kNotifyChannelLevel = 1000;
} // namespace

CUniverse::CUniverse(CUniverseManager* manager, CFixtureManager* fixtureManager)
    : CEnginePart(manager, TCmdClass::Universe), m_manager(manager), m_fixtureManager(fixtureManager)
{
    Clear();
}

CUniverse::~CUniverse()
{
    Notify(kNotifyRelease);
}

void CUniverse::HandleMacro(const CMacro& macro)
{
    AnswerDigest(macro);
}

CDigest CUniverse::ComputeDigest()
{
    CDigestBuilder builder;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        builder.AddInt(static_cast<int32_t>(m_values[channel]));
    }
    return builder.GetDigest();
}

void CUniverse::SetChannel(uint32_t channel, uint8_t level)
{
    // Channels past 511 and unchanged levels are ignored, so neither the device nor the
    // notification sees them.
    if (channel >= static_cast<uint32_t>(kChannels) || m_values[channel] == level)
    {
        return;
    }
    m_values[channel] = level;
    m_changed = true;
    if (m_device)
    {
        m_device->SetLevel(channel, level);
    }
    CMacro macro(GetClassId(), TCmdCommand::Notify);
    macro.SetIndex0(GetIndex());
    macro.SetIndex1(static_cast<int32_t>(channel));
    // The notification code goes in the first value and the new level in the second.
    macro.SetValue(CValue(kNotifyChannelLevel));
    macro.SetSecondValue(CValue(static_cast<uint32_t>(level)));
    CEnginePart::Notify(macro);
}

uint8_t CUniverse::GetChannel(uint32_t channel) const
{
    return channel < static_cast<uint32_t>(kChannels) ? m_values[channel] : 0;
}

void CUniverse::Clear()
{
    std::fill(m_values, m_values + kChannels, 0);
    // A clear posts one cleared notice rather than one notice per channel.
    Notify(kNotifyCleared);
}

void CUniverse::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

int CUniverse::GetIndex() const
{
    // Gives -1 once the manager has taken the universe out of its list, as it does before deleting
    // it.
    return m_manager ? m_manager->IndexOfUniverse(this) : -1;
}

void CUniverse::CopyLevels(uint8_t* destination)
{
    // The destination must have room for 512 bytes.
    std::memcpy(destination, m_values, kChannels);
    m_changed = false;
}

void CUniverse::SetDevice(CDevice* device)
{
    // Setting the same device again pushes nothing.
    if (device == m_device)
    {
        return;
    }
    m_device = device;
    if (m_device)
    {
        // A newly attached device gets the whole frame at once.
        PushToDevice();
    }
}

void CUniverse::PushToDevice()
{
    if (!m_device)
    {
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel)
    {
        m_device->SetLevel(static_cast<uint32_t>(channel), m_values[channel]);
    }
}
