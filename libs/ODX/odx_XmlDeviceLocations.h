#pragma once
// Transfer locations of a device described by its description file.

#include "ODX/odx_FileLocationIntf.h"

namespace odx
{
class DeviceXferIntf_t;
class OrveltDeviceFileIntf_t;

class XmlDeviceLocations_t : public FileLocationIntf_t
{
public:
    // Neither is owned; both must outlive this object.
    XmlDeviceLocations_t(const OrveltDeviceFileIntf_t& description, const DeviceXferIntf_t& xfer);

    using FileLocationIntf_t::LocationsForXfer;

    // The first location the description gives, or empty.
    std::wstring LocationForXfer(const std::wstring& dataType, const std::wstring& fileType,
                                 const std::wstring& defaultPath, const std::wstring& defaultName,
                                 XferDirection_t direction) const override;
    // The files the description's search patterns find, or the first pattern with the
    // default name for its "*".
    void LocationsForXfer(const std::wstring& dataType, const std::wstring& fileType,
                          const std::wstring& defaultPath, const std::wstring& defaultName,
                          XferDirection_t direction,
                          std::vector<std::wstring>& locations) const override;

private:
    const OrveltDeviceFileIntf_t& mDescription;
    const DeviceXferIntf_t& mXfer;
};
} // namespace odx
