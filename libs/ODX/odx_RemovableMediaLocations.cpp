#include "ODX/odx_RemovableMediaLocations.h"

#include "ODX/odx_Identifiers.h"
#include "ODX/odx_LocationSearch.h"

namespace odx
{
namespace
{
bool IsUserData(const std::wstring& dataType)
{
    return dataType == gcGPSData || dataType == gcUserDataSync;
}

bool IsJnx(const std::wstring& fileType)
{
    return fileType == gcJNX || fileType == gcJNX4;
}

std::vector<std::wstring> Patterns(const std::wstring& dataType, const std::wstring& fileType,
                                   XferDirection_t direction)
{
    if (IsUserData(dataType) && fileType == gcGPX)
        return {GpxFolderPath() + L"/*.gpx"};
    if (IsUserData(dataType) && fileType == gcADM)
        return {L"Orvelt/userdata/*.adm"};
    if (dataType == gcGeotaggedPhotos && fileType == gcJPG)
    {
        const std::wstring jpeg = GeotaggedPhotosJPEGFolderPath() + L"/*.jpg";
        if (direction == XferDirection_t::eFromDevice)
            return {GeotaggedPhotosDCIMFolderPath() + L"/*.jpg", jpeg};
        return {jpeg};
    }
    if (dataType == gcFITLocations && fileType == gcFIT)
        return {L"Orvelt/Locations/*.fit"};
    if (dataType == gcFITActivities && fileType == gcFIT)
        return {FitActivitiesPath()};
    if (dataType == gcKmlOverlays && fileType == gcKML)
        return {CustomMapsFolderPath() + L"/*.kml", CustomMapsFolderPath() + L"/*.kmz"};
    if (dataType == gcJnxOverlays && IsJnx(fileType))
        return {CorvaineFolderPath() + L"/*.jnx"};
    if (dataType == gcSonarRecordings && fileType == gcRSD)
        return {SonarFolderPath() + L"/*.rsd"};
    return {};
}
} // namespace

RemovableMediaLocations_t::RemovableMediaLocations_t(const DeviceXferIntf_t& xfer) : mXfer(xfer) {}

std::wstring RemovableMediaLocations_t::LocationForXfer(const std::wstring& dataType,
                                                        const std::wstring& fileType,
                                                        const std::wstring&,
                                                        const std::wstring& defaultName,
                                                        XferDirection_t) const
{
    if (IsUserData(dataType) && fileType == gcGPX)
        return GpxPath();
    if (IsUserData(dataType) && fileType == gcADM)
        return AdmPath();
    if (dataType == gcGeotaggedPhotos && fileType == gcJPG)
        return GeotaggedPhotosJPEGFolderPath() + L"/" + defaultName + L".jpg";
    if (dataType == gcFITLocations && fileType == gcFIT)
        return FitLocationsPath();
    if (dataType == gcFITActivities && fileType == gcFIT)
        return L"Orvelt/Activities/" + defaultName + L".fit";
    if (dataType == gcKmlOverlays && fileType == gcKML)
        return CustomMapsFolderPath() + L"/" + defaultName + L".kml";
    if (dataType == gcJnxOverlays && IsJnx(fileType))
        return CorvaineFolderPath() + L"/" + defaultName + L".jnx";
    return std::wstring();
}

void RemovableMediaLocations_t::LocationsForXfer(const std::wstring& dataType,
                                                 const std::wstring& fileType, const std::wstring&,
                                                 const std::wstring& defaultName,
                                                 XferDirection_t direction,
                                                 std::vector<std::wstring>& locations) const
{
    locations.clear();
    detail::FindOrDefault(mXfer, Patterns(dataType, fileType, direction), defaultName, locations);
}
} // namespace odx
