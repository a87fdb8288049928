#include "MTP/linux/mtp_LibUsbPipe.h"

#include <libusb.h>

#include <algorithm>

namespace mtp
{
static_assert(gcUsbErrorIo == LIBUSB_ERROR_IO);
static_assert(gcUsbErrorInvalidParam == LIBUSB_ERROR_INVALID_PARAM);
static_assert(gcUsbErrorTimeout == LIBUSB_ERROR_TIMEOUT);
static_assert(gcUsbErrorPipe == LIBUSB_ERROR_PIPE);
static_assert(gcUsbErrorNoDevice == LIBUSB_ERROR_NO_DEVICE);

namespace
{
constexpr std::uint8_t gcGetStatus = 0x00;
constexpr std::uint8_t gcEndpointHalt = 0x01;
// Device to host, standard, endpoint recipient.
constexpr std::uint8_t gcEndpointStatusRequest = std::uint8_t(LIBUSB_ENDPOINT_IN) |
                                                 std::uint8_t(LIBUSB_REQUEST_TYPE_STANDARD) |
                                                 std::uint8_t(LIBUSB_RECIPIENT_ENDPOINT);

constexpr std::uint8_t gcCancelRequest = 0x64;
constexpr std::uint8_t gcGetDeviceStatus = 0x67;
// The cancellation code of the Cancel request's data.
constexpr std::uint16_t gcCancellationCode = 0x4001;
constexpr std::uint8_t gcClassOut = std::uint8_t(LIBUSB_ENDPOINT_OUT) |
                                    std::uint8_t(LIBUSB_REQUEST_TYPE_CLASS) |
                                    std::uint8_t(LIBUSB_RECIPIENT_INTERFACE);
constexpr std::uint8_t gcClassIn = std::uint8_t(LIBUSB_ENDPOINT_IN) |
                                   std::uint8_t(LIBUSB_REQUEST_TYPE_CLASS) |
                                   std::uint8_t(LIBUSB_RECIPIENT_INTERFACE);

std::uint16_t PacketSize(libusb_device_handle* handle, std::uint8_t endpoint)
{
    const int size = libusb_get_max_packet_size(libusb_get_device(handle), endpoint);
    // A failure (negative) gives a size the transaction layer refuses.
    return static_cast<std::uint16_t>(std::clamp(size, 0, 0xFFFF));
}

std::size_t Index(UsbPipe_t::Endpoint_t endpoint)
{
    return endpoint == UsbPipe_t::Endpoint_t::eIn ? 0 : 1;
}
} // namespace

LibUsbPipe_t::LibUsbPipe_t(libusb_device_handle* handle, int interface, std::uint8_t inEndpoint,
                           std::uint8_t outEndpoint)
    : mHandle(handle), mInterface(static_cast<std::uint16_t>(interface)), mInEndpoint(inEndpoint),
      mOutEndpoint(outEndpoint), mInMaxPacketSize(PacketSize(handle, inEndpoint)),
      mOutMaxPacketSize(PacketSize(handle, outEndpoint))
{
}

std::uint16_t LibUsbPipe_t::MaxPacketSize(Endpoint_t endpoint) const
{
    return endpoint == Endpoint_t::eIn ? mInMaxPacketSize : mOutMaxPacketSize;
}

UsbStatus_t LibUsbPipe_t::Read(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& received,
                               unsigned timeoutMs)
{
    return Transfer(Endpoint_t::eIn, buffer, size, received, timeoutMs);
}

UsbStatus_t LibUsbPipe_t::Write(const std::uint8_t* data, std::uint32_t size, unsigned timeoutMs)
{
    std::uint32_t sent = 0;
    // libusb takes a non-const buffer for both directions; it does not write an out-buffer.
    const UsbStatus_t status =
        Transfer(Endpoint_t::eOut, const_cast<std::uint8_t*>(data), size, sent, timeoutMs);
    if (status == gcUsbSuccess && sent != size)
        return gcUsbErrorIo;
    return status;
}

UsbStatus_t LibUsbPipe_t::Transfer(Endpoint_t endpoint, std::uint8_t* data, std::uint32_t size,
                                   std::uint32_t& transferred, unsigned timeoutMs)
{
    int count = 0;
    const int status = libusb_bulk_transfer(mHandle, Address(endpoint), data,
                                            static_cast<int>(size), &count, timeoutMs);
    transferred = static_cast<std::uint32_t>(std::max(count, 0));
    if (status == LIBUSB_ERROR_PIPE)
        mHalted[Index(endpoint)] = true;
    return status;
}

bool LibUsbPipe_t::IsStalled(Endpoint_t endpoint)
{
    unsigned char status[2] = {0, 0};
    const int result =
        libusb_control_transfer(mHandle, gcEndpointStatusRequest, gcGetStatus, 0, Address(endpoint),
                                status, sizeof status, gcUsbTimeoutMs);
    const bool halted = result == sizeof status && (status[0] & gcEndpointHalt) != 0;
    return halted || mHalted[Index(endpoint)];
}

void LibUsbPipe_t::ClearStall(Endpoint_t endpoint)
{
    // Clears the device's halt and resets the host's data toggle.
    if (libusb_clear_halt(mHandle, Address(endpoint)) == LIBUSB_SUCCESS)
        mHalted[Index(endpoint)] = false;
}

UsbStatus_t LibUsbPipe_t::Cancel(std::uint32_t transactionId)
{
    unsigned char data[6] = {gcCancellationCode & 0xFF, gcCancellationCode >> 8};
    for (int i = 0; i < 4; ++i)
        data[2 + i] = static_cast<unsigned char>(transactionId >> (8 * i));
    const int result = libusb_control_transfer(mHandle, gcClassOut, gcCancelRequest, 0, mInterface,
                                               data, sizeof data, gcUsbTimeoutMs);
    return result < 0 ? result : gcUsbSuccess;
}

UsbStatus_t LibUsbPipe_t::DeviceStatus(std::uint16_t& code)
{
    // The length and the code, then the numbers of halted endpoints, which the transaction
    // layer asks for itself.
    unsigned char data[64] = {};
    const int result = libusb_control_transfer(mHandle, gcClassIn, gcGetDeviceStatus, 0, mInterface,
                                               data, sizeof data, gcUsbTimeoutMs);
    if (result < 0)
        return result;
    if (result < 4)
        return gcUsbErrorIo;
    code = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
    return gcUsbSuccess;
}

std::uint8_t LibUsbPipe_t::Address(Endpoint_t endpoint) const
{
    return endpoint == Endpoint_t::eIn ? mInEndpoint : mOutEndpoint;
}
} // namespace mtp
