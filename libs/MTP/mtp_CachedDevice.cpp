#include "MTP/mtp_CachedDevice.h"

#include "MTP/mtp_Exception.h"
#include "MTP/mtp_ObjectTree.h"
#include "MTP/mtp_Text.h"
#include "WIN/win_DebugServer.h"

#include <algorithm>

namespace mtp
{
namespace
{
void Log(const std::wstring& text)
{
    win::DebugServer().PrintStr((text + L"\n").c_str());
}
} // namespace

CachedDevice_t::CachedDevice_t(UsbBus_t& bus, const std::wstring& drivePath)
    : mBus(bus), mDrivePath(drivePath)
{
    const win::SmartCriticalSection_t lock(mLock);
    if ((OpenDevice() && OpenSession()) || !mRetry)
        return;
    CloseDevice();
    if (OpenDevice())
        OpenSession();
}

CachedDevice_t::~CachedDevice_t()
{
    const win::SmartCriticalSection_t lock(mLock);
    CloseDevice();
}

bool CachedDevice_t::IsOpen() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mOpen && !mManager.IsGone();
}

bool CachedDevice_t::IsGone() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mOpen && mManager.IsGone();
}

bool CachedDevice_t::WasRefused() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return !mOpen && !mRetry;
}

std::wstring CachedDevice_t::OpenFailure() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mFailure;
}

std::uint32_t CachedDevice_t::SessionId() const
{
    const win::SmartCriticalSection_t lock(mLock);
    return mSessionId;
}

bool CachedDevice_t::OpenDevice()
{
    try
    {
        mConnection = mBus.Open(mDrivePath);
        mManager.Initialize(mConnection->Pipe());
        mOpen = true;
        mFailure.clear();
        return true;
    }
    catch (const DeviceUnavailable_t& e)
    {
        mFailure = e.Reason();
        mRetry = false;
    }
    catch (const glo::Exception_t& e)
    {
        mFailure = e.Reason();
    }
    Log(L"MTP Device " + mDrivePath + L" did not open: " + mFailure);
    CloseDevice();
    return false;
}

bool CachedDevice_t::OpenSession()
{
    ++mSessionId;
    try
    {
        DataTransaction_t open(TransferDirection_t::eNone, gcMtpOpOpenSession, mSessionId);
        mManager.PerformTransaction(open);
        const Response_t& response = open.Response();
        if (response.header.code == gcMtpRespOk)
            return true;
        if (response.header.code == gcMtpRespSessionAlreadyOpen && response.parameters[0] != 0)
        {
            mSessionId = response.parameters[0];
            return true;
        }
        throw Exception_t(__FILE__, __LINE__,
                          L"OpenSession answered " + std::to_wstring(response.header.code));
    }
    catch (const glo::Exception_t& e)
    {
        Log(L"MTP Device failed to intialize: " + e.Reason());
    }
    mFailure = L"The device did not start an MTP session. Unplug it and plug it in again.";
    CloseDevice();
    return false;
}

void CachedDevice_t::CloseDevice()
{
    mManager.Shutdown();
    if (mConnection)
        mConnection->Close();
    mConnection.reset();
    mOpen = false;
}

void CachedDevice_t::GetStorages(std::vector<Object_t>& storages)
{
    const win::SmartCriticalSection_t lock(mLock);
    if (!mOpen)
        return;
    std::vector<std::uint32_t> ids;
    try
    {
        DataTransaction_t get(TransferDirection_t::eDeviceToHost, gcMtpOpGetStorageIds);
        mManager.PerformTransaction(get);
        if (get.Response().header.code != gcMtpRespOk || !get.Data())
            return;
        ReadMtpArray(get.Data()->payload.data(), get.DataSize(), ids);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        Log(e.Reason());
        return;
    }
    std::sort(ids.begin(), ids.end());
    for (const std::uint32_t id : ids)
    {
        Object_t storage;
        storage.keyText = HandleText(id);
        try
        {
            const StorageInfo_t info = GetStorageInfo(storage.keyText);
            storage.name = info.storageDescription;
            storage.storageType = info.storageType;
        }
        catch (const glo::CommunicationsError_t&)
        {
            continue;
        }
        // The description names the storage's mirror folder.
        if (!IsAcceptableObjectName(storage.name) || storage.name.empty())
            storage.name = storage.keyText;
        storage.parentText = L"DEVICE";
        storage.isStorage = true;
        storages.push_back(storage);
    }
}

