/*
 * Filters the bus by vendor id, then keeps the devices that have a matching interface name, keyed
 * by path.
 */
#include "MTP/mtp_Drives.h"

#include "GLO/glo_Case.h"
#include "MTP/mtp_Exception.h"
#include "WIN/win_DebugServer.h"

#include <algorithm>

namespace mtp
{
std::map<std::wstring, std::wstring> GetMtpDrives(UsbBus_t& bus, std::uint16_t vendorId)
{
    std::map<std::wstring, std::wstring> drives;
    if (vendorId == 0)
        return drives;
    for (const UsbBus_t::Device_t& device : bus.Devices())
    {
        if (device.vendorId != vendorId)
            continue;
        // Caught per device, so one that fails does not end the search for the others.
        try
        {
            // The product name is asked only after a match.
            const std::vector<std::wstring> names = bus.InterfaceNames(device.path);
            if (std::any_of(names.begin(), names.end(), IsMtpInterfaceName))
                drives[device.path] = bus.ProductName(device.path);
        }
        catch (const glo::Exception_t& e)
        {
            win::DebugServer().PrintStr(
                (L"MTP device " + device.path + L" left out: " + e.Reason() + L"\n").c_str());
        }
    }
    return drives;
}

bool IsMtpInterfaceName(const std::wstring& name)
{
    // The whole name must match: "mtp" passes, "MTP Device" does not.
    return name.size() > 2 && glo::toupperstr(name, win::gcEncodingAscii) == L"MTP";
}
} // namespace mtp
