#pragma once
// Where the wizard's device lists come from: the connected devices that take custom POI
// files, each under its display name.

#include "app_OpfWork.h"

#include <vector>

namespace app
{
class DeviceListProviderIntf_t
{
public:
    virtual ~DeviceListProviderIntf_t() = default;
    // For the Destination page (before "Save to computer...").
    virtual std::vector<Device_t> DestinationDevices() = 0;
    // For the Remove page.
    virtual std::vector<Device_t> RemovalDevices() = 0;
};
} // namespace app