StorageInfo_t CachedDevice_t::GetStorageInfo(const std::wstring& storageId)
{
    const win::SmartCriticalSection_t lock(mLock);
    try
    {
        DataTransaction_t get(TransferDirection_t::eDeviceToHost, gcMtpOpGetStorageInfo,
                              HandleFromText(storageId));
        mManager.PerformTransaction(get);
        if (get.Response().header.code == gcMtpRespOk && get.Data())
            return StorageInfo_t(get.Data()->payload);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        Log(L"mtp::CachedDevice_t: error attempting to get storage info for the device: " +
            e.Reason());
    }
    throw glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
}

std::uint64_t CachedDevice_t::BytesAvailable(const std::wstring& storageId)
{
    return GetStorageInfo(storageId).freeSpaceInBytes;
}

std::uint64_t CachedDevice_t::TotalDiskSpace(const std::wstring& storageId)
{
    return GetStorageInfo(storageId).maxCapacity;
}

std::uint32_t CachedDevice_t::ObjectSize(const std::wstring& handle)
{
    const win::SmartCriticalSection_t lock(mLock);
    return mtp::ObjectSize(mManager, handle);
}

glo::Optional_t<glo::Time_t> CachedDevice_t::ModificationDate(const std::wstring& handle)
{
    const win::SmartCriticalSection_t lock(mLock);
    return mtp::ModificationDate(mManager, handle);
}

bool CachedDevice_t::ModificationDate(const std::wstring& handle, const glo::Time_t& time)
{
    const win::SmartCriticalSection_t lock(mLock);
    return mtp::ModificationDate(mManager, handle, time);
}

glo::Optional_t<glo::Time_t> CachedDevice_t::CreationDate(const std::wstring& handle)
{
    const win::SmartCriticalSection_t lock(mLock);
    return mtp::CreationDate(mManager, handle);
}

std::uint32_t CachedDevice_t::Read(const std::wstring& handle, std::uint32_t offset,
                                   std::uint32_t count, std::uint8_t* buffer)
{
    const win::SmartCriticalSection_t lock(mLock);
    return ReadPartialObject(mManager, handle, offset, count, buffer);
}

void CachedDevice_t::ReceiveFile(const std::wstring& handle, const std::wstring& destination)
{
    const win::SmartCriticalSection_t lock(mLock);
    TransferFromDevice(mManager, handle, destination);
}

bool CachedDevice_t::ScanFileSystem(const Object_t& storage, FileSystem_t& fileSystem)
{
    const win::SmartCriticalSection_t lock(mLock);
    return mtp::ScanFileSystem(mManager, storage, fileSystem);
}

bool CachedDevice_t::ScanFileSystemAt(const Object_t& storage, const std::wstring& path,
                                      FileSystem_t& fileSystem)
{
    const win::SmartCriticalSection_t lock(mLock);
    return mtp::ScanFileSystemAt(mManager, storage, path, fileSystem);
}

void CachedDevice_t::SendFile(FileSystem_t& fileSystem, const Object_t& storage,
                              const std::wstring& source, const std::wstring& destination,
                              TransferProgress_t& progress)
{
    const win::SmartCriticalSection_t lock(mLock);
    TransferToDevice(mManager, fileSystem, storage, source, destination, progress);
}

void CachedDevice_t::RemoveObject(FileSystem_t& fileSystem, const std::wstring& path)
{
    const win::SmartCriticalSection_t lock(mLock);
    RemoveFromDevice(mManager, fileSystem, path);
}

void CachedDevice_t::CreateFolder(FileSystem_t& fileSystem, const Object_t& storage,
                                  const std::wstring& folderPath)
{
    const win::SmartCriticalSection_t lock(mLock);
    mtp::CreateFolder(mManager, fileSystem, storage, folderPath);
}
} // namespace mtp
