#include "ODX/odx_UpdateSpace.h"

#include "IOA/ioa_Channel.h"
#include "IOA/ioa_ProductInventory.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_MapFileLocations.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_UsbGps.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

namespace odx
{
namespace
{
Exception_t Failure(const char* file, std::uint16_t line, const wchar_t* english)
{
    return Exception_t(
        file, line,
        win::WResourceString_t(win::ResourceId_t(english, L"ODX_mac"), __FILE__, __LINE__).Str());
}
} // namespace

bool SufficientSpaceOnUsbDevice(std::uint64_t size, std::uint8_t region, UsbGps_t& device)
{
    thr::CancelRequestedFunctor_t never(nullptr);
    const std::unique_ptr<iol::Link_t> link = device.GetLink(never);
    const ioa::Channel_t channel(*link);
    if (!channel.Protocols().SupportsRegionSizeQuery())
        throw Failure(__FILE__, __LINE__, L"Your Orvelt device does not support this map data.");
    const std::optional<std::uint64_t> free = channel.GetRgnSize(region);
    if (!free)
        throw Failure(__FILE__, __LINE__,
                      L"There was an error retrieving the available space on your device.");
    return *free >= size;
}

bool SufficientSpaceOnDevice(std::uint64_t size, Device_t& device,
                             glo::Optional_t<std::wstring> partNumber)
{
    if (auto* const unit = dynamic_cast<UsbGps_t*>(&device))
        return SufficientSpaceOnUsbDevice(size, RegionForUpdate(partNumber, *unit), *unit);
    if (const auto* const volume = dynamic_cast<const OrveltMassStorage_t*>(&device))
        return win::SufficientSpaceOnVolume(size, FileForUpdate(partNumber, *volume));
    throw Failure(__FILE__, __LINE__, L"Problem determining available space on the device.");
}

bool SufficientSpaceOnDevice(const std::wstring& path, Device_t& device,
                             glo::Optional_t<std::wstring> partNumber)
{
    return SufficientSpaceOnDevice(win::FileSize(path), device, partNumber);
}

std::uint8_t RegionForUpdate(const glo::Optional_t<std::wstring>& partNumber, UsbGps_t& device)
{
    if (!partNumber.IsKnown())
        return gcDefaultUpdateRegion;
    for (const ioa::RegionInfo_t& entry : device.ReceiveProductInventory().mRegions)
        if (entry.mText1 == partNumber.Value())
            return entry.mRegionType;
    return gcDefaultUpdateRegion;
}

std::wstring FileForUpdate(const glo::Optional_t<std::wstring>& partNumber,
                           const OrveltMassStorage_t& device)
{
    const std::wstring maps = PreinstalledMapsLocation(device);
    if (maps.empty())
        throw Failure(__FILE__, __LINE__,
                      L"Your Orvelt GPS does not support the map data which would be "
                      L"installed.  Please contact Orvelt Customer Support for assistance.");
    if (!partNumber.IsKnown())
        return maps;
    const win::WPath_t split(maps);
    std::wstring folder = split.Folder();
    if (!folder.empty())
        folder.pop_back();
    return device.LocationForUpdate(partNumber.Value(), folder, split.BaseExtension());
}
} // namespace odx
