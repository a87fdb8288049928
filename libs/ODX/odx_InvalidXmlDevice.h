#pragma once
// A device whose description file the reader rejects (an older or damaged file). It can
// still be offered a software update (capability 26, its only one) and its map files can
// still be listed. Kinds derived from it install the file interface and the locations.

#include "GLO/glo_AutoPtr.h"
#include "ODX/odx_AsyncDeviceXferIntf.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_FileLocationIntf.h"

#include <string>
#include <vector>

namespace odx
{
// Folders of the map image files on a device.
extern const std::wstring gcSupplementalMapsPath;
extern const std::wstring gcSupplementalMapsAltPath;
extern const std::wstring gcSupplementalMapsAlt2Path;
// The software update file.
extern const std::wstring gcUpdateFileName;

// The part number of the "Model" element of a description file, found by a plain text scan
// of its first 2,048 bytes (no XML parsing; tags exact and case-sensitive), trimmed of
// blanks, tabs and line breaks. Empty when the file cannot be read, is shorter than 52 bytes
// or lacks a tag.
std::wstring PartNumberFromInvalidXml(const std::wstring& path);

class InvalidXmlDevice_t : public Device_t
{
public:
    InvalidXmlDevice_t(const std::wstring& displayName, const std::wstring& partNumber);
    // The texts only: the derived copy installs the interfaces.
    InvalidXmlDevice_t(const InvalidXmlDevice_t& other);
    InvalidXmlDevice_t& operator=(const InvalidXmlDevice_t&) = delete;
    ~InvalidXmlDevice_t() override;

    std::wstring DisplayName() const override;
    // {26}, one set for every such device.
    const Capabilities_t& Capabilities() const override;
    // The map image files below "Orvelt", "Map" and ".System", absolute.
    std::vector<std::wstring> MapLocations() override;
    bool SupportsFileIntf() const override;
    // Halts the program while no file interface is installed.
    DeviceXferIntf_t& GetFileXferIntf() override;
    // Always empty.
    glo::AutoPtr<AsyncDeviceXferIntf_t>& GetAsyncFileXferIntf() override;
    FileLocationIntf_t& GetFileLocationIntf() override;

    const std::wstring& PartNumber() const { return mPartNumber; }
    // The device root, absolute.
    std::wstring VolumePrefix() const;
    // The update file in ".System" when the device has that folder, else in "Orvelt".
    std::wstring LocationForUpdate() const;

protected:
    const DeviceXferIntf_t& Xfer() const;

    std::wstring mDisplayName;
    std::wstring mPartNumber;
    glo::AutoPtr<DeviceXferIntf_t> mXfer;
    glo::AutoPtr<FileLocationIntf_t> mLocations;

private:
    glo::AutoPtr<AsyncDeviceXferIntf_t> mAsync;
};
} // namespace odx
