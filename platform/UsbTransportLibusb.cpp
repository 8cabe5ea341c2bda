/*
 * Moves bytes over the claimed interface's two bulk endpoints by submitting one asynchronous
 * libusb transfer at a time and running libusb's event loop on the calling thread until it
 * completes. The transfer in flight and a cancelled mark are shared with Cancel under a mutex, so
 * another thread can end the transfer; once cancelled, every later transfer fails before it is
 * submitted.
 */
#include "platform/UsbTransportLibusb.h"

#include <vector>

CUsbTransportLibusb::CUsbTransportLibusb(libusb_context* context, libusb_device_handle* handle,
                                         int interfaceNumber)
    : m_context(context), m_handle(handle), m_interface(interfaceNumber)
{
}

CUsbTransportLibusb::~CUsbTransportLibusb()
{
    Close();
}

bool CUsbTransportLibusb::ResetPipes()
{
    if (!m_handle)
    {
        return false;
    }
    // A pipe that was never halted answers success; only a real error
    // (such as a device that has gone) fails the open.
    return libusb_clear_halt(m_handle, kEndpointOut) == 0 && libusb_clear_halt(m_handle, kEndpointIn) == 0;
}

bool CUsbTransportLibusb::Write(const uint8_t* data, size_t length, size_t& transferred)
{
    transferred = 0;
    // libusb takes a mutable buffer even for OUT transfers.
    std::vector<unsigned char> copy(data, data + length);
    return Transfer(kEndpointOut, copy.data(), copy.size(), transferred);
}

bool CUsbTransportLibusb::Read(uint8_t* buffer, size_t capacity, size_t& received)
{
    received = 0;
    return Transfer(kEndpointIn, buffer, capacity, received);
}

void LIBUSB_CALL CUsbTransportLibusb::OnTransferDone(libusb_transfer* transfer)
{
    *static_cast<int*>(transfer->user_data) = 1;
}

bool CUsbTransportLibusb::Transfer(unsigned char endpoint, unsigned char* data, size_t length,
                                   size_t& transferred)
{
    transferred = 0;
    if (!m_handle)
    {
        return false;
    }
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (!transfer)
    {
        return false;
    }
    // OnTransferDone sets this through user_data; the event loop below runs until it becomes
    // nonzero.
    int completed = 0;
    libusb_fill_bulk_transfer(transfer, m_handle, endpoint, data, static_cast<int>(length), &OnTransferDone,
                              &completed, kTimeoutMs);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Checking the mark and submitting under Cancel's lock means a cancel either comes first
        // and stops the submit, or finds m_inFlight set and cancels that transfer.
        if (m_cancelled || libusb_submit_transfer(transfer) != 0)
        {
            libusb_free_transfer(transfer);
            return false;
        }
        m_inFlight = transfer;
    }
    while (!completed)
    {
        const int result = libusb_handle_events_completed(m_context, &completed);
        if (result < 0 && result != LIBUSB_ERROR_INTERRUPTED)
        {
            // The event loop itself broke: cancel and keep handling events
            // until libusb hands the transfer back, as it must be before it
            // can be freed.
            libusb_cancel_transfer(transfer);
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_inFlight = nullptr;
    }
    // A time-out after kTimeoutMs or a cancel leaves a status other than completed, so the result
    // is false, while transferred still reports any bytes that went through.
    const bool ok = transfer->status == LIBUSB_TRANSFER_COMPLETED;
    transferred = transfer->actual_length > 0 ? static_cast<size_t>(transfer->actual_length) : 0;
    libusb_free_transfer(transfer);
    return ok;
}

void CUsbTransportLibusb::Cancel()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cancelled = true;
    if (m_inFlight)
    {
        libusb_cancel_transfer(m_inFlight);
    }
}

void CUsbTransportLibusb::Close()
{
    if (!m_handle)
    {
        return;
    }
    // The claim is given back before the handle is closed; a second Close finds no handle and does
    // nothing.
    libusb_release_interface(m_handle, m_interface);
    libusb_close(m_handle);
    m_handle = nullptr;
}
