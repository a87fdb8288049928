#include "MTP/linux/mtp_LibUsbBus.h"

#include "IOU/linux/iou_UsbDevicePath.h"
#include "MTP/linux/mtp_LibUsbPipe.h"
#include "MTP/mtp_Exception.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace mtp
{
namespace
{
constexpr std::uint8_t gcGetDescriptor = 0x06;
constexpr std::uint16_t gcStringDescriptor = 0x0300;
constexpr std::uint16_t gcDescriptorBytes = 1024;

// The device list, released with its references on destruction.
class DeviceList_t
{
public:
    explicit DeviceList_t(libusb_context* context)
    {
        const ssize_t count = libusb_get_device_list(context, &mList);
        mCount = count < 0 ? 0 : static_cast<std::size_t>(count);
    }
    ~DeviceList_t()
    {
        if (mList != nullptr)
            libusb_free_device_list(mList, 1);
    }
    DeviceList_t(const DeviceList_t&) = delete;
    DeviceList_t& operator=(const DeviceList_t&) = delete;

    libusb_device* const* begin() const { return mList; }
    libusb_device* const* end() const { return mList + mCount; }

private:
    libusb_device** mList = nullptr;
    std::size_t mCount = 0;
};

// What the user does when the device may not be opened.
std::wstring AccessDenied()
{
    return L"Kelvane may not open the device. Install Kelvane's device access rule, then "
           L"unplug the device and plug it in again.";
}

std::wstring ErrorText(int status)
{
    const char* name = libusb_error_name(status);
    return std::wstring(name, name + std::char_traits<char>::length(name));
}

// The device's handle, closed on destruction unless released.
class Handle_t
{
public:
    Handle_t(libusb_context* context, const std::wstring& path)
    {
        const DeviceList_t devices(context);
        for (libusb_device* device : devices)
        {
            if (iou::UsbDevicePath(device) != path)
                continue;
            const int status = libusb_open(device, &mHandle);
            if (status == LIBUSB_ERROR_ACCESS)
                throw DeviceUnavailable_t(__FILE__, __LINE__, AccessDenied());
            if (status != LIBUSB_SUCCESS)
                throw Exception_t(__FILE__, __LINE__,
                                  L"The device could not be opened: " + ErrorText(status));
            return;
        }
        throw Exception_t(__FILE__, __LINE__, L"The device is no longer connected: " + path);
    }
    ~Handle_t()
    {
        if (mHandle != nullptr)
            libusb_close(mHandle);
    }
    Handle_t(const Handle_t&) = delete;
    Handle_t& operator=(const Handle_t&) = delete;

    libusb_device_handle* Get() const { return mHandle; }
    libusb_device_handle* Release() { return std::exchange(mHandle, nullptr); }

private:
    libusb_device_handle* mHandle = nullptr;
};

// A string descriptor as wide text: one character per UTF-16 unit; empty on failure.
std::wstring StringDescriptor(libusb_device_handle* handle, std::uint8_t index,
                              std::uint16_t language)
{
    std::array<unsigned char, gcDescriptorBytes> bytes{};
    const int size = libusb_control_transfer(handle, LIBUSB_ENDPOINT_IN, gcGetDescriptor,
                                             gcStringDescriptor | index, language, bytes.data(),
                                             gcDescriptorBytes, gcUsbTimeoutMs);
    if (size < 2)
        return {};
    const std::size_t length = std::min<std::size_t>(bytes[0], static_cast<std::size_t>(size));
    std::wstring text;
    for (std::size_t at = 2; at + 1 < length; at += 2)
        text.push_back(static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8)));
    return text;
}

// The first language of the device's strings; nothing when it names none.
std::optional<std::uint16_t> FirstLanguage(libusb_device_handle* handle)
{
    std::array<unsigned char, gcDescriptorBytes> bytes{};
    const int size =
        libusb_control_transfer(handle, LIBUSB_ENDPOINT_IN, gcGetDescriptor, gcStringDescriptor, 0,
                                bytes.data(), gcDescriptorBytes, gcUsbTimeoutMs);
    if (size < 4)
        return std::nullopt;
    return static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
}

class LibUsbConnection_t : public UsbConnection_t
{
public:
    LibUsbConnection_t(libusb_device_handle* handle, int interface, std::uint8_t in,
                       std::uint8_t out)
        : mHandle(handle), mInterface(interface),
          mPipe(std::make_shared<LibUsbPipe_t>(handle, interface, in, out))
    {
    }
    ~LibUsbConnection_t() override { Close(); }

