/*
 * Mirrors the set of connected interfaces as a list of device proxies, which the list creates with
 * this manager as parent. Only a list notice asks anything, namely the count. The list refreshes
 * its children locally and reports size changes with NOTIFY_UNKNOWN. The type queries scan the
 * list in order, so their results follow each device's current GetType value.
 */
#include "proxy/system/PrxDeviceManager.h"

#include "engine/core/NotifyCode.h"
#include "proxy/system/PrxDevice.h"

CPrxDeviceManager::CPrxDeviceManager(CProxy* root)
    : CPrxNode(root, TCmdClass::DeviceManager),
      m_devices(AddChildList<CPrxDevice>(TCmdClass::Device, [this]() { return new CPrxDevice(this); })
                    .UseLocalRefresh()
                    .SetListCode(NOTIFY_UNKNOWN))
{
}

const CPrxNoticeTable& CPrxDeviceManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetCount},
                                       {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCount})});
    return table;
}

uint32_t CPrxDeviceManager::GetCountDevice() const
{
    return static_cast<uint32_t>(m_devices.GetCount());
}

CPrxDevice* CPrxDeviceManager::GetDevice(uint32_t index) const
{
    return m_devices.Get(index);
}

int CPrxDeviceManager::IndexOfDevice(const CPrxDevice* device) const
{
    return m_devices.IndexOf(device);
}

uint32_t CPrxDeviceManager::CountDevicesOfType(int type) const
{
    uint32_t count = 0;
    for (size_t i = 0; i < m_devices.GetCount(); ++i)
    {
        // Each device is compared by its mirrored type, which is kTypeUnknown until an answer sets
        // it.
        if (m_devices.Get(i)->GetType() == type)
        {
            ++count;
        }
    }
    return count;
}

CPrxDevice* CPrxDeviceManager::GetDeviceOfType(int type, int n) const
{
    // A negative n could never equal the count of matches, so it returns null at once.
    if (n < 0)
    {
        return nullptr;
    }
    int seen = 0;
    for (size_t i = 0; i < m_devices.GetCount(); ++i)
    {
        CPrxDevice* device = m_devices.Get(i);
        // The post-increment compares the count before this match, so n = 0 returns the first
        // match and n = 2 the third.
        if (device->GetType() == type && seen++ == n)
        {
            return device;
        }
    }
    return nullptr;
}
