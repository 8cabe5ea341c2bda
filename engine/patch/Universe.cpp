/*
 * Holds one universe's 512 levels and its per-channel fixture counts, answers value, increment and
 * digest requests, and forwards each level change to the linked device and as a notification.
 * Levels change only through SetChannel, and occupancy only through RebuildOccupancy. The index is
 * looked up in the manager on each use, so a universe outside its list reports -1.
 */
#include "engine/patch/Universe.h"

#include "engine/core/NotifyCode.h"
#include "engine/devices/Device.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/UniverseManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const uint32_t kNotifyChannelLevel = 1000;
} // namespace

CUniverse::CUniverse(CUniverseManager* manager, CFixtureManager* fixtureManager)
    : CEnginePart(manager, TCmdClass::Universe), m_manager(manager), m_fixtureManager(fixtureManager)
{
    // Clear zeroes both arrays, which have no initializer. AddUniverse pushes the universe into
    // the list only after construction, so this notification carries index -1.
    Clear();
}

CUniverse::~CUniverse()
{
    Notify(NOTIFY_RELEASE);
}

void CUniverse::HandleMacro(const CMacro& macro)
{
    if (AnswerDigest(macro))
    {
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetValue:
        AnswerValues(macro);
        break;
    case TCmdCommand::Increment:
        Increment(macro);
        break;
    default:
        break;
    }
}

void CUniverse::AnswerValues(const CMacro& macro)
{
    CMacroList answers;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        // Each answer copies the request and sets index 1 to the 0-based channel; all 512 answers
        // go out in one list.
        CMacro answer(macro);
        answer.SetCommand(TCmdCommand::GetChannelOut);
        answer.SetIndex1(channel);
        answer.SetValue(CValue(static_cast<uint32_t>(m_values[channel])));
        answers.Add(answer);
    }
    Post(answers);
}

void CUniverse::Increment(const CMacro& macro)
{
    const int32_t channel = macro.GetIndex1();
    if (channel < 0)
    {
        return;
    }
    // Whole steps only, toward zero; the sum wraps round the byte so that
    // stepping down from 0 gives 255.
    const float amount = macro.GetValue().GetFloat();
    if (!std::isfinite(amount))
    {
        return;
    }
    // Example: level 220 and amount 300.7 give step 44, and (44 + 220) % 256 = 8; the next line
    // lifts a negative sum by 256.
    const long step = static_cast<long>(std::fmod(std::trunc(static_cast<double>(amount)), 256.0));
    const long level = (step + GetChannel(static_cast<uint32_t>(channel))) % 256;
    SetChannel(static_cast<uint32_t>(channel), static_cast<uint8_t>(level < 0 ? level + 256 : level));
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
    // Skipping unchanged levels means the device write, the changed mark and the notification
    // happen only on a real change.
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
    // Index 1 carries the channel, the value carries kNotifyChannelLevel, and the second value
    // carries the new level.
    CMacro macro(GetClassId(), TCmdCommand::Notify);
    macro.SetIndex0(GetIndex());
    macro.SetIndex1(static_cast<int32_t>(channel));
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
    std::fill(m_occupancy, m_occupancy + kChannels, 0);
    Notify(NOTIFY_UNKNOWN);
}

void CUniverse::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

int CUniverse::GetIndex() const
{
    return m_manager ? m_manager->IndexOfUniverse(this) : -1;
}

void CUniverse::RebuildOccupancy()
{
    if (!m_fixtureManager)
    {
        return;
    }
    // The counts are zeroed before the index check, so a universe outside the manager's list ends
    // with no occupancy at all.
    std::fill(m_occupancy, m_occupancy + kChannels, 0);
    const int index = GetIndex();
    if (index < 0)
    {
        return;
    }
    const uint32_t universe = static_cast<uint32_t>(index);
    const uint32_t count = m_fixtureManager->CountFixturesInUniverse(universe);
    for (uint32_t n = 0; n < count; ++n)
    {
        const CFixture* fixture = m_fixtureManager->GetFixtureInUniverse(universe, n);
        if (!fixture)
        {
            continue;
        }
        const uint32_t start = fixture->GetAddress().GetChannel();
        const uint32_t footprint = fixture->GetFootprint();
        // Start is 1-based; a start of 0, a zero footprint or a start past 512 covers nothing
        // here.
        if (footprint == 0 || start == 0 || start - 1 >= static_cast<uint32_t>(kChannels))
        {
            continue;
        }
        // Example: start 510 with footprint 6 counts indices 509 to 511 only.
        const uint32_t end = std::min<uint32_t>(start - 1 + footprint, kChannels);
        for (uint32_t channel = start - 1; channel < end; ++channel)
        {
            // A count saturates rather than wrapping to "free".
            if (m_occupancy[channel] < 255)
            {
                ++m_occupancy[channel];
            }
        }
    }
}

uint32_t CUniverse::CountFixtures() const
{
    const int index = GetIndex();
    if (!m_fixtureManager || index < 0)
    {
        return 0;
    }
    return m_fixtureManager->CountFixturesInUniverse(static_cast<uint32_t>(index));
}

uint32_t CUniverse::GetFreeFixtureCount() const
{
    const uint32_t used = CountFixtures();
    // Example: 45 fixtures in this universe leave 3; 48 or more leave 0.
    return used < kMaxFixtures ? kMaxFixtures - used : 0;
}

void CUniverse::CopyValues(uint8_t* destination)
{
    std::memcpy(destination, m_values, kChannels);
    m_changed = false;
}

void CUniverse::SetDevice(CDevice* device)
{
    if (device == m_device)
    {
        return;
    }
    // A new device has every level pushed to it at once; null only unlinks.
    m_device = device;
    if (m_device)
    {
        PushToDevice();
    }
}

void CUniverse::PushToDevice()
{
    if (!m_device)
    {
        return;
    }
    // Sends all 512 levels regardless of the changed mark, which stays as it is.
    for (int channel = 0; channel < kChannels; ++channel)
    {
        m_device->SetLevel(static_cast<uint32_t>(channel), m_values[channel]);
    }
}
