#pragma once
// A connected thing the program can talk to: a serial-protocol unit, a mounted volume with a
// description file, a plain memory card, an MTP device or a device folder on disk. Kinds
// override what they support; calling an operation a kind does not support halts the
// program (glo::Assert): callers test the capabilities, or the Supports operations, first.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_Time.h"
#include "IOA/ioa_ProductInventory.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_DeviceXferIntf.h"
#include "WIN/win_UniqueDeviceId.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace adv
{
class Adventure_t;
}
namespace odb
{
class Database_t;
}
namespace ofi
{
class Database_t;
}
namespace tui
{
class MessageBoxIntf_t;
}
namespace win
{
class SmartTempFile_t;
}

namespace odx
{
class AsyncDeviceXferIntf_t;
class FileLocationIntf_t;
class XferTypes_t;

class Device_t : public glo::ThreadSafeRefCounter_t
{
public:
    using Cancel_t = thr::CancelRequested_t;
    using MessageBox_t = tui::MessageBoxIntf_t;

    ~Device_t() override = default;

    virtual std::wstring DisplayName() const = 0;
    virtual const Capabilities_t& Capabilities() const = 0;
    virtual std::vector<std::wstring> MapLocations();
    virtual std::vector<std::wstring> BaseMapLocations();
    // SupportsAny(MapXferCapabilities()); the box is not used.
    virtual bool SupportsMapXfer(MessageBox_t& messageBox);
    // False.
    virtual bool DisableMapTransfer();
    virtual void BuildMapImage(const odb::Database_t& database, Cancel_t& cancel,
                               XferProgress_t& progress, MessageBox_t& messageBox,
                               win::SmartTempFile_t& image);
    virtual void SendMapImage(const win::SmartTempFile_t& image, const odb::Database_t& database,
                              const std::wstring& name, Cancel_t& cancel, XferProgress_t& progress,
                              MessageBox_t& messageBox);
    virtual void SendAdditionalFiles(const std::set<std::uint32_t>& ids, Cancel_t& cancel,
                                     XferProgress_t& progress, MessageBox_t& messageBox);
    virtual void ReceiveSupplementalMaps(odb::Database_t& database, Cancel_t& cancel,
                                         XferProgress_t& progress, MessageBox_t& messageBox);
    // Empty.
    virtual std::set<std::wstring> ReceiveMapNames(const Cancel_t& cancel,
                                                   XferProgress_t* progress);
    virtual std::set<std::wstring> ReceiveSystemMapNames(const Cancel_t& cancel,
                                                         XferProgress_t* progress);
    // Adds nothing and sets the total to 0.
    virtual void AdditionalFilesInfo(const std::set<std::uint32_t>& ids,
                                     std::multimap<Capability_t, std::wstring>& files,
                                     std::uint64_t& totalSize);
    virtual void SendDatabase(const odb::Database_t& database, const XferTypes_t& types,
                              Cancel_t& cancel, XferProgress_t& progress, MessageBox_t& messageBox);
    virtual void SendDatabase(const ofi::Database_t& database, const XferTypes_t& types,
                              Cancel_t& cancel, XferProgress_t& progress, MessageBox_t& messageBox,
                              const std::wstring& name);
    virtual void ReceiveDatabase(odb::Database_t& database, const XferTypes_t& types,
                                 Cancel_t& cancel, XferProgress_t& progress,
                                 MessageBox_t& messageBox);
    virtual void ReceiveDatabase(ofi::Database_t& database, const XferTypes_t& types,
                                 Cancel_t& cancel, XferProgress_t& progress,
                                 MessageBox_t& messageBox, const std::wstring& name);
    virtual void ReceiveFitnessDatabase(odb::Database_t& database, const XferTypes_t& types,
                                        Cancel_t& cancel, XferProgress_t& progress,
                                        MessageBox_t& messageBox);
    virtual void ReceiveLinkedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                     XferProgress_t& progress, MessageBox_t& messageBox);
    // The device's cache folder for "GeotaggedPhotos", then the name and "/".
    virtual std::wstring ReceiveGeoTaggedPhotoLocation(const std::wstring& name) const;
    virtual void ReceiveGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                                       XferProgress_t& progress, MessageBox_t& messageBox,
                                       const std::wstring& first, const std::wstring& second);
    virtual void ReceiveGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                        XferProgress_t& progress, MessageBox_t& messageBox);
    virtual void ReceiveKmlOverlay(odb::Database_t& database, Cancel_t& cancel,
                                   XferProgress_t& progress, MessageBox_t& messageBox,
                                   const std::wstring& first, const std::wstring& second);
    virtual void ReceiveSonarRecording(odb::Database_t& database, Cancel_t& cancel,
                                       XferProgress_t& progress, MessageBox_t& messageBox,
                                       const std::wstring& name);
    // The device's cache folder for "KmlOverlays", then the name and "/".
    virtual std::wstring ReceiveKmlOverlayLocation(const std::wstring& name) const;
    virtual void ReceiveJnxOverlay(odb::Database_t& database, Cancel_t& cancel,
                                   XferProgress_t& progress, MessageBox_t& messageBox,
                                   const std::wstring& first, const std::wstring& second);
    // The device's cache folder for "JnxFiles", then the name and "/".
    virtual std::wstring ReceiveJnxOverlayLocation(const std::wstring& name) const;
    virtual std::uint32_t ReceiveUnitId();
    virtual glo::Time_t ReceiveTime();
    virtual void Rename(const std::wstring& name);
    virtual std::uint64_t ReceiveMapSpace();
    virtual ioa::ProductInventory_t ReceiveProductInventory();
    virtual void SendLinkedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                  XferProgress_t& progress, MessageBox_t& messageBox);
    virtual void SendKmlOverlay(odb::Database_t& database, Cancel_t& cancel,
                                XferProgress_t& progress, MessageBox_t& messageBox,
                                const std::wstring& path);
    virtual void SendJnxOverlay(odb::Database_t& database, Cancel_t& cancel,
                                XferProgress_t& progress, MessageBox_t& messageBox,
                                const std::wstring& path);
    virtual void SendGeotaggedPhoto(odb::Database_t& database, Cancel_t& cancel,
                                    XferProgress_t& progress, MessageBox_t& messageBox,
                                    const std::wstring& path);
    virtual void SendGeotaggedPhotos(odb::Database_t& database, Cancel_t& cancel,
                                     XferProgress_t& progress, MessageBox_t& messageBox);
    virtual void SendAdventure(const adv::Adventure_t& adventure, const std::wstring& name,
                               Cancel_t& cancel, XferProgress_t& progress,
                               MessageBox_t& messageBox);
    virtual void SendUpdates(const std::vector<std::wstring>& paths, Cancel_t& cancel,
                             XferProgress_t& progress);
    // Empty.
    virtual std::vector<std::uint32_t> SupportedJnxFileFormats() const;
    // False: GetFileXferIntf may not be called.
    virtual bool SupportsFileIntf() const;
    virtual bool SupportsAsyncFileIntf() const;
    virtual DeviceXferIntf_t& GetFileXferIntf();
    virtual glo::AutoPtr<AsyncDeviceXferIntf_t>& GetAsyncFileXferIntf();
    // Where each kind of file goes on the device.
    virtual FileLocationIntf_t& GetFileLocationIntf();
    // None of the three parts set.
    virtual win::UniqueDeviceId_t UniqueDeviceId() const;

    // Custom POI files (capability 27), as the wizard and the POI sender ask.
    //
    // Whether the wizard offers the device for custom POI files. False: serial-protocol
    // devices take none yet, and MTP storages are not offered.
    virtual bool TakesCustomPoiFile() const;
    // The device path of the custom POI file of that name: the first place the locations give
    // for "CustomPOI" in "OPF0.0" (CustomPoiFolderPath() and the name filling what is
    // missing), else CustomPoiFolderPath()/<name>.opf. Empty where the device's description
    // names no place. Only for a device with locations (GetFileLocationIntf).
    virtual std::wstring CustomPoiLocation(const std::wstring& name);
    // The files that may be custom POI files, in the order found: those the locations find
    // for "CustomPOI" in "OPF0.0", or their one default (base name "poi"). Only for a device
    // with locations.
    virtual std::vector<std::wstring> CustomPoiLocations();
    // The root of the mounted volume that the device's files are copied onto directly
    // (odx::CopyFile, which checks the volume is there); empty where they go through the file
    // interface. Empty.
    virtual std::wstring MountedVolumeRoot() const;

    // True when Capabilities() and the wanted set share a value.
    bool SupportsAny(const Capabilities_t& wanted) const;
};
} // namespace odx
