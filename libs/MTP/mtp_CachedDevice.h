#pragma once
// One MTP device, opened once with a session: at construction (two attempts, none more when
// another program holds it or access is denied) and closed with a reset on destruction or
// on a failure while opening. A closed device is never reopened in place. Every operation
// holds the device lock, inside the controller's lock order (controller, device, manager).

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "MTP/mtp_Object.h"
#include "MTP/mtp_StorageInfo.h"
#include "MTP/mtp_TransactionManager.h"
#include "MTP/mtp_UsbBus.h"
#include "WIN/win_CriticalSection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mtp
{
class CachedDevice_t : private glo::NonCopyable_t
{
public:
    CachedDevice_t(UsbBus_t& bus, const std::wstring& drivePath);
    ~CachedDevice_t();

    // Opened, and not gone since.
    bool IsOpen() const;
    // Opened, then timed out or left the bus: its operations fail at once.
    bool IsGone() const;
    // Not opened because another program holds it or access was denied.
    bool WasRefused() const;
    const std::wstring& DrivePath() const { return mDrivePath; }
    // Why the device did not open (for the user); empty when it opened.
    std::wstring OpenFailure() const;
    std::uint32_t SessionId() const;

    // The storages in ascending id order; one whose information cannot be read is left out.
    void GetStorages(std::vector<Object_t>& storages);
    // Throws glo::CommunicationsError_t when the information cannot be read.
    StorageInfo_t GetStorageInfo(const std::wstring& storageId);
    std::uint64_t BytesAvailable(const std::wstring& storageId);
    std::uint64_t TotalDiskSpace(const std::wstring& storageId);

    // The content operations of mtp_ObjectTree.h under the device lock.
    std::uint32_t ObjectSize(const std::wstring& handle);
    glo::Optional_t<glo::Time_t> ModificationDate(const std::wstring& handle);
    bool ModificationDate(const std::wstring& handle, const glo::Time_t& time);
    glo::Optional_t<glo::Time_t> CreationDate(const std::wstring& handle);
    std::uint32_t Read(const std::wstring& handle, std::uint32_t offset, std::uint32_t count,
                       std::uint8_t* buffer);
    void ReceiveFile(const std::wstring& handle, const std::wstring& destination);
    bool ScanFileSystem(const Object_t& storage, FileSystem_t& fileSystem);
    bool ScanFileSystemAt(const Object_t& storage, const std::wstring& path,
                          FileSystem_t& fileSystem);
    void SendFile(FileSystem_t& fileSystem, const Object_t& storage, const std::wstring& source,
                  const std::wstring& destination, TransferProgress_t& progress);
    void RemoveObject(FileSystem_t& fileSystem, const std::wstring& path);
    void CreateFolder(FileSystem_t& fileSystem, const Object_t& storage,
                      const std::wstring& folderPath);

private:
    // Both tell whether they succeeded; a failure closes the device.
    bool OpenDevice();
    bool OpenSession();
    void CloseDevice();

    UsbBus_t& mBus;
    TransactionManager_t mManager;
    std::wstring mDrivePath;
    std::unique_ptr<UsbConnection_t> mConnection;
    std::uint32_t mSessionId = 0;
    bool mOpen = false;
    // False once the device was refused for a reason the user must remove.
    bool mRetry = true;
    std::wstring mFailure;
    mutable win::CriticalSection_t mLock;
};
} // namespace mtp
