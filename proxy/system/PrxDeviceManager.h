#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxDevice;

// The mirror of the engine's device manager (class 43): one device proxy
// per connected DMX interface. It learns of interfaces from the engine's
// list notice alone (the root's full refresh leaves it out), keeps no
// digest, and tells its devices to ask for everything after each count;
// a change of their number notifies 0.
class CPrxDeviceManager : public CPrxNode
{
public:
    explicit CPrxDeviceManager(CProxy* root);

    uint32_t GetCountDevice() const;
    CPrxDevice* GetDevice(uint32_t index) const;
    int IndexOfDevice(const CPrxDevice* device) const;
    // How many devices are of the type, and the n-th of them (from 0) in
    // list order, null when there are not that many.
    uint32_t CountDevicesOfType(int type) const;
    CPrxDevice* GetDeviceOfType(int type, int n) const;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;

private:
    CPrxChildList<CPrxDevice>& m_devices;
};
