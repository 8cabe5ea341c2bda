/*
 * Shared helpers that write the channels of a personality gobo or prism wheel into a fixture sub,
 * with a set of claimed channel offsets deciding who writes each channel. A render starts with
 * WriteWheelModeRange for the function picked by SelectWheelMode. The caller may then claim a
 * forced slot, and WriteWheelChannels finishes with the motion, the current slot's on range and
 * the idle segments. Most writes pass through ClaimWheelChannel, so the first writer of an offset
 * wins and later ranges on that channel are skipped. The same claimed set must be passed along
 * through all of these calls within one render.
 */
#include "engine/units/WheelChannels.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"

namespace
{
// Movement is gated by mode: scroll only at mode 3, shake from mode 2 up, rotation from mode 1 up.
// A scrolling wheel that also has shake and rotation levels therefore writes all three. The index
// pair at the end goes out whatever the mode.
void WriteMotion(CFixtureSub& sub, const CPersWheel& wheel, const CPersSlot* current,
                 const CWheelMotion& motion, std::set<int>& claimed)
{
    if (motion.mode == 3)
    {
        const CDmxFunction range = wheel.FindRange(cfScroll, 0);
        if (range.IsDefined())
        {
            // The scroll range is claimed by a plain insert without testing an earlier claim, so
            // it is written whenever the range is defined.
            claimed.insert(static_cast<int>(range.GetOffset()));
            sub.WriteFunctionValue(range, motion.scroll);
        }
    }
    if (motion.mode >= 2 && motion.shake != 0.0f)
    {
        const CDmxFunction range = wheel.FindRange(cfShake, 0);
        // Shake goes to the wheel's own range and also to the current slot's range. When both sit
        // on one offset, only the wheel's range is written, because the slot's claim then fails.
        if (ClaimWheelChannel(claimed, range))
        {
            sub.WriteFunctionValue(range, motion.shake);
        }
        if (current)
        {
            const CDmxFunction slotRange = current->FindRange(cfShake, 0);
            if (ClaimWheelChannel(claimed, slotRange))
            {
                sub.WriteFunctionValue(slotRange, motion.shake);
            }
        }
    }
    if (motion.mode >= 1 && motion.rotation != 0.0f)
    {
        // Positive rotation asks for clockwise and negative for counter-clockwise. For example,
        // -0.5 wants cfRotateCcw and has cfRotateCw as the fallback.
        const ChannelFunction wanted = motion.rotation > 0.0f ? cfRotateCw : cfRotateCcw;
        const ChannelFunction other = motion.rotation > 0.0f ? cfRotateCcw : cfRotateCw;
        if (motion.oneWayFallback)
        {
            // With the fallback, a wheel that turns one way only gets the level on the opposite
            // range, with the sign unchanged.
            CDmxFunction range = wheel.FindRange(wanted, 0);
            if (!range.IsDefined())
            {
                range = wheel.FindRange(other, 0);
            }
            if (ClaimWheelChannel(claimed, range))
            {
                sub.WriteFunctionValue(range, motion.rotation);
            }
        }
        else
        {
            // Only the range of the direction asked is ever written. A wheel
            // that cannot turn that way is left unclaimed, so the idle fill
            // rests it as if it stood still: keeping the last byte would go
            // on turning it the other way.
            const CDmxFunction range = wheel.FindRange(wanted, 0);
            if (range.IsDefined() && ClaimWheelChannel(claimed, range))
            {
                sub.WriteFunctionValue(range, motion.rotation);
            }
        }
        if (current)
        {
            // The slot's own rotation range falls back the same way only when oneWayFallback is
            // set. An undefined slot range fails the claim and writes nothing.
            CDmxFunction slotRange = current->FindRange(wanted, 0);
            if (!slotRange.IsDefined() && motion.oneWayFallback)
            {
                slotRange = current->FindRange(other, 0);
            }
            if (ClaimWheelChannel(claimed, slotRange))
            {
                sub.WriteFunctionValue(slotRange, motion.rotation);
            }
        }
    }
    const CDmxFunction indexMsb = wheel.FindRange(cfIndexMsb, 0);
    const CDmxFunction indexLsb = wheel.FindRange(cfIndexLsb, 0);
    // The 16-bit index goes out only while neither of its channels is claimed, and an undefined
    // LSB counts as free. Only the MSB offset is then added to claimed.
    if (indexMsb.IsDefined() && !claimed.count(static_cast<int>(indexMsb.GetOffset())) &&
        (!indexLsb.IsDefined() || !claimed.count(static_cast<int>(indexLsb.GetOffset()))))
    {
        claimed.insert(static_cast<int>(indexMsb.GetOffset()));
        sub.WriteFunctionValue16(indexMsb, indexLsb, motion.index);
    }
}
} // namespace

