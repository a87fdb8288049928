/*
 * Answers where a device keeps a kind of file by asking its description, which is held by
 * reference together with the transfer interface. The single-location query takes the
 * description's answer as it stands, while the list query also searches the device through the
 * transfer interface.
 */
#include "ODX/odx_XmlDeviceLocations.h"

#include "ODX/odx_LocationSearch.h"
#include "ODX/odx_OrveltDeviceFileIntf.h"

namespace odx
{
XmlDeviceLocations_t::XmlDeviceLocations_t(const OrveltDeviceFileIntf_t& description,
                                           const DeviceXferIntf_t& xfer)
    : mDescription(description), mXfer(xfer)
{
}

std::wstring XmlDeviceLocations_t::LocationForXfer(const std::wstring& dataType,
                                                   const std::wstring& fileType,
                                                   const std::wstring& defaultPath,
                                                   const std::wstring& defaultName,
                                                   XferDirection_t direction) const
{
    const std::vector<std::wstring> locations =
        mDescription.LocationForXfer(dataType, fileType, defaultPath, defaultName, direction);
    // The order of the description decides which location wins; the check keeps front() off an
    // empty vector.
    return locations.empty() ? std::wstring() : locations.front();
}

void XmlDeviceLocations_t::LocationsForXfer(const std::wstring& dataType,
                                            const std::wstring& fileType,
                                            const std::wstring& defaultPath,
                                            const std::wstring& defaultName,
                                            XferDirection_t direction,
                                            std::vector<std::wstring>& locations) const
{
    locations.clear();
    // This overload is not given the default name, so the patterns come back without it; the name
    // goes to the search, which needs it when no file matches.
    detail::FindOrDefault(mXfer,
                          mDescription.LocationForXfer(dataType, fileType, defaultPath, direction),
                          defaultName, locations);
}
} // namespace odx
