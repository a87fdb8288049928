#pragma once
// The local cache folders of devices: "DeviceCache" in the application cache folder, one
// folder per device (its unit id in decimal when known, else its identifier text), one per
// kind of data below that.

#include <string>

namespace win
{
struct UniqueDeviceId_t;
}

namespace odx
{
extern const std::wstring gcGeotaggedPhotosCacheFolder;
extern const std::wstring gcKmlOverlaysCacheFolder;
extern const std::wstring gcJnxFilesCacheFolder;

// With a trailing "/"; not made here.
std::wstring DeviceCachePath();
// The device's folder of that kind of data, then the name and "/", normalised; not made
// here. A device known by neither unit id nor identifier text halts through glo::Assert.
std::wstring DeviceCacheFolder(const win::UniqueDeviceId_t& device, const std::wstring& kind,
                               const std::wstring& name);
} // namespace odx
