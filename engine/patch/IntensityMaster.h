#pragma once

class CFixtureSub;

// The masters above the patch that scale what a fixture's intensity and
// shutter render: the grand master and the blackout. The group manager
// holds them; the units reach them through this, so the patch and the units
// do not depend on the layer of the groups.
class CIntensityMaster
{
public:
    virtual ~CIntensityMaster() = default;
    // Scales a level by the master; during blackout the level goes to 0
    // unless the fixture's shutter closes for the blackout instead.
    virtual void ApplyMaster(CFixtureSub* sub, float& level, bool shutterHandlesBlackout) const = 0;
    // Closes the shutter during blackout.
    virtual void ApplyBlackout(CFixtureSub* sub, bool& closed) const = 0;
};
