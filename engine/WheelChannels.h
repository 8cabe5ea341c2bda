#pragma once

#include <set>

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
};

// Writes what a gobo or prism wheel sends after its selection: the
// movement (when given), the current slot's own "on" range and the idle
// fill. A channel already in `claimed` is left to whoever claimed it.
void WriteWheelChannels(CFixtureSub& sub, const CPersWheel& wheel, const CPersSlot* current,
                        const CWheelMotion* motion, std::set<int>& claimed);
