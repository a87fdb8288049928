#pragma once
// The process-wide registry of open MTP devices, keyed by drive path. The first use of a
// drive opens its device (under the controller lock); a device that failed to open stays
// registered, not open, until DeviceRemoved, or until a drive search no longer finds it
// (unplugged), so that a failing device is not opened again at every refresh. GetStorages
// opens afresh a device that went away after opening or that another program held. Queries
// on a device that is not open return the neutral values below; sending, receiving,
// removing and creating folders throw mtp::Exception_t. Any thread may call; locks nest
// controller, device, transaction manager.

#include "GLO/glo_NonCopyable.h"
#include "MTP/mtp_CachedDevice.h"
#include "MTP/mtp_UsbBus.h"
#include "WIN/win_CriticalSection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mtp
{
// Drive path and object handle text.
using ObjectId_t = std::pair<std::wstring, std::wstring>;

class Controller_t : private glo::NonCopyable_t
{
public:
    // The vendor id is asked at each drive search.
    Controller_t(std::unique_ptr<UsbBus_t> bus, std::function<std::uint16_t()> vendorId);
    ~Controller_t();

    // Drive path → product name; registered drives not found are forgotten.
    std::map<std::wstring, std::wstring> GetMtpDrives();
    // Appends the drive's storages (see above for a device that is not open).
    void GetStorages(const std::wstring& drive, std::vector<Object_t>& storages);
    void DeviceRemoved(const std::wstring& drive);
    bool IsOrveltMtpDevice(const std::wstring& drive);
    // Throw mtp::Exception_t when the device is not open.
    std::uint64_t BytesAvailable(const std::wstring& drive, const std::wstring& storageId);
    std::uint64_t TotalDiskSpace(const std::wstring& drive, const std::wstring& storageId);
    std::uint32_t ObjectSize(const ObjectId_t& id);

    glo::Optional_t<glo::Time_t> ModificationDate(const ObjectId_t& id);
    bool ModificationDate(const ObjectId_t& id, const glo::Time_t& time);
    glo::Optional_t<glo::Time_t> CreationDate(const ObjectId_t& id);
    std::uint32_t Read(const ObjectId_t& id, std::uint32_t offset, std::uint32_t count,
                       std::uint8_t* buffer);
    void ReceiveFile(const ObjectId_t& id, const std::wstring& destination);
    bool ScanFileSystem(const std::wstring& drive, const Object_t& storage,
                        FileSystem_t& fileSystem);
    bool ScanFileSystemAt(const std::wstring& drive, const Object_t& storage,
                          const std::wstring& path, FileSystem_t& fileSystem);
    void SendFile(const std::wstring& drive, FileSystem_t& fileSystem, const Object_t& storage,
                  const std::wstring& source, const std::wstring& destination,
                  TransferProgress_t& progress);
    void RemoveObject(const std::wstring& drive, FileSystem_t& fileSystem,
                      const std::wstring& path);
    void CreateFolder(const std::wstring& drive, FileSystem_t& fileSystem, const Object_t& storage,
                      const std::wstring& folderPath);

private:
    // The drive's device, opened on first use.
    std::shared_ptr<CachedDevice_t> GetDevice(const std::wstring& drive);
    // The device when it is open; null otherwise.
    std::shared_ptr<CachedDevice_t> OpenDevice(const std::wstring& drive);
    // The device when it is open; otherwise throws mtp::Exception_t with the failure.
    std::shared_ptr<CachedDevice_t> OpenDevice(const std::wstring& drive,
                                               const std::wstring& failed);
    // The device's open failure (when known), then the text.
    static std::wstring Invalid(const CachedDevice_t& device, const std::wstring& text);

    std::unique_ptr<UsbBus_t> mBus;
    std::function<std::uint16_t()> mVendorId;
    win::CriticalSection_t mLock;
    std::map<std::wstring, std::shared_ptr<CachedDevice_t>> mDevices;
};

// The installed controller, else the one on libusb with the vendor id of the settings
// (mtp_Registry.h), made on first use.
Controller_t& Controller();
// Makes Controller() answer the given one (null: the one on libusb again) and returns the
// one installed before. For tests; not while other threads use the controller.
Controller_t* InstallController(Controller_t* controller);
} // namespace mtp
