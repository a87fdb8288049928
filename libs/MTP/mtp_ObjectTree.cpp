#include "MTP/mtp_ObjectTree.h"

#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "MTP/mtp_DataStream.h"
#include "MTP/mtp_Exception.h"
#include "MTP/mtp_ObjectInfo.h"
#include "MTP/mtp_Text.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace mtp
{
namespace
{
// The root of a storage in GetObjectHandles and the vendor listing.
constexpr std::uint32_t gcRootParent = 0xFFFFFFFF;
// A response carrying the storage, the parent and the new handle.
constexpr std::uint32_t gcThreeParameterResponse = gcBulkDataHeaderSize + 3 * 4;
const std::wstring gcDescriptionPath = L"/Orvelt/OrveltDevice.xml";

void LogTree(const std::wstring& text)
{
    win::DebugServer().PrintStr((text + L"\n").c_str());
}

bool IsOk(const TransactionBase_t& transaction)
{
    return transaction.Response().header.code == gcMtpRespOk;
}

bool IsOkWithData(const DataTransaction_t& transaction)
{
    return IsOk(transaction) && transaction.Data().has_value();
}

std::uint32_t ListParent(const Object_t& folder)
{
    return folder.isStorage ? gcRootParent : HandleFromText(folder.keyText);
}

std::uint32_t SendParent(const Object_t& folder)
{
    return folder.isStorage ? 0 : HandleFromText(folder.keyText);
}

// A name from the device that may become a mirror path component; others are logged.
bool Acceptable(const Object_t& object)
{
    if (IsAcceptableObjectName(object.name))
        return true;
    LogTree(L"MTP object " + object.keyText + L" left out: its name cannot be a path component");
    return false;
}

void AddToFileSystem(FileSystem_t& fileSystem, const Object_t& object)
{
    fileSystem.emplace(object.FileSystemKey(), object);
}

// Marks the folder's entry scanned; a folder missing from its file system halts.
void MarkScanned(FileSystem_t& fileSystem, const Object_t& folder)
{
    const auto entry = fileSystem.find(folder.FileSystemKey());
    glo::Assert(entry != fileSystem.end(), __FILE__, __LINE__);
    entry->second.scanned = true;
}

// The handles of a listing operation; empty when the device refused or sent no array.
std::vector<std::uint32_t> ListHandles(TransactionManager_t& manager, std::uint16_t operation,
                                       const Parameter_t& p1, const Parameter_t& p2,
                                       const Parameter_t& p3)
{
    std::vector<std::uint32_t> handles;
    try
    {
        DataTransaction_t list(TransferDirection_t::eDeviceToHost, operation, p1, p2, p3);
        manager.PerformTransaction(list);
        if (IsOkWithData(list) && list.DataSize() >= 4)
            ReadMtpArray(list.Data()->payload.data(), list.DataSize(), handles);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
        handles.clear();
    }
    return handles;
}

// Whether the handle can name an object: not 0, and not the root of a storage (0xFFFFFFFF,
// whose deletion deletes every object).
bool IsObjectHandle(std::uint32_t handle)
{
    return handle != 0 && handle != gcRootParent;
}

// The handles of the folder and of the folders above it, up to the storage.
std::set<std::uint32_t> FolderChain(const FileSystem_t& fileSystem, const Object_t& folder)
{
    std::set<std::uint32_t> chain;
    // Each step goes to a shorter key: the walk ends.
    for (const Object_t* at = &folder; !at->isStorage;)
    {
        chain.insert(HandleFromText(at->keyText));
        const auto parent = fileSystem.find(PathToKey(at->parentPath));
        if (parent == fileSystem.end())
            break;
        at = &parent->second;
    }
    return chain;
}

// Reads and adds each child; one that fails is left out. A folder that lists itself or a
// folder above it would make a walk without end: such a child is left out, logged, and so
// is a handle that names no object.
void AddChildren(TransactionManager_t& manager, FileSystem_t& fileSystem, const Object_t& folder,
                 const std::vector<std::uint32_t>& handles, bool vendorListed)
{
    // A child's key is the folder's and its own name's (which holds no separator).
    const std::wstring folderKey = folder.FileSystemKey() + L"/";
    const std::set<std::uint32_t> chain = FolderChain(fileSystem, folder);
    for (const std::uint32_t handle : handles)
    {
        if (!IsObjectHandle(handle) || chain.contains(handle))
        {
            LogTree(L"MTP object " + HandleText(handle) + L" left out of " + folder.Path() +
                    L": it is that folder, one above it, or no object");
            continue;
        }
        Object_t child;
        try
        {
            if (!GetMtpObject(manager, handle, child))
                continue;
        }
        catch (const glo::CommunicationsError_t&)
        {
            continue;
        }
        child.parentPath = folder.Path();
        if (vendorListed)
            child.vendorListed = true;
        else
            child.parentText = folder.keyText;
        if (Acceptable(child))
            fileSystem.emplace(folderKey + PathToKey(child.name), child);
    }
}

void PublicFileSystem(TransactionManager_t& manager, std::uint32_t storage, const Object_t& folder,
                      FileSystem_t& fileSystem)
{
    if (!folder.FolderNeedsScanned())
        return;
    MarkScanned(fileSystem, folder);
    const std::vector<std::uint32_t> handles =
        ListHandles(manager, gcMtpOpGetObjectHandles, storage, 0u, ListParent(folder));
    AddChildren(manager, fileSystem, folder, handles, false);
}

void VendorFileSystem(TransactionManager_t& manager, std::uint32_t storage, const Object_t& folder,
                      FileSystem_t& fileSystem)
{
    const std::vector<std::uint32_t> handles =
        ListHandles(manager, gcMtpOpOrveltGetObjectHandles, storage, ListParent(folder), {});
    AddChildren(manager, fileSystem, folder, handles, true);
}

std::optional<ObjectInfo_t> ObjectInfoOf(TransactionManager_t& manager, const std::wstring& handle)
{
    try
    {
        DataTransaction_t get(TransferDirection_t::eDeviceToHost, gcMtpOpGetObjectInfo,
                              HandleFromText(handle));
        manager.PerformTransaction(get);
        if (IsOkWithData(get))
            return ObjectInfo_t(get.Data()->payload);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
    }
    return std::nullopt;
}

// The device's answer is not judged; a device that is gone throws.
void DeleteObject(TransactionManager_t& manager, const std::wstring& handle)
{
    DataTransaction_t remove(TransferDirection_t::eNone, gcMtpOpDeleteObject,
                             HandleFromText(handle));
    manager.PerformTransaction(remove);
}

// Clearing up after a failed send: errors are logged only.
void DeleteObjectFromDevice(TransactionManager_t& manager, const std::wstring& handle)
{
    try
    {
        DeleteObject(manager, handle);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
    }
}

// Sends the dataset; the new object's handle, or nothing when the device refused.
std::optional<std::uint32_t> SendObjectInfo(TransactionManager_t& manager, const ObjectInfo_t& info)
{
    DataTransaction_t send(TransferDirection_t::eHostToDevice, gcMtpOpSendObjectInfo,
                           info.storageId, info.parentObject);
    std::vector<std::uint8_t> data;
    info.GetData(data);
    send.Data(data);
    manager.PerformTransaction(send);
    if (!IsOk(send) || send.Response().header.length < gcThreeParameterResponse)
        return std::nullopt;
    return send.Response().parameters[2];
}

Object_t CreateFolderOnDevice(TransactionManager_t& manager, FileSystem_t& fileSystem,
                              const Object_t& storage, std::wstring path)
{
    if (!path.empty() && (path.back() == L'/' || path.back() == L'\\'))
        path.pop_back();
    const std::wstring key = PathToKey(path);
    if (const auto found = fileSystem.find(key); found != fileSystem.end())
        return found->second;
    const std::wstring storageKey = storage.FileSystemKey();
    if (key.size() <= storageKey.size() || key.compare(0, storageKey.size(), storageKey) != 0)
        throw Exception_t(__FILE__, __LINE__, L"\n\nfailed to create folder\npath: " + path);

    const win::WPath_t split(path);
    const std::wstring name = split.BaseExtension();
    const auto parentEntry = fileSystem.find(PathToKey(split.Folder()));
    const Object_t parent =
        parentEntry != fileSystem.end()
            ? parentEntry->second
            : CreateFolderOnDevice(manager, fileSystem, storage, split.Folder());
    const std::wstring parentText = parent.isStorage ? L"0" : parent.keyText;

    std::optional<std::uint32_t> handle;
    try
    {
        handle = SendObjectInfo(
            manager, ObjectInfo_t(HandleFromText(storage.keyText), SendParent(parent), name));
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
    }
    if (!handle)
        throw Exception_t(__FILE__, __LINE__,
                          L"\n\nfailed to create folder\nparent id: " + parentText + L"\nname: " +
                              name);
    Object_t folder;
    folder.keyText = HandleText(*handle);
    folder.name = name;
    folder.parentText = parentText;
    folder.parentPath = parent.Path();
    folder.format = gcMtpObjFmtAssociation;
    fileSystem.emplace(key, folder);
    return folder;
}
} // namespace

bool GetMtpObject(TransactionManager_t& manager, std::uint32_t handle, Object_t& object)
{
    try
    {
        DataTransaction_t get(TransferDirection_t::eDeviceToHost, gcMtpOpGetObjectInfo, handle);
        manager.PerformTransaction(get);
        if (!IsOkWithData(get))
            return false;
        const ObjectInfo_t info(get.Data()->payload);
        object.keyText = HandleText(handle);
        object.name = info.fileName;
        object.format = info.objectFormat;
        if (info.objectFormat == gcMtpObjFmtAssociation)
            object.associationType = info.associationType;
        object.parentText = HandleText(info.parentObject);
        return true;
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
        throw;
    }
}

bool ScanFileSystem(TransactionManager_t& manager, const Object_t& storage,
                    FileSystem_t& fileSystem)
{
    AddToFileSystem(fileSystem, storage);
    const std::uint32_t storageId = HandleFromText(storage.keyText);
    PublicFileSystem(manager, storageId, fileSystem.at(storage.FileSystemKey()), fileSystem);
    if (!storage.IsInternalStorage() ||
        !ScanFileSystemAt(manager, storage, storage.Path() + gcDescriptionPath, fileSystem))
        return true;
    const std::wstring storageKey = storage.FileSystemKey();
    const auto description = fileSystem.find(storageKey + PathToKey(gcDescriptionPath));
    if (description == fileSystem.end() || !fileSystem.contains(storageKey + L"/orvelt"))
        return true;
    VendorFileSystem(manager, storageId, storage, fileSystem);
    const Object_t file = description->second;
    win::EnsureValidPath(file.parentPath + L"/");
    TransferFromDevice(manager, file.keyText, file.Path());
    return true;
}

bool ScanFileSystemAt(TransactionManager_t& manager, const Object_t& storage,
                      const std::wstring& path, FileSystem_t& fileSystem)
{
    const std::wstring key = PathToKey(path);
    std::wstring current = storage.FileSystemKey();
    if (key.compare(0, current.size(), current) != 0)
        return false;
    const std::uint32_t storageId = HandleFromText(storage.keyText);
    std::size_t at = current.size();
    if (at < key.size() && key[at] != L'/')
        return false;
    while (at < key.size())
    {
        const std::size_t end = std::min(key.find(L'/', at + 1), key.size());
        current += key.substr(at, end - at);
        at = end;
        const auto found = fileSystem.find(current);
        if (found == fileSystem.end())
            return false;
        const Object_t folder = found->second;
        if (!folder.FolderNeedsScanned())
            continue;
        if (folder.vendorListed)
        {
            MarkScanned(fileSystem, folder);
            VendorFileSystem(manager, storageId, folder, fileSystem);
        }
        else
            PublicFileSystem(manager, storageId, folder, fileSystem);
    }
    return true;
}

void CreateFolder(TransactionManager_t& manager, FileSystem_t& fileSystem, const Object_t& storage,
                  const std::wstring& folderPath)
{
    CreateFolderOnDevice(manager, fileSystem, storage, folderPath);
}

void TransferToDevice(TransactionManager_t& manager, FileSystem_t& fileSystem,
                      const Object_t& storage, const std::wstring& source,
                      const std::wstring& destination, TransferProgress_t& progress)
{
    // Opened and its size checked first: a file the device cannot take leaves the old
    // object in place.
    FileTransaction_t send(source, TransferDirection_t::eHostToDevice, gcMtpOpSendObject);
    const std::wstring key = PathToKey(destination);
    if (const auto old = fileSystem.find(key); old != fileSystem.end())
    {
        if (old->second.isStorage)
            throw Exception_t(__FILE__, __LINE__, L"\n\nfailed to send file\nname: " + destination);
        DeleteObject(manager, old->second.keyText);
        fileSystem.erase(old);
    }
    const win::WPath_t split(destination);
    const std::wstring name = split.BaseExtension();
    const auto folderEntry = fileSystem.find(PathToKey(split.Folder()));
    const Object_t folder =
        folderEntry != fileSystem.end()
            ? folderEntry->second
            : CreateFolderOnDevice(manager, fileSystem, storage, split.Folder());

    const std::optional<std::uint32_t> handle = SendObjectInfo(
        manager, ObjectInfo_t(HandleFromText(storage.keyText), SendParent(folder), source, name));
    if (!handle)
        throw Exception_t(__FILE__, __LINE__,
                          L"\n\nfailed to send file information\nname: " + name);
    try
    {
        manager.PerformTransaction(send, progress);
    }
    catch (...)
    {
        DeleteObjectFromDevice(manager, HandleText(*handle));
        throw;
    }
    if (!IsOk(send))
    {
        DeleteObjectFromDevice(manager, HandleText(*handle));
        throw Exception_t(__FILE__, __LINE__, L"\n\nfailed to send file\nname: " + name);
    }
    Object_t object;
    object.keyText = HandleText(*handle);
    object.name = name;
    object.parentText = folder.keyText;
    object.parentPath = folder.Path();
    object.format = gcMtpObjFmtUnknown;
    fileSystem.emplace(key, object);
}

void TransferFromDevice(TransactionManager_t& manager, const std::wstring& handle,
                        const std::wstring& destination)
{
    // The object's size bounds the data phase; 0xFFFFFFFF stands for 4 GiB or more.
    const std::optional<ObjectInfo_t> info = ObjectInfoOf(manager, handle);
    FileTransaction_t get(destination, TransferDirection_t::eDeviceToHost, gcMtpOpGetObject,
                          HandleFromText(handle));
    if (info && info->compressedSize != 0xFFFFFFFF)
        get.ExpectedSize(info->compressedSize);
    manager.PerformTransaction(get);
    if (!IsOk(get))
        throw glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    // A data phase shorter than the object is a transfer cut short, not the object.
    const std::uint64_t received = get.File()->Size();
    if (info && info->compressedSize != 0xFFFFFFFF && received != info->compressedSize)
    {
        get.File()->Close();
        win::RemoveFile(destination);
        throw glo::CommunicationsError_t(__FILE__, __LINE__,
                                         L"The transfer from the device was cut short: " +
                                             std::to_wstring(received) + L" of " +
                                             std::to_wstring(info->compressedSize) + L" bytes.");
    }
}

std::uint32_t ReadPartialObject(TransactionManager_t& manager, const std::wstring& handle,
                                std::uint32_t offset, std::uint32_t count, std::uint8_t* buffer)
{
    try
    {
        DataTransaction_t read(TransferDirection_t::eDeviceToHost, gcMtpOpGetPartialObject,
                               HandleFromText(handle), offset, count);
        manager.PerformTransaction(read);
        if (!IsOkWithData(read))
            return 0;
        const std::uint32_t n = std::min(read.DataSize(), count);
        std::copy_n(read.Data()->payload.data(), n, buffer);
        return n;
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
        return 0;
    }
}

void RemoveFromDevice(TransactionManager_t& manager, FileSystem_t& fileSystem,
                      const std::wstring& path)
{
    const auto found = fileSystem.find(PathToKey(path));
    if (found == fileSystem.end())
        return;
    // A storage is no object: a delete of its id could take every object with it.
    if (found->second.isStorage || !IsObjectHandle(HandleFromText(found->second.keyText)))
    {
        LogTree(L"MTP storage " + found->second.keyText + L" not deleted: " + path);
        return;
    }
    DeleteObject(manager, found->second.keyText);
    fileSystem.erase(found);
}

std::uint32_t ObjectSize(TransactionManager_t& manager, const std::wstring& handle)
{
    const std::optional<ObjectInfo_t> info = ObjectInfoOf(manager, handle);
    return info ? info->compressedSize : 0;
}

glo::Optional_t<glo::Time_t> ModificationDate(TransactionManager_t& manager,
                                              const std::wstring& handle)
{
    const std::optional<ObjectInfo_t> info = ObjectInfoOf(manager, handle);
    return info ? TimeFromMtpDateString(info->modificationDate) : glo::Optional_t<glo::Time_t>();
}

bool ModificationDate(TransactionManager_t& manager, const std::wstring& handle,
                      const glo::Time_t& time)
{
    try
    {
        DataTransaction_t set(TransferDirection_t::eHostToDevice, gcMtpOpSetObjectPropValue,
                              HandleFromText(handle), std::uint32_t(gcMtpObjPropDateModified));
        DataStream_t date;
        date << MtpDateString(time);
        set.Data(date.Bytes());
        manager.PerformTransaction(set);
        return IsOk(set);
    }
    catch (const glo::CommunicationsError_t& e)
    {
        LogTree(e.Reason());
        return false;
    }
}

glo::Optional_t<glo::Time_t> CreationDate(TransactionManager_t& manager, const std::wstring& handle)
{
    const std::optional<ObjectInfo_t> info = ObjectInfoOf(manager, handle);
    return info ? TimeFromMtpDateString(info->captureDate) : glo::Optional_t<glo::Time_t>();
}

void CreateDummyFile(const Object_t& object)
{
    if (object.IsFolder())
    {
        win::EnsureValidPath(object.Path() + L"/");
        return;
    }
    win::EnsureValidPath(object.parentPath + L"/");
    fil::File_t file(object.Path(), fil::File_t::eAppend, fil::File_t::eShareNone);
    file.Close();
}
} // namespace mtp
