/*
 * Finds and opens the USB DMX interface with a given vendor and product id through libusb. The
 * constructor sets up the libusb context and, where hotplug works, registers a callback and starts
 * an event thread that runs it; the callback keeps a referenced list of attached matching devices
 * under a mutex. OpenInterface takes candidates from that list or from a full enumeration, tries
 * to open and claim each until one succeeds, and drops every reference it took. The destructor
 * stops the thread before releasing the list and the context.
 */
#include "platform/UsbBusLibusb.h"

#include "platform/ThreadName.h"
#include "platform/UsbTransportLibusb.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <algorithm>

namespace
{
// The interface has one interface descriptor; both pipes live on it.
const int kInterfaceNumber = 0;

std::string ErrorText(const char* what, int error)
{
    return std::string(what) + ": " + libusb_error_name(error);
}
} // namespace

CUsbBusLibusb::CUsbBusLibusb(uint16_t vendorId, uint16_t productId)
    : m_vendorId(vendorId), m_productId(productId)
{
    const int result = libusb_init(&m_context);
    if (result != 0)
    {
        // A null context marks the bus unusable; OpenInterface then reports the saved reason on
        // every call.
        m_context = nullptr;
        m_initFailure = ErrorText("USB library could not be initialised", result);
        return;
    }
    if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
    {
        // Without hotplug m_hotplug stays false and every search enumerates the bus.
        return;
    }
    // Registration also reports the interfaces that are attached already.
    const int registered = libusb_hotplug_register_callback(
        m_context,
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                          LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_ENUMERATE, m_vendorId, m_productId, LIBUSB_HOTPLUG_MATCH_ANY,
        &CUsbBusLibusb::OnHotplug, this, &m_callback);
    if (registered != LIBUSB_SUCCESS)
    {
        return;
    }
    m_eventThread = SDL_CreateThread(&CUsbBusLibusb::EventThreadMain, this);
    if (!m_eventThread)
    {
        // Without an event thread the callbacks would never run: fall back
        // to enumerating on every search.
        libusb_hotplug_deregister_callback(m_context, m_callback);
        return;
    }
    m_hotplug = true;
}

CUsbBusLibusb::~CUsbBusLibusb()
{
    if (m_hotplug)
    {
        // The stop mark is set and the callback removed before the event loop is interrupted, so
        // the thread sees the mark on waking and the list no longer changes; only after the thread
        // has ended are the references and the context released.
        m_stop.store(true);
        libusb_hotplug_deregister_callback(m_context, m_callback);
        libusb_interrupt_event_handler(m_context);
        SDL_WaitThread(m_eventThread, nullptr);
        m_eventThread = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(m_listLock);
        for (libusb_device* device : m_attached)
        {
            libusb_unref_device(device);
        }
        m_attached.clear();
    }
    if (m_context)
    {
        libusb_exit(m_context);
        m_context = nullptr;
    }
}

int CUsbBusLibusb::EventThreadMain(void* argument)
{
    SetCurrentThreadName("usb-events");
    CUsbBusLibusb* bus = static_cast<CUsbBusLibusb*>(argument);
    while (!bus->m_stop.load())
    {
        // Interrupted when the bus is deleted; the bound only covers a missed
        // interrupt, so it can be long and cost nothing at rest.
        timeval timeout{2, 0};
        libusb_handle_events_timeout_completed(bus->m_context, &timeout, nullptr);
    }
    return 0;
}

int LIBUSB_CALL CUsbBusLibusb::OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                                         void* userData)
{
    CUsbBusLibusb* bus = static_cast<CUsbBusLibusb*>(userData);
    std::lock_guard<std::mutex> guard(bus->m_listLock);
    std::vector<libusb_device*>& list = bus->m_attached;
    const auto found = std::find(list.begin(), list.end(), device);
    // Each device is listed once and holds one reference of ours; a repeated arrival of the same
    // device adds nothing.
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED)
    {
        if (found == list.end())
        {
            list.push_back(libusb_ref_device(device));
        }
    }
    else if (found != list.end())
    {
        // A detach of a device that is not listed changes nothing.
        libusb_unref_device(*found);
        list.erase(found);
    }
    // Stay registered.
    return 0;
}

std::vector<libusb_device*> CUsbBusLibusb::CollectCandidates()
{
    std::vector<libusb_device*> candidates;
    // Each candidate gets its own reference, so a device detached and unlisted meanwhile stays
    // valid until OpenInterface drops it.
    if (m_hotplug)
    {
        std::lock_guard<std::mutex> guard(m_listLock);
        for (libusb_device* device : m_attached)
        {
            candidates.push_back(libusb_ref_device(device));
        }
        return candidates;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &list);
    for (ssize_t i = 0; i < count; ++i)
    {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == m_vendorId &&
            descriptor.idProduct == m_productId)
        {
            candidates.push_back(libusb_ref_device(list[i]));
        }
    }
    // A negative count is an error and no list was allocated, so nothing is freed; freeing with 1
    // unrefs the listed devices, leaving only the references taken above.
    if (count >= 0)
    {
        libusb_free_device_list(list, 1);
    }
    return candidates;
}

std::unique_ptr<CUsbTransport> CUsbBusLibusb::OpenCandidate(libusb_device* device, std::string& failure)
{
    libusb_device_handle* handle = nullptr;
    int result = libusb_open(device, &handle);
    if (result != 0)
    {
        failure = ErrorText("USB DMX interface could not be opened", result);
        return nullptr;
    }
    // A kernel driver bound to the interface would refuse the claim; let
    // libusb unbind it while we hold the interface. Not every platform can.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    result = libusb_claim_interface(handle, kInterfaceNumber);
    if (result != 0)
    {
        failure = ErrorText("USB DMX interface could not be claimed", result);
        libusb_close(handle);
        return nullptr;
    }
    // The transport now owns the handle and its claimed interface.
    return std::unique_ptr<CUsbTransport>(new CUsbTransportLibusb(m_context, handle, kInterfaceNumber));
}

std::unique_ptr<CUsbTransport> CUsbBusLibusb::OpenInterface(std::string& failure)
{
    failure.clear();
    if (!m_context)
    {
        failure = m_initFailure;
        return nullptr;
    }
    std::unique_ptr<CUsbTransport> transport;
    const std::vector<libusb_device*> candidates = CollectCandidates();
    for (libusb_device* device : candidates)
    {
        // After the first success the remaining candidates are only unreferenced, so every
        // reference from CollectCandidates is dropped.
        if (!transport)
        {
            transport = OpenCandidate(device, failure);
        }
        libusb_unref_device(device);
    }
    // A failure from an earlier candidate is cleared once a later one opens; with no candidates at
    // all, failure stays empty.
    if (transport)
    {
        failure.clear();
    }
    return transport;
}
