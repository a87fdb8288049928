#pragma once
// The USB units of the serial-protocol family as the link layer finds and opens them: libusb
// in the program (linux/), a scripted bus in tests. Paths are those of FindAllOrveltDevices
// ("usb:<bus>-<ports>"), as narrow text.

#include "WIN/win_Duration.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iou
{
// The bulk pipe pair of one opened unit; closed on destruction.
class UsbPort_t
{
public:
    virtual ~UsbPort_t() = default;

    // Writes the bytes to the bulk-out pipe. Throws glo::Timeout_t when they are not taken
    // within the time-out, iou::Exception_t for other failures.
    virtual void Write(const std::vector<std::uint8_t>& bytes, win::Duration_t timeout) = 0;
    // Reads what arrives on the bulk-in pipe within the wait (0: nothing came). Throws
    // iou::Exception_t for a failure.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t capacity, win::Duration_t wait) = 0;
};

class UsbBus_t
{
public:
    virtual ~UsbBus_t() = default;

    // The attached units of the vendor id (0 finds nothing).
    virtual std::vector<std::string> FindDevices(std::uint16_t vendorId) = 0;
    // Opens the unit at the path and claims its bulk pipes. Throws iou::Exception_t when it
    // is gone, busy or may not be opened.
    virtual std::unique_ptr<UsbPort_t> Open(const std::string& path) = 0;
};

// The installed bus, else the libusb one.
UsbBus_t& UsbBus();
// Installs a bus (null: libusb again) and returns the one installed before. Not owned.
UsbBus_t* InstallUsbBus(UsbBus_t* bus);
} // namespace iou
