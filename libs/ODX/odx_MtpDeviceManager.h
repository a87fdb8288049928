#pragma once
// The MTP storages the device search has opened, kept while their device stays connected so
// that each is listed, scanned and mirrored once however often the device list is
// refreshed. Storage keys are the device key, "/" and the storage id ("usb:1-2/65537").
// Used from the thread that searches devices; the map is not locked.

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_SmartPtr.h"
#include "MTP/mtp_Controller.h"
#include "ODX/odx_Device.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace odx
{
class MtpXfer_t;

// One known storage: the device object that owns its file interface, shared.
class Mtp_t : private glo::NonCopyable_t
{
public:
    Mtp_t(const std::wstring& pnpId, const MtpXfer_t* xfer,
          const glo::SmartPtr_t<Device_t>& device);

    const std::wstring& PnpId() const { return mPnpId; }
    glo::SmartPtr_t<Device_t> DevicePtr() const { return mDevice; }
    const MtpXfer_t& Xfer() const { return *mXfer; }
    // Scans the folders on the way to the mirror path before it answers no.
    bool FileExists(const std::wstring& path) const;

private:
    std::wstring mPnpId;
    const MtpXfer_t* mXfer;
    glo::SmartPtr_t<Device_t> mDevice;
};

class MtpDeviceManager_t : private glo::NonCopyable_t
{
public:
    // Installs the look-up through which mtp::CachedReadFile_t finds a mirror path's object.
    MtpDeviceManager_t();
    // Removes the mirror folders; the MTP library is not called.
    ~MtpDeviceManager_t();

    // Lists the drives and their storages, makes a device for each new storage, forgets the
    // storages not seen again (their mirrors removed, their drives closed) and returns the
    // devices of all known storages in key order. Failures are logged and give a shorter
    // list; a failed drive search keeps the known storages.
    std::vector<glo::SmartPtr_t<Device_t>> SearchDevices();
    std::vector<glo::SmartPtr_t<Device_t>> GetDevices() const;
    // Forgets every storage, removing its mirror and closing its drive.
    void EraseDevices();
    // The object of a mirror path; glo::CommunicationsError_t when no storage has it.
    mtp::ObjectId_t Id(const std::wstring& path) const;
    // A storage that is not known halts the program.
    const Mtp_t& GetDevice(const std::wstring& pnpId, const std::wstring& storageId) const;

private:
    // Makes and records the devices of one drive's new storages.
    void AddStorages(const std::wstring& drive, const std::wstring& product,
                     std::vector<std::wstring>& stale);
    void Forget(const std::wstring& key);

    std::map<std::wstring, std::unique_ptr<Mtp_t>> mStorages;
};

MtpDeviceManager_t& MtpDeviceManager();
} // namespace odx