// Later tests overwrite earlier ones, which gives the precedence. For example, rotation 0.3 with
// scroll 0.1 ends at mode 3 and cfFunctionScroll. At mode 2 the function no longer carries the
// rotation direction, though WriteMotion still rotates.
void SelectWheelMode(float rotation, float shake, float scroll, int& mode, ChannelFunction& function)
{
    mode = 0;
    function = cfFunctionManual;
    if (rotation != 0.0f)
    {
        mode = 1;
        function = rotation > 0.0f ? cfFunctionRotationCw : cfFunctionRotationCcw;
    }
    if (shake != 0.0f)
    {
        mode = 2;
        function = cfFunctionShake;
    }
    if (scroll != 0.0f)
    {
        mode = 3;
        function = cfFunctionScroll;
    }
}

bool ClaimWheelChannel(std::set<int>& claimed, const CDmxFunction& range)
{
    // insert().second is false for an offset already present, so a duplicate claim returns false
    // and leaves the set unchanged. An undefined range is rejected before any insert.
    return range.IsDefined() && claimed.insert(static_cast<int>(range.GetOffset())).second;
}

void WriteWheelModeRange(CFixtureSub& sub, const CPersWheel& wheel, ChannelFunction function,
                         std::set<int>& claimed)
{
    // Nothing is written when the wheel has no range for the function.
    if (wheel.CountRanges(function) > 0)
    {
        const CDmxFunction range = wheel.FindRange(function, 0);
        ClaimWheelChannel(claimed, range);
        sub.WriteFunctionValue(range, 0.0f);
    }
}

int FirstSlotOffset(const CPersWheel* wheel)
{
    // Gives -1 for a null wheel, a wheel with no slots, or a first slot without an on range.
    // Callers such as LinkIfSharing treat a negative value as no shared channel.
    if (!wheel || wheel->GetCountSlot() == 0)
    {
        return -1;
    }
    const CDmxFunction range = wheel->GetSlot(0)->FindRange(cfOn, 0);
    return range.IsDefined() ? static_cast<int>(range.GetOffset()) : -1;
}

void WriteWheelChannels(CFixtureSub& sub, const CPersWheel& wheel, const CPersSlot* current,
                        const CWheelMotion* motion, std::set<int>& claimed)
{
    if (motion)
    {
        WriteMotion(sub, wheel, current, *motion, claimed);
    }
    if (current)
    {
        // The current slot's on range comes after the motion, so a channel already taken by
        // rotation or shake keeps that value instead of the slot selection.
        const CDmxFunction range = current->FindRange(cfOn, 0);
        if (ClaimWheelChannel(claimed, range))
        {
            sub.WriteFunctionValue(range, 0.0f);
        }
    }
    // Each idle segment, index 0 to count-1, is written only on a channel nobody claimed earlier
    // in this render.
    const uint32_t idle = wheel.CountRanges(cfIdle);
    for (uint32_t i = 0; i < idle; ++i)
    {
        const CDmxFunction segment = wheel.FindRange(cfIdle, static_cast<int>(i));
        if (ClaimWheelChannel(claimed, segment))
        {
            sub.WriteFunctionValue(segment, 0.0f);
        }
    }
}
