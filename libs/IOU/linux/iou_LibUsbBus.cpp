/*
 * Finds units by path and turns one into a port for bulk transfers. Open looks the path up in a
 * fresh device list, opens the device, reads its bulk pipes and claims their interface; the port
 * then owns the handle and the claim until it is destroyed. The shared context is started by the
 * first Open, while FindDevices works through a context of its own. Transfers go through one
 * helper that handles stalls, and the port turns its status into exceptions.
 */
#include "IOU/linux/iou_LibUsbBus.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "IOU/iou_Exception.h"
#include "IOU/iou_FindDevices.h"
#include "IOU/linux/iou_BulkPipes.h"
#include "IOU/linux/iou_LibUsbError.h"
#include "IOU/linux/iou_UsbDevicePath.h"

#include <libusb.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace iou
{
namespace
{
// Rounds up, so a wait is not cut short: 0.0203 s becomes 21 ms and 0.0005 s becomes 1 ms. Zero
// and negative durations also give 1 ms.
unsigned Milliseconds(win::Duration_t duration)
{
    // libusb takes 0 as "no limit": wait at least 1 ms.
    return static_cast<unsigned>(std::max(1.0, std::ceil(duration.Seconds() * 1000.0)));
}

// The bulk pipes of the device's active configuration.
std::optional<BulkPipes_t> ActiveBulkPipes(libusb_device* device)
{
    libusb_config_descriptor* config = nullptr;
    // Fails for a device that is not configured, for one; the caller then reports it as having no
    // bulk pipes.
    if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS)
        return std::nullopt;
    // The result holds plain numbers and no pointers, so the descriptor can be freed right after.
    const std::optional<BulkPipes_t> found = FindBulkPipes(*config);
    libusb_free_config_descriptor(config);
    return found;
}

// One bulk transfer; an endpoint that stalled is cleared and the transfer tried once more.
int BulkTransfer(libusb_device_handle* handle, std::uint8_t endpoint, std::uint8_t* data, int size,
                 int& done, unsigned milliseconds)
{
    int status = libusb_bulk_transfer(handle, endpoint, data, size, &done, milliseconds);
    // The second try gets the full time again, so a call may last about twice the given
    // milliseconds. When the halt cannot be cleared, the stall itself is returned.
    if (status == LIBUSB_ERROR_PIPE && libusb_clear_halt(handle, endpoint) == LIBUSB_SUCCESS)
        status = libusb_bulk_transfer(handle, endpoint, data, size, &done, milliseconds);
    return status;
}

// Takes over an open handle whose interface is already claimed. Copying is barred because two
// owners would release and close the same handle twice.
class LibUsbPort_t : public UsbPort_t
{
public:
    // A stall left by an interrupted session is cleared on both pipes first.
    LibUsbPort_t(libusb_device_handle* handle, const BulkPipes_t& pipes)
        : mHandle(handle), mPipes(pipes)
    {
        // The results are not looked at: a halt that cannot be cleared does not keep the port from
        // being made.
        libusb_clear_halt(mHandle, mPipes.in);
        libusb_clear_halt(mHandle, mPipes.out);
    }
    ~LibUsbPort_t() override
    {
        // The interface is released while the handle is still open, since the release goes through
        // it.
        libusb_release_interface(mHandle, mPipes.interface);
        libusb_close(mHandle);
    }
    LibUsbPort_t(const LibUsbPort_t&) = delete;
    LibUsbPort_t& operator=(const LibUsbPort_t&) = delete;

    void Write(const std::vector<std::uint8_t>& bytes, win::Duration_t timeout) override
    {
        // libusb takes one non-const buffer type for both directions, hence the copy of the const
        // bytes.
        std::vector<std::uint8_t> data(bytes);
        int sent = 0;
        const int status = BulkTransfer(mHandle, mPipes.out, data.data(),
                                        static_cast<int>(data.size()), sent, Milliseconds(timeout));
        // Thrown even when part of the bytes went out; the caller is not told how many.
        if (status == LIBUSB_ERROR_TIMEOUT)
            throw glo::Timeout_t(__FILE__, __LINE__);
        // A transfer that succeeds but sends fewer bytes than asked counts as a failure too.
        if (status != LIBUSB_SUCCESS || static_cast<std::size_t>(sent) != data.size())
            throw Exception_t(__FILE__, __LINE__,
                              L"Sending to the unit failed: " + LibUsbErrorText(status));
    }

    std::size_t Read(std::uint8_t* buffer, std::size_t capacity, win::Duration_t wait) override
    {
        int received = 0;
        const int status = BulkTransfer(mHandle, mPipes.in, buffer, static_cast<int>(capacity),
                                        received, Milliseconds(wait));
        // Running out of time is a normal end here: received holds what came until then, 0 when
        // the pipe was silent. UsbLink_t::Drain relies on that 0 to stop.
        if (status != LIBUSB_SUCCESS && status != LIBUSB_ERROR_TIMEOUT)
            throw Exception_t(__FILE__, __LINE__,
                              L"Reading from the unit failed: " + LibUsbErrorText(status));
        return static_cast<std::size_t>(received);
    }

private:
    libusb_device_handle* mHandle;
    BulkPipes_t mPipes;
};
} // namespace

