#include "ODX/odx_OrveltXmlDevice.h"

#include "GLO/glo_Assert.h"
#include "ODX/odx_CustomMapsExtension.h"
#include "ODX/odx_DeviceExtension.h"
#include "ODX/odx_DeviceModelType.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Identifiers.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <algorithm>

namespace odx
{
namespace
{
// Handed to the description's location queries.
const std::wstring cDefaultPath = L"Orvelt";
const std::wstring cDefaultName = L"Temp";

bool EqualNoAsciiCase(const std::wstring& a, const std::wstring& b)
{
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}
} // namespace

OrveltXmlDevice_t::OrveltXmlDevice_t(const OrveltXmlDevice_t& other)
    : Device_t(), mModelType(other.mModelType)
{
}

OrveltXmlDevice_t::~OrveltXmlDevice_t()
{
    mDescription.Set(nullptr);
    mXfer.reset();
    mLocations.reset();
    mAsync.reset();
}

std::wstring OrveltXmlDevice_t::DescribedName() const
{
    const glo::Optional_t<std::wstring> name = Description().DisplayName();
    return win::NameForMessage(name.IsKnown() ? name.Value() : Description().ModelDescription());
}

const OrveltDeviceFileIntf_t& OrveltXmlDevice_t::Description() const
{
    if (mDescription.Get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mDescription.Get();
}

const DeviceXferIntf_t& OrveltXmlDevice_t::Xfer() const
{
    if (mXfer.get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mXfer;
}

std::wstring OrveltXmlDevice_t::DisplayName() const
{
    if (!mDisplayName.empty())
        return mDisplayName;
    mDisplayName = DescribedName();
    // A model's description alone could name several units.
    if (!Description().DisplayName().IsKnown())
    {
        const win::WResourceString_t unitId(win::ResourceId_t(L"Unit ID", L"XFR"), __FILE__,
                                            __LINE__);
        mDisplayName +=
            L" (" + unitId.Str() + L" " + std::to_wstring(Description().UnitId()) + L")";
    }
    return mDisplayName;
}

const Capabilities_t& OrveltXmlDevice_t::Capabilities() const
{
    static const KnownIdentifiers_t known = KnownIdentifiers();
    return Description().Capabilities(known);
}

std::uint32_t OrveltXmlDevice_t::ReceiveUnitId()
{
    return Description().UnitId();
}

void OrveltXmlDevice_t::Rename(const std::wstring& name)
{
    if (mDescription.Get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    mDescription->Rename(name);
}

ioa::ProductInventory_t OrveltXmlDevice_t::ReceiveProductInventory()
{
    return Description().ProductInventory();
}

bool OrveltXmlDevice_t::SupportsFileIntf() const
{
    return true;
}

DeviceXferIntf_t& OrveltXmlDevice_t::GetFileXferIntf()
{
    if (mXfer.get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mXfer;
}

glo::AutoPtr<AsyncDeviceXferIntf_t>& OrveltXmlDevice_t::GetAsyncFileXferIntf()
{
    return mAsync;
}

FileLocationIntf_t& OrveltXmlDevice_t::GetFileLocationIntf()
{
    if (mLocations.get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mLocations;
}

bool OrveltXmlDevice_t::TakesCustomPoiFile() const
{
    return Capabilities().count(Capability_t::eCustomPoiToDevice) != 0;
}

std::wstring OrveltXmlDevice_t::CustomPoiLocation(const std::wstring& name)
{
    return GetFileLocationIntf().LocationForXfer(gcCustomPOI, gcOPF, CustomPoiFolderPath(), name,
                                                 XferDirection_t::eToDevice);
}

const FileLocationIntf_t& OrveltXmlDevice_t::Locations() const
{
    if (mLocations.get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mLocations;
}

glo::Time_t OrveltXmlDevice_t::FileCreationDate(const std::wstring& path) const
{
    return Xfer().CreationDate(path);
}

void OrveltXmlDevice_t::ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                                    XferProgress_t& progress, Cancel_t& cancel) const
{
    Xfer().ReceiveFile(Xfer().RelativePath(devicePath), localPath, progress, cancel);
}

void OrveltXmlDevice_t::SendFile(fil::File_t& source, const std::wstring& devicePath,
                                 XferProgress_t& progress, Cancel_t& cancel) const
{
    Xfer().SendFile(source, Xfer().RelativePath(devicePath), progress, cancel);
}

std::set<std::wstring> OrveltXmlDevice_t::AllLocationsForReceiving() const
{
    std::set<std::wstring> locations;
    for (const std::wstring& pattern : Description().AllLocationsForReceiving())
        locations.insert(Xfer().AbsolutePath(pattern));
    return locations;
}

glo::Optional_t<std::wstring>
OrveltXmlDevice_t::LocationForPartNumber(const std::wstring& partNumber) const
{
    return Description().LocationForPartNumber(partNumber);
}

void OrveltXmlDevice_t::RemoveFile(const std::wstring& devicePath) const
{
    Xfer().RemoveFile(Xfer().RelativePath(devicePath));
}

std::wstring OrveltXmlDevice_t::LocationForXfer(const std::wstring& dataType,
                                                const std::wstring& fileType,
                                                const std::wstring& defaultPath,
                                                const std::wstring& defaultName,
                                                XferDirection_t direction) const
{
    const std::wstring location =
        Locations().LocationForXfer(dataType, fileType, defaultPath, defaultName, direction);
    return location.empty() ? location : Xfer().AbsolutePath(location);
}

std::vector<std::wstring> OrveltXmlDevice_t::LocationsForXfer(const std::wstring& dataType,
                                                              const std::wstring& fileType,
                                                              const std::wstring& defaultPath,
                                                              const std::wstring& defaultName,
                                                              XferDirection_t direction) const
{
    std::vector<std::wstring> locations;
    Locations().LocationsForXfer(dataType, fileType, defaultPath, defaultName, direction,
                                 locations);
    return MadeAbsolute(locations);
}

std::vector<std::wstring> OrveltXmlDevice_t::LocationsForXfer(
    const std::wstring& dataType, const std::vector<std::wstring>& fileTypes,
    const std::wstring& defaultPath, const std::wstring& defaultName,
    XferDirection_t direction) const
{
    std::vector<std::wstring> locations;
    Locations().LocationsForXfer(dataType, fileTypes, defaultPath, defaultName, direction,
                                 locations);
    return MadeAbsolute(locations);
}

std::vector<std::wstring> OrveltXmlDevice_t::MadeAbsolute(std::vector<std::wstring> paths) const
{
    for (std::wstring& path : paths)
        path = Xfer().AbsolutePath(path);
    return paths;
}

std::wstring OrveltXmlDevice_t::LocationForUpdate(const std::wstring& partNumber,
                                                  const std::wstring& defaultFolder,
                                                  const std::wstring& defaultFileName) const
{
    return Xfer().AbsolutePath(
        Description().LocationForUpdate(partNumber, defaultFolder, defaultFileName));
}

std::wstring OrveltXmlDevice_t::VolumePrefix() const
{
    return Xfer().AbsolutePath(std::wstring());
}

std::vector<std::wstring>
OrveltXmlDevice_t::AllFilesForIdentifier(const std::vector<std::wstring>& identifiers,
                                         const std::wstring& defaultPath) const
{
    std::vector<std::wstring> files;
    for (const std::wstring& identifier : identifiers)
        for (const std::wstring& file :
             Description().AllFilesForIdentifier(identifier, defaultPath))
            files.push_back(Xfer().AbsolutePath(file));
    return files;
}

bool OrveltXmlDevice_t::IsReadableFilePath(const std::wstring& path) const
{
    const std::set<std::wstring> locations = AllLocationsForReceiving();
    if (locations.empty())
        return false;
    // The root as it stands, the rest normalised: "Orvelt/GPX/../../a.gpx" is no file of the
    // GPX folder.
    const std::wstring prefix = VolumePrefix();
    const glo::Optional_t<std::wstring> below =
        ResolvedBelowRoot(Xfer().RelativePath(path.starts_with(prefix) ? path : prefix + path));
    if (!below.IsKnown())
        return false;
    const win::WPath_t file(prefix + below.Value());
    for (const std::wstring& location : locations)
    {
        const win::WPath_t pattern(location);
        if (!EqualNoAsciiCase(pattern.Extension(), file.Extension()))
            continue;
        if (pattern.Base() == L"*" ? file.Folder().starts_with(pattern.Folder())
                                   : pattern.Full() == file.Full())
            return true;
    }
    return false;
}

bool OrveltXmlDevice_t::HasUnreadFile() const
{
    if (Capabilities().count(Capability_t::eUserDataSync) != 0)
        return false;
    const std::wstring sent =
        LocationForXfer(gcGPSData, gcGPX, cDefaultPath, cDefaultName, XferDirection_t::eToDevice);
    if (sent.empty() || !Xfer().FileExists(Xfer().RelativePath(sent)))
        return false;
    const std::wstring received =
        LocationForXfer(gcGPSData, gcGPX, cDefaultPath, cDefaultName, XferDirection_t::eFromDevice);
    if (received.empty() || !Xfer().FileExists(Xfer().RelativePath(received)))
        return true;
    return Xfer().ModificationDate(Xfer().RelativePath(received)) <
           Xfer().ModificationDate(Xfer().RelativePath(sent));
}

void OrveltXmlDevice_t::CreateDirectory(const std::wstring& path) const
{
    Xfer().CreateDirectory(Xfer().RelativePath(path));
}

std::uint64_t OrveltXmlDevice_t::BytesAvailable(const std::wstring& path) const
{
    return Xfer().FreeSpace(path);
}

std::wstring OrveltXmlDevice_t::ModelDescription() const
{
    return Description().ModelDescription();
}

std::wstring OrveltXmlDevice_t::PartNumber() const
{
    return Description().PartNumber();
}

std::uint16_t OrveltXmlDevice_t::ModelVersion() const
{
    return Description().ModelVersion();
}

std::uint16_t OrveltXmlDevice_t::CurrentVersion(const std::wstring& partNumber) const
{
    return Description().CurrentVersion(partNumber);
}

glo::Optional_t<std::wstring>
OrveltXmlDevice_t::PartNumberForLocation(const std::wstring& folder,
                                         const std::wstring& fileName) const
{
    return Description().PartNumberForLocation(folder, fileName);
}

glo::Optional_t<std::wstring>
OrveltXmlDevice_t::ExternalLocationForXfer(const std::wstring& dataType,
                                           const glo::Optional_t<std::wstring>& fileType,
                                           XferDirection_t direction) const
{
    return Description().ExternalLocationForXfer(dataType, fileType, direction);
}

const xml::Document_t& OrveltXmlDevice_t::XmlDeviceDocument() const
{
    return Description().XmlDeviceDocument();
}

glo::Optional_t<mstorcm1::CustomMapsExtension_t> OrveltXmlDevice_t::CustomMapsExtension() const
{
    return Description().CustomMapsExtension();
}

glo::Optional_t<mstordx2::DeviceExtension_t> OrveltXmlDevice_t::DeviceExtension() const
{
    return Description().DeviceExtension();
}

glo::Optional_t<std::wstring>
OrveltXmlDevice_t::PathForUpdateFilename(const std::wstring& name) const
{
    return Description().PathForUpdateFilename(name);
}

glo::Optional_t<std::wstring>
OrveltXmlDevice_t::PartNumberForUpdateFilename(const std::wstring& name) const
{
    return Description().PartNumberForUpdateFilename(name);
}

glo::Optional_t<std::wstring> OrveltXmlDevice_t::PathForDataType(const std::wstring& dataType,
                                                                 const std::wstring& fileType) const
{
    return Description().PathForDataType(dataType, fileType);
}

std::vector<std::wstring> OrveltXmlDevice_t::UpdateFilePartNumbers() const
{
    return Description().UpdateFilePartNumbers();
}

void OrveltXmlDevice_t::GetDeviceModelType()
{
    mModelType = DeviceModelType(DisplayName(), ModelDescription());
}
} // namespace odx
