#include "ODX/odx_Device.h"

#include "GLO/glo_Assert.h"
#include "ODX/odx_DeviceCache.h"
#include "ODX/odx_FileLocationIntf.h"
#include "ODX/odx_Identifiers.h"

#include <algorithm>

namespace odx
{
std::vector<std::wstring> Device_t::MapLocations()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

std::vector<std::wstring> Device_t::BaseMapLocations()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

bool Device_t::SupportsMapXfer(MessageBox_t&)
{
    return SupportsAny(MapXferCapabilities());
}

bool Device_t::DisableMapTransfer()
{
    return false;
}

void Device_t::BuildMapImage(const odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                             win::SmartTempFile_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendMapImage(const win::SmartTempFile_t&, const odb::Database_t&,
                            const std::wstring&, Cancel_t&, XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendAdditionalFiles(const std::set<std::uint32_t>&, Cancel_t&, XferProgress_t&,
                                   MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveSupplementalMaps(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

std::set<std::wstring> Device_t::ReceiveMapNames(const Cancel_t&, XferProgress_t*)
{
    return {};
}

std::set<std::wstring> Device_t::ReceiveSystemMapNames(const Cancel_t&, XferProgress_t*)
{
    return {};
}

void Device_t::AdditionalFilesInfo(const std::set<std::uint32_t>&,
                                   std::multimap<Capability_t, std::wstring>&,
                                   std::uint64_t& totalSize)
{
    totalSize = 0;
}

void Device_t::SendDatabase(const odb::Database_t&, const XferTypes_t&, Cancel_t&, XferProgress_t&,
                            MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendDatabase(const ofi::Database_t&, const XferTypes_t&, Cancel_t&, XferProgress_t&,
                            MessageBox_t&, const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveDatabase(odb::Database_t&, const XferTypes_t&, Cancel_t&, XferProgress_t&,
                               MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveDatabase(ofi::Database_t&, const XferTypes_t&, Cancel_t&, XferProgress_t&,
                               MessageBox_t&, const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveFitnessDatabase(odb::Database_t&, const XferTypes_t&, Cancel_t&,
                                      XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveLinkedPhotos(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

std::wstring Device_t::ReceiveGeoTaggedPhotoLocation(const std::wstring& name) const
{
    return DeviceCacheFolder(UniqueDeviceId(), gcGeotaggedPhotosCacheFolder, name);
}

void Device_t::ReceiveGeotaggedPhoto(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                                     const std::wstring&, const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveGeotaggedPhotos(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveKmlOverlay(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                                 const std::wstring&, const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::ReceiveSonarRecording(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                                     const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

std::wstring Device_t::ReceiveKmlOverlayLocation(const std::wstring& name) const
{
    return DeviceCacheFolder(UniqueDeviceId(), gcKmlOverlaysCacheFolder, name);
}

void Device_t::ReceiveJnxOverlay(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                                 const std::wstring&, const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

std::wstring Device_t::ReceiveJnxOverlayLocation(const std::wstring& name) const
{
    return DeviceCacheFolder(UniqueDeviceId(), gcJnxFilesCacheFolder, name);
}

std::uint32_t Device_t::ReceiveUnitId()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

glo::Time_t Device_t::ReceiveTime()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::Rename(const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

std::uint64_t Device_t::ReceiveMapSpace()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

ioa::ProductInventory_t Device_t::ReceiveProductInventory()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendLinkedPhotos(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendKmlOverlay(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                              const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendJnxOverlay(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                              const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendGeotaggedPhoto(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&,
                                  const std::wstring&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendGeotaggedPhotos(odb::Database_t&, Cancel_t&, XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendAdventure(const adv::Adventure_t&, const std::wstring&, Cancel_t&,
                             XferProgress_t&, MessageBox_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void Device_t::SendUpdates(const std::vector<std::wstring>&, Cancel_t&, XferProgress_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

std::vector<std::uint32_t> Device_t::SupportedJnxFileFormats() const
{
    return {};
}

bool Device_t::SupportsFileIntf() const
{
    return false;
}

bool Device_t::SupportsAsyncFileIntf() const
{
    return false;
}

DeviceXferIntf_t& Device_t::GetFileXferIntf()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

glo::AutoPtr<AsyncDeviceXferIntf_t>& Device_t::GetAsyncFileXferIntf()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

FileLocationIntf_t& Device_t::GetFileLocationIntf()
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

win::UniqueDeviceId_t Device_t::UniqueDeviceId() const
{
    return win::UniqueDeviceId_t();
}

bool Device_t::TakesCustomPoiFile() const
{
    return false;
}

std::wstring Device_t::CustomPoiLocation(const std::wstring& name)
{
    const std::wstring location = GetFileLocationIntf().LocationForXfer(
        gcCustomPOI, gcOPF, CustomPoiFolderPath(), name, XferDirection_t::eToDevice);
    if (!location.empty())
        return location;
    return CustomPoiFolderPath() + L"/" + name + L"." + gcCustomPoiExtension;
}

std::vector<std::wstring> Device_t::CustomPoiLocations()
{
    std::vector<std::wstring> locations;
    GetFileLocationIntf().LocationsForXfer(gcCustomPOI, gcOPF, CustomPoiFolderPath(),
                                           gcCustomPoiDefaultName, XferDirection_t::eToDevice,
                                           locations);
    return locations;
}

std::wstring Device_t::MountedVolumeRoot() const
{
    return std::wstring();
}

bool Device_t::SupportsAny(const Capabilities_t& wanted) const
{
    const Capabilities_t& own = Capabilities();
    return std::any_of(wanted.begin(), wanted.end(),
                       [&own](Capability_t capability) { return own.count(capability) != 0; });
}
} // namespace odx
