#include "ODX/odx_MapFileLocations.h"

#include "ODX/odx_Device.h"
#include "ODX/odx_FileLocationIntf.h"
#include "ODX/odx_Identifiers.h"

namespace odx
{
namespace
{
const std::wstring gcMapBaseName = L"omapprom";
} // namespace

std::wstring PreinstalledMapsLocation(Device_t& device)
{
    return MapsLocationForDataType(gcPreinstalledMaps, device);
}

std::wstring MapsLocationForDataType(const std::wstring& dataType, Device_t& device)
{
    const FileLocationIntf_t& locations = device.GetFileLocationIntf();
    std::wstring location = locations.LocationForXfer(dataType, gcIMGFormat2, std::wstring(),
                                                      gcMapBaseName, XferDirection_t::eToDevice);
    if (location.empty())
        location = locations.LocationForXfer(dataType, gcIMG, std::wstring(), gcMapBaseName,
                                             XferDirection_t::eToDevice);
    return location.empty() ? location : device.GetFileXferIntf().AbsolutePath(location);
}
} // namespace odx
