/*
 * Holds numbered level channels, each tied to a personality wheel, and maps the unit types
 * utCustom1 to utCustom8 onto the numbers 0 to 7. A new level is clamped, stored, announced to the
 * sub and written straight to the wheel's Control and ControlLsb ranges. Output rewrites every
 * channel the same way.
 */
#include "engine/units/UnitCustom.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

#include <cstdio>

CUnitCustom::CUnitCustom(CFixtureSub* sub) : CUnit(sub) {}

void CUnitCustom::AddWheel(CPersWheel* wheel)
{
    // Numbers by position, so the first wheel becomes number 0 and answers utCustom1.
    AddWheelWithNumber(static_cast<uint32_t>(m_channels.size()), wheel);
}

void CUnitCustom::AddWheelWithNumber(uint32_t number, CPersWheel* wheel)
{
    // Once kMaxChannels channels are held, further wheels are dropped without notice.
    if (m_channels.size() >= kMaxChannels)
    {
        return;
    }
    m_channels.push_back({m_sub, wheel, 0.0f, number});
}

const CUnitCustom::SChannel* CUnitCustom::Find(uint32_t number) const
{
    for (const SChannel& channel : m_channels)
    {
        if (channel.number == number)
        {
            return &channel;
        }
    }
    return nullptr;
}

bool CUnitCustom::Supports(UnitType type) const
{
    // For example, utCustom3 is supported only if a channel numbered 2 was added.
    return type >= utCustom1 && type <= utCustom8 && Find(type - utCustom1) != nullptr;
}

void CUnitCustom::GetValue(UnitType type, CValue& value)
{
    if (type >= utCustom1 && type <= utCustom8)
    {
        value = GetLevel(type - utCustom1);
    }
}

void CUnitCustom::SetValue(UnitType type, const CValue& value)
{
    if (type >= utCustom1 && type <= utCustom8)
    {
        SetLevel(type - utCustom1, value.GetFloat());
    }
}

void CUnitCustom::SetLevel(uint32_t number, float level)
{
    // Levels are clamped like every other unit's, so what goes out is
    // always a level of the channel's range.
    level = ClampUnitLevel(level);
    for (SChannel& channel : m_channels)
    {
        if (channel.number != number)
        {
            continue;
        }
        // An unchanged level neither notifies nor writes.
        if (channel.level == level)
        {
            return;
        }
        channel.level = level;
        if (m_sub)
        {
            // The notification code is 500 plus the unit type, so channel 0 sends 500 + utCustom1.
            m_sub->Notify(500 + utCustom1 + number);
        }
        Render(channel);
        return;
    }
}

float CUnitCustom::GetLevel(uint32_t number) const
{
    const SChannel* channel = Find(number);
    return channel ? channel->level : 0.0f;
}

std::string CUnitCustom::GetLabel(uint32_t position) const
{
    char text[32];
    if (position < m_channels.size())
    {
        const SChannel& channel = m_channels[position];
        if (channel.wheel)
        {
            return channel.wheel->GetLabel();
        }
        // Without a wheel label the name is one-based, so number 0 reads Custom 1.
        std::snprintf(text, sizeof(text), "Custom %u", channel.number + 1);
        return text;
    }
    std::snprintf(text, sizeof(text), "Custom %u", position + 1);
    return text;
}

void CUnitCustom::Render(const SChannel& channel) const
{
    // Channels without a sub or wheel keep their level but write nothing.
    if (!channel.sub || !channel.wheel)
    {
        return;
    }
    WriteSplitLevel(channel.sub, channel.wheel->FindRange(cfControl, 0),
                    channel.wheel->FindRange(cfControlLsb, 0), channel.level);
}

void CUnitCustom::Output()
{
    for (const SChannel& channel : m_channels)
    {
        Render(channel);
    }
}