    std::shared_ptr<UsbPipe_t> Pipe() override { return mPipe; }
    void Close() override
    {
        if (mHandle == nullptr)
            return;
        mPipe.reset();
        libusb_release_interface(mHandle, mInterface);
        libusb_reset_device(mHandle);
        libusb_close(std::exchange(mHandle, nullptr));
    }

private:
    libusb_device_handle* mHandle;
    int mInterface;
    std::shared_ptr<UsbPipe_t> mPipe;
};
} // namespace

LibUsbBus_t::LibUsbBus_t()
{
    const int status = libusb_init(&mContext);
    if (status != LIBUSB_SUCCESS)
        throw Exception_t(__FILE__, __LINE__, L"USB access failed to start: " + ErrorText(status));
}

LibUsbBus_t::~LibUsbBus_t()
{
    libusb_exit(mContext);
}

std::vector<UsbBus_t::Device_t> LibUsbBus_t::Devices()
{
    std::vector<Device_t> found;
    const DeviceList_t devices(mContext);
    for (libusb_device* device : devices)
    {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) == LIBUSB_SUCCESS)
            found.push_back({iou::UsbDevicePath(device), descriptor.idVendor});
    }
    return found;
}

std::vector<std::wstring> LibUsbBus_t::InterfaceNames(const std::wstring& path)
{
    const Handle_t handle(mContext, path);
    libusb_device* device = libusb_get_device(handle.Get());
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS)
        throw Exception_t(__FILE__, __LINE__, L"The device descriptor could not be read");
    std::vector<std::wstring> names;
    const std::optional<std::uint16_t> language = FirstLanguage(handle.Get());
    for (std::uint8_t c = 0; c < descriptor.bNumConfigurations; ++c)
    {
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_config_descriptor(device, c, &config) != LIBUSB_SUCCESS)
            continue;
        for (int i = 0; i < config->bNumInterfaces; ++i)
        {
            const libusb_interface& interface = config->interface[i];
            for (int a = 0; a < interface.num_altsetting; ++a)
            {
                const std::uint8_t index = interface.altsetting[a].iInterface;
                if (index == 0)
                    continue;
                names.push_back(language ? StringDescriptor(handle.Get(), index, *language)
                                         : std::wstring());
            }
        }
        libusb_free_config_descriptor(config);
    }
    return names;
}

std::wstring LibUsbBus_t::ProductName(const std::wstring& path)
{
    const Handle_t handle(mContext, path);
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(libusb_get_device(handle.Get()), &descriptor) !=
            LIBUSB_SUCCESS ||
        descriptor.iProduct == 0)
        return {};
    const std::optional<std::uint16_t> language = FirstLanguage(handle.Get());
    return language ? StringDescriptor(handle.Get(), descriptor.iProduct, *language)
                    : std::wstring();
}

std::unique_ptr<UsbConnection_t> LibUsbBus_t::Open(const std::wstring& path)
{
    Handle_t handle(mContext, path);
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(handle.Get()), &config) !=
        LIBUSB_SUCCESS)
        throw Exception_t(__FILE__, __LINE__, L"The device's configuration could not be read");
    // The first interface only, in its first setting.
    int number = -1;
    std::uint8_t in = 0;
    std::uint8_t out = 0;
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0)
    {
        const libusb_interface_descriptor& interface = config->interface[0].altsetting[0];
        number = interface.bInterfaceNumber;
        for (int e = 0; e < interface.bNumEndpoints; ++e)
        {
            const libusb_endpoint_descriptor& endpoint = interface.endpoint[e];
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            if ((endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0)
                in = endpoint.bEndpointAddress;
            else
                out = endpoint.bEndpointAddress;
        }
    }
    libusb_free_config_descriptor(config);
    if (number < 0 || in == 0 || out == 0)
        throw Exception_t(__FILE__, __LINE__, L"The device has no MTP bulk pipes");

    const int status = libusb_claim_interface(handle.Get(), number);
    if (status == LIBUSB_ERROR_BUSY)
        throw DeviceUnavailable_t(__FILE__, __LINE__,
                                  L"Another program is using the device. Close the device in "
                                  L"the file manager, then try again.");
    if (status == LIBUSB_ERROR_ACCESS)
        throw DeviceUnavailable_t(__FILE__, __LINE__, AccessDenied());
    if (status != LIBUSB_SUCCESS)
        throw Exception_t(__FILE__, __LINE__,
                          L"The device's interface could not be claimed: " + ErrorText(status));
    auto connection = std::make_unique<LibUsbConnection_t>(handle.Release(), number, in, out);
    const std::shared_ptr<UsbPipe_t> pipe = connection->Pipe();
    // Clearing a halt resets the data toggle: only a reported halt is cleared.
    for (const auto endpoint : {UsbPipe_t::Endpoint_t::eIn, UsbPipe_t::Endpoint_t::eOut})
        if (pipe->IsStalled(endpoint))
            pipe->ClearStall(endpoint);
    return connection;
}
} // namespace mtp
