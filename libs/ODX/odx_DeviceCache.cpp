#include "ODX/odx_DeviceCache.h"

#include "GLO/glo_Assert.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_UniqueDeviceId.h"

namespace odx
{
const std::wstring gcGeotaggedPhotosCacheFolder = L"GeotaggedPhotos";
const std::wstring gcKmlOverlaysCacheFolder = L"KmlOverlays";
const std::wstring gcJnxFilesCacheFolder = L"JnxFiles";

std::wstring DeviceCachePath()
{
    return win::ApplicationCachePath(L"DeviceCache");
}

std::wstring DeviceCacheFolder(const win::UniqueDeviceId_t& device, const std::wstring& kind,
                               const std::wstring& name)
{
    glo::Assert(device.mUnitId.IsKnown() || device.mIdentifier.IsKnown(), __FILE__, __LINE__);
    // The unit id is unsigned: a top bit set never makes it negative.
    const std::wstring id = device.mUnitId.IsKnown() ? std::to_wstring(device.mUnitId.Value())
                                                     : device.mIdentifier.Value();
    const std::wstring folder =
        win::NormalizePath(DeviceCachePath() + L"/" + id + L"/" + kind + L"/");
    return win::NormalizePath(folder + name + L"/");
}
} // namespace odx
