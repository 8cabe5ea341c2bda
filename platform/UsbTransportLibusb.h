#pragma once

#include "platform/UsbTransport.h"

#include <libusb.h>

#include <mutex>

// The interface reached through libusb-1.0: bulk OUT on endpoint 0x01, bulk
// IN on endpoint 0x81. Transfers are submitted asynchronously and awaited,
// so that Cancel can end one that is in flight from another thread.
class CUsbTransportLibusb : public CUsbTransport
{
public:
    static const unsigned char kEndpointOut = 0x01;
    static const unsigned char kEndpointIn = 0x81;
    static const unsigned int kTimeoutMs = 30000;

    // Takes over an opened handle whose interface is already claimed.
    CUsbTransportLibusb(libusb_context* context, libusb_device_handle* handle, int interfaceNumber);
    ~CUsbTransportLibusb() override;
    CUsbTransportLibusb(const CUsbTransportLibusb&) = delete;
    CUsbTransportLibusb& operator=(const CUsbTransportLibusb&) = delete;

    bool ResetPipes() override;
    bool Write(const uint8_t* data, size_t length, size_t& transferred) override;
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override;
    void Cancel() override;
    void Close() override;

private:
    bool Transfer(unsigned char endpoint, unsigned char* data, size_t length, size_t& transferred);
    static void LIBUSB_CALL OnTransferDone(libusb_transfer* transfer);

    libusb_context* m_context;
    libusb_device_handle* m_handle;
    int m_interface;
    // Guards the transfer in flight and the cancelled mark against Cancel
    // from another thread.
    std::mutex m_lock;
    libusb_transfer* m_inFlight = nullptr;
    bool m_cancelled = false;
};
