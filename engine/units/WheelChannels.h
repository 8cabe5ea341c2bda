#pragma once

#include "engine/personality/ChannelFunction.h"

#include <set>

class CDmxFunction;
class CFixtureSub;
class CPersSlot;
class CPersWheel;

// How a gobo or prism wheel moves: its mode (1 rotating, 2 shaking as well,
// 3 scrolling) and the levels of each movement.
struct CWheelMotion
{
    int mode = 0;
    float scroll = 0.0f;
    float shake = 0.0f;
    float rotation = 0.0f;
    float index = 0.0f;
    // A prism that can turn one way only turns that way whatever the sign;
    // a gobo wheel never turns against the direction asked for.
    bool oneWayFallback = false;
};

// The channel offset of the first slot's own range, -1 when the wheel has
// none: the channel a gobo or prism wheel shares with its neighbours.
int FirstSlotOffset(const CPersWheel* wheel);

// Picks how a gobo or prism wheel moves from its movement levels: scrolling
// wins over shaking, shaking over rotating; still, it stays on its manual
// slot. Gives the mode number and the range function that selects it.
void SelectWheelMode(float rotation, float shake, float scroll, int& mode, ChannelFunction& function);

// Claims the channel of range: false when the range is undefined or its
// channel is claimed already.
bool ClaimWheelChannel(std::set<int>& claimed, const CDmxFunction& range);

// Writes the wheel's first range of the mode function, when it has one, and
// claims its channel: it goes out before anything else the wheel sends.
void WriteWheelModeRange(CFixtureSub& sub, const CPersWheel& wheel, ChannelFunction function,
                         std::set<int>& claimed);

// Links a neighbouring unit when it uses the wheel's slot channel.
template <typename TUnit> void LinkIfSharing(TUnit*& link, TUnit* unit, int offset)
{
    if (unit && offset >= 0 && unit->UsesOffset(offset))
    {
        link = unit;
    }
}

// Writes what a gobo or prism wheel sends after its selection: the
// movement (when given), the current slot's own "on" range and the idle
// fill. A channel already in `claimed` is left to whoever claimed it.
void WriteWheelChannels(CFixtureSub& sub, const CPersWheel& wheel, const CPersSlot* current,
                        const CWheelMotion* motion, std::set<int>& claimed);
