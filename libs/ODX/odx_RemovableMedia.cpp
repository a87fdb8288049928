#include "ODX/odx_RemovableMedia.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "ODX/odx_DeviceFileXfer.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_RemovableMediaLocations.h"
#include "ODX/odx_WriteAccess.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Guid.h"
#include "WIN/win_SmartTempFile.h"

#include <initializer_list>

namespace odx
{
const std::wstring gcCardIdFileRelativePath = L"Id.txt";

namespace
{
const std::wstring scHideFileName = L".orvelt.hidden";
// Searched for map images in this order.
const std::wstring scMapFolders[] = {L"Orvelt", L"Map"};

Capabilities_t CapabilitiesOf(std::initializer_list<int> values)
{
    Capabilities_t capabilities;
    for (const int value : values)
        capabilities.insert(static_cast<Capability_t>(value));
    return capabilities;
}

// Appends the absolute paths of the files that the recursive search for the pattern finds.
void FindRecursively(const DeviceXferIntf_t& xfer, const std::wstring& pattern,
                     std::vector<std::wstring>& locations)
{
    std::vector<std::wstring> found;
    xfer.RecursiveFindFiles(pattern, found);
    for (const std::wstring& path : found)
        locations.push_back(xfer.AbsolutePath(path));
}
} // namespace

RemovableMedia_t::RemovableMedia_t(std::wstring volumePath, const std::wstring& displayName)
    : mDisplayName(win::NameForMessage(displayName))
{
    InitCapabilities();
    mXfer.reset(new DeviceXfer_t(volumePath, mDisplayName));
    mLocations.reset(new RemovableMediaLocations_t(*mXfer));
    InitUnitId(volumePath);
}

RemovableMedia_t::RemovableMedia_t(const std::wstring& displayName)
    : mDisplayName(win::NameForMessage(displayName))
{
    InitCapabilities();
}

RemovableMedia_t::RemovableMedia_t(const RemovableMedia_t& other)
    : Device_t(), mUnitId(other.mUnitId), mVolumePath(other.mVolumePath), mCardId(other.mCardId),
      mDisplayName(other.mDisplayName), mCapabilities(other.mCapabilities)
{
    if (!mVolumePath.IsKnown())
        glo::Assert_t(__FILE__, __LINE__);
    mXfer.reset(new DeviceXfer_t(mVolumePath.Value(), mDisplayName));
    mLocations.reset(new RemovableMediaLocations_t(*mXfer));
}

RemovableMedia_t::~RemovableMedia_t()
{
    mLocations.reset();
    mXfer.reset();
}

void RemovableMedia_t::InitCapabilities()
{
    mCapabilities = CapabilitiesOf(
        {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 27, 38, 65, 66});
}

void RemovableMedia_t::InitUnitId(const std::wstring& volumePath)
{
    mVolumePath = volumePath;
    try
    {
        const DeviceXferIntf_t& xfer = GetFileXferIntf();
        if (xfer.FileExists(gcCardIdFileRelativePath) &&
            xfer.FileSize(gcCardIdFileRelativePath) != 0)
        {
            mCardId = ReadCardIdFile(xfer, gcCardIdFileRelativePath);
            return;
        }
        const std::wstring guid = glo::wstring(win::CreateGUID(), win::gcEncodingUtf8);
        SendCardIdFile(xfer, guid, gcCardIdFileRelativePath);
        if (xfer.FileExists(gcCardIdFileRelativePath))
            mCardId = guid;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

const DeviceXferIntf_t& RemovableMedia_t::Xfer() const
{
    if (!mXfer.get())
        glo::Assert_t(__FILE__, __LINE__);
    return *mXfer;
}

std::wstring RemovableMedia_t::DisplayName() const
{
    return mDisplayName;
}

const Capabilities_t& RemovableMedia_t::Capabilities() const
{
    return mCapabilities;
}

std::vector<std::wstring> RemovableMedia_t::MapLocations()
{
    std::vector<std::wstring> locations;
    for (const std::wstring& folder : scMapFolders)
        FindRecursively(Xfer(), Xfer().RelativePath(folder + L"/*.img"), locations);
    return locations;
}

std::vector<std::wstring> RemovableMedia_t::BaseMapLocations()
{
    return {};
}

std::uint64_t RemovableMedia_t::ReceiveMapSpace()
{
    return Xfer().FreeSpace(Xfer().RelativePath(StandardMapFilePath()));
}

std::vector<std::uint32_t> RemovableMedia_t::SupportedJnxFileFormats() const
{
    std::vector<std::uint32_t> versions;
    for (const auto& entry : JnxVersionTable())
        versions.push_back(static_cast<std::uint32_t>(entry.first));
    return versions;
}

bool RemovableMedia_t::SupportsFileIntf() const
{
    return true;
}

DeviceXferIntf_t& RemovableMedia_t::GetFileXferIntf()
{
    if (!mXfer.get())
        glo::Assert_t(__FILE__, __LINE__);
    return *mXfer;
}

FileLocationIntf_t& RemovableMedia_t::GetFileLocationIntf()
{
    if (!mLocations.get())
        glo::Assert_t(__FILE__, __LINE__);
    return *mLocations;
}

win::UniqueDeviceId_t RemovableMedia_t::UniqueDeviceId() const
{
    return win::UniqueDeviceId_t{mUnitId, mVolumePath, mCardId};
}

bool RemovableMedia_t::TakesCustomPoiFile() const
{
    const std::wstring root = VolumePrefix();
    return Capabilities().count(Capability_t::eCustomPoiToDevice) != 0 && !root.empty() &&
           IsWritable(root);
}

std::vector<std::wstring> RemovableMedia_t::CustomPoiLocations()
{
    if (VolumePrefix().empty())
        return {};
    return LocationsForXfer(gcCustomPoiExtension, CustomPoiFolderPath(), gcCustomPoiDefaultName);
}

std::wstring RemovableMedia_t::MountedVolumeRoot() const
{
    return VolumePrefix();
}

void RemovableMedia_t::SendFile(fil::File_t& source, const std::wstring& destination,
                                XferProgress_t& progress, Cancel_t& cancel)
{
    Xfer().SendFile(source, Xfer().RelativePath(destination), progress, cancel);
}

std::wstring RemovableMedia_t::VolumePrefix() const
{
    return mVolumePath.IsKnown() ? mVolumePath.Value() : std::wstring();
}

std::wstring RemovableMedia_t::LocationForXfer(const std::wstring& extension,
                                               const std::wstring& folder,
                                               const std::wstring& name) const
{
    return Xfer().AbsolutePath(folder + L"/" + name + L"." + extension);
}

std::vector<std::wstring> RemovableMedia_t::LocationsForXfer(const std::wstring& extension,
                                                             const std::wstring& folder,
                                                             const std::wstring& defaultName) const
{
    std::vector<std::wstring> locations;
    FindRecursively(Xfer(), Xfer().RelativePath(LocationForXfer(extension, folder, L"*")),
                    locations);
    if (locations.empty() && !defaultName.empty())
        locations.push_back(LocationForXfer(extension, folder, defaultName));
    return locations;
}

std::wstring RemovableMedia_t::AdmPath() const
{
    return Xfer().AbsolutePath(odx::AdmPath());
}

std::wstring RemovableMedia_t::GpxPath() const
{
    return Xfer().AbsolutePath(odx::GpxPath());
}

std::wstring RemovableMedia_t::FitActivitiesPath() const
{
    return Xfer().AbsolutePath(odx::FitActivitiesPath());
}

std::wstring RemovableMedia_t::FitLocationsPath() const
{
    return Xfer().AbsolutePath(odx::FitLocationsPath());
}

std::wstring RemovableMedia_t::StandardMapFilePath() const
{
    return Xfer().AbsolutePath(odx::StandardMapFilePath());
}

std::uint64_t RemovableMedia_t::BytesAvailable(const std::wstring& path) const
{
    return Xfer().FreeSpace(path);
}

void RemovableMedia_t::ParentDeviceFile(glo::SmartPtr_t<const OrveltDeviceFileIntf_t> description)
{
    mParentDescription = description;
    if (!mParentDescription.Get())
        return;
    static const Capabilities_t allowed = CapabilitiesOf({5, 6, 18});
    const Capabilities_t& described = mParentDescription->Capabilities(KnownIdentifiers());
    for (const Capability_t capability : allowed)
    {
        if (described.count(capability))
            mCapabilities.insert(capability);
        else
            mCapabilities.erase(capability);
    }
}

void RemovableMedia_t::SendHideFile()
{
    const win::SmartTempFile_t temp(L"hide", 0);
    fil::File_t source(temp.Path(), fil::File_t::eRead, fil::File_t::eShareRead);
    XferProgress_t progress;
    thr::CancelRequestedFunctor_t never(nullptr);
    Xfer().SendFile(source, scHideFileName, progress, never);
}

void RemovableMedia_t::RemoveHideFile()
{
    if (IsHidden())
        Xfer().RemoveFile(scHideFileName);
}

bool RemovableMedia_t::IsHidden() const
{
    return Xfer().FileExists(Xfer().AbsolutePath(scHideFileName));
}
} // namespace odx
