#pragma once

#include "platform/UsbBus.h"

#include <libusb.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Thread;

// Finds the interface by its vendor and product id through libusb-1.0.
// Where libusb reports attach and detach (hotplug), an attach list is kept
// up to date by libusb's callbacks on an event thread of our own and a
// search only looks at that list; elsewhere every search enumerates the bus.
class CUsbBusLibusb : public CUsbBus
{
public:
    CUsbBusLibusb(uint16_t vendorId, uint16_t productId);
    ~CUsbBusLibusb() override;
    CUsbBusLibusb(const CUsbBusLibusb&) = delete;
    CUsbBusLibusb& operator=(const CUsbBusLibusb&) = delete;

    std::unique_ptr<CUsbTransport> OpenInterface(std::string& failure) override;

    bool UsesHotplug() const { return m_hotplug; }
    bool IsUsable() const { return m_context != nullptr; }

private:
    std::vector<libusb_device*> CollectCandidates();
    std::unique_ptr<CUsbTransport> OpenCandidate(libusb_device* device, std::string& failure);
    static int LIBUSB_CALL OnHotplug(libusb_context* context, libusb_device* device,
                                     libusb_hotplug_event event, void* userData);
    static int EventThreadMain(void* argument);

    uint16_t m_vendorId;
    uint16_t m_productId;
    libusb_context* m_context = nullptr;
    std::string m_initFailure;
    bool m_hotplug = false;
    libusb_hotplug_callback_handle m_callback = 0;
    SDL_Thread* m_eventThread = nullptr;
    std::atomic<bool> m_stop{false};
    // Guards the attach list, which libusb's callbacks change on the event
    // thread while a search reads it on the engine thread.
    std::mutex m_listLock;
    std::vector<libusb_device*> m_attached;
};
