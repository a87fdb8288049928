/*
 * Routes calls that name a drive to the one CachedDevice_t registered for it, making that device
 * on first use. The controller lock guards the device map and is held during the drive search and
 * while a device is made, but not while a device carries out an operation. Callers work on a
 * shared_ptr, so a device dropped from the map by another thread lives on until the running call
 * ends. Controller() hands out either an installed instance or a default one on libusb.
 */
#include "MTP/mtp_Controller.h"

#include "MTP/linux/mtp_LibUsbBus.h"
#include "MTP/mtp_Drives.h"
#include "MTP/mtp_Exception.h"
#include "MTP/mtp_Registry.h"

#include <atomic>

namespace mtp
{
Controller_t::Controller_t(std::unique_ptr<UsbBus_t> bus, std::function<std::uint16_t()> vendorId)
    : mBus(std::move(bus)), mVendorId(std::move(vendorId))
{
}

Controller_t::~Controller_t()
{
    // The devices were made from *mBus, so they are released here while the bus still exists.
    const win::SmartCriticalSection_t lock(mLock);
    mDevices.clear();
}

std::map<std::wstring, std::wstring> Controller_t::GetMtpDrives()
{
    // Held through the whole bus search, so a GetDevice on another thread waits and cannot
    // register a drive between the search and the clean-up below.
    const win::SmartCriticalSection_t lock(mLock);
    // The mtp:: prefix is needed: without it the name would find this member function, which takes
    // no arguments. With vendor id 0 the search finds nothing, and the clean-up then forgets all
    // registered devices.
    std::map<std::wstring, std::wstring> drives = mtp::GetMtpDrives(*mBus, mVendorId());
    // A device no longer on the bus is forgotten: plugged in again, it is opened afresh.
    std::erase_if(mDevices,
                  [&drives](const auto& device) { return !drives.contains(device.first); });
    return drives;
}

std::shared_ptr<CachedDevice_t> Controller_t::GetDevice(const std::wstring& drive)
{
    // Making the device under the lock keeps two threads from opening the same drive twice, and
    // keeps the reference into the map valid.
    const win::SmartCriticalSection_t lock(mLock);
    // Indexing adds an empty entry for an unknown drive. Should making the device throw, the entry
    // stays empty and the next call tries again.
    std::shared_ptr<CachedDevice_t>& device = mDevices[drive];
    if (!device)
        device = std::make_shared<CachedDevice_t>(*mBus, drive);
    return device;
}

std::shared_ptr<CachedDevice_t> Controller_t::OpenDevice(const std::wstring& drive)
{
    // A device that did not open stays registered; the caller just gets null for it.
    std::shared_ptr<CachedDevice_t> device = GetDevice(drive);
    return device->IsOpen() ? device : nullptr;
}

std::shared_ptr<CachedDevice_t> Controller_t::OpenDevice(const std::wstring& drive,
                                                         const std::wstring& failed)
{
    // The failure text comes from the registered device, which the null result of the first
    // overload does not carry, hence the second GetDevice in the throw.
    std::shared_ptr<CachedDevice_t> device = OpenDevice(drive);
    if (!device)
        throw Exception_t(__FILE__, __LINE__,
                          Invalid(*GetDevice(drive), L"\ninvalid cached device\n" + failed));
    return device;
}

std::wstring Controller_t::Invalid(const CachedDevice_t& device, const std::wstring& text)
{
    return device.OpenFailure() + text;
}

void Controller_t::GetStorages(const std::wstring& drive, std::vector<Object_t>& storages)
{
    // No lock is held here: GetDevice and DeviceRemoved each take it for themselves.
    std::shared_ptr<CachedDevice_t> device = GetDevice(drive);
    // A device gone since it opened, or held by another program, is opened once more; one
    // that failed to open otherwise waits until it is plugged in again.
    if (device->IsGone() || device->WasRefused())
    {
        // GetDevice would return the same registered device again, so the entry must go first.
        // This happens at most once per call; if the new device is not open either, the storages
        // are left as they were.
        DeviceRemoved(drive);
        device = GetDevice(drive);
    }
    if (device->IsOpen())
        device->GetStorages(storages);
}

void Controller_t::DeviceRemoved(const std::wstring& drive)
{
    // Erasing a drive that is not registered does nothing. The next GetDevice for the drive makes
    // a new device.
    const win::SmartCriticalSection_t lock(mLock);
    mDevices.erase(drive);
}

bool Controller_t::IsOrveltMtpDevice(const std::wstring& drive)
{
    // The answer is whether the device opened, so asking about a new drive opens it as a side
    // effect.
    return GetDevice(drive)->IsOpen();
}

std::uint64_t Controller_t::BytesAvailable(const std::wstring& drive, const std::wstring& storageId)
{
    // Uses GetDevice and not OpenDevice, because the message needs the device that failed. The
    // same holds for the two queries below.
    const std::shared_ptr<CachedDevice_t> device = GetDevice(drive);
    if (!device->IsOpen())
        throw Exception_t(__FILE__, __LINE__,
                          Invalid(*device, L"\ninvalid cached device\nfailed to get free space\n"
                                           L"storage id: " +
                                               storageId));
    return device->BytesAvailable(storageId);
}

std::uint64_t Controller_t::TotalDiskSpace(const std::wstring& drive, const std::wstring& storageId)
{
    const std::shared_ptr<CachedDevice_t> device = GetDevice(drive);
    if (!device->IsOpen())
        throw Exception_t(__FILE__, __LINE__,
                          Invalid(*device, L"\ninvalid cached device\nfailed to get total disk "
                                           L"space\nstorage id: " +
                                               storageId));
    return device->TotalDiskSpace(storageId);
}

std::uint32_t Controller_t::ObjectSize(const ObjectId_t& id)
{
    const std::shared_ptr<CachedDevice_t> device = GetDevice(id.first);
    if (!device->IsOpen())
        throw Exception_t(__FILE__, __LINE__,
                          Invalid(*device, L"\ninvalid cached device\nfailed to get object "
                                           L"size\nid: " +
                                               id.second));
    return device->ObjectSize(id.second);
}

glo::Optional_t<glo::Time_t> Controller_t::ModificationDate(const ObjectId_t& id)
{
    // A device that is not open gives an unknown date, not an exception.
    const auto device = OpenDevice(id.first);
    return device ? device->ModificationDate(id.second) : glo::Optional_t<glo::Time_t>();
}

bool Controller_t::ModificationDate(const ObjectId_t& id, const glo::Time_t& time)
{
    // False covers both a device that is not open and one whose own call returned false.
    const auto device = OpenDevice(id.first);
    return device && device->ModificationDate(id.second, time);
}

glo::Optional_t<glo::Time_t> Controller_t::CreationDate(const ObjectId_t& id)
{
    const auto device = OpenDevice(id.first);
    return device ? device->CreationDate(id.second) : glo::Optional_t<glo::Time_t>();
}

std::uint32_t Controller_t::Read(const ObjectId_t& id, std::uint32_t offset, std::uint32_t count,
                                 std::uint8_t* buffer)
{
    // When the device is not open the result is 0 and the buffer is not touched.
    const auto device = OpenDevice(id.first);
    return device ? device->Read(id.second, offset, count, buffer) : 0;
}

void Controller_t::ReceiveFile(const ObjectId_t& id, const std::wstring& destination)
{
    // The temporary shared_ptr returned by OpenDevice lasts until the end of the full statement,
    // so the device stays alive for the whole transfer.
    OpenDevice(id.first, L"failed to receive file\nid: " + id.second)
        ->ReceiveFile(id.second, destination);
}

bool Controller_t::ScanFileSystem(const std::wstring& drive, const Object_t& storage,
                                  FileSystem_t& fileSystem)
{
    // When the device is not open, the result is false and the file system map stays as it was.
    const auto device = OpenDevice(drive);
    return device && device->ScanFileSystem(storage, fileSystem);
}

bool Controller_t::ScanFileSystemAt(const std::wstring& drive, const Object_t& storage,
                                    const std::wstring& path, FileSystem_t& fileSystem)
{
    const auto device = OpenDevice(drive);
    return device && device->ScanFileSystemAt(storage, path, fileSystem);
}

void Controller_t::SendFile(const std::wstring& drive, FileSystem_t& fileSystem,
                            const Object_t& storage, const std::wstring& source,
                            const std::wstring& destination, TransferProgress_t& progress)
{
    // The failure text is put together before the device is looked up, whether or not it is
    // needed, and serves only the case that the device is not open; errors during the transfer
    // come from the device itself.
    OpenDevice(drive, L"failed to send file\npath: " + destination)
        ->SendFile(fileSystem, storage, source, destination, progress);
}

void Controller_t::RemoveObject(const std::wstring& drive, FileSystem_t& fileSystem,
                                const std::wstring& path)
{
    OpenDevice(drive, L"failed to remove object\npath: " + path)->RemoveObject(fileSystem, path);
}

void Controller_t::CreateFolder(const std::wstring& drive, FileSystem_t& fileSystem,
                                const Object_t& storage, const std::wstring& folderPath)
{
    OpenDevice(drive, L"failed to create folder\npath: " + folderPath)
        ->CreateFolder(fileSystem, storage, folderPath);
}

namespace
{
// Not owned: whoever installs a controller must keep it alive until it is replaced.
std::atomic<Controller_t*> gInstalled{nullptr};
}

Controller_t* InstallController(Controller_t* controller)
{
    // Swaps in one atomic step. Installing A over nothing returns null; installing null afterwards
    // returns A and brings back the default.
    return gInstalled.exchange(controller);
}

Controller_t& Controller()
{
    // Tested first, so the libusb bus is not created as long as a controller is installed.
    if (Controller_t* installed = gInstalled.load())
        return *installed;
    // Made once, even if several threads arrive together. The lambda asks the registry at each
    // drive search instead of fixing the vendor id here.
    static Controller_t controller(std::make_unique<LibUsbBus_t>(),
                                   [] { return Registry().mVendorId.Get(); });
    return controller;
}
} // namespace mtp
