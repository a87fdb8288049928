/*
 * Asks the device's description for the place of its map images, trying the newer format name
 * before the plain one; the preinstalled maps are just one data type of that lookup.
 */
#include "ODX/odx_MapFileLocations.h"

#include "ODX/odx_Identifiers.h"
#include "ODX/odx_OrveltMassStorage.h"

namespace odx
{
namespace
{
const std::wstring gcMapBaseName = L"omapprom";
} // namespace

std::wstring PreinstalledMapsLocation(const OrveltMassStorage_t& device)
{
    return MapsLocationForDataType(gcPreinstalledMaps, device);
}

std::wstring MapsLocationForDataType(const std::wstring& dataType,
                                     const OrveltMassStorage_t& device)
{
    const std::wstring location = device.LocationForXfer(dataType, gcIMGFormat2, std::wstring(),
                                                         gcMapBaseName, XferDirection_t::eToDevice);
    // An empty location means the format is not declared, which leads to the second lookup.
    if (!location.empty())
        return location;
    return device.LocationForXfer(dataType, gcIMG, std::wstring(), gcMapBaseName,
                                  XferDirection_t::eToDevice);
}
} // namespace odx
