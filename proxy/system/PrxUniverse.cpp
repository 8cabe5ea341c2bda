/*
 * Mirrors one universe's 512 output levels. A NOTIFY_UNKNOWN notice triggers a full GetValue
 * request, and the replies come back as GetChannelOut answers that TakeAnswer stores. Channel
 * notices carry single levels, which OnNotice stores directly. Both paths go through ChannelOf,
 * which rejects channels outside 0..511, and through ApplyLevel. Increment only sends a request;
 * the level changes when the engine reports back.
 */
#include "proxy/system/PrxUniverse.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/system/PrxUniverseManager.h"

#include <algorithm>

CPrxUniverse::CPrxUniverse(CPrxUniverseManager* manager) : CPrxNode(manager, TCmdClass::Universe)
{
    // The level array has no initialiser in the class, so it is zeroed here.
    std::fill(m_levels, m_levels + kChannels, 0);
}

const CPrxNoticeTable& CPrxUniverse::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetValue}, {});
    return table;
}

int32_t CPrxUniverse::ChannelOf(const CMacro& macro)
{
    const int32_t channel = macro.GetIndex1();
    // An out-of-range channel becomes -1, so callers test one sign: 512 and -3 both give -1.
    return channel >= 0 && channel < kChannels ? channel : -1;
}

uint8_t CPrxUniverse::GetLevel(uint32_t channel) const
{
    return channel < static_cast<uint32_t>(kChannels) ? m_levels[channel] : 0;
}

void CPrxUniverse::ApplyLevel(uint32_t channel, uint8_t level)
{
    if (channel >= static_cast<uint32_t>(kChannels))
    {
        return;
    }
    m_levels[channel] = level;
    // Channel 7 notifies 1007.
    Notify(static_cast<int>(kCodeChannel + channel));
}

void CPrxUniverse::RequestValues()
{
    // The engine answers with 512 channel answers, not with GetValue, so
    // the request is merged within a frame but not tracked as on its way.
    Request(MakeMacro(TCmdCommand::GetValue), false);
}

bool CPrxUniverse::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_UNKNOWN)
    {
        RequestValues();
        // Handled codes return true; any other code returns false.
        return true;
    }
    if (code == kCodeChannel)
    {
        const int32_t channel = ChannelOf(notice);
        if (channel >= 0)
        {
            ApplyLevel(static_cast<uint32_t>(channel),
                       static_cast<uint8_t>(notice.GetSecondValue().GetUnsigned()));
        }
        return true;
    }
    return false;
}

void CPrxUniverse::TakeAnswer(const CMacro& answer)
{
    // Only channel-output answers carry levels; any other answer is ignored.
    if (answer.GetCommand() != TCmdCommand::GetChannelOut)
    {
        return;
    }
    const int32_t channel = ChannelOf(answer);
    if (channel >= 0)
    {
        ApplyLevel(static_cast<uint32_t>(channel), static_cast<uint8_t>(answer.GetValue().GetUnsigned()));
    }
}

void CPrxUniverse::Increment(uint32_t channel, int delta)
{
    // A zero step or a channel past 511 sends nothing.
    if (delta == 0 || channel >= static_cast<uint32_t>(kChannels))
    {
        return;
    }
    CMacro macro = MakeMacro(TCmdCommand::Increment);
    macro.SetIndex1(static_cast<int32_t>(channel));
    // The step goes out as a float, so -5 is sent as -5.0f.
    macro.SetValue(CValue(static_cast<float>(delta)));
    CMacroList list;
    list.Add(macro);
    Send(list);
}

CDigest CPrxUniverse::ComputeDigest()
{
    CDigestBuilder builder;
    // Every level enters in channel order, so a change in any single channel changes the digest
    // input.
    for (int channel = 0; channel < kChannels; ++channel)
    {
        builder.AddInt(static_cast<int32_t>(m_levels[channel]));
    }
    return builder.GetDigest();
}
