#pragma once

// What holds the device manager's current device and must follow it when it
// changes: the universes. They register themselves when they bind.
class CDeviceUsers
{
public:
    virtual ~CDeviceUsers() = default;
    // Link every holder to the current device, or unlink them all.
    virtual void LinkDevices() = 0;
    virtual void UnlinkDevices() = 0;
};
