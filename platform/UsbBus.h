#pragma once

#include "platform/UsbTransport.h"

#include <memory>
#include <string>

// Where USB DMX interfaces are found.
class CUsbBus
{
public:
    virtual ~CUsbBus() = default;

    // The first attached interface that could be opened and claimed, or
    // none. When an interface is present but cannot be opened, or the bus
    // itself is unusable, `failure` tells why; it stays empty when nothing
    // is attached, which is the normal state without hardware.
    virtual std::unique_ptr<CUsbTransport> OpenInterface(std::string& failure) = 0;
};