LibUsbBus_t::~LibUsbBus_t()
{
    // libusb wants handles closed before their context ends, so the ports must be gone before the
    // bus is. Null means that no unit was ever opened through it.
    if (mContext != nullptr)
        libusb_exit(mContext);
}

libusb_context* LibUsbBus_t::Context()
{
    // Keeps two threads that open their first units at once from each starting a context.
    const std::lock_guard lock(mLock);
    if (mContext == nullptr)
        if (const int status = libusb_init(&mContext); status != LIBUSB_SUCCESS)
        {
            // Left null after a failure, so the next call tries to start libusb again.
            mContext = nullptr;
            throw Exception_t(__FILE__, __LINE__,
                              L"USB access failed to start: " + LibUsbErrorText(status));
        }
    return mContext;
}

std::vector<std::string> LibUsbBus_t::FindDevices(std::uint16_t vendorId)
{
    std::vector<std::string> paths;
    for (const std::wstring& path : FindAllOrveltDevices(vendorId))
        paths.push_back(glo::Utf8(path));
    return paths;
}

std::unique_ptr<UsbPort_t> LibUsbBus_t::Open(const std::string& path)
{
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(Context(), &list);
    if (count < 0)
        throw Exception_t(__FILE__, __LINE__,
                          L"USB devices cannot be listed: " +
                              LibUsbErrorText(static_cast<int>(count)));
    libusb_device* device = nullptr;
    // The path tells where a device is plugged in, so a unit moved to another port is no longer
    // found under its old path.
    for (ssize_t i = 0; i < count && device == nullptr; ++i)
        if (UsbDevicePath(list[i]) == glo::FromUtf8(path))
            device = list[i];
    libusb_device_handle* handle = nullptr;
    // A path that matches nothing takes the same error route as a device that fails to open.
    int status = device == nullptr ? LIBUSB_ERROR_NO_DEVICE : libusb_open(device, &handle);
    const std::optional<BulkPipes_t> pipes =
        status == LIBUSB_SUCCESS ? ActiveBulkPipes(device) : std::nullopt;
    // Freed only after the pipes are read, since device belongs to the list. An open handle keeps
    // its own reference to the device.
    libusb_free_device_list(list, 1);
    // Worded as the MTP path words it: what the user can do about it.
    if (status == LIBUSB_ERROR_ACCESS)
        throw Exception_t(__FILE__, __LINE__,
                          L"Kelvane may not open the device. Install Kelvane's device access "
                          L"rule, then unplug the device and plug it in again.");
    if (status != LIBUSB_SUCCESS)
        throw Exception_t(__FILE__, __LINE__,
                          L"The unit " + glo::FromUtf8(path) + L" could not be opened: " +
                              LibUsbErrorText(status));
    // From here the handle is open but no port owns it yet, so each failure closes it before
    // throwing.
    if (!pipes)
    {
        libusb_close(handle);
        throw Exception_t(__FILE__, __LINE__,
                          L"The unit " + glo::FromUtf8(path) + L" has no bulk pipes");
    }
    status = libusb_claim_interface(handle, pipes->interface);
    if (status != LIBUSB_SUCCESS)
    {
        libusb_close(handle);
        throw Exception_t(__FILE__, __LINE__,
                          L"The unit " + glo::FromUtf8(path) + L" could not be claimed: " +
                              LibUsbErrorText(status));
    }
    return std::make_unique<LibUsbPort_t>(handle, *pipes);
}
} // namespace iou
