#pragma once
// Transfer locations of a plain memory card: a fixed layout under the maker folder.

#include "ODX/odx_FileLocationIntf.h"

namespace odx
{
class DeviceXferIntf_t;

class RemovableMediaLocations_t : public FileLocationIntf_t
{
public:
    // The file interface is not owned and must outlive this object.
    explicit RemovableMediaLocations_t(const DeviceXferIntf_t& xfer);

    using FileLocationIntf_t::LocationsForXfer;

    // The default path and the direction are not used.
    std::wstring LocationForXfer(const std::wstring& dataType, const std::wstring& fileType,
                                 const std::wstring& defaultPath, const std::wstring& defaultName,
                                 XferDirection_t direction) const override;
    // The default path is not used; photos received look in "DCIM" first.
    void LocationsForXfer(const std::wstring& dataType, const std::wstring& fileType,
                          const std::wstring& defaultPath, const std::wstring& defaultName,
                          XferDirection_t direction,
                          std::vector<std::wstring>& locations) const override;

private:
    const DeviceXferIntf_t& mXfer;
};
} // namespace odx
